// The install record: what an installation put where, so that
// `setlark --uninstall NAME` can take it away again. One profile file per
// application in the Windows directory, NAME.SLR (the name's first eight
// letters and digits, a digit more when another application has that
// file), in a form a person can read:
//
//   [Setlark]      Name, DestDir, Complete (1 once the installation ended well)
//   [Files]        D:\SAMPLE\SAMPLE.EXE=5120,2024-02-01 12:34:56  (size, date-time)
//   [Directories]  D:\SAMPLE=created
//   [Group]        Name, Created (1: the installation made the group), Item, Uninstall
//   [Association]  Extension, Key, Command, WinIni, and what was there before:
//                  KeyExisted, PreviousCommand, PreviousWinIni
//   [Host]         Launcher, UninstallLauncher, MimePackage, MimeType: the
//                  host files the layer wrote for the item and the association
//
// Every step writes its part as soon as its work is done. A reinstall into
// the same directory updates the record and keeps what the first
// installation found (whether the group or the association was there
// before); a reinstall into another directory starts a new record.
#include <dos.h>
#include <shellapi.h>
#include <win16/hostdesk.h>

#include "paths.h"
#include "setlark.h"
#include "setlark_ids.h"
#include "text_resources.h"

#define RECORD_TEXT 256  // a value of the record, host paths included

char RecordPath[PATH_BUFFER];

static const char szMain[] = "Setlark";
static const char szFiles[] = "Files";
static const char szDirs[] = "Directories";
static const char szGroup[] = "Group";
static const char szAssoc[] = "Association";
static const char szHost[] = "Host";

static void PutValue(LPCSTR section, LPCSTR key, LPCSTR value) {
  WritePrivateProfileString(section, key, value, RecordPath);
}

static void GetValue(LPCSTR section, LPCSTR key, LPSTR value, int size) {
  GetPrivateProfileString(section, key, "", value, size, RecordPath);
}

BOOL FindRecord(LPCSTR name, LPSTR path) {
  char szWinDir[PATH_BUFFER], szPattern[PATH_BUFFER], szName[sizeof(InstallInfo.AppName)];
  GetWindowsDirectory(szWinDir, sizeof(szWinDir));
  JoinPath(szPattern, szWinDir, "*.SLR");
  struct find_t f;
  for (unsigned rc = _dos_findfirst(szPattern, 0, &f); rc == 0; rc = _dos_findnext(&f)) {
    JoinPath(path, szWinDir, f.name);
    GetPrivateProfileString(szMain, "Name", "", szName, sizeof(szName), path);
    if (szName[0] && lstrcmpi(szName, name) == 0) return TRUE;
  }
  path[0] = 0;
  return FALSE;
}

// A record file that no other application has: the name's letters and
// digits, then digits to make it unique.
static void NewRecordPath(void) {
  char szWinDir[PATH_BUFFER], szStem[9], szFile[13];
  GetWindowsDirectory(szWinDir, sizeof(szWinDir));
  int n = 0;
  for (LPCSTR p = InstallInfo.AppName; *p && n < 8; p++)
    if (IsCharAlphaNumeric(*p)) szStem[n++] = *p;
  szStem[n] = 0;
  if (!n) lstrcpy(szStem, "SETLARK");
  AnsiUpper(szStem);
  for (int i = 0; i < 1000; i++) {
    if (i == 0) {
      wsprintf(szFile, "%s.SLR", (LPSTR)szStem);
    } else {
      char szDigits[8];
      wsprintf(szDigits, "%d", i);
      szStem[8 - lstrlen(szDigits) < n ? 8 - lstrlen(szDigits) : n] = 0;
      wsprintf(szFile, "%s%s.SLR", (LPSTR)szStem, (LPSTR)szDigits);
    }
    JoinPath(RecordPath, szWinDir, szFile);
    struct find_t f;
    if (_dos_findfirst(RecordPath, 0, &f) != 0) return;
  }
  RecordPath[0] = 0;
}

// The record of this run: the application's own when it was installed in
// the same directory before, else a new one.
static BOOL BeginRecord(void) {
  if (RecordPath[0]) return TRUE;
  if (FindRecord(InstallInfo.AppName, RecordPath)) {
    char szDest[PATH_BUFFER];
    GetValue(szMain, "DestDir", szDest, sizeof(szDest));
    if (lstrcmpi(szDest, InstallInfo.DestDir) != 0) NewRecordPath();
  } else {
    NewRecordPath();
  }
  if (!RecordPath[0]) return FALSE;
  PutValue(szMain, "Name", InstallInfo.AppName);
  PutValue(szMain, "DestDir", InstallInfo.DestDir);
  PutValue(szMain, "Complete", "0");
  return TRUE;
}

void RecordDirectory(LPCSTR path) {
  if (BeginRecord()) PutValue(szDirs, path, "created");
}

void RecordFile(int index) {
  if (!BeginRecord()) return;
  char szPath[PATH_BUFFER], szValue[40];
  JoinPath(szPath, InstallInfo.DestDir, InstallInfo.FileNames[index]);
  struct find_t f;
  if (_dos_findfirst(szPath, 0, &f) != 0) return;
  wsprintf(szValue, "%ld,%04d-%02d-%02d %02d:%02d:%02d", (long)f.size, 1980 + (f.wr_date >> 9), (f.wr_date >> 5) & 15,
           f.wr_date & 31, f.wr_time >> 11, (f.wr_time >> 5) & 63, (f.wr_time & 31) * 2);
  PutValue(szFiles, szPath, szValue);
}

BOOL FindGroupFile(LPCSTR name, LPSTR file) {
  char szKeys[1024], szName[MESSAGE_BUFFER];
  GetPrivateProfileString("Groups", NULL, "", szKeys, sizeof(szKeys), "PROGMAN.INI");
  for (LPSTR key = szKeys; *key; key += lstrlen(key) + 1) {
    GetPrivateProfileString("Groups", key, "", file, PATH_BUFFER, "PROGMAN.INI");
    GetPrivateProfileString("Group", "Name", "", szName, sizeof(szName), file);
    if (file[0] && lstrcmpi(szName, name) == 0) return TRUE;
  }
  file[0] = 0;
  return FALSE;
}

void ItemCaption(LPSTR caption, int size) {
  if (InstallInfo.GroupCaption[0]) {
    lstrcpyn(caption, InstallInfo.GroupCaption, size);
    return;
  }
  // Program Manager names an item without a caption after its program.
  lstrcpyn(caption, InstallInfo.AppExecName, size);
  for (LPSTR p = caption; *p; p++)
    if (*p == '.') *p = 0;
}

void UninstallCaption(LPSTR caption, int size) { FormatEntryText(caption, size, IDS_UNITEM, InstallInfo.AppName, ""); }

void RecordGroup(void) {
  if (!BeginRecord()) return;
  char szOld[sizeof(InstallInfo.GroupName)], szFile[PATH_BUFFER], szCaption[MESSAGE_BUFFER];
  GetValue(szGroup, "Name", szOld, sizeof(szOld));
  // A group this application's earlier installation made stays its own.
  BOOL created = !FindGroupFile(InstallInfo.GroupName, szFile);
  if (!created && lstrcmpi(szOld, InstallInfo.GroupName) == 0)
    created = GetPrivateProfileInt(szGroup, "Created", 0, RecordPath) == 1;
  PutValue(szGroup, "Name", InstallInfo.GroupName);
  PutValue(szGroup, "Created", created ? "1" : "0");
  ItemCaption(szCaption, sizeof(szCaption));
  PutValue(szGroup, "Item", szCaption);
  UninstallCaption(szCaption, sizeof(szCaption));
  PutValue(szGroup, "Uninstall", szCaption);
}

void RecordLaunchers(void) {
  if (!BeginRecord()) return;
  char szCaption[MESSAGE_BUFFER], szHostPath[RECORD_TEXT];
  ItemCaption(szCaption, sizeof(szCaption));
  PutValue(szHost, "Launcher",
           GetHostLauncherPath(InstallInfo.GroupName, szCaption, szHostPath, sizeof(szHostPath)) ? szHostPath : NULL);
  UninstallCaption(szCaption, sizeof(szCaption));
  PutValue(szHost, "UninstallLauncher",
           GetHostLauncherPath(InstallInfo.GroupName, szCaption, szHostPath, sizeof(szHostPath)) ? szHostPath : NULL);
}

// What the association replaces is noted before it is written, once: a
// reinstall finds this application's own association there.
void RecordAssociation(void) {
  if (!BeginRecord()) return;
  char szText[RECORD_TEXT], szKey[40];
  GetValue(szAssoc, "Extension", szText, sizeof(szText));
  BOOL first = lstrcmpi(szText, InstallInfo.SetupAssoc) != 0;
  wsprintf(szKey, "%s\\shell\\open\\command", (LPSTR)InstallInfo.SetupAssoc);
  if (first) {
    WritePrivateProfileString(szAssoc, NULL, NULL, RecordPath);
    SHELLREGISTRY reg;
    if (WindowsVersion >= 0x030A && OpenShellRegistry(&reg)) {
      LONG size = sizeof(szText);
      PutValue(szAssoc, "KeyExisted",
               reg.queryValue(HKEY_CLASSES_ROOT, InstallInfo.SetupAssoc, szText, &size) == ERROR_SUCCESS ? "1" : "0");
      size = sizeof(szText);
      if (reg.queryValue(HKEY_CLASSES_ROOT, szKey, szText, &size) == ERROR_SUCCESS && szText[0])
        PutValue(szAssoc, "PreviousCommand", szText);
      CloseShellRegistry(&reg);
    }
    GetProfileString(ResString(IDS_EXTENSIONS), InstallInfo.SetupAssoc, "", szText, sizeof(szText));
    if (szText[0]) PutValue(szAssoc, "PreviousWinIni", szText);
  }
  PutValue(szAssoc, "Extension", InstallInfo.SetupAssoc);
  PutValue(szAssoc, "Key", szKey);
  wsprintf(szText, "%s %%1", (LPSTR)InstallInfo.ProgramPath);
  PutValue(szAssoc, "Command", szText);
  wsprintf(szText, "%s ^.%s", (LPSTR)InstallInfo.ProgramPath, (LPSTR)InstallInfo.SetupAssoc);
  PutValue(szAssoc, "WinIni", szText);
}

void RecordHostAssociation(void) {
  if (!BeginRecord()) return;
  char szPackage[RECORD_TEXT], szType[RECORD_TEXT];
  BOOL known = GetHostAssociationFiles(InstallInfo.SetupAssoc, szPackage, sizeof(szPackage), szType, sizeof(szType));
  PutValue(szHost, "MimePackage", known ? szPackage : NULL);
  PutValue(szHost, "MimeType", known ? szType : NULL);
}

void RecordComplete(void) {
  if (BeginRecord()) PutValue(szMain, "Complete", "1");
}
