/*
 * Gallery dialogs: "Controls" holds one of every control the platform has
 * (texts, plain, uppercase, password and multi-line edits, a sorted list
 * box, check boxes, auto and plain radio buttons in group boxes, a scroll
 * bar, an icon, rectangles and frames, push buttons) and "DirList" browses
 * the drives with DlgDirList and DlgDirSelect, as a file dialog of the time
 * does. GalleryDialog opens one of them for a command.
 */
#include <windows.h>

#include <dos.h>
#include <string.h>

#include "dialogs.h"

static const char* const aszItems[] = {"Walnut", "apple", "Cherry", "banana", "Elder", "date"};

static CHOICES* pChoices; /* filled when OK ends the controls dialog */
static int nScrollPos;
static BOOL fHeld;
static char szDirPath[80]; /* the directory dialog's pattern */
static LPSTR lpszChosen;   /* where the directory dialog puts its file */
static int cbChosen;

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

/* Copies what the controls show into *pChoices. */
static void TakeChoices(HWND hDlg) {
  char szPassword[64];
  int i;
  CHOICES* c = pChoices;

  if (!c) return;
  GetDlgItemText(hDlg, IDC_NAME, c->szName, sizeof c->szName);
  GetDlgItemText(hDlg, IDC_UPPER, c->szUpper, sizeof c->szUpper);
  c->cchPassword = GetDlgItemText(hDlg, IDC_PASSWORD, szPassword, sizeof szPassword);
  c->nNoteLines = (int)SendDlgItemMessage(hDlg, IDC_NOTES, EM_GETLINECOUNT, 0, 0L);
  /* An empty multi-line edit still has its one (empty) line. */
  if (GetWindowTextLength(GetDlgItem(hDlg, IDC_NOTES)) == 0) c->nNoteLines = 0;
  c->szItem[0] = '\0';
  i = (int)SendDlgItemMessage(hDlg, IDC_LIST, LB_GETCURSEL, 0, 0L);
  if (i != LB_ERR && SendDlgItemMessage(hDlg, IDC_LIST, LB_GETTEXTLEN, i, 0L) < (LRESULT)sizeof c->szItem)
    SendDlgItemMessage(hDlg, IDC_LIST, LB_GETTEXT, i, (LPARAM)(LPSTR)c->szItem);
  c->fCheck = IsDlgButtonChecked(hDlg, IDC_CHECK) != 0;
  c->fAutoCheck = IsDlgButtonChecked(hDlg, IDC_AUTOCHECK) != 0;
  c->n3State = (int)IsDlgButtonChecked(hDlg, IDC_3STATE);
  c->idSize = 0;
  for (i = IDC_SMALL; i <= IDC_LARGE; i++)
    if (IsDlgButtonChecked(hDlg, i)) c->idSize = i;
  c->idFrame = IsDlgButtonChecked(hDlg, IDC_ROSEWOOD) ? IDC_ROSEWOOD : IDC_GILT;
  c->nScroll = nScrollPos;
}

BOOL CALLBACK ControlsDlgProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  int i;
  switch (msg) {
    case WM_INITDIALOG:
      pChoices = (CHOICES*)lParam;
      SetDlgItemText(hDlg, IDC_NAME, "Gallery");
      SendDlgItemMessage(hDlg, IDC_UPPER, EM_LIMITTEXT, sizeof pChoices->szUpper - 1, 0L);
      for (i = 0; i < (int)(sizeof aszItems / sizeof aszItems[0]); i++)
        SendDlgItemMessage(hDlg, IDC_LIST, LB_ADDSTRING, 0, (LPARAM)aszItems[i]);
      SendDlgItemMessage(hDlg, IDC_LIST, LB_SETCURSEL, 0, 0L);
      CheckRadioButton(hDlg, IDC_SMALL, IDC_LARGE, IDC_MEDIUM);
      CheckRadioButton(hDlg, IDC_GILT, IDC_ROSEWOOD, IDC_GILT);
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
        case IDC_GILT:
        case IDC_ROSEWOOD:
          /* So are plain radio buttons. */
          CheckRadioButton(hDlg, IDC_GILT, IDC_ROSEWOOD, wParam);
          return TRUE;
        case IDC_PUSHED:
          /* The pushed look stays until the button is clicked again. */
          fHeld = !fHeld;
          SendDlgItemMessage(hDlg, IDC_PUSHED, BM_SETSTATE, fHeld, 0L);
          SetDlgItemText(hDlg, IDC_STATE, fHeld ? "held down" : "");
          return TRUE;
        case IDOK:
          TakeChoices(hDlg);
          EndDialog(hDlg, IDOK);
          return TRUE;
        case IDCANCEL: EndDialog(hDlg, IDCANCEL); return TRUE;
      }
      break;
  }
  return FALSE;
}

/* Lists the pattern in szDirPath into both lists, as file dialogs
   do: the files in one, the subdirectories and drives in the other. */
static void RefreshDirList(HWND hDlg) {
  char szSpec[80];
  lstrcpy(szSpec, szDirPath);
  if (!DlgDirList(hDlg, szDirPath, IDC_FILES, IDC_PATH, DDL_READWRITE)) {
    lstrcpy(szDirPath, szSpec);
    MessageBeep(0);
    return;
  }
  lstrcpy(szSpec, szDirPath);
  DlgDirList(hDlg, szSpec, IDC_DIRS, 0, DDL_DIRECTORY | DDL_DRIVES | DDL_EXCLUSIVE);
  SetDlgItemText(hDlg, IDC_FILENAME, szDirPath);
}

/* Makes the full DOS path of a name typed or chosen in the dialog: a name
   without a drive or a leading "\" lives in the listed directory, which
   DlgDirList made the current one. FALSE when it would not fit. */
static BOOL FullPath(LPCSTR lpszName, LPSTR lpszOut, int cbOut) {
  char szPath[160];
  char szDir[64];
  int drive;

  if (lpszName[0] && lpszName[1] == ':') {
    lstrcpy(szPath, "");
  } else {
    drive = getdisk();
    szPath[0] = (char)('A' + drive);
    szPath[1] = ':';
    szPath[2] = '\0';
    if (lpszName[0] != '\\') {
      if (getcurdir(drive + 1, szDir) != 0) szDir[0] = '\0';
      lstrcat(szPath, "\\");
      lstrcat(szPath, szDir);
      if (szDir[0]) lstrcat(szPath, "\\");
    }
  }
  if (lstrlen(szPath) + lstrlen(lpszName) >= cbOut || lstrlen(szPath) + lstrlen(lpszName) >= (int)sizeof szPath)
    return FALSE;
  lstrcat(szPath, lpszName);
  AnsiUpper(szPath);
  lstrcpy(lpszOut, szPath);
  return TRUE;
}

BOOL CALLBACK DirListDlgProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  char szPick[80];
  int cch;
  switch (msg) {
    case WM_INITDIALOG:
      lpszChosen = (LPSTR)lParam;
      lstrcpy(szDirPath, "*.*");
      RefreshDirList(hDlg);
      return TRUE;

    case WM_COMMAND:
      switch (wParam) {
        case IDC_FILES:
          if (HIWORD(lParam) == LBN_SELCHANGE && DlgDirSelect(hDlg, szPick, IDC_FILES) == FALSE)
            SetDlgItemText(hDlg, IDC_FILENAME, szPick);
          else if (HIWORD(lParam) == LBN_DBLCLK)
            SendMessage(hDlg, WM_COMMAND, IDOK, 0L);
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
          cch = GetDlgItemText(hDlg, IDC_FILENAME, szPick, sizeof szPick);
          if (cch == 0) {
            MessageBeep(0);
            return TRUE;
          }
          /* A pattern, a directory ("sub\") or a drive ("d:") is listed. */
          if (strchr(szPick, '*') || strchr(szPick, '?') || szPick[cch - 1] == '\\' || szPick[cch - 1] == ':') {
            if (!strchr(szPick, '*') && !strchr(szPick, '?') && cch + 3 < (int)sizeof szPick) lstrcat(szPick, "*.*");
            lstrcpy(szDirPath, szPick);
            RefreshDirList(hDlg);
            return TRUE;
          }
          if (lpszChosen && !FullPath(szPick, lpszChosen, cbChosen)) {
            MessageBeep(0);
            return TRUE;
          }
          EndDialog(hDlg, IDOK);
          return TRUE;
        case IDCANCEL: EndDialog(hDlg, IDCANCEL); return TRUE;
      }
      break;
  }
  return FALSE;
}

int GalleryDialog(HWND hwndOwner, HINSTANCE hInst, UINT cmd, CHOICES* pChosen, LPSTR szFile, int cbFile) {
  DLGPROC lpProc;
  int result;
  if (cmd == IDM_CONTROLS) {
    lpProc = MakeProcInstance(ControlsDlgProc, hInst);
    result = DialogBoxParam(hInst, "Controls", hwndOwner, lpProc, (LPARAM)pChosen);
  } else if (cmd == IDM_DIRLIST) {
    cbChosen = cbFile;
    lpProc = MakeProcInstance(DirListDlgProc, hInst);
    result = DialogBoxParam(hInst, "DirList", hwndOwner, lpProc, (LPARAM)szFile);
  } else {
    return 0;
  }
  FreeProcInstance(lpProc);
  return result;
}
