// The SZDD compressor: the stream of one thread over the whole data, of
// several threads over the data given in pieces and of the file form are
// the same, and the expander gives the data back. The input's first byte
// says how many threads, and for one input in 64 puts the data across the
// end of the compressor's first segment (256 KiB), where the threads'
// streams are joined. (Batches, 1 MiB a thread, are too large for instrumented runs;
// the unit tests cross them.)
#include <fcntl.h>
#include <unistd.h>

#include <vector>

#include "fuzz.h"
#include "lzexpand/szdd.h"

namespace sz = w16::szdd;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t mode = data[0];
  std::vector<uint8_t> text(data + 1, data + size);
  // Stretched: the input twice around the end of the first segment, after
  // a filler of random bytes (which costs little to parse), so that
  // matches and flag groups run across the segments' joint.
  if ((mode & 0x3F) == 0x3F && !text.empty() && text.size() <= 4096) {
    const size_t joint = size_t(256) << 10;
    std::vector<uint8_t> big(joint - text.size() - mode % 61);
    uint32_t x = 2463534242u ^ (uint32_t)text.size();
    for (uint8_t& b : big) {
      x ^= x << 13;
      x ^= x >> 17;
      x ^= x << 5;
      b = (uint8_t)x;
    }
    big.insert(big.end(), text.begin(), text.end());
    big.insert(big.end(), text.begin(), text.end());
    text.swap(big);
  }

  std::vector<uint8_t> one;
  sz::CompressStream(text.data(), text.size(), one, 1);
  sz::Compressor several(2 + mode % 3);
  std::vector<uint8_t> pieces;
  size_t step = 1 + (size_t)mode * 4099;
  for (size_t at = 0; at < text.size(); at += step)
    several.Add(text.data() + at, std::min(step, text.size() - at), pieces);
  several.Finish(pieces);
  if (pieces != one) __builtin_trap();

  std::vector<uint8_t> file(sz::kHeaderSize), back;
  sz::WriteHeader(file.data(), 'X', (uint32_t)text.size());
  file.insert(file.end(), one.begin(), one.end());
  if (sz::Expand(file.data(), file.size(), back) != sz::ExpandResult::kExpanded || back != text) __builtin_trap();

  // The file form, through a pipe for a small input (a larger one would
  // fill it before it is read).
  if (text.size() <= 4096) {
    int in[2], out[2];
    if (::pipe(in) != 0) return 0;
    if (::pipe(out) != 0) {
      ::close(in[0]);
      ::close(in[1]);
      return 0;
    }
    ssize_t put = ::write(in[1], text.data(), text.size());
    ::close(in[1]);
    int64_t got = sz::CompressFile(in[0], out[1], 'X', (uint32_t)text.size(), 2);
    ::close(in[0]);
    ::close(out[1]);
    std::vector<uint8_t> written(file.size() + 1);
    size_t have = 0;
    for (ssize_t r; have < written.size() && (r = ::read(out[0], written.data() + have, written.size() - have)) > 0;)
      have += (size_t)r;
    ::close(out[0]);
    written.resize(have);
    if (put != (ssize_t)text.size() || got != (int64_t)text.size() || written != file) __builtin_trap();
  }
  return 0;
}
