// Setlark's program-wide state: the one install record and what start-up
// creates for the whole run.
#include "setlark.h"

INSTALLINFO InstallInfo;

HINSTANCE AppInstance;
HWND MainWindow;
HWND DisplayWindow;
WORD WindowsVersion;
HBRUSH BackdropBrush;
HBRUSH FillBrush;
HBITMAP LogoBitmap;
COLORREF NoticeBkColor, TitleBkColor, NoticeTextColor;
RECT ProgressRect;
WORD ProgressVisible;
WORD RunStatus;
WORD StepFailed;
char MessageNote[PANEL_BUFFER];
char CommandSource[80];
