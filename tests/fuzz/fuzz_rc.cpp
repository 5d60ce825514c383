// The resource compiler on any script: compiled, or refused with an error
// (FILE(LINE): error: ...), never a crash, a stack overflow or memory
// exhausted.
#include <unistd.h>

#include <fstream>

#include "fuzz.h"
#include "rc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/w16-fuzz-rc-" + std::to_string(::getpid()) + ".rc";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write((const char*)data, (std::streamsize)size);
  }
  try {
    rc::Preprocessor pp({});
    pp.Run(path);
    rc::Script s = rc::Parse(pp.tokens(), pp);
    rc::Emit(s, "FUZZ", path);
  } catch (const rc::Error&) {
  }
  return 0;
}
