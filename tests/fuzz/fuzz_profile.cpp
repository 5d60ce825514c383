// Profile texts: every reader and writer of profile_text on any text, with
// a section, key and value taken from the input; a value set is read back.
#include "base/profile_text.h"
#include "fuzz.h"

namespace p = w16::profile;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string all = fuzz::Text(data, size);
  std::string text = fuzz::Piece(all, 0), section = fuzz::Piece(all, 1), key = fuzz::Piece(all, 2),
              value = fuzz::Piece(all, 3);
  std::string v;
  std::vector<std::string> keys;
  p::FindValue(text, section, key, v);
  p::SectionKeys(text, section, keys);
  p::SectionNames(text);
  p::DeleteKey(text, section, key);
  p::DeleteSection(text, section);
  // What the profile writer lets through: names without line breaks, "]"
  // in sections, "=" in keys; values without line breaks.
  bool writable = section.find_first_of("\r\n]") == std::string::npos &&
                  key.find_first_of("\r\n=") == std::string::npos && value.find_first_of("\r\n") == std::string::npos;
  std::string_view k = p::TrimBlanks(key), s = p::TrimBlanks(section);
  if (writable && !k.empty() && !s.empty() && k[0] != '[' && k[0] != ';' && s.find('\0') == std::string::npos &&
      k.find('\0') == std::string::npos && value.find('\0') == std::string::npos) {
    std::string updated = p::SetValue(text, section, key, value), back;
    std::string_view trimmed = p::TrimBlanks(value);
    bool quoted = trimmed.size() >= 2 && (trimmed[0] == '"' || trimmed[0] == '\'') && trimmed.back() == trimmed[0];
    if (!quoted && (!p::FindValue(updated, section, key, back) || back != trimmed)) __builtin_trap();
  }
  return 0;
}
