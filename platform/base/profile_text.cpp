#include "base/profile_text.h"

#include <cstddef>
#include <unordered_set>

namespace w16::profile {

namespace {

enum class Kind { Other, Section, Entry };

// One line of a profile text. Offsets are into the whole text.
struct Line {
  size_t begin = 0;       // first byte of the line
  size_t contentEnd = 0;  // first byte of its line end (== next when it has none)
  size_t next = 0;        // first byte of the following line
  Kind kind = Kind::Other;
  std::string_view name;   // section name or key, trimmed
  std::string_view value;  // entry value, trimmed, quotes still on
  size_t equals = 0;       // offset of an entry's "="
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

unsigned char Fold(unsigned char c) {
  if (c >= 'a' && c <= 'z') return (unsigned char)(c - 0x20);
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return (unsigned char)(c - 0x20);
  switch (c) {
    case 0x9A: return 0x8A;  // s with caron
    case 0x9C: return 0x8C;  // oe
    case 0x9E: return 0x8E;  // z with caron
    case 0xFF: return 0x9F;  // y with diaeresis
    default: return c;
  }
}

Line ParseLine(std::string_view text, size_t begin) {
  Line l;
  l.begin = begin;
  size_t p = begin;
  while (p < text.size() && text[p] != '\r' && text[p] != '\n') ++p;
  l.contentEnd = p;
  if (p < text.size()) p += (text[p] == '\r' && p + 1 < text.size() && text[p + 1] == '\n') ? 2 : 1;
  l.next = p;

  std::string_view s = text.substr(begin, l.contentEnd - begin);
  if (size_t nul = s.find('\0'); nul != std::string_view::npos) s = s.substr(0, nul);
  size_t lead = 0;
  while (lead < s.size() && IsBlank(s[lead])) ++lead;
  if (lead == s.size() || s[lead] == ';') return l;
  if (s[lead] == '[') {
    std::string_view name = s.substr(lead + 1);
    if (size_t close = name.find(']'); close != std::string_view::npos) name = name.substr(0, close);
    l.kind = Kind::Section;
    l.name = TrimBlanks(name);
    return l;
  }
  size_t eq = s.find('=');
  if (eq == std::string_view::npos) return l;
  l.kind = Kind::Entry;
  l.name = TrimBlanks(s.substr(0, eq));
  l.value = TrimBlanks(s.substr(eq + 1));
  l.equals = begin + eq;
  return l;
}

std::vector<Line> ParseLines(std::string_view text) {
  std::vector<Line> lines;
  for (size_t p = 0; p < text.size();) {
    lines.push_back(ParseLine(text, p));
    p = lines.back().next;
  }
  return lines;
}

// The lines of the first section called `section`: [first, last) are the
// indexes after its header. False when there is none.
bool FindSection(const std::vector<Line>& lines, std::string_view section, size_t& header, size_t& last) {
  section = TrimBlanks(section);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].kind != Kind::Section || !NamesEqual(lines[i].name, section)) continue;
    header = i;
    last = i + 1;
    while (last < lines.size() && lines[last].kind != Kind::Section) ++last;
    return true;
  }
  return false;
}

bool IsBlankLine(std::string_view text, const Line& l) {
  for (size_t p = l.begin; p < l.contentEnd; ++p)
    if (!IsBlank(text[p])) return false;
  return true;
}

std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

// The text without the lines marked in `drop`. A kept line that ends in a
// lone CR and comes to stand before a line starting with LF gets CR LF, or
// the two would read as one line end and the LF line would vanish.
std::string WithoutLines(std::string_view text, const std::vector<Line>& lines, const std::vector<bool>& drop) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    if (drop[i]) continue;
    const Line& l = lines[i];
    if (!out.empty() && out.back() == '\r' && l.begin < text.size() && text[l.begin] == '\n') out += '\n';
    out.append(text.substr(l.begin, l.next - l.begin));
  }
  return out;
}

std::string EntryLine(std::string_view key, std::string_view value) {
  std::string s(key);
  s += '=';
  s += value;
  s += "\r\n";
  return s;
}

}  // namespace

std::string FoldedName(std::string_view name) {
  std::string out(name);
  for (char& c : out) c = (char)Fold((unsigned char)c);
  return out;
}

bool NamesEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Fold((unsigned char)a[i]) != Fold((unsigned char)b[i])) return false;
  return true;
}

std::string_view TrimBlanks(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

bool FindValue(std::string_view text, std::string_view section, std::string_view key, std::string& value) {
  std::vector<Line> lines = ParseLines(text);
  size_t header, last;
  if (!FindSection(lines, section, header, last)) return false;
  key = TrimBlanks(key);
  for (size_t i = header + 1; i < last; ++i) {
    if (lines[i].kind == Kind::Entry && NamesEqual(lines[i].name, key)) {
      value = std::string(Unquote(lines[i].value));
      return true;
    }
  }
  return false;
}

bool SectionEntries(std::string_view text, std::string_view section,
                    std::vector<std::pair<std::string, std::string>>& entries) {
  entries.clear();
  std::vector<Line> lines = ParseLines(text);
  size_t header, last;
  if (!FindSection(lines, section, header, last)) return false;
  std::unordered_set<std::string> seen;
  for (size_t i = header + 1; i < last; ++i) {
    if (lines[i].kind != Kind::Entry || lines[i].name.empty()) continue;
    if (seen.insert(FoldedName(lines[i].name)).second)
      entries.emplace_back(std::string(lines[i].name), std::string(Unquote(lines[i].value)));
  }
  return true;
}

bool SectionKeys(std::string_view text, std::string_view section, std::vector<std::string>& keys) {
  keys.clear();
  std::vector<std::pair<std::string, std::string>> entries;
  if (!SectionEntries(text, section, entries)) return false;
  for (auto& e : entries) keys.push_back(std::move(e.first));
  return true;
}

std::vector<std::string> SectionNames(std::string_view text) {
  std::vector<std::string> names;
  std::unordered_set<std::string> seen;
  for (const Line& l : ParseLines(text)) {
    if (l.kind != Kind::Section || l.name.empty()) continue;
    if (seen.insert(FoldedName(l.name)).second) names.emplace_back(l.name);
  }
  return names;
}

std::string SetValue(std::string_view text, std::string_view section, std::string_view key, std::string_view value) {
  section = TrimBlanks(section);
  key = TrimBlanks(key);
  std::vector<Line> lines = ParseLines(text);
  size_t header, last;
  std::string out;
  if (!FindSection(lines, section, header, last)) {
    out.assign(text);
    if (!lines.empty()) {
      const Line& tail = lines.back();
      if (tail.contentEnd == tail.next) out += "\r\n";
      if (!IsBlankLine(text, tail)) out += "\r\n";
    }
    out += '[';
    out += section;
    out += "]\r\n";
    out += EntryLine(key, value);
    return out;
  }
  for (size_t i = header + 1; i < last; ++i) {
    const Line& l = lines[i];
    if (l.kind != Kind::Entry || !NamesEqual(l.name, key)) continue;
    out.assign(text.substr(0, l.equals + 1));
    out += value;
    out += "\r\n";
    out.append(text.substr(l.next));
    return out;
  }
  size_t after = header;
  for (size_t i = header + 1; i < last; ++i)
    if (!IsBlankLine(text, lines[i])) after = i;
  const Line& l = lines[after];
  out.assign(text.substr(0, l.next));
  if (l.contentEnd == l.next) out += "\r\n";
  out += EntryLine(key, value);
  out.append(text.substr(l.next));
  return out;
}

std::string DeleteKey(std::string_view text, std::string_view section, std::string_view key) {
  key = TrimBlanks(key);
  std::vector<Line> lines = ParseLines(text);
  size_t header, last;
  if (!FindSection(lines, section, header, last)) return std::string(text);
  std::vector<bool> drop(lines.size(), false);
  for (size_t i = header + 1; i < last; ++i) drop[i] = lines[i].kind == Kind::Entry && NamesEqual(lines[i].name, key);
  return WithoutLines(text, lines, drop);
}

std::string DeleteSection(std::string_view text, std::string_view section) {
  section = TrimBlanks(section);
  std::vector<Line> lines = ParseLines(text);
  std::vector<bool> drop(lines.size(), false);
  bool inside = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].kind == Kind::Section) inside = NamesEqual(lines[i].name, section);
    drop[i] = inside;
  }
  // A section at the end takes the blank lines before it along: SetValue
  // puts a new section there after a blank line, so that writing a section
  // and deleting it again gives the text back as it was.
  size_t first = lines.size();
  while (first > 0 && drop[first - 1]) --first;
  if (first < lines.size())
    for (; first > 0 && IsBlankLine(text, lines[first - 1]); --first) drop[first - 1] = true;
  return WithoutLines(text, lines, drop);
}

}  // namespace w16::profile
