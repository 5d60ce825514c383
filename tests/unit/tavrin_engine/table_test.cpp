// The settings and the file table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "harness.h"
#include "kernel/memory.h"

using enginetest::EngineHost;
using enginetest::EntryNamed;
using enginetest::EntryNames;

namespace {

using Names = std::vector<std::string>;

// A name already recorded on that side still counts as success, but h stays 0. Callers therefore
// read a zero handle as "nothing new recorded", while a FALSE return fails the test here.
HANDLE Add(const char* name, WORD side) {
  HANDLE h = 0;
  EXPECT_TRUE(AddFileEntry(0, name, side, &h)) << name;
  return h;
}

// Copies the root record out while it is locked, so the fields can be read after the unlock. The
// copy is a snapshot: call this again after the table changes.
DirRecord Root() {
  DirRecord r = *LockDir(0, Files.root);
  UnlockRecord(Files.root);
  return r;
}

TEST(FileTableTest, KeepsOneEntryPerNameInLstrcmpOrder) {
  EngineHost host;
  host.Now([] {
    ClearFileTable(0);
    const char* names[] = {"B.TXT", "A_B.TXT", "AB.TXT", "A1.TXT", "10.TXT", "2.TXT", "Z", "A.TXT", "_X.TXT"};
    for (const char* n : names) EXPECT_NE(Add(n, 1), 0);
    Names sorted(std::begin(names), std::end(names));
    // The expected order comes from lstrcmp itself, not from byte order, because the two can place
    // digits, letters and the underscore differently.
    std::sort(sorted.begin(), sorted.end(),
              [](const std::string& a, const std::string& b) { return lstrcmp(a.c_str(), b.c_str()) < 0; });
    EXPECT_EQ(EntryNames(), sorted);
    // The same name on the other side joins its entry; on the same side it
    // is not recorded again.
    HANDLE a = Add("A.TXT", 0);
    // The second side gives a handle because it adds something to the existing entry. The two
    // calls after it add nothing, and so give 0.
    EXPECT_NE(a, 0);
    EXPECT_EQ(Add("A.TXT", 0), 0);
    EXPECT_EQ(Add("A.TXT", 1), 0);
    FileEntry e = EntryNamed("A.TXT");
    EXPECT_TRUE(e.present[0] && e.present[1]);
    EXPECT_EQ(e.status, FS_UPTODATE);
    EXPECT_EQ(e.direction, 0);
    // Nine names were recorded ten times. The file total counts entries and stays at 9, while the
    // side counts are 1 and 9 because only A.TXT was added to side 0.
    EXPECT_EQ(Files.totals.files, 9);
    DirRecord r = Root();
    EXPECT_EQ(r.total, 9);
    EXPECT_EQ(r.count[0], 1);
    EXPECT_EQ(r.count[1], 9);

    // Rows by position, and the list's own links agree with them.
    for (WORD i = 0; i < 9; i++) {
      // The row must be read before its unlock. The handle is looked up again for the unlock,
      // which works because the table does not change in between.
      FileEntry FAR* p = LockEntry(0, GetEntryAt(0, i));
      EXPECT_EQ(sorted[i], p->name);
      UnlockRecord(GetEntryAt(0, i));
    }
    EXPECT_EQ(GetEntryAt(0, 9), 0);  // position equal to the count
    EXPECT_EQ(NextFileEntry(0, GetEntryAt(0, 8)), 0);
  });
}

TEST(FileTableTest, ClearEmptiesTheListAndTheTotalsButKeepsThePresentFlags) {
  EngineHost host;
  host.Now([] {
    DirRecord FAR* dir = LockDir(0, Files.root);
    // Set by hand, so that the check after clearing can tell flags that were kept from flags that
    // were reset.
    dir->present[0] = dir->present[1] = 1;
    UnlockRecord(Files.root);
    Add("X.TXT", 0);
    // Nonzero values, since a total that was already 0 would pass even if clearing skipped it.
    Files.totals.copied = 3;
    Files.resultsReady = 1;
    ClearFileTable(0);
    DirRecord r = Root();
    EXPECT_EQ(r.head, 0);
    EXPECT_EQ(r.total, 0);
    EXPECT_EQ(r.count[0] + r.count[1], 0);
    EXPECT_TRUE(r.present[0] && r.present[1]);
    EXPECT_EQ(Files.totals.files + Files.totals.copied, 0);
    EXPECT_EQ(Files.resultsReady, 0);
    EXPECT_EQ(GetEntryAt(0, 0), 0);
    // A nonzero handle also proves that the earlier X.TXT is gone, because a leftover entry on the
    // same side would give 0.
    EXPECT_NE(Add("X.TXT", 0), 0);  // and it fills again
  });
}

TEST(FileTableTest, MarkRemainingNotDoneTurnsPlannedTransfersIntoNotDone) {
  EngineHost host;
  host.Now([] {
    ClearFileTable(0);
    // The names F0 to F5 sort in the order they are added, so position i holds row i of both
    // tables. Marking starts at position 1: row 0 keeps its planned update, rows 1 and 2 become
    // not copied, and row 5 becomes not updated. These three changes are the 3 expected in
    // notDone.
    const BYTE before[] = {FS_NEEDSUPDATE, FS_NEEDSCOPY, FS_NEEDSCOPY, FS_READONLY, FS_UPTODATE, FS_NEEDSUPDATE};
    const BYTE after[] = {FS_NEEDSUPDATE, FS_NOTCOPIED, FS_NOTCOPIED, FS_READONLY, FS_UPTODATE, FS_NOTUPDATED};
    for (int i = 0; i < 6; i++) {
      char name[13];
      std::snprintf(name, sizeof name, "F%d", i);
      HANDLE h = Add(name, 0);
      LockEntry(0, h)->status = before[i];
      UnlockRecord(h);
    }
    MarkRemainingNotDone(0, GetEntryAt(0, 1));
    for (WORD i = 0; i < 6; i++) {
      EXPECT_EQ(LockEntry(0, GetEntryAt(0, i))->status, after[i]) << i;
      UnlockRecord(GetEntryAt(0, i));
    }
    EXPECT_EQ(Files.totals.notDone, 3);
  });
}

// Carries results out of the started callback. The defaults are the opposite of what the limit
// test expects, so a callback that stops early fails the checks.
struct LimitRun {
  int added = 0;
  BOOL existingJoined = FALSE;
  BOOL newAccepted = TRUE;
};
LimitRun limit;

TEST(FileTableTest, TheNameAfter9998EndsWithMessage242) {
  EngineHost host;
  limit = LimitRun{};
  HWND owner = host.window();
  // Started without waiting, because the last call puts up a message box and returns only when the
  // test has pressed OK.
  host.Start([owner] {
    ClearFileTable(0);
    char name[13];
    for (int i = 0; i < MAX_ENTRIES; i++) {
      std::snprintf(name, sizeof name, "F%05d.TXT", i);
      HANDLE h;
      // Stopping at the first failure leaves the count short of MAX_ENTRIES, which the comparison
      // after the run reports.
      if (!AddFileEntry(owner, name, 0, &h) || !h) return;
      limit.added++;
    }
    HANDLE h = 0;
    // A full table still takes a known name on its other side, since that needs no new entry. Only
    // NEW.TXT, tried next, brings up the box.
    limit.existingJoined = AddFileEntry(owner, "F00000.TXT", 1, &h) && h;
    limit.newAccepted = AddFileEntry(owner, "NEW.TXT", 1, &h);
  });
  ASSERT_TRUE(host.app().Wait("Tandrel"));
  ASSERT_TRUE(host.app().Press("OK"));
  ASSERT_TRUE(host.WaitFinished());
  EXPECT_EQ(limit.added, MAX_ENTRIES);
  EXPECT_TRUE(limit.existingJoined);
  EXPECT_FALSE(limit.newAccepted);
  // The recorded text shows each carriage return as a backslash and an r, followed by the button
  // that was pressed.
  EXPECT_EQ(host.Boxes(), (Names{"There are too many files to reconcile\\r(the current limit  is 9999).\\rTandrel is "
                                 "unable to continue. -> OK"}));
  host.Now([] {
    EXPECT_EQ(Files.totals.files, MAX_ENTRIES);
    EXPECT_EQ(Root().total, MAX_ENTRIES);
    EXPECT_EQ(EntryNamed("NEW.TXT").present[1], 0);
    EXPECT_EQ(GetEntryAt(0, MAX_ENTRIES), 0);
    FileEntry FAR* last = LockEntry(0, GetEntryAt(0, MAX_ENTRIES - 1));
    EXPECT_STREQ(last->name, "F09997.TXT");
    UnlockRecord(GetEntryAt(0, MAX_ENTRIES - 1));
  });
}

TEST(FileTableTest, AMemoryFailureShowsItsFixedTextAndLosesNothing) {
  EngineHost host;
  HWND owner = host.window();
  host.Start([owner] {
    ClearFileTable(0);
    HANDLE h;
    AddFileEntry(owner, "KEEP.TXT", 0, &h);
    // Armed only once KEEP.TXT is in, so that the failing allocation falls in the call for
    // LOST.TXT.
    w16::FailNextAllocations(1);
    limit.newAccepted = AddFileEntry(owner, "LOST.TXT", 0, &h);
  });
  ASSERT_TRUE(host.app().Wait("Tandrel"));
  ASSERT_TRUE(host.app().Press("OK"));
  ASSERT_TRUE(host.WaitFinished());
  EXPECT_FALSE(limit.newAccepted);
  EXPECT_EQ(host.Boxes(), (Names{"Not enough memory -> OK"}));
  host.Now([] {
    EXPECT_EQ(EntryNames(), (Names{"KEEP.TXT"}));
    EXPECT_EQ(Files.totals.files, 1);
  });
}

TEST(SetupRecordTest, StartsWithTheInitialValues) {
  SetupRecord s;
  // A filler other than zero exposes a checked field that the initialisation leaves unset.
  std::memset(&s, 0x5A, sizeof s);
  InitSetupRecord(&s, "c:\\work");
  EXPECT_STREQ(s.RecDir1, "C:\\WORK");
  EXPECT_STREQ(s.RecDir2, "C:\\WORK");
  EXPECT_EQ(s.IncludeCount, 1);
  EXPECT_STREQ(s.IncludeMasks[0], "*.*");
  EXPECT_EQ(s.ExcludeCount, 0);
  const WORD options[SETUP_OPTIONS] = {0, 0, 0, 1, 1};
  for (int i = 0; i < SETUP_OPTIONS; i++) EXPECT_EQ(SetupOptions(&s)[i], options[i]) << i;
  DateWindow d;
  InitDateWindow(&d);
  EXPECT_EQ(d.from, PackStamp(0x0021, 0x0000));
  EXPECT_EQ(d.to, PackStamp(0xFF9F, 0xBF7D));
}

}  // namespace
