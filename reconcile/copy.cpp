// The copy phase: planned copies and updates are carried out.
#include "copy.h"

#include <dos.h>
#include <win16/hostmode.h>

#include "checks.h"
#include "compare.h"
#include "confirm_dialog.h"
#include "disk_error.h"
#include "engine_ids.h"
#include "paths.h"
#include "run_dialog.h"
#include "text_resources.h"

static HGLOBAL hCopyBuffer;

// Per side: the scan of this run may have passed over work files there
// (it met one, or its include masks do not take in every work file name).
static BOOL WorkFilesMaybe[2] = {TRUE, TRUE};

BOOL AllocCopyBuffer(void) {
  hCopyBuffer = GlobalAlloc(GHND, COPY_BUFFER_SIZE);
  return hCopyBuffer != 0;
}

void FreeCopyBuffer(void) {
  if (hCopyBuffer) GlobalFree(hCopyBuffer);
  hCopyBuffer = 0;
}

namespace {

// What one failed step of a copy reports about.
struct CopySide {
  WORD drive;
  LPCSTR dir;
  LPCSTR name;
};

// 0 to repeat the failed step (the user chose Retry), else the code.
WORD Failed(HWND dialog, const CopySide& side) { return ReportRepeatedError(dialog, side.drive, side.dir, side.name); }

// Removes a temporary file of ours, read-only or not; failures are ignored.
void RemoveFile(LPCSTR path) {
  _dos_setfileattr(path, _A_NORMAL);
  _unlink(path);
}

// A name "~TDRnnnn.ext" in `dir` that names no file yet.
void MakeFreeName(LPSTR path, LPCSTR dir, LPCSTR ext, WORD FAR* seed) {
  char szName[NAME_SIZE];
  unsigned attr;
  for (WORD tries = 0; tries < 0xFFFF; tries++) {
    wsprintf(szName, "~TDR%04X.%s", (*seed)++, ext);
    JoinPath(path, dir, "", szName);
    if (_dos_getfileattr(path, &attr) != 0) return;
  }
}

// Creates the temporary file that receives the new content. 0, or the code
// of the failure.
unsigned CreateTempFile(LPSTR path, LPCSTR dir, WORD FAR* seed, int FAR* handle) {
  unsigned rc = DOSERR_FILEEXISTS;
  char szName[NAME_SIZE];
  for (WORD tries = 0; rc == DOSERR_FILEEXISTS && tries < 0xFFFF; tries++) {
    wsprintf(szName, "~TDR%04X.TMP", (*seed)++);
    JoinPath(path, dir, "", szName);
    rc = _dos_creatnew(path, _A_NORMAL, handle);
  }
  return rc;
}

// Copies the source's content into the target file in chunks of the copy
// buffer. 0, or the code of the step that failed.
WORD CopyContent(HWND dialog, int hSource, int hTarget, LPSTR buffer, const CopySide& from, const CopySide& to) {
  for (;;) {
    unsigned got = 0;
    while (_dos_read(hSource, buffer, COPY_BUFFER_SIZE, &got) != 0)
      if (WORD code = Failed(dialog, from)) return code;
    DispatchPendingMessages();
    if (got > 0) {
      long chunkStart = _dos_seek(hTarget, 0, DOS_SEEK_CUR);
      for (;;) {
        unsigned put = 0;
        unsigned rc = _dos_write(hTarget, buffer, got, &put);
        if (rc == 0 && put == got) break;
        // A write that stores fewer bytes than it was given: the disk is full.
        WORD code = rc ? Failed(dialog, to) : ReportDiskCode(dialog, DOSERR_FILENOTFOUND, to.drive, to.dir, to.name);
        if (code) return code;
        _dos_seek(hTarget, chunkStart, DOS_SEEK_SET);
      }
    }
    DispatchPendingMessages();
    if (got < COPY_BUFFER_SIZE) return 0;
  }
}

// Gives the file open as `handle` the date-time `stamp`; set after the
// last write, it is the one the file keeps when it is closed.
WORD StampFile(HWND dialog, int handle, DWORD stamp, const CopySide& to) {
  while (_dos_setftime(handle, HIWORD(stamp), LOWORD(stamp)) != 0)
    if (WORD code = Failed(dialog, to)) return code;
  return 0;
}

WORD SetAttributes(HWND dialog, LPCSTR path, WORD attr, const CopySide& to) {
  while (_dos_setfileattr(path, attr) != 0)
    if (WORD code = Failed(dialog, to)) return code;
  return 0;
}

WORD RenameFile(HWND dialog, LPCSTR from, LPCSTR to, const CopySide& side) {
  while (_rename(from, to) != 0)
    if (WORD code = Failed(dialog, side)) return code;
  return 0;
}

// Puts the finished temporary file in the target's place. An older target
// is first moved aside and put back if the new file cannot take its name;
// it is deleted only once the new file is in place.
WORD PutInPlace(HWND dialog, LPCSTR temp, LPCSTR target, BOOL replacing, WORD FAR* seed, const CopySide& to) {
  if (!replacing) return RenameFile(dialog, temp, target, to);
  char szOld[PATH_BUFFER];
  MakeFreeName(szOld, to.dir, "OLD", seed);
  if (WORD code = RenameFile(dialog, target, szOld, to)) return code;
  if (WORD code = RenameFile(dialog, temp, target, to)) {
    _rename(szOld, target);
    return code;
  }
  RemoveFile(szOld);
  return 0;
}

// Removes the work files that an interrupted run (a kill, a power cut)
// left in `dir`. One that a process has open belongs to a run still going
// on elsewhere: deleting it fails with a sharing violation, and it stays.
void RemoveStaleWorkFiles(LPCSTR dir) {
  char szSpec[PATH_BUFFER], szPath[PATH_BUFFER];
  JoinPath(szSpec, dir, "", "~TDR????.???");
  struct find_t found;
  for (unsigned rc = _dos_findfirst(szSpec, _A_NORMAL, &found); rc == 0; rc = _dos_findnext(&found)) {
    if (!IsWorkFileName(found.name)) continue;
    JoinPath(szPath, dir, "", found.name);
    if (_unlink(szPath) != 0 && dosexterr(0) == DOSERR_ACCESSDENIED) RemoveFile(szPath);
  }
}

WORD IsUpdate(const FileEntry FAR* e) { return e->direction == DIR_UPDATE1 || e->direction == DIR_UPDATE2; }

}  // namespace

BOOL IsWorkFileName(LPCSTR name) { return MaskMatches("~TDR????.TMP", name) || MaskMatches("~TDR????.OLD", name); }

void ScanBeginsWorkFiles(void) {
  // A listing with a mask that takes in both kinds of name (*.* does)
  // meets every work file there is.
  BOOL tmp = FALSE, old = FALSE;
  for (short i = 0; i < Setup.IncludeCount; i++) {
    tmp = tmp || MaskMatches(Setup.IncludeMasks[i], "~TDR0000.TMP");
    old = old || MaskMatches(Setup.IncludeMasks[i], "~TDR0000.OLD");
  }
  WorkFilesMaybe[0] = WorkFilesMaybe[1] = !(tmp && old);
}

void ScanMetWorkFile(WORD side) { WorkFilesMaybe[side] = TRUE; }

WORD CopyFile(HWND dialog, WORD source, FileEntry FAR* entry, char dirs[2][MAX_ROOT]) {
  WORD target = (WORD)(1 - source);
  char szSource[PATH_BUFFER], szTarget[PATH_BUFFER], szTemp[PATH_BUFFER];
  JoinPath(szSource, dirs[source], "", entry->name);
  JoinPath(szTarget, dirs[target], "", entry->name);
  CopySide from = {DriveNumber(szSource, 0), dirs[source], entry->name};
  CopySide to = {DriveNumber(szTarget, 0), dirs[target], entry->name};
  WORD seed = (WORD)GetTickCount();

  LPSTR buffer = (LPSTR)LockRecord(dialog, hCopyBuffer);
  if (!buffer) return DOSERR_TOOMANYOPEN;

  int hSource, hTemp;
  WORD code = 0;
  while (_dos_open(szSource, O_RDONLY, &hSource) != 0) {
    if ((code = Failed(dialog, from)) != 0) {
      GlobalUnlock(hCopyBuffer);
      return code;
    }
  }
  while (CreateTempFile(szTemp, dirs[target], &seed, &hTemp) != 0) {
    if ((code = Failed(dialog, to)) != 0) {
      _dos_close(hSource);
      GlobalUnlock(hCopyBuffer);
      return code;
    }
  }
  // The copy is as private (or as executable) on the host as its source.
  _dos_copyhostmode(hSource, hTemp);
  code = CopyContent(dialog, hSource, hTemp, buffer, from, to);
  if (!code) code = StampFile(dialog, hTemp, entry->stamp[source], to);
  _dos_close(hSource);
  _dos_close(hTemp);
  GlobalUnlock(hCopyBuffer);

  if (!code) code = SetAttributes(dialog, szTemp, entry->attr[source], to);
  if (!code) code = PutInPlace(dialog, szTemp, szTarget, entry->present[target], &seed, to);
  if (code) RemoveFile(szTemp);
  return code;
}

namespace {

enum Decision { DECIDE_SKIP, DECIDE_GO, DECIDE_STOP };

Decision Decide(HWND dialog, FileEntry FAR* e, WORD FAR* yesAll) {
  if (e->status != FS_NEEDSUPDATE && e->status != FS_NEEDSCOPY) return DECIDE_SKIP;
  WORD update = IsUpdate(e);
  WORD kind = update ? 0 : 1;
  if (yesAll[kind]) return DECIDE_GO;
  if (!(update ? Setup.ConfirmOverWrites : Setup.ConfirmCopies)) return DECIDE_GO;
  switch (ConfirmReplacement(dialog, e)) {
    case CONFIRM_YES: return DECIDE_GO;
    case CONFIRM_YESTOALL: yesAll[kind] = 1; return DECIDE_GO;
    case CONFIRM_NO:
      e->status = update ? FS_NOTUPDATED : FS_NOTCOPIED;
      Files.totals.notDone++;
      return DECIDE_SKIP;
    default: return DECIDE_STOP;
  }
}

// Records the outcome of a copy; FALSE when the phase is to stop.
BOOL RecordOutcome(FileEntry FAR* e, WORD code) {
  switch (code) {
    case 0: {
      // The target now holds the source's copy: the entry says so, for the
      // file information shown after the run.
      WORD t = TargetSide(e->direction), src = SourceSide(e->direction);
      e->present[t] = e->present[src];
      e->size[t] = e->size[src];
      e->stamp[t] = e->stamp[src];
      e->status = IsUpdate(e) ? FS_UPDATED : FS_COPIED;
      Files.totals.copied++;
      return TRUE;
    }
    case DOSERR_FILENOTFOUND:
    case DOSERR_PATHNOTFOUND:
    case DOSERR_TOOMANYOPEN:
    case DOSERR_INVALIDDRIVE:
    case DOSERR_WRITEPROTECT:
    case DOSERR_NOTREADY:
    case DOSERR_DATA:
      e->status = FS_COPYERROR;
      Files.totals.errors++;
      return FALSE;
    case DOSERR_ACCESSDENIED:
    case DOSERR_SHARING:
      e->status = FS_ACCESSDENIED;
      Files.totals.notDone++;
      return TRUE;
    default: return TRUE;
  }
}

void ShowProgress(HWND dialog, const FileEntry FAR* e, char dirs[2][MAX_ROOT]) {
  SetDlgItemText(dialog, IDC_REC_FILE, e->name);
  SetDlgItemText(dialog, IDC_REC_ACTION, ResString(IsUpdate(e) ? IDS_UPDATING : IDS_COPYING));
  ShowFittedPath(dialog, IDC_REC_DIR, dirs[TargetSide(e->direction)]);
}

}  // namespace

WORD CopyPhase(HWND dialog) {
  WORD yesAll[2] = {0, 0};  // updates, copies
  char dirs[2][MAX_ROOT];

  DispatchPendingMessages();
  if (RunCancelled) return 0;
  DirRecord FAR* dir = LockDir(dialog, Files.root);
  if (!dir) return 0;
  JoinPath(dirs[0], Setup.RecDir1, dir->path, "");
  JoinPath(dirs[1], Setup.RecDir2, dir->path, "");
  HANDLE h = dir->head;
  UnlockRecord(Files.root);
  if (Setup.UpdateDir1 && WorkFilesMaybe[0]) RemoveStaleWorkFiles(dirs[0]);
  if (Setup.UpdateDir2 && WorkFilesMaybe[1]) RemoveStaleWorkFiles(dirs[1]);
  WorkFilesMaybe[0] = WorkFilesMaybe[1] = TRUE;  // until the next scan says otherwise
  if (!LockRecord(dialog, hCopyBuffer)) return 0;
  GlobalUnlock(hCopyBuffer);

  while (h) {
    DispatchPendingMessages();
    if (RunCancelled) {
      MarkRemainingNotDone(dialog, h);
      return 0;
    }
    FileEntry FAR* e = LockEntry(dialog, h);
    if (!e) return 0;
    Decision decision = Decide(dialog, e, yesAll);
    HANDLE next = e->next;
    if (decision == DECIDE_GO) ShowProgress(dialog, e, dirs);
    UnlockRecord(h);
    if (decision == DECIDE_STOP) {
      MarkRemainingNotDone(dialog, h);
      return 0;
    }
    if (decision == DECIDE_GO) {
      DispatchPendingMessages();
      if (RunCancelled) {
        MarkRemainingNotDone(dialog, h);
        return 0;
      }
      e = LockEntry(dialog, h);
      if (!e) return 0;
      BOOL goOn = RecordOutcome(e, CopyFile(dialog, SourceSide(e->direction), e, dirs));
      UnlockRecord(h);
      if (!goOn) {
        MarkRemainingNotDone(dialog, h);
        return 0;
      }
    }
    h = next;
  }
  return 1;
}
