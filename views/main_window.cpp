// Tandrel's main window: the menu commands, the grey bands around the file
// list, the title with the current script, and the question before a
// modified setup is lost.
#include <windows.h>

#include "bitmaps.h"
#include "command_line.h"
#include "file_masks.h"
#include "file_ops.h"
#include "options_dialog.h"
#include "paths.h"
#include "record_script.h"
#include "root_dirs.h"
#include "run_dialog.h"
#include "script_file.h"
#include "script_state.h"
#include "setup_ids.h"
#include "text_resources.h"
#include "views.h"

HWND MainWindow;
HWND FileListWindow;
HWND DirBarWindow[2];
HWND StatusBarWindow;
DateWindow Dates;
RECT TopBand, BottomBand;
WORD ExitStatus;

#define MAIN_CLIENT_WIDTH 420
#define MAIN_CLIENT_HEIGHT 310
#define TITLE_SIZE 95
#define MIN_WINDOW_HEIGHT 200

// The client area's layout: a grey band at the top holding the two
// directory bars (with the separator picture between them), one at the
// bottom holding the status bar; the file list fills what lies between.
#define BAND_HEIGHT 22
#define BAR_TOP 2  // the directory bars, within the top band
#define BAR_HEIGHT 16
#define DIR1_LEFT 5
#define DIR1_WIDTH 200
#define DIR2_LEFT 215
#define SEPARATOR_X 210  // the centre of the separator between the bars
#define STATUS_INSET 20  // the status bar's top, above the client's bottom
#define STATUS_HEIGHT 17

// The menu-closed value of a menu-selection notification.
#define MENU_CLOSED MAKELONG(0xFFFF, 0)

// The window's size for a client area of 420 x 310 below the menu bar.
static RECT PlacedSize(HWND hwnd) {
  RECT r = {0, 0, MAIN_CLIENT_WIDTH, MAIN_CLIENT_HEIGHT};
  AdjustWindowRect(&r, GetWindowLong(hwnd, GWL_STYLE), TRUE);
  // AdjustWindowRect grows the rectangle outwards, leaving left and top negative. Shifted to the
  // origin, right and bottom are the window's width and height, which is how the callers read
  // them.
  OffsetRect(&r, -r.left, -r.top);
  return r;
}

// Centres the window across the screen and leaves a quarter of the spare height above it: a 428 x
// 356 window on a 640 x 480 screen goes to x = 106, y = 31.
void PlaceMainWindow(HWND hwnd) {
  RECT r = PlacedSize(hwnd);
  int w = r.right, h = r.bottom;
  MoveWindow(hwnd, (GetSystemMetrics(SM_CXSCREEN) - w) / 2, (GetSystemMetrics(SM_CYSCREEN) - h) / 4, w, h, TRUE);
}

// A child may not exist yet when a size message arrives, for instance from the move during
// WM_CREATE, hence the tests. At w = 420 the second bar is 420 / 2 - 15 = 195 wide and ends at
// 410.
void LayoutChildren(int w, int h) {
  SetRect(&TopBand, 0, 0, w, BAND_HEIGHT);
  SetRect(&BottomBand, 0, h - BAND_HEIGHT, w, h);
  if (DirBarWindow[0]) MoveWindow(DirBarWindow[0], DIR1_LEFT, BAR_TOP, DIR1_WIDTH, BAR_HEIGHT, TRUE);
  if (DirBarWindow[1]) MoveWindow(DirBarWindow[1], DIR2_LEFT, BAR_TOP, w / 2 - 15, BAR_HEIGHT, TRUE);
  if (StatusBarWindow) MoveWindow(StatusBarWindow, DIR1_LEFT, h - STATUS_INSET, w - DIR1_LEFT, STATUS_HEIGHT, TRUE);
}

void PaintBands(HDC hdc, const RECT FAR* top, const RECT FAR* bottom) {
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0xFF, 0xFF, 0xFF));
  HBRUSH grey = CreateSolidBrush(BAR_GREY);
  HBRUSH dark = CreateSolidBrush(DARK_GREY);
  HPEN oldPen = (HPEN)SelectObject(hdc, pen);
  HBRUSH oldBrush = (HBRUSH)SelectObject(hdc, grey);
  const RECT FAR* bands[2] = {top, bottom};
  for (int i = 0; i < 2; i++) {
    const RECT FAR* b = bands[i];
    // The white-edged grey box stops one row short and the dark frame starts one row lower. In a
    // band of 22 rows, rows 0 and 20 stay white while rows 1 and 21 turn dark, which gives the
    // raised look.
    Rectangle(hdc, b->left, b->top, b->right, b->bottom - 1);
    RECT frame = {b->left, b->top + 1, b->right, b->bottom};
    FrameRect(hdc, &frame, dark);
  }
  HBITMAP previous;
  POINT size, origin;
  HDC mem = OpenBitmapDC(hdc, BMP_STATUS, &previous, &size, &origin);
  if (mem) {
    // The separator picture is drawn whole between the bars, but at the window's edges just the
    // half that faces inwards. Taking bw - half for the right part keeps the middle column of an
    // odd width: 9 pixels split into 4 and 5.
    int bw = size.x, bh = size.y, half = bw / 2;
    BitBlt(hdc, 0, top->top, bw - half, bh, mem, origin.x + half, origin.y, SRCCOPY);
    BitBlt(hdc, SEPARATOR_X - half, top->top, bw, bh, mem, origin.x, origin.y, SRCCOPY);
    BitBlt(hdc, top->right - half, top->top, half, bh, mem, origin.x, origin.y, SRCCOPY);
    BitBlt(hdc, 0, bottom->top, bw - half, bh, mem, origin.x + half, origin.y, SRCCOPY);
    BitBlt(hdc, bottom->right - half, bottom->top, half, bh, mem, origin.x, origin.y, SRCCOPY);
    // The earlier bitmap goes back in first, so that the picture is not still selected when the DC
    // is deleted.
    SelectObject(mem, previous);
    DeleteDC(mem);
  }
  // GDI objects must be out of the DC before they are deleted, so the old pen and brush return
  // first.
  SelectObject(hdc, oldPen);
  SelectObject(hdc, oldBrush);
  DeleteObject(pen);
  DeleteObject(grey);
  DeleteObject(dark);
}

void UpdateTitle(HWND hwnd) {
  char title[TITLE_SIZE];
  if (ScriptPath[0] == '\0') {
    SetWindowText(hwnd, szProgramCaption);
    return;
  }
  char path[PATH_BUFFER];
  RECT client;
  GetClientRect(hwnd, &client);
  HDC hdc = GetDC(hwnd);
  char prefix[TITLE_SIZE];
  wsprintf(prefix, "%s: ", (LPCSTR)szProgramCaption);
  // What the title bar leaves for the path: the client width less the prefix, three caption
  // buttons and a margin of 10. With 420, a prefix of 60 and buttons of 18 that is 420 - 60 - 54 -
  // 10 = 296.
  int width = client.right - LOWORD(GetTextExtent(hdc, prefix, lstrlen(prefix))) - 3 * GetSystemMetrics(SM_CXSIZE) - 10;
  // The fitting shortens the text in place, so it works on a copy; ScriptPath must stay whole for
  // saving.
  lstrcpyn(path, ScriptPath, SCRIPT_PATH_SIZE);
  // Narrower than a pixel still means "as short as it gets".
  FitPathToWidth(hdc, (WORD)(width > 0 ? width : 1), path);
  ReleaseDC(hwnd, hdc);
  // The path is cut at 84 characters, which leaves 10 of the 95 for the prefix besides the ending
  // zero. A longer caption needs a larger TITLE_SIZE.
  wsprintf(title, "%s%.84s", (LPSTR)prefix, (LPSTR)path);
  SetWindowText(hwnd, title);
}

BOOL ConfirmDiscardSetup(HWND hwnd) {
  if (!SetupModified) return TRUE;
  char first[PATH_BUFFER] = "", second[PATH_BUFFER] = "";
  switch (MessageBoxFmt(hwnd, IDS_SAVESETUP, first, second, 1, MB_YESNOCANCEL)) {
    case IDYES: return SendMessage(hwnd, WM_COMMAND, IDM_SAVE, 0) != -1;
    case IDNO: return TRUE;
    default: return FALSE;
  }
}

// The status bar reads this value as flags 0xFFFF with no menu and takes the help line off, so
// that the clock or the totals show again.
static void MenuClosed(void) { SendMessage(StatusBarWindow, SBM_MENUSELECT, 0, MENU_CLOSED); }

// With `now` the bars are painted before the call returns, without waiting for the message loop.
static void RepaintDirBars(BOOL now) {
  for (int i = 0; i < 2; i++) {
    InvalidateRect(DirBarWindow[i], NULL, TRUE);
    if (now) UpdateWindow(DirBarWindow[i]);
  }
}

static void FillFileOps(FileOpsRequest FAR* request, WORD caption, WORD help) {
  *request = FileOpsRequest{};
  lstrcpyn(request->caption, ResString(caption), FILEOPS_CAPTION);
  lstrcpy(request->filter, "*.TDS");
  request->helpContext = help;
  lstrcpyn(request->directory, ScriptDir, MAX_ROOT);
}

// The dialog is modal, so a request on the caller's stack outlives it. Callers take 1 as confirmed
// and anything else, a dialog that failed to open included, as cancelled.
static int RunDialog(HWND hwnd, LPCSTR name, DLGPROC proc, void FAR* request) {
  return DialogBoxParam(ResInstance(), name, hwnd, proc, (LPARAM)request);
}

static void OnNew(HWND hwnd) {
  if (!ConfirmDiscardSetup(hwnd)) return;
  ResetSetup();
  // Cleared before LVC_SETRANGE is sent, because the list works out its scroll range from the
  // table.
  ClearFileTable(hwnd);
  UpdateTitle(hwnd);
  SendMessage(FileListWindow, WM_COMMAND, LVC_SETRANGE, 0);
  InvalidateRect(FileListWindow, NULL, TRUE);
  RepaintDirBars(FALSE);
  MenuClosed();
  SendMessage(StatusBarWindow, SBM_RESULTS, 0, 0);
}

// The present setup stays untouched until the chosen file has passed both checks. A rejected file
// brings the dialog back through a posted IDM_OPENNOPROMPT, which lets this call finish first and
// does not repeat the question about unsaved changes.
static void OnOpenNoPrompt(HWND hwnd) {
  FileOpsRequest request;
  FillFileOps(&request, IDS_LOADSCRIPT, HELPID_LOADSCRIPT);
  if (RunDialog(hwnd, "FileOps", FILEOPSDLGPROC, &request) == 1) {
    if (!ScriptFileExists(request.path)) {
      char first[PATH_BUFFER], second[PATH_BUFFER] = "";
      lstrcpyn(first, request.path, PATH_BUFFER);
      MessageBoxFmt(hwnd, IDS_NOSCRIPTFILE, first, second, 1, MB_OK);
      PostMessage(hwnd, WM_COMMAND, IDM_OPENNOPROMPT, 0);
      return;
    }
    if (!CheckScriptFile(hwnd, request.path)) {
      PostMessage(hwnd, WM_COMMAND, IDM_OPENNOPROMPT, 0);
      return;
    }
    ResetSetup();
    ClearFileTable(hwnd);
    // Set ahead of LoadScript, which is given no path of its own.
    lstrcpyn(ScriptPath, request.path, SCRIPT_PATH_SIZE);
    lstrcpyn(ScriptDir, request.directory, MAX_ROOT);
    InvalidateRect(hwnd, NULL, TRUE);
    SendMessage(FileListWindow, WM_COMMAND, LVC_SETRANGE, 0);
    // A list that fails to load leaves what was read before it in the
    // setup; the file is still the current script (as the window shows).
    LoadScript(hwnd);
    // Cleared after the load, so that filling the setup from the file does not count as an edit.
    SetupModified = 0;
    ScriptNamed = 1;
    UpdateTitle(hwnd);
    SendMessage(StatusBarWindow, SBM_RESULTS, 0, 0);
  }
  MenuClosed();
}

static LRESULT OnSaveAs(HWND hwnd) {
  FileOpsRequest request;
  FillFileOps(&request, IDS_SAVESCRIPTAS, HELPID_SAVESCRIPT);
  if (RunDialog(hwnd, "FileOps", FILEOPSDLGPROC, &request) != 1) {
    MenuClosed();
    return -1;
  }
  if (ScriptFileExists(request.path) && ConfirmOverwrite(hwnd, request.path) == IDNO) {
    PostMessage(hwnd, WM_COMMAND, IDM_SAVEAS, 0);
    return 0;
  }
  // A file that cannot be written (read-only, a full disk) is reported and
  // the setup stays as it was: modified, under its old name; as after
  // Cancel, a New or Exit that asked for the save does not go on.
  if (!SaveSetup(request.path)) {
    ReportSaveFailure(hwnd, request.path);
    MenuClosed();
    return -1;
  }
  // The new name is taken over after the write has succeeded, so a failed save leaves the title
  // and the script path alone.
  lstrcpyn(ScriptPath, request.path, SCRIPT_PATH_SIZE);
  lstrcpyn(ScriptDir, request.directory, MAX_ROOT);
  SetupModified = 0;
  ScriptNamed = 1;
  UpdateTitle(hwnd);
  return 0;
}

// A setup without a script name yet goes through Save As, whose result is passed on to
// ConfirmDiscardSetup when that asked for the save.
static LRESULT OnSave(HWND hwnd) {
  if (!ScriptNamed) return OnSaveAs(hwnd);
  if (!SaveSetup(ScriptPath)) {
    ReportSaveFailure(hwnd, ScriptPath);
    MenuClosed();
    return -1;
  }
  SetupModified = 0;
  MenuClosed();
  return 0;
}

static void OnRootDir(HWND hwnd, WORD side) {
  RootDirsRequest request = RootDirsRequest{};
  lstrcpyn(request.root, side ? Setup.RecDir2 : Setup.RecDir1, MAX_ROOT);
  request.directoryOne = side == 0;
  if (RunDialog(hwnd, "RootDirs", ROOTDIRSDLGPROC, &request) != 1) return;
  lstrcpyn(side ? Setup.RecDir2 : Setup.RecDir1, request.root, MAX_ROOT);
  InvalidateRect(DirBarWindow[side], NULL, TRUE);
  // The flag is raised here but not lowered: a dialog closed without changes must not hide earlier
  // unsaved edits.
  if (request.changed) SetupModified = 1;
}

static void OnMasks(HWND hwnd, WORD list) {
  FileMasksRequest request = FileMasksRequest{};
  char(*masks)[MASK_SIZE] = list ? Setup.ExcludeMasks : Setup.IncludeMasks;
  short FAR* count = list ? &Setup.ExcludeCount : &Setup.IncludeCount;
  for (int i = 0; i < MAX_MASKS; i++) lstrcpyn(request.masks[i], masks[i], MASK_SIZE);
  request.count = *count;
  request.include = list == 0;
  if (RunDialog(hwnd, "FileMasks", FILEMASKSDLGPROC, &request) != 1) return;
  for (int i = 0; i < MAX_MASKS; i++) lstrcpyn(masks[i], request.masks[i], MASK_SIZE);
  *count = request.count;
  if (request.changed) SetupModified = 1;
}

static void OnOptions(HWND hwnd) {
  OptionsRequest request = OptionsRequest{};
  // The options are handled as a plain array of SETUP_OPTIONS words; the same pointer serves for
  // reading and for writing back.
  WORD FAR* options = SetupOptions(&Setup);
  for (int i = 0; i < SETUP_OPTIONS; i++) request.options[i] = options[i];
  if (RunDialog(hwnd, "Options", OPTIONSDLGPROC, &request) != 1) return;
  for (int i = 0; i < SETUP_OPTIONS; i++) options[i] = request.options[i];
  if (request.changed) SetupModified = 1;
}

static void OnReconcile(HWND hwnd) {
  ClearFileTable(hwnd);
  SendMessage(FileListWindow, WM_COMMAND, LVC_RESET, 0);
  InvalidateRect(FileListWindow, NULL, TRUE);
  UpdateWindow(FileListWindow);
  SendMessage(FileListWindow, WM_COMMAND, LVC_RESET, 0);
  SendMessage(StatusBarWindow, SBM_RESULTS, 0, 0);
  ExitStatus = EXIT_RUN_FAILED;
  if (ReconcileRun(hwnd, &Dates) == 1) {
    ExitStatus = RunExitStatus(hwnd);
    Files.resultsReady = 1;
    SendMessage(StatusBarWindow, SBM_RESULTS, 1, 0);
    InvalidateRect(FileListWindow, NULL, TRUE);
  }
  SendMessage(FileListWindow, WM_COMMAND, LVC_SETRANGE, 0);
}

WORD RunExitStatus(HWND owner) {
  if (Files.totals.errors > 0) return EXIT_SOME_NOT_DONE;
  if (Files.totals.notDone == 0) return EXIT_ALL_DONE;
  // Of the files not done in a run that ended, those left alone by the
  // update switches or by a No were left as asked; a copy refused by the
  // target (access denied, in use since the comparison) was not.
  for (HANDLE h = GetEntryAt(owner, 0); h;) {
    FileEntry FAR* e = LockEntry(owner, h);
    if (!e) return EXIT_SOME_NOT_DONE;
    BOOL denied = e->status == FS_ACCESSDENIED;
    HANDLE next = e->next;
    UnlockRecord(h);
    if (denied) return EXIT_SOME_NOT_DONE;
    h = next;
  }
  return EXIT_ALL_DONE;
}

// FALSE for null, for an empty line and for one of spaces alone; a tab counts as a word.
static BOOL HasWords(LPCSTR line) {
  for (; line && *line; line++)
    if (*line != ' ') return TRUE;
  return FALSE;
}

// Returns 1 once a script is loaded and 0 otherwise, so the sender can tell whether there is
// something to run. A null line returns 0 and leaves ExitStatus as it was.
static LRESULT OnCommandLine(HWND hwnd, LPSTR line) {
  // A command line that names something but yields no script ends the
  // program with the status of a failed run, unless a run follows.
  if (HasWords(line)) ExitStatus = EXIT_RUN_FAILED;
  if (!line || !ProcessCommandLine(hwnd, line)) return 0;
  if (!LoadScript(hwnd)) return 0;
  ExitStatus = EXIT_ALL_DONE;
  SetupModified = 0;
  ScriptNamed = 1;
  UpdateTitle(hwnd);
  RepaintDirBars(TRUE);
  return 1;
}

static LRESULT OnCommand(HWND hwnd, WPARAM command, LPARAM lParam) {
  switch (command) {
    case IDM_NEW: OnNew(hwnd); return 0;
    case IDM_OPEN:
      if (ConfirmDiscardSetup(hwnd)) OnOpenNoPrompt(hwnd);
      return 0;
    case IDM_OPENNOPROMPT: OnOpenNoPrompt(hwnd); return 0;
    case IDM_SAVE: return OnSave(hwnd);
    case IDM_SAVEAS: return OnSaveAs(hwnd);
    case IDM_RECORD: DialogBox(ResInstance(), "RecordScript", hwnd, RECORDSCRIPTDLGPROC); return 0;
    case IDM_EXIT: SendMessage(hwnd, WM_CLOSE, 0, 0); return 0;
    case IDM_DIR1:
    case IDM_DIR2: OnRootDir(hwnd, command == IDM_DIR2 ? 1 : 0); return 0;
    case IDM_INCLUDE:
    case IDM_EXCLUDE: OnMasks(hwnd, command == IDM_EXCLUDE ? 1 : 0); return 0;
    case IDM_OPTIONS: OnOptions(hwnd); return 0;
    case IDM_RECONCILE: OnReconcile(hwnd); return 0;
    case IDM_HELPINDEX: WinHelp(hwnd, HelpPath, HELP_INDEX, 0); return 0;
    case IDM_HELPONHELP: WinHelp(hwnd, HelpPath, HELP_HELPONHELP, 0); return 0;
    case IDM_ABOUT: DialogBox(ResInstance(), "AboutTavrin", hwnd, ABOUTDLGPROC); return 0;
    case IDM_COMMANDLINE: return OnCommandLine(hwnd, (LPSTR)lParam);
  }
  return DefWindowProc(hwnd, WM_COMMAND, command, lParam);
}

static void OnDestroy(HWND hwnd) {
  // Tells Windows Help that this window needs it no more, while the handle it was opened with is
  // still valid.
  WinHelp(hwnd, HelpPath, HELP_QUIT, 0);
  AppTerm();
  PostQuitMessage(ExitStatus);
}

LRESULT CALLBACK MAINWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      PlaceMainWindow(hwnd);
      UpdateTitle(hwnd);
      InitDateWindow(&Dates);
      ExitStatus = EXIT_ALL_DONE;
      return 0;
    case WM_SIZE:
      // A minimized window keeps the layout it had.
      if (wParam != SIZE_MINIMIZED) {
        int w = LOWORD(lParam), h = HIWORD(lParam);
        if (FileListWindow) MoveWindow(FileListWindow, -1, 21, w + 2, h - 43, TRUE);
        LayoutChildren(w, h);
      }
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      PaintBands(hdc, &TopBand, &BottomBand);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_GETMINMAXINFO: {
      // The width stays the one that gives the 420-pixel client area the
      // layout is made for (the frame comes on top of it); only the height
      // can change, down to 200 pixels.
      MINMAXINFO FAR* info = (MINMAXINFO FAR*)lParam;
      RECT placed = PlacedSize(hwnd);
      info->ptMinTrackSize.x = placed.right;
      info->ptMinTrackSize.y = MIN_WINDOW_HEIGHT;
      info->ptMaxTrackSize.x = placed.right;
      return 0;
    }
    case WM_KEYDOWN: SendMessage(FileListWindow, WM_KEYDOWN, wParam, lParam); return 0;
    case WM_INITMENUPOPUP: SendMessage(StatusBarWindow, SBM_MENUPOPUP, wParam, lParam); return 0;
    case WM_MENUSELECT: SendMessage(StatusBarWindow, SBM_MENUSELECT, wParam, lParam); return 0;
    case WM_CLOSE:
      if (ConfirmDiscardSetup(hwnd)) DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY: OnDestroy(hwnd); return 0;
    case WM_COMMAND: return OnCommand(hwnd, wParam, lParam);
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}
