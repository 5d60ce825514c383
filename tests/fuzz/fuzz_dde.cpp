// Program Manager's DDE commands: any text is parsed or refused; what
// parses is written back in the quoted form a client sends and parses to
// the same commands.
#include "fuzz.h"
#include "shell/progman.h"

namespace {

std::string Quoted(const std::string& arg) {
  std::string out = "\"";
  for (char c : arg) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

std::string Written(const std::vector<w16::progman::Command>& commands) {
  std::string text;
  for (const w16::progman::Command& c : commands) {
    text += "[" + c.name;
    if (!c.args.empty()) {
      text += "(";
      for (size_t i = 0; i < c.args.size(); ++i) text += (i ? "," : "") + Quoted(c.args[i]);
      text += ")";
    }
    text += "]";
  }
  return text;
}

bool Same(const std::vector<w16::progman::Command>& a, const std::vector<w16::progman::Command>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].name != b[i].name || a[i].args != b[i].args) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<w16::progman::Command> commands, again;
  if (!w16::progman::ParseCommands(fuzz::Text(data, size), commands)) return 0;
  if (commands.empty()) __builtin_trap();
  for (const w16::progman::Command& c : commands)
    if (c.name.empty()) __builtin_trap();
  if (!w16::progman::ParseCommands(Written(commands), again) || !Same(commands, again)) __builtin_trap();
  return 0;
}
