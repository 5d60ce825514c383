// Tandrel's main window and its views: the file list, the two directory
// bars, the status bar, the file information dialog and the About box.
//
// The views only read the file table (file_table.h), and only while its
// results-ready flag is set.
#pragma once
#include <windows.h>

#include "file_table.h"
#include "views_ids.h"

// The five windows, created by start-up in this order.
extern HWND MainWindow;
extern HWND FileListWindow;
extern HWND DirBarWindow[2];  // Directory 1 (child id 2), Directory 2 (id 3)
extern HWND StatusBarWindow;

// Background of the main window and the file list: pale yellow, or white
// on a monochrome display. The bars' light grey brush beside it.
extern HBRUSH BackgroundBrush;
extern HBRUSH BarBrush;
// The fixed date window that every run receives.
extern DateWindow Dates;

#define BAR_GREY RGB(0xC0, 0xC0, 0xC0)
#define DARK_GREY RGB(0x80, 0x80, 0x80)
#define PALE_YELLOW RGB(0xFF, 0xFF, 0xC0)  // the list's background, and that of its pictures

// ---------------------------------------------------------------------------
// Start-up (winmain.cpp)

// Prepares everything that lives for the whole run: the error mode, the
// copy buffer, the file table, ProgramDir, HelpPath, StartDir, the initial
// setup, the bitmaps and the brushes. FALSE after its message; whatever it
// had taken is given back.
BOOL AppInit(HINSTANCE hInstance);
// Gives back what AppInit took (the bitmaps, the brushes, the file table
// and the copy buffer); safe to call when some of it is missing.
void AppTerm(void);
// Defines the window classes "Main", "Display", "Dirs" and "Status" and
// creates the five windows; FALSE when one cannot be made.
BOOL CreateAppWindows(HINSTANCE hInstance);

// ---------------------------------------------------------------------------
// The main window (main_window.cpp)

LRESULT CALLBACK MAINWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Centres the window horizontally and places it a quarter down the screen,
// sized for a client area of 420 x 310 below its menu bar.
void PlaceMainWindow(HWND hwnd);
// The bands and the children for a client area of w x h.
void LayoutChildren(int w, int h);
// The two grey bands with their separators.
void PaintBands(HDC hdc, const RECT FAR* top, const RECT FAR* bottom);
// "Tandrel", or "Tandrel: " and the script path fitted to the caption.
void UpdateTitle(HWND hwnd);
// TRUE when the current setup may be replaced (it is unchanged, the user
// saved it or said No); FALSE when the user cancelled.
BOOL ConfirmDiscardSetup(HWND hwnd);

// The program's exit status: how the last run went (or the command line's
// script, when no run followed it). 0 every file reconciled; 1 the run
// ended but some files it was to copy or update were not (in use, no
// room, access denied) or are in error; files left as the user asked
// (excluded, read-only with overwriting off, held back by the update
// switches or by a No) do not count; 2 the run failed or was cancelled, or
// the command line or its script was refused.
#define EXIT_ALL_DONE 0
#define EXIT_SOME_NOT_DONE 1
#define EXIT_RUN_FAILED 2
extern WORD ExitStatus;
// The status of a run that ended, from the file table.
WORD RunExitStatus(HWND owner);

// The last laid-out bands (client coordinates).
extern RECT TopBand, BottomBand;

// ---------------------------------------------------------------------------
// The file list (file_list.cpp)

LRESULT CALLBACK DISPLAYWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

#define STATUS_TEXT_SIZE 80
// The status text of an entry, such as "Needs copying to Dir 2", into
// `text` (STATUS_TEXT_SIZE bytes).
void StatusText(LPSTR text, const FileEntry FAR* entry);
// The BitmapTable slot of an entry's icon.
WORD StatusIcon(const FileEntry FAR* entry);

// What the "FileInfo" dialog receives: the row's records.
typedef struct tagFileInfoRequest {
  HANDLE dir;
  HANDLE entry;
} FileInfoRequest;

// The list's state, for tests and the information dialog.
typedef struct tagListState {
  short rowHeight;  // character height + external leading + 2
  short visible;    // whole rows that fit
  short pageStep;   // visible - 1
  short top;        // the row shown at the top
  short selection;  // the row with the focus rectangle
  short pending;    // the row the next scroll request selects
  BOOL focusShown;  // the focus rectangle is on the screen
} ListState;
extern ListState List;

// ---------------------------------------------------------------------------
// The bars (dir_bar.cpp, status_bar.cpp)

LRESULT CALLBACK DIRBARWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK STATUSBARWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

typedef struct tagStatusState {
  // Now, from the platform clock.
  short minute, hour, day, month, year, weekday;  // month 0-11, year since 1900, 0 = Sunday
  short shownDay;                                 // day of month of the date text last drawn
  short shownMinute;                              // minute of the time text last drawn
  WORD results;                                   // results available
  WORD showTotals;
  WORD menuHelp;    // a menu is browsed: the help line is shown
  short helpEntry;  // string-table entry of the help line, -1 for none
} StatusState;
extern StatusState Status;

#define STATUS_TIMER 1

// ---------------------------------------------------------------------------
// Dialogs (file_info_dialog.cpp, about_dialog.cpp)

BOOL CALLBACK FILEINFODLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// "2048 bytes 18-May-1993 14:05:32": the size and the last-write date-time
// of one side, into `text` (PATH_BUFFER bytes).
void SizeAndDate(LPSTR text, LONG size, DWORD stamp);
BOOL CALLBACK ABOUTDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
