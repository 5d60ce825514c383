// LZRead and LZSeek on a file of the memory file system: any sequence of
// reads and seeks on a sound compressed file gives the bytes of the one
// expansion of the whole at the position asked; on any file, damaged or
// not, a read gives at most what was asked or an error code.
//
// The input: a count k, k bytes of operations, then the file. A file
// without the SZDD signature is compressed first when the first operation
// says so, and then perhaps damaged at one byte.
#include <lzexpand.h>
#include <windows.h>

#include <cstring>
#include <vector>

#include "dos/memory_fs.h"
#include "dos/services.h"
#include "fuzz.h"
#include "fuzz_context.h"
#include "lzexpand/szdd.h"

namespace sz = w16::szdd;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::MemoryContext();
  if (size == 0) return 0;
  const size_t k = std::min<size_t>(data[0], size - 1);
  const std::vector<uint8_t> ops(data + 1, data + 1 + k);
  std::vector<uint8_t> file(data + 1 + k, data + size);
  if (!ops.empty() && (ops[0] & 1) && sz::ParseHeader(file.data(), file.size(), nullptr) == sz::HeaderKind::kPlain) {
    std::vector<uint8_t> packed;
    sz::Compress(file.data(), file.size(), 'T', packed);
    if (ops[0] & 2) packed[(ops[0] * 131u) % packed.size()] ^= (uint8_t)(ops[0] | 1);
    file.swap(packed);
  }
  std::vector<uint8_t> expected;
  const sz::ExpandResult kind = sz::Expand(file.data(), file.size(), expected);

  w16::dos::MemoryFs()->AddFile("C:\\F.DA_", std::string(file.begin(), file.end()));
  OFSTRUCT of;
  HFILE dos = OpenFile("C:\\F.DA_", &of, OF_READ);
  if (dos == HFILE_ERROR) __builtin_trap();
  HFILE lz = LZInit(dos);
  if (lz < 0) {
    // Only a damaged header or another mode is refused.
    if (kind != sz::ExpandResult::kDamaged && kind != sz::ExpandResult::kUnknownMode) __builtin_trap();
    _lclose(dos);
    return 0;
  }
  // Exact for a sound compressed file; a plain file reads as DOS reads it.
  const bool exact = kind == sz::ExpandResult::kExpanded;
  const long length = (long)expected.size();
  long pos = 0;
  std::vector<uint8_t> buf(4096);
  for (size_t i = 1; i < ops.size(); ++i) {
    const uint8_t op = ops[i];
    if (op % 4 == 3 && i + 1 < ops.size()) {
      const int origin = (op >> 2) % 4;  // 3 is not an origin
      const long offset = ((long)ops[++i] - 128) * ((op >> 4) + 1) * 37;
      LONG got = LZSeek(lz, offset, origin);
      if (exact) {
        long base = origin == 0 ? 0 : origin == 1 ? pos : length;
        long to = base + offset;
        bool inside = origin < 3 && to >= 0 && to <= length;
        if (got != (inside ? to : LZERROR_BADVALUE)) __builtin_trap();
        if (inside) pos = to;
      }
    } else {
      const int n = (int)((op * 53u) % buf.size());
      int got = LZRead(lz, buf.data(), n);
      if (got > n) __builtin_trap();
      if (exact) {
        long want = std::min<long>(n, length - pos);
        if (got != want || (want > 0 && std::memcmp(buf.data(), expected.data() + pos, (size_t)want) != 0))
          __builtin_trap();
        pos += want;
      }
    }
  }
  LZClose(lz);
  return 0;
}
