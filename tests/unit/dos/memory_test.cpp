// The DOS services over the memory backend: clusters, free space, drive
// states, files in use and injected faults.
#include <dos.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "dos/memory_fs.h"
#include "dos/services.h"
#include "test_support.h"

using w16::dos::MemoryFileSystem;
using w16::dos::Op;

namespace {

// Runs DOS and Windows file calls against an in-memory file system and checks data, error codes
// and cluster counts. The fixture starts a context with memoryFileSystem set and keeps a reference
// to that file system in fs_. Calls such as _dos_open and _unlink then act as a program would,
// while fs_ sets up drives, files and faults and inspects the outcome directly. A failure shows
// either as a returned DOS code or as -1 with the code in dosexterr, and the tests check the form
// that the call uses.
class MemoryDos : public ::testing::Test {
 protected:
  MemoryDos() : ctx_(Options()), fs_(*w16::dos::MemoryFs()) {}
  static w16::Options Options() {
    w16::Options o;
    o.memoryFileSystem = true;
    return o;
  }
  // A drive with 2048-byte clusters.
  void AddSmallDrive(char letter, unsigned freeClusters) {
    MemoryFileSystem::DriveConfig c;
    c.bytesPerSector = 512;
    c.sectorsPerCluster = 4;
    c.totalClusters = 100;
    c.freeClusters = freeClusters;
    fs_.AddDrive(letter, c);
  }
  // Creates or replaces a file in one go and returns the first DOS error. If the creation fails,
  // stored is left untouched; a short write still returns 0, so a caller that cares about a full
  // disk must pass stored and compare it with the size.
  unsigned Write(const char* path, const std::string& data, unsigned* stored = nullptr) {
    int h = 0;
    if (unsigned rc = _dos_creat(path, 0, &h)) return rc;
    unsigned put = 0;
    unsigned rc = _dos_write(h, data.data(), (unsigned)data.size(), &put);
    if (stored) *stored = put;
    _dos_close(h);
    return rc;
  }

  // Must stay declared before fs_: members are built in this order, and fs_ is bound to the file
  // system that exists once the context has been set up with the memory option.
  w16test::TestContext ctx_;
  MemoryFileSystem& fs_;
};

TEST_F(MemoryDos, StartsWithDriveCAndTheWindowsDirectory) {
  // getdisk counts from 0, so 2 is drive C.
  EXPECT_EQ(getdisk(), 2);
  unsigned attr = 0;
  ASSERT_EQ(_dos_getfileattr("C:\\WINDOWS", &attr), 0u);
  EXPECT_EQ(attr, (unsigned)_A_SUBDIR);
  EXPECT_EQ(_dos_getfileattr("C:\\WINDOWS\\SYSTEM", &attr), 0u);
  EXPECT_EQ(_dos_getfileattr("D:\\", &attr), (unsigned)DOSERR_INVALIDDRIVE);
  std::string host;
  // A path on the memory drive has no host file behind it, so the translation to a host path must
  // fail.
  EXPECT_FALSE(w16::dos::DosPathToHost("C:\\WINDOWS", host));
}

TEST_F(MemoryDos, WritesTakeClustersAndCutsGiveThemBack) {
  AddSmallDrive('F', 10);
  struct dfree df;
  // getdfree counts drives from 1, so 6 is F.
  getdfree(6, &df);
  EXPECT_EQ(df.df_avail, 10u);
  EXPECT_EQ(df.df_total, 100u);
  EXPECT_EQ(df.df_bsec, 512u);
  EXPECT_EQ(df.df_sclus, 4u);
  ASSERT_EQ(Write("F:\\A.DAT", std::string(5000, 'a')), 0u);
  EXPECT_EQ(fs_.FreeClusters('F'), 7u);                       // 5000 bytes take three 2048-byte clusters
  ASSERT_EQ(Write("F:\\A.DAT", std::string(2048, 'b')), 0u);  // replacing frees the old clusters first
  // The three old clusters come back first (7 to 10), then 2048 bytes fill exactly one cluster,
  // leaving 9.
  EXPECT_EQ(fs_.FreeClusters('F'), 9u);
  int h = 0;
  ASSERT_EQ(_dos_open("F:\\A.DAT", O_RDWR, &h), 0u);
  unsigned n = 0;
  ASSERT_EQ(_dos_write(h, "", 0, &n), 0u);  // cut at position 0
  _dos_close(h);
  // A zero-length write sets the end of the file at the current position, here 0, so the file's
  // last cluster is released. The deletion below then has nothing more to free.
  EXPECT_EQ(fs_.FreeClusters('F'), 10u);
  ASSERT_EQ(_unlink("F:\\A.DAT"), 0);
  EXPECT_EQ(fs_.FreeClusters('F'), 10u);
  // Files put in place by the test are on the disk already; deleting one
  // frees its clusters.
  ASSERT_TRUE(fs_.AddFileOfSize("F:\\BIG.DAT", 4096 * 2));
  // Adding the file through fs_ doesn't charge the free count, but its 8192 bytes still own four
  // clusters, so deleting it raises the count from 10 to 14.
  EXPECT_EQ(fs_.FreeClusters('F'), 10u);
  ASSERT_EQ(_unlink("F:\\BIG.DAT"), 0);
  EXPECT_EQ(fs_.FreeClusters('F'), 14u);
}

TEST_F(MemoryDos, AFullDiskStoresFewerBytesWithoutAnError) {
  AddSmallDrive('F', 2);
  unsigned stored = 0;
  ASSERT_EQ(Write("F:\\FULL.DAT", std::string(5000, 'x'), &stored), 0u);
  // Two free clusters hold 2 * 2048 = 4096 of the 5000 bytes. The call succeeds and leaves no
  // extended error, so the byte count is the one sign of a full disk.
  EXPECT_EQ(stored, 4096u);
  EXPECT_EQ(dosexterr(nullptr), 0);
  EXPECT_EQ(fs_.FreeClusters('F'), 0u);
  std::string content;
  ASSERT_TRUE(fs_.ReadFile("F:\\FULL.DAT", content));
  EXPECT_EQ(content, std::string(4096, 'x'));
  // The last partial cluster still takes bytes up to its end.
  AddSmallDrive('G', 1);
  int h = 0;
  ASSERT_EQ(_dos_creat("G:\\P.DAT", 0, &h), 0u);
  unsigned put = 0;
  ASSERT_EQ(_dos_write(h, std::string(2000, 'y').data(), 2000, &put), 0u);
  EXPECT_EQ(put, 2000u);
  ASSERT_EQ(_dos_write(h, std::string(100, 'z').data(), 100, &put), 0u);
  // The file's single cluster has 2048 - 2000 = 48 bytes left, and G: has no other cluster to
  // give.
  EXPECT_EQ(put, 48u);
  _dos_close(h);
  // The atomic whole-file write refuses to leave a cut file behind.
  ASSERT_TRUE(fs_.AddFile("G:\\KEEP.INI", "old"));
  // P.DAT holds the last free cluster of G:, so 5000 new bytes can't fit. The call must fail with
  // the old content still in place.
  EXPECT_NE(w16::dos::WriteWholeFileAtomic("G:\\KEEP.INI", std::string(5000, 'n')), 0);
  ASSERT_TRUE(fs_.ReadFile("G:\\KEEP.INI", content));
  EXPECT_EQ(content, "old");
}

TEST_F(MemoryDos, FilesKeepTheirChosenDataAndAttributes) {
  uint16_t date = w16::dos::PackDate(1992, 4, 6), time = w16::dos::PackTime(9, 30, 10);
  ASSERT_TRUE(fs_.AddFile("C:\\DATA\\R.TXT", "read me", date, time, _A_RDONLY | _A_ARCH));
  ASSERT_TRUE(fs_.AddFile("C:\\DATA\\H.SYS", "h", date, time, _A_HIDDEN | _A_SYSTEM));
  ASSERT_TRUE(fs_.AddDirectory("C:\\DATA\\SUB"));
  struct find_t f;
  // A search with attribute 0 still returns read-only and archive files, but passes over H.SYS,
  // which is hidden and system, and the directory SUB. That leaves R.TXT as the single match.
  ASSERT_EQ(_dos_findfirst("C:\\DATA\\*.*", 0, &f), 0u);
  EXPECT_STREQ(f.name, "R.TXT");
  EXPECT_EQ(f.attrib, _A_RDONLY | _A_ARCH);
  EXPECT_EQ(f.wr_date, date);
  EXPECT_EQ(f.wr_time, time);
  EXPECT_EQ(f.size, 7u);
  EXPECT_EQ(_dos_findnext(&f), (unsigned)DOSERR_NOMOREFILES);
  int count = 0;
  for (unsigned rc = _dos_findfirst("C:\\DATA\\*.*", _A_HIDDEN | _A_SYSTEM | _A_SUBDIR, &f); rc == 0;
       rc = _dos_findnext(&f))
    ++count;
  EXPECT_EQ(count, 5);  // ".", "..", H.SYS, R.TXT, SUB
  int h = 0;
  EXPECT_EQ(_dos_open("C:\\DATA\\R.TXT", O_WRONLY, &h), (unsigned)DOSERR_ACCESSDENIED);
  EXPECT_EQ(_unlink("C:\\DATA\\R.TXT"), -1);
  EXPECT_EQ(dosexterr(nullptr), DOSERR_ACCESSDENIED);
}

TEST_F(MemoryDos, RemovableAndWriteProtectedDrives) {
  MemoryFileSystem::DriveConfig floppy;
  floppy.removable = true;
  floppy.diskPresent = false;
  fs_.AddDrive('A', floppy);
  // GetDriveType numbers drives from 0, whereas getcurdir and getdfree below number them from 1,
  // so A: is 0 here and 1 there.
  EXPECT_EQ(GetDriveType(0), DRIVE_REMOVABLE);
  EXPECT_EQ(GetDriveType(2), DRIVE_FIXED);
  char dir[64];
  EXPECT_EQ(getcurdir(1, dir), 0);  // from the drive table, as on DOS
  EXPECT_EQ(_chdir("A:\\"), -1);
  EXPECT_EQ(dosexterr(nullptr), DOSERR_NOTREADY);
  struct find_t f;
  EXPECT_EQ(_dos_findfirst("A:\\*.*", 0, &f), (unsigned)DOSERR_NOTREADY);
  struct dfree df;
  getdfree(1, &df);
  // getdfree returns no status; 0xFFFF in df_sclus is how it reports failure.
  EXPECT_EQ(df.df_sclus, 0xFFFFu);
  fs_.SetDiskPresent('A', true);
  ASSERT_TRUE(fs_.AddFile("A:\\SETUP.INF", "inf"));
  EXPECT_EQ(_dos_findfirst("A:\\*.*", 0, &f), 0u);
  // Set after SETUP.INF was added, so there is a file to try to delete and to read. Creating,
  // making a directory and deleting must fail, while reading goes on working.
  fs_.SetWriteProtected('A', true);
  int h = 0;
  EXPECT_EQ(_dos_creat("A:\\NEW.TXT", 0, &h), (unsigned)DOSERR_WRITEPROTECT);
  EXPECT_EQ(_mkdir("A:\\DIR"), -1);
  EXPECT_EQ(dosexterr(nullptr), DOSERR_WRITEPROTECT);
  EXPECT_EQ(_unlink("A:\\SETUP.INF"), -1);
  EXPECT_EQ(dosexterr(nullptr), DOSERR_WRITEPROTECT);
  std::string got;
  EXPECT_EQ(w16::dos::ReadWholeFile("A:\\SETUP.INF", got), 0);
  EXPECT_EQ(got, "inf");
}

TEST_F(MemoryDos, FilesInUseAndTheRootDirectoryLimit) {
  ASSERT_TRUE(fs_.AddFile("C:\\BUSY.DAT", "b"));
  ASSERT_TRUE(fs_.SetInUse("C:\\BUSY.DAT"));
  OFSTRUCT of;
  EXPECT_EQ(OpenFile("C:\\BUSY.DAT", &of, OF_EXIST | OF_SHARE_EXCLUSIVE), HFILE_ERROR);
  EXPECT_EQ(of.nErrCode, DOSERR_SHARING);
  // The in-use mark refuses exclusive access but lets a plain read open through. OF_EXIST closes
  // the file again, so no handle is left to disturb the steps that follow.
  EXPECT_GE(OpenFile("C:\\BUSY.DAT", &of, OF_READ | OF_EXIST), 0);
  int h = 0;
  EXPECT_EQ(_dos_creat("C:\\BUSY.DAT", 0, &h), (unsigned)DOSERR_SHARING);
  EXPECT_EQ(_unlink("C:\\BUSY.DAT"), -1);
  EXPECT_EQ(dosexterr(nullptr), DOSERR_SHARING);
  fs_.SetInUse("C:\\BUSY.DAT", false);
  EXPECT_GE(OpenFile("C:\\BUSY.DAT", &of, OF_EXIST | OF_SHARE_EXCLUSIVE), 0);

  MemoryFileSystem::DriveConfig tiny;
  // ONE and TWO use up both root entries, so the next file and the next directory are both
  // refused.
  tiny.rootEntries = 2;
  fs_.AddDrive('T', tiny);
  ASSERT_EQ(_mkdir("T:\\ONE"), 0);
  ASSERT_EQ(Write("T:\\TWO", "2"), 0u);
  EXPECT_EQ(Write("T:\\THREE", "3"), 82u);
  EXPECT_EQ(_mkdir("T:\\FOUR"), -1);
  EXPECT_EQ(dosexterr(nullptr), DOSERR_CANNOTMAKE);
  EXPECT_EQ(Write("T:\\ONE\\BELOW", "ok"), 0u);  // only the root is limited
}

TEST_F(MemoryDos, ADirectoryIsEnteredOnlyWhileItsPathFits63Characters) {
  // Six levels of eight characters and a last one of nine or ten: the
  // path below the root is 63 or 64 characters long.
  const std::string six = "C:\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF\\";
  ASSERT_TRUE(fs_.AddDirectory(six + "GHIJK.LMN"));
  ASSERT_TRUE(fs_.AddDirectory(six + "GHIJKL.MNO"));
  ASSERT_EQ(_chdir((six + "GHIJK.LMN").c_str()), 0);
  // 63 characters and the terminating zero fill this buffer exactly. The path is returned without
  // drive and leading backslash, hence substr(3) in the comparison below.
  char dir[64];
  ASSERT_EQ(getcurdir(3, dir), 0);
  EXPECT_EQ(std::string(dir).size(), 63u);
  EXPECT_EQ(_chdir((six + "GHIJKL.MNO").c_str()), -1);
  EXPECT_EQ(dosexterr(nullptr), DOSERR_PATHNOTFOUND);
  // The refused change must leave the earlier current directory in force.
  ASSERT_EQ(getcurdir(3, dir), 0);
  EXPECT_EQ(std::string(dir), (six + "GHIJK.LMN").substr(3));
}

TEST_F(MemoryDos, AFileRenamesToItsOwnName) {
  ASSERT_TRUE(fs_.AddFile("C:\\SELF.TXT", "s"));
  // The target already exists here because it is the source in another case. Treating it as a
  // clash would refuse the rename, and removing it first would lose the content.
  EXPECT_EQ(_rename("C:\\SELF.TXT", "c:\\self.txt"), 0);
  std::string content;
  EXPECT_TRUE(fs_.ReadFile("C:\\SELF.TXT", content));
  EXPECT_EQ(content, "s");
}

TEST_F(MemoryDos, InjectedFaultsFailTheChosenOperations) {
  ASSERT_TRUE(fs_.AddFile("C:\\DIR\\A.TXT", "abc"));
  ASSERT_TRUE(fs_.AddFile("C:\\OTHER.TXT", "o"));
  // One fault to inject (op, path and code) and the call that should run into it.
  struct Case {
    Op op;
    const char* path;
    int code;
    std::function<int()> call;  // the DOS code the operation ends with
  };
  auto openRead = [](const char* p) {
    int h = 0;
    unsigned rc = _dos_open(p, O_RDONLY, &h);
    if (rc == 0) _dos_close(h);
    return (int)rc;
  };
  // Opens the file, runs f on the handle and closes it. A failed open adds 1000 to its code, so 5
  // becomes 1005 and can't pass for the error expected from f. The close after a failing f must
  // not clear the extended error, because the loop checks dosexterr afterwards.
  auto onOpen = [](const char* p, std::function<unsigned(int)> f) {
    int h = 0;
    if (unsigned rc = _dos_open(p, O_RDWR, &h)) return (int)rc + 1000;
    unsigned rc = f(h);
    _dos_close(h);
    return (int)rc;
  };
  // These calls return just -1 on failure, so the DOS code is fetched from dosexterr.
  auto status = [](int r) { return r == 0 ? 0 : dosexterr(nullptr); };
  std::vector<Case> cases = {
      {Op::Open, "C:\\DIR\\A.TXT", 5, [&] { return openRead("C:\\DIR\\A.TXT"); }},
      {Op::Open, "C:\\DIR", 30, [&] { return openRead("C:\\DIR\\A.TXT"); }},  // a directory covers what is below it
      {Op::Open, "", 31, [&] { return openRead("C:\\OTHER.TXT"); }},
      {Op::Create, "C:\\NEW.TXT", 82, [&] { return (int)Write("C:\\NEW.TXT", "n"); }},
      {Op::Read, "C:\\DIR\\A.TXT", 30,
       [&] {
         return onOpen("C:\\DIR\\A.TXT", [](int h) {
           char b[4];
           unsigned n;
           return _dos_read(h, b, 4, &n);
         });
       }},
      {Op::Write, "C:\\DIR\\A.TXT", 29,
       [&] {
         return onOpen("C:\\DIR\\A.TXT", [](int h) {
           unsigned n;
           return _dos_write(h, "x", 1, &n);
         });
       }},
      {Op::Close, "C:\\DIR\\A.TXT", 31,
       [&] {
         int h = 0;
         if (unsigned rc = _dos_open("C:\\DIR\\A.TXT", O_RDONLY, &h)) return (int)rc + 1000;
         return (int)_dos_close(h);
       }},
      {Op::SetFTime, "", 19,
       [&] { return onOpen("C:\\DIR\\A.TXT", [](int h) { return _dos_setftime(h, 0x2000, 0); }); }},
      {Op::Find, "C:\\DIR", 21,
       [&] {
         struct find_t f;
         return (int)_dos_findfirst("C:\\DIR\\*.*", 0, &f);
       }},
      {Op::MkDir, "C:\\NEWDIR", 5, [&] { return status(_mkdir("C:\\NEWDIR")); }},
      {Op::ChDir, "C:\\DIR", 21, [&] { return status(_chdir("C:\\DIR")); }},
      {Op::GetCurDir, "C:\\", 21,
       [&] {
         char d[64];
         return status(getcurdir(3, d));
       }},
      {Op::GetDfree, "C:\\", 21,
       [&] {
         struct dfree df;
         getdfree(3, &df);
         return df.df_sclus == 0xFFFF ? dosexterr(nullptr) : 0;
       }},
      {Op::SetAttr, "C:\\OTHER.TXT", 5, [&] { return (int)_dos_setfileattr("C:\\OTHER.TXT", _A_RDONLY); }},
      {Op::Delete, "C:\\OTHER.TXT", 32, [&] { return status(_unlink("C:\\OTHER.TXT")); }},
      {Op::Rename, "C:\\DIR\\A.TXT", 5, [&] { return status(_rename("C:\\DIR\\A.TXT", "C:\\DIR\\B.TXT")); }},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(testing::Message() << "case " << i << " path " << c.path);
    // The count of 2 makes the first two calls fail and lets the third through, so the fault is
    // used up before the next case begins.
    fs_.InjectFault(c.op, c.path, c.code, 2);
    EXPECT_EQ(c.call(), c.code);
    EXPECT_EQ(dosexterr(nullptr), c.code);
    EXPECT_EQ(c.call(), c.code);  // twice
    EXPECT_EQ(c.call(), 0);       // then no more
    // Undo what the successful call did.
    if (c.op == Op::Rename) _rename("C:\\DIR\\B.TXT", "C:\\DIR\\A.TXT");
    if (c.op == Op::Delete) fs_.AddFile("C:\\OTHER.TXT", "o");
    // Left read-only, OTHER.TXT would make the Delete case fail on its third call, where 0 is
    // expected.
    if (c.op == Op::SetAttr) _dos_setfileattr("C:\\OTHER.TXT", _A_NORMAL);
    if (c.op == Op::MkDir) _rmdir("C:\\NEWDIR");
  }
  // A fault on one path leaves others alone.
  fs_.InjectFault(Op::Open, "C:\\DIR\\A.TXT", DOSERR_ACCESSDENIED);
  EXPECT_EQ(openRead("C:\\OTHER.TXT"), 0);
  // The fault on A.TXT hasn't been hit yet, so the successful open below shows that it was cleared
  // and not merely used up.
  fs_.ClearFaults();
  EXPECT_EQ(openRead("C:\\DIR\\A.TXT"), 0);
}

TEST_F(MemoryDos, ACreateFaultOnAFileWrittenWholeKeepsTheOldFile) {
  ASSERT_TRUE(fs_.AddFile("C:\\APP.INI", "old"));
  fs_.InjectFault(Op::Create, "C:\\APP.INI", DOSERR_ACCESSDENIED);
  EXPECT_EQ(w16::dos::WriteWholeFileAtomic("C:\\APP.INI", "new"), DOSERR_ACCESSDENIED);
  std::string content;
  ASSERT_TRUE(fs_.ReadFile("C:\\APP.INI", content));
  EXPECT_EQ(content, "old");
  struct find_t f;
  EXPECT_EQ(_dos_findfirst("C:\\*.TMP", 0, &f), (unsigned)DOSERR_NOMOREFILES);  // no temporary left
  // No ClearFaults is needed: injected without a count, the fault was spent by the one failed
  // attempt.
  EXPECT_EQ(w16::dos::WriteWholeFileAtomic("C:\\APP.INI", "new"), 0);
  ASSERT_TRUE(fs_.ReadFile("C:\\APP.INI", content));
  EXPECT_EQ(content, "new");
}

TEST_F(MemoryDos, WrittenFilesTakeTheClockTimeUnlessSet) {
  int h = 0;
  ASSERT_EQ(_dos_creat("C:\\T.DAT", 0, &h), 0u);
  unsigned n = 0;
  ASSERT_EQ(_dos_write(h, "abc", 3, &n), 0u);
  // Set after the write and before the close, so the close must keep this stamp and not replace it
  // with the clock's time.
  ASSERT_EQ(_dos_setftime(h, w16::dos::PackDate(1999, 12, 31), w16::dos::PackTime(23, 59, 58)), 0u);
  ASSERT_EQ(_dos_close(h), 0u);
  w16::dos::Entry e;
  ASSERT_TRUE(fs_.GetEntry("C:\\T.DAT", e));
  EXPECT_EQ(e.date, w16::dos::PackDate(1999, 12, 31));
  EXPECT_EQ(e.time, w16::dos::PackTime(23, 59, 58));
  EXPECT_EQ(e.size, 3u);
  struct dosdate_t today;
  _dos_getdate(&today);
  ASSERT_EQ(_dos_open("C:\\T.DAT", O_WRONLY, &h), 0u);
  // A write without _dos_setftime must move the date from 1999 to today's.
  ASSERT_EQ(_dos_write(h, "d", 1, &n), 0u);
  ASSERT_EQ(_dos_close(h), 0u);
  ASSERT_TRUE(fs_.GetEntry("C:\\T.DAT", e));
  EXPECT_EQ(e.date, w16::dos::PackDate(today.year, today.month, today.day));
}

}  // namespace
