// Deterministic sample data for the LZ tests.
#pragma once
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace lztest {

enum class Kind { kRandom, kZeros, kBlanks, kText, kBinary };

inline const char* KindName(Kind k) {
  switch (k) {
    case Kind::kRandom: return "random";
    case Kind::kZeros: return "zeros";
    case Kind::kBlanks: return "blanks";
    case Kind::kText: return "text";
    case Kind::kBinary: return "binary";
  }
  // Reached only for a value outside the enumeration; the switch covers every named kind.
  return "?";
}

// The same kind, size and seed give the same bytes on every platform, because the standard fixes
// the output of mt19937. The size is part of the seed, so shorter random data is not simply the
// beginning of longer data.
inline std::vector<uint8_t> Make(Kind kind, size_t n, uint32_t seed = 1) {
  std::mt19937 rng(seed * 7919u + (uint32_t)n);
  std::vector<uint8_t> v;
  v.reserve(n);
  static const char* const kWords[] = {"the ",      "file ",       "directory ", "copy ", "newer ", "older ",
                                       "WORK.TDS ", "C:\\DATA\\ ", "and ",       "is ",   "\r\n",   "12:04 "};
  while (v.size() < n) {
    switch (kind) {
      case Kind::kRandom: v.push_back((uint8_t)rng()); break;
      case Kind::kZeros: v.push_back(0); break;
      case Kind::kBlanks: v.push_back(' '); break;
      case Kind::kText:
        // The 12 has to match the number of entries in kWords. The last word is cut off where n is
        // reached.
        for (const char* w = kWords[rng() % 12]; *w && v.size() < n; ++w) v.push_back((uint8_t)*w);
        break;
      case Kind::kBinary: {
        // Records with a counter, small numbers and a little noise, the way
        // tables in program files look.
        uint32_t r = rng();
        // The first two bytes are the record's own offset, low byte first: at offset 264 they are
        // 8 and 1.
        uint8_t rec[8] = {
            (uint8_t)v.size(), (uint8_t)(v.size() >> 8), 0, 0, (uint8_t)(r % 4), 0, (uint8_t)(r >> 8), 0xFF};
        for (uint8_t b : rec)
          if (v.size() < n) v.push_back(b);
        break;
      }
    }
  }
  return v;
}

inline std::string AsString(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }
inline std::vector<uint8_t> AsBytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

}  // namespace lztest
