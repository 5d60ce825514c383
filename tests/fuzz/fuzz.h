// One fuzz target: libFuzzer calls LLVMFuzzerTestOneInput with each input;
// the replay driver (replay_main.cpp) calls it once per file named on its
// command line, where libFuzzer is not available.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fuzz {

inline std::string Text(const uint8_t* data, size_t size) { return std::string((const char*)data, size); }

// The input cut at its first NUL bytes into pieces, for targets that take
// several texts (a name and a file, say); missing pieces are empty.
inline std::string Piece(const std::string& all, int n) {
  size_t start = 0;
  for (int i = 0; i < n; ++i) {
    start = all.find('\0', start);
    if (start == std::string::npos) return "";
    ++start;
  }
  size_t end = all.find('\0', start);
  return all.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace fuzz
