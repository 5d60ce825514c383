/*
 * Gallery dialogs: "Controls" holds one of every control the platform has
 * (texts, an edit field, a sorted list box, check boxes, radio buttons in a
 * group box, a scroll bar, an icon, rectangles and frames, push buttons) and
 * "DirList" browses the drives with DlgDirList and DlgDirSelect, as a file
 * dialog of the time does. GalleryDialog opens one of them for a command.
 */
#include <windows.h>

#include <string.h>

#include "dialogs.h"

static const char* const aszItems[] = {"Walnut", "apple", "Cherry", "banana", "Elder", "date"};

static int nScrollPos;
static BOOL fHeld;
static char szDirPath[80];  /* the directory dialog's specification */

static void ShowScrollPos(HWND hDlg) {
  SetDlgItemInt(hDlg, IDC_SCROLLPOS, nScrollPos, FALSE);
  SetScrollPos(GetDlgItem(hDlg, IDC_SCROLL), SB_CTL, nScrollPos, TRUE);
}

static void OnControlsScroll(HWND hDlg, WPARAM code, LPARAM lParam) {
  switch (code) {
    case SB_LINEUP: nScrollPos--; break;
    case SB_LINEDOWN: nScrollPos++; break;
    case SB_PAGEUP: nScrollPos -= 5; break;
    case SB_PAGEDOWN: nScrollPos += 5; break;
    case SB_TOP: nScrollPos = 0; break;
    case SB_BOTTOM: nScrollPos = GALLERY_SCROLLMAX; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: nScrollPos = (int)LOWORD(lParam); break;
    default: return;
  }
  if (nScrollPos < 0) nScrollPos = 0;
  if (nScrollPos > GALLERY_SCROLLMAX) nScrollPos = GALLERY_SCROLLMAX;
  ShowScrollPos(hDlg);
}

BOOL CALLBACK ControlsDlgProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  int i;
  switch (msg) {
    case WM_INITDIALOG:
      SetDlgItemText(hDlg, IDC_NAME, "Gallery");
      for (i = 0; i < (int)(sizeof aszItems / sizeof aszItems[0]); i++)
        SendDlgItemMessage(hDlg, IDC_LIST, LB_ADDSTRING, 0, (LPARAM)aszItems[i]);
      SendDlgItemMessage(hDlg, IDC_LIST, LB_SETCURSEL, 0, 0L);
      CheckRadioButton(hDlg, IDC_SMALL, IDC_LARGE, IDC_MEDIUM);
      nScrollPos = 5;
      fHeld = FALSE;
      SetScrollRange(GetDlgItem(hDlg, IDC_SCROLL), SB_CTL, 0, GALLERY_SCROLLMAX, FALSE);
      ShowScrollPos(hDlg);
      return TRUE;

    case WM_HSCROLL:
      if ((HWND)HIWORD(lParam) == GetDlgItem(hDlg, IDC_SCROLL)) OnControlsScroll(hDlg, wParam, lParam);
      return TRUE;

    case WM_COMMAND:
      switch (wParam) {
        case IDC_CHECK:
          /* A plain check box is checked by its owner. */
          CheckDlgButton(hDlg, IDC_CHECK, !IsDlgButtonChecked(hDlg, IDC_CHECK));
          return TRUE;
        case IDC_PUSHED:
          /* The pushed look stays until the button is clicked again. */
          fHeld = !fHeld;
          SendDlgItemMessage(hDlg, IDC_PUSHED, BM_SETSTATE, fHeld, 0L);
          SetDlgItemText(hDlg, IDC_STATE, fHeld ? "held down" : "");
          return TRUE;
        case IDOK:
        case IDCANCEL:
          EndDialog(hDlg, wParam);
          return TRUE;
      }
      break;
  }
  return FALSE;
}

/* Lists the specification in szDirPath into both lists, as file dialogs
   do: the files in one, the subdirectories and drives in the other. */
static void RefreshDirList(HWND hDlg) {
  char szSpec[80];
  lstrcpy(szSpec, szDirPath);
  if (!DlgDirList(hDlg, szDirPath, IDC_FILES, IDC_PATH, DDL_READWRITE)) {
    lstrcpy(szDirPath, szSpec);
    return;
  }
  lstrcpy(szSpec, szDirPath);
  DlgDirList(hDlg, szSpec, IDC_DIRS, 0, DDL_DIRECTORY | DDL_DRIVES | DDL_EXCLUSIVE);
  SetDlgItemText(hDlg, IDC_FILENAME, szDirPath);
}

BOOL CALLBACK DirListDlgProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  char szPick[80];
  switch (msg) {
    case WM_INITDIALOG:
      lstrcpy(szDirPath, "*.*");
      RefreshDirList(hDlg);
      return TRUE;

    case WM_COMMAND:
      switch (wParam) {
        case IDC_FILES:
          if (HIWORD(lParam) == LBN_SELCHANGE && DlgDirSelect(hDlg, szPick, IDC_FILES) == FALSE)
            SetDlgItemText(hDlg, IDC_FILENAME, szPick);
          return TRUE;
        case IDC_DIRS:
          if (HIWORD(lParam) == LBN_DBLCLK && DlgDirSelect(hDlg, szPick, IDC_DIRS)) {
            /* Enter the directory or drive, keeping the file pattern. */
            if (lstrlen(szPick) + lstrlen(szDirPath) < (int)sizeof szPick) {
              lstrcat(szPick, szDirPath);
              lstrcpy(szDirPath, szPick);
              RefreshDirList(hDlg);
            }
          }
          return TRUE;
        case IDOK:
          GetDlgItemText(hDlg, IDC_FILENAME, szPick, sizeof szPick);
          if (strchr(szPick, '*') || strchr(szPick, '?')) {
            lstrcpy(szDirPath, szPick);
            RefreshDirList(hDlg);
            return TRUE;
          }
          EndDialog(hDlg, IDOK);
          return TRUE;
        case IDCANCEL:
          EndDialog(hDlg, IDCANCEL);
          return TRUE;
      }
      break;
  }
  (void)lParam;
  return FALSE;
}

/* Opens the dialog of a command (IDM_CONTROLS or IDM_DIRLIST); returns the
   button that ended it, or 0 for another command. */
int GalleryDialog(HWND hwndOwner, HINSTANCE hInst, UINT cmd) {
  DLGPROC lpProc;
  int result;
  if (cmd == IDM_CONTROLS) {
    lpProc = MakeProcInstance(ControlsDlgProc, hInst);
    result = DialogBox(hInst, "Controls", hwndOwner, lpProc);
  } else if (cmd == IDM_DIRLIST) {
    lpProc = MakeProcInstance(DirListDlgProc, hInst);
    result = DialogBox(hInst, "DirList", hwndOwner, lpProc);
  } else {
    return 0;
  }
  FreeProcInstance(lpProc);
  return result;
}
