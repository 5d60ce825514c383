// Tandrel's mask lists: any text is taken, each mask a valid upper-case DOS
// name or mask and at most twenty of them, or refused (after its message)
// with the list as it was; a list taken, joined with commas again, reads
// back the same.
#include <cstring>
#include <string>

#include "fuzz.h"
#include "script_file.h"
#include "tandrel_context.h"

namespace {

std::string Joined(const char (*masks)[MASK_SIZE], short count) {
  std::string text;
  for (short i = 0; i < count; ++i) text += (i ? "," : "") + std::string(masks[i]);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::StartTandrel();
  std::string text = fuzz::Text(data, size);
  WORD list = size % 2;  // the include (0) or the exclude list (1)
  ResetSetup();
  const SetupRecord before = Setup;
  char(*masks)[MASK_SIZE] = list ? Setup.ExcludeMasks : Setup.IncludeMasks;
  short& count = list ? Setup.ExcludeCount : Setup.IncludeCount;
  if (!ParseMaskList(0, text.c_str(), list) || text.c_str()[0] == 0) {
    if (std::memcmp(&before, &Setup, sizeof Setup) != 0) __builtin_trap();
    return 0;
  }
  if (count < 0 || count > MAX_MASKS) __builtin_trap();
  for (short i = 0; i < count; ++i) {
    if (!ValidateFileName(0, masks[i])) __builtin_trap();
    for (const char* p = masks[i]; *p; ++p)
      if (*p >= 'a' && *p <= 'z') __builtin_trap();
  }
  const SetupRecord taken = Setup;
  std::string again = Joined(masks, count);
  if (!again.empty() && (!ParseMaskList(0, again.c_str(), list) || std::memcmp(&taken, &Setup, sizeof Setup) != 0))
    __builtin_trap();
  return 0;
}
