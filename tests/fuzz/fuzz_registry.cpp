// The registration database's text: reading any text gives a tree whose
// text reads back as the same tree, and that text stays within a fixed
// multiple of the input however deep the keys it names: a line of n bytes
// makes at most kMaxKeyDepth keys, each written in at most 3n + 2 bytes (its
// path and value escaped, three bytes a byte, and the separators).
#include "fuzz.h"
#include "shell/registry_db.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  w16::shell::RegKey a, b;
  w16::shell::ParseDatabase(fuzz::Text(data, size), a);
  std::string once = w16::shell::FormatDatabase(a);
  if (once.size() > 100 + 4 * w16::shell::kMaxKeyDepth * size) __builtin_trap();
  w16::shell::ParseDatabase(once, b);
  if (w16::shell::FormatDatabase(b) != once) __builtin_trap();
  return 0;
}
