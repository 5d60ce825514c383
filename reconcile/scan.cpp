// The directory scan: the files of both roots that match the include masks
// go into the file table.
#include "scan.h"

#include <dos.h>

#include "checks.h"
#include "copy.h"
#include "disk_error.h"
#include "engine_ids.h"
#include "file_table.h"
#include "paths.h"
#include "run_dialog.h"
#include "text_resources.h"

// Walks the include masks over Directory 2 and then Directory 1, putting the files found, apart
// from work files, into the table with their size, time and attributes for that side. Each turn of
// the one loop pumps messages before its DOS find call, so a cancel takes effect between files. A
// listing error ends the scan unless the user chooses Retry.
static void StoreFindData(HWND dialog, HANDLE h, WORD side, const struct find_t FAR* found) {
  FileEntry FAR* e = LockEntry(dialog, h);
  if (!e) return;
  e->size[side] = (LONG)found->size;
  e->stamp[side] = PackStamp(found->wr_date, found->wr_time);
  e->attr[side] = (WORD)(BYTE)found->attrib;
  UnlockRecord(h);
}

BOOL ScanRoots(HWND dialog) {
  DirRecord FAR* dir = LockDir(dialog, Files.root);
  if (!dir) return FALSE;
  char szDirs[2][MAX_ROOT] = {"", ""};
  WORD present[2] = {dir->present[0], dir->present[1]};
  if (present[0]) JoinPath(szDirs[0], Setup.RecDir1, dir->path, "");
  if (present[1]) JoinPath(szDirs[1], Setup.RecDir2, dir->path, "");
  UnlockRecord(Files.root);
  ScanBeginsWorkFiles();
  if (!present[0] && !present[1]) return TRUE;

  WORD side = present[1] ? 1 : 0;
  short mask = (short)(Setup.IncludeCount - 1);
  BOOL newListing = TRUE;
  int shownSide = -1;
  struct find_t found = {};
  char szSpec[PATH_BUFFER];

  for (;;) {
    DispatchPendingMessages();
    if (RunCancelled) return FALSE;

    // Masks run from last to first: with IncludeCount 3 the order is 2, 1, 0, and -1 then moves on
    // to side 0 or ends the loop.
    if (mask < 0) {
      newListing = TRUE;
      if (side == 0 || !present[0]) break;
      side = 0;
      mask = (short)(Setup.IncludeCount - 1);
      if (mask < 0) break;
    }

    unsigned rc;
    if (newListing) {
      JoinPath(szSpec, szDirs[side], "", Setup.IncludeMasks[mask]);
      found = {};
      rc = _dos_findfirst(szSpec, _A_NORMAL, &found);
      newListing = FALSE;
    } else {
      rc = _dos_findnext(&found);
    }

    if (rc == 0 && IsWorkFileName(found.name)) {
      ScanMetWorkFile(side);  // an interrupted run's: the copy phase removes it
      continue;
    } else if (rc == 0) {
      SetDlgItemText(dialog, IDC_REC_FILE, found.name);
      if ((int)side != shownSide) {
        ShowFittedPath(dialog, IDC_REC_DIR, szDirs[side]);
        shownSide = side;
      }
      HANDLE h;
      if (!AddFileEntry(dialog, found.name, side, &h)) return FALSE;
      // The handle is 0 for a name already recorded on this side, as after an overlapping mask or
      // a Retry; the data stored first then stays.
      if (h) StoreFindData(dialog, h, side, &found);
    } else if (rc == DOSERR_NOMOREFILES || rc == DOSERR_PATHNOTFOUND) {
      mask--;
      newListing = TRUE;
    } else {
      if (ReportDiskCode(dialog, (WORD)rc, DriveNumber(szSpec, 0), szDirs[side], found.name)) return FALSE;
      newListing = TRUE;  // Retry: list the same mask again from its start
    }
  }

  // One last look at the queue, so that a Cancel pressed during the final find call still counts.
  DispatchPendingMessages();
  return !RunCancelled;
}
