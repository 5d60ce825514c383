// The DOS services over the host backend, on temporary directories.
#include <dos.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>
#include <windows.h>

#include <cstring>
#include <ctime>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "dos/services.h"
#include "test_support.h"

using w16test::ReadHostFile;
using w16test::TempDir;
using w16test::WriteHostFile;

namespace {

// D: is a temporary directory, E: another one, M: a directory that does not
// exist; D: is the current drive.
class HostDos : public ::testing::Test {
 protected:
  // setdisk counts drives from 0 for A:, so 3 is D:. getcurdir and getdfree count from 1 and take
  // 0 as the current drive, so the same drive is 4 there; mixing the two silently asks about the
  // neighbouring drive.
  HostDos() : ctx_(MakeOptions(d_, e_)) { setdisk(3); }

  // E: is given as a lower-case letter on purpose of coverage: the tests reach it as "E:". M:
  // points below D:'s directory at a name that the tests never create, which makes it a mapped
  // drive that is not ready.
  static w16::Options MakeOptions(const TempDir& d, const TempDir& e) {
    w16::Options o;
    o.drives = {{'D', d.path()}, {'e', e.path()}, {'M', d / "missing"}};
    return o;
  }

  // Any nonzero code ends the loop, so a search that fails at once and one that matches nothing
  // both give an empty list. Tests that care about the difference (3 or 18) call _dos_findfirst
  // themselves.
  std::vector<std::string> List(const char* search, unsigned attrib = _A_NORMAL) {
    std::vector<std::string> names;
    struct find_t f;
    for (unsigned rc = _dos_findfirst(search, attrib, &f); rc == 0; rc = _dos_findnext(&f)) names.push_back(f.name);
    return names;
  }

  // Takes the month as 1 to 12 and the full year: 1995, 7 becomes tm_year 95, tm_mon 6. With
  // tm_isdst at -1, mktime decides itself whether daylight saving applies, so the wall-clock hour
  // is kept in winter and summer alike.
  static time_t LocalTime(int y, int mo, int d, int h, int mi, int s) {
    struct tm tm {};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    tm.tm_isdst = -1;
    return mktime(&tm);
  }

  // Sets access and modification time together. A failed ASSERT here returns from this helper but
  // not from the calling test, which goes on with the wrong time.
  static void SetHostTime(const std::string& path, time_t t) {
    struct timespec ts[2] = {{t, 0}, {t, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), ts, 0), 0);
  }

  // Members are built in the order of declaration and destroyed in reverse: ctx_ needs the paths
  // of d_ and e_ in the constructor, and it is gone before they are. Moving ctx_ up would read
  // directories that do not exist yet.
  TempDir d_, e_;
  w16test::TestContext ctx_;
};

TEST_F(HostDos, BadDrivesFailWithTheirCodes) {
  struct Case {
    const char* path;
    int code;
  } cases[] = {{"Q:\\*.*", 15}, {"M:\\*.*", 21}, {"1:\\X", 15}};
  // The code is checked by two ways: _dos_findfirst and _dos_open return it, while _mkdir returns
  // just -1 and leaves it for dosexterr. Q: is not mapped and 1: is no letter (both 15); M: is
  // mapped without a directory (21).
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    struct find_t f;
    EXPECT_EQ(_dos_findfirst(c.path, 0, &f), (unsigned)c.code);
    EXPECT_EQ(dosexterr(nullptr), c.code);
    int h = 0;
    EXPECT_EQ(_dos_open(c.path, O_RDONLY, &h), (unsigned)c.code);
    EXPECT_EQ(_mkdir(c.path), -1);
    EXPECT_EQ(dosexterr(nullptr), c.code);
  }
  char dir[64];
  EXPECT_EQ(getcurdir('Q' - 'A' + 1, dir), -1);
  EXPECT_EQ(dosexterr(nullptr), 15);
  // The current directory comes from the drive table, as on DOS; entering
  // the drive is what fails.
  EXPECT_EQ(getcurdir('M' - 'A' + 1, dir), 0);
  // The root is reported as an empty string, since getcurdir leaves out the drive and the leading
  // backslash.
  EXPECT_STREQ(dir, "");
  EXPECT_EQ(_chdir("M:\\"), -1);
  EXPECT_EQ(dosexterr(nullptr), 21);
  struct dfree df;
  getdfree('M' - 'A' + 1, &df);
  // getdfree returns nothing, so a failure shows as 0xFFFF sectors per cluster; callers must test
  // that before using the other fields.
  EXPECT_EQ(df.df_sclus, 0xFFFFu);
  EXPECT_EQ(dosexterr(nullptr), 21);
  // An unmapped letter cannot be selected; a drive without its directory
  // can, as a floppy drive without a disk.
  EXPECT_EQ(setdisk('Q' - 'A'), 26);
  // setdisk answers with the number of drives, 26, even for a letter it refuses, so it takes
  // getdisk to see that D: is still current.
  EXPECT_EQ(getdisk(), 3);
  setdisk('M' - 'A');
  EXPECT_EQ(getdisk(), 'M' - 'A');
  EXPECT_EQ(GetDriveType('M' - 'A'), DRIVE_REMOVABLE);
  EXPECT_EQ(GetDriveType('D' - 'A'), DRIVE_FIXED);
  EXPECT_EQ(GetDriveType('Q' - 'A'), 0);
}

TEST_F(HostDos, ExtendedErrorIsZeroUntilAFailureAndStaysAfterSuccess) {
  struct DOSERROR e;
  // This has to run before the first failing call. It relies on the fixture making a new context
  // for each test and on its setdisk not failing.
  EXPECT_EQ(dosexterr(&e), 0);
  EXPECT_EQ(e.exterror, 0);
  int h = 0;
  EXPECT_EQ(_dos_open("D:\\NONE.TXT", O_RDONLY, &h), 2u);
  WriteHostFile(d_ / "yes.txt", "x");
  EXPECT_EQ(_dos_open("D:\\YES.TXT", O_RDONLY, &h), 0u);
  EXPECT_EQ(_dos_close(h), 0u);
  // The open and close that worked in between did not clear the 2 of the missing file. So the
  // extended error means something just after a call that reported a failure.
  EXPECT_EQ(dosexterr(&e), 2);
  EXPECT_EQ(e.exterror, 2);
  EXPECT_EQ(e.eclass, 8);  // not found
}

TEST_F(HostDos, ReadOnlyFiles) {
  WriteHostFile(d_ / "ro.txt", "data");
  // The read-only attribute follows the owner's write bit on the host: without it _dos_getfileattr
  // reports _A_RDONLY, and setting or clearing the attribute below changes the mode bits in turn.
  chmod((d_ / "ro.txt").c_str(), 0444);
  unsigned attr = 0;
  ASSERT_EQ(_dos_getfileattr("D:\\RO.TXT", &attr), 0u);
  EXPECT_EQ(attr, (unsigned)(_A_RDONLY | _A_ARCH));
  int h = 0;
  EXPECT_EQ(_dos_open("D:\\RO.TXT", O_WRONLY, &h), 5u);
  EXPECT_EQ(_dos_creat("D:\\RO.TXT", 0, &h), 5u);
  // The host itself would allow this, because unlink asks for write permission on the directory
  // and not on the file. The refusal has to come from the DOS side.
  EXPECT_EQ(_unlink("D:\\RO.TXT"), -1);
  EXPECT_EQ(dosexterr(nullptr), 5);
  // The refused _dos_creat must fail before it truncates anything, so the old content is still
  // there.
  EXPECT_EQ(ReadHostFile(d_ / "ro.txt"), "data");
  ASSERT_EQ(_dos_open("D:\\RO.TXT", O_RDONLY, &h), 0u);
  EXPECT_EQ(_dos_close(h), 0u);

  ASSERT_EQ(_dos_setfileattr("D:\\RO.TXT", _A_NORMAL), 0u);
  struct stat st;
  ASSERT_EQ(stat((d_ / "ro.txt").c_str(), &st), 0);
  EXPECT_TRUE(st.st_mode & S_IWUSR);
  EXPECT_EQ(st.st_mode & 0444, 0444u);  // the read bits stay
  ASSERT_EQ(_dos_getfileattr("D:\\RO.TXT", &attr), 0u);
  EXPECT_EQ(attr, (unsigned)_A_ARCH);
  ASSERT_EQ(_dos_setfileattr("D:\\RO.TXT", _A_RDONLY), 0u);
  EXPECT_EQ(_unlink("D:\\RO.TXT"), -1);  // read-only again at once
  ASSERT_EQ(stat((d_ / "ro.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0222, 0u);
  // An existing file cannot be turned into a directory by its attributes; that is access denied
  // (5).
  EXPECT_EQ(_dos_setfileattr("D:\\RO.TXT", _A_SUBDIR), 5u);

  // A new file created read-only still takes the writes of its handle.
  ASSERT_EQ(_dos_creat("D:\\NEWRO.TXT", _A_RDONLY, &h), 0u);
  unsigned put = 0;
  EXPECT_EQ(_dos_write(h, "abc", 3, &put), 0u);
  EXPECT_EQ(put, 3u);
  EXPECT_EQ(_dos_close(h), 0u);
  ASSERT_EQ(_dos_getfileattr("D:\\NEWRO.TXT", &attr), 0u);
  EXPECT_TRUE(attr & _A_RDONLY);
  // Cleared and deleted at once, as programs remove a read-only file.
  ASSERT_EQ(_dos_setfileattr("D:\\NEWRO.TXT", _A_NORMAL), 0u);
  EXPECT_EQ(_unlink("D:\\NEWRO.TXT"), 0);
  EXPECT_NE(stat((d_ / "newro.txt").c_str(), &st), 0);
}

TEST_F(HostDos, HostTimesPackAsDosDateTimes) {
  struct Case {
    // A date holds the year since 1980 from bit 9, the month from bit 5 and the day from bit 0; a
    // time holds the hour from bit 11, the minute from bit 5 and half the seconds. 2001-02-03
    // 04:05:37 gives 10752 + 64 + 3 = 10819 and 8192 + 160 + 18 = 8370, the odd second being lost.
    // Times before 1980 become 0 and 0, later ones than 2107 stay at the last value that fits.
    int y, mo, d, h, mi, s;
    unsigned date, time;
  } cases[] = {
      {1975, 5, 1, 10, 0, 0, 0, 0},                                                   // before 1980
      {1980, 1, 1, 0, 0, 0, (0u << 9) | (1 << 5) | 1, 0},                             // first valid
      {2001, 2, 3, 4, 5, 37, (21u << 9) | (2 << 5) | 3, (4u << 11) | (5 << 5) | 18},  // odd seconds
      {2107, 12, 31, 23, 59, 59, (127u << 9) | (12 << 5) | 31, (23u << 11) | (59 << 5) | 29},
      {2120, 6, 1, 12, 0, 0, (127u << 9) | (12 << 5) | 31, (23u << 11) | (59 << 5) | 29},  // after 2107
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.y);
    WriteHostFile(d_ / "t.dat", "x");
    SetHostTime(d_ / "t.dat", LocalTime(c.y, c.mo, c.d, c.h, c.mi, c.s));
    struct find_t f;
    ASSERT_EQ(_dos_findfirst("D:\\T.DAT", 0, &f), 0u);
    EXPECT_EQ(f.wr_date, c.date);
    EXPECT_EQ(f.wr_time, c.time);
    int h = 0;
    ASSERT_EQ(_dos_open("D:\\T.DAT", O_RDONLY, &h), 0u);
    // Starting from 1 shows that the call really stores its results, as the 1975 case expects 0
    // for both.
    unsigned date = 1, time = 1;
    EXPECT_EQ(_dos_getftime(h, &date, &time), 0u);
    EXPECT_EQ(date, c.date);
    EXPECT_EQ(time, c.time);
    _dos_close(h);
  }
}

TEST_F(HostDos, SettingADateTimeSetsTheHostTimeExactlyAndSurvivesClose) {
  int h = 0;
  ASSERT_EQ(_dos_creat("D:\\STAMP.DAT", 0, &h), 0u);
  unsigned put = 0;
  ASSERT_EQ(_dos_write(h, "12345", 5, &put), 0u);
  unsigned date = (15u << 9) | (7 << 5) | 4, time = (13u << 11) | (14 << 5) | 15;  // 1995-07-04 13:14:30
  ASSERT_EQ(_dos_setftime(h, date, time), 0u);
  ASSERT_EQ(_dos_write(h, "6", 1, &put), 0u);  // a later write does not move the time set
  ASSERT_EQ(_dos_close(h), 0u);
  struct stat st;
  ASSERT_EQ(stat((d_ / "stamp.dat").c_str(), &st), 0);
  // Read after the close, so neither the second write nor closing the handle may put the present
  // time in place of the one set.
  EXPECT_EQ(st.st_mtime, LocalTime(1995, 7, 4, 13, 14, 30));
  // Six bytes prove that the second write arrived; otherwise the unchanged time would say nothing.
  EXPECT_EQ(st.st_size, 6);
}

TEST_F(HostDos, NamesAreFoundWithoutRegardToCase) {
  WriteHostFile(d_ / "MixedCase.Txt", "mixed");
  WriteHostFile(d_ / "abc.txt", "lower");
  WriteHostFile(d_ / "ABC.txt", "upper-first");
  WriteHostFile(d_ / "Sub Dir/Inner.txt", "inner");
  struct Case {
    const char* path;
    const char* content;
  } cases[] = {
      {"D:\\mixedcase.TXT", "mixed"},
      {"D:\\abc.txt", "lower"},             // an exact match first
      {"D:\\Abc.TXT", "upper-first"},       // else the first match in byte order
      {"D:\\SUB DIR\\INNER.TXT", "inner"},  // long names can be typed in paths
  };
  // "Abc.TXT" is spelled like no host file, so the byte order decides: 'A' (0x41) comes before 'a'
  // (0x61), which puts ABC.txt ahead of abc.txt.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    std::string got;
    ASSERT_EQ(w16::dos::ReadWholeFile(c.path, got), 0);
    EXPECT_EQ(got, c.content);
  }
  // A listing shows a name once, as the host name that a lookup finds.
  WriteHostFile(d_ / "abc.TXT", "lower-last");
  // abc.txt, ABC.txt and abc.TXT are three host files that fold to one DOS name.
  EXPECT_EQ(List("D:\\A*.*"), std::vector<std::string>{"ABC.TXT"});
  struct find_t f;
  ASSERT_EQ(_dos_findfirst("D:\\ABC.TXT", 0, &f), 0u);
  // The three files have 5, 11 and 10 bytes, so the size tells which of them the listing stands
  // for.
  EXPECT_EQ(f.size, 11u);  // "upper-first"
}

TEST_F(HostDos, OnlyValid83NamesAreListed) {
  // Names are left out for different reasons: a base of more than 8 characters, a second dot,
  // nothing before the dot, a blank, or an extension of more than 3. The two bytes \xc3\xbc of a
  // host name come back as the single byte \xdc, so that name fits 8.3.
  for (const char* name : {"readme", "a.txt", "longfilename.txt", "a.b.c", ".hidden", "two words.txt",
                           "\xc3\xbc"
                           "ber.txt",
                           "\xe6\x97\xa5\xe6\x9c\xac.txt", "toolong.text"})
    WriteHostFile(d_ / name, "x");
  // dangle.lnk is a valid 8.3 name and is missing from the listing just because its target does
  // not exist. A link to a real file is listed like a file.
  ASSERT_EQ(symlink((d_ / "nowhere").c_str(), (d_ / "dangle.lnk").c_str()), 0);
  ASSERT_EQ(symlink((d_ / "a.txt").c_str(), (d_ / "link.txt").c_str()), 0);
  std::vector<std::string> want = {"A.TXT", "LINK.TXT", "README",
                                   "\xdc"
                                   "BER.TXT"};
  auto got = List("D:\\*.*");
  // The sets compare the names without regard to order, but they would also hide a name listed
  // twice; the comparison of sizes after it catches that.
  EXPECT_EQ(std::set<std::string>(got.begin(), got.end()), std::set<std::string>(want.begin(), want.end()));
  EXPECT_EQ(got.size(), want.size());
  // Invisible names can still be opened by their full name.
  std::string content;
  EXPECT_EQ(w16::dos::ReadWholeFile("D:\\LONGFILENAME.TXT", content), 0);
  unsigned attr = 0;
  ASSERT_EQ(_dos_getfileattr("D:\\.HIDDEN", &attr), 0u);
  EXPECT_TRUE(attr & _A_HIDDEN);
}

TEST_F(HostDos, WildcardsMatchAsDos) {
  for (const char* name : {"readme", "abc", "abc.txt", "axc", "ac", "ab", "b.tmp", "c.doc", "d.t"})
    WriteHostFile(d_ / name, "x");
  mkdir((d_ / "sub").c_str(), 0755);
  // Base and extension are matched apart. A '?' at the end also matches nothing, so AB? finds AB,
  // but one before another character needs a partner, so A?C does not find AC. A pattern without a
  // dot asks for an empty extension: * finds ABC and not ABC.TXT, while *.* finds both.
  struct Case {
    const char* search;
    unsigned attrib;
    std::set<std::string> names;
  } cases[] = {
      {"D:\\*.*", 0, {"README", "ABC", "ABC.TXT", "AXC", "AC", "AB", "B.TMP", "C.DOC", "D.T"}},
      {"D:\\*", 0, {"README", "ABC", "AXC", "AC", "AB"}},
      {"D:\\A?C", 0, {"ABC", "AXC"}},
      {"D:\\AB?", 0, {"ABC", "AB"}},
      {"D:\\*.T*", 0, {"ABC.TXT", "B.TMP", "D.T"}},
      {"D:\\abc.*", 0, {"ABC", "ABC.TXT"}},
      {"D:\\NONE.*", 0, {}},
      {"D:\\S*.*", _A_SUBDIR, {"SUB"}},
      {"D:\\SUB\\*.*", _A_SUBDIR, {".", ".."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.search);
    auto got = List(c.search, c.attrib);
    EXPECT_EQ(std::set<std::string>(got.begin(), got.end()), c.names);
  }
  // In byte order of the DOS names, a name before the longer ones it begins.
  EXPECT_EQ(List("D:\\*.*"),
            (std::vector<std::string>{"AB", "ABC", "ABC.TXT", "AC", "AXC", "B.TMP", "C.DOC", "D.T", "README"}));
  struct find_t f;
  // A directory that exists but holds no match gives 18 (no more files), a missing directory 3
  // (path not found).
  EXPECT_EQ(_dos_findfirst("D:\\NONE.*", 0, &f), 18u);
  EXPECT_EQ(_dos_findfirst("D:\\NODIR\\*.*", 0, &f), 3u);
  ASSERT_EQ(_dos_findfirst("D:\\ABC.TXT", 0, &f), 0u);
  EXPECT_EQ(f.attrib, _A_ARCH);
  EXPECT_EQ(f.size, 1u);
  // A search without wildcards has one match at most, so the next step ends the listing.
  EXPECT_EQ(_dos_findnext(&f), 18u);
}

TEST_F(HostDos, CurrentDirectoryIsKeptPerDrive) {
  mkdir((d_ / "sub").c_str(), 0755);
  mkdir((d_ / "sub/deeper").c_str(), 0755);
  mkdir((e_ / "other").c_str(), 0755);
  WriteHostFile(d_ / "sub/f.txt", "in sub");
  // Filled beforehand, so that the empty string expected for the root must have been written by
  // getcurdir.
  char dir[64] = "junk";
  ASSERT_EQ(getcurdir(4, dir), 0);
  EXPECT_STREQ(dir, "");
  ASSERT_EQ(_chdir("D:\\Sub"), 0);
  ASSERT_EQ(_chdir("E:\\OTHER"), 0);
  EXPECT_EQ(getdisk(), 3);  // changing directories does not change the drive
  ASSERT_EQ(getcurdir(0, dir), 0);
  EXPECT_STREQ(dir, "SUB");
  ASSERT_EQ(getcurdir(5, dir), 0);
  EXPECT_STREQ(dir, "OTHER");
  std::string got;
  // A name without drive or backslash starts from the current directory of the current drive, here
  // D:\SUB.
  EXPECT_EQ(w16::dos::ReadWholeFile("F.TXT", got), 0);
  EXPECT_EQ(got, "in sub");
  // FullPath works on the text of the path: x.txt does not exist, and "deeper\.." cancels out. A
  // drive letter without a backslash, as in "E:y", starts from that drive's own current directory,
  // not from its root.
  EXPECT_EQ(w16::dos::FullPath("deeper\\..\\x.txt"), "D:\\SUB\\X.TXT");
  EXPECT_EQ(w16::dos::FullPath("E:y"), "E:\\OTHER\\Y");
  ASSERT_EQ(_chdir("deeper"), 0);
  ASSERT_EQ(getcurdir(4, dir), 0);
  EXPECT_STREQ(dir, "SUB\\DEEPER");
  EXPECT_EQ(_chdir("D:\\NOPE"), -1);
  EXPECT_EQ(dosexterr(nullptr), 3);
  // F.TXT exists but is a file, and a file cannot be entered.
  EXPECT_EQ(_chdir("D:\\SUB\\F.TXT"), -1);
  EXPECT_EQ(_chdir("\\"), 0);
  ASSERT_EQ(getcurdir(4, dir), 0);
  EXPECT_STREQ(dir, "");
}

TEST_F(HostDos, DirectoriesAndFilesAreMadeAndRemoved) {
  WriteHostFile(d_ / "Keep.TXT", "old");
  ASSERT_EQ(_mkdir("D:\\NEWDIR"), 0);
  EXPECT_TRUE(w16test::HostExists(d_ / "newdir"));  // new names are lower case
  // A directory that is already there gives access denied (5), not the "file exists" (80) that
  // _dos_creatnew returns further down.
  EXPECT_EQ(_mkdir("D:\\newdir"), -1);
  EXPECT_EQ(dosexterr(nullptr), 5);
  EXPECT_EQ(_mkdir("D:\\A\\B"), -1);
  EXPECT_EQ(dosexterr(nullptr), 3);
  int h = 0;
  ASSERT_EQ(_dos_creat("D:\\NEWDIR\\F.TXT", 0, &h), 0u);
  EXPECT_EQ(_dos_close(h), 0u);
  EXPECT_EQ(_rmdir("D:\\NEWDIR"), -1);  // not empty
  EXPECT_EQ(dosexterr(nullptr), 5);
  ASSERT_EQ(_dos_creat("D:\\KEEP.TXT", 0, &h), 0u);  // a replaced file keeps its host name
  EXPECT_EQ(_dos_close(h), 0u);
  EXPECT_TRUE(w16test::HostExists(d_ / "Keep.TXT"));
  EXPECT_EQ(ReadHostFile(d_ / "Keep.TXT"), "");
  EXPECT_EQ(_dos_creatnew("D:\\KEEP.TXT", 0, &h), 80u);
  // A rename may move a file between directories of one drive. It also empties NEWDIR, which the
  // _rmdir below depends on.
  ASSERT_EQ(_rename("D:\\NEWDIR\\F.TXT", "D:\\G.TXT"), 0);
  EXPECT_TRUE(w16test::HostExists(d_ / "g.txt"));
  // Renaming does not copy between drives: it fails with 17 (not the same device) and leaves G.TXT
  // where it is for the next steps.
  EXPECT_EQ(_rename("D:\\G.TXT", "E:\\G.TXT"), -1);
  EXPECT_EQ(dosexterr(nullptr), 17);
  // An existing target is refused and not replaced, unlike with rename on the host.
  EXPECT_EQ(_rename("D:\\G.TXT", "D:\\KEEP.TXT"), -1);
  EXPECT_EQ(dosexterr(nullptr), 5);
  ASSERT_EQ(_rmdir("D:\\NEWDIR"), 0);
  ASSERT_EQ(_unlink("D:\\G.TXT"), 0);
  EXPECT_EQ(_unlink("D:\\G.TXT"), -1);
  EXPECT_EQ(dosexterr(nullptr), 2);
  EXPECT_EQ(_dos_open("D:\\NODIR\\X.TXT", O_RDONLY, &h), 3u);
}

TEST_F(HostDos, ReadWriteSeekAndCut) {
  int h = 0;
  ASSERT_EQ(_dos_creat("D:\\RW.BIN", 0, &h), 0u);
  unsigned n = 0;
  ASSERT_EQ(_dos_write(h, "hello world", 11, &n), 0u);
  EXPECT_EQ(n, 11u);
  // The file has 11 bytes, so 5 back from the end is position 6, the start of "world".
  EXPECT_EQ(_dos_seek(h, -5, DOS_SEEK_END), 6);
  char buf[16] = {};
  // 16 bytes are asked for and 5 are left: reaching the end is a short count with code 0, not an
  // error. The zeroed buffer ends the string.
  ASSERT_EQ(_dos_read(h, buf, sizeof buf, &n), 0u);
  EXPECT_EQ(n, 5u);
  EXPECT_STREQ(buf, "world");
  EXPECT_EQ(_dos_seek(h, 5, DOS_SEEK_SET), 5);
  // Writing zero bytes sets the file's end at the current position, so a stray empty write after a
  // seek loses data; here 11 bytes become 5.
  ASSERT_EQ(_dos_write(h, "", 0, &n), 0u);  // cut here
  EXPECT_EQ(_dos_seek(h, 0, DOS_SEEK_END), 5);
  EXPECT_EQ(_dos_seek(h, -1, DOS_SEEK_SET), -1);
  ASSERT_EQ(_dos_close(h), 0u);
  // A closed handle is invalid (6) for closing again as well as for reading.
  EXPECT_EQ(_dos_close(h), 6u);
  EXPECT_EQ(_dos_read(h, buf, 1, &n), 6u);
  EXPECT_EQ(ReadHostFile(d_ / "rw.bin"), "hello");
  ASSERT_EQ(_dos_open("D:\\RW.BIN", O_RDONLY, &h), 0u);
  EXPECT_EQ(_dos_write(h, "x", 1, &n), 5u);
  _dos_close(h);
}

TEST_F(HostDos, AFileOpenInAnotherProcessIsInUse) {
  WriteHostFile(d_ / "busy.txt", "busy");
  w16test::HeldOpen other(d_ / "busy.txt", O_RDONLY);
  // Without this check the expectations below would prove nothing if the other process failed to
  // open the file.
  ASSERT_TRUE(other.holding());
  OFSTRUCT of;
  EXPECT_EQ(OpenFile("D:\\BUSY.TXT", &of, OF_EXIST | OF_SHARE_EXCLUSIVE), HFILE_ERROR);
  EXPECT_EQ(of.nErrCode, 32u);
  EXPECT_EQ(dosexterr(nullptr), 32);
  int h = 0;
  EXPECT_EQ(_dos_open("D:\\BUSY.TXT", O_RDONLY | SH_DENYNO, &h), 0u);  // sharing opens still work
  _dos_close(h);
  other.Release();
  // OF_EXIST opens the file and closes it again, so there is no handle to close here.
  EXPECT_GE(OpenFile("D:\\BUSY.TXT", &of, OF_EXIST | OF_SHARE_EXCLUSIVE), 0);
}

// As under DOS with SHARE, a file that another process has open cannot be
// renamed, deleted, created over or opened for writing (32); it can still be
// read, and once the other process lets go everything works.
TEST_F(HostDos, AFileOpenInAnotherProcessIsNeitherRenamedNorDeletedNorOverwritten) {
  WriteHostFile(d_ / "held.txt", "theirs");
  // The inode number is kept to tell the same file from a new one with the same name and content.
  struct stat before;
  ASSERT_EQ(stat((d_ / "held.txt").c_str(), &before), 0);
  w16test::HeldOpen other(d_ / "held.txt", O_RDONLY);
  ASSERT_TRUE(other.holding());
  struct Case {
    const char* what;
    // Each entry returns a DOS code, 0 for success. _rename and _unlink return just -1, so the
    // code is fetched from dosexterr, and only after a failure, because an older error stays there
    // after a success.
    unsigned (*run)();
  } cases[] = {
      {"rename", [] { return _rename("D:\\HELD.TXT", "D:\\MOVED.TXT") ? (unsigned)dosexterr(nullptr) : 0u; }},
      {"delete", [] { return _unlink("D:\\HELD.TXT") ? (unsigned)dosexterr(nullptr) : 0u; }},
      {"create over",
       [] {
         int h = 0;
         unsigned rc = _dos_creat("D:\\HELD.TXT", _A_NORMAL, &h);
         if (rc == 0) _dos_close(h);
         return rc;
       }},
      {"open for writing",
       [] {
         int h = 0;
         unsigned rc = _dos_open("D:\\HELD.TXT", O_WRONLY, &h);
         if (rc == 0) _dos_close(h);
         return rc;
       }},
      {"open for reading and writing",
       [] {
         int h = 0;
         unsigned rc = _dos_open("D:\\HELD.TXT", O_RDWR | SH_DENYNO, &h);
         if (rc == 0) _dos_close(h);
         return rc;
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    EXPECT_EQ(k.run(), 32u);
    EXPECT_EQ(dosexterr(nullptr), 32);
  }
  int h = 0;
  ASSERT_EQ(_dos_open("D:\\HELD.TXT", O_RDONLY, &h), 0u);  // reading still works
  _dos_close(h);
  EXPECT_EQ(ReadHostFile(d_ / "held.txt"), "theirs");
  struct stat after;
  ASSERT_EQ(stat((d_ / "held.txt").c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);

  other.Release();
  // The order matters: the rename comes last because it takes HELD.TXT away from the others. The
  // delete is not run from the table but on the new name afterwards.
  for (const Case& k : {cases[3], cases[2], cases[0]}) {
    SCOPED_TRACE(std::string(k.what) + " once it is let go");
    EXPECT_EQ(k.run(), 0u);
  }
  EXPECT_EQ(_unlink("D:\\MOVED.TXT"), 0);
}

// A work file that the program has just made is renamed into place without
// a sharing test; once moved, it is a file like any other, and another
// process holding it keeps it from being renamed or deleted.
TEST_F(HostDos, AFileMadeHereIsTestedAgainOnceItHasBeenMoved) {
  int h = 0;
  ASSERT_EQ(_dos_creatnew("D:\\~WORK.TMP", _A_NORMAL, &h), 0u);
  _dos_close(h);
  ASSERT_EQ(_rename("D:\\~WORK.TMP", "D:\\PLACED.TXT"), 0);
  w16test::HeldOpen other(d_ / "placed.txt", O_RDONLY);
  ASSERT_TRUE(other.holding());
  // The program's own handle was closed before the move, so the other process's open is what both
  // calls run into.
  EXPECT_NE(_rename("D:\\PLACED.TXT", "D:\\AGAIN.TXT"), 0);
  EXPECT_EQ(dosexterr(nullptr), DOSERR_SHARING);
  EXPECT_NE(_unlink("D:\\PLACED.TXT"), 0);
  EXPECT_EQ(dosexterr(nullptr), DOSERR_SHARING);
  EXPECT_TRUE(w16test::HostExists(d_ / "placed.txt"));
}

// A name the program has just removed and another process has made again
// at once is that process's file: a rename to it is refused (5) and a new
// file of that name is refused (80), both leaving it as it is; creating
// over it opens it as DOS does, unless that process holds it open (32).
TEST_F(HostDos, ANameRemovedHereAndMadeAgainElsewhereIsTheirFile) {
  // Shared by two cases that differ in whether the other process holds the file: the same call
  // gives 32 or 0.
  auto CreateOver = [] {
    int h = 0;
    unsigned rc = _dos_creat("D:\\GONE.TXT", _A_NORMAL, &h);
    if (rc == 0) _dos_close(h);
    return rc;
  };
  struct Case {
    const char* what;
    unsigned (*run)();
    unsigned code;
    const char* left;  // what the other process's file holds afterwards
    bool held;
  };
  const Case cases[] = {
      {"rename to it", [] { return _rename("D:\\MINE.TXT", "D:\\GONE.TXT") ? (unsigned)dosexterr(nullptr) : 0u; },
       DOSERR_ACCESSDENIED, "theirs", false},
      {"a new file of that name",
       [] {
         int h = 0;
         unsigned rc = _dos_creatnew("D:\\GONE.TXT", _A_NORMAL, &h);
         if (rc == 0) _dos_close(h);
         return rc;
       },
       DOSERR_FILEEXISTS, "theirs", false},
      {"created over while held", CreateOver, DOSERR_SHARING, "theirs", true},
      {"created over", CreateOver, 0, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteHostFile(d_ / "mine.txt", "mine");
    int h = 0;
    // Creating and deleting through DOS first is the point of each round: the file then reappears
    // straight on the host, with no DOS call in between to notice it.
    ASSERT_EQ(_dos_creat("D:\\GONE.TXT", _A_NORMAL, &h), 0u);
    _dos_close(h);
    ASSERT_EQ(_unlink("D:\\GONE.TXT"), 0);
    WriteHostFile(d_ / "gone.txt", "theirs");
    struct stat before;
    ASSERT_EQ(stat((d_ / "gone.txt").c_str(), &before), 0);
    {
      // The pointer stays empty when nobody is to hold the file. The block ends the hold before
      // the file is examined and removed.
      std::unique_ptr<w16test::HeldOpen> other;
      if (c.held) other = std::make_unique<w16test::HeldOpen>(d_ / "gone.txt", O_RDONLY);
      EXPECT_EQ(c.run(), c.code);
    }
    EXPECT_EQ(ReadHostFile(d_ / "gone.txt"), c.left);
    struct stat after;
    ASSERT_EQ(stat((d_ / "gone.txt").c_str(), &after), 0);
    // This holds for the successful case too: creating over a file empties it in place and does
    // not put a new one there.
    EXPECT_EQ(after.st_ino, before.st_ino);
    // The refused rename must leave its source untouched as well.
    EXPECT_EQ(ReadHostFile(d_ / "mine.txt"), "mine");
    ::unlink((d_ / "gone.txt").c_str());
  }
}

TEST_F(HostDos, SharingModesBetweenHandles) {
  WriteHostFile(d_ / "s.txt", "s");
  // The test works both ways: what the first open denies is compared with the access of the
  // second, and what the second denies with the access of the first. So "deny write" and "write
  // only" clash in either order, while two readers get along under "deny write".
  struct Case {
    unsigned first, second;
    bool ok;
  } cases[] = {
      {O_RDONLY | SH_DENYNO, O_RDWR | SH_DENYNO, true},    {O_RDONLY | SH_DENYRW, O_RDONLY | SH_DENYNO, false},
      {O_RDONLY | SH_DENYNO, O_RDONLY | SH_DENYRW, false}, {O_RDONLY | SH_DENYWR, O_RDONLY | SH_DENYNO, true},
      {O_RDONLY | SH_DENYWR, O_WRONLY | SH_DENYNO, false}, {O_WRONLY | SH_DENYNO, O_RDONLY | SH_DENYWR, false},
      {O_RDONLY | SH_DENYRD, O_RDONLY | SH_DENYNO, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << " then " << c.second);
    int a = 0, b = 0;
    ASSERT_EQ(_dos_open("D:\\S.TXT", c.first, &a), 0u);
    unsigned rc = _dos_open("D:\\S.TXT", c.second, &b);
    EXPECT_EQ(rc, c.ok ? 0u : 32u);
    // Both handles are closed in each round, since one left open would take part in the sharing
    // test of the next.
    if (rc == 0) _dos_close(b);
    _dos_close(a);
  }
}

TEST_F(HostDos, AnOpenFileCannotBeDeletedAndAFileRenamesToItsOwnName) {
  WriteHostFile(d_ / "held.txt", "h");
  int h = 0;
  ASSERT_EQ(_dos_open("D:\\HELD.TXT", O_RDONLY | SH_DENYNO, &h), 0u);
  // Even a handle opened with SH_DENYNO, which denies nothing to other opens, keeps the file from
  // being deleted.
  EXPECT_EQ(_unlink("D:\\HELD.TXT"), -1);
  EXPECT_EQ(dosexterr(nullptr), DOSERR_SHARING);
  EXPECT_TRUE(w16test::HostExists(d_ / "held.txt"));
  _dos_close(h);
  // Source and target are the same file here, so this is not the "target exists" failure (5).
  EXPECT_EQ(_rename("D:\\HELD.TXT", "D:\\held.txt"), 0);
  EXPECT_EQ(ReadHostFile(d_ / "held.txt"), "h");
  EXPECT_EQ(_unlink("D:\\HELD.TXT"), 0);
}

TEST_F(HostDos, FreeSpaceIsReportedAsAFat16Drive) {
  struct statvfs vs;
  ASSERT_EQ(statvfs(d_.path().c_str(), &vs), 0);
  unsigned long long size = (unsigned long long)vs.f_blocks * vs.f_frsize;
  struct dfree df;
  getdfree(4, &df);
  ASSERT_NE(df.df_sclus, 0xFFFFu);
  EXPECT_EQ(df.df_bsec, 512u);
  // True for a power of two: 64 & 63 is 0, 48 & 47 is 32.
  EXPECT_EQ(df.df_sclus & (df.df_sclus - 1), 0u);
  EXPECT_LE(df.df_sclus, 64u);
  EXPECT_LE(df.df_total, 65535u);
  EXPECT_LE(df.df_avail, df.df_total);
  unsigned long long cluster = 512ull * df.df_sclus;
  // 65535 clusters of 32 KiB, just under 2 GiB, are the most such a drive can show; a larger disk
  // is reported at that limit.
  if (size > 65535ull * 32768) {
    EXPECT_EQ(df.df_sclus, 64u);
    EXPECT_EQ(df.df_total, 65535u);
  } else {
    EXPECT_EQ(df.df_total, size / cluster);
    if (df.df_sclus > 1) {
      // With 1 GiB, clusters of 16 KiB would make 65536, one too many, so 32 KiB are used and the
      // total is 32768.
      EXPECT_GT(size / (cluster / 2), 65535u);  // the smallest cluster that fits
    }
  }
}

TEST_F(HostDos, WholeFilesAreReplacedInOneStep) {
  WriteHostFile(d_ / "Prof.INI", "old");
  // The content is replaced as a whole, yet the host name keeps its spelling. The function returns
  // the DOS code itself, with 0 for success.
  ASSERT_EQ(w16::dos::WriteWholeFileAtomic("D:\\PROF.INI", "new content"), 0);
  EXPECT_EQ(ReadHostFile(d_ / "Prof.INI"), "new content");
  ASSERT_EQ(w16::dos::WriteWholeFileAtomic("D:\\FRESH.INI", "fresh"), 0);
  EXPECT_EQ(ReadHostFile(d_ / "fresh.ini"), "fresh");
  EXPECT_EQ(List("D:\\*.*"), (std::vector<std::string>{"FRESH.INI", "PROF.INI"}));  // no temporary file left
  EXPECT_EQ(w16::dos::WriteWholeFileAtomic("D:\\NODIR\\X.INI", "x"), 3);
}

TEST_F(HostDos, HostAndDosPathsMapByTheLongestPrefix) {
  mkdir((d_ / "inner").c_str(), 0755);
  std::string dos;
  // The path lies below the roots of both D: and Z:, and the longer root, D:'s, wins. Neither this
  // file nor NEW.TXT below exists: the mapping works on names, and a new one becomes lower case.
  ASSERT_TRUE(w16::dos::HostPathToDos(d_ / "inner/file.txt", dos));
  EXPECT_EQ(dos, "D:\\INNER\\FILE.TXT");
  ASSERT_TRUE(w16::dos::HostPathToDos("/usr/bin/true", dos));
  EXPECT_EQ(dos, "Z:\\USR\\BIN\\TRUE");
  std::string host;
  ASSERT_TRUE(w16::dos::DosPathToHost("D:\\INNER\\NEW.TXT", host));
  EXPECT_EQ(host, d_ / "inner/new.txt");
  EXPECT_FALSE(w16::dos::DosPathToHost("Q:\\X", host));
}

}  // namespace

namespace {

TEST(HostDrives, DrivesIniMapsLettersAndStartIsTheHostWorkingDirectory) {
  TempDir data;
  mkdir((data / "work").c_str(), 0755);
  mkdir((data / "work/deep").c_str(), 0755);
  mkdir((data / "other").c_str(), 0755);
  w16test::TestContext ctx;
  // Written after the context is made but before the first DOS call, so the mapping must not be
  // read earlier than that. The K in [Other] must be ignored; in [drives] the lower-case key and
  // the blanks around key and value must do no harm.
  WriteHostFile(ctx.prefix() + "/drives.ini", "; mapped drives\r\n[Other]\r\nK=/nowhere\r\n[drives]\r\n k = " +
                                                  data.path() + " \r\nM=\"" + data.path() + "/other\"\r\n");
  char saved[4096];
  ASSERT_TRUE(getcwd(saved, sizeof saved));
  // The working directory belongs to the whole process. The results are stored first and checked
  // after it is restored, so that a failed check cannot leave later tests in a directory that goes
  // away.
  ASSERT_EQ(chdir((data / "work/deep").c_str()), 0);
  int drive = getdisk();
  char dir[64] = "";
  int rc = getcurdir(0, dir);
  ASSERT_EQ(chdir(saved), 0);
  // work/deep lies below K:'s root and not below M:'s, so K: becomes the current drive and the
  // rest of the path its current directory.
  EXPECT_EQ(drive, 'K' - 'A');
  EXPECT_EQ(rc, 0);
  EXPECT_STREQ(dir, "WORK\\DEEP");
  std::string host;
  ASSERT_TRUE(w16::dos::DosPathToHost("C:\\WINDOWS\\WIN.INI", host));
  EXPECT_EQ(host, ctx.prefix() + "/drive_c/windows/win.ini");  // C: is the prefix's drive_c
  ASSERT_TRUE(w16::dos::DosPathToHost("M:\\NEW.TXT", host));   // a value in quotes is read without them
  EXPECT_EQ(host, data / "other/new.txt");
}

TEST(HostDrives, BadInputIsRefusedWithItsCode) {
  TempDir d;
  w16::Options o;
  o.drives = {{'D', d.path()}};
  w16test::TestContext ctx(o);
  std::string deep = "D:\\" + std::string(200, 'A');
  std::string longPath = "D:";
  // Twenty valid 8-character names make 2 + 20 * 9 = 182 characters, so it is the length of the
  // whole path that is refused, whereas "deep" has a single name that is too long.
  for (int i = 0; i < 20; ++i) longPath += "\\ABCDEFGH";
  struct Case {
    std::string path;
    int code;
  } cases[] = {
      {"", 3}, {deep, 3}, {longPath, 3}, {"D:\\A*\\B.TXT", 3}, {"D:\\A|B", 3}, {"D:\\..", 3}, {"?:\\X", 15},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    int h = 0;
    EXPECT_EQ(_dos_open(c.path.c_str(), O_RDONLY, &h), (unsigned)c.code);
    EXPECT_EQ(_mkdir(c.path.c_str()), -1);
    EXPECT_EQ(dosexterr(nullptr), c.code);
  }
  int h = 0;
  EXPECT_EQ(_dos_open(nullptr, O_RDONLY, &h), 3u);
  EXPECT_EQ(_dos_open("D:\\X", 3, &h), 12u);  // no such access mode
  struct find_t f;
  // Junk in the whole block stands for a find_t that no _dos_findfirst has filled in;
  // _dos_findnext must not take its contents for a running search.
  std::memset(&f, 0x7F, sizeof f);
  EXPECT_EQ(_dos_findnext(&f), 18u);  // a listing that was never started
  OFSTRUCT of;
  // OF_PARSE just takes the path apart without opening a file, and still reports the bad path in
  // nErrCode.
  EXPECT_EQ(OpenFile(longPath.c_str(), &of, OF_PARSE), HFILE_ERROR);
  EXPECT_EQ(of.nErrCode, 3u);
  // Handle 99 was never opened. The invalid handle (6) is reported although there is no place to
  // store a count.
  EXPECT_EQ(_dos_write(99, "x", 1, nullptr), 6u);
  EXPECT_EQ(_dos_seek(99, 0, 0), -1);
}

}  // namespace
