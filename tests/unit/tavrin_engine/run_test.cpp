// The reconcile run in its progress dialog, on the memory file system and
// on real directories.
#include <gtest/gtest.h>

#include <dos.h>
#include <sys/stat.h>
#include <utime.h>

#include <dirent.h>
#include <fcntl.h>

#include <fstream>
#include <set>

#include "copy.h"
#include "engine_ids.h"
#include "harness.h"
#include "run_dialog.h"

using enginetest::EngineHost;
using enginetest::EntryNamed;
using enginetest::EntryNames;
using w16::dos::PackDate;
using w16::dos::PackTime;
using Names = std::vector<std::string>;

namespace {

// Set to -1 by StartRun until ReconcileRun returns. In these tests 1 means the run went through,
// even with single files skipped, and 2 means it ended early through Cancel, No or a failed check.
int runResult;
// Outlives StartRun, which returns while the run may still be using its address.
DateWindow runDates;

// Starts a whole run and returns at once, so that the test can watch and answer the dialogs. Read
// runResult only after WaitFinished.
void StartRun(EngineHost& host) {
  runResult = -1;
  HWND owner = host.window();
  host.Start([owner] {
    // Drops the entries of an earlier run, which lets a test call StartRun twice on the same host.
    ClearFileTable(owner);
    InitDateWindow(&runDates);
    runResult = ReconcileRun(owner, &runDates);
  });
}

class RunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host_.Now([] {
      auto& fs = EngineHost::Fs();
      fs.AddDrive('D', {});
      fs.AddDrive('E', {});
      // The three names cover the three outcomes: A is an hour newer on D: and becomes an update,
      // B exists on E: only and becomes a copy, and C is equal on both sides and stays as it is.
      fs.AddFile("D:\\ONE\\A.TXT", "a1", PackDate(1995, 1, 1), PackTime(12, 0, 0));
      fs.AddFile("E:\\TWO\\A.TXT", "a2", PackDate(1995, 1, 1), PackTime(11, 0, 0));
      fs.AddFile("E:\\TWO\\B.TXT", "b", PackDate(1995, 1, 1), PackTime(11, 0, 0));
      fs.AddFile("D:\\ONE\\C.TXT", "c", PackDate(1995, 1, 1), PackTime(11, 0, 0));
      fs.AddFile("E:\\TWO\\C.TXT", "c", PackDate(1995, 1, 1), PackTime(11, 0, 0));
    });
    host_.ResetSetup("D:\\ONE", "E:\\TWO");
  }
  std::string Content(const std::string& path) {
    return host_.app().Get([path] {
      std::string c;
      return EngineHost::Fs().ReadFile(path, c) ? c : std::string("<missing>");
    });
  }
  EngineHost host_;
};

TEST_F(RunTest, ARunChecksScansComparesCopiesAndEndsWith1) {
  StartRun(host_);
  ASSERT_TRUE(host_.WaitFinished());
  EXPECT_EQ(runResult, 1);
  EXPECT_EQ(Content("E:\\TWO\\A.TXT"), "a1");
  EXPECT_EQ(Content("D:\\ONE\\B.TXT"), "b");
  host_.Now([] {
    EXPECT_EQ(EntryNames(), (Names{"A.TXT", "B.TXT", "C.TXT"}));
    EXPECT_EQ(EntryNamed("A.TXT").status, FS_UPDATED);
    EXPECT_EQ(EntryNamed("B.TXT").status, FS_COPIED);
    EXPECT_EQ(EntryNamed("C.TXT").status, FS_UPTODATE);
    // The update of A and the copy of B both count here.
    EXPECT_EQ(Files.totals.copied, 2);
    // getdisk counts from 0 for A:, so 2 is drive C:.
    EXPECT_EQ(getdisk(), 2);  // back on the start-up directory's drive
  });
  // A second run finds nothing to do and still ends with 1.
  StartRun(host_);
  ASSERT_TRUE(host_.WaitFinished());
  EXPECT_EQ(runResult, 1);
  // The first run gave A and B the same date-time on both sides, so all three names now compare as
  // equal.
  host_.Now([] { EXPECT_EQ(Files.totals.copied, 0); });
}

TEST_F(RunTest, TheDialogShowsWhatItDoesAndCancelDuringTheScanClearsTheTable) {
  host_.Now([] {
    char name[20];
    // Enough files to keep the scan going until the test has seen its text and pressed Cancel.
    for (int i = 0; i < 300; i++) {
      std::snprintf(name, sizeof name, "E:\\TWO\\F%03d.TXT", i);
      EngineHost::Fs().AddFile(name, "x");
    }
  });
  StartRun(host_);
  ASSERT_TRUE(host_.app().Wait("Reconciling files"));
  ASSERT_TRUE(host_.app().WaitItem(IDC_REC_ACTION, "Reading files"));
  EXPECT_EQ(host_.app().Get([] { return GetCursor() == LoadCursor(0, IDC_ARROW); }), true);
  ASSERT_TRUE(host_.app().Press("Cancel"));
  ASSERT_TRUE(host_.app().Press("Cancel"));  // twice is the same as once
  ASSERT_TRUE(host_.WaitFinished());
  EXPECT_EQ(runResult, 2);
  host_.Now([] {
    // A zero handle for the first position means the list is empty.
    EXPECT_EQ(GetEntryAt(0, 0), 0);
    EXPECT_EQ(Files.totals.files, 0);
  });
}

TEST_F(RunTest, CancelDuringTheCopyFinishesTheFileAndMarksTheRestNotDone) {
  host_.Now([] {
    char name[20];
    // 50 files of 40000 bytes keep the copy phase busy long enough for Cancel to arrive before the
    // last one.
    for (int i = 0; i < 50; i++) {
      std::snprintf(name, sizeof name, "D:\\ONE\\N%03d.TXT", i);
      EngineHost::Fs().AddFile(name, std::string(40000, 'n'));
    }
  });
  StartRun(host_);
  ASSERT_TRUE(host_.app().WaitItem(IDC_REC_ACTION, "Copying file"));
  ASSERT_TRUE(host_.app().Press("Cancel"));
  EXPECT_TRUE(host_.app().WaitItem(IDC_REC_CANCELNOTE, "Cancel request acknowledged"));
  ASSERT_TRUE(host_.WaitFinished());
  EXPECT_EQ(runResult, 2);
  host_.Now([] {
    int copiedNow = 0, notDone = 0;
    // Each record is locked only while it is read and unlocked before the walk moves on by its
    // handle.
    for (HANDLE h = GetEntryAt(0, 0); h; h = NextFileEntry(0, h)) {
      FileEntry FAR* e = LockEntry(0, h);
      copiedNow += e->status == FS_COPIED || e->status == FS_UPDATED;
      notDone += e->status == FS_NOTCOPIED || e->status == FS_NOTUPDATED;
      // After a cancel no entry may still be waiting to be copied; those not reached have to carry
      // a not-done status instead.
      EXPECT_NE(e->status, FS_NEEDSCOPY) << e->name;
      UnlockRecord(h);
    }
    // Proves that Cancel took effect before the list was finished; without this the other checks
    // could pass on a complete run.
    EXPECT_GT(notDone, 0);
    EXPECT_EQ(copiedNow, Files.totals.copied);
    // Every file that was begun is complete.
    for (int i = 0; i < 50; i++) {
      char name[20];
      std::snprintf(name, sizeof name, "E:\\TWO\\N%03d.TXT", i);
      std::string c;
      // A file that was not begun does not exist on E: and is passed over; one that exists must
      // have its full length.
      if (EngineHost::Fs().ReadFile(name, c)) {
        EXPECT_EQ(c.size(), 40000u) << name;
      }
    }
  });
}

TEST_F(RunTest, NoToContinueAnywayCopiesNothingAndEndsWith2) {
  host_.Now([] {
    EngineHost::Fs().AddFile("D:\\ONE\\HUGE.BIN", std::string(100000, 'h'));
    // Too little room on E: for the 100000 bytes of HUGE.BIN, so the run asks before it copies
    // anything.
    EngineHost::Fs().SetFreeClusters('E', 3);
  });
  StartRun(host_);
  ASSERT_TRUE(host_.app().Wait("Tandrel"));
  ASSERT_TRUE(host_.app().Press("No"));
  ASSERT_TRUE(host_.WaitFinished());
  EXPECT_EQ(runResult, 2);
  EXPECT_EQ(Content("D:\\ONE\\B.TXT"), "<missing>");
  host_.Now([] {
    // B would go to D:, which is not short of room, but No calls off every transfer. HUGE.BIN
    // keeps the status that names its own reason.
    EXPECT_EQ(EntryNamed("B.TXT").status, FS_NOTCOPIED);
    EXPECT_EQ(EntryNamed("HUGE.BIN").status, FS_NOROOM);
  });
}

TEST_F(RunTest, AFailedCheckEndsTheRunWith2) {
  // SetUp adds only D: and E:, so the check of the second root fails on a drive that does not
  // exist.
  host_.ResetSetup("D:\\ONE", "Q:\\TWO");
  StartRun(host_);
  ASSERT_TRUE(host_.app().Wait("Tandrel"));
  ASSERT_TRUE(host_.app().Press("OK"));
  ASSERT_TRUE(host_.WaitFinished());
  EXPECT_EQ(runResult, 2);
}

// Real directories on the host.
void WriteFile(const std::string& path, const std::string& data, time_t mtime) {
  w16test::WriteHostFile(path, data);
  // Must follow the write, which would otherwise set the time to now; the run compares by this
  // modification time.
  struct utimbuf t = {mtime, mtime};
  utime(path.c_str(), &t);
}

TEST(HostRunTest, ReconcilesRealDirectories) {
  w16test::TempDir one, two;
  // An even number, so base itself sits on a two-second step and the offsets below round in a
  // predictable way.
  time_t base = 800000000;  // 1995
  WriteFile(one / "new.txt", "newer content", base + 100);
  WriteFile(two / "new.txt", "old", base);
  WriteFile(two / "only2.txt", "from two", base + 7);
  WriteFile(one / "readonly.txt", "ro", base + 3);
  chmod((one / "readonly.txt").c_str(), 0444);
  // Its name and extension are both longer than 8.3 allows, so the run leaves it out and no copy
  // appears on the other side.
  WriteFile(one / "a-long-name.text", "not 8.3", base);
  WriteFile(one / "same.txt", "x", base);
  // base + 1 rounds down to base, so the two sides count as equally old and each keeps its
  // content, although the contents differ.
  WriteFile(two / "same.txt", "yy", base + 1);  // the same 2-second slot
  WriteFile(one / "busy.txt", "busy", base + 50);
  WriteFile(one / "Mixed.Txt", "mixed, newer", base + 20);
  WriteFile(two / "Mixed.Txt", "mixed", base);
  // More than the copy buffer holds: the date-time set after the last write
  // is the one the copy keeps.
  std::string big(3 * COPY_BUFFER_SIZE + 7, 'b');
  WriteFile(one / "big.dat", big, base + 40);
  // Stays open until the test ends, so the file is in use throughout the run; this is the one
  // error counted below.
  std::ifstream held(one / "busy.txt");  // held open: in use

  // Declared after the temporary directories and therefore destroyed before them. The false
  // argument selects real directories instead of the memory file system.
  EngineHost host(false, {{'D', one.path()}, {'E', two.path()}});
  host.ResetSetup("D:\\", "E:\\");
  StartRun(host);
  ASSERT_TRUE(host.WaitFinished());
  EXPECT_EQ(runResult, 1);
  EXPECT_EQ(w16test::ReadHostFile(two / "new.txt"), "newer content");
  EXPECT_EQ(w16test::ReadHostFile(one / "only2.txt"), "from two");
  EXPECT_EQ(w16test::ReadHostFile(two / "readonly.txt"), "ro");
  EXPECT_FALSE(w16test::HostExists(two / "a-long-name.text"));
  EXPECT_FALSE(w16test::HostExists(two / "busy.txt"));
  EXPECT_EQ(w16test::ReadHostFile(two / "same.txt"), "yy");
  // An updated file keeps its host name, case and all.
  EXPECT_EQ(w16test::ReadHostFile(two / "Mixed.Txt"), "mixed, newer");
  EXPECT_FALSE(w16test::HostExists(two / "mixed.txt"));
  struct stat st;
  ASSERT_EQ(stat((two / "new.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mtime, base + 100);
  ASSERT_EQ(stat((one / "only2.txt").c_str(), &st), 0);
  // The source has base + 7, and the copy's time is rounded down to base + 6.
  EXPECT_EQ(st.st_mtime, base + 6);  // 2-second resolution
  ASSERT_EQ(stat((two / "readonly.txt").c_str(), &st), 0);
  // The source's mode 0444 has no write bit for anyone, and the copy must have none either.
  EXPECT_EQ(st.st_mode & 0222, 0u);
  // Rounded down from base + 3.
  EXPECT_EQ(st.st_mtime, base + 2);
  EXPECT_EQ(w16test::ReadHostFile(two / "big.dat"), big);
  ASSERT_EQ(stat((two / "big.dat").c_str(), &st), 0);
  EXPECT_EQ(st.st_mtime, base + 40);
  host.Now([] {
    EXPECT_EQ(EntryNamed("BUSY.TXT").status, FS_INUSE1);
    EXPECT_EQ(EntryNamed("SAME.TXT").status, FS_UPTODATE);
    EXPECT_EQ(Files.totals.errors, 1);
  });
  chmod((one / "readonly.txt").c_str(), 0644);
  chmod((two / "readonly.txt").c_str(), 0644);
}

TEST(HostRunTest, ADriveMappedToAMissingDirectoryAsksForTheDisk) {
  w16test::TempDir one;
  // F: points to a directory that does not exist yet, which the run reports as a drive without a
  // disk.
  EngineHost host(false, {{'D', one.path()}, {'F', one / "gone"}});
  host.ResetSetup("D:\\", "F:\\");
  // Cancel ends the run: there is nothing to create a root on.
  StartRun(host);
  ASSERT_TRUE(host.app().Wait("Tandrel"));
  ASSERT_TRUE(host.app().Press("Cancel"));
  ASSERT_TRUE(host.WaitFinished());
  EXPECT_EQ(runResult, 2);
  ASSERT_EQ(host.Boxes().size(), 1u);
  EXPECT_EQ(host.Boxes()[0], "No disk in drive F:\\rInsert disk and try again. -> Cancel");
  // Retry once the directory is there goes on with the run.
  StartRun(host);
  ASSERT_TRUE(host.app().Wait("Tandrel"));
  // Created while the box is still waiting, so that Retry finds it.
  ASSERT_EQ(::mkdir((one / "gone").c_str(), 0755), 0);
  ASSERT_TRUE(host.app().Press("Retry"));
  ASSERT_TRUE(host.WaitFinished());
  EXPECT_EQ(runResult, 1);
  // One box from each run: the log carries over from the first run, and the Retry brought up no
  // further box.
  ASSERT_EQ(host.Boxes().size(), 2u);
}

// The names in a host directory.
std::set<std::string> HostNames(const std::string& dir) {
  std::set<std::string> names;
  // A directory that cannot be opened gives an empty set. Names starting with a dot are left out,
  // which drops the entries for the directory itself and its parent.
  if (DIR* d = opendir(dir.c_str())) {
    while (struct dirent* e = readdir(d))
      if (e->d_name[0] != '.') names.insert(e->d_name);
    closedir(d);
  }
  return names;
}

// A file that another process opens after the comparison (here while the
// confirm question waits) is not replaced: the copy phase reports the
// sharing violation, marks the file, goes on with the next one, and the
// other process keeps its file, content and inode.
TEST(HostRunTest, ATargetOpenedElsewhereWhileTheConfirmQuestionWaitsIsLeftAsItWas) {
  w16test::TempDir one, two;
  time_t base = 800000000;
  WriteFile(one / "report.txt", "newer", base + 100);
  WriteFile(two / "report.txt", "older", base);
  WriteFile(one / "zother.txt", "other, newer", base + 100);
  WriteFile(two / "zother.txt", "other", base);
  struct stat before;
  ASSERT_EQ(stat((two / "report.txt").c_str(), &before), 0);

  EngineHost host(false, {{'D', one.path()}, {'E', two.path()}});
  host.ResetSetup("D:\\", "E:\\");
  // The question is what holds the run between the comparison and the replacement, the moment this
  // test needs.
  host.Now([] { ::Setup.ConfirmOverWrites = 1; });
  StartRun(host);
  ASSERT_TRUE(host.app().Wait("Confirm Update"));
  // Makes sure that the question on screen is about REPORT.TXT before that file is taken.
  ASSERT_TRUE(host.app().Expect("E:\\REPORT.TXT"));

  // Opened only now, because a file already held during the comparison would be marked in use
  // there and no question would come. It is held until the test ends.
  w16test::HeldOpen other(two / "report.txt", O_RDWR);
  ASSERT_TRUE(other.holding());

  // Also answers for ZOTHER.TXT, so after the sharing message no other box has to be dealt with.
  ASSERT_TRUE(host.app().Press("Yes to All"));
  ASSERT_TRUE(host.app().WaitText("is in use by another application"));
  ASSERT_TRUE(host.app().Press("OK"));
  ASSERT_TRUE(host.WaitFinished());
  EXPECT_EQ(runResult, 1);
  EXPECT_EQ(w16test::ReadHostFile(two / "report.txt"), "older");
  EXPECT_EQ(w16test::ReadHostFile(two / "zother.txt"), "other, newer");
  struct stat after;
  ASSERT_EQ(stat((two / "report.txt").c_str(), &after), 0);
  // The same inode shows that the file was not swapped for another with equal content, so the
  // holder's handle still belongs to the file under this name.
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mtime, before.st_mtime);
  std::vector<std::string> boxes = host.Boxes();
  EXPECT_EQ(boxes,
            (Names{"Sharing violation on drive E:\\rThe file REPORT.TXT is in use by another application. -> OK"}));
  host.Now([] {
    EXPECT_EQ(EntryNamed("REPORT.TXT").status, FS_ACCESSDENIED);
    EXPECT_EQ(EntryNamed("ZOTHER.TXT").status, FS_UPDATED);
  });
  EXPECT_EQ(HostNames(two.path()), (std::set<std::string>{"report.txt", "zother.txt"}));  // no work file left
}

// A copy and an update give the new file the host permission bits of its
// source (a private file stays private, a program stays executable) and the
// source's host spelling; an update keeps the older file's spelling.
TEST(HostRunTest, CopiesAndUpdatesKeepTheSourcesModeAndSpelling) {
  w16test::TempDir one, two;
  time_t base = 800000000;
  struct Case {
    const char* name;   // as spelled in Directory 1
    const char* older;  // as spelled in Directory 2 (an update), or null (a copy)
    mode_t mode;
  } cases[] = {
      {"Report.Doc", nullptr, 0600},      {"UPPER.TXT", nullptr, 0640},     {"tool.sh", nullptr, 0755},
      {"Secret.Txt", "secret.txt", 0600}, {"group.txt", "GROUP.TXT", 0640}, {"run.sh", "run.sh", 0755},
  };
  for (const Case& c : cases) {
    WriteFile(one / c.name, std::string("new ") + c.name, base + 100);
    // Set explicitly after writing, since the mode of a newly created file depends on the
    // process's umask.
    ASSERT_EQ(chmod((one / c.name).c_str(), c.mode), 0);
    if (c.older) WriteFile(two / c.older, "old", base);
  }
  // A known mask for the run. A file simply created with 0666 would end up as 0644, which is none
  // of the modes in the table, so a mode that was not carried over shows. None of the expected
  // modes has a bit that 022 removes.
  mode_t mask = umask(022);
  EngineHost host(false, {{'D', one.path()}, {'E', two.path()}});
  host.ResetSetup("D:\\", "E:\\");
  StartRun(host);
  ASSERT_TRUE(host.WaitFinished());
  // The mask belongs to the whole process and would otherwise affect later tests.
  umask(mask);
  EXPECT_EQ(runResult, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The spelling expected in the second directory: the older file's for an update, the source's
    // for a copy.
    std::string shown = c.older ? c.older : c.name;
    EXPECT_EQ(w16test::ReadHostFile(two / shown), std::string("new ") + c.name);
    struct stat st;
    ASSERT_EQ(stat((two / shown).c_str(), &st), 0);
    // 07777 keeps the permission bits and drops the file type that st_mode also holds.
    EXPECT_EQ(st.st_mode & 07777, c.mode);
  }
  std::set<std::string> names;
  for (const Case& c : cases) names.insert(c.older ? c.older : c.name);
  // Comparing the full set also catches a second file under the source's spelling, such as
  // Secret.Txt beside secret.txt, and any work file left behind.
  EXPECT_EQ(HostNames(two.path()), names);
}

}  // namespace
