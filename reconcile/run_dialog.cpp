// The reconcile run: its progress dialog "DoRec" drives the four phases
// from a command that it posts to itself, so that the dialog is on the
// screen and its Cancel button works while the phases pump messages.
#include "run_dialog.h"

#include "checks.h"
#include "compare.h"
#include "copy.h"
#include "engine_ids.h"
#include "paths.h"
#include "program_state.h"
#include "scan.h"
#include "text_resources.h"

// Carries a reconcile from start to result inside one modal dialog. Initialisation takes the date
// window, clears the cancel flag and posts the run command, whose handler checks the roots, scans,
// compares and copies, going on only while each step succeeds. Cancel ends nothing by itself: it
// sets the flag that the phases poll after pumping messages. Success and failure leave through one
// routine that restores the cursor and the start directory.
WORD RunCancelled;

// The run's own state, from the dialog's initialisation to its end.
static DateWindow RunDates;
static HCURSOR hRunOldCursor;

// The path is measured again only when it, the control or the control's
// width has changed: a run shows the same directory for many files.
void ShowFittedPath(HWND dialog, int id, LPCSTR path) {
  static HWND hLastControl;
  static int nLastWidth;
  static char szLastPath[PATH_BUFFER], szLastShown[PATH_BUFFER];
  char szShown[PATH_BUFFER];
  RECT rc;
  HWND control = GetDlgItem(dialog, id);
  if (control) {
    GetClientRect(control, &rc);
    if (control == hLastControl && rc.right == nLastWidth && lstrcmp(path, szLastPath) == 0) {
      SetDlgItemText(dialog, id, szLastShown);
      return;
    }
  }
  lstrcpyn(szShown, path, PATH_BUFFER);
  AnsiLower(szShown);
  if (control) {
    HDC hdc = GetDC(dialog);
    FitPathToWidth(hdc, (WORD)rc.right, szShown);
    ReleaseDC(dialog, hdc);
    hLastControl = control;
    nLastWidth = rc.right;
    lstrcpyn(szLastPath, path, PATH_BUFFER);
    lstrcpyn(szLastShown, szShown, PATH_BUFFER);
  }
  SetDlgItemText(dialog, id, szShown);
}

// The window is copied into RunDates because OnRunCommand reads it while handling a later message;
// a null pointer selects the full default window.
static void OnRunInit(HWND dialog, const DateWindow FAR* dates) {
  if (dates)
    RunDates = *dates;
  else
    InitDateWindow(&RunDates);
  hRunOldCursor = SetCursor(LoadCursor(0, IDC_ARROW));
  ShowCursor(TRUE);
  ShowWindow(dialog, SW_SHOWNORMAL);
  UpdateWindow(dialog);
  RunCancelled = 0;
  PostMessage(dialog, WM_COMMAND, IDM_REC_RUN, 0);
}

static void FinishRun(HWND dialog, int result) {
  // ShowCursor keeps a count, so this FALSE has to pair with the TRUE in OnRunInit.
  ShowCursor(FALSE);
  SetCursor(hRunOldCursor);
  ChangeToDirectory(StartDir);
  EndDialog(dialog, result);
}

// Posted and not called directly, so the dialog ends with result 2 only after OnRunCommand has
// returned.
static void FailRun(HWND dialog) { PostMessage(dialog, WM_COMMAND, IDM_REC_FINISH, 0); }

static void OnRunCommand(HWND dialog) {
  SetDlgItemText(dialog, IDC_REC_ACTION, ResString(IDS_CHECKING));
  EnableWindow(GetDlgItem(dialog, IDC_REC_LABELFILE), FALSE);
  if (!CheckRoots(dialog)) {
    FailRun(dialog);
    return;
  }

  SetDlgItemText(dialog, IDC_REC_ACTION, ResString(IDS_READING));
  EnableWindow(GetDlgItem(dialog, IDC_REC_LABELFILE), TRUE);
  if (!ScanRoots(dialog)) {
    ClearFileTable(dialog);
    FailRun(dialog);
    return;
  }

  SetDlgItemText(dialog, IDC_REC_ACTION, ResString(IDS_COMPARING));
  WORD compared = CompareEntries(dialog, &RunDates);
  // A stop has two meanings. With RunCancelled set, the table is emptied as after a failure;
  // without it, the entries are kept and marked as not done below.
  if (compared == COMPARE_FAILED || (compared == COMPARE_STOPPED && RunCancelled)) {
    ClearFileTable(dialog);
    FailRun(dialog);
    return;
  }
  if (compared == COMPARE_STOPPED) {
    // The user declined to go on for lack of space: nothing is copied.
    DirRecord FAR* dir = LockDir(dialog, Files.root);
    if (dir) {
      HANDLE head = dir->head;
      UnlockRecord(Files.root);
      MarkRemainingNotDone(dialog, head);
    }
    FailRun(dialog);
    return;
  }

  // Unlike a failed scan, a copy phase that fails leaves the table as it stands.
  if (!CopyPhase(dialog)) {
    FailRun(dialog);
    return;
  }
  FinishRun(dialog, 1);
}

static void OnRunCancel(HWND dialog) {
  SendDlgItemMessage(dialog, IDCANCEL, BM_SETSTATE, TRUE, 0);
  SetDlgItemText(dialog, IDC_REC_CANCELNOTE, ResString(IDS_CANCELNOTED));
  RunCancelled = 1;
}

BOOL CALLBACK DORECDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: OnRunInit(dialog, (const DateWindow FAR*)lParam); return TRUE;
    case WM_COMMAND:
      switch (wParam) {
        case IDM_REC_RUN: OnRunCommand(dialog); return TRUE;
        case IDM_REC_FINISH: FinishRun(dialog, 2); return TRUE;
        case IDCANCEL: OnRunCancel(dialog); return TRUE;
      }
      return FALSE;
  }
  return FALSE;
}

int ReconcileRun(HWND owner, DateWindow FAR* dates) {
  return DialogBoxParam(ResInstance(), "DoRec", owner, DORECDLGPROC, (LPARAM)dates);
}
