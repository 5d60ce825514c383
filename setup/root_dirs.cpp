// The root directory dialog "RootDirs", ValidateDirectoryName and
// ResolvePath.
#include "root_dirs.h"

#include <dos.h>

#include "checks.h"
#include "paths.h"
#include "program_state.h"
#include "script_state.h"
#include "setup_ids.h"
#include "text_resources.h"

#define LIST_TIMER 1
#define RESOLVE_WORK 256  // room for a base, a drive's directory and a typed name

static RootDirsRequest FAR* RootReq;
static char RootDirectory[MAX_ROOT];  // the directory the lists and the edit show
static HCURSOR PreviousCursor;

static BOOL IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

WORD ValidateDirectoryName(LPCSTR text) {
  static const char szBadChars[] = " <>=|/[],;+{}!";
  if (lstrlen(text) < 3) return IDS_NODIRNAME;
  if (!IsAsciiLetter(text[0]) || text[1] != ':' || text[2] != '\\') return IDS_BADDIRFORM;
  for (LPCSTR p = text; *p; p++)
    for (LPCSTR bad = szBadChars; *bad; bad++)
      if (*p == *bad) return IDS_BADDIRCHAR;
  for (LPCSTR p = text; p[0]; p++)
    if (p[0] == '\\' && p[1] == '\\') return IDS_BADDIRFORM;
  return 0;
}

// ---------------------------------------------------------------------------
// ResolvePath works in a buffer larger than any path it may give, and says
// at the end whether the result fits the caller's.

static BOOL AppendText(LPSTR work, LPCSTR text) {
  if (lstrlen(work) + lstrlen(text) >= RESOLVE_WORK) return FALSE;
  lstrcat(work, text);
  return TRUE;
}

// work := JoinPath of work, an empty middle part and name.
static BOOL JoinName(LPSTR work, LPCSTR name) {
  char szJoined[PATH_BUFFER];
  if (lstrlen(work) + 1 + lstrlen(name) >= PATH_BUFFER) return FALSE;
  JoinPath(szJoined, work, "", name);
  lstrcpy(work, szJoined);
  return TRUE;
}

// Cuts the path at its last "\"; a bare drive loses nothing.
static void RemoveLevel(LPSTR work) {
  LPSTR last = NULL;
  for (LPSTR p = work; *p; p++)
    if (*p == '\\') last = p;
  if (last) *last = 0;
}

// work := the drive of `text` ("a:"), "\" and that drive's current
// directory (the root when the drive cannot tell it).
static BOOL DriveDirectory(LPSTR work, LPCSTR text) {
  char szCurrent[64];
  if (getcurdir(DriveNumber(text, 1), szCurrent) != 0) szCurrent[0] = 0;
  work[0] = text[0];
  work[1] = ':';
  work[2] = '\\';
  work[3] = 0;
  return AppendText(work, szCurrent);
}

// The forms that start with ".": "." and ".\x" inside base, "..\" levels
// above it, "..x" a name inside it.
static BOOL ResolveDotted(LPSTR work, LPCSTR text, LPCSTR base) {
  if (!AppendText(work, base)) return FALSE;
  if (lstrlen(work) == 3) work[2] = 0;  // a drive root counts as its drive
  if (text[1] == '\\' && text[2]) return AppendText(work, text + 1);
  if (text[1] != '.') return TRUE;
  if (text[2] == 0) {
    RemoveLevel(work);
    return TRUE;
  }
  if (text[2] != '\\') return JoinName(work, text);
  while (text[0] == '.' && text[1] == '.' && text[2] == '\\') {
    RemoveLevel(work);
    text += 3;
  }
  if (lstrcmp(text, "..") == 0) {
    RemoveLevel(work);
    return TRUE;
  }
  return *text ? JoinName(work, text) : TRUE;
}

BOOL ResolvePath(LPSTR result, LPCSTR text, LPCSTR base) {
  char szWork[RESOLVE_WORK];
  BOOL fits;
  szWork[0] = 0;
  if (text[0] == '\\') {
    lstrcpyn(szWork, base, 3);
    fits = AppendText(szWork, text);
  } else if (IsAsciiLetter(text[0]) && text[1] == ':') {
    if (text[2] == '\\') {
      fits = AppendText(szWork, text);
    } else {
      fits = DriveDirectory(szWork, text);
      if (fits && text[2]) {
        if (lstrlen(szWork) > 3) fits = AppendText(szWork, "\\");
        if (fits) fits = AppendText(szWork, text + 2);
      }
    }
  } else if (text[0] == '.') {
    fits = ResolveDotted(szWork, text, base);
  } else {
    fits = AppendText(szWork, base) && JoinName(szWork, text);
  }
  int length = lstrlen(szWork);
  if (fits && length == 2) fits = AppendText(szWork, "\\");
  if (fits && length > 3 && szWork[length - 1] == '\\') szWork[length - 1] = 0;
  if (!fits || lstrlen(szWork) >= PATH_BUFFER) {
    result[0] = 0;
    return FALSE;
  }
  lstrcpy(result, szWork);
  return TRUE;
}

// ---------------------------------------------------------------------------
// The dialog

static void ShowWaitCursor(void) { PreviousCursor = SetCursor(LoadCursor(0, IDC_WAIT)); }

// Puts the previous cursor back and StartDir back as the current directory
// (listing has made the listed directory current).
static void EndListing(void) {
  SetCursor(PreviousCursor);
  ChangeToDirectory(StartDir);
}

// Lists the subdirectories of `directory` into the Directories list.
static BOOL ListDirectories(HWND dialog, LPCSTR directory) {
  char szPattern[PATH_BUFFER];
  lstrcpyn(szPattern, directory, sizeof(szPattern));
  return DlgDirList(dialog, szPattern, IDC_RD_DIRS, 0, DDL_DIRECTORY | DDL_EXCLUSIVE);
}

static void ShowDirectoryInEdit(HWND dialog) {
  SetDlgItemText(dialog, IDC_RD_PATH, RootDirectory);
  SendDlgItemMessage(dialog, IDC_RD_PATH, EM_SETSEL, 0, MAKELPARAM(0, 0x7FFF));
}

// A path that browsing leads to but that is longer than a root can be is
// refused, not cut.
static BOOL TakeBrowsedDirectory(HWND dialog, LPCSTR path) {
  if (lstrlen(path) >= MAX_ROOT) {
    char szNone[PATH_BUFFER] = "";
    char szNone2[PATH_BUFFER] = "";
    MessageBoxFmt(dialog, IDS_BADDIRFORM, szNone, szNone2, 0, MB_OK);
    return FALSE;
  }
  lstrcpy(RootDirectory, path);
  return TRUE;
}

static void OnRootDirsInit(HWND dialog, RootDirsRequest FAR* request) {
  RootReq = request;
  request->root[MAX_ROOT - 1] = 0;
  AnsiLower(request->root);
  lstrcpy(RootDirectory, request->root);
  if (!request->directoryOne) SetWindowText(dialog, ResString(IDS_SETDIRTWO));
  // Enter reaches the hidden button 1, which decides by the focus.
  SendMessage(dialog, DM_SETDEFID, IDOK, 0);
  ShowWaitCursor();
  SetTimer(dialog, LIST_TIMER, 20, NULL);
}

static void OnRootDirsTimer(HWND dialog) {
  char szDrives[PATH_BUFFER];
  char szDrive[6];
  KillTimer(dialog, LIST_TIMER);
  if (ListDirectories(dialog, RootDirectory)) {
    SendDlgItemMessage(dialog, IDC_RD_DIRS, LB_SETCURSEL, 0, 0);
    lstrcpyn(szDrives, RootDirectory, sizeof(szDrives));
  } else {
    SendDlgItemMessage(dialog, IDC_RD_DIRS, LB_RESETCONTENT, 0, 0);
    lstrcpyn(szDrives, ProgramDir, sizeof(szDrives));
  }
  DlgDirList(dialog, szDrives, IDC_RD_DRIVES, 0, DDL_DRIVES | DDL_EXCLUSIVE);
  // The drives are listed as "[-c-]": select the one of the directory.
  wsprintf(szDrive, "[-%c-]", RootDirectory[0]);
  AnsiLower(szDrive);
  SendDlgItemMessage(dialog, IDC_RD_DRIVES, LB_SELECTSTRING, (WPARAM)-1, (LPARAM)(LPSTR)szDrive);
  SetDlgItemText(dialog, IDC_RD_PATH, RootDirectory);
  EndListing();
}

static void OnDirectoriesDoubleClick(HWND dialog) {
  char szItem[PATH_BUFFER] = "";
  char szPath[PATH_BUFFER];
  ShowWaitCursor();
  DlgDirSelect(dialog, szItem, IDC_RD_DIRS);
  if (ResolvePath(szPath, szItem, RootDirectory) && TakeBrowsedDirectory(dialog, szPath)) {
    ListDirectories(dialog, RootDirectory);
    SendDlgItemMessage(dialog, IDC_RD_DIRS, LB_SETCURSEL, 0, 0);
    ShowDirectoryInEdit(dialog);
  }
  EndListing();
}

static void OnDrivesDoubleClick(HWND dialog) {
  char szItem[PATH_BUFFER] = "";
  char szPath[PATH_BUFFER];
  ShowWaitCursor();
  // Without a selection there is no drive to enter.
  if (DlgDirSelect(dialog, szItem, IDC_RD_DRIVES) && ResolvePath(szPath, szItem, RootDirectory)) {
    AnsiLower(szPath);
    if (TakeBrowsedDirectory(dialog, szPath)) {
      if (!ListDirectories(dialog, RootDirectory)) SendDlgItemMessage(dialog, IDC_RD_DIRS, LB_RESETCONTENT, 0, 0);
      ShowDirectoryInEdit(dialog);
    }
  }
  EndListing();
}

static void OnRootDirsOK(HWND dialog) {
  char szText[PATH_BUFFER];
  GetDlgItemText(dialog, IDC_RD_PATH, szText, sizeof(szText));
  AnsiLower(szText);
  WORD problem = ValidateDirectoryName(szText);
  // A typed path longer than a root holds is refused rather than cut.
  if (!problem && lstrlen(szText) >= MAX_ROOT) problem = IDS_BADDIRFORM;
  if (problem) {
    char szNone[PATH_BUFFER] = "";
    char szNone2[PATH_BUFFER] = "";
    MessageBoxFmt(dialog, problem, szNone, szNone2, 0, MB_OK);
    ShowDirectoryInEdit(dialog);
    return;
  }
  if (lstrcmp(szText, RootReq->root) != 0) {
    lstrcpy(RootReq->root, szText);
    RootReq->changed = 1;
  }
  ChangeToDirectory(StartDir);
  EndDialog(dialog, 1);
}

// Enter: in a list it enters the selected directory or drive, elsewhere it
// is OK.
static void OnRootDirsEnter(HWND dialog) {
  HWND focus = GetFocus();
  if (focus == GetDlgItem(dialog, IDC_RD_DIRS))
    OnDirectoriesDoubleClick(dialog);
  else if (focus == GetDlgItem(dialog, IDC_RD_DRIVES))
    OnDrivesDoubleClick(dialog);
  else
    OnRootDirsOK(dialog);
}

static void OnDirectoriesNotify(HWND dialog, WORD code) {
  switch (code) {
    case LBN_DBLCLK: OnDirectoriesDoubleClick(dialog); break;
    case LBN_SETFOCUS: SendDlgItemMessage(dialog, IDC_RD_DIRS, LB_SETCURSEL, 0, 0); break;
    case LBN_KILLFOCUS: SendDlgItemMessage(dialog, IDC_RD_DIRS, LB_SETCURSEL, (WPARAM)-1, 0); break;
  }
}

static void OnDrivesNotify(HWND dialog, WORD code) {
  switch (code) {
    case LBN_DBLCLK: OnDrivesDoubleClick(dialog); break;
    case LBN_KILLFOCUS: SendDlgItemMessage(dialog, IDC_RD_DRIVES, LB_SETCURSEL, (WPARAM)-1, 0); break;
  }
}

BOOL CALLBACK ROOTDIRSDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: OnRootDirsInit(dialog, (RootDirsRequest FAR*)lParam); return TRUE;
    case WM_TIMER: OnRootDirsTimer(dialog); return TRUE;
    case WM_COMMAND:
      switch (wParam) {
        case IDOK: OnRootDirsEnter(dialog); return TRUE;
        case IDC_RD_OK: OnRootDirsOK(dialog); return TRUE;
        case IDCANCEL:
          ChangeToDirectory(StartDir);
          EndDialog(dialog, 2);
          return TRUE;
        case IDC_RD_HELP: ShowHelpTopic(dialog, HELPID_ROOTDIRS); return TRUE;
        case IDC_RD_DIRS: OnDirectoriesNotify(dialog, HIWORD(lParam)); return TRUE;
        case IDC_RD_DRIVES: OnDrivesNotify(dialog, HIWORD(lParam)); return TRUE;
      }
      return FALSE;
  }
  return FALSE;
}
