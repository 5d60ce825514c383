// Odd DOS paths: resolved, opened, listed and made on the memory file
// system of one context, without fault.
#include <dos.h>

#include "base/context.h"
#include "dos/services.h"
#include "fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static w16::Context* ctx = [] {
    w16::Options o;
    o.memoryFileSystem = true;
    return new w16::Context(o);
  }();
  (void)ctx;
  std::string all = fuzz::Text(data, size);
  std::string path = fuzz::Piece(all, 0), other = fuzz::Piece(all, 1);
  w16::dos::FullPath(path);
  int h = -1;
  if (_dos_creat(path.c_str(), 0, &h) == 0) _dos_close(h);
  if (_dos_open(path.c_str(), O_RDONLY, &h) == 0) _dos_close(h);
  struct find_t f;
  if (_dos_findfirst(path.c_str(), _A_SUBDIR | _A_HIDDEN, &f) == 0)
    while (_dos_findnext(&f) == 0) {
    }
  _mkdir(path.c_str());
  _rename(path.c_str(), other.c_str());
  _unlink(other.c_str());
  _rmdir(path.c_str());
  _chdir(path.c_str());
  return 0;
}
