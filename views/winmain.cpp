// Tandrel's entry point: start-up, the refusal of a second copy, the
// windows, the command-line script and the message loop.
#include <dos.h>
#include <progusage.h>
#include <windows.h>

#include "bitmaps.h"
#include "checks.h"
#include "copy.h"
#include "options_dialog.h"
#include "paths.h"
#include "program_state.h"
#include "script_state.h"
#include "text_resources.h"
#include "views.h"

// What `tavrin --help` and `tavrin --version` print.
extern "C" const PROGRAMUSAGE ProgramUsage = {
    "1.30", "[SCRIPT.TDS]",
    "Tandrel keeps two directories in step. SCRIPT.TDS, a script file (a DOS path\n"
    "such as H:\\LETTERS\\WORK.TDS, taken against the current directory, or the\n"
    "absolute host path of the file), is loaded and reconciled at once.\n"
    "exit status: 0 every file was reconciled (files left alone as asked count\n"
    "as done); 1 the run ended, but some files it was to copy or update were not\n"
    "(in use, no room, access denied) or are in error; 2 the run failed or was\n"
    "cancelled, or the command line or its script was refused.\n",
    nullptr};

// Both brushes are made in AppInit, before CreateAppWindows puts them into the window classes.
// Zero means "not made", which AppTerm tests before deleting.
HBRUSH BackgroundBrush;
HBRUSH BarBrush;

// The bitmap resource of each slot of BitmapTable (slots 7 and 13 by the
// colour test; 5 and 14 hold nothing).
static LPCSTR SlotResource(int slot, BOOL mono) {
  switch (slot) {
    case BMP_UPTODATE: return "UpToDate";
    case BMP_COPIEDL: return "CopiedL";
    case BMP_COPIEDR: return "CopiedR";
    case BMP_EXCLUDED: return "Excluded";
    case BMP_COPYERR: return "CopyErr";
    case BMP_TOTFILES: return "TotFiles";
    case BMP_STATUS: return mono ? "MonoStat" : "Status";
    case BMP_TOTCOPY: return "TotCopy";
    case BMP_REDQUERY: return "RedQuery";
    case BMP_CROSSMARK: return "CrossMark";
    case BMP_OPTIONAL: return "Optional";
    case BMP_TICKMARK: return "TickMark";
    case BMP_LOGO: return mono ? "zbologom" : "zbologoc";
    default: return NULL;
  }
}

// ProgramDir: the program file's directory, lower-case, with a final "\"
// only for a drive root.
static void FindProgramDir(HINSTANCE hInstance) {
  char module[PATH_BUFFER];
  GetModuleFileName(hInstance, module, sizeof module);
  AnsiLower(module);
  LPSTR cut = NULL;
  // AnsiNext moves by whole characters, so the second byte of a double-byte character is not
  // mistaken for a "\". After the loop `cut` is at the last separator.
  for (LPSTR p = module; *p; p = AnsiNext(p))
    if (*p == '\\') cut = p;
  if (cut) *cut = '\0';
  // C:\TOOLS\TAVRIN.EXE leaves "c:\tools", but C:\TAVRIN.EXE leaves only "c:", which DOS reads as
  // the current directory of that drive; the added "\" makes it the root.
  if (lstrlen(module) == 2) lstrcat(module, "\\");
  lstrcpyn(ProgramDir, module, SCRIPT_PATH_SIZE);
}

static BOOL FileThere(LPCSTR path) {
  OFSTRUCT of;
  // OF_EXIST opens the file and closes it again, so there is no handle to give back.
  return OpenFile(path, &of, OF_EXIST) != HFILE_ERROR;
}

// HelpPath: TAVRIN.HLP beside the program (the build tree, a copied
// program directory), else where an installation keeps its data, share\tandrel
// beside the program's directory (/usr/bin/tavrin reads
// /usr/share/tandrel/TAVRIN.HLP). With neither, the path beside the program.
static void FindHelpFile(void) {
  // Set first, so that each way out below leaves this path in place unless the shared file is
  // found.
  JoinPath(HelpPath, ProgramDir, "", "TAVRIN.HLP");
  if (FileThere(HelpPath)) return;
  char parent[PATH_BUFFER], shared[PATH_BUFFER];
  lstrcpyn(parent, ProgramDir, sizeof parent);
  LPSTR cut = NULL;
  for (LPSTR p = parent; *p; p = AnsiNext(p))
    if (*p == '\\') cut = p;
  if (!cut) return;
  cut[cut == parent + 2 ? 1 : 0] = '\0';  // a drive root keeps its "\"
  JoinPath(shared, parent, "share\\tandrel", "TAVRIN.HLP");
  if (FileThere(shared)) lstrcpyn(HelpPath, shared, SCRIPT_PATH_SIZE);
}

// StartDir: the current drive and directory, such as C:\DATA.
static void FindStartDir(void) {
  char dir[64];
  StartDir[0] = '\0';
  int drive = getdisk();
  if (getcurdir(0, dir) == 0) {
    char full[PATH_BUFFER];
    // getdisk counts from 0 for A, so 2 gives "C". getcurdir leaves out the drive and the leading
    // "\", which the format supplies; at a root `dir` is empty and the result is "C:\".
    wsprintf(full, "%c:\\%s", 'A' + drive, (LPSTR)dir);
    lstrcpyn(StartDir, full, MAX_ROOT);
  }
  // Still empty when getcurdir failed. The program's directory then stands in, and the current
  // directory is moved to match it.
  if (StartDir[0] == '\0') {
    lstrcpyn(StartDir, ProgramDir, MAX_ROOT);
    ChangeToDirectory(StartDir);
  }
}

static void LoadBitmaps(HINSTANCE hInstance, BOOL mono) {
  for (int slot = 0; slot < BITMAP_SLOTS; slot++) {
    LPCSTR name = SlotResource(slot, mono);
    // A slot without a resource, or one whose bitmap fails to load, holds 0; start-up goes on
    // either way.
    BitmapTable[slot] = name ? LoadBitmap(hInstance, name) : 0;
  }
}

BOOL AppInit(HINSTANCE hInstance) {
  SetErrorMode(SEM_FAILCRITICALERRORS);
  InitTextResources(hInstance);
  // The handles are cleared before anything can fail. WinMain tests MainWindow to choose its
  // clean-up, and the main window's WM_SIZE code skips children that are still 0, as they are
  // while it is being created.
  MainWindow = FileListWindow = StatusBarWindow = 0;
  DirBarWindow[0] = DirBarWindow[1] = 0;
  BackgroundBrush = BarBrush = 0;
  for (int slot = 0; slot < BITMAP_SLOTS; slot++) BitmapTable[slot] = 0;
  if (!AllocCopyBuffer()) {
    char first[PATH_BUFFER] = "", second[PATH_BUFFER] = "";
    MessageBoxFmt(0, IDS_NOMEMORY, first, second, 0, MB_OK);
    return FALSE;
  }
  if (!CreateFileTable()) {
    // Only the copy buffer has been taken by now, so nothing else needs giving back.
    FreeCopyBuffer();
    return FALSE;
  }
  // The order matters: the help file search and the fallback for StartDir both read ProgramDir.
  FindProgramDir(hInstance);
  FindHelpFile();
  FindStartDir();
  ResetSetup();
  HDC hdc = GetDC(GetDesktopWindow());
  // NUMCOLORS is 2 on a monochrome display and -1 on devices with more than 8 bits per pixel,
  // which therefore count as colour.
  BOOL mono = GetDeviceCaps(hdc, NUMCOLORS) == 2;
  ReleaseDC(GetDesktopWindow(), hdc);
  LoadBitmaps(hInstance, mono);
  BackgroundBrush = CreateSolidBrush(mono ? RGB(0xFF, 0xFF, 0xFF) : PALE_YELLOW);
  BarBrush = CreateSolidBrush(BAR_GREY);
  return TRUE;
}

// Reached from the main window's WM_DESTROY, or directly from WinMain when no main window exists.
// Handles are zeroed once deleted, so none is deleted twice.
void AppTerm(void) {
  if (BackgroundBrush) DeleteObject(BackgroundBrush);
  if (BarBrush) DeleteObject(BarBrush);
  BackgroundBrush = BarBrush = 0;
  for (int slot = 0; slot < BITMAP_SLOTS; slot++) {
    if (BitmapTable[slot]) DeleteObject(BitmapTable[slot]);
    BitmapTable[slot] = 0;
  }
  if (Files.root) DestroyFileTable(MainWindow);
  FreeCopyBuffer();
}

static BOOL RegisterOne(HINSTANCE hInstance, LPCSTR name, UINT style, WNDPROC proc, HBRUSH background, HICON icon,
                        LPCSTR menu) {
  WNDCLASS wc = WNDCLASS{};
  wc.style = style;
  wc.lpfnWndProc = proc;
  wc.hInstance = hInstance;
  wc.hIcon = icon;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = background;
  wc.lpszMenuName = menu;
  wc.lpszClassName = name;
  return RegisterClass(&wc) != 0;
}

BOOL CreateAppWindows(HINSTANCE hInstance) {
  const UINT redraw = CS_HREDRAW | CS_VREDRAW;
  // Without CS_DBLCLKS a window gets no WM_LBUTTONDBLCLK, which the status bar needs to switch
  // between totals and clock. The redraw styles repaint a whole window on a size change, as the
  // totals are centred by width.
  if (!RegisterOne(hInstance, "Main", redraw, MAINWNDPROC, BackgroundBrush, LoadIcon(hInstance, "Tandrel"), "Tavrin") ||
      !RegisterOne(hInstance, "Display", redraw | CS_DBLCLKS, DISPLAYWNDPROC, BackgroundBrush, 0, NULL) ||
      !RegisterOne(hInstance, "Dirs", redraw | CS_DBLCLKS, DIRBARWNDPROC, BarBrush, 0, NULL) ||
      !RegisterOne(hInstance, "Status", redraw | CS_DBLCLKS, STATUSBARWNDPROC, BarBrush, 0, NULL))
    return FALSE;
  const DWORD child = WS_CHILD | WS_VISIBLE;
  // Made with no size and not visible: its WM_CREATE sizes and places it through PlaceMainWindow,
  // and WinMain shows it later.
  MainWindow =
      CreateWindow("Main", szProgramCaption, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX,
                   0, 0, 0, 0, 0, 0, hInstance, NULL);
  if (!MainWindow) return FALSE;
  FileListWindow = CreateWindow("Display", NULL, child | WS_BORDER | WS_VSCROLL, 0, 0, 0, 0, MainWindow,
                                (HMENU)ID_FILELIST, hInstance, NULL);
  DirBarWindow[0] = CreateWindow("Dirs", NULL, child, 0, 0, 0, 0, MainWindow, (HMENU)ID_DIRBAR1, hInstance, NULL);
  DirBarWindow[1] = CreateWindow("Dirs", NULL, child, 0, 0, 0, 0, MainWindow, (HMENU)ID_DIRBAR2, hInstance, NULL);
  StatusBarWindow = CreateWindow("Status", NULL, child, 0, 0, 0, 0, MainWindow, (HMENU)ID_STATUSBAR, hInstance, NULL);
  // Children that were made need no clean-up here, since they go with the main window when WinMain
  // destroys it.
  if (!FileListWindow || !DirBarWindow[0] || !DirBarWindow[1] || !StatusBarWindow) return FALSE;
  // The children came after the main window's first size change: place
  // them for the client area it has now.
  RECT client;
  GetClientRect(MainWindow, &client);
  SendMessage(MainWindow, WM_SIZE, SIZE_RESTORED, MAKELONG(client.right, client.bottom));
  return TRUE;
}

int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpszCmdLine, int nCmdShow) {
  if (!AppInit(hInstance)) return 1;
  // 16-bit Windows passes a non-zero hPrevInstance when another copy is running. AppInit has
  // already run, so its resources are given back before leaving.
  if (hPrevInstance) {
    char first[PATH_BUFFER] = "", second[PATH_BUFFER] = "";
    MessageBoxFmt(0, IDS_ONECOPY, first, second, 0, MB_ICONHAND);
    AppTerm();
    return 2;
  }
  if (!CreateAppWindows(hInstance)) {
    if (MainWindow)
      DestroyWindow(MainWindow);  // its destruction gives back what AppInit took
    else
      AppTerm();
    return 1;
  }
  HACCEL accelerators = LoadAccelerators(hInstance, "Tavrin");
  // Sent, not posted: the script is loaded and the title set before the window first appears. The
  // result is 1 only when a script was loaded.
  LRESULT loaded = SendMessage(MainWindow, WM_COMMAND, IDM_COMMANDLINE, (LPARAM)lpszCmdLine);
  ShowWindow(MainWindow, nCmdShow);
  UpdateWindow(MainWindow);
  ShowWindow(FileListWindow, SW_SHOW);
  // Posted, so the run starts from the message loop, after the windows are shown.
  if (loaded) PostMessage(MainWindow, WM_COMMAND, IDM_RECONCILE, 0);
  MSG msg;
  while (GetMessage(&msg, 0, 0, 0)) {
    // A keystroke translated here has already reached the main window as a command; dispatching it
    // too would handle it twice.
    if (!TranslateAccelerator(MainWindow, accelerators, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  // WM_QUIT ends the loop, and its wParam is the ExitStatus that OnDestroy gave to
  // PostQuitMessage.
  return (int)msg.wParam;
}
