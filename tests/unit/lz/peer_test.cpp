// The codec against Debian's mscompress/msexpand, and the lzpack tool.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "lz_data.h"
#include "lzexpand/szdd.h"
#include "test_support.h"

using lztest::Kind;
using w16test::ReadHostFile;
using w16test::TempDir;
using w16test::WriteHostFile;

namespace {

// Gives the command's exit status, or -1 when the shell did not exit normally (killed by a signal,
// say), so a comparison with 0 or 1 fails in that case too. A command the shell cannot find gives
// 127.
int Shell(const std::string& cmd) {
  int r = std::system(cmd.c_str());
  return WIFEXITED(r) ? WEXITSTATUS(r) : -1;
}

std::string Lzpack() { return std::string(W16_BINARY_DIR) + "/tools/lzpack/lzpack"; }
// The program in a shell command line (the build may lie under blanks).
std::string LzpackCommand() { return "'" + Lzpack() + "'"; }

// Inputs for the peers: mscompress 0.4 codes inputs under 17 bytes wrongly,
// so those sizes are left to the round-trip tests.
struct Sample {
  Kind kind;
  size_t size;
};
// Sizes lie around the edges of the format: 17 and 18 at the longest match of 18 bytes, 4095 to
// 4097 at the window of 4096, and 65537 just past 16 bits.
const Sample kSamples[] = {
    {Kind::kText, 17},      {Kind::kText, 18},      {Kind::kRandom, 100},  {Kind::kBlanks, 4095},
    {Kind::kText, 4096},    {Kind::kBinary, 4097},  {Kind::kZeros, 70000}, {Kind::kText, 70001},
    {Kind::kBinary, 99999}, {Kind::kRandom, 65537}, {Kind::kText, 300000},
};

// The stretch overwrites bytes and inserts none, so the result keeps exactly s.size bytes whatever
// the kind.
std::vector<uint8_t> MixedSample(const Sample& s) {
  auto data = lztest::Make(s.kind, s.size);
  // For 70001 bytes, 17500 binary bytes go in at 23333 and end at 40833. A third plus a quarter is
  // less than the whole, so the copy stays inside data.
  if (s.size > 10000) {  // text with a binary stretch in the middle
    auto bin = lztest::Make(Kind::kBinary, s.size / 4, 3);
    std::copy(bin.begin(), bin.end(), data.begin() + (long)(s.size / 3));
  }
  return data;
}

std::string Label(const Sample& s) { return std::string(lztest::KindName(s.kind)) + " " + std::to_string(s.size); }

}  // namespace

// Two checks per sample: our decoder reads the peer's file back to the input, and our own stream
// for the same input is no longer than the peer's.
TEST(SzddPeer, ExpandsWhatMscompressWritesAndIsNeverLarger) {
  // An assertion and not a skip: without the tool the test fails.
  ASSERT_FALSE(w16test::FindOnPath("mscompress").empty())
      << "mscompress is not installed (scripts/bootstrap installs it)";
  TempDir dir;
  for (const Sample& s : kSamples) {
    SCOPED_TRACE(Label(s));
    auto data = MixedSample(s);
    // The same names serve every sample, so the packed file of the sample before is removed;
    // otherwise a run that wrote nothing would be judged by old output.
    WriteHostFile(dir / "in.dat", lztest::AsString(data));
    ::unlink((dir / "in.dat_").c_str());
    // mscompress is given no output name and writes in.dat_ beside its input, hence the cd. The
    // quotes keep a directory with blanks in one piece.
    ASSERT_EQ(Shell("cd '" + dir.path() + "' && mscompress in.dat >/dev/null 2>&1"), 0);
    auto peer = lztest::AsBytes(ReadHostFile(dir / "in.dat_"));
    std::vector<uint8_t> back;
    ASSERT_EQ(w16::szdd::Expand(peer.data(), peer.size(), back), w16::szdd::ExpandResult::kExpanded);
    EXPECT_TRUE(back == data);

    std::vector<uint8_t> ours;
    ASSERT_TRUE(w16::szdd::Compress(data.data(), data.size(), 'T', ours));
    // Both sizes include the file header, so this compares whole files. The 'T' fills one header
    // byte and does not change the size.
    EXPECT_LE(ours.size(), peer.size());
  }
}

// Real files, and inputs long enough to be parsed in pieces on several
// threads: machine code (a built program), text (the README), and a mix.
TEST(SzddPeer, NeverLargerThanMscompressOnProgramsAndLongInputs) {
  ASSERT_FALSE(w16test::FindOnPath("mscompress").empty())
      << "mscompress is not installed (scripts/bootstrap installs it)";
  TempDir dir;
  struct Input {
    const char* what;
    std::vector<uint8_t> data;
  };
  // The built lzpack program itself serves as the sample of machine code.
  auto program = lztest::AsBytes(ReadHostFile(Lzpack()));
  // The minimum makes this a cap only: a plain resize would pad a shorter program with zeros and
  // change what is measured.
  program.resize(std::min<size_t>(program.size(), 600000));
  // 600000 bytes span three segments of 262144 (two full ones and 75712 bytes), so the parse
  // crosses segment joins.
  std::vector<Input> inputs = {
      {"machine code", program},
      {"README", lztest::AsBytes(ReadHostFile(std::string(W16_SOURCE_DIR) + "/README.md"))},
      {"mixed 700000", MixedSample({Kind::kText, 700000})},
      {"zeros 600000", lztest::Make(Kind::kZeros, 600000)},
  };
  for (const Input& in : inputs) {
    SCOPED_TRACE(in.what);
    // Keeps out inputs of a size mscompress codes wrongly, and stops an empty or tiny file from
    // passing as a real sample.
    ASSERT_GT(in.data.size(), 17u);
    WriteHostFile(dir / "in.dat", lztest::AsString(in.data));
    ::unlink((dir / "in.dat_").c_str());
    ASSERT_EQ(Shell("cd '" + dir.path() + "' && mscompress in.dat >/dev/null 2>&1"), 0);
    auto peer = ReadHostFile(dir / "in.dat_");
    std::vector<uint8_t> ours, back;
    ASSERT_TRUE(w16::szdd::Compress(in.data.data(), in.data.size(), 'T', ours));
    EXPECT_LE(ours.size(), peer.size());
    // Here our own stream is expanded, not the peer's: a smaller size counts only if no data was
    // lost.
    ASSERT_EQ(w16::szdd::Expand(ours.data(), ours.size(), back), w16::szdd::ExpandResult::kExpanded);
    EXPECT_TRUE(back == in.data);
  }
}

TEST(SzddPeer, MsexpandExpandsWhatWeWrite) {
  ASSERT_FALSE(w16test::FindOnPath("msexpand").empty()) << "msexpand is not installed (scripts/bootstrap installs it)";
  TempDir dir;
  std::vector<Sample> samples(std::begin(kSamples), std::end(kSamples));
  // The tiny sizes can be added because mscompress plays no part here. Declaring n as size_t
  // converts the int list first, so the braces of Sample see no narrowing.
  for (size_t n : {0, 1, 2, 16}) samples.push_back({Kind::kText, n});
  for (const Sample& s : samples) {
    SCOPED_TRACE(Label(s));
    auto data = MixedSample(s);
    std::vector<uint8_t> ours;
    ASSERT_TRUE(w16::szdd::Compress(data.data(), data.size(), 'T', ours));
    WriteHostFile(dir / "in.tx_", lztest::AsString(ours));
    // msexpand runs as a filter. The shell creates out.txt before it starts, so the input of size
    // 0 also leaves a file to read.
    ASSERT_EQ(Shell("msexpand < '" + (dir / "in.tx_") + "' > '" + (dir / "out.txt") + "' 2>/dev/null"), 0);
    EXPECT_TRUE(lztest::AsBytes(ReadHostFile(dir / "out.txt")) == data);
  }
}

TEST(Lzpack, CompressesAndExpandsFiles) {
  ASSERT_TRUE(::access(Lzpack().c_str(), X_OK) == 0) << Lzpack();
  TempDir dir;
  auto data = MixedSample({Kind::kText, 20000});
  WriteHostFile(dir / "SETUP.INF", lztest::AsString(data));
  ASSERT_EQ(Shell(LzpackCommand() + " compress '" + (dir / "SETUP.INF") + "' '" + (dir / "SETUP.IN_") + "'"), 0);
  auto packed = lztest::AsBytes(ReadHostFile(dir / "SETUP.IN_"));
  w16::szdd::Header h;
  ASSERT_EQ(w16::szdd::ParseHeader(packed.data(), packed.size(), &h), w16::szdd::HeaderKind::kCompressed);
  // The last letter of SETUP.INF, which the packed name SETUP.IN_ replaces by an underscore, has
  // to be kept in the header.
  EXPECT_EQ(h.lastChar, 'F');
  EXPECT_EQ(h.length, data.size());
  EXPECT_LT(packed.size(), data.size());

  ASSERT_EQ(Shell(LzpackCommand() + " expand '" + (dir / "SETUP.IN_") + "' '" + (dir / "back.inf") + "'"), 0);
  EXPECT_EQ(ReadHostFile(dir / "back.inf"), lztest::AsString(data));

  // A file without the header is copied as it is; so is an empty one.
  for (std::string plain : {std::string("plain text\r\n"), std::string()}) {
    // Both rounds use the same two files. In the second, copy.txt still holds the first text, so
    // the empty input passes only if expand truncates its output.
    WriteHostFile(dir / "plain.txt", plain);
    ASSERT_EQ(Shell(LzpackCommand() + " expand '" + (dir / "plain.txt") + "' '" + (dir / "copy.txt") + "'"), 0);
    EXPECT_EQ(ReadHostFile(dir / "copy.txt"), plain);
    EXPECT_TRUE(w16test::HostExists(dir / "copy.txt"));
  }
}

TEST(Lzpack, FailsWithOneLineAndStatusOne) {
  ASSERT_TRUE(::access(Lzpack().c_str(), X_OK) == 0) << Lzpack();
  TempDir dir;
  auto data = lztest::Make(Kind::kText, 5000);
  std::vector<uint8_t> packed;
  ASSERT_TRUE(w16::szdd::Compress(data.data(), data.size(), 'T', packed));
  // Only the end is cut: the header still promises 5000 bytes, which the stream can no longer
  // give.
  WriteHostFile(dir / "cut.tx_", lztest::AsString(std::vector<uint8_t>(packed.begin(), packed.end() - 5)));
  auto other = packed;
  // Byte 8 is the mode, right after the 8-byte signature; the codec knows only 'A'.
  other[8] = 'B';
  WriteHostFile(dir / "mode.tx_", lztest::AsString(other));

  // The two rows with a missing directory fix the order of work: a damaged input is reported
  // before the output is created, while compress takes the same file as ordinary data and so gets
  // as far as the output.
  struct Case {
    std::string args;
    const char* says;
  } cases[] = {
      {"expand '" + (dir / "cut.tx_") + "' '" + (dir / "out") + "'", "damaged"},
      {"expand '" + (dir / "mode.tx_") + "' '" + (dir / "out") + "'", "unknown compression mode"},
      {"compress '" + (dir / "missing") + "' '" + (dir / "out") + "'", "cannot open"},
      {"expand '" + (dir / "cut.tx_") + "' '" + (dir / "no/such/dir/out") + "'", "damaged"},
      {"compress '" + (dir / "cut.tx_") + "' '" + (dir / "no/such/dir/out") + "'", "cannot create"},
      {"squeeze a b", "usage"},
      {"expand onlyone", "usage"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    EXPECT_EQ(Shell(LzpackCommand() + " " + c.args + " 2>'" + (dir / "err") + "'"), 1);
    std::string err = ReadHostFile(dir / "err");
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    // The first newline must be the last character, which means exactly one line. Empty text would
    // also compare equal here (npos on both sides); the search above is what rules it out.
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
    // A failed run must leave no output behind. The cases share this name, so a file left by one
    // would fail the later ones as well.
    EXPECT_FALSE(w16test::HostExists(dir / "out"));
  }
}
