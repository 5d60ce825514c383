// The registration database's text: reading any text gives a tree whose
// text reads back as the same tree.
#include "fuzz.h"
#include "shell/registry_db.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  w16::shell::RegKey a, b;
  w16::shell::ParseDatabase(fuzz::Text(data, size), a);
  std::string once = w16::shell::FormatDatabase(a);
  w16::shell::ParseDatabase(once, b);
  if (w16::shell::FormatDatabase(b) != once) __builtin_trap();
  return 0;
}
