// The backdrop: the logo, the application's title and the notice line over
// the whole screen, and the wizard's sequence of panels, one step per
// command that the backdrop posts to itself.
#include <win16/hostpath.h>
#include <windows.h>

#include "bitmaps.h"
#include "paths.h"
#include "setlark.h"
#include "setlark_ids.h"
#include "text_resources.h"

#define CAPTION_LENGTH 49  // characters of the task-list caption
#define NOTICE_MIDDLE 30   // the notice's middle, above the bottom edge
#define NOTICE_SIDE 8      // the notice's least distance from the sides
#define LOGO_FRAME 12      // the logo's frame around its white interior

int RunWizardDialog(HWND owner, LPCSTR name, DLGPROC proc, LPARAM param) {
  DLGPROC inst = MakeProcInstance(proc, AppInstance);
  int result = DialogBoxParam(AppInstance, name, owner, inst, param);
  FreeProcInstance(inst);
  return result;
}

// The logo's size (0 x 0 without one).
static SIZE LogoSize(void) {
  BITMAP bm;
  SIZE size = {0, 0};
  if (LogoBitmap && GetObject(LogoBitmap, sizeof(bm), &bm)) {
    size.cx = bm.bmWidth;
    size.cy = bm.bmHeight;
  }
  return size;
}

// "INSTALLATION" before the information file is read, else the
// application's name and " INSTALLATION" in capitals, 80 pixels below the
// logo's top on its white interior. A title wider than the interior is cut
// at its edges rather than drawn over the frame.
static void DrawTitle(HWND hwnd, HDC hdc) {
  char szTitle[MESSAGE_BUFFER];
  RECT rc;
  GetWindowRect(hwnd, &rc);
  SIZE logo = LogoSize();
  if (InstallInfo.AppName[0] == 0) {
    lstrcpy(szTitle, "INSTALLATION");
  } else {
    FormatMessageText(szTitle, StartCommand() == WZ_UNINSTALL ? IDS_UNTITLE : IDS_TITLE, InstallInfo.AppName, "");
    AnsiUpper(szTitle);
  }
  RECT rcTitle;
  rcTitle.left = (rc.right - 100) / 2;
  rcTitle.top = (rc.bottom - logo.cy) / 2 + 60;
  rcTitle.right = rcTitle.left + 86;
  rcTitle.bottom = rcTitle.top;
  SetTextColor(hdc, RGB(0, 0, 0));
  SetBkColor(hdc, TitleBkColor);
  SetBkMode(hdc, OPAQUE);
  int saved = SaveDC(hdc);
  int logoLeft = (rc.right - logo.cx) / 2, logoTop = (rc.bottom - logo.cy) / 2 - 20;
  if (logo.cx > 2 * LOGO_FRAME)
    IntersectClipRect(hdc, logoLeft + LOGO_FRAME, logoTop + LOGO_FRAME, logoLeft + logo.cx - LOGO_FRAME,
                      logoTop + logo.cy - LOGO_FRAME);
  DrawText(hdc, szTitle, -1, &rcTitle, DT_CENTER | DT_SINGLELINE | DT_NOCLIP);
  RestoreDC(hdc, saved);
}

// The notice, centred near the bottom of the screen: one line where it
// fits, else broken into as many as the screen's width needs.
static void DrawNotice(HWND hwnd, HDC hdc) {
  RECT rc;
  GetWindowRect(hwnd, &rc);
  LPCSTR notice = ResString(IDS_NOTICE);
  RECT rcNotice = {NOTICE_SIDE, 0, rc.right - NOTICE_SIDE, 0};
  DrawText(hdc, notice, -1, &rcNotice, DT_CENTER | DT_WORDBREAK | DT_CALCRECT);
  int height = rcNotice.bottom;
  rcNotice.left = NOTICE_SIDE;
  rcNotice.right = rc.right - NOTICE_SIDE;
  rcNotice.top = rc.bottom - NOTICE_MIDDLE - height / 2;
  rcNotice.bottom = rcNotice.top + height;
  SetTextColor(hdc, NoticeTextColor);
  SetBkColor(hdc, NoticeBkColor);
  SetBkMode(hdc, OPAQUE);
  DrawText(hdc, notice, -1, &rcNotice, DT_CENTER | DT_WORDBREAK);
}

static void PaintBackdrop(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hwnd, &ps);
  RECT rc;
  GetWindowRect(hwnd, &rc);
  SIZE logo = LogoSize();
  DrawBitmap(hdc, (rc.right - logo.cx) / 2, (rc.bottom - logo.cy) / 2 - 20, LogoBitmap);
  DrawNotice(hwnd, hdc);
  DrawTitle(hwnd, hdc);
  if (ProgressVisible) {
    DrawProgressPanel(hdc, &ProgressRect);
    DrawProgressBar(hdc, &ProgressRect, 0);
  }
  EndPaint(hwnd, &ps);
}

// Shows the Msg panel with entry `number` formatted with the two texts.
static void ShowWizardMessage(HWND hwnd, WORD number, LPCSTR first, LPCSTR second) {
  char szText[PANEL_BUFFER];
  FormatPanelText(szText, number, first, second);
  RunWizardDialog(hwnd, "Msg", MSGDLGPROC, (LPARAM)(LPCSTR)szText);
}

// The run ends with the main window: brushes and logo go, the loop quits
// with `status`. The last message (entry `number`, shown unless `show` is
// FALSE) goes to the debugging output with the status, so that a log of
// the run says how it ended.
void EndRun(HWND hwnd, WORD status, WORD number, LPCSTR first, LPCSTR second, BOOL show) {
  char szText[PANEL_BUFFER + 20], szStatus[20];
  FormatPanelText(szText, number, first, second);
  if (show) RunWizardDialog(hwnd, "Msg", MSGDLGPROC, (LPARAM)(LPCSTR)szText);
  wsprintf(szStatus, " (exit status %d)", (int)status);
  lstrcat(szText, szStatus);
  OutputDebugString(szText);
  RunStatus = status;
  DestroyWindow(MainWindow);
}

// Where the destination lies on the host, when a failure leaves the user
// to deal with it there: message 34 asks to remove the directory, and
// message 33 follows a destination that could not be made. A user at the
// console knows the host's paths, not the drives'.
static void NoteDestination(WORD number) {
  char szHost[PANEL_BUFFER / 2];
  MessageNote[0] = 0;
  if ((number == IDS_NOTCOMPLETE || (number == IDS_NOTSETUP && DestNotMade)) &&
      DosPathToHostPath(InstallInfo.DestDir, szHost, sizeof(szHost)))
    FormatPanelText(MessageNote, IDS_DESTHOST, InstallInfo.DestDir, szHost);
}

static void Next(HWND hwnd, WORD command, LPARAM param = 0) { PostMessage(hwnd, WM_COMMAND, command, param); }

static void Fail(HWND hwnd, WORD message) { Next(hwnd, WZ_FAIL, message); }

static void StepInit(HWND hwnd) {
  int result = RunWizardDialog(hwnd, "Init", INITDLGPROC, 0);
  if (result == IDCANCEL) {
    Fail(hwnd, IDS_NOTSETUP);
  } else if (result == INIT_MISSING || result == INIT_VERSION || result == INIT_FAULT) {
    WORD message = result == INIT_MISSING ? IDS_INFOMISSING : result == INIT_VERSION ? IDS_INFOVERSION : IDS_INFOFAULT;
    EndRun(hwnd, RUN_NOTDONE, message, ResString(IDS_INFOFILE), "");
  } else {
    char szCaption[MESSAGE_BUFFER];
    FormatMessageText(szCaption, IDS_TASKCAPTION, InstallInfo.AppName, "");
    szCaption[CAPTION_LENGTH] = 0;
    SetWindowText(MainWindow, szCaption);
    HDC hdc = GetDC(hwnd);
    DrawTitle(hwnd, hdc);
    ReleaseDC(hwnd, hdc);
    DispatchPendingMessages();
    Next(hwnd, WZ_INTRO);
  }
}

static void StepIntro(HWND hwnd) {
  if (RunWizardDialog(hwnd, "Intro", INTRODLGPROC, 0) == IDCANCEL)
    Fail(hwnd, IDS_NOTSETUP);
  else
    Next(hwnd, WZ_DIRS);
}

static void StepDirs(HWND hwnd) {
  if (RunWizardDialog(hwnd, "Dirs", DIRSDLGPROC, 0) == IDCANCEL) {
    Fail(hwnd, IDS_NOTSETUP);
    return;
  }
  JoinPath(InstallInfo.ProgramPath, InstallInfo.DestDir, InstallInfo.AppExecName);
  DispatchPendingMessages();
  Next(hwnd, WZ_MAKEDIR);
}

static void StepMakeDir(HWND hwnd) {
  int result = RunWizardDialog(hwnd, "MakeDir", MAKEDIRDLGPROC, 0);
  DispatchPendingMessages();
  if (result == IDOK || result == IDC_MD_YES)
    Next(hwnd, WZ_SPACE);
  else if (result == IDC_MD_NO)
    Next(hwnd, WZ_DIRS);
  else if (result == MAKEDIR_STOP)
    // The user chose not to go on without the source: nothing more is said.
    EndRun(hwnd, RUN_NOTDONE, IDS_NOTSETUP, "", "", FALSE);
  else
    Fail(hwnd, IDS_NOTSETUP);
}

static void StepSpace(HWND hwnd) {
  if (RunWizardDialog(hwnd, "Space", SPACEDLGPROC, 0) == IDCANCEL) {
    Fail(hwnd, IDS_NOTCOMPLETE);
    return;
  }
  DispatchPendingMessages();
  Next(hwnd, WZ_PROGGROUP);
}

static void StepProgGroup(HWND hwnd) {
  if (RunWizardDialog(hwnd, "ProgGroup", PROGGROUPDLGPROC, 0) == IDCANCEL) {
    Fail(hwnd, IDS_NOTCOMPLETE);
    return;
  }
  DispatchPendingMessages();
  if (InstallInfo.PMoption == IDC_PG_EXISTING)
    Next(hwnd, WZ_WHICHGROUP);
  else if (InstallInfo.PMoption == IDC_PG_NEW)
    Next(hwnd, WZ_NEWGROUP);
  else
    Next(hwnd, WZ_COPY);
}

// WHICHGROUP and NEWGROUP: a group named, then the copy.
static void StepGroup(HWND hwnd, LPCSTR name, DLGPROC proc) {
  if (RunWizardDialog(hwnd, name, proc, 0) == IDCANCEL) {
    Fail(hwnd, IDS_NOTCOMPLETE);
    return;
  }
  DispatchPendingMessages();
  Next(hwnd, WZ_COPY);
}

// After the files and the icon: the association, the read-me, the end.
static void NextAfterIcon(HWND hwnd) {
  if (InstallInfo.SetupAssoc[0])
    Next(hwnd, WZ_ASSOC);
  else if (InstallInfo.ReadMeFile[0])
    Next(hwnd, WZ_README);
  else
    Next(hwnd, WZ_DONE);
}

// The progress panel: 240 x 40 pixels, centred, 30 pixels below the middle.
static void PlaceProgressPanel(HWND hwnd) {
  RECT rc;
  GetWindowRect(hwnd, &rc);
  ProgressRect.left = (rc.right - 240) / 2;
  ProgressRect.top = (rc.bottom - 40) / 2 + 30;
  ProgressRect.right = ProgressRect.left + 240;
  ProgressRect.bottom = ProgressRect.top + 40;
}

static void StepCopy(HWND hwnd) {
  PlaceProgressPanel(hwnd);
  HDC hdc = GetDC(hwnd);
  DrawProgressPanel(hdc, &ProgressRect);
  ReleaseDC(hwnd, hdc);
  ProgressVisible = 1;
  int result = RunWizardDialog(hwnd, "Copy", COPYDLGPROC, 0);
  EraseProgressPanel(hwnd, &ProgressRect);
  ProgressVisible = 0;
  if (result == COPY_STOPPED) {
    // The host asked the program to end: it ends now, without a panel
    // that would wait for a person.
    EndRun(hwnd, RUN_NOTDONE, IDS_NOTCOMPLETE, InstallInfo.AppName, InstallInfo.AppName, FALSE);
    return;
  }
  if (result == IDCANCEL || result == COPY_FAILED) {
    Fail(hwnd, IDS_NOTCOMPLETE);
    return;
  }
  DispatchPendingMessages();
  if (InstallInfo.PMoption != IDC_PG_NONE)
    Next(hwnd, WZ_UPDATEPM);
  else
    NextAfterIcon(hwnd);
}

static void StepProgress(HWND hwnd, LPARAM param) {
  HDC hdc = GetDC(hwnd);
  DrawProgressBar(hdc, &ProgressRect, LOWORD(param));
  ReleaseDC(hwnd, hdc);
  DispatchPendingMessages();
}

static void StepUpdatePM(HWND hwnd) {
  RecordGroup();
  int result = RunWizardDialog(hwnd, "UpdatePM", UPDATEPMDLGPROC, 0);
  RecordLaunchers();
  if (result == IDCANCEL) {
    Fail(hwnd, IDS_NOTCOMPLETE);
    return;
  }
  DispatchPendingMessages();
  // The task's window as it was created, on top again.
  SetWindowPos(MainWindow, 0, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE);
  BringWindowToTop(MainWindow);
  ShowWindow(MainWindow, SW_SHOW);
  NextAfterIcon(hwnd);
}

static void StepAssoc(HWND hwnd) {
  int result = RunWizardDialog(hwnd, "Assoc", ASSOCDLGPROC, 0);
  // A failed association is reported; the installation goes on.
  if (result == ASSOC_FAILED) {
    ShowWizardMessage(hwnd, IDS_ASSOCFAILED, "", "");
    StepFailed = 1;
  }
  if (result == IDCANCEL)
    Fail(hwnd, IDS_NOTCOMPLETE);
  else if (InstallInfo.ReadMeFile[0])
    Next(hwnd, WZ_README);
  else
    Next(hwnd, WZ_DONE);
}

static void StepReadMe(HWND hwnd) {
  int result = RunWizardDialog(hwnd, "ReadMe", READMEDLGPROC, 0);
  DispatchPendingMessages();
  // A read-me that cannot be shown is reported; the installation stands.
  if (result == README_MISSING || result == README_CHANGED || result == README_NOMEMORY) StepFailed = 1;
  if (result == README_MISSING) {
    ShowWizardMessage(hwnd, IDS_READMEMISSING, InstallInfo.ReadMeFile, "");
  } else if (result == README_CHANGED) {
    ShowWizardMessage(hwnd, IDS_READMECORRUPT, InstallInfo.ReadMeFile, InstallInfo.AppName);
  } else if (result == README_NOMEMORY) {
    RunWizardDialog(hwnd, "Msg", MSGDLGPROC, (LPARAM)(LPCSTR)README_NO_MEMORY);
  }
  Next(hwnd, WZ_DONE);
}

static void RunStep(HWND hwnd, WPARAM command, LPARAM param) {
  switch (command) {
    case WZ_INIT: StepInit(hwnd); break;
    case WZ_INTRO: StepIntro(hwnd); break;
    case WZ_DIRS: StepDirs(hwnd); break;
    case WZ_MAKEDIR: StepMakeDir(hwnd); break;
    case WZ_SPACE: StepSpace(hwnd); break;
    case WZ_PROGGROUP: StepProgGroup(hwnd); break;
    case WZ_WHICHGROUP: StepGroup(hwnd, "WhichGroup", WHICHGROUPDLGPROC); break;
    case WZ_NEWGROUP: StepGroup(hwnd, "NewGroup", NEWGROUPDLGPROC); break;
    case WZ_COPY: StepCopy(hwnd); break;
    case WZ_PROGRESS: StepProgress(hwnd, param); break;
    case WZ_UPDATEPM: StepUpdatePM(hwnd); break;
    case WZ_ASSOC: StepAssoc(hwnd); break;
    case WZ_README: StepReadMe(hwnd); break;
    case WZ_DONE:
      RecordComplete();
      EndRun(hwnd, StepFailed ? RUN_STEPFAILED : RUN_DONE, IDS_INSTALLED, InstallInfo.AppName, "");
      break;
    case WZ_UNINSTALL: StepUninstall(hwnd); break;
    case WZ_LIST: StepList(hwnd); break;
    case WZ_FAIL:
      NoteDestination(LOWORD(param));
      EndRun(hwnd, RUN_NOTDONE, LOWORD(param), InstallInfo.AppName, InstallInfo.AppName);
      MessageNote[0] = 0;
      break;
    default: DestroyWindow(hwnd); break;
  }
}

LRESULT CALLBACK DISPLAYWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE: return 0;
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_DESTROY: PostQuitMessage(RunStatus); return 0;
    case WM_PAINT: PaintBackdrop(hwnd); return 0;
    case WM_COMMAND: RunStep(hwnd, wParam, lParam); return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}
