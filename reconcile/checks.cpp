// Drive and root-directory checks.
#include "checks.h"

#include <dos.h>

#include "disk_error.h"
#include "engine_ids.h"
#include "file_table.h"
#include "paths.h"
#include "run_dialog.h"
#include "text_resources.h"

// CheckRoot results.
#define ROOT_MISSING 0
#define ROOT_FOUND 1
#define ROOT_FAILED 2

BOOL ChangeToDirectory(LPCSTR path) {
  if (_chdir(path) != 0) return FALSE;
  int drive = DriveNumber(path, 0);
  setdisk(drive);
  return getdisk() == drive;
}

static LPCSTR RootOf(WORD side) { return side ? Setup.RecDir2 : Setup.RecDir1; }

// The drive exists: selecting it as the current drive works. The current
// drive is the same afterwards.
static BOOL DriveExists(WORD drive) {
  int remembered = getdisk();
  setdisk(drive);
  BOOL exists = getdisk() == (int)drive;
  setdisk(remembered);
  return exists;
}

static int CheckRoot(HWND dialog, WORD side) {
  LPCSTR root = RootOf(side);
  WORD drive = DriveNumber(root, 0);
  if (!DriveExists(drive)) {
    char szLetter[PATH_BUFFER] = {(char)('A' + drive), 0};
    char szNone[PATH_BUFFER] = "";
    MessageBoxFmt(dialog, IDS_NODRIVE, szLetter, szNone, 1, MB_OK);
    return ROOT_FAILED;
  }

  // Save the drive's current directory, to put it back afterwards.
  char szSaved[MAX_ROOT];
  char szCurrent[64];
  while (getcurdir(drive + 1, szCurrent) != 0) {
    if (ReportRepeatedError(dialog, drive, root, "")) return ROOT_FAILED;
  }
  lstrcpyn(szSaved, root, 4);
  lstrcpyn(szSaved + lstrlen(szSaved), szCurrent, MAX_ROOT - lstrlen(szSaved));

  while (_chdir(root) != 0) {
    // A disk error gets its message. Retry enters the root again (the disk
    // may be in now). Cancel on a drive that cannot be reached (no disk, a
    // media error) ends the run: a root cannot be created there either.
    // Otherwise (the root is missing, access is denied) the root counts as
    // missing and the user is asked whether to create it.
    WORD code = (WORD)dosexterr(0);
    if (code == DOSERR_NONE || code == DOSERR_FILENOTFOUND || code == DOSERR_PATHNOTFOUND || code == DOSERR_NOMOREFILES)
      return ROOT_MISSING;
    WORD answer = ReportDiskCode(dialog, code, drive, root, "");
    if (answer == DOSERR_NOTREADY || answer == DOSERR_DATA || answer == DOSERR_WRITEPROTECT) return ROOT_FAILED;
    if (answer != 0) return ROOT_MISSING;
  }
  _chdir(szSaved);
  return ROOT_FOUND;
}

static BOOL CreateRoot(HWND dialog, LPCSTR root) {
  WORD drive = DriveNumber(root, 0);
  while (_mkdir(root) != 0) {
    WORD code = (WORD)dosexterr(0);
    // A failure that has no message of its own (the parent directory is
    // missing, or no code at all) would only fail again: it is reported as
    // a directory that cannot be made, and the creation fails.
    if (code == DOSERR_NONE || code == DOSERR_PATHNOTFOUND || code == DOSERR_NOMOREFILES) {
      ReportDiskCode(dialog, DOSERR_CANNOTMAKE, drive, root, "");
      return FALSE;
    }
    if (ReportDiskCode(dialog, code, drive, root, "")) return FALSE;
  }
  return TRUE;
}

static BOOL SetRootPresent(HWND dialog, WORD side) {
  DirRecord FAR* dir = LockDir(dialog, Files.root);
  if (!dir) return FALSE;
  dir->present[side] = 1;
  UnlockRecord(Files.root);
  return TRUE;
}

BOOL CheckRoots(HWND dialog) {
  for (WORD side = 0; side < 2; side++) {
    DispatchPendingMessages();
    if (RunCancelled) return FALSE;
    ShowFittedPath(dialog, IDC_REC_DIR, RootOf(side));
    int found = CheckRoot(dialog, side);
    if (found == ROOT_FAILED) return FALSE;
    if (found == ROOT_MISSING) {
      DispatchPendingMessages();
      if (RunCancelled) return FALSE;
      char szRoot[PATH_BUFFER], szNone[PATH_BUFFER] = "";
      lstrcpyn(szRoot, RootOf(side), PATH_BUFFER);
      if (MessageBoxFmt(dialog, IDS_CREATEROOT, szRoot, szNone, 1, MB_YESNO) != IDYES) return FALSE;
      if (!CreateRoot(dialog, RootOf(side))) return FALSE;
    }
    if (!SetRootPresent(dialog, side)) return FALSE;
  }
  return TRUE;
}

BOOL SameDrive(void) { return DriveNumber(Setup.RecDir1, 0) == DriveNumber(Setup.RecDir2, 0); }

BOOL QueryFreeSpace(HWND dialog, BOOL sameDrive, LONG FAR* freeBytes, WORD FAR* clusterBytes) {
  for (WORD side = 0; side < (sameDrive ? 1 : 2); side++) {
    LPCSTR root = RootOf(side);
    struct dfree df;
    for (;;) {
      getdfree((unsigned char)DriveNumber(root, 1), &df);
      if (df.df_sclus != 0xFFFF) break;
      if (ReportRepeatedError(dialog, DriveNumber(root, 0), root, "")) return FALSE;
    }
    // The platform's drives have clusters of at most 32768 bytes, which fit
    // the 16-bit cluster size; a larger one is held at that size.
    DWORD cluster = (DWORD)df.df_bsec * df.df_sclus;
    if (cluster > 32768UL) cluster = 32768UL;
    clusterBytes[side] = (WORD)cluster;
    unsigned long long bytes = (unsigned long long)cluster * df.df_avail;
    freeBytes[side] = bytes > 0x7FFFFFFFULL ? 0x7FFFFFFFL : (LONG)bytes;
  }
  if (sameDrive) {
    freeBytes[1] = freeBytes[0];
    clusterBytes[1] = clusterBytes[0];
  }
  return TRUE;
}
