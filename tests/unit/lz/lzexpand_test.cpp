// LZOpenFile, LZInit, LZRead, LZSeek, LZClose, LZCopy and GetExpandedName
// over the memory file system.
#include <gtest/gtest.h>
#include <lzexpand.h>
#include <windows.h>

#include <random>
#include <string>
#include <vector>

#include "dos/memory_fs.h"
#include "dos/services.h"
#include "kernel/memory.h"
#include "lz_data.h"
#include "lzexpand/szdd.h"
#include "test_support.h"

using lztest::Kind;

namespace {

w16::Options MemoryOptions() {
  w16::Options o;
  o.memoryFileSystem = true;
  return o;
}

// The test data is 30000 bytes of text with 9000 binary bytes put in at 5000, 39000 in all. That
// is more than the 32767 bytes one read can ask for, so positions beyond the 16-bit range are
// covered too. The same data lies on the drive packed and plain.
class LzApi : public ::testing::Test {
 protected:
  LzApi() : data_(lztest::Make(Kind::kText, 30000)) {
    auto bin = lztest::Make(Kind::kBinary, 9000);
    data_.insert(data_.begin() + 5000, bin.begin(), bin.end());
    fs_ = w16::dos::MemoryFs();
    packed_ = Pack(data_, 'F');
    Put("C:\\DATA\\SETUP.IN_", packed_);
    Put("C:\\DATA\\PLAIN.TXT", data_);
  }
  // `last` is stored in the header as the character that the underscore in the file's name
  // replaced; 0 stores none.
  static std::string Pack(const std::vector<uint8_t>& data, uint8_t last) {
    std::vector<uint8_t> out;
    w16::szdd::Compress(data.data(), data.size(), last, out);
    return lztest::AsString(out);
  }
  void Put(const std::string& path, const std::vector<uint8_t>& bytes) { Put(path, lztest::AsString(bytes)); }
  // ASSERT_TRUE can be used only in a function returning void, so the constructor has to go
  // through here. A failure ends Put, not its caller.
  void Put(const std::string& path, const std::string& bytes) { ASSERT_TRUE(fs_->AddFile(path, bytes)); }
  HFILE Open(const char* path) {
    OFSTRUCT of;
    return LZOpenFile(path, &of, OF_READ);
  }
  // Reads to the end in pieces of `piece` bytes; an error ends it early.
  std::string ReadAll(HFILE h, int piece, int* error) {
    std::string out;
    std::vector<char> buf((size_t)piece);
    *error = 0;
    for (;;) {
      // LZRead gives 0 at the end and a negative code on failure. What was read before a failure
      // is still returned, so a test can compare it.
      int got = LZRead(h, buf.data(), piece);
      if (got < 0) {
        *error = got;
        break;
      }
      if (got == 0) break;
      out.append(buf.data(), (size_t)got);
    }
    return out;
  }

  // Declared first, so the context exists before the constructor's body asks for its file system,
  // and is destroyed after all other members.
  w16test::TestContext ctx_{MemoryOptions()};
  w16::dos::MemoryFileSystem* fs_;
  std::vector<uint8_t> data_;
  std::string packed_;
};

}  // namespace

TEST_F(LzApi, ReadsCompressedAndPlainFiles) {
  struct Case {
    const char* path;
    bool compressed;
    int piece;
  } cases[] = {
      {"C:\\DATA\\SETUP.IN_", true, 1000},
      {"C:\\DATA\\SETUP.IN_", true, 1},
      {"c:\\data\\setup.in_", true, 32767},
      {"C:\\DATA\\PLAIN.TXT", false, 777},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.piece));
    HFILE h = Open(c.path);
    ASSERT_GE(h, 0);
    // The handle's value tells the two kinds apart: LZ handles start at LZ_TABLE_BIAS, while a
    // plain file gets an ordinary DOS handle below it.
    EXPECT_EQ(h >= LZ_TABLE_BIAS, c.compressed);
    int error = 0;
    EXPECT_EQ(ReadAll(h, c.piece, &error), lztest::AsString(data_));
    EXPECT_EQ(error, 0);
    char b;
    EXPECT_EQ(LZRead(h, &b, 1), 0);  // stays at the end
    LZClose(h);
  }
  // A compressed file opened with _lopen: LZInit gives an LZ handle.
  HFILE dos = _lopen("C:\\DATA\\SETUP.IN_", READ);
  ASSERT_GE(dos, 0);
  HFILE lz = LZInit(dos);
  ASSERT_GE(lz, LZ_TABLE_BIAS);
  char head[6];
  ASSERT_EQ(LZRead(lz, head, 6), 6);
  EXPECT_EQ(std::string(head, 6), lztest::AsString(data_).substr(0, 6));
  LZClose(lz);
  EXPECT_EQ(_lclose(dos), HFILE_ERROR);  // LZClose closed the file too

  // A plain one: the same handle, back at the start.
  dos = _lopen("C:\\DATA\\PLAIN.TXT", READ);
  char skip[10];
  ASSERT_EQ(_lread(dos, skip, 10), 10u);
  EXPECT_EQ(LZInit(dos), dos);
  ASSERT_EQ(LZRead(dos, head, 6), 6);
  EXPECT_EQ(std::string(head, 6), lztest::AsString(data_).substr(0, 6));
  LZClose(dos);
}

// From 20000 the read moves on to 20010, so -15000 from there gives 5010, and 100 after the next
// read gives 5120. A target before the start or past the end, or an unknown origin, is refused.
TEST_F(LzApi, SeeksInTheExpandedData) {
  HFILE h = Open("C:\\DATA\\SETUP.IN_");
  ASSERT_GE(h, LZ_TABLE_BIAS);
  const LONG size = (LONG)data_.size();
  struct Step {
    LONG offset;
    int origin;
    LONG expect;  // the position, or an error
  } steps[] = {
      {20000, 0, 20000},
      {-15000, 1, 5010},
      {100, 1, 5120},
      {-10, 2, size - 10},
      {0, 0, 0},
      {size, 0, size},
      {1, 2, LZERROR_BADVALUE},
      {-1, 0, LZERROR_BADVALUE},
      {0, 3, LZERROR_BADVALUE},
      {33000, 0, 33000},
      {-size, 2, 0},
  };
  // Each step reads 10 bytes after moving, so "current" counts them.
  LONG at = 0;
  for (const auto& s : steps) {
    SCOPED_TRACE(std::to_string(s.offset) + "/" + std::to_string(s.origin));
    LONG r = LZSeek(h, s.offset, s.origin);
    ASSERT_EQ(r, s.expect);
    // A refused seek must not move the position: `at` keeps its value, and the read below proves
    // it.
    if (r >= 0) at = r;
    char buf[10];
    int got = LZRead(h, buf, 10);
    // Near the end fewer than 10 bytes remain, and at `size` none, so a read there has to give 0.
    int want = (int)std::min<LONG>(10, size - at);
    ASSERT_EQ(got, want);
    EXPECT_EQ(std::string(buf, (size_t)got), lztest::AsString(data_).substr((size_t)at, (size_t)want));
    at += got;
  }
  LZClose(h);
}

TEST_F(LzApi, ReportsBadInputWithItsCode) {
  auto data = lztest::Make(Kind::kText, 5000);
  std::string packed = Pack(data, 'T');
  std::string otherMode = packed;
  // Byte 8 of the SZDD header names the compression method. HEAD.TX_ ends after 11 of the 14
  // header bytes and fails on opening, while CUT.TX_ keeps its header whole and fails only when
  // read.
  otherMode[8] = 'Q';
  Put("C:\\BAD\\CUT.TX_", packed.substr(0, packed.size() - 3));
  Put("C:\\BAD\\HEAD.TX_", packed.substr(0, 11));
  Put("C:\\BAD\\MODE.TX_", otherMode);

  // Opening fails: the file is closed again (no handle is lost even after
  // more failures than there are DOS handles).
  for (int i = 0; i < 300; ++i) {
    ASSERT_EQ(Open("C:\\BAD\\MODE.TX_"), LZERROR_UNKNOWNALG);
    ASSERT_EQ(Open("C:\\BAD\\HEAD.TX_"), LZERROR_READ);
  }
  EXPECT_EQ(Open("C:\\BAD\\MISSING.TX_"), LZERROR_BADINHANDLE);

  // A cut stream reads up to the damage, then LZERROR_READ.
  HFILE h = Open("C:\\BAD\\CUT.TX_");
  ASSERT_GE(h, LZ_TABLE_BIAS);
  int error = 0;
  std::string got = ReadAll(h, 512, &error);
  EXPECT_EQ(error, LZERROR_READ);
  EXPECT_LT(got.size(), data.size());
  EXPECT_EQ(got, lztest::AsString(data).substr(0, got.size()));
  LZClose(h);

  // A read error of the file itself.
  h = Open("C:\\DATA\\SETUP.IN_");
  ASSERT_GE(h, LZ_TABLE_BIAS);
  // Injected after opening, as the header has to be read without error to get a handle at all.
  fs_->InjectFault(w16::dos::Op::Read, "C:\\DATA\\SETUP.IN_", DOSERR_READFAULT);
  char buf[100];
  EXPECT_EQ(LZRead(h, buf, 100), LZERROR_READ);
  LZClose(h);

  // Handles that name nothing.
  for (HFILE bad : {LZ_TABLE_BIAS + 3, LZ_TABLE_BIAS + MAX_LZFILES - 1}) {
    EXPECT_EQ(LZRead(bad, buf, 1), LZERROR_BADINHANDLE);
    EXPECT_EQ(LZSeek(bad, 0, 0), LZERROR_BADINHANDLE);
  }
  EXPECT_EQ(LZRead(77, buf, 1), LZERROR_BADINHANDLE);
  h = Open("C:\\DATA\\SETUP.IN_");
  EXPECT_EQ(LZRead(h, buf, -1), LZERROR_BADVALUE);
  LZClose(h);
}

TEST_F(LzApi, RunsOutOfHandlesAndMemoryCleanly) {
  std::vector<HFILE> open;
  for (int i = 0; i < MAX_LZFILES; ++i) {
    HFILE h = Open("C:\\DATA\\SETUP.IN_");
    ASSERT_GE(h, LZ_TABLE_BIAS);
    open.push_back(h);
  }
  EXPECT_EQ(Open("C:\\DATA\\SETUP.IN_"), LZERROR_GLOBALLOC);
  LZClose(open.back());
  open.pop_back();
  // Only one slot is free at this point. The open after the failed one can succeed only if the
  // failure gave that slot back.
  w16::FailNextAllocations(1);
  EXPECT_EQ(Open("C:\\DATA\\SETUP.IN_"), LZERROR_GLOBALLOC);
  HFILE h = Open("C:\\DATA\\SETUP.IN_");
  EXPECT_GE(h, LZ_TABLE_BIAS);
  open.push_back(h);
  // Interleaved reads of several handles each keep their own place.
  char a[4], b[4];
  // Moves the first handle, then reads from the second before the first, so a position shared
  // between them would show.
  ASSERT_EQ(LZSeek(open[0], 100, 0), 100);
  ASSERT_EQ(LZRead(open[1], b, 4), 4);
  ASSERT_EQ(LZRead(open[0], a, 4), 4);
  EXPECT_EQ(std::string(a, 4), lztest::AsString(data_).substr(100, 4));
  EXPECT_EQ(std::string(b, 4), lztest::AsString(data_).substr(0, 4));
  for (HFILE x : open) LZClose(x);
}

TEST_F(LzApi, CopiesExpandedData) {
  struct Case {
    const char* source;
    bool viaLzOpen;
  } cases[] = {{"C:\\DATA\\SETUP.IN_", true}, {"C:\\DATA\\SETUP.IN_", false}, {"C:\\DATA\\PLAIN.TXT", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.source) + (c.viaLzOpen ? " LZOpenFile" : " _lopen"));
    HFILE src = c.viaLzOpen ? Open(c.source) : _lopen(c.source, READ);
    ASSERT_GE(src, 0);
    HFILE dst = _lcreat("C:\\OUT.DAT", 0);
    ASSERT_GE(dst, 0);
    // The result is the expanded size, 39000, even for the packed source opened with _lopen.
    EXPECT_EQ(LZCopy(src, dst), (LONG)data_.size());
    _lclose(dst);
    LZClose(src);
    std::string out;
    ASSERT_TRUE(fs_->ReadFile("C:\\OUT.DAT", out));
    EXPECT_EQ(out, lztest::AsString(data_));
  }
  HFILE src = Open("C:\\DATA\\SETUP.IN_");
  EXPECT_EQ(LZCopy(src, 99), LZERROR_BADOUTHANDLE);
  // Both handles are bad here; the source is checked first and decides the code.
  EXPECT_EQ(CopyLZFile(LZ_TABLE_BIAS + 9, 99), LZERROR_BADINHANDLE);
  // A full disk takes only part of the file.
  HFILE dst = _lcreat("C:\\FULL.DAT", 0);
  // Back to the start, so that the whole 39000 bytes are to be written to a disk with one free
  // cluster.
  ASSERT_EQ(LZSeek(src, 0, 0), 0);
  fs_->SetFreeClusters('C', 1);
  EXPECT_EQ(CopyLZFile(src, dst), LZERROR_WRITE);
  _lclose(dst);
  LZClose(src);
}

// The stored letter takes the case of the name it completes: 'T' becomes t in "readme.tx_".
// Without a stored letter, or for a plain file, the name comes back unchanged. The letter is in
// the file's header, so a missing file is an error.
TEST_F(LzApi, GivesTheExpandedName) {
  Put("C:\\DATA\\readme.tx_", Pack(lztest::Make(Kind::kText, 100), 'T'));
  Put("C:\\DATA\\NOCHAR.EX_", Pack(lztest::Make(Kind::kText, 100), 0));
  struct Case {
    const char* source;
    const char* expect;
  } cases[] = {
      {"C:\\DATA\\SETUP.IN_", "C:\\DATA\\SETUP.INF"},
      {"c:\\data\\readme.tx_", "c:\\data\\readme.txt"},
      {"C:\\DATA\\PLAIN.TXT", "C:\\DATA\\PLAIN.TXT"},
      {"C:\\DATA\\NOCHAR.EX_", "C:\\DATA\\NOCHAR.EX_"},
  };
  for (const auto& c : cases) {
    char out[64] = "";
    EXPECT_EQ(GetExpandedName(c.source, out), TRUE) << c.source;
    EXPECT_STREQ(out, c.expect);
  }
  char out[64];
  EXPECT_EQ(GetExpandedName("C:\\DATA\\MISSING.TX_", out), LZERROR_BADINHANDLE);
}

TEST_F(LzApi, DamagedFilesNeverCrashTheReader) {
  // The fixed seed makes every run damage the same bytes.
  std::mt19937 rng(23);
  for (int i = 0; i < 200; ++i) {
    std::string bad = packed_;
    // The first 14 bytes, the header, are left alone, so opening always succeeds and the damage
    // reaches the decoder. The XOR value is 1 to 255, never 0, which would change nothing.
    for (int f = 0; f < 4; ++f) bad[14 + rng() % (bad.size() - 14)] ^= (char)(1 + rng() % 255);
    if (i % 2) bad.resize(14 + rng() % (bad.size() - 14));
    Put("C:\\BAD.IN_", bad);
    HFILE h = Open("C:\\BAD.IN_");
    ASSERT_GE(h, LZ_TABLE_BIAS);
    if (i % 3 == 0) LZSeek(h, (LONG)(rng() % data_.size()), 0);
    int error = 0;
    std::string got = ReadAll(h, 1 + (int)(rng() % 5000), &error);
    // The format has no checksum, so damaged data may expand to wrong bytes without an error. Only
    // the length is checked then, not the content.
    EXPECT_TRUE(error == LZERROR_READ || (error == 0 && got.size() <= data_.size())) << error;
    LZClose(h);
  }
}
