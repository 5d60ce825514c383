// Automation scripts: any text is read or refused with a line and reason.
#include "fuzz.h"
#include "user/automation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<w16::automation::Step> steps;
  int line = 0;
  std::string error;
  if (!w16::automation::ParseScript(fuzz::Text(data, size), steps, line, error) && (line < 0 || error.empty()))
    __builtin_trap();
  return 0;
}
