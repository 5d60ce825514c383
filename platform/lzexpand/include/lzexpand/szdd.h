// The SZDD compressed-file format: a 14-byte header followed by an LZSS
// stream. The codec here needs no platform context, so host tools (lzpack)
// use it directly.
//
// Header: "SZDD" 88 F0 27 33, the mode byte 'A', the last character of the
// original file name (the compressed name usually ends in '_' instead), and
// the expanded length, 32-bit little endian.
//
// Stream: a flag byte announces the next eight tokens, least significant bit
// first; a 1 bit is a literal byte, a 0 bit a pair of two bytes that copies
// 3..18 bytes from a 4096-byte ring window. The window starts filled with
// blanks and the first byte written goes to position 4096 - 16. A pair holds
// the window position in its low 8 bits (first byte) and the high nibble of
// the second byte, and the length minus 3 in the low nibble.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace w16::szdd {

constexpr size_t kHeaderSize = 14;
constexpr unsigned kWindowSize = 4096;
constexpr unsigned kWindowMask = kWindowSize - 1;
constexpr unsigned kStartPos = kWindowSize - 16;
constexpr unsigned kMinMatch = 3;
constexpr unsigned kMaxMatch = 18;
constexpr uint8_t kModeA = 'A';
extern const uint8_t kMagic[8];

struct Header {
  uint8_t mode = 0;
  uint8_t lastChar = 0;
  uint32_t length = 0;
};

enum class HeaderKind {
  kPlain,        // not a compressed file: use the bytes as they are
  kCompressed,   // a valid header of mode 'A'
  kUnknownMode,  // the signature, but a mode this codec does not know
  kTruncated,    // the signature, but the header is cut short
};

// Looks at the first `n` bytes of a file (all of it when shorter than the
// header).
HeaderKind ParseHeader(const uint8_t* data, size_t n, Header* header);
void WriteHeader(uint8_t out[kHeaderSize], uint8_t lastChar, uint32_t length);

// The largest expansion a stream of `bodyBytes` can produce: a flag byte and
// eight pairs (17 bytes) give 144 bytes, so never more than 9 per byte.
inline uint64_t MaxExpansion(uint64_t bodyBytes) { return bodyBytes * 9; }

// A streaming decoder of the LZSS stream (without the header). It can stop
// at any byte of input or output and go on with the next call, so a reader
// can pull the expanded data in pieces of any size.
class Decoder {
 public:
  Decoder() { Reset(); }
  void Reset();
  // Decodes from in[0..inLen) into out[0..outCap): stops when the output is
  // full or the input is used up. Returns the bytes written to `out`; the
  // input bytes taken go to *consumed.
  size_t Decode(const uint8_t* in, size_t inLen, size_t* consumed, uint8_t* out, size_t outCap);

 private:
  uint8_t window_[kWindowSize];
  unsigned pos_ = 0;       // next write position in the window
  unsigned flags_ = 0;     // flag byte; bits 8.. mark which bits are left
  unsigned copyFrom_ = 0;  // window position of a pair being copied
  unsigned copyLeft_ = 0;  // bytes of that pair not yet produced
  int pairLow_ = -1;       // first byte of a pair still waiting for its second
};

// Appends the LZSS stream for data[0..n) to `out`. The parse is optimal
// for the format's fixed token costs over the longest matches found by hash
// chains; every length of such a match is a candidate. Large inputs are
// parsed on `threads` threads (0: one per processor); the output is the
// same for any number.
void CompressStream(const uint8_t* data, size_t n, std::vector<uint8_t>& out, unsigned threads = 0);

// The same stream made from data given in pieces, in memory bounded by the
// threads' work whatever the length: the data is parsed a batch of
// segments at a time, and the stream is handed out as it is made. The
// output is CompressStream's of all the pieces joined, byte for byte.
class Compressor {
 public:
  explicit Compressor(unsigned threads = 0);
  ~Compressor();
  Compressor(const Compressor&) = delete;
  Compressor& operator=(const Compressor&) = delete;
  // Takes data[0..n); appends to `out` the stream of what is complete.
  void Add(const uint8_t* data, size_t n, std::vector<uint8_t>& out);
  // Parses what is left and appends the rest of the stream. The
  // compressor is then spent.
  void Finish(std::vector<uint8_t>& out);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Compresses what descriptor `in` gives up to its end into descriptor
// `out`, header first with `length` as the expanded length, through a
// Compressor: memory stays bounded whatever the file's size. Returns the
// bytes read, or -1 when a read or write fails (errno says why) or when
// `stop`, asked between pieces, says to stop (errno EINTR).
int64_t CompressFile(int in, int out, uint8_t lastChar, uint32_t length, unsigned threads = 0,
                     bool (*stop)() = nullptr);

// Header and stream. False (and `out` untouched) when the data is too long
// for the 32-bit length field.
bool Compress(const uint8_t* data, size_t n, uint8_t lastChar, std::vector<uint8_t>& out, unsigned threads = 0);

enum class ExpandResult {
  kExpanded,     // a compressed file, expanded
  kPlain,        // no header: `out` is a copy of the input
  kUnknownMode,  // compressed with a mode this codec does not know
  kDamaged,      // truncated header or stream; `out` is emptied
};

// Expands a whole file image.
ExpandResult Expand(const uint8_t* data, size_t n, std::vector<uint8_t>& out);

}  // namespace w16::szdd
