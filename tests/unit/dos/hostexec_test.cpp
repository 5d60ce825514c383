// SetHostExecutable: installed programs get the host's execute permission.
#include <dos.h>
#include <gtest/gtest.h>
#include <win16/hostexec.h>
#include <windows.h>

#include <sys/stat.h>

#include "dos/memory_fs.h"
#include "dos/services.h"
#include "test_support.h"

using w16test::TempDir;
using w16test::TestContext;
using w16test::WriteHostFile;

namespace {

// Checks that SetHostExecutable derives a host file's execute bits from its read bits and returns
// DOS error codes for paths it can't use. One test maps a temporary directory to drive D: and
// reads the mode back through stat; the other asks the memory file system through IsExecutable.
// Mode gives 0 when stat fails, which matches none of the expected modes, so a lost file fails the
// test.
unsigned Mode(const std::string& hostPath) {
  struct stat st;
  return ::stat(hostPath.c_str(), &st) == 0 ? (unsigned)(st.st_mode & 07777) : 0;
}

TEST(SetHostExecutable, AddsAnExecuteBitWhereverTheFileCanBeRead) {
  TempDir dir;
  w16::Options o;
  o.drives.emplace_back('D', dir.path());
  TestContext t(o);
  const struct {
    const char* name;
    unsigned before, after;
  } cases[] = {
      {"Prog.exe", 0644, 0755},
      {"own.com", 0600, 0700},
      {"run.bat", 0755, 0755},
      {"none.exe", 0200, 0200},  // nobody may read it: nobody may run it
  };
  // Read bits carry over class by class: 0644 is readable by owner, group and others and gains
  // 0111, while 0600 gains only the owner's 0100.
  for (const auto& c : cases) {
    WriteHostFile(dir / c.name, "x");
    ::chmod((dir / c.name).c_str(), c.before);
    std::string dos = std::string("D:\\") + c.name;
    EXPECT_EQ(SetHostExecutable(dos.c_str()), 0u) << c.name;
    EXPECT_EQ(Mode(dir / c.name), c.after) << c.name;
  }
  EXPECT_EQ(SetHostExecutable("D:\\MISSING.EXE"), 2u);
  EXPECT_EQ(dosexterr(nullptr), 2);
  EXPECT_EQ(SetHostExecutable("D:\\NO\\WHERE.EXE"), 3u);
  EXPECT_EQ(SetHostExecutable("Q:\\PROG.EXE"), 15u);
}

TEST(SetHostExecutable, IsRecordedOnTheMemoryFileSystem) {
  w16::Options o;
  o.memoryFileSystem = true;
  TestContext t(o);
  w16::dos::MemoryFileSystem& fs = *w16::dos::MemoryFs();
  fs.AddFile("C:\\APP\\PROG.EXE", "x");
  fs.AddFile("C:\\APP\\DATA.TXT", "y");
  EXPECT_EQ(SetHostExecutable("C:\\APP\\PROG.EXE"), 0u);
  EXPECT_TRUE(fs.IsExecutable("C:\\APP\\PROG.EXE"));
  EXPECT_FALSE(fs.IsExecutable("C:\\APP\\DATA.TXT"));
  // A directory is refused with access denied (5).
  EXPECT_EQ(SetHostExecutable("C:\\APP"), 5u);
}

}  // namespace
