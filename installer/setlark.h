// Setlark's program-wide state and the routines its wizard steps share.
// Every step of the wizard works on the one InstallInfo record; the
// backdrop window drives the steps by posting itself the WZ_ commands.
#pragma once
#include <windows.h>

#define MAX_INSTALL_FILES 20

// The installer's one record, filled from SETLARK.INF by the INIT step and
// updated by the directory, space and group steps. Text fields are
// zero-terminated; the widths include the terminator.
typedef struct tagINSTALLINFO {
  char InfoPath[81];      // SourceDir joined with "SETLARK.INF"
  char AppName[40];
  char AppExecName[13];   // 8.3 name of the application's program file
  char ProgramPath[81];   // DestDir joined with AppExecName (after DIRS)
  char SourceDir[67];     // where the compressed files lie
  char DestDir[67];       // where the application is installed
  short NumSourceFiles;   // 0 to MAX_INSTALL_FILES
  char FileNames[MAX_INSTALL_FILES][13];  // installed (8.3) names
  long FileSizes[MAX_INSTALL_FILES];      // installed (expanded) sizes
  long SpaceRequired;     // bytes needed at the destination; 100 % of the copy
  BYTE PMoption;          // 201 no icon, 202 existing group, 203 new group
  char GroupName[31];
  char GroupPath[81];     // group file of a new group
  char GroupCaption[41];  // the icon's caption
  char ReadMeFile[13];    // read-me inside DestDir; empty: no read-me step
  WORD ReadMeCheckSum;    // expected Crc16 of the read-me file
  char SetupAssoc[6];     // extension to associate, without the dot
} INSTALLINFO;

extern INSTALLINFO InstallInfo;

// Wizard commands, posted by the backdrop to itself. WZ_FAIL carries the
// message number in lParam, WZ_PROGRESS the percentage in its low word.
#define WZ_INIT 101
#define WZ_INTRO 102
#define WZ_DIRS 103
#define WZ_SPACE 104
#define WZ_PROGGROUP 105
#define WZ_WHICHGROUP 106
#define WZ_NEWGROUP 107
#define WZ_MAKEDIR 108
#define WZ_COPY 109
#define WZ_PROGRESS 110
#define WZ_UPDATEPM 111
#define WZ_ASSOC 112
#define WZ_README 113
#define WZ_DONE 114
#define WZ_FAIL 116

// Program-wide state (the wizard's start-up fills it).
extern HINSTANCE AppInstance;
extern HWND MainWindow;      // "MainWnd": the zero-size task-list window
extern HWND DisplayWindow;   // "DispWnd": the full-screen backdrop
extern WORD WindowsVersion;  // major * 256 + minor (3.10 gives 0x030A)
extern HBRUSH BackdropBrush;
extern HBRUSH FillBrush;     // the progress bar's fill
extern HBITMAP LogoBitmap;
extern COLORREF NoticeBkColor, TitleBkColor, NoticeTextColor;
extern RECT ProgressRect;    // the progress panel, in backdrop coordinates
extern WORD ProgressVisible;  // 1 while the COPY dialog is open

// Moves a dialog so that it is centred horizontally on the screen with its
// top 20 pixels below the vertically centred position, and repaints it.
void CentreDialog(HWND dialog);

// CRC-16 with polynomial 0x1021, initial 0xFFFF, no reflection, no final
// XOR (CRC-16/CCITT-FALSE); a length of 0 gives 0xFFFF.
WORD Crc16(const BYTE FAR* data, WORD length);

// The constant that the information file's CheckSum adds to the sum of the
// CRCs of its values (shared with the tool that writes information files).
#define CHECKSUM_ADDEND 0x5E7A

// The installer's report of a failed disk operation: 0 try again, 1 access
// denied (give up), 2 any other failure (give up).
WORD ReportInstallDiskError(HWND owner, LPCSTR directory, LPCSTR file);

// The backdrop's progress panel (the COPY step shows it).
void DrawProgressPanel(HDC hdc, const RECT FAR* rect);
void DrawProgressBar(HDC hdc, const RECT FAR* rect, WORD percentage);
void EraseProgressPanel(HWND window, const RECT FAR* rect);

// The COPY step. CopyInstallFile copies file `index` of InstallInfo from
// its underscore name in SourceDir to DestDir, expanding it, adds the bytes
// written to *bytes and reports progress to the backdrop: 1 copied and
// stamped, 0 failed (the user has been told). CopyFileTime gives the
// destination the source's DOS date and time: 1 done, 0 gave up.
WORD CopyInstallFile(HWND owner, int index, LONG FAR* bytes);
WORD CopyFileTime(HWND owner, LPCSTR source, LPCSTR dest, LPCSTR compressed);

// The ASSOC step's work: the registration database (Windows 3.10 and later)
// and WIN.INI's [Extensions] line. 1 done, 0 failed.
WORD RegisterAssociation(void);

// The README step: shows DestDir's read-me in `view` when its CRC is
// ReadMeCheckSum. 96 shown; 97 not accessible; 98 changed, damaged or of
// 65536 bytes or more; 99 not enough memory.
WORD ReadReadMe(HWND dialog, HWND view);
// The read-me view's window procedure: a read-only text without caret or
// selection, scrolled by the arrow keys.
LRESULT CALLBACK SUBEDITWNDPROC(HWND, UINT, WPARAM, LPARAM);
// The text the wizard shows when the read-me does not fit in memory.
#define README_NO_MEMORY "Not enough memory to display the information file."

// Dialog procedures of the wizard's steps, one per template.
BOOL CALLBACK INITDLGPROC(HWND, UINT, WPARAM, LPARAM);
BOOL CALLBACK INTRODLGPROC(HWND, UINT, WPARAM, LPARAM);
BOOL CALLBACK MSGDLGPROC(HWND, UINT, WPARAM, LPARAM);
BOOL CALLBACK QUERYDLGPROC(HWND, UINT, WPARAM, LPARAM);
BOOL CALLBACK DIRSDLGPROC(HWND, UINT, WPARAM, LPARAM);
BOOL CALLBACK MAKEDIRDLGPROC(HWND, UINT, WPARAM, LPARAM);
BOOL CALLBACK SPACEDLGPROC(HWND, UINT, WPARAM, LPARAM);
BOOL CALLBACK COPYDLGPROC(HWND, UINT, WPARAM, LPARAM);
BOOL CALLBACK PROGGROUPDLGPROC(HWND, UINT, WPARAM, LPARAM);
BOOL CALLBACK WHICHGROUPDLGPROC(HWND, UINT, WPARAM, LPARAM);
BOOL CALLBACK NEWGROUPDLGPROC(HWND, UINT, WPARAM, LPARAM);
BOOL CALLBACK UPDATEPMDLGPROC(HWND, UINT, WPARAM, LPARAM);
BOOL CALLBACK ASSOCDLGPROC(HWND, UINT, WPARAM, LPARAM);
BOOL CALLBACK READMEDLGPROC(HWND, UINT, WPARAM, LPARAM);
