#include "lzexpand/szdd.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <system_error>
#include <thread>

#include <unistd.h>
#include <cerrno>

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
//
// The input is parsed in blocks of 64 KiB; a match never crosses the end of
// a block, and each block gets the cheapest parse for the format's fixed
// token costs over the longest match at every position. Blocks are parsed
// in segments on several threads: a segment's match finder starts from the
// 4 KiB before it, which is all the decoder's window can reach, so every
// segment finds exactly the matches a single pass would find and the output
// does not depend on the number of threads. Each segment writes its tokens
// as a stream of its own; joining the streams regroups the flag bits of a
// segment that does not start on a flag-byte boundary. The threads take
// the segments of one batch at a time, which holds the 4 KiB before it, so
// memory does not grow with the input.

namespace {

// Matches may reach back at most this far. One less than the window keeps
// the source of a pair from ever being the slot its first byte goes to.
constexpr size_t kMaxDistance = kWindowSize - 1;
constexpr unsigned kHashBits = 14;
// Positions parsed together; a match never crosses the end of a block.
constexpr size_t kBlock = size_t(1) << 16;
// Blocks handed to a thread at a time.
constexpr size_t kSegmentBlocks = 4;
constexpr size_t kSegment = kBlock * kSegmentBlocks;
// Segments a batch holds per thread: enough that the threads rarely wait
// for the slowest segment of a batch.
constexpr size_t kBatchSegments = 4;
constexpr uint32_t kLiteralCost = 9;  // flag bit + byte
constexpr uint32_t kPairCost = 17;    // flag bit + two bytes
// Bytes readable past the end of the text, so that matches compare words.
constexpr size_t kSlack = 24;

class TokenWriter {
 public:
  explicit TokenWriter(std::vector<uint8_t>& out) : out_(&out) {}
  void Literal(uint8_t c) {
    Flag(true);
    out_->push_back(c);
  }
  void Pair(unsigned windowPos, unsigned length) {
    Flag(false);
    out_->push_back((uint8_t)(windowPos & 0xFF));
    out_->push_back((uint8_t)(((windowPos >> 4) & 0xF0) | (length - kMinMatch)));
  }
  // Appends the tokens of another writer's stream, which started on a
  // flag-byte boundary.
  void Append(const std::vector<uint8_t>& stream, const TokenWriter& from) {
    if (bits_ == 8) {  // on a boundary too: the stream fits as it is
      const size_t at = out_->size();
      out_->insert(out_->end(), stream.begin(), stream.end());
      flagAt_ = at + from.flagAt_;
      bits_ = from.bits_;
      tokens_ += from.tokens_;
      return;
    }
    const uint8_t* p = stream.data();
    unsigned flags = 0;
    for (size_t t = 0; t < from.tokens_; ++t) {
      if (t % 8 == 0) flags = *p++;
      if (flags >> (t % 8) & 1) {
        Literal(*p++);
      } else {
        Flag(false);
        out_->push_back(p[0]);
        out_->push_back(p[1]);
        p += 2;
      }
    }
  }
  // Moves the flag group being filled, whose flag byte is not complete,
  // from the end of the stream to `carry`, so that the stream before it
  // can be handed out.
  void Hold(std::vector<uint8_t>& carry) {
    carry.clear();
    if (bits_ == 8) return;
    carry.assign(out_->begin() + (std::ptrdiff_t)flagAt_, out_->end());
    out_->resize(flagAt_);
  }
  // Goes on in `out`, after the group that Hold took.
  void Resume(std::vector<uint8_t>& out, const std::vector<uint8_t>& carry) {
    out_ = &out;
    flagAt_ = out.size();
    out.insert(out.end(), carry.begin(), carry.end());
  }

 private:
  void Flag(bool literal) {
    if (bits_ == 8) {
      flagAt_ = out_->size();
      out_->push_back(0);
      bits_ = 0;
    }
    if (literal) (*out_)[flagAt_] |= (uint8_t)(1u << bits_);
    ++bits_;
    ++tokens_;
  }
  std::vector<uint8_t>* out_;
  size_t flagAt_ = 0;  // the flag byte of the group being filled
  unsigned bits_ = 8;  // its bits used; 8: the next token starts a group
  size_t tokens_ = 0;
};

// The number of leading bytes in which a and b agree, at most maxLen
// (maxLen <= kMaxMatch; both may be read kSlack bytes ahead).
inline unsigned MatchLength(const uint8_t* a, const uint8_t* b, unsigned maxLen) {
  if constexpr (std::endian::native == std::endian::little) {
    for (unsigned l = 0; l < maxLen; l += 8) {
      uint64_t x, y;
      std::memcpy(&x, a + l, 8);
      std::memcpy(&y, b + l, 8);
      if (uint64_t d = x ^ y) return std::min(maxLen, l + (unsigned)(std::countr_zero(d) / 8));
    }
    return maxLen;
  } else {
    unsigned l = 0;
    while (l < maxLen && a[l] == b[l]) ++l;
    return l;
  }
}

// Parses the blocks of v[b, e) (v is the text as the decoder sees it, with
// the blank window in front, `total` bytes) into the stream of `writer`.
void ParseSegment(const uint8_t* v, size_t total, size_t b, size_t e, TokenWriter& writer) {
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
  // The window the segment starts with. Position 0 is the slot the first
  // data byte overwrites, so it is never a source.
  for (size_t p = b > kMaxDistance ? b - kMaxDistance : 1; p < b; ++p) insert(p);

  std::vector<uint8_t> len(kBlock);
  std::vector<uint16_t> src(kBlock);
  std::vector<uint32_t> cost(kBlock + 1);
  std::vector<uint8_t> choice(kBlock);

  for (size_t bb = b; bb < e; bb += kBlock) {
    const size_t be = std::min(e, bb + kBlock);
    // Longest match at every position; the nearest of equally long ones.
    for (size_t i = bb; i < be; ++i) {
      const unsigned maxLen = (unsigned)std::min<size_t>(kMaxMatch, be - i);
      unsigned best = 0;
      size_t bestPos = 0;
      if (maxLen >= kMinMatch) {
        const uint8_t* cur = v + i;
        int64_t c = head[hash(i)];
        while (c >= 0 && i - (size_t)c <= kMaxDistance) {
          const uint8_t* cand = v + c;
          if (cand[best] == cur[best]) {
            unsigned l = MatchLength(cand, cur, maxLen);
            if (l > best) {
              best = l;
              bestPos = (size_t)c;
              if (l == maxLen) break;
            }
          }
          c = prev[(size_t)c & kWindowMask];
        }
      }
      len[i - bb] = best >= kMinMatch ? (uint8_t)best : 0;
      src[i - bb] = (uint16_t)((bestPos - 16) & kWindowMask);
      insert(i);
    }
    // Cheapest parse of the block, from its end backwards.
    const size_t m = be - bb;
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
        writer.Literal(v[bb + j]);
        ++j;
      }
    }
  }
}

}  // namespace

// The text as the decoder sees it is a window of blanks, then the data; the
// blanks can be matched like any earlier data, and text position j sits at
// window position (j - 16) mod 4096. A batch holds the 4096 text bytes
// before it, then whole segments: batches start at multiples of the
// segment size past the blanks, so batch offsets keep the window positions
// and each segment sees what it would see in the whole text.
//
// Two batches take turns: while the threads parse one, the caller fills
// the other, and the streams of the one before are joined to the output.
// The output is handed out but for its last flag group, which is carried
// over until its flag byte is complete.
struct Compressor::State {
  struct Batch {
    std::vector<uint8_t> text;  // the 4 KiB before the batch, the batch, slack
    size_t fill = kWindowSize;  // end of the text held
    std::vector<std::vector<uint8_t>> streams;
    std::vector<TokenWriter> writers;
    size_t segments = 0;
  };
  unsigned threads = 1;
  size_t batchBytes = 0;  // data bytes of a full batch
  Batch batches[2];
  int current = 0;       // the batch being filled
  bool parsing = false;  // the other one is being parsed
  std::atomic<size_t> next{0};
  std::vector<std::thread> pool;
  std::vector<uint8_t> carry;  // the flag group not yet handed out
  TokenWriter writer{carry};

  ~State() { Join(); }

  // Starts the threads on the segments of batch b.
  void Launch(Batch& b) {
    b.segments = (b.fill - kWindowSize + kSegment - 1) / kSegment;
    b.writers.clear();
    for (size_t s = 0; s < b.segments; ++s) {
      b.streams[s].clear();
      b.writers.emplace_back(b.streams[s]);
    }
    next = 0;
    auto work = [this, &b] {
      for (size_t s; (s = next.fetch_add(1)) < b.segments;) {
        const size_t at = kWindowSize + s * kSegment;
        ParseSegment(b.text.data(), b.fill, at, std::min(b.fill, at + kSegment), b.writers[s]);
      }
    };
    const unsigned use = (unsigned)std::min<size_t>(threads, b.segments);
    for (unsigned t = 0; t < use; ++t) {
      try {
        pool.emplace_back(work);
      } catch (const std::system_error&) {
        break;  // no more threads to be had: the ones running do the rest
      }
    }
    if (pool.empty()) work();
    parsing = true;
  }
  void Join() {
    for (auto& t : pool) t.join();
    pool.clear();
  }
  // Until the batch being parsed is done; then appends its streams to
  // `out`.
  void Collect(std::vector<uint8_t>& out) {
    Join();
    if (!parsing) return;
    parsing = false;
    Batch& b = batches[1 - current];
    writer.Resume(out, carry);
    for (size_t s = 0; s < b.segments; ++s) writer.Append(b.streams[s], b.writers[s]);
    writer.Hold(carry);
  }
};

Compressor::Compressor(unsigned threads) : state_(std::make_unique<State>()) {
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  State& st = *state_;
  st.threads = threads;
  st.batchBytes = kSegment * kBatchSegments * threads;
  for (State::Batch& b : st.batches) {
    b.streams.resize(kBatchSegments * threads);
    b.writers.reserve(b.streams.size());
    b.text.assign(kWindowSize, ' ');
  }
}

Compressor::~Compressor() = default;

void Compressor::Add(const uint8_t* data, size_t n, std::vector<uint8_t>& out) {
  State& st = *state_;
  while (n > 0) {
    State::Batch& b = st.batches[st.current];
    // A batch's buffer grows to its full size only for data that fills it.
    const size_t end = kWindowSize + st.batchBytes;
    const size_t take = std::min(n, end - b.fill);
    if (b.text.size() < b.fill + take + kSlack)
      b.text.resize(std::min(end, std::max(b.fill + take, 2 * b.text.size())) + kSlack);
    std::memcpy(b.text.data() + b.fill, data, take);
    b.fill += take;
    data += take;
    n -= take;
    if (b.fill == end) {
      st.Collect(out);
      st.Launch(b);
      State::Batch& following = st.batches[1 - st.current];
      if (following.text.size() < kWindowSize + kSlack) following.text.resize(kWindowSize + kSlack);
      std::memcpy(following.text.data(), b.text.data() + b.fill - kWindowSize, kWindowSize);
      following.fill = kWindowSize;
      st.current = 1 - st.current;
    }
  }
}

void Compressor::Finish(std::vector<uint8_t>& out) {
  State& st = *state_;
  State::Batch& b = st.batches[st.current];
  if (b.fill > kWindowSize) {
    st.Collect(out);
    st.Launch(b);
    st.current = 1 - st.current;
  }
  st.Collect(out);
  out.insert(out.end(), st.carry.begin(), st.carry.end());
  st.carry.clear();
}

void CompressStream(const uint8_t* data, size_t n, std::vector<uint8_t>& out, unsigned threads) {
  Compressor c(threads);
  c.Add(data, n, out);
  c.Finish(out);
}

namespace {

bool WriteAll(int fd, const uint8_t* p, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      if (w == 0) errno = ENOSPC;
      return false;
    }
    p += w;
    n -= (size_t)w;
  }
  return true;
}

}  // namespace

int64_t CompressFile(int in, int out, uint8_t lastChar, uint32_t length, unsigned threads, bool (*stop)()) {
  std::vector<uint8_t> piece(size_t(1) << 20), packed(kHeaderSize);
  WriteHeader(packed.data(), lastChar, length);
  Compressor c(threads);
  int64_t total = 0;
  for (;;) {
    if (stop && stop()) {
      errno = EINTR;
      return -1;
    }
    ssize_t got = ::read(in, piece.data(), piece.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return -1;
    if (got == 0) break;
    total += got;
    c.Add(piece.data(), (size_t)got, packed);
    if (!WriteAll(out, packed.data(), packed.size())) return -1;
    packed.clear();
  }
  c.Finish(packed);
  if (!WriteAll(out, packed.data(), packed.size())) return -1;
  return total;
}

bool Compress(const uint8_t* data, size_t n, uint8_t lastChar, std::vector<uint8_t>& out, unsigned threads) {
  if ((uint64_t)n > 0xFFFFFFFFu) return false;
  size_t at = out.size();
  out.resize(at + kHeaderSize);
  WriteHeader(out.data() + at, lastChar, (uint32_t)n);
  CompressStream(data, n, out, threads);
  return true;
}

ExpandResult Expand(const uint8_t* data, size_t n, std::vector<uint8_t>& out) {
  Header h;
  switch (ParseHeader(data, n, &h)) {
    case HeaderKind::kPlain: out.assign(data, data + n); return ExpandResult::kPlain;
    case HeaderKind::kUnknownMode: out.clear(); return ExpandResult::kUnknownMode;
    case HeaderKind::kTruncated: out.clear(); return ExpandResult::kDamaged;
    case HeaderKind::kCompressed: break;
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
