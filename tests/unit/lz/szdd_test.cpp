// The SZDD codec: header, decoder, compressor, damaged input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "lz_data.h"
#include "lzexpand/szdd.h"
#include "test_support.h"

using namespace w16::szdd;
using lztest::Kind;

namespace {

std::vector<uint8_t> Header14(uint8_t mode, uint8_t last, uint32_t length) {
  std::vector<uint8_t> h(kMagic, kMagic + 8);
  h.push_back(mode);
  h.push_back(last);
  for (int i = 0; i < 4; ++i) h.push_back((uint8_t)(length >> (8 * i)));
  return h;
}

std::vector<uint8_t> Packed(const std::vector<uint8_t>& data, uint8_t last = 'X') {
  std::vector<uint8_t> out;
  EXPECT_TRUE(Compress(data.data(), data.size(), last, out));
  return out;
}

}  // namespace

TEST(SzddHeader, ParsesAndRecognisesBadHeaders) {
  Header h;
  auto good = Header14('A', 'T', 0x01020304);
  ASSERT_EQ(ParseHeader(good.data(), good.size(), &h), HeaderKind::kCompressed);
  EXPECT_EQ(h.lastChar, 'T');
  EXPECT_EQ(h.length, 0x01020304u);

  uint8_t written[kHeaderSize];
  WriteHeader(written, 'T', 0x01020304);
  EXPECT_EQ(std::vector<uint8_t>(written, written + kHeaderSize), good);

  struct Case {
    std::vector<uint8_t> bytes;
    HeaderKind kind;
  } cases[] = {
      {{}, HeaderKind::kPlain},
      {{'S', 'Z', 'D', 'D'}, HeaderKind::kPlain},  // shorter than the signature
      {lztest::AsBytes("SZDD\x88\xF0\x27\x34"
                       "A\0\0\0\0\0"),
       HeaderKind::kPlain},  // wrong signature byte
      {std::vector<uint8_t>(good.begin(), good.begin() + 8), HeaderKind::kTruncated},
      {std::vector<uint8_t>(good.begin(), good.begin() + 13), HeaderKind::kTruncated},
      {Header14('B', 'T', 5), HeaderKind::kUnknownMode},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ParseHeader(c.bytes.data(), c.bytes.size(), &h), c.kind) << lztest::AsString(c.bytes);
}

TEST(SzddDecoder, DecodesHandMadeStreams) {
  struct Case {
    const char* what;
    std::vector<uint8_t> body;
    std::string expect;
  } cases[] = {
      // A pair overlapping its own output repeats the literal before it.
      {"overlap", {0x01, 'a', 0xF0, 0xF2}, "aaaaaa"},
      // The window starts as blanks: a pair at position 0 gives 18 of them.
      {"preset blanks", {0x00, 0x00, 0x0F}, std::string(18, ' ')},
      // The first byte goes to 4096 - 16 = 0xFF0.
      {"start position", {0x07, 'x', 'y', 'z', 0xF0, 0xF0}, "xyzxyz"},
      {"second flag byte", {0xFF, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 0x01, 'i'}, "abcdefghi"},
      // The 17th byte wraps to window position 0; a pair at 0xFFD reads
      // across the end of the window and into its own output.
      {"wrap",
       {0xFF, '0', '1', '2', '3', '4', '5', '6',  '7', 0xFF, '8',
        '9',  'a', 'b', 'c', 'd', 'e', 'f', 0x01, 'g', 0xFD, 0xF3},
       "0123456789abcdefgdefgde"},
  };
  for (const auto& c : cases) {
    Decoder d;
    std::vector<uint8_t> out(c.expect.size() + 8);
    size_t used = 0;
    size_t got = d.Decode(c.body.data(), c.body.size(), &used, out.data(), c.expect.size());
    EXPECT_EQ(lztest::AsString(std::vector<uint8_t>(out.begin(), out.begin() + (long)got)), c.expect) << c.what;
    EXPECT_EQ(used, c.body.size()) << c.what;
  }
}

TEST(SzddCodec, RoundTripsManySizesAndKinds) {
  const size_t sizes[] = {0, 1, 2, 3, 17, 18, 19, 4095, 4096, 4097, 65535, 65536, 65537, 200001};
  const Kind kinds[] = {Kind::kRandom, Kind::kZeros, Kind::kBlanks, Kind::kText, Kind::kBinary};
  for (Kind k : kinds) {
    for (size_t n : sizes) {
      auto data = lztest::Make(k, n);
      auto packed = Packed(data, 'Q');
      SCOPED_TRACE(std::string(lztest::KindName(k)) + " " + std::to_string(n));
      Header h;
      ASSERT_EQ(ParseHeader(packed.data(), packed.size(), &h), HeaderKind::kCompressed);
      EXPECT_EQ(h.length, n);
      EXPECT_EQ(h.lastChar, 'Q');
      // Never worse than all literals (a flag byte per eight bytes).
      EXPECT_LE(packed.size(), kHeaderSize + n + (n + 7) / 8);
      std::vector<uint8_t> back;
      ASSERT_EQ(Expand(packed.data(), packed.size(), back), ExpandResult::kExpanded);
      EXPECT_TRUE(back == data);
    }
  }
}

TEST(SzddCompressor, UsesLongestMatchesAndThePresetWindow) {
  // A long run codes as pairs of 18 bytes: two bytes each plus flag bytes.
  for (Kind k : {Kind::kZeros, Kind::kBlanks}) {
    const size_t n = 18 * 1000;
    auto packed = Packed(lztest::Make(k, n));
    size_t tokens = n / 18 + (k == Kind::kZeros ? 1 : 0);  // zeros need a first literal
    EXPECT_LE(packed.size(), kHeaderSize + 2 * tokens + (tokens + 7) / 8 + 1) << lztest::KindName(k);
  }
  // Leading blanks match the blank window: a single pair.
  auto packed = Packed(std::vector<uint8_t>(18, ' '));
  EXPECT_EQ(packed.size(), kHeaderSize + 3);
}

// Large inputs are parsed in pieces on several threads: the stream must not
// depend on how many, must join the pieces' flag groups correctly, and each
// piece must see the data before it as its window.
TEST(SzddCompressor, GivesOneStreamOnAnyNumberOfThreads) {
  std::vector<uint8_t> data;
  const Kind kinds[] = {Kind::kText, Kind::kRandom, Kind::kBinary, Kind::kZeros, Kind::kText};
  uint32_t seed = 1;
  for (Kind k : kinds) {
    auto part = lztest::Make(k, 262144 - 777 * seed, seed);
    data.insert(data.end(), part.begin(), part.end());
    ++seed;
  }
  for (size_t n : {size_t(262144), size_t(262145), data.size()}) {
    SCOPED_TRACE(n);
    std::vector<uint8_t> one, three, many;
    CompressStream(data.data(), n, one, 1);
    CompressStream(data.data(), n, three, 3);
    CompressStream(data.data(), n, many, 16);
    EXPECT_TRUE(one == three);
    EXPECT_TRUE(one == many);
    std::vector<uint8_t> packed(kHeaderSize), back;
    WriteHeader(packed.data(), 'X', (uint32_t)n);
    packed.insert(packed.end(), many.begin(), many.end());
    ASSERT_EQ(Expand(packed.data(), packed.size(), back), ExpandResult::kExpanded);
    EXPECT_TRUE(std::equal(back.begin(), back.end(), data.begin()) && back.size() == n);
  }

  // 4000 bytes that repeat the end of a first piece of random data are
  // coded as pairs in the next piece: about 2 bytes per 18.
  auto random = lztest::Make(Kind::kRandom, 262144, 9);
  std::vector<uint8_t> repeated = random;
  repeated.insert(repeated.end(), random.end() - 4000, random.end());
  std::vector<uint8_t> a, b;
  CompressStream(random.data(), random.size(), a, 2);
  CompressStream(repeated.data(), repeated.size(), b, 2);
  EXPECT_LT(b.size() - a.size(), 4000u * 2 / 18 + 50);
}

// The tokens in an LZSS stream: a flag byte, then eight literals (one byte)
// or pairs (two bytes).
static size_t TokensIn(const std::vector<uint8_t>& stream) {
  size_t tokens = 0;
  for (size_t at = 0; at < stream.size();) {
    unsigned flags = stream[at++];
    for (int bit = 0; bit < 8 && at < stream.size(); ++bit, ++tokens) at += (flags >> bit & 1) ? 1 : 2;
  }
  return tokens;
}

// A first segment (256 KiB) may end anywhere in a group of eight flags:
// joined to the next segment's stream at each of the eight phases, the
// stream still expands to the input.
TEST(SzddCompressor, JoinsSegmentsThatEndAtEveryFlagPhase) {
  const size_t kSegment = 262144;
  const std::vector<uint8_t> first = lztest::Make(Kind::kRandom, kSegment, 3);
  const std::vector<uint8_t> next = lztest::Make(Kind::kText, 50000, 4);
  bool phases[8] = {};
  // A run of zeros of a varying length at the end of the first segment
  // changes its token count.
  for (size_t run = 0; run < 64; ++run) {
    std::vector<uint8_t> data = first;
    std::fill(data.end() - (std::ptrdiff_t)run, data.end(), 0);
    std::vector<uint8_t> alone;
    CompressStream(data.data(), data.size(), alone, 1);
    size_t phase = TokensIn(alone) % 8;
    if (phases[phase]) continue;
    phases[phase] = true;
    SCOPED_TRACE("phase " + std::to_string(phase));
    data.insert(data.end(), next.begin(), next.end());
    std::vector<uint8_t> packed, back;
    ASSERT_TRUE(Compress(data.data(), data.size(), 'X', packed, 2));
    ASSERT_EQ(Expand(packed.data(), packed.size(), back), ExpandResult::kExpanded);
    EXPECT_TRUE(back == data);
  }
  for (int phase = 0; phase < 8; ++phase) EXPECT_TRUE(phases[phase]) << "no first segment ends at phase " << phase;
}

// The compressor that takes its data in pieces parses a batch of segments
// at a time (1 MiB per thread): batches of other sizes, pieces of any size
// and the file form all give the one stream.
TEST(SzddCompressor, GivesTheSameStreamInPiecesAndBatches) {
  std::vector<uint8_t> data;
  uint32_t seed = 3;
  for (Kind k : {Kind::kText, Kind::kBinary, Kind::kRandom, Kind::kText, Kind::kZeros, Kind::kBinary}) {
    auto part = lztest::Make(k, 500000 + 1111 * seed, seed);
    data.insert(data.end(), part.begin(), part.end());
    ++seed;
  }
  std::vector<uint8_t> whole;
  CompressStream(data.data(), data.size(), whole, 16);  // one batch
  std::mt19937 rng(11);
  for (unsigned threads : {1u, 2u}) {
    for (size_t piece : {size_t(1) << 20, size_t(4093), size_t(0)}) {
      SCOPED_TRACE(std::to_string(threads) + " threads, pieces of " + std::to_string(piece));
      Compressor c(threads);
      std::vector<uint8_t> got;
      for (size_t at = 0; at < data.size();) {
        size_t n = std::min(data.size() - at, piece ? piece : 1 + rng() % 300000);
        c.Add(data.data() + at, n, got);
        at += n;
      }
      c.Finish(got);
      EXPECT_TRUE(got == whole);
    }
  }

  w16test::TempDir dir;
  w16test::WriteHostFile(dir / "in", std::string(data.begin(), data.end()));
  int in = ::open((dir / "in").c_str(), O_RDONLY), out = ::open((dir / "out").c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(in, 0);
  ASSERT_GE(out, 0);
  EXPECT_EQ(CompressFile(in, out, 'Q', (uint32_t)data.size(), 1), (int64_t)data.size());
  ::close(in);
  ::close(out);
  std::vector<uint8_t> packed;
  ASSERT_TRUE(Compress(data.data(), data.size(), 'Q', packed));
  EXPECT_TRUE(w16test::ReadHostFile(dir / "out") == std::string(packed.begin(), packed.end()));
}

TEST(SzddDecoder, GivesTheSameBytesInPiecesOfAnySize) {
  auto data = lztest::Make(Kind::kText, 50000);
  auto bin = lztest::Make(Kind::kBinary, 30000);
  data.insert(data.end(), bin.begin(), bin.end());
  auto packed = Packed(data);
  std::mt19937 rng(5);
  for (int round = 0; round < 12; ++round) {
    const size_t maxIn = round < 4 ? 1 : 1 + rng() % 300, maxOut = round % 4 == 1 ? 1 : 1 + rng() % 300;
    Decoder d;
    std::vector<uint8_t> out;
    size_t at = kHeaderSize;
    uint8_t buf[300];
    while (out.size() < data.size()) {
      size_t inLen = std::min(packed.size() - at, 1 + rng() % maxIn);
      size_t want = std::min(data.size() - out.size(), 1 + rng() % maxOut);
      size_t used = 0;
      size_t got = d.Decode(packed.data() + at, inLen, &used, buf, want);
      ASSERT_LE(used, inLen);
      ASSERT_LE(got, want);
      ASSERT_TRUE(got || used || inLen == 0) << "no progress";
      ASSERT_FALSE(!got && !used && at == packed.size()) << "stream ended early";
      at += used;
      out.insert(out.end(), buf, buf + got);
    }
    EXPECT_TRUE(out == data) << "round " << round;
  }
}

TEST(SzddExpand, PassesPlainFilesThroughAndRefusesOtherModes) {
  std::vector<uint8_t> out;
  auto plain = lztest::AsBytes("SZDX plain text, not compressed");
  EXPECT_EQ(Expand(plain.data(), plain.size(), out), ExpandResult::kPlain);
  EXPECT_TRUE(out == plain);

  auto other = Header14('B', 'X', 3);
  other.insert(other.end(), {0x07, 'a', 'b', 'c'});
  EXPECT_EQ(Expand(other.data(), other.size(), out), ExpandResult::kUnknownMode);
  EXPECT_TRUE(out.empty());
}

TEST(SzddExpand, DamagedStreamsAreReportedNeverOverrun) {
  auto data = lztest::Make(Kind::kText, 3000);
  auto packed = Packed(data);
  std::vector<uint8_t> out;
  // Every cut: a short header, then every shorter stream.
  for (size_t n = 8; n < packed.size(); ++n) {
    std::vector<uint8_t> cut(packed.begin(), packed.begin() + (long)n);
    ASSERT_EQ(Expand(cut.data(), cut.size(), out), ExpandResult::kDamaged) << n;
    EXPECT_TRUE(out.empty());
  }
  // A length no stream of this size can give is refused before any work
  // and before any memory is taken for it.
  auto forged = Header14('A', 'X', 0xFFFFFFF0u);
  forged.insert(forged.end(), {0x00, 0x00, 0x0F});
  std::vector<uint8_t> fresh;
  EXPECT_EQ(Expand(forged.data(), forged.size(), fresh), ExpandResult::kDamaged);
  EXPECT_EQ(fresh.capacity(), 0u);
  // The largest length the stream could give is not refused for its size.
  auto most = Header14('A', 'X', (uint32_t)MaxExpansion(3) + 1);
  most.insert(most.end(), {0x00, 0x00, 0x0F});
  EXPECT_EQ(Expand(most.data(), most.size(), fresh), ExpandResult::kDamaged);
  EXPECT_EQ(fresh.capacity(), 0u);

  // Random damage: flipped bytes and a changed length. The result is either
  // exactly the header's length or a failure with nothing kept.
  std::mt19937 rng(11);
  for (int i = 0; i < 1500; ++i) {
    auto bad = packed;
    int flips = 1 + (int)(rng() % 8);
    for (int f = 0; f < flips; ++f) bad[kHeaderSize + rng() % (bad.size() - kHeaderSize)] ^= (uint8_t)(1 + rng() % 255);
    if (i % 3 == 0) bad.resize(kHeaderSize + rng() % (bad.size() - kHeaderSize));
    if (i % 5 == 0) {
      uint32_t len = (uint32_t)(rng() % 40000);
      for (int b = 0; b < 4; ++b) bad[10 + b] = (uint8_t)(len >> (8 * b));
    }
    Header h;
    ASSERT_EQ(ParseHeader(bad.data(), bad.size(), &h), HeaderKind::kCompressed);
    ExpandResult r = Expand(bad.data(), bad.size(), out);
    if (r == ExpandResult::kExpanded)
      EXPECT_EQ(out.size(), h.length);
    else
      EXPECT_TRUE(r == ExpandResult::kDamaged && out.empty());
  }
}
