#include "user/dump.h"

#include <algorithm>

#include "kernel/codepage.h"

namespace w16::dump {

std::string Quote(const std::string& ansi) {
  std::string out = "\"";
  for (char c : AnsiToUtf8(ansi)) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      default: out += c;
    }
  }
  out += '"';
  return out;
}

namespace {
void FormatWindow(const Window& w, int depth, std::string& out) {
  out.append((size_t)depth * 2, ' ');
  out += w.className + " " + Quote(w.text) + " id=" + std::to_string(w.id) + " " + std::to_string(w.x) + "," +
         std::to_string(w.y) + " " + std::to_string(w.width) + "x" + std::to_string(w.height);
  if (w.hidden) out += " hidden";
  if (w.disabled) out += " disabled";
  if (w.focus) out += " focus";
  if (w.active) out += " active";
  if (w.checked) out += " checked";
  if (w.isListBox) {
    out += " items:";
    for (const std::string& item : w.items) out += " " + Quote(item);
  }
  out += '\n';
  for (const Window& c : w.children) FormatWindow(c, depth + 1, out);
}
}  // namespace

std::string Format(const std::vector<Window>& topLevel, std::vector<TextRun> runs) {
  std::string out;
  for (const Window& w : topLevel) FormatWindow(w, 0, out);
  out += "screen text:\n";
  std::stable_sort(runs.begin(), runs.end(), [](const TextRun& a, const TextRun& b) {
    return a.y != b.y ? a.y < b.y : a.x < b.x;
  });
  for (const TextRun& r : runs) out += std::to_string(r.y) + " " + std::to_string(r.x) + " " + Quote(r.text) + "\n";
  return out;
}

}  // namespace w16::dump
