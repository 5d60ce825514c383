// The DIRS panel: the source and destination directories, each typed
// relative to what the field held before.
#include <windows.h>

#include "setlark.h"
#include "setlark_ids.h"

#define DIR_FIELD 67  // SourceDir and DestDir, with the terminator
#define DIR_TYPED 66  // characters an edit field takes

// The trailing level of `dir` removed ("C:\A\B" -> "C:\A", "C:\A" -> "C:");
// a drive alone keeps what it is.
static void RemoveLevel(LPSTR dir) {
  LPSTR last = 0;
  for (LPSTR p = dir; *p; p = AnsiNext(p))
    if (*p == '\\') last = p;
  if (last && last - dir >= 2) *last = 0;
}

// `path` appended to `base` with one "\" between them.
static void AppendBelow(LPSTR out, LPCSTR base, LPCSTR path) {
  lstrcpyn(out, base, DIR_FIELD * 2);
  int len = lstrlen(out);
  if (len == 0 || out[len - 1] != '\\') lstrcat(out, "\\");
  lstrcat(out, path);
}

BOOL NormalizePath(LPCSTR text, LPSTR field) {
  char szBase[DIR_FIELD], szOut[DIR_FIELD * 3];
  lstrcpyn(szBase, field, sizeof(szBase));
  char drive = szBase[0];
  BOOL hasDrive = text[0] && text[1] == ':';

  if (text[0] == '.') {
    // The forms relative to the base work on a root as its drive alone.
    if (lstrlen(szBase) == 3 && szBase[1] == ':' && szBase[2] == '\\') szBase[2] = 0;
    if (text[1] == 0) {
      lstrcpy(szOut, szBase);
    } else if (text[1] == '\\') {
      if (text[2] == 0) return FALSE;
      AppendBelow(szOut, szBase, text + 2);
    } else if (text[1] != '.') {
      lstrcpy(szOut, szBase);
    } else {
      // A run of "..\" and perhaps a closing "..": one level up for each.
      LPCSTR p = text;
      for (;;) {
        if (p[0] == '.' && p[1] == '.' && p[2] == '\\') {
          RemoveLevel(szBase);
          p += 3;
          if (*p == 0) return FALSE;  // "..\" with nothing after it
        } else if (p[0] == '.' && p[1] == '.' && p[2] == 0) {
          RemoveLevel(szBase);
          p += 2;
          break;
        } else {
          break;
        }
      }
      if (p == text || *p == 0)
        lstrcpy(szOut, szBase);  // ".." alone or a "." and another character
      else
        AppendBelow(szOut, szBase, p);
    }
  } else if (text[0] == '\\') {
    wsprintf(szOut, "%c:%s", drive, text);
  } else if (hasDrive && text[2] == '\\') {
    lstrcpyn(szOut, text, sizeof(szOut));
  } else if (hasDrive) {
    wsprintf(szOut, "%c:\\%s", text[0], text + 2);
  } else {
    wsprintf(szOut, "%c:\\%s", drive, text);
  }
  if (lstrlen(szOut) == 2) lstrcat(szOut, "\\");
  // A result the field cannot hold would be cut into another directory.
  if (lstrlen(szOut) >= DIR_FIELD) return FALSE;
  lstrcpy(field, szOut);
  return TRUE;
}

BOOL CALLBACK DIRSDLGPROC(HWND hDlg, UINT msg, WPARAM wParam, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG:
      AnsiUpper(InstallInfo.SourceDir);
      AnsiUpper(InstallInfo.DestDir);
      SendDlgItemMessage(hDlg, IDC_DIRS_SOURCE, EM_LIMITTEXT, DIR_TYPED, 0);
      SendDlgItemMessage(hDlg, IDC_DIRS_DEST, EM_LIMITTEXT, DIR_TYPED, 0);
      SetDlgItemText(hDlg, IDC_DIRS_SOURCE, InstallInfo.SourceDir);
      SetDlgItemText(hDlg, IDC_DIRS_DEST, InstallInfo.DestDir);
      CentreDialog(hDlg);
      return TRUE;
    case WM_COMMAND:
      switch (wParam) {
        case IDOK: {
          char szText[DIR_TYPED];
          GetDlgItemText(hDlg, IDC_DIRS_SOURCE, szText, sizeof(szText));
          NormalizePath(szText, InstallInfo.SourceDir);
          GetDlgItemText(hDlg, IDC_DIRS_DEST, szText, sizeof(szText));
          NormalizePath(szText, InstallInfo.DestDir);
          AnsiUpper(InstallInfo.SourceDir);
          AnsiUpper(InstallInfo.DestDir);
          EndDialog(hDlg, IDOK);
          return TRUE;
        }
        case IDCANCEL:
          EndDialog(hDlg, IDCANCEL);
          return TRUE;
      }
      break;
  }
  return FALSE;
}
