// OpenFile, the _l file functions, the Windows directories, drive types,
// temporary names and the program's file name.
#include <dos.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "dos/memory_fs.h"
#include "dos/services.h"
#include "test_support.h"

namespace {

// Checks the file functions against an in-memory file system and, in the last two tests, against
// temporary host directories mapped as drive P:. The fixture starts a context with the in-memory
// option and then keeps a reference to that file system, so a test can put files in place, call
// the public functions and look at the result from the other side. Failures are checked twice
// where a code is available: by the return value, and by the error left in the OFSTRUCT or given
// by dosexterr.
class MemoryFiles : public ::testing::Test {
 protected:
  MemoryFiles() : ctx_(Options()), fs_(*w16::dos::MemoryFs()) {}
  static w16::Options Options() {
    w16::Options o;
    o.memoryFileSystem = true;
    o.programName = "TAVRIN";
    return o;
  }
  // Must stay declared before fs_: members are built in declaration order, and the constructor
  // dereferences MemoryFs() once the context has been started.
  w16test::TestContext ctx_;
  w16::dos::MemoryFileSystem& fs_;
};

TEST_F(MemoryFiles, OpenFileFillsTheStructureForEachMode) {
  uint16_t date = w16::dos::PackDate(1993, 3, 1), time = w16::dos::PackTime(8, 0, 0);
  ASSERT_TRUE(fs_.AddFile("C:\\WORK\\DATA.TXT", "0123456789", date, time));
  ASSERT_EQ(_chdir("C:\\WORK"), 0);
  OFSTRUCT of;
  // The filler keeps a field that OpenFile leaves alone from passing as zero, which matters for
  // the nErrCode check.
  std::memset(&of, 0x55, sizeof of);
  HFILE h = OpenFile("data.txt", &of, OF_EXIST);
  EXPECT_GE(h, 0);
  EXPECT_EQ(of.cBytes, sizeof(OFSTRUCT));
  EXPECT_EQ(of.nErrCode, 0u);
  EXPECT_TRUE(of.fFixedDisk);
  EXPECT_STREQ(of.szPathName, "C:\\WORK\\DATA.TXT");
  // The date and time sit in the reserved bytes as two words, low byte first. In DOS packing 1
  // March 1993 is 0x1A61, so the bytes are 0x61 and 0x1A.
  EXPECT_EQ(of.reserved[0] | (of.reserved[1] << 8), date);
  EXPECT_EQ(of.reserved[2] | (of.reserved[3] << 8), time);
  EXPECT_EQ(_lclose(h), HFILE_ERROR);  // OF_EXIST closed it already

  h = OpenFile("MISSING.TXT", &of, OF_READ);
  EXPECT_EQ(h, HFILE_ERROR);
  EXPECT_EQ(of.nErrCode, DOSERR_FILENOTFOUND);
  // No drive Q: is set up here, so the error names the drive and not the file.
  EXPECT_EQ(OpenFile("Q:\\X.TXT", &of, OF_READ), HFILE_ERROR);
  EXPECT_EQ(of.nErrCode, DOSERR_INVALIDDRIVE);

  // OF_PARSE only resolves the name: from C:\WORK the parent is the root, and no file is created.
  EXPECT_EQ(OpenFile("..\\NEW.TXT", &of, OF_PARSE), 0);
  EXPECT_STREQ(of.szPathName, "C:\\NEW.TXT");
  EXPECT_FALSE(fs_.Exists("C:\\NEW.TXT"));

  h = OpenFile("..\\NEW.TXT", &of, OF_CREATE | OF_WRITE);
  ASSERT_GE(h, 0);
  EXPECT_EQ(_lwrite(h, "new", 3), 3u);
  EXPECT_EQ(_lclose(h), 0);
  std::string content;
  ASSERT_TRUE(fs_.ReadFile("C:\\NEW.TXT", content));
  EXPECT_EQ(content, "new");

  EXPECT_GE(OpenFile("C:\\NEW.TXT", &of, OF_REOPEN | OF_EXIST), 0);  // the name from the structure
  // Deleting reports success with a value above 0; there is no handle to close.
  EXPECT_GT(OpenFile("C:\\NEW.TXT", &of, OF_DELETE), 0);
  EXPECT_FALSE(fs_.Exists("C:\\NEW.TXT"));
  EXPECT_EQ(OpenFile("C:\\NEW.TXT", &of, OF_DELETE), HFILE_ERROR);
  EXPECT_EQ(of.nErrCode, DOSERR_FILENOTFOUND);
}

TEST_F(MemoryFiles, BareNamesAreFoundAlongTheSearchPath) {
  ASSERT_TRUE(fs_.AddFile("C:\\WINDOWS\\SYSTEM\\SHARED.DLL", "dll"));
  ASSERT_TRUE(fs_.AddFile("C:\\WINDOWS\\TAVRIN.HLP", "help"));
  ASSERT_TRUE(fs_.AddDirectory("C:\\ELSEWHERE"));
  // This directory is empty, so the names below can be found only through the system and Windows
  // directories.
  ASSERT_EQ(_chdir("C:\\ELSEWHERE"), 0);
  OFSTRUCT of;
  EXPECT_GE(OpenFile("SHARED.DLL", &of, OF_EXIST), 0);
  EXPECT_STREQ(of.szPathName, "C:\\WINDOWS\\SYSTEM\\SHARED.DLL");
  EXPECT_GE(OpenFile("tavrin.hlp", &of, OF_EXIST), 0);
  EXPECT_STREQ(of.szPathName, "C:\\WINDOWS\\TAVRIN.HLP");
  // A created bare name goes to the current directory.
  HFILE h = OpenFile("SHARED.DLL", &of, OF_CREATE);
  ASSERT_GE(h, 0);
  _lclose(h);
  EXPECT_STREQ(of.szPathName, "C:\\ELSEWHERE\\SHARED.DLL");
}

TEST_F(MemoryFiles, LowLevelFileFunctions) {
  HFILE h = _lcreat("C:\\L.BIN", 0);
  ASSERT_NE(h, HFILE_ERROR);
  EXPECT_EQ(_lwrite(h, "abcdefgh", 8), 8u);
  // Origin 1 counts from the current position, 0 from the start and 2 from the end.
  EXPECT_EQ(_llseek(h, 0, 1), 8);
  EXPECT_EQ(_llseek(h, 2, 0), 2);
  char buf[8] = {};
  EXPECT_EQ(_lread(h, buf, 3), 3u);
  // The buffer began as zeros and got three bytes, so it ends as a string.
  EXPECT_STREQ(buf, "cde");
  // One back from the end of 8 is 7, which leaves one byte for the next read and none for the one
  // after.
  EXPECT_EQ(_llseek(h, -1, 2), 7);
  EXPECT_EQ(_lread(h, buf, 8), 1u);
  EXPECT_EQ(_lread(h, buf, 8), 0u);
  EXPECT_EQ(_llseek(h, 4, 0), 4);
  // A write of no bytes ends the file at the current position, so "abcd" remains and the end moves
  // from 8 to 4.
  EXPECT_EQ(_lwrite(h, "", 0), 0u);  // cut
  EXPECT_EQ(_llseek(h, 0, 2), 4);
  EXPECT_EQ(_llseek(h, -10, 0), HFILE_ERROR);
  EXPECT_EQ(_lclose(h), 0);
  EXPECT_EQ(_lread(h, buf, 1), (UINT)HFILE_ERROR);
  EXPECT_EQ(_llseek(h, 0, 0), HFILE_ERROR);

  h = _lopen("C:\\L.BIN", READ);
  ASSERT_NE(h, HFILE_ERROR);
  EXPECT_EQ(_lwrite(h, "x", 1), (UINT)HFILE_ERROR);
  // The count is what the file still holds, not what was asked for; buf has room for 8, so the
  // file must stay that short.
  EXPECT_EQ(_hread(h, buf, 100), 4);
  EXPECT_EQ(_lclose(h), 0);
  EXPECT_EQ(_lopen("C:\\NONE.BIN", READ_WRITE), HFILE_ERROR);
  EXPECT_EQ(dosexterr(nullptr), DOSERR_FILENOTFOUND);
}

TEST_F(MemoryFiles, DirectoriesDrivesAndTemporaryNames) {
  char buf[32];
  // The length leaves out the terminator, while the size needed, reported below for a short
  // buffer, includes it: 10 against 11.
  EXPECT_EQ(GetWindowsDirectory(buf, sizeof buf), 10u);
  EXPECT_STREQ(buf, "C:\\WINDOWS");
  EXPECT_EQ(GetSystemDirectory(buf, sizeof buf), 17u);
  EXPECT_STREQ(buf, "C:\\WINDOWS\\SYSTEM");
  std::strcpy(buf, "untouched");
  EXPECT_EQ(GetWindowsDirectory(buf, 10), 11u);  // too small: the size needed
  EXPECT_STREQ(buf, "untouched");

  char temp[144];
  // Number 0 asks for an unused name and creates the file, so the second call has to come up with
  // another number.
  UINT n = GetTempFileName(0, "SET", 0, temp);
  ASSERT_NE(n, 0u);
  char want[32];
  std::snprintf(want, sizeof want, "C:\\WINDOWS\\~SET%04X.TMP", n);
  EXPECT_STREQ(temp, want);
  EXPECT_TRUE(fs_.Exists(temp));
  UINT m = GetTempFileName(0, "SET", 0, temp);
  EXPECT_NE(m, n);
  // The forced drive puts the name in the root of C: instead of the Windows directory.
  EXPECT_EQ(GetTempFileName(TF_FORCEDRIVE | 'c', "ab", 0x12, temp), 0x12u);
  EXPECT_STREQ(temp, "C:\\~AB0012.TMP");
  EXPECT_FALSE(fs_.Exists(temp));  // a given number only forms the name

  // Without a host path the program lives in the Windows directory.
  char module[16];
  // Sixteen bytes hold 15 characters and the terminator, so the path is cut after "TAVR".
  EXPECT_EQ(GetModuleFileName(0, module, sizeof module), 15);
  EXPECT_STREQ(module, "C:\\WINDOWS\\TAVR");
}

TEST(HostFiles, ModuleFileNameIsTheExecutableOnItsDrive) {
  w16test::TempDir dir;
  w16test::WriteHostFile(dir / "bin/tavrin", "");
  w16::Options o;
  o.drives = {{'P', dir.path()}};
  o.exePath = dir / "bin/tavrin";
  w16test::TestContext ctx(o);
  char name[144];
  EXPECT_EQ(GetModuleFileName(0, name, sizeof name), 13);
  EXPECT_STREQ(name, "P:\\BIN\\TAVRIN");
  // The same cut on a host path: 4 characters and a terminator fill the 5 bytes.
  EXPECT_EQ(GetModuleFileName(0, name, 5), 4);
  EXPECT_STREQ(name, "P:\\B");
  EXPECT_EQ(GetModuleFileName(0, name, 0), 0);
}

TEST(HostFiles, OpenFileCreatesAndDeletesHostFiles) {
  w16test::TempDir dir;
  w16::Options o;
  o.drives = {{'P', dir.path()}};
  w16test::TestContext ctx(o);
  OFSTRUCT of;
  HFILE h = OpenFile("P:\\Made.Txt", &of, OF_CREATE | OF_READWRITE | OF_SHARE_EXCLUSIVE);
  ASSERT_GE(h, 0);
  EXPECT_STREQ(of.szPathName, "P:\\MADE.TXT");
  EXPECT_EQ(_lwrite(h, "host", 4), 4u);
  // While this handle holds the file exclusively, no other open succeeds.
  EXPECT_EQ(OpenFile("P:\\MADE.TXT", &of, OF_READ), HFILE_ERROR);
  EXPECT_EQ(of.nErrCode, DOSERR_SHARING);
  EXPECT_EQ(_lclose(h), 0);
  // The name given in mixed case is upper case in the structure but lower case on the host.
  EXPECT_EQ(w16test::ReadHostFile(dir / "made.txt"), "host");
  EXPECT_GT(OpenFile("P:\\MADE.TXT", &of, OF_DELETE), 0);
  EXPECT_FALSE(w16test::HostExists(dir / "made.txt"));
}

}  // namespace
