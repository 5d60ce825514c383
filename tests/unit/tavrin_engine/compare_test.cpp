// The comparison: every status with its counter, exclude masks and the
// space plan.
#include <gtest/gtest.h>

#include <dos.h>

#include "compare.h"
#include "harness.h"
#include "run_dialog.h"
#include "scan.h"

using enginetest::EngineHost;
using enginetest::EntryNamed;
using w16::dos::PackDate;
using w16::dos::PackTime;
using Names = std::vector<std::string>;

namespace {

// Runs the comparison over small in-memory directory trees and checks the status and direction of
// entries, the run's counters, the questions asked and the return code. A fixture test calls
// Prepare to build the drives and reset the setup, makes its own changes to setup or disk, then
// calls Scan to collect the entries and Compare to judge them. Where a question is expected,
// StartCompare takes the place of Compare, so that the box can be answered before WaitFinished.
// The return code comes back through the global compared; entries and totals are fetched from the
// application as copies.
WORD compared;

// The path is a bare pointer, so its string must outlive the call to Prepare. Date and time are in
// packed DOS form.
struct FileSpec {
  const char* path;
  uint32_t size;
  uint16_t date, time;
  unsigned attrib;
};

// One date shared by the files, so that in a pair the time alone decides unless a case sets
// another date.
const uint16_t kDay = PackDate(1995, 6, 15);

// One host serves a whole test, so a test that goes round several cases sees its message box log
// grow from round to round.
class CompareTest : public ::testing::Test {
 protected:
  // D:\ONE and E:\TWO on drives with clusters of `clusterSectors` 512-byte
  // sectors and `freeE` free clusters on E:.
  void Prepare(const std::vector<FileSpec>& files, unsigned freeE = 10000, bool oneDrive = false,
               unsigned clusterSectors = 1) {
    host_.Now([&] {
      w16::dos::MemoryFileSystem::DriveConfig cfg;
      cfg.sectorsPerCluster = clusterSectors;
      EngineHost::Fs().AddDrive('D', cfg);
      // Set after D: is added, so freeE limits E: only; a test with both roots on D: sets that
      // drive's free clusters itself.
      cfg.freeClusters = freeE;
      EngineHost::Fs().AddDrive('E', cfg);
      EngineHost::Fs().AddDirectory("D:\\ONE");
      EngineHost::Fs().AddDirectory(oneDrive ? "D:\\TWO" : "E:\\TWO");
      for (const FileSpec& f : files) EngineHost::Fs().AddFileOfSize(f.path, f.size, f.date, f.time, f.attrib);
    });
    host_.ResetSetup("D:\\ONE", oneDrive ? "D:\\TWO" : "E:\\TWO");
    host_.RootsPresent();
  }
  void Scan() {
    host_.Start([] { ScanRoots(0); });
    ASSERT_TRUE(host_.WaitFinished());
  }
  // Returns while the comparison may still be waiting at a question. The owner is captured by
  // value because the started code can outlive this call.
  void StartCompare() {
    // A mark that keeps the result of an earlier round from passing for this one's.
    compared = 0xFFFF;
    HWND owner = host_.window();
    host_.Start([owner] {
      DateWindow dates;
      InitDateWindow(&dates);
      compared = CompareEntries(owner, &dates);
    });
  }
  // For comparisons that ask nothing: an open message box would keep WaitFinished from succeeding.
  void Compare() {
    StartCompare();
    ASSERT_TRUE(host_.WaitFinished());
  }
  // Runs inside the application and returns a copy; the name is captured by value for the same
  // trip.
  FileEntry Entry(const std::string& name) {
    return host_.app().Get([name] { return EntryNamed(name); });
  }
  RunTotals Totals() {
    return host_.app().Get([] { return Files.totals; });
  }
  EngineHost host_;
};

TEST_F(CompareTest, EveryEntryGetsItsDirectionStatusAndCounter) {
  Prepare({
      {"D:\\ONE\\SAME.TXT", 10, kDay, PackTime(9, 0, 0), _A_ARCH},
      {"E:\\TWO\\SAME.TXT", 99, kDay, PackTime(9, 0, 0), _A_ARCH},  // equal stamps, other size
      {"D:\\ONE\\NEWER1.TXT", 10, kDay, PackTime(9, 0, 2), _A_ARCH},
      {"E:\\TWO\\NEWER1.TXT", 10, kDay, PackTime(9, 0, 0), _A_ARCH},  // two seconds apart
      {"D:\\ONE\\NEWER2.TXT", 10, PackDate(1995, 6, 14), PackTime(23, 0, 0), _A_ARCH},
      {"E:\\TWO\\NEWER2.TXT", 10, kDay, PackTime(1, 0, 0), _A_ARCH},  // a later date wins
      {"D:\\ONE\\ONLY1.TXT", 10, kDay, 0, _A_ARCH},
      {"E:\\TWO\\ONLY2.TXT", 10, kDay, 0, _A_ARCH},
      {"D:\\ONE\\RO.TXT", 10, kDay, PackTime(10, 0, 0), _A_ARCH},
      {"E:\\TWO\\RO.TXT", 10, kDay, PackTime(9, 0, 0), _A_ARCH | _A_RDONLY},
      {"D:\\ONE\\OLD.BAK", 10, kDay, 0, _A_ARCH},
      {"E:\\TWO\\ROBAK.BAK", 10, kDay, PackTime(9, 0, 0), _A_ARCH},
      {"D:\\ONE\\ROBAK.BAK", 10, kDay, PackTime(8, 0, 0), _A_ARCH | _A_RDONLY},  // excluded beats read-only
      {"D:\\ONE\\README", 10, kDay, 0, _A_ARCH},
      {"D:\\ONE\\ABC.TXT", 10, kDay, 0, _A_ARCH},
      {"D:\\ONE\\USED1.TXT", 10, kDay, 0, _A_ARCH},
      {"E:\\TWO\\USED1.TXT", 10, kDay, 0, _A_ARCH},
      {"D:\\ONE\\USED2.TXT", 10, kDay, 0, _A_ARCH},
      {"E:\\TWO\\USED2.TXT", 10, kDay, PackTime(1, 0, 0), _A_ARCH},
      {"D:\\ONE\\EARLY.TXT", 10, 0, 0, _A_ARCH},                                         // before the date window
      {"D:\\ONE\\FIRST.TXT", 10, PackDate(1980, 1, 1), PackTime(0, 0, 0), _A_ARCH},      // the window's edges
      {"D:\\ONE\\LAST.TXT", 10, PackDate(2107, 12, 31), PackTime(23, 59, 58), _A_ARCH},  // belong to it
      {"D:\\ONE\\SAMERO.TXT", 10, kDay, PackTime(9, 0, 0), _A_ARCH | _A_RDONLY},
      {"E:\\TWO\\SAMERO.TXT", 10, kDay, PackTime(9, 0, 0), _A_ARCH},  // equal: read-only does not matter
  });
  // USED1.TXT has equal stamps on both sides and would be up to date, but a file in use is
  // reported all the same, with the side it is on.
  host_.Now([] {
    EngineHost::Fs().SetInUse("D:\\ONE\\USED1.TXT");
    EngineHost::Fs().SetInUse("E:\\TWO\\USED2.TXT");
    lstrcpy(::Setup.ExcludeMasks[0], "*.BAK");
    lstrcpy(::Setup.ExcludeMasks[1], "Q*.*");  // matches nothing here
    // A mask without a dot does not reach names with an extension, so ABC.TXT is still copied.
    lstrcpy(::Setup.ExcludeMasks[2], "ABC*");
    ::Setup.ExcludeCount = 3;
  });
  Scan();
  Compare();
  EXPECT_EQ(compared, COMPARE_GO);
  // The sign of the direction gives the way: positive from D:\ONE to E:\TWO, negative back. 1
  // means both files exist, 2 that only the source does, and 0 that the stamps are equal.
  struct Expected {
    const char* name;
    int direction;
    int status;
  } expected[] = {
      {"SAME.TXT", 0, FS_UPTODATE},   {"NEWER1.TXT", 1, FS_NEEDSUPDATE}, {"NEWER2.TXT", -1, FS_NEEDSUPDATE},
      {"ONLY1.TXT", 2, FS_NEEDSCOPY}, {"ONLY2.TXT", -2, FS_NEEDSCOPY},   {"RO.TXT", 1, FS_READONLY},
      {"OLD.BAK", 2, FS_EXCLNAME},    {"ROBAK.BAK", -1, FS_EXCLNAME},    {"README", 2, FS_NEEDSCOPY},
      {"ABC.TXT", 2, FS_NEEDSCOPY},   {"USED1.TXT", 0, FS_INUSE1},       {"USED2.TXT", -1, FS_INUSE2},
      {"EARLY.TXT", 2, FS_EXCLDATE},  {"FIRST.TXT", 2, FS_NEEDSCOPY},    {"LAST.TXT", 2, FS_NEEDSCOPY},
      {"SAMERO.TXT", 0, FS_UPTODATE},
  };
  for (const Expected& x : expected) {
    FileEntry e = Entry(x.name);
    EXPECT_EQ(e.direction, x.direction) << x.name;
    EXPECT_EQ(e.status, x.status) << x.name;
  }
  RunTotals t = Totals();
  EXPECT_EQ(t.leftAlone, 4);  // RO, OLD.BAK, ROBAK.BAK, EARLY
  EXPECT_EQ(t.errors, 2);     // the two files in use
  EXPECT_EQ(t.notDone, 0);
  EXPECT_TRUE(host_.Boxes().empty());
}

// With UpdateDir1 off, ONLY2.TXT may not be copied into D:\ONE and counts as not done. With
// OverWriteROs on, the read-only target of NEWER1.TXT is updated, where RO.TXT in the test above
// was left alone.
TEST_F(CompareTest, UpdateSwitchesAndOverWriteROsDecideWhatMayBeWritten) {
  Prepare({
      {"E:\\TWO\\ONLY2.TXT", 10, kDay, 0, _A_ARCH},
      {"D:\\ONE\\NEWER1.TXT", 10, kDay, PackTime(9, 0, 2), _A_ARCH},
      {"E:\\TWO\\NEWER1.TXT", 10, kDay, PackTime(9, 0, 0), _A_ARCH | _A_RDONLY},
  });
  host_.Now([] {
    ::Setup.UpdateDir1 = 0;
    ::Setup.OverWriteROs = 1;
  });
  Scan();
  Compare();
  EXPECT_EQ(Entry("ONLY2.TXT").status, FS_NOTCOPIED);
  EXPECT_EQ(Entry("NEWER1.TXT").status, FS_NEEDSUPDATE);
  EXPECT_EQ(Totals().notDone, 1);
}

// Base and extension are compared separately, so "*.*" does not take in README, unlike a DOS
// wildcard search. A "?" needs a character to stand for: "A?C" misses AC and "*.TX?" misses A.TX.
TEST(MaskMatchesTest, MatchesBaseAndExtensionApart) {
  struct Case {
    const char* mask;
    const char* name;
    bool match;
  } cases[] = {
      {"*.BAK", "OLD.BAK", true}, {"*.*", "README", false}, {"ABC*", "ABC.TXT", false}, {"ABC*", "ABCD", true},
      {"A?C.*", "ABC.T", true},   {"A?C", "AC", false},     {"*.*", "A.B", true},       {"README", "README", true},
      {"READ", "README", false},  {"*.TX?", "A.TXT", true}, {"*.TX?", "A.TX", false},   {".*", "A", true},
  };
  for (const Case& c : cases) EXPECT_EQ(MaskMatches(c.mask, c.name) != 0, c.match) << c.mask << " vs " << c.name;
}

TEST_F(CompareTest, PlansSpaceInTargetClustersWithTheExtraDirectoryCluster) {
  // E: has 4 free clusters of 512 bytes. A.TXT (1000 bytes) takes 2 clusters
  // plus a directory cluster for the first entry; B.TXT (512 bytes, an exact
  // multiple, so 2 clusters) no longer fits; C.TXT (0 bytes) still does; D.TXT (1
  // byte) fits its one cluster.
  Prepare({{"D:\\ONE\\A.TXT", 1000, kDay, 0, _A_ARCH},
           {"D:\\ONE\\B.TXT", 512, kDay, 0, _A_ARCH},
           {"D:\\ONE\\C.TXT", 0, kDay, 0, _A_ARCH},
           {"D:\\ONE\\D.TXT", 1, kDay, 0, _A_ARCH}},
          4);
  Scan();
  StartCompare();
  ASSERT_TRUE(host_.app().Wait("Tandrel"));
  // Yes goes on with what fits: A.TXT takes 3 of the 4 clusters, B.TXT is passed over, and D.TXT
  // gets the last one.
  ASSERT_TRUE(host_.app().Press("Yes"));
  ASSERT_TRUE(host_.WaitFinished());
  EXPECT_EQ(compared, COMPARE_GO);
  EXPECT_EQ(host_.Boxes(), (Names{"There is not enough\\rdisk space on drive E:\\rto reconcile all the files.\\r"
                                  "Continue anyway? -> Yes"}));
  // Two clusters of 512 bytes; the directory cluster is charged to the plan but not included here.
  EXPECT_EQ(Entry("A.TXT").space[0], 1024);
  EXPECT_EQ(Entry("A.TXT").status, FS_NEEDSCOPY);
  // 512 / 512 + 1 gives 2 clusters, so an exact multiple is planned one cluster larger than its
  // data.
  EXPECT_EQ(Entry("B.TXT").space[0], 1024);
  EXPECT_EQ(Entry("B.TXT").status, FS_NOROOM);
  EXPECT_EQ(Entry("C.TXT").status, FS_NEEDSCOPY);
  EXPECT_EQ(Entry("D.TXT").status, FS_NEEDSCOPY);
  EXPECT_EQ(Totals().errors, 1);
  // The record is copied between LockDir and UnlockRecord, so nothing reads through the pointer
  // once the lock is gone.
  DirRecord r = host_.app().Get([] {
    DirRecord d = *LockDir(0, Files.root);
    UnlockRecord(Files.root);
    return d;
  });
  EXPECT_EQ(r.count[1], 3);  // the planned copies
}

TEST_F(CompareTest, BothRootsOnOneShortDriveAskOnceAndNoStops) {
  Prepare({{"D:\\ONE\\A.TXT", 100000, kDay, 0, _A_ARCH}, {"D:\\TWO\\B.TXT", 100000, kDay, 0, _A_ARCH}}, 10000, true);
  // 10 clusters of 512 bytes are 5120 bytes, far too few for 100000 in either direction; as both
  // shortages are on D:, one question covers them.
  host_.Now([] { EngineHost::Fs().SetFreeClusters('D', 10); });
  Scan();
  StartCompare();
  ASSERT_TRUE(host_.app().Wait("Tandrel"));
  ASSERT_TRUE(host_.app().Press("No"));
  ASSERT_TRUE(host_.WaitFinished());
  EXPECT_EQ(compared, COMPARE_STOPPED);
  ASSERT_EQ(host_.Boxes().size(), 1u);
  EXPECT_NE(host_.Boxes()[0].find("drive D:"), std::string::npos);
}

TEST_F(CompareTest, OnOneDriveTheQuestionComesWhenEitherDirectionRunsShort) {
  // Both roots on D:; only the copies of one direction need more than there is.
  const struct {
    const char* file;
    // Only a label for the trace: it names the directory the copy goes into.
    const char* shortName;
  } cases[] = {{"D:\\ONE\\A.TXT", "into Directory 2"}, {"D:\\TWO\\B.TXT", "into Directory 1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shortName);
    Prepare({{c.file, 100000, kDay, 0, _A_ARCH}}, 10000, true);
    host_.Now([] { EngineHost::Fs().SetFreeClusters('D', 10); });
    // The log still holds the boxes of earlier rounds, so only the growth is checked.
    size_t before = host_.Boxes().size();
    Scan();
    StartCompare();
    ASSERT_TRUE(host_.app().Wait("Tandrel"));
    ASSERT_TRUE(host_.app().Press("No"));
    ASSERT_TRUE(host_.WaitFinished());
    EXPECT_EQ(compared, COMPARE_STOPPED);
    std::vector<std::string> boxes = host_.Boxes();
    ASSERT_EQ(boxes.size(), before + 1);
    EXPECT_NE(boxes.back().find("drive D:"), std::string::npos);
  }
}

TEST_F(CompareTest, ADirectoryClusterIsChargedForTheFirstEntryAndEvery32ndAfterIt) {
  // 1024-byte clusters hold 32 entries. 33 one-byte copies take 33 clusters
  // and two directory clusters (entries 1 and 33): 35 free clusters are
  // enough, 34 leave the last one without room.
  std::vector<FileSpec> files;
  // The strings are all in place before a c_str() is taken: a growing vector moves them, and the
  // pointers kept in files would be left dangling.
  std::vector<std::string> paths;
  // Names run from F100 to F132, so F131.TXT is the 32nd entry and F132.TXT the 33rd.
  for (int i = 0; i < 33; i++) paths.push_back("D:\\ONE\\F" + std::to_string(100 + i) + ".TXT");
  for (const std::string& p : paths) files.push_back({p.c_str(), 1, kDay, 0, _A_ARCH});
  for (unsigned freeE : {35u, 34u}) {
    SCOPED_TRACE(freeE);
    Prepare(files, freeE, false, 2);
    size_t before = host_.Boxes().size();
    Scan();
    StartCompare();
    // Only the round with 34 clusters brings up the question: 32 files and one directory cluster
    // use 33, and the last file needs two more.
    if (freeE == 34) {
      ASSERT_TRUE(host_.app().Wait("Tandrel"));
      ASSERT_TRUE(host_.app().Press("Yes"));
    }
    ASSERT_TRUE(host_.WaitFinished());
    EXPECT_EQ(compared, COMPARE_GO);
    EXPECT_EQ(host_.Boxes().size(), before + (freeE == 34 ? 1 : 0));
    EXPECT_EQ(Entry("F131.TXT").status, FS_NEEDSCOPY);
    EXPECT_EQ(Entry("F132.TXT").status, freeE == 35 ? FS_NEEDSCOPY : FS_NOROOM);
  }
}

TEST_F(CompareTest, AnUpdateReusesTheClustersOfTheFileItReplaces) {
  // E:\TWO\BIG.TXT (older) is replaced by D:\ONE\BIG.TXT on a disk with
  // almost nothing free: the old file's clusters come free for the new one.
  const struct {
    // In clusters of 512 bytes, 5000 bytes take 10, 5500 take 11, 9000 take 18 and 100 take 1.
    // Only growth beyond the old file has to come from the free ones.
    uint32_t oldSize, newSize;
    unsigned freeE;
    BYTE status;
  } cases[] = {
      {5000, 5000, 0, FS_NEEDSUPDATE},  // the same 10 clusters
      {5000, 5500, 1, FS_NEEDSUPDATE},  // one cluster more, one free
      {5000, 5500, 0, FS_NOROOM},       // one cluster more, none free
      {9000, 100, 0, FS_NEEDSUPDATE},   // a smaller file
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.oldSize) + " -> " + std::to_string(c.newSize) + " with " + std::to_string(c.freeE) +
                 " free");
    Prepare({{"D:\\ONE\\BIG.TXT", c.newSize, kDay, PackTime(12, 0, 0), _A_ARCH},
             {"E:\\TWO\\BIG.TXT", c.oldSize, kDay, PackTime(8, 0, 0), _A_ARCH}},
            c.freeE);
    Scan();
    StartCompare();
    if (c.status == FS_NOROOM) {
      ASSERT_TRUE(host_.app().Wait("Tandrel"));
      ASSERT_TRUE(host_.app().Press("Yes"));
    }
    ASSERT_TRUE(host_.WaitFinished());
    EXPECT_EQ(compared, COMPARE_GO);
    EXPECT_EQ(Entry("BIG.TXT").status, c.status);
  }
}

TEST_F(CompareTest, AnUnreadableDriveFailsTheComparison) {
  Prepare({{"D:\\ONE\\A.TXT", 1, kDay, 0, _A_ARCH}});
  Scan();
  // The fault is set after Scan, so it is the comparison's own query for free space on E: that
  // meets it.
  host_.Now([] { EngineHost::Fs().InjectFault(w16::dos::Op::GetDfree, "E:\\", DOSERR_NOTREADY, 1); });
  StartCompare();
  ASSERT_TRUE(host_.app().Wait("Tandrel"));
  ASSERT_TRUE(host_.app().Press("Cancel"));
  ASSERT_TRUE(host_.WaitFinished());
  // Cancelling a drive error gives COMPARE_FAILED, unlike No to the space question, which gives
  // COMPARE_STOPPED.
  EXPECT_EQ(compared, COMPARE_FAILED);
}

}  // namespace
