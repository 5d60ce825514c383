#include <dos.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "test_support.h"

using w16test::TempDir;
using w16test::TestContext;
using w16test::WriteHostFile;

namespace {

bool Opens(const std::string& dosPath) {
  int h = -1;
  if (_dos_open(dosPath.c_str(), 0, &h) != 0) return false;
  _dos_close(h);
  return true;
}

}  // namespace

// Names are found regardless of case through a per-directory index; changes
// made behind the program's back, of any case, are seen at once, and so are
// the program's own.
TEST(HostDirectoryIndex, SeesChangesMadeOutsideAndInside) {
  TempDir dir;
  w16::Options o;
  o.drives.emplace_back('D', dir.path());
  TestContext t(o);
  WriteHostFile(dir / "ReadMe.txt", "a");
  EXPECT_TRUE(Opens("D:\\README.TXT"));
  EXPECT_FALSE(Opens("D:\\OTHER.TXT"));

  // Added, removed and added again in another case, from outside.
  WriteHostFile(dir / "Other.TXT", "b");
  EXPECT_TRUE(Opens("D:\\OTHER.TXT"));
  std::remove((dir / "Other.TXT").c_str());
  EXPECT_FALSE(Opens("D:\\OTHER.TXT"));
  WriteHostFile(dir / "oTHER.txt", "c");
  EXPECT_TRUE(Opens("D:\\OTHER.TXT"));

  // The program's own creation, rename and deletion.
  int h = -1;
  ASSERT_EQ(_dos_creat("D:\\NEW.TXT", 0, &h), 0u);
  _dos_close(h);
  EXPECT_TRUE(w16test::HostExists(dir / "new.txt"));
  EXPECT_EQ(_rename("D:\\NEW.TXT", "D:\\MOVED.TXT"), 0);
  EXPECT_FALSE(Opens("D:\\NEW.TXT"));
  EXPECT_TRUE(Opens("D:\\MOVED.TXT"));
  EXPECT_EQ(_unlink("D:\\MOVED.TXT"), 0);
  EXPECT_FALSE(Opens("D:\\MOVED.TXT"));
  EXPECT_FALSE(w16test::HostExists(dir / "moved.txt"));
}

// A directory listed before any lookup gets its index from the listing, and
// that index follows the changes made outside afterwards like any other.
TEST(HostDirectoryIndex, AListingsIndexFollowsLaterChanges) {
  TempDir dir;
  WriteHostFile(dir / "A.TXT", "a");
  WriteHostFile(dir / "B.TXT", "b");
  WriteHostFile(dir / "a long name.txt", "long");
  w16::Options o;
  o.drives.emplace_back('D', dir.path());
  TestContext t(o);
  struct find_t f {};
  int listed = 0;
  for (unsigned rc = _dos_findfirst("D:\\*.*", _A_NORMAL, &f); rc == 0; rc = _dos_findnext(&f)) ++listed;
  EXPECT_EQ(listed, 2);

  std::remove((dir / "A.TXT").c_str());
  WriteHostFile(dir / "C.TXT", "c");
  std::rename((dir / "B.TXT").c_str(), (dir / "D.TXT").c_str());
  EXPECT_FALSE(Opens("D:\\A.TXT"));
  EXPECT_TRUE(Opens("D:\\C.TXT"));
  EXPECT_FALSE(Opens("D:\\B.TXT"));
  EXPECT_TRUE(Opens("D:\\D.TXT"));
}
