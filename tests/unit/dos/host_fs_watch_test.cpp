#include <gtest/gtest.h>
#include <windows.h>
#include <dos.h>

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
