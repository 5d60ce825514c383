// The reconcile settings, the file table and its totals.
//
// Side 0 is Directory 1 (RecDir1), side 1 is Directory 2 (RecDir2); every
// per-side field is a pair indexed by side.
//
// The table's records are movable blocks of global memory addressed by
// handles (0 = none): lock a record with LockRecord only while reading or
// writing it. The entries form a list in ascending lstrcmp order of name;
// beside the list the table keeps an index of the entries in the same
// order, so that adding a name and finding the entry at a row take a binary
// search and a look-up instead of a walk of the list.
#pragma once
#include <windows.h>

#define MAX_ROOT 66       // bytes of a root, at most 65 characters
#define MAX_MASKS 20      // masks of each kind
#define MASK_SIZE 13      // bytes of a mask, at most 12 characters
#define NAME_SIZE 13      // bytes of an 8.3 name
#define MAX_ENTRIES 9998  // adding the 9999th name ends the scan
#define ENTRY_LIMIT 9999

typedef struct tagSetupRecord {
  char RecDir1[MAX_ROOT];
  char RecDir2[MAX_ROOT];
  // The five options, one block of five words in this order.
  WORD ConfirmCopies;
  WORD ConfirmOverWrites;
  WORD OverWriteROs;
  WORD UpdateDir1;
  WORD UpdateDir2;
  char IncludeMasks[MAX_MASKS][MASK_SIZE];
  char ExcludeMasks[MAX_MASKS][MASK_SIZE];
  short IncludeCount;
  short ExcludeCount;
} SetupRecord;

#define SETUP_OPTIONS 5
// The option block of a setup (SETUP_OPTIONS words from ConfirmCopies).
#define SetupOptions(s) (&(s)->ConfirmCopies)

// Packed DOS date-times: date in the high word, time in the low word.
typedef struct tagDateWindow {
  DWORD from;
  DWORD to;
} DateWindow;

#define DATE_WINDOW_FROM 0x00210000UL  // 1980-01-01 00:00:00
#define DATE_WINDOW_TO 0xFF9FBF7DUL    // 2107-12-31 23:59:58
#define PackStamp(date, time) (((DWORD)(WORD)(date) << 16) | (WORD)(time))

typedef struct tagDirRecord {
  char path[MAX_ROOT];  // below the roots; empty for the root pair
  WORD present[2];
  HANDLE head;     // first entry, 0 when empty
  short count[2];  // entries present per side, plus planned copies
  short total;     // entries in the list
} DirRecord;

typedef struct tagFileEntry {
  char name[NAME_SIZE];
  HANDLE next;  // 0 at the end
  LONG size[2];
  LONG space[2];   // size in whole target clusters, for planned copies
  DWORD stamp[2];  // packed date-time
  WORD attr[2];    // DOS attribute byte
  WORD present[2];
  BYTE status;            // a FileStatus code
  signed char direction;  // -2 .. 2
} FileEntry;

// FileStatus codes.
enum FileStatus {
  FS_UPTODATE = 0,
  FS_UPDATED = 1,
  FS_COPIED = 2,
  FS_NOTUPDATED = 3,
  FS_NOTCOPIED = 4,
  FS_NEEDSUPDATE = 5,
  FS_NEEDSCOPY = 6,
  FS_READONLY = 7,
  FS_COPYERROR = 8,
  FS_ACCESSDENIED = 9,
  FS_NOROOM = 10,
  FS_INUSE1 = 11,
  FS_INUSE2 = 12,
  FS_EXCLDATE = 13,
  FS_EXCLNAME = 14
};

// Directions: negative travels to Directory 1 (side 0), positive to
// Directory 2 (side 1); magnitude 1 is an update, 2 a copy.
#define DIR_COPYTO1 (-2)
#define DIR_UPDATE1 (-1)
#define DIR_EQUAL 0
#define DIR_UPDATE2 1
#define DIR_COPYTO2 2
#define TargetSide(direction) ((direction) > 0 ? 1 : 0)
#define SourceSide(direction) ((direction) < 0 ? 1 : 0)

typedef struct tagRunTotals {
  short files;
  short copied;
  short leftAlone;
  short notDone;
  short errors;
} RunTotals;

typedef struct tagFileTable {
  HANDLE root;  // the root DirRecord
  RunTotals totals;
  WORD resultsReady;
} FileTable;

// The program's settings and file table.
extern SetupRecord Setup;
extern FileTable Files;

// Record kinds for AllocRecord.
#define REC_DIR 0
#define REC_ENTRY 1

// A zero-filled movable block for a record; 0 (after the fixed-text box
// "Not enough memory") on failure.
HANDLE AllocRecord(HWND owner, WORD kind);
// The record's address; 0 (after "Internal memory allocation error.") on
// failure.
LPVOID LockRecord(HWND owner, HANDLE handle);
void UnlockRecord(HANDLE handle);
#define LockDir(owner, h) ((DirRecord FAR*)LockRecord((owner), (h)))
#define LockEntry(owner, h) ((FileEntry FAR*)LockRecord((owner), (h)))

// At start-up: the root record, an empty list and zero totals. FALSE after
// the memory message (shown without an owner).
BOOL CreateFileTable(void);
// Frees every entry, empties the root record (its path and present flags
// stay), zeroes the totals and clears the results-ready flag.
void ClearFileTable(HWND owner);
// At exit: ClearFileTable, then frees the root record.
void DestroyFileTable(HWND owner);
// Records that `name` exists on `side`. Returns TRUE with the entry's
// handle (in *entry) when the name is new or new on that side, TRUE with 0
// when it was already recorded on that side, and FALSE on a memory failure
// or when the name would be the ENTRY_LIMIT-th (IDS_TOOMANYFILES shown).
BOOL AddFileEntry(HWND owner, LPCSTR name, WORD side, HANDLE FAR* entry);
// The entry at 0-based `position` in list order; 0 when position is not
// below the number of entries.
HANDLE GetEntryAt(HWND owner, WORD position);
// The entry after `entry` in list order; 0 after the last.
HANDLE NextFileEntry(HWND owner, HANDLE entry);
// From `entry` to the end of the list: 5 becomes 3 and 6 becomes 4, each
// counted as not done.
void MarkRemainingNotDone(HWND owner, HANDLE entry);

// The initial settings: both roots `startDir` upper-cased, include mask
// "*.*", no exclude masks, ConfirmCopies, ConfirmOverWrites and
// OverWriteROs off, UpdateDir1 and UpdateDir2 on; and zero run totals.
void InitSetupRecord(SetupRecord FAR* setup, LPCSTR startDir);
// The fixed date window 1980-01-01 00:00:00 to 2107-12-31 23:59:58.
void InitDateWindow(DateWindow FAR* dates);
