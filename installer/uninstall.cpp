// setlark --uninstall NAME removes what the install record of NAME lists
// (record.cpp), and setlark --list shows the records.
//
// The removal asks once (Remove / Cancel); unattended it removes. It takes
// away, in this order:
// - the association, where it still is this application's: the key goes
//   (or gets back the command it had before), WIN.INI's line goes (or gets
//   back its old value); one that another program has taken over stays;
// - the two items in Program Manager, and the group when the installation
//   made it and it is empty now; the layer removes their launchers;
// - the installed files that are as the installation left them (same size
//   and date-time); a file changed since is kept and named;
// - the directories the installation made, once they are empty;
// - the record.
// Every part goes from the record as soon as it is done, so a removal that
// was interrupted, or that could not do everything, can be run again and
// finishes the work. A record that names a file or directory outside its
// destination directory, a destination that is a drive's root or the
// Windows directory (or holds it or lies in it), or a value that is not in
// the form Setlark writes, is refused and nothing is removed.
#include <dde.h>
#include <dos.h>
#include <shellapi.h>

#include "paths.h"
#include "setlark.h"
#include "setlark_ids.h"
#include "text_resources.h"

#define RECORD_TEXT 256
#define KEY_LIST 4096                                       // the keys of a record section
#define KEPT_BUFFER (MAX_KEPT_SHOWN * MESSAGE_BUFFER + 32)  // the summary's list of what was kept
#define ASK_BUFFER 400                                      // the question's list of what goes
#define UN_TIMER 1
#define UN_DELAY 5000  // ms that a silent Program Manager may take

char UninstallName[40];
WORD ListRecords;
static WORD UninstallAsked;  // the command line held --uninstall

static char KeptText[KEPT_BUFFER];  // what was kept, one line each
static int KeptCount;               // the parts kept, named or not
static WORD Unfinished;             // the record still lists work not done

static BOOL StartsWord(LPCSTR text, LPCSTR word, LPCSTR FAR* rest) {
  int n = lstrlen(word);
  char szHead[16];
  lstrcpyn(szHead, text, n + 1);
  if (lstrcmp(szHead, word) != 0 || (text[n] && text[n] != ' ' && text[n] != '\t' && text[n] != '=')) return FALSE;
  *rest = text + n + (text[n] == '=' ? 1 : 0);
  return TRUE;
}

BOOL TakeProgramOption(LPCSTR cmdLine) {
  UninstallName[0] = 0;
  ListRecords = UninstallAsked = 0;
  while (*cmdLine == ' ' || *cmdLine == '\t') cmdLine++;
  LPCSTR rest;
  if (StartsWord(cmdLine, "--list", &rest)) {
    ListRecords = 1;
    return TRUE;
  }
  if (!StartsWord(cmdLine, "--uninstall", &rest)) return FALSE;
  UninstallAsked = 1;
  while (*rest == ' ' || *rest == '\t') rest++;
  lstrcpyn(UninstallName, rest, sizeof(UninstallName));
  int len = lstrlen(UninstallName);
  for (; len > 0 && (UninstallName[len - 1] == ' ' || UninstallName[len - 1] == '\t'); len--)
    UninstallName[len - 1] = 0;
  // A name in double quotes, as a DOS command line gives one with blanks.
  if (len >= 2 && UninstallName[0] == '"' && UninstallName[len - 1] == '"') {
    for (int i = 0; i < len - 2; i++) UninstallName[i] = UninstallName[i + 1];
    UninstallName[len - 2] = 0;
  }
  return TRUE;
}

WORD StartCommand(void) {
  if (ListRecords) return WZ_LIST;
  return UninstallAsked ? WZ_UNINSTALL : WZ_INIT;
}

// --- the record ----------------------------------------------------------------

static void GetValue(LPCSTR section, LPCSTR key, LPSTR value, int size) {
  GetPrivateProfileString(section, key, "", value, size, RecordPath);
}

static void Forget(LPCSTR section, LPCSTR key) { WritePrivateProfileString(section, key, NULL, RecordPath); }

// The summary names the first MAX_KEPT_SHOWN parts kept; the rest it counts
// (KeptSummary).
static void NoteKept(WORD number, LPCSTR what) {
  if (++KeptCount > MAX_KEPT_SHOWN) return;
  char szLine[MESSAGE_BUFFER];
  FormatEntryText(szLine, sizeof(szLine), number, what, "");
  lstrcat(KeptText, szLine);
  lstrcat(KeptText, "\r");
}

static void KeptSummary(void) {
  if (KeptCount <= MAX_KEPT_SHOWN) return;
  char szLine[MESSAGE_BUFFER];
  wsprintf(szLine, ResString(IDS_UNMORE), KeptCount - MAX_KEPT_SHOWN);
  lstrcat(KeptText, szLine);
}

// "SIZE,YYYY-MM-DD HH:MM:SS" as RecordFile writes it, into the size and the
// DOS date and time. 0 when the text is not in that form.
static BOOL ParseStamp(LPCSTR text, long FAR* size, unsigned FAR* date, unsigned FAR* time) {
  long value[7] = {0, 0, 0, 0, 0, 0, 0};
  static const char kAfter[] = ",-- ::";
  int field = 0, digits = 0;
  for (LPCSTR p = text;; p++) {
    if (*p >= '0' && *p <= '9' && digits < 9) {
      value[field] = value[field] * 10 + (*p - '0');
      digits++;
      continue;
    }
    if (!digits) return FALSE;
    if (field == 6) {
      if (*p) return FALSE;
      break;
    }
    if (*p != kAfter[field]) return FALSE;
    field++;
    digits = 0;
  }
  if (value[1] < 1980 || value[1] > 2107 || value[2] < 1 || value[2] > 12 || value[3] < 1 || value[3] > 31 ||
      value[4] > 23 || value[5] > 59 || value[6] > 59 || value[6] % 2)
    return FALSE;
  *size = value[0];
  *date = (unsigned)(((value[1] - 1980) << 9) | (value[2] << 5) | value[3]);
  *time = (unsigned)((value[4] << 11) | (value[5] << 5) | (value[6] / 2));
  return TRUE;
}

// A full DOS path, "X:\" and names, without "." or ".." parts, empty
// parts, wildcards or "/".
static BOOL IsPlainPath(LPCSTR path) {
  if (!IsCharAlpha(path[0]) || path[1] != ':' || path[2] != '\\' || !path[3]) return FALSE;
  for (LPCSTR p = path + 2; *p; p++) {
    if (*p == '/' || *p == '*' || *p == '?') return FALSE;
    if (*p == '\\' && (p[1] == '\\' || p[1] == '.' || p[1] == 0)) return FALSE;
  }
  return TRUE;
}

// Whether `path` lies below `dir`.
static BOOL IsInside(LPCSTR path, LPCSTR dir) {
  int n = lstrlen(dir);
  if (n == 0 || lstrlen(path) <= n + 1 || path[n] != '\\') return FALSE;
  char szHead[PATH_BUFFER];
  lstrcpyn(szHead, path, n + 1);
  return lstrcmpi(szHead, dir) == 0;
}

// The record's keys of `section`, each ending in a NUL, then a second NUL.
static void Keys(LPCSTR section, LPSTR keys) { GetPrivateProfileString(section, NULL, "", keys, KEY_LIST, RecordPath); }

// Checks every value the removal acts on; 0 and the offending text in
// `bad` (MESSAGE_BUFFER bytes) when one is not as Setlark writes it or
// lies outside the destination.
static BOOL CheckRecord(LPSTR dest, LPSTR bad) {
  char szWinDir[PATH_BUFFER], szKeys[KEY_LIST], szValue[RECORD_TEXT];
  GetWindowsDirectory(szWinDir, sizeof(szWinDir));
  GetValue("Setlark", "DestDir", dest, PATH_BUFFER);
  lstrcpyn(bad, dest, MESSAGE_BUFFER);
  if (!IsPlainPath(dest) || lstrcmpi(dest, szWinDir) == 0 || IsInside(dest, szWinDir) || IsInside(szWinDir, dest))
    return FALSE;
  Keys("Files", szKeys);
  for (LPSTR key = szKeys; *key; key += lstrlen(key) + 1) {
    long size;
    unsigned date, time;
    lstrcpyn(bad, key, MESSAGE_BUFFER);
    GetValue("Files", key, szValue, sizeof(szValue));
    if (!IsPlainPath(key) || !IsInside(key, dest) || !ParseStamp(szValue, &size, &date, &time)) return FALSE;
  }
  Keys("Directories", szKeys);
  for (LPSTR key = szKeys; *key; key += lstrlen(key) + 1) {
    lstrcpyn(bad, key, MESSAGE_BUFFER);
    if (!IsPlainPath(key) || (lstrcmpi(key, dest) != 0 && !IsInside(key, dest))) return FALSE;
  }
  GetValue("Association", "Extension", szValue, sizeof(szValue));
  lstrcpyn(bad, szValue, MESSAGE_BUFFER);
  if (lstrlen(szValue) > 5) return FALSE;
  for (LPSTR p = szValue; *p; p++)
    if (!IsCharAlphaNumeric(*p)) return FALSE;
  bad[0] = 0;
  return TRUE;
}

// --- the association -----------------------------------------------------------

// The association goes where it is still this application's; where the
// installation replaced another one, that one comes back.
static void RemoveAssociation(void) {
  char szExt[8], szKey[40], szOurs[RECORD_TEXT], szBefore[RECORD_TEXT], szNow[RECORD_TEXT];
  GetValue("Association", "Extension", szExt, sizeof(szExt));
  if (!szExt[0]) return;
  wsprintf(szKey, "%s\\shell\\open\\command", (LPSTR)szExt);
  if (WindowsVersion >= 0x030A) {
    SHELLREGISTRY reg;
    if (!OpenShellRegistry(&reg)) {
      NoteKept(IDS_UNNOTREMOVED, szKey);
      Unfinished = 1;
      return;
    }
    GetValue("Association", "Command", szOurs, sizeof(szOurs));
    GetValue("Association", "PreviousCommand", szBefore, sizeof(szBefore));
    LONG size = sizeof(szNow);
    if (reg.queryValue(HKEY_CLASSES_ROOT, szKey, szNow, &size) == ERROR_SUCCESS && lstrcmpi(szNow, szOurs) == 0) {
      if (szBefore[0])
        reg.setValue(HKEY_CLASSES_ROOT, szKey, REG_SZ, szBefore, (DWORD)lstrlen(szBefore));
      else if (GetPrivateProfileInt("Association", "KeyExisted", 1, RecordPath) == 0)
        reg.deleteKey(HKEY_CLASSES_ROOT, szExt);
      else
        reg.deleteKey(HKEY_CLASSES_ROOT, szKey);
    }
    CloseShellRegistry(&reg);
  }
  GetValue("Association", "WinIni", szOurs, sizeof(szOurs));
  GetValue("Association", "PreviousWinIni", szBefore, sizeof(szBefore));
  GetProfileString(ResString(IDS_EXTENSIONS), szExt, "", szNow, sizeof(szNow));
  if (szNow[0] && lstrcmpi(szNow, szOurs) == 0)
    WriteProfileString(ResString(IDS_EXTENSIONS), szExt, szBefore[0] ? szBefore : NULL);
  Forget("Association", NULL);
}

// --- Program Manager -----------------------------------------------------------

static PMCONV RemoveConv;
static BOOL Answered, Accepted, TimedOut;

// Sends one command and waits for its answer (or for UN_DELAY); TRUE when
// Program Manager carried it out.
static BOOL Execute(HWND hDlg, LPCSTR const* parts, int count) {
  Answered = Accepted = TimedOut = FALSE;
  PostProgmanCommand(RemoveConv.server, hDlg, parts, count);
  SetTimer(hDlg, UN_TIMER, UN_DELAY, NULL);
  MSG msg;
  while (!Answered && !TimedOut && RemoveConv.server) {
    if (!GetMessage(&msg, 0, 0, 0)) {
      PostQuitMessage((int)msg.wParam);  // for the run's own loop
      break;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  KillTimer(hDlg, UN_TIMER);
  return Answered && Accepted;
}

// Whether the group file holds no item any more.
static BOOL GroupIsEmpty(LPCSTR file) {
  char szSections[KEY_LIST], szHead[5];
  GetPrivateProfileString(NULL, NULL, "", szSections, sizeof(szSections), file);
  for (LPSTR s = szSections; *s; s += lstrlen(s) + 1) {
    lstrcpyn(szHead, s, sizeof(szHead));
    if (lstrcmpi(szHead, "Item") == 0) return FALSE;
  }
  return TRUE;
}

// 1 when the items are gone (also when the group is), 0 when no Program
// Manager answered.
static int RemoveItems(HWND hDlg) {
  char szGroup[MESSAGE_BUFFER], szItem[MESSAGE_BUFFER], szRemove[MESSAGE_BUFFER], szFile[PATH_BUFFER];
  GetValue("Group", "Name", szGroup, sizeof(szGroup));
  GetValue("Group", "Item", szItem, sizeof(szItem));
  GetValue("Group", "Uninstall", szRemove, sizeof(szRemove));
  InitiateProgman(hDlg, &RemoveConv);
  if (!RemoveConv.server) return 0;
  LPCSTR show[] = {"[ShowGroup(", szGroup, ",1)]"};
  if (Execute(hDlg, show, 3)) {
    // An item that is gone already (a removal run again) is refused; the
    // rest goes on.
    LPCSTR item[] = {"[DeleteItem(", szItem, ")]"};
    LPCSTR remove[] = {"[DeleteItem(", szRemove, ")]"};
    if (szItem[0]) Execute(hDlg, item, 3);
    if (szRemove[0]) Execute(hDlg, remove, 3);
    LPCSTR drop[] = {"[DeleteGroup(", szGroup, ")]"};
    if (GetPrivateProfileInt("Group", "Created", 0, RecordPath) == 1 && FindGroupFile(szGroup, szFile) &&
        GroupIsEmpty(szFile))
      Execute(hDlg, drop, 3);
  }
  int answered = RemoveConv.server != 0;
  TerminateProgman(hDlg, &RemoveConv);
  return answered;
}

BOOL CALLBACK UNGROUPDLGPROC(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG: {
      char szText[PANEL_BUFFER];
      FormatPanelText(szText, IDS_UNREMOVING, UninstallName, "");
      SetDlgItemText(hDlg, IDC_WZ_TEXT, szText);
      RemoveConv.server = 0;
      RemoveConv.initiating = FALSE;
      CentreDialog(hDlg);
      PostMessage(hDlg, WM_COMMAND, IDM_STEP_START, 0);
      return TRUE;
    }
    case WM_DDE_ACK:
      if (!OnInitiateAck(hDlg, &RemoveConv, wParam, lParam)) {
        Answered = TRUE;
        Accepted = (LOWORD(lParam) & DDE_FACK) != 0;
        GlobalFree((HGLOBAL)HIWORD(lParam));
      }
      return TRUE;
    case WM_DDE_TERMINATE:
      if ((HWND)wParam == RemoveConv.server) {
        RemoveConv.server = 0;
        PostMessage((HWND)wParam, WM_DDE_TERMINATE, (WPARAM)hDlg, 0);
      }
      return TRUE;
    case WM_TIMER: TimedOut = TRUE; return TRUE;
    case WM_COMMAND:
      if (wParam == IDM_STEP_START) {
        EndDialog(hDlg, RemoveItems(hDlg));
        return TRUE;
      }
      break;
  }
  return FALSE;
}

static void RemoveGroupItems(HWND hwnd) {
  char szGroup[MESSAGE_BUFFER];
  GetValue("Group", "Name", szGroup, sizeof(szGroup));
  if (!szGroup[0]) return;
  if (RunWizardDialog(hwnd, "UnGroup", UNGROUPDLGPROC, 0) != 1) {
    NoteKept(IDS_UNNOPM, szGroup);
    Unfinished = 1;
    return;
  }
  Forget("Group", NULL);
  Forget("Host", "Launcher");
  Forget("Host", "UninstallLauncher");
}

// --- files and directories -----------------------------------------------------

static void RemoveFiles(void) {
  char szKeys[KEY_LIST], szValue[RECORD_TEXT];
  Keys("Files", szKeys);
  for (LPSTR key = szKeys; *key; key += lstrlen(key) + 1) {
    long size;
    unsigned date, time;
    GetValue("Files", key, szValue, sizeof(szValue));
    ParseStamp(szValue, &size, &date, &time);
    struct find_t f;
    if (_dos_findfirst(key, 0, &f) == 0) {
      if ((long)f.size != size || f.wr_date != date || f.wr_time != time) {
        NoteKept(IDS_UNCHANGED, key);  // the user's own now
      } else if (_unlink(key) != 0) {
        NoteKept(IDS_UNNOTREMOVED, key);
        Unfinished = 1;
        continue;
      }
    }
    Forget("Files", key);
  }
}

// The directories, deepest first, each once it is empty.
static void RemoveDirectories(void) {
  char szKeys[KEY_LIST];
  Keys("Directories", szKeys);
  for (;;) {
    LPSTR deepest = NULL;
    for (LPSTR key = szKeys; *key; key += lstrlen(key) + 1)
      if (key[0] != '*' && (!deepest || lstrlen(key) > lstrlen(deepest))) deepest = key;
    if (!deepest) return;
    struct find_t f;
    if (_rmdir(deepest) == 0 || _dos_findfirst(deepest, _A_SUBDIR, &f) != 0) {
      Forget("Directories", deepest);
    } else {
      // What keeps it is the user's, unless a file could not be removed:
      // then a later run tries again.
      NoteKept(IDS_UNNOTEMPTY, deepest);
      if (!Unfinished) Forget("Directories", deepest);
    }
    deepest[0] = '*';  // done with it
  }
}

// --- the question ----------------------------------------------------------------

static void AddLine(LPSTR list, LPCSTR line) {
  if (lstrlen(list) + lstrlen(line) + 2 > ASK_BUFFER) return;
  lstrcat(list, line);
  lstrcat(list, "\r");
}

// What the removal takes away, one line each.
static void DescribeRemoval(LPSTR list, LPCSTR dest) {
  char szKeys[KEY_LIST], szLine[MESSAGE_BUFFER], szValue[RECORD_TEXT];
  list[0] = 0;
  int files = 0;
  Keys("Files", szKeys);
  for (LPSTR key = szKeys; *key; key += lstrlen(key) + 1) files++;
  if (files) {
    wsprintf(szLine, ResString(IDS_UNFILES), files, (LPSTR)dest);
    AddLine(list, szLine);
  }
  Keys("Directories", szKeys);
  if (szKeys[0]) AddLine(list, ResString(IDS_UNDIRS));
  GetValue("Group", "Name", szValue, sizeof(szValue));
  if (szValue[0]) {
    FormatEntryText(szLine, sizeof(szLine), IDS_UNITEMS, szValue, "");
    AddLine(list, szLine);
    if (GetPrivateProfileInt("Group", "Created", 0, RecordPath) == 1) {
      FormatEntryText(szLine, sizeof(szLine), IDS_UNGROUP, szValue, "");
      AddLine(list, szLine);
    }
  }
  GetValue("Association", "Extension", szValue, sizeof(szValue));
  if (szValue[0]) {
    FormatEntryText(szLine, sizeof(szLine), IDS_UNASSOC, szValue, "");
    AddLine(list, szLine);
  }
  Keys("Host", szKeys);
  if (szKeys[0]) AddLine(list, ResString(IDS_UNHOST));
}

// The text to show is the creation parameter; Remove (in UnKept, OK) ends
// the panel with IDOK, Cancel with IDCANCEL: the question's own handling.
BOOL CALLBACK UNINSTALLDLGPROC(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  return QUERYDLGPROC(hDlg, msg, wParam, lParam);
}

void StepUninstall(HWND hwnd) {
  KeptText[0] = 0;
  KeptCount = 0;
  Unfinished = 0;
  lstrcpyn(InstallInfo.AppName, UninstallName, sizeof(InstallInfo.AppName));
  InvalidateRect(hwnd, NULL, TRUE);  // the title names the application
  if (!UninstallName[0] || !FindRecord(UninstallName, RecordPath)) {
    EndRun(hwnd, RUN_NOTDONE, UninstallName[0] ? IDS_UNNORECORD : IDS_UNNONAME, UninstallName, "");
    return;
  }
  char szDest[PATH_BUFFER], szBad[MESSAGE_BUFFER];
  if (!CheckRecord(szDest, szBad)) {
    EndRun(hwnd, RUN_NOTDONE, IDS_UNDAMAGED, RecordPath, szBad);
    return;
  }
  char szList[ASK_BUFFER], szText[PANEL_BUFFER];
  DescribeRemoval(szList, szDest);
  FormatPanelText(szText, IDS_UNASK, UninstallName, szList);
  if (RunWizardDialog(hwnd, "Uninstall", UNINSTALLDLGPROC, (LPARAM)(LPCSTR)szText) != IDOK) {
    EndRun(hwnd, RUN_NOTDONE, IDS_UNCANCELLED, UninstallName, "");
    return;
  }
  RemoveAssociation();
  RemoveGroupItems(hwnd);
  RemoveFiles();
  RemoveDirectories();
  Forget("Host", NULL);
  if (!Unfinished) _unlink(RecordPath);
  if (!KeptCount) {
    EndRun(hwnd, RUN_DONE, IDS_UNDONE, UninstallName, "");
    return;
  }
  // The list of what was kept has a panel of the question's size.
  KeptSummary();
  FormatPanelText(szText, IDS_UNKEPT, UninstallName, KeptText);
  RunWizardDialog(hwnd, "UnKept", UNINSTALLDLGPROC, (LPARAM)(LPCSTR)szText);
  EndRun(hwnd, RUN_STEPFAILED, IDS_UNKEPT, UninstallName, KeptText, FALSE);
}

void StepList(HWND hwnd) {
  char szWinDir[PATH_BUFFER], szPattern[PATH_BUFFER], szList[PANEL_BUFFER];
  char szName[sizeof(InstallInfo.AppName)], szDest[PATH_BUFFER], szLine[MESSAGE_BUFFER];
  GetWindowsDirectory(szWinDir, sizeof(szWinDir));
  JoinPath(szPattern, szWinDir, "*.SLR");
  szList[0] = 0;
  struct find_t f;
  for (unsigned rc = _dos_findfirst(szPattern, 0, &f); rc == 0; rc = _dos_findnext(&f)) {
    JoinPath(RecordPath, szWinDir, f.name);
    GetValue("Setlark", "Name", szName, sizeof(szName));
    GetValue("Setlark", "DestDir", szDest, sizeof(szDest));
    if (!szName[0]) continue;
    BOOL complete = GetPrivateProfileInt("Setlark", "Complete", 0, RecordPath) == 1;
    FormatEntryText(szLine, sizeof(szLine), complete ? IDS_UNLISTENTRY : IDS_UNLISTPART, szName, szDest);
    if (lstrlen(szList) + lstrlen(szLine) + 2 > (int)sizeof(szList)) break;
    lstrcat(szList, szLine);
    lstrcat(szList, "\r");
  }
  RecordPath[0] = 0;
  if (szList[0])
    EndRun(hwnd, RUN_DONE, IDS_UNLIST, szList, "");
  else
    EndRun(hwnd, RUN_DONE, IDS_UNLISTNONE, "", "");
}
