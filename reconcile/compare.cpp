// The comparison: direction and status of every entry, and the space plan.
#include "compare.h"

#include <dos.h>

#include "checks.h"
#include "engine_ids.h"
#include "paths.h"
#include "run_dialog.h"
#include "text_resources.h"

namespace {

// The space plan of one run.
struct SpacePlan {
  BOOL sameDrive;
  // A running balance: PlanSpace lowers or raises it with each entry it accepts. With both roots
  // on one drive, only element 0 is used.
  LONG freeBytes[2];
  WORD clusterBytes[2];
  WORD entriesPerCluster[2];
  WORD noRoom[2];
};

// Splits at the first full stop after any leading ones.
void SplitName(LPCSTR name, LPCSTR FAR* base, int FAR* baseLen, LPCSTR FAR* ext) {
  while (*name == '.') name++;
  // Without a full stop, ext ends up at the terminating null and has length 0; "A.B.C" gives base
  // "A" and extension "B.C".
  LPCSTR dot = name;
  while (*dot && *dot != '.') dot++;
  *base = name;
  *baseLen = (int)(dot - name);
  *ext = *dot ? dot + 1 : dot;
}

BOOL PartMatches(LPCSTR mask, int maskLen, LPCSTR name, int nameLen) {
  int i = 0;
  for (;; i++) {
    BOOL maskEnd = i >= maskLen, nameEnd = i >= nameLen;
    if (maskEnd && nameEnd) return TRUE;
    if (maskEnd || nameEnd) return FALSE;
    // The end checks come first, so "A*" takes "AB" but not "A", and "*" fails on an empty
    // extension. Mask characters after the star are ignored.
    if (mask[i] == '*') return TRUE;
    if (mask[i] != '?' && mask[i] != name[i]) return FALSE;
  }
}

LPCSTR RootOf(WORD side) { return side ? Setup.RecDir2 : Setup.RecDir1; }

// A file absent on one side is copied there; otherwise the later stamp wins. The date sits in the
// stamp's high word, so an unsigned comparison orders by time. Sizes play no part.
void SetDirection(FileEntry FAR* e) {
  e->direction = DIR_EQUAL;
  if (!e->present[0])
    e->direction = DIR_COPYTO1;
  else if (!e->present[1])
    e->direction = DIR_COPYTO2;
  else if (e->stamp[0] > e->stamp[1])
    e->direction = DIR_UPDATE2;
  else if (e->stamp[1] > e->stamp[0])
    e->direction = DIR_UPDATE1;
  if (e->direction == DIR_UPDATE1 || e->direction == DIR_UPDATE2)
    e->status = FS_NEEDSUPDATE;
  else if (e->direction != DIR_EQUAL)
    e->status = FS_NEEDSCOPY;
  else
    e->status = FS_UPTODATE;
}

void CheckReadOnlyTarget(FileEntry FAR* e) {
  if (e->direction == DIR_EQUAL) return;
  if ((e->attr[TargetSide(e->direction)] & _A_RDONLY) && !Setup.OverWriteROs) e->status = FS_READONLY;
}

// Any failure to open a present file exclusively counts as in use, even for an entry that is up to
// date. If both sides fail, side 1's status stays.
void CheckInUse(FileEntry FAR* e, LPCSTR dirPath) {
  for (WORD side = 0; side < 2; side++) {
    if (!e->present[side]) continue;
    char szPath[PATH_BUFFER];
    OFSTRUCT of;
    JoinPath(szPath, RootOf(side), dirPath, e->name);
    if (OpenFile(szPath, &of, OF_EXIST | OF_SHARE_EXCLUSIVE) == HFILE_ERROR)
      e->status = side == 0 ? FS_INUSE1 : FS_INUSE2;
  }
}

void CheckDateWindow(FileEntry FAR* e, const DateWindow FAR* dates) {
  DWORD stamp = e->stamp[SourceSide(e->direction)];
  if (stamp < dates->from || stamp > dates->to) e->status = FS_EXCLDATE;
}

void CheckExcludeMasks(FileEntry FAR* e) {
  for (short i = 0; i < Setup.ExcludeCount && i < MAX_MASKS; i++) {
    if (MaskMatches(Setup.ExcludeMasks[i], e->name)) {
      e->status = FS_EXCLNAME;
      return;
    }
  }
}

LONG ClampLong(long long v) {
  if (v > 0x7FFFFFFFLL) return 0x7FFFFFFFL;
  if (v < -0x7FFFFFFFLL) return -0x7FFFFFFFL;
  return (LONG)v;
}

void PlanSpace(FileEntry FAR* e, DirRecord FAR* dir, SpacePlan& plan) {
  if (e->status != FS_NEEDSUPDATE && e->status != FS_NEEDSCOPY) return;
  WORD t = TargetSide(e->direction);
  WORD pool = plan.sameDrive ? 0 : t;
  long long cluster = plan.clusterBytes[t];
  long long available = plan.freeBytes[pool];
  // A full directory cluster means one more for the new entry: 2048 / 32 = 64 entries, so counts
  // 0, 64 and 128 are charged.
  if (dir->count[t] % plan.entriesPerCluster[t] == 0) available -= cluster;
  // For example, 5000 bytes in 2048-byte clusters take 5000 / 2048 + 1 = 3 clusters, or 6144
  // bytes.
  for (WORD side = 0; side < 2; side++)
    if (e->size[side] > 0) e->space[side] = ClampLong((e->size[side] / cluster + 1) * cluster);
  // The replaced target gives its clusters back, and the incoming source takes its own.
  available += (long long)e->space[t] - e->space[1 - t];
  if (available < 0) {
    // The balance and the count stay as they were, so a smaller entry later may still fit.
    e->status = FS_NOROOM;
    plan.noRoom[t] = 1;
  } else {
    plan.freeBytes[pool] = ClampLong(available);
    dir->count[t]++;
  }
}

// Entries that still need work are not counted here; the copy phase counts them by their outcome.
void ApplyOptionsAndCount(FileEntry FAR* e) {
  switch (e->status) {
    case FS_NEEDSUPDATE:
    case FS_NEEDSCOPY:
      if ((e->direction < 0 && !Setup.UpdateDir1) || (e->direction > 0 && !Setup.UpdateDir2)) {
        e->status = e->status == FS_NEEDSUPDATE ? FS_NOTUPDATED : FS_NOTCOPIED;
        Files.totals.notDone++;
      }
      break;
    case FS_READONLY:
    case FS_EXCLDATE:
    case FS_EXCLNAME: Files.totals.leftAlone++; break;
    case FS_NOROOM:
    case FS_INUSE1:
    case FS_INUSE2: Files.totals.errors++; break;
  }
}

// The order decides the result. Each check overwrites the status, so an exclude mask outranks the
// date window, which outranks in use, then read-only. PlanSpace follows them so that entries
// already ruled out take no space.
void JudgeEntry(FileEntry FAR* e, DirRecord FAR* dir, const DateWindow FAR* dates, SpacePlan& plan) {
  SetDirection(e);
  CheckReadOnlyTarget(e);
  CheckInUse(e, dir->path);
  CheckDateWindow(e, dates);
  CheckExcludeMasks(e);
  PlanSpace(e, dir, plan);
  ApplyOptionsAndCount(e);
}

// Asks once per target drive that ran short whether to go on; FALSE when
// the user declines.
BOOL AskAboutSpace(HWND dialog, const SpacePlan& plan) {
  for (WORD side = 0; side < (plan.sameDrive ? 1 : 2); side++) {
    // noRoom is kept by target side even on a shared drive, so both flags are joined to ask only
    // once.
    BOOL shortOfRoom = plan.sameDrive ? (plan.noRoom[0] || plan.noRoom[1]) : plan.noRoom[side];
    if (!shortOfRoom) continue;
    char szLetter[PATH_BUFFER] = {RootOf(side)[0], 0};
    char szNone[PATH_BUFFER] = "";
    if (MessageBoxFmt(dialog, IDS_NOSPACE, szLetter, szNone, 1, MB_YESNO) == IDNO) return FALSE;
  }
  return TRUE;
}

}  // namespace

BOOL MaskMatches(LPCSTR mask, LPCSTR name) {
  LPCSTR maskBase, maskExt, nameBase, nameExt;
  int maskBaseLen, nameBaseLen;
  SplitName(mask, &maskBase, &maskBaseLen, &maskExt);
  SplitName(name, &nameBase, &nameBaseLen, &nameExt);
  return PartMatches(maskBase, maskBaseLen, nameBase, nameBaseLen) &&
         PartMatches(maskExt, lstrlen(maskExt), nameExt, lstrlen(nameExt));
}

WORD CompareEntries(HWND dialog, const DateWindow FAR* dates) {
  SpacePlan plan = {};
  plan.sameDrive = SameDrive();
  if (!QueryFreeSpace(dialog, plan.sameDrive, plan.freeBytes, plan.clusterBytes)) return COMPARE_FAILED;
  for (WORD side = 0; side < 2; side++) {
    // A cluster holds cluster bytes / 32 directory entries (at least one).
    plan.entriesPerCluster[side] = (WORD)(plan.clusterBytes[side] / 32);
    // Both values are divisors in PlanSpace and must not be 0; a 16-byte cluster would give 16 /
    // 32 = 0 entries.
    if (plan.entriesPerCluster[side] == 0) plan.entriesPerCluster[side] = 1;
    if (plan.clusterBytes[side] == 0) plan.clusterBytes[side] = 1;
  }

  // The root record stays locked for the whole walk, because JudgeEntry reads its path and updates
  // its counts. Each early return must unlock it.
  DirRecord FAR* dir = LockDir(dialog, Files.root);
  if (!dir) return COMPARE_FAILED;
  char szShown[PATH_BUFFER];
  JoinPath(szShown, "..\\", dir->path, "");
  ShowFittedPath(dialog, IDC_REC_DIR, szShown);

  HANDLE h = dir->head;
  while (h) {
    DispatchPendingMessages();
    if (RunCancelled) {
      UnlockRecord(Files.root);
      return COMPARE_STOPPED;
    }
    FileEntry FAR* e = LockEntry(dialog, h);
    if (!e) {
      UnlockRecord(Files.root);
      return COMPARE_FAILED;
    }
    SetDlgItemText(dialog, IDC_REC_FILE, e->name);
    JudgeEntry(e, dir, dates, plan);
    // The link is read while the entry is still locked, since e must not be used after the unlock.
    HANDLE next = e->next;
    UnlockRecord(h);
    h = next;
  }
  UnlockRecord(Files.root);
  return AskAboutSpace(dialog, plan) ? COMPARE_GO : COMPARE_STOPPED;
}
