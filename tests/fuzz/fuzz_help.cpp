// Help files: any text is read or refused without fault.
#include "fuzz.h"
#include "shell/help_internal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  w16::help::HelpFile file;
  w16::help::Parse(fuzz::Text(data, size), file);
  return 0;
}
