// The reconcile settings, the file table and its totals.
#include "file_table.h"

#include <algorithm>
#include <vector>

#include "engine_ids.h"
#include "text_resources.h"

SetupRecord Setup;
FileTable Files;

namespace {

// One slot of the index that lies beside the list: the entry's name (so
// that searching needs no lock) and its handle, in list order.
struct IndexSlot {
  char name[NAME_SIZE];
  HANDLE entry;
};
std::vector<IndexSlot> EntryIndex;

// The slot after the one the last search found. A scan lists names in
// order, so the next name nearly always belongs there: two comparisons
// instead of a binary search.
size_t NextSlotHint;

// The first slot whose name does not compare below `name`.
size_t FindSlot(LPCSTR name) {
  size_t slot = NextSlotHint;
  if (slot > EntryIndex.size() || (slot > 0 && lstrcmp(EntryIndex[slot - 1].name, name) >= 0) ||
      (slot < EntryIndex.size() && lstrcmp(EntryIndex[slot].name, name) < 0)) {
    auto it = std::lower_bound(EntryIndex.begin(), EntryIndex.end(), name,
                               [](const IndexSlot& s, LPCSTR n) { return lstrcmp(s.name, n) < 0; });
    slot = (size_t)(it - EntryIndex.begin());
  }
  NextSlotHint = slot + 1;
  return slot;
}

void FreeEntries(HANDLE head) {
  HANDLE h = head;
  while (h) {
    FileEntry FAR* e = (FileEntry FAR*)GlobalLock(h);
    HANDLE next = e ? e->next : 0;
    GlobalUnlock(h);
    GlobalFree(h);
    h = next;
  }
}

}  // namespace

HANDLE AllocRecord(HWND owner, WORD kind) {
  DWORD size = kind == REC_DIR ? sizeof(DirRecord) : sizeof(FileEntry);
  HANDLE h = GlobalAlloc(GHND, size);
  if (!h) MessageBox(owner, "Not enough memory", szProgramCaption, MB_OK | MB_ICONSTOP);
  return h;
}

LPVOID LockRecord(HWND owner, HANDLE handle) {
  LPVOID p = handle ? GlobalLock(handle) : 0;
  if (!p) MessageBox(owner, "Internal memory allocation error.", szProgramCaption, MB_OK | MB_ICONSTOP);
  return p;
}

void UnlockRecord(HANDLE handle) { GlobalUnlock(handle); }

BOOL CreateFileTable(void) {
  // Handles of an earlier run of the program are not ours any more.
  EntryIndex.clear();
  Files.root = 0;
  Files.totals = RunTotals{};
  Files.resultsReady = 0;
  HANDLE h = AllocRecord(0, REC_DIR);
  if (!h) return FALSE;
  DirRecord FAR* dir = LockDir(0, h);
  if (!dir) {
    GlobalFree(h);
    return FALSE;
  }
  dir->head = 0;
  dir->count[0] = dir->count[1] = 0;
  dir->total = 0;
  UnlockRecord(h);
  Files.root = h;
  return TRUE;
}

void ClearFileTable(HWND owner) {
  if (Files.root) {
    DirRecord FAR* dir = LockDir(owner, Files.root);
    if (dir) {
      FreeEntries(dir->head);
      dir->head = 0;
      dir->count[0] = dir->count[1] = 0;
      dir->total = 0;
      UnlockRecord(Files.root);
    }
  }
  EntryIndex.clear();
  Files.totals = RunTotals{};
  Files.resultsReady = 0;
}

void DestroyFileTable(HWND owner) {
  ClearFileTable(owner);
  if (Files.root) GlobalFree(Files.root);
  Files.root = 0;
  EntryIndex.clear();
  EntryIndex.shrink_to_fit();
}

// Records a name already in the table on `side`.
static BOOL MarkPresent(HWND owner, DirRecord FAR* dir, HANDLE h, WORD side, HANDLE FAR* entry) {
  FileEntry FAR* e = LockEntry(owner, h);
  if (!e) return FALSE;
  if (e->present[side]) {
    *entry = 0;
  } else {
    e->present[side] = 1;
    dir->count[side]++;
    *entry = h;
  }
  UnlockRecord(h);
  return TRUE;
}

// Links new entry `h` in at index slot `slot`.
static BOOL LinkEntry(HWND owner, DirRecord FAR* dir, FileEntry FAR* e, HANDLE h, size_t slot) {
  if (slot == 0) {
    e->next = dir->head;
    dir->head = h;
  } else {
    HANDLE prevHandle = EntryIndex[slot - 1].entry;
    FileEntry FAR* prev = LockEntry(owner, prevHandle);
    if (!prev) return FALSE;
    e->next = prev->next;
    prev->next = h;
    UnlockRecord(prevHandle);
  }
  IndexSlot s;
  lstrcpyn(s.name, e->name, NAME_SIZE);
  s.entry = h;
  EntryIndex.insert(EntryIndex.begin() + (std::ptrdiff_t)slot, s);
  return TRUE;
}

BOOL AddFileEntry(HWND owner, LPCSTR name, WORD side, HANDLE FAR* entry) {
  *entry = 0;
  DirRecord FAR* dir = LockDir(owner, Files.root);
  if (!dir) return FALSE;
  size_t slot = FindSlot(name);
  if (slot < EntryIndex.size() && lstrcmp(EntryIndex[slot].name, name) == 0) {
    BOOL ok = MarkPresent(owner, dir, EntryIndex[slot].entry, side, entry);
    UnlockRecord(Files.root);
    return ok;
  }

  HANDLE h = AllocRecord(owner, REC_ENTRY);
  if (!h) {
    UnlockRecord(Files.root);
    return FALSE;
  }
  FileEntry FAR* e = LockEntry(owner, h);
  if (!e) {
    GlobalFree(h);
    UnlockRecord(Files.root);
    return FALSE;
  }
  lstrcpyn(e->name, name, NAME_SIZE);
  e->present[side] = 1;
  Files.totals.files++;

  if (Files.totals.files >= ENTRY_LIMIT) {
    char szLimit[80];
    wsprintf(szLimit, "%d", ENTRY_LIMIT);
    char szNone[80] = "";
    UnlockRecord(h);
    UnlockRecord(Files.root);
    MessageBoxFmt(owner, IDS_TOOMANYFILES, szLimit, szNone, 0, MB_OK);
    GlobalFree(h);
    // The entry is gone, so the counter goes back: files always counts the
    // entries, and every later new name meets the limit again.
    Files.totals.files--;
    return FALSE;
  }

  if (!LinkEntry(owner, dir, e, h, slot)) {
    UnlockRecord(h);
    GlobalFree(h);
    Files.totals.files--;
    UnlockRecord(Files.root);
    return FALSE;
  }
  dir->total++;
  dir->count[side]++;
  UnlockRecord(h);
  UnlockRecord(Files.root);
  *entry = h;
  return TRUE;
}

HANDLE GetEntryAt(HWND owner, WORD position) {
  DirRecord FAR* dir = LockDir(owner, Files.root);
  if (!dir) return 0;
  HANDLE h = 0;
  if ((short)position >= 0 && position < (WORD)dir->total && position < EntryIndex.size())
    h = EntryIndex[position].entry;
  UnlockRecord(Files.root);
  return h;
}

HANDLE NextFileEntry(HWND owner, HANDLE entry) {
  FileEntry FAR* e = LockEntry(owner, entry);
  if (!e) return 0;
  HANDLE next = e->next;
  UnlockRecord(entry);
  return next;
}

void MarkRemainingNotDone(HWND owner, HANDLE entry) {
  for (HANDLE h = entry; h;) {
    FileEntry FAR* e = LockEntry(owner, h);
    if (!e) return;
    if (e->status == FS_NEEDSUPDATE || e->status == FS_NEEDSCOPY) {
      e->status = e->status == FS_NEEDSUPDATE ? FS_NOTUPDATED : FS_NOTCOPIED;
      Files.totals.notDone++;
    }
    HANDLE next = e->next;
    UnlockRecord(h);
    h = next;
  }
}

void InitSetupRecord(SetupRecord FAR* setup, LPCSTR startDir) {
  *setup = SetupRecord{};
  lstrcpyn(setup->RecDir1, startDir, MAX_ROOT);
  AnsiUpper(setup->RecDir1);
  lstrcpy(setup->RecDir2, setup->RecDir1);
  lstrcpy(setup->IncludeMasks[0], "*.*");
  setup->IncludeCount = 1;
  setup->ExcludeCount = 0;
  setup->ConfirmCopies = 0;
  setup->ConfirmOverWrites = 0;
  setup->OverWriteROs = 0;
  setup->UpdateDir1 = 1;
  setup->UpdateDir2 = 1;
  Files.totals = RunTotals{};
}

void InitDateWindow(DateWindow FAR* dates) {
  dates->from = DATE_WINDOW_FROM;
  dates->to = DATE_WINDOW_TO;
}
