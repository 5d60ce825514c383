// mimeapps.list edited for an association, on any text: the result does
// not depend on the pieces the text comes in, editing it again changes
// nothing, every line that is not the type's is kept in order (the missing
// sections added at the end), and each section's first line of the type
// lists the launcher first.
#include <string_view>
#include <vector>

#include "fuzz.h"
#include "shell/mime_text.h"

namespace {

const std::string kType = "application/x-win16-smp", kId = "win16-open-smp.desktop";
const std::string kSections[2] = {"[Default Applications]", "[Added Associations]"};

std::string Edit(std::string_view text, size_t piece) {
  std::string out;
  w16::shell::MimeAppsEdit edit(kType, kId, [&](std::string_view t) {
    out.append(t);
    return 0;
  });
  for (size_t i = 0; i < text.size(); i += piece) edit.Text(text.substr(i, piece));
  if (edit.End() != 0) __builtin_trap();
  return out;
}

std::string_view Trimmed(std::string_view s) {
  size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
  return a == std::string_view::npos ? std::string_view() : s.substr(a, b - a + 1);
}

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (size_t i = 0; i < text.size();) {
    size_t j = text.find('\n', i);
    if (j == std::string_view::npos) j = text.size();
    lines.push_back(text.substr(i, j - i));
    i = j + 1;
  }
  return lines;
}

bool OfType(std::string_view line) {
  size_t eq = line.find('=');
  return eq != std::string_view::npos && Trimmed(line.substr(0, eq)) == kType;
}

// The lines that an edit keeps as they are: not blank, not the type's.
std::vector<std::string_view> Kept(const std::vector<std::string_view>& lines) {
  std::vector<std::string_view> kept;
  for (std::string_view l : lines)
    if (!Trimmed(l).empty() && !OfType(l)) kept.push_back(l);
  return kept;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text = fuzz::Text(data, size);
  std::string out = Edit(text, text.size() + 1);
  if (Edit(text, 1 + (size ? data[0] % 61 : 0)) != out || Edit(out, 4096) != out) __builtin_trap();

  std::vector<std::string_view> in = Lines(text), lines = Lines(out);
  std::vector<std::string_view> expected = Kept(in);
  for (const std::string& s : kSections) {
    bool had = false;
    for (std::string_view l : in) had = had || Trimmed(l) == s;
    if (!had) expected.push_back(s);
  }
  if (Kept(lines) != expected) __builtin_trap();

  for (const std::string& s : kSections) {
    size_t i = 0;
    while (i < lines.size() && Trimmed(lines[i]) != s) ++i;
    bool listed = false;
    for (++i; i < lines.size() && !listed; ++i) {
      std::string_view t = Trimmed(lines[i]);
      if (!t.empty() && t[0] == '[') break;
      if (OfType(lines[i])) {
        if (lines[i].substr(0, kType.size() + kId.size() + 2) != kType + "=" + kId + ";") __builtin_trap();
        listed = true;
      }
    }
    if (!listed) __builtin_trap();
  }
  return 0;
}
