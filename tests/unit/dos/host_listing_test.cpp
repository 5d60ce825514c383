// What the host backend lists and resolves, as any correct backend would:
// two drives with the same paths, names that only DOS folds together, files
// DOS cannot show, spellings kept for new files, and the error codes of
// paths that cannot be walked.
#include <dos.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <windows.h>

#include <ctime>
#include <string>
#include <vector>

#include "dos/services.h"
#include "test_support.h"

using w16test::ReadHostFile;
using w16test::TempDir;
using w16test::WriteHostFile;

namespace {

time_t LocalNoon(int year) {
  struct tm tm {};
  tm.tm_year = year - 1900;
  tm.tm_mon = 5;
  tm.tm_mday = 15;
  tm.tm_hour = 12;
  tm.tm_isdst = -1;
  return mktime(&tm);
}

// D:, E: and F: are three temporary directories.
class HostListing : public ::testing::Test {
 protected:
  HostListing() : ctx_(MakeOptions(d_, e_, f_)) { setdisk(3); }

  static w16::Options MakeOptions(const TempDir& d, const TempDir& e, const TempDir& f) {
    w16::Options o;
    o.drives = {{'D', d.path()}, {'E', e.path()}, {'F', f.path()}};
    return o;
  }

  struct Listed {
    std::string name;
    uint32_t size;
    uint16_t date;
  };
  std::vector<Listed> List(const char* search) {
    std::vector<Listed> out;
    struct find_t f;
    for (unsigned rc = _dos_findfirst(search, _A_NORMAL, &f); rc == 0; rc = _dos_findnext(&f))
      out.push_back({f.name, f.size, f.wr_date});
    return out;
  }
  std::vector<std::string> Names(const char* search) {
    std::vector<std::string> names;
    for (const Listed& l : List(search)) names.push_back(l.name);
    return names;
  }

  TempDir d_, e_, f_;
  w16test::TestContext ctx_;
};

// The same DOS path on two drives is two files (Tandrel's two roots are
// often that), also for the services that follow a refused open at once.
TEST_F(HostListing, TheSamePathOnTwoDrivesIsTwoFiles) {
  for (const TempDir* dir : {&d_, &e_}) WriteHostFile(*dir / "work/f.txt", dir == &d_ ? "dee" : "eee");
  std::string got;
  for (const char* path : {"D:\\WORK\\F.TXT", "E:\\WORK\\F.TXT", "D:\\WORK\\F.TXT"}) {
    SCOPED_TRACE(path);
    ASSERT_EQ(w16::dos::ReadWholeFile(path, got), 0);
    EXPECT_EQ(got, path[0] == 'D' ? "dee" : "eee");
  }
  int held = -1, again = -1;
  ASSERT_EQ(_dos_open("D:\\WORK\\F.TXT", O_RDONLY | SH_DENYRW, &held), 0u);
  EXPECT_NE(_dos_open("D:\\WORK\\F.TXT", O_RDONLY, &again), 0u);
  ASSERT_EQ(_dos_setfileattr("E:\\WORK\\F.TXT", _A_RDONLY), 0u);
  struct stat st;
  ASSERT_EQ(::stat((e_ / "work/f.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & S_IWUSR, 0u);
  ASSERT_EQ(::stat((d_ / "work/f.txt").c_str(), &st), 0);
  EXPECT_NE(st.st_mode & S_IWUSR, 0u);
  ASSERT_EQ(_dos_setfileattr("E:\\WORK\\F.TXT", _A_NORMAL), 0u);
  EXPECT_NE(_dos_open("D:\\WORK\\F.TXT", O_RDONLY, &again), 0u);
  ASSERT_EQ(_unlink("E:\\WORK\\F.TXT"), 0);
  EXPECT_EQ(ReadHostFile(d_ / "work/f.txt"), "dee");
  EXPECT_NE(::access((e_ / "work/f.txt").c_str(), F_OK), 0);
  _dos_close(held);
}

TEST_F(HostListing, ListsEachDosNameOnceInOrderWithItsOwnFilesDetails) {
  // Names that differ only from the 8th character on, one twice in two
  // cases; a listing has each once, in byte order of the DOS names.
  for (const char* name : {"ABCDEFGI", "ABCDEFGH.TXT", "ABCDEFGH.TX", "ABCDEFGH", "ABCDEFG.TXT", "abcdefgi"})
    WriteHostFile(d_ / name, "x");
  EXPECT_EQ(Names("D:\\*.*"),
            (std::vector<std::string>{"ABCDEFG.TXT", "ABCDEFGH", "ABCDEFGH.TX", "ABCDEFGH.TXT", "ABCDEFGI"}));

  // A.TXT and a.txt: the one listed is the exact spelling, with its own
  // size and date, whichever was written first.
  struct Case {
    const char* first;
    const char* second;
  } cases[] = {{"A.TXT", "a.txt"}, {"a.txt", "A.TXT"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    TempDir dir;
    WriteHostFile(dir / c.first, std::string(c.first[0] == 'A' ? 3 : 7, 'x'));
    WriteHostFile(dir / c.second, std::string(c.second[0] == 'A' ? 3 : 7, 'x'));
    struct timespec upper[2] = {{LocalNoon(1990), 0}, {LocalNoon(1990), 0}};
    struct timespec lower[2] = {{LocalNoon(2000), 0}, {LocalNoon(2000), 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (dir / "A.TXT").c_str(), upper, 0), 0);
    ASSERT_EQ(utimensat(AT_FDCWD, (dir / "a.txt").c_str(), lower, 0), 0);
    w16::Options o;
    o.drives = {{'G', dir.path()}};
    w16test::TestContext inner(o);
    std::vector<Listed> got = List("G:\\*.*");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].name, "A.TXT");
    EXPECT_EQ(got[0].size, 3u);
    EXPECT_EQ(got[0].date >> 9, 1990u - 1980u);
  }
}

// A file DOS cannot show: a size beyond 32 bits is shown as the largest
// there is, not wrapped; FIFOs and devices are not listed at all.
TEST_F(HostListing, FilesBeyondDosAreCappedOrLeftOut) {
  int fd = ::open((d_ / "huge.bin").c_str(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, (off_t)0x100000005LL), 0);  // sparse: 4 GiB and 5 bytes
  ::close(fd);
  ASSERT_EQ(::mkfifo((d_ / "pipe").c_str(), 0644), 0);
  ASSERT_EQ(::symlink("/dev/null", (d_ / "null").c_str()), 0);
  WriteHostFile(d_ / "plain.txt", "p");
  std::vector<Listed> got = List("D:\\*.*");
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].name, "HUGE.BIN");
  EXPECT_EQ(got[0].size, 0xFFFFFFFFu);
  EXPECT_EQ(got[1].name, "PLAIN.TXT");
}

// A new file takes the spelling of the file last listed under its DOS name
// on any drive; a lower-case one (what a new file gets anyway) replaces an
// earlier spelling.
TEST_F(HostListing, NewFilesTakeTheLastSpellingListed) {
  struct Case {
    const char* onD;
    const char* onE;  // nullptr: only D: is listed
    const char* made;
  } cases[] = {
      {"Notes.TXT", nullptr, "Notes.TXT"},
      {"Notes.TXT", "NOTES.txt", "NOTES.txt"},
      {"Notes.TXT", "notes.txt", "notes.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.onD) + " " + (c.onE ? c.onE : "-"));
    TempDir d, e, f;
    WriteHostFile(d / c.onD, "d");
    if (c.onE) WriteHostFile(e / c.onE, "e");
    w16::Options o;
    o.drives = {{'D', d.path()}, {'E', e.path()}, {'F', f.path()}};
    w16test::TestContext inner(o);
    EXPECT_EQ(Names("D:\\*.*").size(), 1u);
    if (c.onE) {
      EXPECT_EQ(Names("E:\\*.*").size(), 1u);
    }
    ASSERT_EQ(w16::dos::WriteWholeFileAtomic("F:\\NOTES.TXT", "new"), 0);
    EXPECT_EQ(ReadHostFile(f / c.made), "new");
  }
}

TEST_F(HostListing, PathsThatCannotBeWalkedFailWithTheirCodes) {
  WriteHostFile(d_ / "file.txt", "f");
  struct Case {
    const char* path;
    unsigned open, create;
  } cases[] = {
      {"D:\\FILE.TXT\\X.TXT", DOSERR_PATHNOTFOUND, DOSERR_PATHNOTFOUND},  // through a file
      {"D:\\NODIR\\X.TXT", DOSERR_PATHNOTFOUND, DOSERR_PATHNOTFOUND},
      {"D:\\X.TXT", DOSERR_FILENOTFOUND, 0},
      {"D:\\A.B.C", DOSERR_FILENOTFOUND, DOSERR_PATHNOTFOUND},  // no 8.3 form to make
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    int h = -1;
    EXPECT_EQ(_dos_open(c.path, O_RDONLY, &h), c.open);
    unsigned rc = _dos_creat(c.path, _A_NORMAL, &h);
    EXPECT_EQ(rc, c.create);
    if (rc == 0) _dos_close(h);
  }
}

// A host path belongs to the drive whose root holds it, not to a drive
// whose root's name merely begins it.
TEST(HostPaths, ARootIsAPrefixOnlyUpToASlash) {
  TempDir top;
  ASSERT_EQ(::mkdir((top / "a").c_str(), 0755), 0);
  ASSERT_EQ(::mkdir((top / "ab").c_str(), 0755), 0);
  WriteHostFile(top / "ab/f.txt", "f");
  w16::Options o;
  o.drives = {{'D', top / "a"}, {'E', top / "ab"}};
  w16test::TestContext t(o);
  std::string dos;
  ASSERT_TRUE(w16::dos::HostPathToDos(top / "ab/f.txt", dos));
  EXPECT_EQ(dos, "E:\\F.TXT");
  o.drives = {{'D', top / "a"}};
  w16test::TestContext onlyA(o);
  ASSERT_TRUE(w16::dos::HostPathToDos(top / "ab/f.txt", dos));
  EXPECT_EQ(dos.substr(0, 2), "Z:");
}

}  // namespace
