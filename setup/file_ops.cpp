// The script file dialog "FileOps", ScriptFileExists and ConfirmOverwrite.
#include "file_ops.h"

#include <dos.h>

#include "checks.h"
#include "paths.h"
#include "program_state.h"
#include "script_file.h"
#include "setup_ids.h"
#include "text_resources.h"

static FileOpsRequest FAR* FileOpsReq;
// The file pattern that is listed, the selection that is taken or the
// name that is checked.
static char WorkPath[SCRIPT_PATH_SIZE];

int ScriptFileExists(LPCSTR path) {
  OFSTRUCT of;
  return OpenFile(path, &of, OF_EXIST) != HFILE_ERROR ? 1 : 0;
}

int ConfirmOverwrite(HWND owner, LPCSTR path) {
  char szPath[PATH_BUFFER];
  char szNone[PATH_BUFFER] = "";
  lstrcpyn(szPath, path, sizeof(szPath));
  return MessageBoxFmt(owner, IDS_SCRIPTEXISTS, szPath, szNone, 1, MB_YESNO);
}

static BOOL HasWildcards(LPCSTR text) {
  for (; *text; text++)
    if (*text == '*' || *text == '?') return TRUE;
  return FALSE;
}

// The edit's text into `text` (SCRIPT_PATH_SIZE bytes); FALSE when it is
// longer than that holds (text then gets as much as fits, for a message).
static BOOL ReadNameEdit(HWND dialog, LPSTR text) {
  char szEdit[256];
  GetDlgItemText(dialog, IDC_FO_NAME, szEdit, sizeof(szEdit));
  lstrcpyn(text, szEdit, SCRIPT_PATH_SIZE);
  return lstrlen(szEdit) < SCRIPT_PATH_SIZE;
}

static BOOL EndsWithBackslash(LPCSTR text) {
  int length = lstrlen(text);
  return length > 0 && *AnsiPrev(text, text + length) == '\\';
}

// Appends the request's filter to `text` (a buffer of SCRIPT_PATH_SIZE);
// FALSE, changing nothing, when there is no room for it.
static BOOL AppendFilter(LPSTR text) {
  if (lstrlen(text) + lstrlen(FileOpsReq->filter) >= SCRIPT_PATH_SIZE) return FALSE;
  lstrcat(text, FileOpsReq->filter);
  return TRUE;
}

// A text too long to take the filter is refused with the message that says
// so, not cut.
static void ShowNameTooLong(HWND dialog, LPCSTR text) {
  char szText[PATH_BUFFER];
  char szNone[PATH_BUFFER] = "";
  lstrcpyn(szText, text, sizeof(szText));
  MessageBoxFmt(dialog, IDS_NAMETOOLONG, szText, szNone, 1, MB_OK);
}

// The listed directory, shortened as the program's other paths are when
// it is too long for its line. The shortening does not count the drive and
// the marker's first "\" against the width it is given, so it is given
// that much less.
static void FitListedDirectory(HWND dialog) {
  HWND label = GetDlgItem(dialog, IDC_FO_DIR);
  if (!label) return;
  char szDir[PATH_BUFFER];
  GetWindowText(label, szDir, sizeof(szDir));
  RECT rc;
  GetClientRect(label, &rc);
  HDC hdc = GetDC(label);
  HGDIOBJ old = SelectObject(hdc, (HFONT)SendMessage(label, WM_GETFONT, 0, 0));
  int whole = LOWORD(GetTextExtent(hdc, szDir, lstrlen(szDir)));
  int uncounted = LOWORD(GetTextExtent(hdc, szDir, 3));
  if (whole > rc.right && rc.right > uncounted) FitPathToWidth(hdc, (WORD)(rc.right - uncounted), szDir);
  SelectObject(hdc, old);
  ReleaseDC(label, hdc);
  SetWindowText(label, szDir);
}

// Lists the files and the directories of the working path; the working
// path keeps its file part, which the edit then shows.
static void RefreshLists(HWND dialog) {
  DlgDirList(dialog, WorkPath, IDC_FO_FILES, IDC_FO_DIR, DDL_ARCHIVE | DDL_EXCLUSIVE);
  FitListedDirectory(dialog);
  DlgDirList(dialog, WorkPath, IDC_FO_DIRS, 0, DDL_DIRECTORY | DDL_DRIVES | DDL_EXCLUSIVE);
  SetDlgItemText(dialog, IDC_FO_NAME, WorkPath);
}

static void OnFileOpsInit(HWND dialog, FileOpsRequest FAR* request) {
  FileOpsReq = request;
  SetWindowText(dialog, request->caption);
  SendDlgItemMessage(dialog, IDC_FO_NAME, EM_LIMITTEXT, SCRIPT_PATH_SIZE, 0);
  JoinPath(WorkPath, request->directory, "", request->filter);
  PostMessage(dialog, WM_COMMAND, IDM_FO_REFRESH, 0);
}

static void OnNameKillFocus(HWND dialog) {
  char szText[SCRIPT_PATH_SIZE];
  // A directory typed in the edit is listed as soon as the focus leaves;
  // a text too long for the working path, or to take the filter, waits for
  // OK, which says so.
  if (!ReadNameEdit(dialog, szText)) return;
  lstrcpy(WorkPath, szText);
  if (EndsWithBackslash(WorkPath) && AppendFilter(WorkPath)) RefreshLists(dialog);
}

// A directory or drive chosen in the Directories list, with the filter.
static BOOL SelectDirectory(HWND dialog) {
  if (!DlgDirSelect(dialog, WorkPath, IDC_FO_DIRS)) return TRUE;
  return AppendFilter(WorkPath);
}

static void OnDirectoriesDoubleClick(HWND dialog) {
  if (SelectDirectory(dialog))
    RefreshLists(dialog);
  else
    ShowNameTooLong(dialog, WorkPath);
}

static void OnFileOpsOK(HWND dialog) {
  char szText[SCRIPT_PATH_SIZE];
  char szDirectory[PATH_BUFFER];
  if (!ReadNameEdit(dialog, szText) || (EndsWithBackslash(szText) && !AppendFilter(szText))) {
    ShowNameTooLong(dialog, szText);
    return;
  }
  // A text with wildcards, or too long for a name, is a file pattern to
  // list; the dialog stays open. The refresh has cleared the Directories
  // list's selection, so the double-click that follows finds none and
  // leaves the working path as the refresh left it.
  if (HasWildcards(szText) || lstrlen(szText) > 13) {
    lstrcpy(WorkPath, szText);
    RefreshLists(dialog);
    OnDirectoriesDoubleClick(dialog);
    return;
  }
  if (!ValidateFileName(dialog, szText)) return;
  // The lists show the current directory: the file lies there.
  char szCurrent[64];
  szDirectory[0] = (char)('A' + getdisk());
  szDirectory[1] = ':';
  szDirectory[2] = '\\';
  szDirectory[3] = 0;
  if (getcurdir(0, szCurrent) == 0) lstrcat(szDirectory, szCurrent);
  if (lstrlen(szDirectory) >= MAX_ROOT || lstrlen(szDirectory) + 1 + lstrlen(szText) >= SCRIPT_PATH_SIZE) {
    JoinPath(WorkPath, szDirectory, "", szText);
    ShowNameTooLong(dialog, WorkPath);
    return;
  }
  JoinPath(WorkPath, szDirectory, "", szText);
  AnsiLower(WorkPath);
  lstrcpy(FileOpsReq->path, WorkPath);
  lstrcpy(FileOpsReq->directory, szDirectory);
  ChangeToDirectory(StartDir);
  EndDialog(dialog, 1);
}

static void OnFilesNotify(HWND dialog, WORD code) {
  switch (code) {
    case LBN_SELCHANGE:
      DlgDirSelect(dialog, WorkPath, IDC_FO_FILES);
      RefreshLists(dialog);
      break;
    case LBN_DBLCLK: OnFileOpsOK(dialog); break;
  }
}

static void OnDirectoriesNotify(HWND dialog, WORD code) {
  switch (code) {
    case LBN_SELCHANGE:
      SelectDirectory(dialog);
      SetDlgItemText(dialog, IDC_FO_NAME, WorkPath);
      break;
    case LBN_DBLCLK: OnDirectoriesDoubleClick(dialog); break;
  }
}

BOOL CALLBACK FILEOPSDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: OnFileOpsInit(dialog, (FileOpsRequest FAR*)lParam); return TRUE;
    case WM_COMMAND:
      switch (wParam) {
        case IDM_FO_REFRESH: RefreshLists(dialog); return TRUE;
        case IDOK: OnFileOpsOK(dialog); return TRUE;
        case IDCANCEL: EndDialog(dialog, 2); return TRUE;
        case IDC_FO_HELP: ShowHelpTopic(dialog, FileOpsReq->helpContext); return TRUE;
        case IDC_FO_NAME:
          if (HIWORD(lParam) == EN_KILLFOCUS) OnNameKillFocus(dialog);
          return TRUE;
        case IDC_FO_FILES: OnFilesNotify(dialog, HIWORD(lParam)); return TRUE;
        case IDC_FO_DIRS: OnDirectoriesNotify(dialog, HIWORD(lParam)); return TRUE;
      }
      return FALSE;
  }
  return FALSE;
}
