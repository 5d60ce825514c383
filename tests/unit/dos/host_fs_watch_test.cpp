#include <dos.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "test_support.h"

using w16test::TempDir;
using w16test::TestContext;
using w16test::WriteHostFile;

namespace {

std::string Content(const std::string& dosPath) {
  int h = -1;
  if (_dos_open(dosPath.c_str(), 0, &h) != 0) return "(none)";
  char buf[64] = {};
  unsigned got = 0;
  _dos_read(h, buf, sizeof buf - 1, &got);
  _dos_close(h);
  return std::string(buf, got);
}

}  // namespace

// The index of a directory follows every change, the program's own and
// those made from outside, in the order they happen: names that the program
// removed and others brought back in another case, renames from outside,
// and a directory replaced by another of the same name.
TEST(HostDirectoryWatch, FollowsChangesInTheOrderTheyHappen) {
  TempDir dir;
  std::filesystem::create_directory(dir / "Sub");
  w16::Options o;
  o.drives.emplace_back('D', dir.path());
  TestContext t(o);

  // The program creates and removes a name; outside, it comes back in
  // another case at once.
  int h = -1;
  ASSERT_EQ(_dos_creat("D:\\SUB\\TEMP.DAT", 0, &h), 0u);
  _dos_close(h);
  ASSERT_EQ(_unlink("D:\\SUB\\TEMP.DAT"), 0);
  EXPECT_EQ(Content("D:\\SUB\\TEMP.DAT"), "(none)");
  WriteHostFile(dir / "Sub/Temp.Dat", "outside");
  EXPECT_EQ(Content("D:\\SUB\\TEMP.DAT"), "outside");

  // Renamed from outside: the old name is gone, the new one found.
  std::filesystem::rename(dir / "Sub/Temp.Dat", dir / "Sub/Moved.Dat");
  EXPECT_EQ(Content("D:\\SUB\\TEMP.DAT"), "(none)");
  EXPECT_EQ(Content("D:\\SUB\\MOVED.DAT"), "outside");

  // The directory replaced by another one of the same name.
  std::filesystem::rename(dir / "Sub", dir / "Old");
  std::filesystem::create_directory(dir / "Sub");
  WriteHostFile(dir / "Sub/Other.Dat", "new dir");
  EXPECT_EQ(Content("D:\\SUB\\MOVED.DAT"), "(none)");
  EXPECT_EQ(Content("D:\\SUB\\OTHER.DAT"), "new dir");
  EXPECT_EQ(Content("D:\\OLD\\MOVED.DAT"), "outside");
}

// Lookups go by the watched indexes alone, so a directory renamed or
// replaced anywhere above an indexed one, the drive's root included, must
// take the stale indexes along.
TEST(HostDirectoryWatch, ADirectoryReplacedAboveAnIndexedOneIsReadAfresh) {
  TempDir dir;
  std::filesystem::create_directories(dir / "Root/Mid/Low");
  WriteHostFile(dir / "Root/Mid/Low/Old.Txt", "old");
  w16::Options o;
  o.drives.emplace_back('D', dir / "Root");
  TestContext t(o);
  ASSERT_EQ(Content("D:\\MID\\LOW\\OLD.TXT"), "old");
  EXPECT_EQ(Content("D:\\MID\\LOW\\NEW.TXT"), "(none)");  // a miss, answered by the index

  // The middle directory goes and another takes its name.
  std::filesystem::rename(dir / "Root/Mid", dir / "Root/Gone");
  std::filesystem::create_directories(dir / "Root/Mid/Low");
  WriteHostFile(dir / "Root/Mid/Low/New.Txt", "new");
  EXPECT_EQ(Content("D:\\MID\\LOW\\NEW.TXT"), "new");
  EXPECT_EQ(Content("D:\\MID\\LOW\\OLD.TXT"), "(none)");
  EXPECT_EQ(Content("D:\\GONE\\LOW\\OLD.TXT"), "old");

  // The drive's root itself goes and another takes its place.
  std::filesystem::rename(dir / "Root", dir / "OldRoot");
  std::filesystem::create_directories(dir / "Root/Mid/Low");
  WriteHostFile(dir / "Root/Mid/Low/Third.Txt", "third");
  EXPECT_EQ(Content("D:\\MID\\LOW\\THIRD.TXT"), "third");
  EXPECT_EQ(Content("D:\\MID\\LOW\\NEW.TXT"), "(none)");

  // And a root that is gone makes the drive not ready, at once.
  std::filesystem::rename(dir / "Root", dir / "Away");
  EXPECT_EQ(Content("D:\\MID\\LOW\\THIRD.TXT"), "(none)");
  EXPECT_EQ(dosexterr(nullptr), 21);
}

// An open file reports the date-time it had when it was opened (as DOS keeps
// it in its file table) until the program writes to it.
TEST(HostDirectoryWatch, AnOpenFileKeepsItsDateTimeUntilWritten) {
  TempDir dir;
  WriteHostFile(dir / "f.txt", "x");
  std::filesystem::last_write_time(dir / "f.txt",
                                   std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 400));
  w16::Options o;
  o.drives.emplace_back('D', dir.path());
  TestContext t(o);
  int h = -1;
  ASSERT_EQ(_dos_open("D:\\F.TXT", O_RDWR, &h), 0u);
  unsigned date0 = 0, time0 = 0, date = 0, time = 0;
  ASSERT_EQ(_dos_getftime(h, &date0, &time0), 0u);
  std::filesystem::last_write_time(dir / "f.txt",
                                   std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 800));
  ASSERT_EQ(_dos_getftime(h, &date, &time), 0u);
  EXPECT_EQ(date, date0);
  EXPECT_EQ(time, time0);
  unsigned put = 0;
  ASSERT_EQ(_dos_write(h, "y", 1, &put), 0u);
  ASSERT_EQ(_dos_getftime(h, &date, &time), 0u);
  EXPECT_GT(date, date0);  // written today
  _dos_close(h);
}

// Lookups trust the index until it fails them: a directory renamed away
// from outside is still in the index of its parent, yet a missing file
// below it is "path not found", as a fresh look would answer, and so is the
// directory itself once the change is seen.
TEST(HostDirectoryWatch, AFileBelowADirectoryRenamedFromOutsideIsPathNotFound) {
  TempDir dir;
  std::filesystem::create_directory(dir / "SUB");
  WriteHostFile(dir / "SUB/THERE.DAT", "x");
  w16::Options o;
  o.drives.emplace_back('D', dir.path());
  TestContext t(o);
  ASSERT_EQ(Content("D:\\SUB\\THERE.DAT"), "x");
  std::filesystem::rename(dir / "SUB", dir / "AWAY");
  int h = -1;
  EXPECT_EQ(_dos_open("D:\\SUB\\MISSING.DAT", 0, &h), 3u);
  EXPECT_EQ(_dos_open("D:\\SUB\\THERE.DAT", 0, &h), 3u);
  EXPECT_EQ(Content("D:\\AWAY\\THERE.DAT"), "x");
}
