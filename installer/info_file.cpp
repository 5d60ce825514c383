// The information file SETLARK.INF: finding it, its version, reading it
// into InstallInfo with its checksum, and the INIT panel that does this.
//
// The file comes from whoever made the distribution, so besides the
// checksum the values must keep the record's limits and be safe where they
// go. Over-long values are cut to their fields as for any profile value;
// what is refused as faulty is only what the record cannot hold or what
// would do harm:
// - more than 20 files, a file line without a name or a comma, a name
//   longer than 12 characters, a size that does not fit 32 bits signed;
// - a file name (File lines, ReadMeFile, AppExecName's program) that is not
//   a plain 8.3 name: any character DOS allows in a name, but no drive,
//   directory or wildcard;
// - AppExecName: the program is the text up to the first blank, the rest
//   its arguments, which may hold no control characters (they go on the
//   command lines of the group item and the association);
// - SetupAssoc: a backslash (it would nest registry keys), "[", "]", "=",
//   ";", blanks or control characters (they would break WIN.INI's
//   [Extensions] line);
// - an installer directory longer than 66 characters, and a file whose
//   keys stand outside a proper [Setlark] header.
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
// Overlong numbers wrap, so their low bits are those of 32-bit arithmetic;
// *fits (when given) is cleared when the number does not fit 32 bits
// signed.
static long TextToLong(LPCSTR text, BOOL* fits = NULL) {
  while (*text == ' ' || *text == '\t') text++;
  BOOL negative = FALSE;
  if (*text == '-' || *text == '+') negative = *text++ == '-';
  unsigned long value = 0, magnitude = 0;  // magnitude stops past 2^31
  for (; *text >= '0' && *text <= '9'; text++) {
    value = value * 10 + (unsigned long)(*text - '0');
    if (magnitude <= 0x80000000UL) magnitude = magnitude * 10 + (unsigned long)(*text - '0');
  }
  if (fits && magnitude > (negative ? 0x80000000UL : 0x7FFFFFFFUL)) *fits = FALSE;
  return (long)(negative ? 0 - value : value);
}

static WORD CrcOfText(LPCSTR text) { return Crc16((const BYTE FAR*)text, (WORD)lstrlen(text)); }

// Reads `key` (cut to capacity - 1 characters) and returns its CRC.
static WORD ReadKey(LPCSTR path, LPCSTR key, LPCSTR def, LPSTR value, int capacity) {
  GetPrivateProfileString(szSection, key, def, value, capacity, path);
  return CrcOfText(value);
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

static BOOL IsControl(BYTE c) { return c < ' ' || c == 0x7F; }

int ProgramNameLength(LPCSTR execName) {
  int n = 0;
  while (execName[n] && execName[n] != ' ') n++;
  return n;
}

// AppExecName: a plain 8.3 program name, then perhaps a blank and its
// arguments, without control characters.
static BOOL IsProgramCommand(LPCSTR execName) {
  char szProgram[13];
  int n = ProgramNameLength(execName);
  if (n >= (int)sizeof(szProgram)) return FALSE;
  lstrcpyn(szProgram, execName, n + 1);
  for (LPCSTR p = execName + n; *p; p++)
    if (IsControl((BYTE)*p)) return FALSE;
  return IsPlainFileName(szProgram);
}

// SetupAssoc: nothing that would nest registry keys or break WIN.INI's
// "EXT=command" line.
static BOOL IsSafeExtension(LPCSTR ext) {
  static const char szUnsafe[] = "\\[]=; ";
  for (LPCSTR p = ext; *p; p++) {
    if (IsControl((BYTE)*p)) return FALSE;
    for (LPCSTR u = szUnsafe; *u; u++)
      if (*p == *u) return FALSE;
  }
  return TRUE;
}

// Whether the file has a VersionNumber line although its [Setlark] section
// has none: its keys stand under a damaged header, or under none.
static BOOL HasStrayVersionLine(LPCSTR path) {
  static const char szKey[] = "versionnumber";
  char szProbe[4];
  GetPrivateProfileString(szSection, "VersionNumber", "", szProbe, sizeof(szProbe), path);
  if (szProbe[0]) return FALSE;  // there, with the value "-1"
  HFILE file = _lopen(path, OF_READ);
  if (file == HFILE_ERROR) return FALSE;
  // A line is matched as it streams past: `at` counts the key's characters
  // seen at the start of the line (after blanks), -1 once the line cannot
  // be one, KEY_SEEN after the key and while blanks follow it.
  const int KEY_SEEN = (int)sizeof(szKey) - 1;
  BYTE buffer[512];
  int at = 0;
  BOOL found = FALSE;
  UINT got;
  while (!found && (got = _lread(file, buffer, sizeof(buffer))) != 0 && got != (UINT)HFILE_ERROR) {
    for (UINT i = 0; i < got && !found; i++) {
      char c = (char)buffer[i];
      if (c == '\r' || c == '\n') {
        at = 0;
      } else if (at < 0) {
        // the rest of a line that is not the key
      } else if (c == ' ' || c == '\t') {
        if (at != 0 && at != KEY_SEEN) at = -1;
      } else if (at == KEY_SEEN) {
        found = c == '=';
        at = -1;
      } else {
        at = (c | 0x20) == szKey[at] ? at + 1 : -1;
      }
    }
  }
  _lclose(file);
  return found;
}

BOOL LocateInfoFile(INSTALLINFO FAR* info) {
  // A buffer larger than any path the record keeps, so that a longer one
  // is seen as such rather than cut into another directory.
  char szPath[PATH_BUFFER * 4];
  BOOL full = TRUE;
  if (CommandSource[0]) {
    lstrcpyn(szPath, CommandSource, sizeof(szPath));
  } else {
    full = GetModuleFileName(AppInstance, szPath, sizeof(szPath)) < (int)sizeof(szPath) - 1;
    LPSTR cut = szPath;
    for (LPSTR p = szPath; *p; p = AnsiNext(p))
      if (*p == '\\') cut = p;
    *cut = 0;
  }
  BOOL fits = lstrlen(szPath) < (int)sizeof(info->SourceDir) && full;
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
  BOOL fits = TRUE;
  info->FileSizes[index] = *comma ? TextToLong(comma + 1, &fits) : 0;
  if (!fits) info->FileSizes[index] = 0;
  return *comma == ',' && fits && length <= 12 && IsPlainFileName(szName);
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
  safe &= IsProgramCommand(info->AppExecName);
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
  safe &= IsSafeExtension(info->SetupAssoc);
  sum += ReadKey(path, "ReadMeFile", "", info->ReadMeFile, sizeof(info->ReadMeFile));
  safe &= info->ReadMeFile[0] == 0 || IsPlainFileName(info->ReadMeFile);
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
          // Where the directory does not fit the record, the path names
          // another file: the distribution is faulty, not incomplete.
          WORD version = located ? CheckInfoVersion(InstallInfo.InfoPath) : 0;
          if (version == 1 && !HasStrayVersionLine(InstallInfo.InfoPath))
            EndDialog(hDlg, INIT_MISSING);
          else if (version == 2)
            EndDialog(hDlg, INIT_VERSION);
          else if (version != 3 || !ReadInstallInfo(&InstallInfo))
            EndDialog(hDlg, INIT_FAULT);
          else
            PostMessage(hDlg, WM_COMMAND, IDOK, 0);
          return TRUE;
        }
        case IDOK: EndDialog(hDlg, 1); return TRUE;
        case IDCANCEL: EndDialog(hDlg, 2); return TRUE;
      }
      break;
  }
  return FALSE;
}
