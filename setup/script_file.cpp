// Script files: the reader, the writer and the file-name rule.
#include "script_file.h"

#include "checks.h"
#include "disk_error.h"
#include "paths.h"
#include "script_state.h"
#include "setup_ids.h"
#include "text_resources.h"

static const char szSection[] = "Tavrin";
static const char szBadNameChars[] = " <>=|/[],:;\\+{}!";

// The message box's texts are shortened in place and may grow by four
// characters, so they are copied into buffers of this size first.
#define MESSAGE_TEXT 80

// Shows message `number` with a copy of `text` (cut to fit the buffer; the
// box shortens long texts anyway) and an empty second text.
static int ShowTextMessage(HWND owner, WORD number, LPCSTR text, WORD upperCase, WORD style) {
  char szFirst[MESSAGE_TEXT];
  char szSecond[MESSAGE_TEXT] = "";
  lstrcpyn(szFirst, text, sizeof(szFirst));
  return MessageBoxFmt(owner, number, szFirst, szSecond, upperCase, style);
}

// Reads key `key` (a string-table entry) of the script file `path`.
static int ReadScriptKey(LPCSTR path, WORD key, LPCSTR defaultText, LPSTR value, int size) {
  return GetPrivateProfileString(szSection, ResString(key), defaultText, value, size, path);
}

static BOOL WriteScriptKey(LPCSTR path, WORD key, LPCSTR value) {
  return WritePrivateProfileString(szSection, ResString(key), value, path);
}

short ReadScriptNumber(LPCSTR text) {
  WORD value = 0;
  BOOL negative = FALSE;
  while (*text == ' ' || *text == '\t') text++;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  for (; *text >= '0' && *text <= '9'; text++) value = (WORD)(value * 10 + (*text - '0'));
  if (negative) value = (WORD)(0 - value);
  return (short)value;
}

WORD ReadScriptVersion(LPCSTR text, short FAR* major) {
  short parts[2] = {0, 0};
  int found = 0;
  // Pieces between full stops; empty pieces are skipped.
  while (*text && found < 2) {
    if (*text == '.') {
      text++;
      continue;
    }
    parts[found++] = ReadScriptNumber(text);
    while (*text && *text != '.') text++;
  }
  *major = parts[0];
  return (WORD)(((WORD)parts[0] << 8) | (WORD)parts[1]);
}

int CheckScriptFile(HWND owner, LPCSTR path) {
  char szVersion[6];
  short major;
  GetPrivateProfileString(szSection, ResString(IDS_KEY_VERSION), "-1.00", szVersion, sizeof(szVersion), path);
  WORD version = ReadScriptVersion(szVersion, &major);
  if (major < 0) {
    ShowTextMessage(owner, IDS_NOTSCRIPT, path, 1, MB_OK);
    return 0;
  }
  if (version < SCRIPT_VERSION && ShowTextMessage(owner, IDS_OLDERSCRIPT, path, 1, MB_YESNO) == IDNO) return 0;
  if (version > SCRIPT_VERSION && ShowTextMessage(owner, IDS_NEWERSCRIPT, path, 1, MB_YESNO) == IDNO) return 0;
  return 1;
}

int ValidateFileName(HWND owner, LPCSTR name) {
  int length = lstrlen(name);
  LPCSTR firstStop = NULL;
  LPCSTR lastStop = NULL;
  for (LPCSTR p = name; *p; p++)
    if (*p == '.') {
      if (!firstStop) firstStop = p;
      lastStop = p;
    }
  WORD problem = 0;
  if (length > 13)
    problem = IDS_NAMETOOLONG;
  else if (length == 0)
    problem = IDS_NONAME;
  else if (!firstStop && length > 8)
    problem = IDS_FIRSTPART8;
  else if (firstStop && firstStop != lastStop)
    problem = IDS_TOOMANYSTOPS;
  else if (firstStop && firstStop - name > 8)
    problem = IDS_FIRSTPARTLONG;
  else if (firstStop && lstrlen(firstStop + 1) > 3)
    problem = IDS_SECONDPARTLONG;
  else
    for (LPCSTR p = name; *p && !problem; p++)
      for (LPCSTR bad = szBadNameChars; *bad; bad++)
        if (*p == *bad) problem = IDS_BADNAMECHAR;
  if (!problem) return 1;
  ShowTextMessage(owner, problem, name, 1, MB_OK);
  return 0;
}

// ParseMaskList, and when `cut` is set (the value filled the reader's
// buffer, so it may go on in the file) a list that parses is refused as
// one holding more masks than the reader can take back.
static int ParseMaskListRead(HWND owner, LPCSTR text, WORD list, BOOL cut) {
  char masks[MAX_MASKS][MASK_SIZE];
  char szPiece[MESSAGE_TEXT];
  int count = 0;
  if (!*text) return 1;
  while (*text) {
    if (*text == ',') {
      text++;
      continue;
    }
    // One piece up to the next comma; a piece too long for the buffer is
    // too long for a mask as well, and keeps enough of itself to say so.
    int length = 0;
    while (text[length] && text[length] != ',') length++;
    lstrcpyn(szPiece, text, length + 1 < (int)sizeof(szPiece) ? length + 1 : (int)sizeof(szPiece));
    text += length;
    for (LPSTR p = szPiece; *p; p++)
      if (*p >= 'a' && *p <= 'z') *p = (char)(*p - 'a' + 'A');
    if (!ValidateFileName(owner, szPiece)) return 0;
    if (count == MAX_MASKS) {  // a twenty-first mask
      cut = TRUE;
      break;
    }
    lstrcpyn(masks[count++], szPiece, MASK_SIZE);
  }
  if (cut) {
    char szKind[MESSAGE_TEXT];
    char szScript[MESSAGE_TEXT];
    lstrcpyn(szKind, ResString(list ? IDS_EXCLUDE : IDS_INCLUDE), sizeof(szKind));
    lstrcpyn(szScript, ScriptPath, sizeof(szScript));
    MessageBoxFmt(owner, IDS_TOOMANYSCRIPTMASKS, szKind, szScript, 0, MB_OK);
    return 0;
  }
  char(*target)[MASK_SIZE] = list ? Setup.ExcludeMasks : Setup.IncludeMasks;
  for (int i = 0; i < MAX_MASKS; i++) {
    for (int j = 0; j < MASK_SIZE; j++) target[i][j] = 0;
    if (i < count) lstrcpy(target[i], masks[i]);
  }
  if (list)
    Setup.ExcludeCount = (short)count;
  else
    Setup.IncludeCount = (short)count;
  return 1;
}

int ParseMaskList(HWND owner, LPCSTR text, WORD list) { return ParseMaskListRead(owner, text, list, FALSE); }

int LoadScript(HWND owner) {
  static const WORD initialOptions[SETUP_OPTIONS] = {0, 0, 0, 1, 1};
  char szValue[256];
  char szList[MASK_LIST_READ];
  WORD FAR* options = SetupOptions(&Setup);
  for (WORD i = 0; i < SETUP_OPTIONS; i++) {
    ReadScriptKey(ScriptPath, (WORD)(IDS_KEY_CONFIRMCOPIES + i), "-1", szValue, sizeof(szValue));
    short number = ReadScriptNumber(szValue);
    options[i] = number == -1 ? initialOptions[i] : (WORD)number;
  }
  // A root longer than a root can be is not cut to a different directory:
  // it takes the default, as a missing one does.
  char szRoot[MAX_ROOT + 1];
  for (WORD side = 0; side < 2; side++) {
    LPSTR root = side ? Setup.RecDir2 : Setup.RecDir1;
    ReadScriptKey(ScriptPath, (WORD)(IDS_KEY_RECDIR1 + side), ScriptDir, szRoot, sizeof(szRoot));
    lstrcpyn(root, lstrlen(szRoot) < MAX_ROOT ? szRoot : ScriptDir, MAX_ROOT);
  }
  int length = ReadScriptKey(ScriptPath, IDS_KEY_INCLUDEMASKS, "*.*", szList, sizeof(szList));
  if (!ParseMaskListRead(owner, szList, 0, length >= (int)sizeof(szList) - 1)) return 0;
  length = ReadScriptKey(ScriptPath, IDS_KEY_EXCLUDEMASKS, "", szList, sizeof(szList));
  if (!ParseMaskListRead(owner, szList, 1, length >= (int)sizeof(szList) - 1)) return 0;
  return 1;
}

// The masks joined with commas; masks are at most twelve characters and
// there are at most twenty, so the text fits MASK_LIST_WRITE.
static void JoinMasks(LPSTR text, short count, const char (*masks)[MASK_SIZE]) {
  int used = 0;
  if (count > MAX_MASKS) count = MAX_MASKS;
  for (short i = 0; i < count; i++) {
    if (i) text[used++] = ',';
    for (int j = 0; j < MASK_SIZE - 1 && masks[i][j]; j++) text[used++] = masks[i][j];
  }
  text[used] = 0;
}

BOOL SaveScript(LPCSTR path, const WORD FAR* options, LPCSTR root1, LPCSTR root2, short includeCount,
                short excludeCount, const char (*includeMasks)[MASK_SIZE], const char (*excludeMasks)[MASK_SIZE]) {
  char szValue[MASK_LIST_WRITE];
  wsprintf(szValue, "%d.%d", SCRIPT_VERSION >> 8, SCRIPT_VERSION & 0xFF);
  if (!WriteScriptKey(path, IDS_KEY_VERSION, szValue)) return FALSE;
  for (WORD i = 0; i < SETUP_OPTIONS; i++) {
    wsprintf(szValue, "%d", (int)(short)options[i]);
    if (!WriteScriptKey(path, (WORD)(IDS_KEY_CONFIRMCOPIES + i), szValue)) return FALSE;
  }
  if (!WriteScriptKey(path, IDS_KEY_RECDIR1, root1) || !WriteScriptKey(path, IDS_KEY_RECDIR2, root2)) return FALSE;
  JoinMasks(szValue, includeCount, includeMasks);
  if (!WriteScriptKey(path, IDS_KEY_INCLUDEMASKS, szValue)) return FALSE;
  JoinMasks(szValue, excludeCount, excludeMasks);
  return WriteScriptKey(path, IDS_KEY_EXCLUDEMASKS, szValue);
}

void ReportSaveFailure(HWND owner, LPCSTR path) {
  // The directory (a root keeps its backslash) and the name.
  int cut = -1;
  for (int i = 0; path[i]; i++)
    if (path[i] == '\\') cut = i;
  char szDir[PATH_BUFFER] = "", szName[PATH_BUFFER];
  if (cut >= 0) lstrcpyn(szDir, path, cut == 2 ? cut + 2 : cut + 1);
  lstrcpyn(szName, path + cut + 1, sizeof(szName));
  ReportDiskError(owner, DriveNumber(path, 0), szDir, szName);
}

BOOL SaveSetup(LPCSTR path) {
  return SaveScript(path, SetupOptions(&Setup), Setup.RecDir1, Setup.RecDir2, Setup.IncludeCount, Setup.ExcludeCount,
                    Setup.IncludeMasks, Setup.ExcludeMasks);
}
