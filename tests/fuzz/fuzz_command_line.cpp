// The platform options: any argument vector (NUL-separated in the input)
// is taken or refused with a message.
#include <vector>

#include "fuzz.h"
#include "startup/run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string all = fuzz::Text(data, size);
  std::vector<std::string> args = {"fuzz"};
  for (size_t i = 0; i <= all.size();) {
    size_t j = all.find('\0', i);
    if (j == std::string::npos) j = all.size();
    args.push_back(all.substr(i, j - i));
    i = j + 1;
  }
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  w16::ParsedCommandLine r = w16::ParseCommandLine((int)args.size(), argv.data());
  if (r.exitNow && r.output.empty()) __builtin_trap();
  return 0;
}
