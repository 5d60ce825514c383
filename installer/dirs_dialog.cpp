// The DIRS panel: the source and destination directories, each typed
// relative to what the field held before.
#include <win16/hostpath.h>
#include <windows.h>

#include "path_text.h"
#include "setlark.h"
#include "setlark_ids.h"
#include "text_resources.h"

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

// Why DOS could never make the directory `path` (a full path from
// NormalizePath), told in a message: a drive that is not there, a name with
// a character DOS does not allow, a name longer than 8.3. TRUE when it can.
static BOOL CheckDirectory(HWND hDlg, LPCSTR path) {
  char szFirst[PANEL_BUFFER], szSecond[PANEL_BUFFER];
  if (GetDriveType((int)DriveNumber(path, 0)) == 0) {
    wsprintf(szFirst, "%c:", path[0]);
    szSecond[0] = 0;
    MessageBoxFmt(hDlg, IDS_NODRIVE, szFirst, szSecond, MB_OK);
    return FALSE;
  }
  static const char szForbidden[] = "\"*+,/:;<=>?[]|";
  LPCSTR part = path + 3;
  while (*part) {
    char szName[PANEL_BUFFER];
    int len = 0;
    while (part[len] && part[len] != '\\') len++;
    lstrcpyn(szName, part, len + 1 < (int)sizeof(szName) ? len + 1 : (int)sizeof(szName));
    part += part[len] ? len + 1 : len;
    if (lstrcmp(szName, ".") == 0 || lstrcmp(szName, "..") == 0 || IsPlainFileName(szName)) continue;
    lstrcpyn(szFirst, path, sizeof(szFirst));
    szSecond[0] = 0;
    for (LPCSTR c = szName; *c && !szSecond[0]; c++) {
      if ((BYTE)*c == ' ')
        lstrcpy(szSecond, ResString(IDS_ABLANK));
      else if ((BYTE)*c < ' ' || (BYTE)*c == 0x7F)
        lstrcpy(szSecond, ResString(IDS_ACONTROL));
      else
        for (LPCSTR f = szForbidden; *f; f++)
          if (*c == *f) wsprintf(szSecond, "\"%c\"", *c);
    }
    if (szSecond[0]) {
      MessageBoxFmt(hDlg, IDS_DIRBADCHAR, szFirst, szSecond, MB_OK);
    } else {
      wsprintf(szSecond, "\"%s\"", (LPSTR)szName);
      MessageBoxFmt(hDlg, IDS_DIRBADNAME, szFirst, szSecond, MB_OK);
    }
    return FALSE;
  }
  return TRUE;
}

// Takes the text of field `id` into `field` (67 bytes): a host path (it
// starts with "/") as the DOS path of its drive, then relative to what the
// field held. For a directory to be made (`made`), FALSE, with the field as
// typed and the focus on it, when DOS could never make it; a text the
// field cannot hold leaves it as it was.
static BOOL TakeDirectory(HWND hDlg, int id, LPSTR field, BOOL made) {
  char szText[DIR_TYPED], szDos[DIR_FIELD * 2], szDir[DIR_FIELD];
  GetDlgItemText(hDlg, id, szText, sizeof(szText));
  LPCSTR text = szText;
  if (szText[0] == '/' && HostPathToDosPath(szText, szDos, sizeof(szDos))) text = szDos;
  lstrcpy(szDir, field);
  if (!NormalizePath(text, szDir)) return TRUE;
  AnsiUpper(szDir);
  if (made && !CheckDirectory(hDlg, szDir)) {
    HWND edit = GetDlgItem(hDlg, id);
    SetFocus(edit);
    SendMessage(edit, EM_SETSEL, 0, MAKELONG(0, -1));
    return FALSE;
  }
  lstrcpy(field, szDir);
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
        case IDOK:
          // A destination that can never be made keeps the panel open (the
          // source is only read, and checked when it is).
          if (!TakeDirectory(hDlg, IDC_DIRS_SOURCE, InstallInfo.SourceDir, FALSE) ||
              !TakeDirectory(hDlg, IDC_DIRS_DEST, InstallInfo.DestDir, TRUE))
            return TRUE;
          EndDialog(hDlg, IDOK);
          return TRUE;
        case IDCANCEL: EndDialog(hDlg, IDCANCEL); return TRUE;
      }
      break;
  }
  return FALSE;
}
