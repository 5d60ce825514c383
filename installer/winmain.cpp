// Setlark's start-up: the display items, the two windows and the message
// loop. The zero-size main window is the task's entry in the task list;
// the full-screen backdrop runs the wizard (display_window.cpp).
#include <progusage.h>
#include <windows.h>

#include "setlark.h"
#include "text_resources.h"

// What `setlark --help` and `setlark --version` print. Setlark's one
// argument names the distribution to install.
extern "C" const PROGRAMUSAGE ProgramUsage = {
    "1.02", "[DIR | --uninstall NAME | --list]",
    "Setlark installs the application described by the information file\n"
    "SETLARK.INF in DIR (a host directory or a DOS path), or without DIR in\n"
    "the directory Setlark itself lies in, step by step. With\n"
    "--driver=console it asks every field and button at the terminal; without\n"
    "a terminal the lines of standard input are the answers, and once they\n"
    "end every proposal of the information file is taken (an unattended\n"
    "install).\n"
    "--uninstall NAME removes the application NAME as its install record lists\n"
    "it (asking once; unattended it removes); --list shows the applications\n"
    "installed and where.\n"
    "exit status: 0 installed, every step done; 1 installed, but a step failed\n"
    "on its own (Program Manager, the association, the read-me); 2 not\n"
    "installed or not completed (a refused information file, Cancel, a failed\n"
    "file, a signal, not enough space). For --uninstall: 0 removed; 1 removed\n"
    "except what it names as kept; 2 not removed.\n",
    "--uninstall --list"};

static const char szMainClass[] = "MainWnd";
static const char szDisplayClass[] = "DispWnd";

// The program's globals start afresh with every run (tests run many in one
// process).
static void ResetProgramState(HINSTANCE hInst) {
  AppInstance = hInst;
  MainWindow = DisplayWindow = 0;
  BackdropBrush = FillBrush = 0;
  LogoBitmap = 0;
  SetRectEmpty(&ProgressRect);
  ProgressVisible = 0;
  DestMissing = 0;
  DestNotMade = 0;
  MessageNote[0] = 0;
  RunStatus = RUN_NOTDONE;
  CommandSource[0] = 0;
  StepFailed = 0;
  InstallInfo = INSTALLINFO{};
  RecordPath[0] = 0;
  InitTextResources(hInst);
}

// Brushes, logo and colours for a two-colour screen or any other.
static void ChooseDisplayItems(void) {
  HDC hdc = GetDC(0);
  BOOL mono = GetDeviceCaps(hdc, NUMCOLORS) == 2;
  ReleaseDC(0, hdc);
  BackdropBrush = CreateSolidBrush(mono ? RGB(255, 255, 255) : RGB(128, 0, 0));
  FillBrush = CreateSolidBrush(mono ? RGB(0, 0, 0) : RGB(0, 0, 255));
  LogoBitmap = LoadBitmap(AppInstance, mono ? "zbologom" : "zbologoc");
  NoticeBkColor = mono ? RGB(255, 255, 255) : RGB(128, 0, 0);
  TitleBkColor = RGB(255, 255, 255);
  NoticeTextColor = mono ? RGB(0, 0, 0) : RGB(255, 255, 255);
}

static BOOL RegisterClasses(HINSTANCE hInst) {
  WNDCLASS wc = {};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = MAINWNDPROC;
  wc.hInstance = hInst;
  wc.hIcon = LoadIcon(hInst, "Setlark");
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = BackdropBrush;
  wc.lpszClassName = szMainClass;
  if (!RegisterClass(&wc)) return FALSE;
  wc.lpfnWndProc = DISPLAYWNDPROC;
  wc.hIcon = 0;
  wc.lpszClassName = szDisplayClass;
  return RegisterClass(&wc) != 0;
}

// The directory the command line names, as a full DOS path without a
// trailing "\\" (a drive's root is its drive alone, as for the installer's
// own directory); nothing for an empty command line.
static void TakeCommandSource(LPCSTR cmdLine) {
  while (*cmdLine == ' ' || *cmdLine == '\t') cmdLine++;
  char szDir[OFS_MAXPATHNAME];
  lstrcpyn(szDir, cmdLine, sizeof(szDir));
  for (int len = lstrlen(szDir); len > 0 && (szDir[len - 1] == ' ' || szDir[len - 1] == '\t'); len--)
    szDir[len - 1] = 0;
  if (!szDir[0]) return;
  OFSTRUCT of;
  if (OpenFile(szDir, &of, OF_PARSE) == HFILE_ERROR) lstrcpyn(of.szPathName, szDir, sizeof(of.szPathName));
  int len = lstrlen(of.szPathName);
  if (len > 0 && of.szPathName[len - 1] == '\\') of.szPathName[len - 1] = 0;
  lstrcpyn(CommandSource, of.szPathName, sizeof(CommandSource));
}

int PASCAL WinMain(HINSTANCE hInst, HINSTANCE hPrevInst, LPSTR lpCmdLine, int nCmdShow) {
  ResetProgramState(hInst);
  if (!TakeProgramOption(lpCmdLine)) TakeCommandSource(lpCmdLine);
  DWORD version = GetVersion();
  WindowsVersion = (WORD)(LOBYTE(LOWORD(version)) * 256 + HIBYTE(LOWORD(version)));
  ChooseDisplayItems();
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  // A second installer finds the classes registered by the first where
  // classes are shared between instances; where each process keeps its own
  // (this platform), it registers them for itself.
  WNDCLASS known;
  if ((!hPrevInst || !GetClassInfo(hInst, szMainClass, &known)) && !RegisterClasses(hInst)) return 0;

  MainWindow = CreateWindow(szMainClass, "Setlark", WS_OVERLAPPEDWINDOW, 0, 0, 0, 0, 0, 0, hInst, NULL);
  ShowWindow(MainWindow, nCmdShow);
  RECT rcDesktop;
  GetWindowRect(GetDesktopWindow(), &rcDesktop);
  DisplayWindow = CreateWindow(szDisplayClass, "", WS_POPUP | WS_BORDER, 0, 0, rcDesktop.right, rcDesktop.bottom,
                               MainWindow, 0, hInst, NULL);
  ShowWindow(DisplayWindow, SW_SHOW);
  UpdateWindow(DisplayWindow);
  PostMessage(DisplayWindow, WM_COMMAND, StartCommand(), 0);

  MSG msg;
  while (GetMessage(&msg, 0, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return (int)msg.wParam;
}

LRESULT CALLBACK MAINWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_DESTROY:
      DeleteObject(BackdropBrush);
      DeleteObject(FillBrush);
      DeleteObject(LogoBitmap);
      BackdropBrush = FillBrush = 0;
      LogoBitmap = 0;
      PostQuitMessage(RunStatus);
      return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}
