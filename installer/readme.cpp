// The README step: the installed read-me, shown in a read-only view only
// when its CRC matches the information file's, so that a damaged or
// changed file is reported instead of displayed.
#include "paths.h"
#include "setlark.h"
#include "setlark_ids.h"

#define README_LIMIT 65536L  // the file is checked and shown with a 16-bit length

static LONG PrevViewProc;  // the view's own window procedure

WORD ReadReadMe(HWND dialog, HWND view) {
  char szPath[PATH_BUFFER];
  OFSTRUCT of;
  HFILE file;
  JoinPath(szPath, InstallInfo.DestDir, InstallInfo.ReadMeFile);
  while ((file = OpenFile(szPath, &of, OF_READ)) == HFILE_ERROR)
    if (ReportInstallDiskError(dialog, InstallInfo.DestDir, InstallInfo.ReadMeFile)) return README_MISSING;

  LONG size = _llseek(file, 0, 2);
  if (size < 0 || _llseek(file, 0, 0) != 0) {
    _lclose(file);
    return README_MISSING;
  }
  // A file of 64 KB or more cannot be checked whole: it counts as changed.
  if (size >= README_LIMIT) {
    _lclose(file);
    return README_CHANGED;
  }
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, (DWORD)size + 1);
  if (!block) {
    _lclose(file);
    return README_NOMEMORY;
  }
  LPSTR text = (LPSTR)GlobalLock(block);
  if (!text) {
    GlobalFree(block);
    _lclose(file);
    return README_NOMEMORY;
  }
  UINT got = _lread(file, text, (UINT)size);
  _lclose(file);

  WORD result = README_SHOWN;
  if (got != (UINT)size)
    result = README_MISSING;
  else if (Crc16((const BYTE FAR*)text, (WORD)size) != InstallInfo.ReadMeCheckSum)
    result = README_CHANGED;
  else
    SetWindowText(view, text);
  GlobalUnlock(block);
  GlobalFree(block);
  return result;
}

// The view keeps no caret and no selection and takes no input: focus,
// characters, the clipboard requests and the selection request (which the
// dialog manager sends when the view is tabbed to) are swallowed. The edit
// control carries out Insert and Delete with Ctrl or Shift (copy, paste,
// cut) and Delete itself, without sending itself the clipboard requests, so
// those keys are swallowed as well. The arrows scroll by one line.
LRESULT CALLBACK SUBEDITWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_SETFOCUS:
    case WM_CHAR:
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
    case EM_SETSEL: return 0;
    case WM_KEYDOWN:
      switch (wParam) {
        case VK_DOWN:
        case VK_RIGHT: return CallWindowProc(PrevViewProc, hwnd, EM_LINESCROLL, 0, MAKELONG(1, 0));
        case VK_UP:
        case VK_LEFT: return CallWindowProc(PrevViewProc, hwnd, EM_LINESCROLL, 0, MAKELONG((WORD)-1, 0));
        case VK_INSERT:
        case VK_DELETE: return 0;
      }
      break;
  }
  return CallWindowProc(PrevViewProc, hwnd, msg, wParam, lParam);
}

BOOL CALLBACK READMEDLGPROC(HWND hDlg, UINT msg, WPARAM wParam, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG: {
      CentreDialog(hDlg);
      HWND view = GetDlgItem(hDlg, IDC_RM_VIEW);
      PrevViewProc = GetWindowLong(view, GWL_WNDPROC);
      SetWindowLong(view, GWL_WNDPROC, SUBEDITWNDPROC);
      PostMessage(hDlg, WM_COMMAND, IDM_STEP_START, 0);
      return TRUE;
    }
    case WM_COMMAND:
      switch (wParam) {
        case IDM_STEP_START: {
          WORD result = ReadReadMe(hDlg, GetDlgItem(hDlg, IDC_RM_VIEW));
          if (result != README_SHOWN) EndDialog(hDlg, result);
          return TRUE;
        }
        case IDOK: EndDialog(hDlg, 1); return TRUE;
      }
      break;
  }
  return FALSE;
}
