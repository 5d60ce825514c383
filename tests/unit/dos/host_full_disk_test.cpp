// A real full disk: a small tmpfs mounted for the test (skipped where the
// test may not mount).
#include <dos.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <windows.h>

#include <algorithm>
#include <string>

#include "test_support.h"

using w16test::TempDir;
using w16test::TestContext;

namespace {

class SmallDisk : public ::testing::Test {
 protected:
  // 64 pages of 4 KiB, unless a test mounts another size.
  void SetUp() override { Mount("size=256k"); }
  void TearDown() override { Unmount(); }
  void Mount(const char* size) {
    Unmount();
    if (::mount("w16test", dir_.path().c_str(), "tmpfs", 0, size) != 0) GTEST_SKIP() << "no tmpfs can be mounted here";
    mounted_ = true;
  }
  void Unmount() {
    if (mounted_) ::umount2(dir_.path().c_str(), MNT_DETACH);
    mounted_ = false;
  }
  TempDir dir_;
  bool mounted_ = false;
};

unsigned Avail() {
  struct dfree d;
  getdfree('D' - 'A' + 1, &d);
  return d.df_avail;
}

// Writes `n` bytes to a new file; the bytes stored.
unsigned Fill(const char* path, unsigned n) {
  int h = -1;
  if (_dos_creat(path, _A_NORMAL, &h) != 0) return 0;
  std::string data(n, 'x');
  unsigned put = 0;
  // A full disk is a short write, not an error.
  EXPECT_EQ(_dos_write(h, data.data(), n, &put), 0u);
  _dos_close(h);
  return put;
}

}  // namespace

// The room of a deleted file is there at once for the next write and in
// the free space reported, although the host frees it a moment later.
TEST_F(SmallDisk, TheRoomOfADeletedFileIsThereAtOnce) {
  w16::Options o;
  o.drives.emplace_back('D', dir_.path());
  TestContext t(o);
  const unsigned big = 160 * 1024;
  unsigned empty = Avail();
  ASSERT_GT(empty, 0u);
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE(round);
    ASSERT_EQ(Fill("D:\\BIG.DAT", big), big);
    unsigned used = Avail();
    EXPECT_LT(used, empty);
    // Another file as big does not fit beside it.
    EXPECT_LT(Fill("D:\\MORE.DAT", big), big);
    ASSERT_EQ(_unlink("D:\\MORE.DAT"), 0);
    ASSERT_EQ(_unlink("D:\\BIG.DAT"), 0);
    EXPECT_EQ(Avail(), empty);
  }
  // Deleted and written again without a look at the free space between.
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE(round);
    ASSERT_EQ(Fill("D:\\BIG.DAT", big), big);
    ASSERT_EQ(_unlink("D:\\BIG.DAT"), 0);
  }
}

// The free clusters are the host's free bytes in clusters, at most 65535,
// as a FAT16 drive counts them.
TEST_F(SmallDisk, FreeClustersAreTheFreeBytesInClustersAtMost65535) {
  // A small disk counts all its free bytes; 4 GiB in the largest clusters
  // (32 KiB) are 131072 of them, counted as 65535.
  struct Case {
    const char* size;
    bool overLimit;
  } cases[] = {{"size=256k", false}, {"size=4g", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    Mount(c.size);
    if (!mounted_) return;
    w16::Options o;
    o.drives.emplace_back('D', dir_.path());
    TestContext t(o);
    struct statvfs vs;
    ASSERT_EQ(statvfs(dir_.path().c_str(), &vs), 0);
    struct dfree d;
    getdfree('D' - 'A' + 1, &d);
    ASSERT_EQ(d.df_bsec, 512u);
    unsigned long long clusters = (unsigned long long)vs.f_bavail * vs.f_frsize / (512ull * d.df_sclus);
    EXPECT_EQ(clusters > 65535, c.overLimit);
    EXPECT_EQ(d.df_avail, std::min(clusters, 65535ull));
    EXPECT_LE(d.df_avail, d.df_total);
  }
}
