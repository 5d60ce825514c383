// SZDD streams: the header parser and the decoder, fed in pieces of every
// size, must agree with one decode of the whole stream.
#include <vector>

#include "fuzz.h"
#include "lzexpand/szdd.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  w16::szdd::Header h;
  w16::szdd::ParseHeader(data, size, &h);
  std::vector<uint8_t> whole(size * 9 + 16), pieces;
  w16::szdd::Decoder d;
  size_t used = 0;
  size_t n = d.Decode(data, size, &used, whole.data(), whole.size());
  whole.resize(n);
  w16::szdd::Decoder e;
  size_t step = size ? data[0] % 7 + 1 : 1;
  uint8_t out[5];
  for (size_t at = 0; at < size;) {
    size_t take = std::min(step, size - at), got = 0;
    size_t wrote = e.Decode(data + at, take, &got, out, sizeof out);
    pieces.insert(pieces.end(), out, out + wrote);
    at += got;
    if (got == 0 && wrote == 0) break;
  }
  for (size_t wrote; (wrote = e.Decode(nullptr, 0, &used, out, sizeof out)) > 0;)
    pieces.insert(pieces.end(), out, out + wrote);
  if (pieces != whole) __builtin_trap();
  return 0;
}
