// The directory scan and the root checks.
#include <gtest/gtest.h>

#include <dos.h>

#include <cstdio>

#include "checks.h"
#include "harness.h"
#include "run_dialog.h"
#include "scan.h"

using enginetest::EngineHost;
using enginetest::EntryNamed;
using enginetest::EntryNames;
using w16::dos::PackDate;
using w16::dos::PackTime;
using Names = std::vector<std::string>;

namespace {

// Shared by the scan and the check tests; the phase sets it on the host, so it is read after
// WaitFinished.
BOOL phaseResult;

// Drives D: and E: with the roots D:\ONE and E:\TWO.
class ScanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The order matters: UseTwoRoots clears the present flags through ResetSetup, and RootsPresent
    // then sets them and clears any earlier cancel.
    host_.UseTwoRoots();
    host_.RootsPresent();
  }
  // Does not wait for the scan, because several tests have to answer a message box while it is
  // running.
  void StartScan() {
    phaseResult = -1;
    HWND owner = host_.window();
    host_.Start([owner] { phaseResult = ScanRoots(owner); });
  }
  EngineHost host_;
};

TEST_F(ScanTest, ListsOrdinaryFilesOfBothRootsIntoOneEntryPerName) {
  host_.Now([] {
    auto& fs = EngineHost::Fs();
    fs.AddFile("D:\\ONE\\BOTH.TXT", "12345", PackDate(1994, 3, 1), PackTime(10, 5, 8), _A_ARCH | _A_RDONLY);
    fs.AddFile("E:\\TWO\\BOTH.TXT", "1", PackDate(1995, 1, 2), PackTime(3, 4, 6));
    fs.AddFile("D:\\ONE\\ONLY1", "abc");
    fs.AddFile("E:\\TWO\\ONLY2.DAT", "");
    fs.AddFile("D:\\ONE\\HIDDEN.TXT", "h", PackDate(1995, 1, 1), 0, _A_HIDDEN);
    fs.AddFile("E:\\TWO\\SYSTEM.TXT", "s", PackDate(1995, 1, 1), 0, _A_SYSTEM);
    fs.AddDirectory("D:\\ONE\\SUBDIR");
    fs.AddFile("D:\\ONE\\SUBDIR\\INNER.TXT", "i");
    // Two masks that both match BOTH.TXT and ONLY2.DAT; ONLY1 has no
    // extension, so only "*" forms match it.
    lstrcpy(::Setup.IncludeMasks[0], "*.*");
    lstrcpy(::Setup.IncludeMasks[1], "*.TXT");
    lstrcpy(::Setup.IncludeMasks[2], "ONLY1");
    ::Setup.IncludeCount = 3;
  });
  StartScan();
  ASSERT_TRUE(host_.WaitFinished());
  EXPECT_TRUE(phaseResult);
  host_.Now([] {
    // The entries come out by name and not in the order found: ONLY1 is from Directory 1 but
    // stands between two names of Directory 2. The hidden file, the system file and the
    // subdirectory with its content are not listed.
    EXPECT_EQ(EntryNames(), (Names{"BOTH.TXT", "ONLY1", "ONLY2.DAT"}));
    EXPECT_EQ(Files.totals.files, 3);
    FileEntry both = EntryNamed("BOTH.TXT");
    EXPECT_TRUE(both.present[0] && both.present[1]);
    EXPECT_EQ(both.size[0], 5);
    EXPECT_EQ(both.size[1], 1);
    // The seconds used here, 8 and 6, are even, so the 2-second resolution of a DOS time loses
    // nothing.
    EXPECT_EQ(both.stamp[0], PackStamp(PackDate(1994, 3, 1), PackTime(10, 5, 8)));
    EXPECT_EQ(both.stamp[1], PackStamp(PackDate(1995, 1, 2), PackTime(3, 4, 6)));
    EXPECT_EQ(both.attr[0], _A_ARCH | _A_RDONLY);
    // The scan does not compare the sides, so the entry still has this state although its stamps
    // differ.
    EXPECT_EQ(both.status, FS_UPTODATE);
    FileEntry only1 = EntryNamed("ONLY1");
    EXPECT_TRUE(only1.present[0] && !only1.present[1]);
    DirRecord FAR* dir = LockDir(0, Files.root);
    // BOTH.TXT counts once on each side but has a single entry: 2 + 2 names make a total of 3.
    EXPECT_EQ(dir->count[0], 2);
    EXPECT_EQ(dir->count[1], 2);
    EXPECT_EQ(dir->total, 3);
    UnlockRecord(Files.root);
  });
  EXPECT_TRUE(host_.Boxes().empty());
}

TEST_F(ScanTest, ListsDirectoryTwoFirstAndRetriesAListingFromItsStart) {
  host_.Now([] {
    auto& fs = EngineHost::Fs();
    for (const char* n : {"A.TXT", "B.TXT", "C.TXT"}) {
      fs.AddFile(std::string("D:\\ONE\\") + n, "1");
      fs.AddFile(std::string("E:\\TWO\\") + n, "2");
    }
    // Only the listing of D: fails, which stops the scan at a point where the table can be looked
    // at.
    fs.InjectFault(w16::dos::Op::Find, "D:\\ONE", DOSERR_NOTREADY, 1);
  });
  StartScan();
  ASSERT_TRUE(host_.app().Wait("Tandrel"));
  // Directory 2 is already in the table; Directory 1 is not.
  host_.Now([] {
    EXPECT_EQ(EntryNames(), (Names{"A.TXT", "B.TXT", "C.TXT"}));
    EXPECT_FALSE(EntryNamed("A.TXT").present[0]);
  });
  ASSERT_TRUE(host_.app().Press("Retry"));
  ASSERT_TRUE(host_.WaitFinished());
  EXPECT_TRUE(phaseResult);
  EXPECT_EQ(host_.Boxes(), (Names{"No disk in drive D:\\rInsert disk and try again. -> Retry"}));
  host_.Now([] {
    // Starting the listing again must not add a name twice or disturb what is known of the other
    // side: there are still 3 entries, each present on both sides.
    EXPECT_EQ(Files.totals.files, 3);
    for (const char* n : {"A.TXT", "B.TXT", "C.TXT"}) {
      FileEntry e = EntryNamed(n);
      EXPECT_TRUE(e.present[0] && e.present[1]) << n;
      EXPECT_EQ(e.size[1], 1);
    }
  });
}

TEST_F(ScanTest, CancelOnAListingErrorFailsTheScan) {
  host_.Now([] {
    EngineHost::Fs().AddFile("E:\\TWO\\A.TXT", "2");
    // A read fault gets the general access message, not the request to insert a disk that a drive
    // that is not ready gets.
    EngineHost::Fs().InjectFault(w16::dos::Op::Find, "E:\\TWO", DOSERR_READFAULT, 1);
  });
  StartScan();
  ASSERT_TRUE(host_.app().Wait("Tandrel"));
  ASSERT_TRUE(host_.app().Press("Cancel"));
  ASSERT_TRUE(host_.WaitFinished());
  EXPECT_FALSE(phaseResult);
  EXPECT_EQ(host_.Boxes(), (Names{"Unable to access drive E: -> Cancel"}));
}

TEST_F(ScanTest, ARootThatVanishedSinceTheChecksReadsAsEmpty) {
  host_.Now([] {
    EngineHost::Fs().AddFile("D:\\ONE\\A.TXT", "1");
    // The directory is removed while its present flag from SetUp is still set. The scan takes the
    // missing path as an empty listing and shows no message.
    ASSERT_EQ(_rmdir("E:\\TWO"), 0);
  });
  StartScan();
  ASSERT_TRUE(host_.WaitFinished());
  EXPECT_TRUE(phaseResult);
  EXPECT_EQ(host_.app().Get([] { return EntryNames(); }), (Names{"A.TXT"}));
  EXPECT_TRUE(host_.Boxes().empty());
}

TEST_F(ScanTest, NoIncludeMasksListNothing) {
  host_.Now([] {
    EngineHost::Fs().AddFile("D:\\ONE\\A.TXT", "1");
    ::Setup.IncludeCount = 0;
  });
  StartScan();
  ASSERT_TRUE(host_.WaitFinished());
  EXPECT_TRUE(phaseResult);
  EXPECT_TRUE(host_.app().Get([] { return EntryNames(); }).empty());
}

TEST_F(ScanTest, CancelIsSeenBeforeTheNextListingStep) {
  host_.Now([] {
    EngineHost::Fs().AddFile("E:\\TWO\\TWO.TXT", "2");
    EngineHost::Fs().AddFile("D:\\ONE\\ONE.TXT", "1");
    EngineHost::Fs().InjectFault(w16::dos::Op::Find, "D:\\ONE", DOSERR_NOTREADY, 1);
  });
  StartScan();
  ASSERT_TRUE(host_.app().Wait("Tandrel"));
  // The flag has to be set before Retry is pressed, or the listing of D: could go through first.
  host_.Now([] { RunCancelled = 1; });  // the user cancels while the box is up
  ASSERT_TRUE(host_.app().Press("Retry"));
  ASSERT_TRUE(host_.WaitFinished());
  EXPECT_FALSE(phaseResult);
  // The entry from the finished listing stays: ScanRoots does not empty the table on a cancel,
  // though after a cancelled ReconcileRun it is empty.
  host_.Now([] { EXPECT_EQ(EntryNames(), (Names{"TWO.TXT"})); });
}

TEST_F(ScanTest, The9999thNameEndsTheScanWithMessage242) {
  host_.Now([] {
    char name[20];
    // The letters F and G keep the names of the two sides apart, giving 5000 + 5000 = 10000
    // entries, more than the table takes. With equal names both sides would share entries and
    // reach only 5000.
    for (int i = 0; i < 5000; i++) {
      std::snprintf(name, sizeof name, "D:\\ONE\\F%04d.TXT", i);
      EngineHost::Fs().AddFile(name, "");
      std::snprintf(name, sizeof name, "E:\\TWO\\G%04d.TXT", i);
      EngineHost::Fs().AddFile(name, "");
    }
  });
  StartScan();
  ASSERT_TRUE(host_.app().Wait("Tandrel"));
  ASSERT_TRUE(host_.app().Press("OK"));
  ASSERT_TRUE(host_.WaitFinished());
  EXPECT_FALSE(phaseResult);
  ASSERT_EQ(host_.Boxes().size(), 1u);
  // The two spaces before "is" belong to the message text and must stay for the search to match.
  EXPECT_NE(host_.Boxes()[0].find("(the current limit  is 9999)"), std::string::npos);
  EXPECT_EQ(host_.app().Get([] { return (int)Files.totals.files; }), MAX_ENTRIES);
}

// The root checks.
class CheckTest : public ScanTest {
 protected:
  void StartChecks() {
    phaseResult = -1;
    HWND owner = host_.window();
    host_.Start([owner] { phaseResult = CheckRoots(owner); });
  }
  // Copies the flag out before the record is unlocked. It touches the table directly, so it is
  // called from inside Now.
  static WORD Present(int side) {
    DirRecord FAR* dir = LockDir(0, Files.root);
    WORD p = dir->present[side];
    UnlockRecord(Files.root);
    return p;
  }
  // Clears the flags that ScanTest has just set, so that a flag found set afterwards was set by
  // CheckRoots.
  void SetUp() override {
    ScanTest::SetUp();
    host_.Now([] {
      DirRecord FAR* dir = LockDir(0, Files.root);
      dir->present[0] = dir->present[1] = 0;
      UnlockRecord(Files.root);
    });
  }
};

TEST_F(CheckTest, ExistingRootsPassAndTheCurrentDirectoriesStayAsTheyWere) {
  host_.Now([] {
    EngineHost::Fs().AddDirectory("E:\\ELSEWHERE");
    // This changes the current directory of E: but not the current drive, which the next line sets
    // to C:. The check has to enter both roots and leave all of this as it was.
    _chdir("E:\\ELSEWHERE");
    setdisk(2);
    lstrcpy(::Setup.RecDir1, "d:\\one");
  });
  StartChecks();
  ASSERT_TRUE(host_.WaitFinished());
  EXPECT_TRUE(phaseResult);
  host_.Now([] {
    EXPECT_TRUE(Present(0) && Present(1));
    EXPECT_EQ(getdisk(), 2);
    char cur[64];
    // getcurdir counts drives from 1, unlike getdisk: 5 is E: and 4 is D:. It gives the path
    // without the leading backslash, so a root directory reads as an empty string.
    getcurdir(5, cur);
    EXPECT_STREQ(cur, "ELSEWHERE");
    getcurdir(4, cur);
    EXPECT_STREQ(cur, "");
  });
  EXPECT_TRUE(host_.Boxes().empty());
}

TEST_F(CheckTest, AMissingDriveEndsTheChecksWithoutCreatingAnything) {
  host_.ResetSetup("D:\\ONE", "Q:\\DATA");
  StartChecks();
  ASSERT_TRUE(host_.app().Wait("Tandrel"));
  ASSERT_TRUE(host_.app().Press("OK"));
  ASSERT_TRUE(host_.WaitFinished());
  EXPECT_FALSE(phaseResult);
  EXPECT_EQ(host_.Boxes(), (Names{"Cannot find drive Q: -> OK"}));
  // The current drive is C: again even when the checks fail.
  EXPECT_EQ(host_.app().Get([] { return getdisk(); }), 2);
}

TEST_F(CheckTest, MissingRootsAreCreatedWhenTheUserSaysYes) {
  host_.ResetSetup("d:\\new1", "E:\\NEW2");
  StartChecks();
  // One question for each root; the second appears only after the first has been answered.
  for (int i = 0; i < 2; i++) {
    ASSERT_TRUE(host_.app().Wait("Tandrel"));
    ASSERT_TRUE(host_.app().Press("Yes"));
  }
  ASSERT_TRUE(host_.WaitFinished());
  EXPECT_TRUE(phaseResult);
  // The log writes a carriage return as a backslash and r, and doubles a real backslash. The path
  // is shown in upper case although the setting was given as d:\new1.
  EXPECT_EQ(host_.Boxes(), (Names{"The root directory\\rD:\\\\NEW1\\r does not exist.\\rCreate it? -> Yes",
                                  "The root directory\\rE:\\\\NEW2\\r does not exist.\\rCreate it? -> Yes"}));
  host_.Now([] {
    EXPECT_TRUE(EngineHost::Fs().Exists("D:\\NEW1"));
    EXPECT_TRUE(EngineHost::Fs().Exists("E:\\NEW2"));
    EXPECT_TRUE(Present(0) && Present(1));
    EXPECT_STREQ(::Setup.RecDir1, "d:\\new1");  // the setting itself is not changed
  });
}

TEST_F(CheckTest, NoToCreatingARootEndsTheChecks) {
  host_.ResetSetup("D:\\ONE", "E:\\NEW2");
  StartChecks();
  ASSERT_TRUE(host_.app().Wait("Tandrel"));
  ASSERT_TRUE(host_.app().Press("No"));
  ASSERT_TRUE(host_.WaitFinished());
  EXPECT_FALSE(phaseResult);
  host_.Now([] { EXPECT_FALSE(EngineHost::Fs().Exists("E:\\NEW2")); });
}

TEST_F(CheckTest, ARootWhoseParentIsMissingEndsWithMessage58InsteadOfLooping) {
  // Only one directory level can be created at a time, so E:\NO\SUCH fails while E:\NO is missing.
  host_.ResetSetup("D:\\ONE", "E:\\NO\\SUCH");
  StartChecks();
  ASSERT_TRUE(host_.app().Wait("Tandrel"));
  ASSERT_TRUE(host_.app().Press("Yes"));
  ASSERT_TRUE(host_.app().Wait("Tandrel"));
  ASSERT_TRUE(host_.app().Press("OK"));
  ASSERT_TRUE(host_.WaitFinished());
  EXPECT_FALSE(phaseResult);
  // Exactly two boxes, the question and the failure; a further question would mean that the check
  // had started over.
  ASSERT_EQ(host_.Boxes().size(), 2u);
  EXPECT_EQ(host_.Boxes()[1], "Unable to create directory on drive E: -> OK");
}

// A drive without a disk still tells its current directory, but its root
// cannot be entered: the disk message comes first. Cancel ends the checks
// without asking to create a root on a drive that cannot be reached; Retry
// once the disk is in enters the root and the checks go on.
TEST_F(CheckTest, ADriveWithoutADiskAsksForTheDiskAndNeverAboutCreatingTheRoot) {
  host_.Now([] {
    w16::dos::MemoryFileSystem::DriveConfig floppy;
    floppy.removable = true;
    EngineHost::Fs().AddDrive('A', floppy);
    // The directory is added while the disk is still in, so it is there once the disk comes back.
    EngineHost::Fs().AddDirectory("A:\\DATA");
    EngineHost::Fs().SetDiskPresent('A', false);
  });
  host_.ResetSetup("a:\\data", "E:\\TWO");
  StartChecks();
  ASSERT_TRUE(host_.app().Wait("Tandrel"));
  ASSERT_TRUE(host_.app().Press("Cancel"));
  ASSERT_TRUE(host_.WaitFinished());
  EXPECT_FALSE(phaseResult);
  EXPECT_EQ(host_.Boxes(), (Names{"No disk in drive A:\\rInsert disk and try again. -> Cancel"}));

  StartChecks();
  ASSERT_TRUE(host_.app().Wait("Tandrel"));
  // The disk goes in while the box is waiting, so that the Retry after it can succeed.
  host_.Now([] { EngineHost::Fs().SetDiskPresent('A', true); });
  ASSERT_TRUE(host_.app().Press("Retry"));
  ASSERT_TRUE(host_.WaitFinished());
  EXPECT_TRUE(phaseResult);
  ASSERT_EQ(host_.Boxes().size(), 2u);
  EXPECT_EQ(host_.Boxes()[1], "No disk in drive A:\\rInsert disk and try again. -> Retry");
  host_.Now([] { EXPECT_TRUE(Present(0) && Present(1)); });
}

TEST(DriveTest, DriveNumbersSameDriveAndChangeToDirectory) {
  EngineHost host;
  host.Now([] {
    // The second argument is the number given to A:, so C: is 2 or 3. These are the two ways of
    // counting that getdisk and getcurdir use.
    EXPECT_EQ(DriveNumber("c:\\x", 0), 2);
    EXPECT_EQ(DriveNumber("C:\\x", 1), 3);
    lstrcpy(::Setup.RecDir1, "c:\\A");
    lstrcpy(::Setup.RecDir2, "C:\\B");
    // Compares the drives of the two roots in Setup, without regard to case.
    EXPECT_TRUE(SameDrive());
    lstrcpy(::Setup.RecDir2, "D:\\B");
    EXPECT_FALSE(SameDrive());
    EngineHost::Fs().AddDrive('D', {});
    EngineHost::Fs().AddDirectory("D:\\WORK");
    EXPECT_TRUE(ChangeToDirectory("d:\\work"));
    EXPECT_EQ(getdisk(), 3);
    char cur[64];
    // Drive 0 means the current one, so this shows that the drive and its directory were both
    // changed.
    getcurdir(0, cur);
    EXPECT_STREQ(cur, "WORK");
    EXPECT_FALSE(ChangeToDirectory("D:\\MISSING"));
    EXPECT_FALSE(ChangeToDirectory("Q:\\"));
    // Neither failed call moved the current drive away from D:.
    EXPECT_EQ(getdisk(), 3);
  });
}

}  // namespace
