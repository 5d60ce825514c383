// The information file SETLARK.INF: finding it, its version, reading it
// into InstallInfo with its checksum, and the INIT panel that does this.
//
// The file comes from whoever made the distribution, so besides the
// checksum the values must keep the record's limits and safe forms: every
// file name it gives (the File lines, AppExecName, ReadMeFile) is a plain
// 8.3 name, at most 20 files, every file line has a name and a comma, and
// SetupAssoc (it becomes a registry key) is empty or 1 to 5 letters or
// digits. A file that breaks one of them is refused as faulty.
#include <windows.h>

#include "paths.h"
#include "setlark.h"
#include "setlark_ids.h"
#include "text_resources.h"

static const char szSection[] = "Setlark";

#define VERSION_TEXT "1.02"
#define INIT_TIMER 1
#define INIT_DELAY 2000
#define VALUE_BUFFER 80

// A signed decimal text as the installer reads numbers: leading blanks and
// one sign, then digits up to the first other character; no digits give 0.
// Overlong numbers wrap as 32-bit arithmetic does.
static long TextToLong(LPCSTR text) {
  while (*text == ' ' || *text == '\t') text++;
  BOOL negative = FALSE;
  if (*text == '-' || *text == '+') negative = *text++ == '-';
  unsigned long value = 0;
  while (*text >= '0' && *text <= '9') value = value * 10 + (unsigned long)(*text++ - '0');
  return (long)(negative ? 0 - value : value);
}

static WORD CrcOfText(LPCSTR text) { return Crc16((const BYTE FAR*)text, (WORD)lstrlen(text)); }

// Reads `key` (cut to capacity - 1 characters) and returns its CRC.
static WORD ReadKey(LPCSTR path, LPCSTR key, LPCSTR def, LPSTR value, int capacity) {
  GetPrivateProfileString(szSection, key, def, value, capacity, path);
  return CrcOfText(value);
}

// Whether the value of `key` is longer than `limit` characters (the record
// keeps only `limit`).
static BOOL ValueLongerThan(LPCSTR path, LPCSTR key, int limit) {
  char value[VALUE_BUFFER];
  GetPrivateProfileString(szSection, key, "", value, sizeof(value), path);
  return lstrlen(value) > limit;
}

BOOL IsPlainFileName(LPCSTR name) {
  static const char szForbidden[] = "\"*+,/:;<=>?[\\]|";
  int base = 0, ext = -1;
  for (LPCSTR p = name; *p; p++) {
    BYTE c = (BYTE)*p;
    if (c == '.') {
      if (ext >= 0 || base == 0) return FALSE;  // a second full stop, or none before it
      ext = 0;
      continue;
    }
    if (c <= ' ' || c == 0x7F) return FALSE;
    for (LPCSTR f = szForbidden; *f; f++)
      if (c == (BYTE)*f) return FALSE;
    if (ext >= 0) {
      if (++ext > 3) return FALSE;
    } else if (++base > 8) {
      return FALSE;
    }
  }
  return base > 0 && ext != 0;
}

// SetupAssoc: empty (no association) or 1 to 5 ASCII letters or digits.
static BOOL IsPlainExtension(LPCSTR ext) {
  for (LPCSTR p = ext; *p; p++)
    if (!((*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z') || (*p >= '0' && *p <= '9'))) return FALSE;
  return TRUE;
}

BOOL LocateInfoFile(INSTALLINFO FAR* info) {
  char szPath[PATH_BUFFER];
  if (CommandSource[0]) {
    lstrcpyn(szPath, CommandSource, sizeof(szPath));
  } else {
    GetModuleFileName(AppInstance, szPath, sizeof(szPath));
    LPSTR cut = szPath;
    for (LPSTR p = szPath; *p; p = AnsiNext(p))
      if (*p == '\\') cut = p;
    *cut = 0;
  }
  BOOL fits = lstrlen(szPath) < (int)sizeof(info->SourceDir);
  lstrcpyn(info->SourceDir, szPath, sizeof(info->SourceDir));
  JoinPath(info->InfoPath, info->SourceDir, ResString(IDS_INFOFILE));
  return fits;
}

WORD CheckInfoVersion(LPCSTR path) {
  char szVersion[10];
  GetPrivateProfileString(szSection, "VersionNumber", "-1", szVersion, sizeof(szVersion), path);
  if (lstrcmp(szVersion, "-1") == 0) return 1;
  if (lstrcmp(szVersion, VERSION_TEXT) == 0) return 3;
  return 2;
}

BOOL ParseFileLine(LPCSTR text, INSTALLINFO FAR* info, int index) {
  while (*text == ',') text++;
  LPCSTR comma = text;
  while (*comma && *comma != ',') comma++;
  int length = (int)(comma - text);
  char szName[VALUE_BUFFER];
  lstrcpyn(szName, text, length + 1);
  lstrcpyn(info->FileNames[index], szName, sizeof(info->FileNames[index]));
  info->FileSizes[index] = *comma ? TextToLong(comma + 1) : 0;
  return *comma == ',' && length <= 12 && IsPlainFileName(szName);
}

BOOL ReadInstallInfo(INSTALLINFO FAR* info) {
  LPCSTR path = info->InfoPath;
  char szValue[VALUE_BUFFER];
  BOOL safe = TRUE;
  WORD sum = 0;

  sum += ReadKey(path, "VersionNumber", "-1", szValue, VALUE_BUFFER);
  sum += ReadKey(path, "DefaultDestDir", "-1", info->DestDir, sizeof(info->DestDir));
  sum += ReadKey(path, "AppName", "-1", info->AppName, sizeof(info->AppName));
  sum += ReadKey(path, "AppExecName", "-1", info->AppExecName, sizeof(info->AppExecName));
  safe &= IsPlainFileName(info->AppExecName) && !ValueLongerThan(path, "AppExecName", 12);
  sum += ReadKey(path, "NumSourceFiles", "-1", szValue, VALUE_BUFFER);
  info->NumSourceFiles = (short)TextToLong(szValue);
  if (info->NumSourceFiles > MAX_INSTALL_FILES) {
    info->NumSourceFiles = MAX_INSTALL_FILES;
    safe = FALSE;
  }
  for (int i = 0; i < info->NumSourceFiles; i++) {
    char szKey[16], szSize[16];
    wsprintf(szKey, "File%d", i);
    GetPrivateProfileString(szSection, szKey, "", szValue, VALUE_BUFFER, path);
    safe &= ParseFileLine(szValue, info, i);
    sum += CrcOfText(info->FileNames[i]);
    wsprintf(szSize, "%ld", info->FileSizes[i]);
    sum += CrcOfText(szSize);
  }
  sum += ReadKey(path, "PMoption", "-1", szValue, VALUE_BUFFER);
  info->PMoption = (BYTE)TextToLong(szValue);
  sum += ReadKey(path, "GroupName", "-1", info->GroupName, sizeof(info->GroupName));
  sum += ReadKey(path, "DefaultGroupPath", "-1", info->GroupPath, sizeof(info->GroupPath));
  sum += ReadKey(path, "GroupCaption", "-1", info->GroupCaption, sizeof(info->GroupCaption));
  sum += ReadKey(path, "SetupAssoc", "", info->SetupAssoc, sizeof(info->SetupAssoc));
  safe &= IsPlainExtension(info->SetupAssoc) && !ValueLongerThan(path, "SetupAssoc", 5);
  sum += ReadKey(path, "ReadMeFile", "", info->ReadMeFile, sizeof(info->ReadMeFile));
  safe &= (info->ReadMeFile[0] == 0 || IsPlainFileName(info->ReadMeFile)) && !ValueLongerThan(path, "ReadMeFile", 12);
  sum += ReadKey(path, "ReadMeCheckSum", "0", szValue, VALUE_BUFFER);
  info->ReadMeCheckSum = (WORD)TextToLong(szValue);

  char szCheck[6];
  GetPrivateProfileString(szSection, "CheckSum", "-1", szCheck, sizeof(szCheck), path);
  BOOL matches = (WORD)TextToLong(szCheck) == (WORD)(sum + CHECKSUM_ADDEND);
  return matches && safe;
}

BOOL CALLBACK INITDLGPROC(HWND hDlg, UINT msg, WPARAM wParam, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG:
      CentreDialog(hDlg);
      SetTimer(hDlg, INIT_TIMER, INIT_DELAY, NULL);
      return TRUE;
    case WM_TIMER:
      KillTimer(hDlg, INIT_TIMER);
      PostMessage(hDlg, WM_COMMAND, IDM_WZ_START, 0);
      return TRUE;
    case WM_COMMAND:
      switch (wParam) {
        case IDM_WZ_START: {
          BOOL located = LocateInfoFile(&InstallInfo);
          DispatchPendingMessages();
          WORD version = CheckInfoVersion(InstallInfo.InfoPath);
          if (version == 1)
            EndDialog(hDlg, INIT_MISSING);
          else if (version == 2)
            EndDialog(hDlg, INIT_VERSION);
          else if (!ReadInstallInfo(&InstallInfo) || !located)
            EndDialog(hDlg, INIT_FAULT);
          else
            PostMessage(hDlg, WM_COMMAND, IDOK, 0);
          return TRUE;
        }
        case IDOK:
          EndDialog(hDlg, 1);
          return TRUE;
        case IDCANCEL:
          EndDialog(hDlg, 2);
          return TRUE;
      }
      break;
  }
  return FALSE;
}
