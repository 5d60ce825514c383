// Host files that are not what a DOS program expects: devices, FIFOs and
// sockets, files too large to be read whole, profiles behind symbolic links,
// and host paths given on the command line.
#include <dos.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "dos/services.h"
#include "startup/run.h"
#include "test_support.h"
#include "user/automation.h"

using w16test::ReadHostFile;
using w16test::TempDir;
using w16test::WriteHostFile;

namespace {

w16::Options DriveD(const TempDir& d) {
  w16::Options o;
  o.drives = {{'D', d.path()}};
  return o;
}

bool IsLink(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

}  // namespace

// Each special file is "access denied" for every way of opening it, at
// once: none is opened (a FIFO's open would wait for a writer for ever, and
// /dev/zero would be read until memory runs out).
TEST(HostBadInput, DevicesFifosAndSocketsAreRefusedUnopened) {
  TempDir d;
  ASSERT_EQ(::mkfifo((d / "pipe").c_str(), 0644), 0);
  ASSERT_EQ(::symlink("/dev/zero", (d / "zero.tds").c_str()), 0);
  int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::string sockPath = d / "sock";
  ASSERT_LT(sockPath.size(), sizeof addr.sun_path);
  std::strcpy(addr.sun_path, sockPath.c_str());
  ASSERT_EQ(::bind(sock, (sockaddr*)&addr, sizeof addr), 0);
  w16test::TestContext t(DriveD(d));
  for (const char* path : {"D:\\PIPE", "D:\\ZERO.TDS", "D:\\SOCK", "Z:\\DEV\\ZERO", "Z:\\DEV\\NULL"}) {
    int h = -1;
    EXPECT_EQ(_dos_open(path, O_RDONLY, &h), 5u) << path;
    EXPECT_EQ(_dos_open(path, O_WRONLY, &h), 5u) << path;
    EXPECT_EQ(_dos_creat(path, 0, &h), 5u) << path;
    unsigned attrib = 0;
    EXPECT_EQ(_dos_getfileattr(path, &attrib), 5u) << path;
    std::string data;
    EXPECT_EQ(w16::dos::ReadWholeFile(path, data), 5) << path;
    char buf[16] = "?";
    EXPECT_EQ(GetPrivateProfileString("Tavrin", "RecDir1", "none", buf, sizeof buf, path), 4) << path;
    EXPECT_STREQ(buf, "none");
    EXPECT_FALSE(WritePrivateProfileString("Tavrin", "RecDir1", "x", path)) << path;
  }
  // Nor are they deleted, renamed or given attributes (only names in the
  // test's own directory are tried: a device outside it is the host's).
  for (const char* path : {"D:\\PIPE", "D:\\ZERO.TDS", "D:\\SOCK"}) {
    EXPECT_EQ(_unlink(path), -1) << path;
    EXPECT_EQ(dosexterr(nullptr), 5) << path;
    EXPECT_EQ(_rename(path, "D:\\MOVED"), -1) << path;
    EXPECT_EQ(dosexterr(nullptr), 5) << path;
    EXPECT_EQ(_dos_setfileattr(path, _A_RDONLY), 5u) << path;
  }
  ::close(sock);
  struct stat st;
  ASSERT_EQ(::lstat((d / "pipe").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));    // not replaced by the refused write
  EXPECT_EQ(st.st_mode & 0777, 0644u);  // nor made read-only
  EXPECT_TRUE(IsLink(d / "zero.tds"));
  EXPECT_EQ(::lstat((d / "sock").c_str(), &st), 0);
  EXPECT_NE(::lstat((d / "moved").c_str(), &st), 0);
}

// Whole-file reads stop at the format's limit: a profile over 16 MiB reads
// as missing values and is never rewritten (which would lose it).
TEST(HostBadInput, AProfileOverItsLimitIsNeitherReadNorReplaced) {
  TempDir d;
  std::string big = d / "big.ini";
  WriteHostFile(big, "[s]\r\nk=1\r\n");
  ASSERT_EQ(::truncate(big.c_str(), (off_t)w16::dos::kProfileLimit + 1), 0);
  WriteHostFile(d / "fits.ini", "[s]\r\nk=1\r\n");
  ASSERT_EQ(::truncate((d / "fits.ini").c_str(), (off_t)w16::dos::kProfileLimit), 0);
  w16test::TestContext t(DriveD(d));
  std::string data;
  EXPECT_EQ(w16::dos::ReadWholeFile("D:\\BIG.INI", data), w16::dos::kFileTooLarge);
  EXPECT_TRUE(data.empty());
  EXPECT_EQ(GetPrivateProfileInt("s", "k", 7, "D:\\BIG.INI"), 7u);
  EXPECT_FALSE(WritePrivateProfileString("s", "k", "2", "D:\\BIG.INI"));
  struct stat st;
  ASSERT_EQ(::stat(big.c_str(), &st), 0);
  EXPECT_EQ(st.st_size, (off_t)w16::dos::kProfileLimit + 1);
  EXPECT_EQ(GetPrivateProfileInt("s", "k", 7, "D:\\FITS.INI"), 1u);  // exactly the limit is read
}

// A profile write through a symbolic link replaces the file the link names;
// the link stays a link, so the next write and every reader see the change.
TEST(HostBadInput, ProfileWritesThroughASymbolicLinkKeepTheLink) {
  TempDir d;
  WriteHostFile(d / "real/work.tds", "[Tavrin]\r\nRecDir1=c:\\old\r\n");
  ASSERT_EQ(::chmod((d / "real/work.tds").c_str(), 0640), 0);
  ASSERT_EQ(::symlink("real/work.tds", (d / "w.tds").c_str()), 0);        // relative
  ASSERT_EQ(::symlink((d / "w.tds").c_str(), (d / "v.tds").c_str()), 0);  // a link to the link
  w16test::TestContext t(DriveD(d));
  ASSERT_TRUE(WritePrivateProfileString("Tavrin", "RecDir1", "c:\\new", "D:\\W.TDS"));
  ASSERT_TRUE(WritePrivateProfileString("Tavrin", "RecDir2", "c:\\two", "D:\\V.TDS"));
  EXPECT_TRUE(IsLink(d / "w.tds"));
  EXPECT_TRUE(IsLink(d / "v.tds"));
  EXPECT_EQ(ReadHostFile(d / "real/work.tds"), "[Tavrin]\r\nRecDir1=c:\\new\r\nRecDir2=c:\\two\r\n");
  struct stat st;
  ASSERT_EQ(::stat((d / "real/work.tds").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // No temporary file is left beside the link or the file.
  for (const char* pattern : {"D:\\*.TMP", "D:\\REAL\\*.TMP"}) {
    struct find_t f;
    EXPECT_NE(_dos_findfirst(pattern, _A_NORMAL, &f), 0u) << pattern << " " << f.name;
  }
}

// A command-line argument that is the absolute host path of an existing
// file reaches the program as its DOS path: on the mapped drive that holds
// it, H: under the home directory, else Z:.
TEST(HostBadInput, HostPathArgumentsBecomeDosPaths) {
  TempDir home, d, other;
  WriteHostFile(home / "letters/work.tds", "x");
  WriteHostFile(d / "data/a.txt", "x");
  WriteHostFile(other / "b.txt", "x");
  const char* old = std::getenv("HOME");
  std::string saved = old ? old : "";
  setenv("HOME", home.path().c_str(), 1);
  {
    w16test::TestContext t(DriveD(d));
    std::string otherDos;
    ASSERT_TRUE(w16::dos::HostPathToDos(other / "b.txt", otherDos));
    const struct {
      std::string arg, expect;
    } cases[] = {
        {home / "letters/work.tds", "H:\\LETTERS\\WORK.TDS"},
        {d / "data/a.txt", "D:\\DATA\\A.TXT"},
        {other / "b.txt", otherDos},
        {home / "letters/none.tds", home / "letters/none.tds"},  // missing: as given
        {home / "letters", "H:\\LETTERS"},                       // a directory too
        {"letters/work.tds", "letters/work.tds"},                // relative: as given
        {"/", "/"},
        {"D:\\DATA\\A.TXT", "D:\\DATA\\A.TXT"},
    };
    EXPECT_EQ(otherDos.rfind("Z:\\", 0), 0u) << otherDos;
    for (const auto& c : cases) EXPECT_EQ(w16::HostArgumentToDos(c.arg), c.expect) << c.arg;
  }
  if (old)
    setenv("HOME", saved.c_str(), 1);
  else
    unsetenv("HOME");
}

// An automation script that is a device, a FIFO or too large is refused at
// once with a line saying why, and the program does not start.
TEST(HostBadInput, AutomationScriptsMustBeRegularFilesOfAtMost16MiB) {
  TempDir d;
  ASSERT_EQ(::mkfifo((d / "fifo").c_str(), 0644), 0);
  ASSERT_EQ(::symlink("/dev/zero", (d / "zero").c_str()), 0);
  WriteHostFile(d / "big", "log x\n");
  ASSERT_EQ(::truncate((d / "big").c_str(), (16 << 20) + 1), 0);
  const struct {
    std::string path;
    const char* reason;
  } cases[] = {{d / "fifo", "is not a regular file"},
               {d / "zero", "is not a regular file"},
               {"/dev/null", "is not a regular file"},
               {d / "big", "is larger than 16 MiB"},
               {d / "none", "cannot be read"}};
  for (const auto& c : cases) {
    w16test::TestContext t;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(w16::automation::StartScript(c.path)) << c.path;
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "automation: " + c.path + " " + c.reason + "\n");
  }
}
