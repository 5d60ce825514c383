// Runs a fuzz target once on each file named on the command line (the
// corpus), for machines without libFuzzer.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz.h"

int main(int argc, char** argv) {
  int runs = 0;
  for (int i = 1; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    if (!in) continue;
    std::vector<char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput((const uint8_t*)data.data(), data.size());
    ++runs;
  }
  std::printf("%s: %d inputs replayed\n", argc > 0 ? argv[0] : "fuzz", runs);
  return 0;
}
