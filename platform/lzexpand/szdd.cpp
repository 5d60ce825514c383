#include "lzexpand/szdd.h"

#include <algorithm>
#include <cstring>

namespace w16::szdd {

const uint8_t kMagic[8] = {'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33};

HeaderKind ParseHeader(const uint8_t* data, size_t n, Header* header) {
  if (n < sizeof kMagic || std::memcmp(data, kMagic, sizeof kMagic) != 0) return HeaderKind::kPlain;
  if (n < kHeaderSize) return HeaderKind::kTruncated;
  Header h;
  h.mode = data[8];
  h.lastChar = data[9];
  h.length = (uint32_t)data[10] | (uint32_t)data[11] << 8 | (uint32_t)data[12] << 16 | (uint32_t)data[13] << 24;
  if (header) *header = h;
  return h.mode == kModeA ? HeaderKind::kCompressed : HeaderKind::kUnknownMode;
}

void WriteHeader(uint8_t out[kHeaderSize], uint8_t lastChar, uint32_t length) {
  std::memcpy(out, kMagic, sizeof kMagic);
  out[8] = kModeA;
  out[9] = lastChar;
  for (int i = 0; i < 4; ++i) out[10 + i] = (uint8_t)(length >> (8 * i));
}

// ---------------------------------------------------------------------------
// Decoder

void Decoder::Reset() {
  std::memset(window_, ' ', sizeof window_);
  pos_ = kStartPos;
  flags_ = 0;
  copyFrom_ = 0;
  copyLeft_ = 0;
  pairLow_ = -1;
}

size_t Decoder::Decode(const uint8_t* in, size_t inLen, size_t* consumed, uint8_t* out, size_t outCap) {
  const uint8_t* ip = in;
  const uint8_t* const ie = in + inLen;
  uint8_t* op = out;
  uint8_t* const oe = out + outCap;
  uint8_t* const w = window_;
  unsigned pos = pos_, flags = flags_, from = copyFrom_, left = copyLeft_;
  int low = pairLow_;

  for (;;) {
    if (left) {
      // Byte by byte: a pair may overlap the bytes it produces.
      size_t room = (size_t)(oe - op);
      unsigned n = left < room ? left : (unsigned)room;
      left -= n;
      while (n--) {
        uint8_t c = w[from];
        from = (from + 1) & kWindowMask;
        w[pos] = c;
        pos = (pos + 1) & kWindowMask;
        *op++ = c;
      }
      if (left) break;
    }
    if (op == oe) break;
    if (low < 0) {
      if (!(flags & 0x100)) {
        if (ip == ie) break;
        flags = *ip++ | 0xFF00u;
      }
      if (ip == ie) break;
      if (flags & 1) {
        uint8_t c = *ip++;
        w[pos] = c;
        pos = (pos + 1) & kWindowMask;
        *op++ = c;
        flags >>= 1;
        continue;
      }
      low = *ip++;
    }
    if (ip == ie) break;
    unsigned hi = *ip++;
    from = (unsigned)low | (hi & 0xF0u) << 4;
    left = (hi & 0x0Fu) + kMinMatch;
    low = -1;
    flags >>= 1;
  }

  pos_ = pos;
  flags_ = flags;
  copyFrom_ = from;
  copyLeft_ = left;
  pairLow_ = low;
  if (consumed) *consumed = (size_t)(ip - in);
  return (size_t)(op - out);
}

// ---------------------------------------------------------------------------
// Compressor

namespace {

// Matches may reach back at most this far. One less than the window keeps
// the source of a pair from ever being the slot its first byte goes to.
constexpr size_t kMaxDistance = kWindowSize - 1;
constexpr unsigned kHashBits = 14;
constexpr unsigned kMaxChain = 4096;
// Positions parsed together; a match never crosses the end of a block.
constexpr size_t kBlock = size_t(1) << 16;
constexpr uint32_t kLiteralCost = 9;   // flag bit + byte
constexpr uint32_t kPairCost = 17;     // flag bit + two bytes

class TokenWriter {
 public:
  explicit TokenWriter(std::vector<uint8_t>& out) : out_(out) {}
  void Literal(uint8_t c) {
    Flag(true);
    out_.push_back(c);
  }
  void Pair(unsigned windowPos, unsigned length) {
    Flag(false);
    out_.push_back((uint8_t)(windowPos & 0xFF));
    out_.push_back((uint8_t)(((windowPos >> 4) & 0xF0) | (length - kMinMatch)));
  }

 private:
  void Flag(bool literal) {
    if (bits_ == 8) {
      flagAt_ = out_.size();
      out_.push_back(0);
      bits_ = 0;
    }
    if (literal) out_[flagAt_] |= (uint8_t)(1u << bits_);
    ++bits_;
  }
  std::vector<uint8_t>& out_;
  size_t flagAt_ = 0;
  unsigned bits_ = 8;
};

}  // namespace

void CompressStream(const uint8_t* data, size_t n, std::vector<uint8_t>& out) {
  // The text as the decoder sees it: a window of blanks, then the data. The
  // blanks can be matched like any earlier data; v[j] sits at window
  // position (j - 16) mod 4096.
  const size_t pre = kWindowSize;
  const size_t total = pre + n;
  std::vector<uint8_t> v(total, ' ');
  if (n) std::memcpy(v.data() + pre, data, n);

  std::vector<int64_t> head(size_t(1) << kHashBits, -1);
  std::vector<int64_t> prev(kWindowSize, -1);
  auto hash = [&](size_t p) {
    uint32_t x = (uint32_t)v[p] | (uint32_t)v[p + 1] << 8 | (uint32_t)v[p + 2] << 16;
    return (x * 2654435761u) >> (32 - kHashBits);
  };
  auto insert = [&](size_t p) {
    if (p + kMinMatch > total) return;
    uint32_t h = hash(p);
    prev[p & kWindowMask] = head[h];
    head[h] = (int64_t)p;
  };
  for (size_t p = 1; p < pre; ++p) insert(p);

  out.reserve(out.size() + n / 2 + 16);
  TokenWriter writer(out);
  std::vector<uint8_t> len(kBlock);
  std::vector<uint16_t> src(kBlock);
  std::vector<uint32_t> cost(kBlock + 1);
  std::vector<uint8_t> choice(kBlock);

  for (size_t b = pre; b < total; b += kBlock) {
    const size_t e = std::min(total, b + kBlock);
    // Longest match at every position.
    for (size_t i = b; i < e; ++i) {
      const size_t maxLen = std::min<size_t>(kMaxMatch, e - i);
      unsigned best = 0;
      size_t bestPos = 0;
      if (maxLen >= kMinMatch) {
        const uint8_t* cur = &v[i];
        int64_t c = head[hash(i)];
        unsigned depth = kMaxChain;
        while (c >= 0 && i - (size_t)c <= kMaxDistance && depth--) {
          const uint8_t* cand = &v[(size_t)c];
          if (cand[best] == cur[best]) {
            unsigned l = 0;
            while (l < maxLen && cand[l] == cur[l]) ++l;
            if (l > best) {
              best = l;
              bestPos = (size_t)c;
              if (l == maxLen) break;
            }
          }
          c = prev[(size_t)c & kWindowMask];
        }
      }
      len[i - b] = best >= kMinMatch ? (uint8_t)best : 0;
      src[i - b] = (uint16_t)((bestPos - 16) & kWindowMask);
      insert(i);
    }
    // Cheapest parse of the block, from its end backwards.
    const size_t m = e - b;
    cost[m] = 0;
    for (size_t j = m; j-- > 0;) {
      uint32_t bestCost = cost[j + 1] + kLiteralCost;
      uint8_t pick = 0;
      for (unsigned l = kMinMatch; l <= len[j]; ++l) {
        uint32_t c = cost[j + l] + kPairCost;
        if (c <= bestCost) {
          bestCost = c;
          pick = (uint8_t)l;
        }
      }
      cost[j] = bestCost;
      choice[j] = pick;
    }
    for (size_t j = 0; j < m;) {
      if (choice[j]) {
        writer.Pair(src[j], choice[j]);
        j += choice[j];
      } else {
        writer.Literal(v[b + j]);
        ++j;
      }
    }
  }
}

bool Compress(const uint8_t* data, size_t n, uint8_t lastChar, std::vector<uint8_t>& out) {
  if ((uint64_t)n > 0xFFFFFFFFu) return false;
  size_t at = out.size();
  out.resize(at + kHeaderSize);
  WriteHeader(out.data() + at, lastChar, (uint32_t)n);
  CompressStream(data, n, out);
  return true;
}

ExpandResult Expand(const uint8_t* data, size_t n, std::vector<uint8_t>& out) {
  Header h;
  switch (ParseHeader(data, n, &h)) {
    case HeaderKind::kPlain:
      out.assign(data, data + n);
      return ExpandResult::kPlain;
    case HeaderKind::kUnknownMode:
      out.clear();
      return ExpandResult::kUnknownMode;
    case HeaderKind::kTruncated:
      out.clear();
      return ExpandResult::kDamaged;
    case HeaderKind::kCompressed:
      break;
  }
  const uint8_t* body = data + kHeaderSize;
  const size_t bodyLen = n - kHeaderSize;
  // A length the stream cannot possibly hold is damage; refusing it early
  // also keeps a forged header from asking for gigabytes.
  if (h.length > MaxExpansion(bodyLen)) {
    out.clear();
    return ExpandResult::kDamaged;
  }
  out.resize(h.length);
  Decoder d;
  size_t used = 0;
  if (d.Decode(body, bodyLen, &used, out.data(), out.size()) != h.length) {
    out.clear();
    return ExpandResult::kDamaged;
  }
  return ExpandResult::kExpanded;
}

}  // namespace w16::szdd
