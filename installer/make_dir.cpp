// The MAKEDIR panel: the source must be enterable, the destination is
// entered or, with the user's leave, made with every missing level.
#include <dos.h>
#include <windows.h>

#include "paths.h"
#include "setlark.h"
#include "setlark_ids.h"
#include "text_resources.h"

#define MAKEDIR_TIMER 1
#define MAKEDIR_DELAY 1000
#define FIT_DEST 300  // pixels of the destination in the panel's texts

WORD DestMissing;
WORD DestNotMade;

BOOL MakeDirectoryPath(LPCSTR path) {
  char szPath[PATH_BUFFER];
  lstrcpyn(szPath, path, sizeof(szPath));
  for (LPSTR p = szPath;; p = AnsiNext(p)) {
    if (*p != '\\' && *p != 0) continue;
    char saved = *p;
    *p = 0;
    // The drive and its root (C: before C:\) are no level of their own.
    // A level made here goes into the install record, so that removing the
    // application removes it again.
    if (p - szPath + 1 > 3 && _chdir(szPath) != 0) {
      if (_mkdir(szPath) != 0) return FALSE;
      RecordDirectory(szPath);
    }
    *p = saved;
    if (saved == 0) return TRUE;
  }
}

static void ShowButtons(HWND hDlg, BOOL question) {
  ShowWindow(GetDlgItem(hDlg, IDC_MD_YES), question ? SW_SHOW : SW_HIDE);
  ShowWindow(GetDlgItem(hDlg, IDC_MD_NO), question ? SW_SHOW : SW_HIDE);
  ShowWindow(GetDlgItem(hDlg, IDCANCEL), question ? SW_HIDE : SW_SHOW);
}

// Puts entry `number`, formatted with the destination shortened to
// FIT_DEST pixels and the application's name, into the panel's text.
static void ShowDestText(HWND hDlg, WORD number) {
  char szDest[PATH_BUFFER], szText[PANEL_BUFFER];
  lstrcpyn(szDest, InstallInfo.DestDir, sizeof(szDest));
  HDC hdc = GetDC(hDlg);
  FitPathToWidth(hdc, FIT_DEST, szDest);
  ReleaseDC(hDlg, hdc);
  FormatPanelText(szText, number, szDest, InstallInfo.AppName);
  SetDlgItemText(hDlg, IDC_MD_TEXT, szText);
}

void FormatSourceQuestion(HWND hDlg, LPSTR text) {
  // Shortened as the destination is: a long source written whole is one
  // word too wide for the panel, and would be cut.
  char szSource[PATH_BUFFER];
  lstrcpyn(szSource, InstallInfo.SourceDir, sizeof(szSource));
  HDC hdc = GetDC(hDlg);
  FitPathToWidth(hdc, FIT_DEST, szSource);
  ReleaseDC(hDlg, hdc);
  FormatPanelText(text, IDS_NOSOURCE, szSource, InstallInfo.AppName);
}

// Enters the source, reporting failures until the user gives up.
static BOOL EnterSource(HWND hDlg) {
  while (_chdir(InstallInfo.SourceDir) != 0) {
    if (ReportInstallDiskError(hDlg, InstallInfo.SourceDir, "") != 0) return FALSE;
    DispatchPendingMessages();
  }
  return TRUE;
}

static void CheckDirectories(HWND hDlg) {
  if (!EnterSource(hDlg)) {
    char szText[PANEL_BUFFER];
    FormatSourceQuestion(hDlg, szText);
    if (RunWizardDialog(hDlg, "Query", QUERYDLGPROC, (LPARAM)(LPCSTR)szText) == IDOK)
      EndDialog(hDlg, IDC_MD_NO);
    else
      EndDialog(hDlg, MAKEDIR_STOP);  // No: the run ends at once, without a further message
    return;
  }
  if (_chdir(InstallInfo.DestDir) == 0) {
    ShowDestText(hDlg, IDS_DESTEXISTS);
  } else {
    DestMissing = 1;
    ShowDestText(hDlg, IDS_DESTMISSING);
  }
  ShowButtons(hDlg, TRUE);
}

static void CreateDestination(HWND hDlg) {
  while (!MakeDirectoryPath(InstallInfo.DestDir)) {
    if (ReportInstallDiskError(hDlg, InstallInfo.DestDir, "") != 0) {
      DestNotMade = 1;
      ShowDestText(hDlg, IDS_NOCREATEDEST);
      SetDlgItemText(hDlg, IDCANCEL, "&OK");
      ShowButtons(hDlg, FALSE);
      return;
    }
    DispatchPendingMessages();
  }
  PostMessage(hDlg, WM_COMMAND, IDOK, 0);
}

BOOL CALLBACK MAKEDIRDLGPROC(HWND hDlg, UINT msg, WPARAM wParam, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG:
      CentreDialog(hDlg);
      ShowButtons(hDlg, FALSE);
      SetTimer(hDlg, MAKEDIR_TIMER, MAKEDIR_DELAY, NULL);
      return TRUE;
    case WM_TIMER:
      KillTimer(hDlg, MAKEDIR_TIMER);
      PostMessage(hDlg, WM_COMMAND, IDM_WZ_START, 0);
      return TRUE;
    case WM_COMMAND:
      switch (wParam) {
        case IDM_WZ_START: CheckDirectories(hDlg); return TRUE;
        case IDC_MD_YES:
          if (DestMissing)
            PostMessage(hDlg, WM_COMMAND, IDM_MD_CREATE, 0);
          else
            EndDialog(hDlg, IDC_MD_YES);
          return TRUE;
        case IDC_MD_NO: EndDialog(hDlg, IDC_MD_NO); return TRUE;
        case IDM_MD_CREATE: CreateDestination(hDlg); return TRUE;
        case IDOK:
        case IDCANCEL: EndDialog(hDlg, (int)wParam); return TRUE;
      }
      break;
  }
  return FALSE;
}
