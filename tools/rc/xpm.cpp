// XPM 3 pictures in their C-array form: a header string "w h ncolors cpp",
// one string per colour ("KEY c #RRGGBB", "KEY c None" for transparent),
// then one string per row.
#include <strings.h>
#include <cctype>
#include <fstream>
#include <sstream>

#include "rc.h"

namespace rc {
namespace {

// Turns the text of an XPM picture into pixels and a transparency mask. ReadXpm loads the whole
// file and ReadLiterals reduces it to its string literals; from there only their order counts, and
// the C code around them is not checked. The colour strings become a map from pixel key to colour,
// with ParseColour reading each value, and the rows are then looked up in that map. Malformed
// input throws Error, so a caller gets a complete picture or none.
struct Literal {
  std::string text;
  int line;
};

// The string literals of the file in order, outside comments.
std::vector<Literal> ReadLiterals(const std::string& path, const std::string& s) {
  std::vector<Literal> out;
  int line = 1;
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == '\n')
      ++line;
    else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
      size_t e = s.find("*/", i + 2);
      if (e == std::string::npos) throw Error(path, line, "unterminated comment");
      // Newlines inside the comment still count, or errors for later literals would name the wrong
      // line.
      for (size_t k = i; k < e; ++k) line += s[k] == '\n';
      // Leaves i on the closing slash; the loop's own increment steps past it.
      i = e + 1;
    } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
      while (i + 1 < s.size() && s[i + 1] != '\n') ++i;
    } else if (c == '"') {
      std::string t;
      size_t k = i + 1;
      for (; k < s.size() && s[k] != '"'; ++k) {
        if (s[k] == '\n') throw Error(path, line, "unterminated string");
        // The backslash is dropped and the next character kept as it is, so an escaped quote does
        // not end the string and an escaped backslash is one character of a key.
        if (s[k] == '\\' && k + 1 < s.size()) ++k;
        t += s[k];
      }
      if (k >= s.size()) throw Error(path, line, "unterminated string");
      out.push_back({t, line});
      // Stays on the closing quote, so that the increment moves past it instead of opening another
      // string there.
      i = k;
    }
  }
  return out;
}

// Gives -1 for anything but a hex digit, which ParseColour uses to refuse a value.
int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = (char)std::tolower((unsigned char)c);
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// Colour names as X11 defines them (XPM is an X11 format).
const struct {
  const char* name;
  uint32_t rgb;
} kColourNames[] = {
    {"black", 0x000000},    {"white", 0xFFFFFF},    {"red", 0xFF0000},       {"green", 0x00FF00},
    {"blue", 0x0000FF},     {"yellow", 0xFFFF00},   {"cyan", 0x00FFFF},      {"magenta", 0xFF00FF},
    {"gray", 0xBEBEBE},     {"grey", 0xBEBEBE},     {"lightgray", 0xD3D3D3}, {"lightgrey", 0xD3D3D3},
    {"darkgray", 0xA9A9A9}, {"darkgrey", 0xA9A9A9}, {"navy", 0x000080},      {"maroon", 0xB03060},
    {"purple", 0xA020F0},   {"orange", 0xFFA500},   {"brown", 0xA52A2A},     {"silver", 0xC0C0C0},
};

// Parses a colour value; false for an unknown one. `transparent` is set
// for None.
bool ParseColour(std::string v, uint32_t& rgb, bool& transparent) {
  // Set before any return because the caller passes an uninitialised flag; rgb is written only on
  // success.
  transparent = false;
  if (strcasecmp(v.c_str(), "none") == 0) {
    transparent = true;
    rgb = 0;
    return true;
  }
  if (!v.empty() && v[0] == '#') {
    std::string h = v.substr(1);
    for (char c : h)
      if (Hex(c) < 0) return false;
    if (h.size() != 3 && h.size() != 6 && h.size() != 12) return false;
    // Digits per channel: 1, 2 or 4. #F80 gives 0xFF8800, and #12AB34CD56EF gives 0x123456.
    size_t per = h.size() / 3;
    uint32_t out = 0;
    for (int ch = 0; ch < 3; ++ch) {
      // Take the top 8 bits of each channel; #RGB doubles each digit.
      int a = Hex(h[ch * per]), b = per == 1 ? a : Hex(h[ch * per + 1]);
      out = out << 8 | (uint32_t)(a * 16 + b);
    }
    rgb = out;
    return true;
  }
  // Names match without regard to case or spaces, so "Light Gray" finds lightgray.
  std::string n;
  for (char c : v)
    if (c != ' ') n += (char)std::tolower((unsigned char)c);
  for (const auto& c : kColourNames)
    if (n == c.name) {
      rgb = c.rgb;
      return true;
    }
  return false;
}

bool IsColourKey(const std::string& w) { return w == "c" || w == "m" || w == "g" || w == "g4" || w == "s"; }

}  // namespace

Picture ReadXpm(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Error(path, 0, "cannot open the picture");
  std::ostringstream ss;
  ss << in.rdbuf();
  std::vector<Literal> lits = ReadLiterals(path, ss.str());
  if (lits.empty()) throw Error(path, 1, "not an XPM picture: no header string");

  Picture p;
  int ncolors = 0, cpp = 0;
  {
    std::istringstream h(lits[0].text);
    // Only the first four numbers are read; further words in the header are ignored. The limits
    // keep p.width * cpp at 65536 or less.
    if (!(h >> p.width >> p.height >> ncolors >> cpp) || p.width <= 0 || p.height <= 0 || ncolors <= 0 || cpp <= 0 ||
        cpp > 8 || p.width > 8192 || p.height > 8192)
      throw Error(path, lits[0].line, "bad XPM header '" + lits[0].text + "'");
  }
  if ((int)lits.size() < 1 + ncolors + p.height)
    throw Error(path, lits.back().line,
                "XPM picture ends early: it needs " + std::to_string(ncolors) + " colours and " +
                    std::to_string(p.height) + " rows");

  struct Entry {
    uint32_t rgb;
    bool transparent;
  };
  std::map<std::string, Entry> colours;
  for (int i = 1; i <= ncolors; ++i) {
    const Literal& l = lits[i];
    if ((int)l.text.size() < cpp) throw Error(path, l.line, "bad XPM colour line");
    // Cut by length, not at a blank, since a space may itself be a key: with cpp 1, "  c None" has
    // the key " ".
    std::string key = l.text.substr(0, cpp);
    std::istringstream ws(l.text.substr(cpp));
    std::vector<std::string> words;
    for (std::string w; ws >> w;) words.push_back(w);
    // Each key (c, m, g, g4, s) is followed by its value, which may be
    // several words ("light gray"). Colour displays read c first.
    std::map<std::string, std::string> values;
    // "c light gray m white" yields c = "light gray" and m = "white".
    for (size_t k = 0; k < words.size();) {
      if (!IsColourKey(words[k])) throw Error(path, l.line, "bad XPM colour line '" + l.text + "'");
      std::string kk = words[k++], v;
      while (k < words.size() && !IsColourKey(words[k])) v += (v.empty() ? "" : " ") + words[k++];
      if (v.empty()) throw Error(path, l.line, "XPM colour key '" + kk + "' without a value");
      values[kk] = v;
    }
    std::string v;
    // The s value is accepted above but not consulted here, so a line with nothing else is
    // refused.
    for (const char* pref : {"c", "g", "g4", "m"})
      if (values.count(pref)) {
        v = values[pref];
        break;
      }
    if (v.empty()) throw Error(path, l.line, "XPM colour line without a colour '" + l.text + "'");
    Entry e;
    if (!ParseColour(v, e.rgb, e.transparent)) throw Error(path, l.line, "unknown colour '" + v + "'");
    if (!colours.emplace(key, e).second) throw Error(path, l.line, "XPM colour key '" + key + "' defined twice");
  }

  p.pixels.resize((size_t)p.width * p.height);
  p.mask.assign(p.pixels.size(), 0);
  for (int y = 0; y < p.height; ++y) {
    const Literal& l = lits[1 + ncolors + y];
    // The exact length keeps every substr below within the row.
    if ((int)l.text.size() != p.width * cpp)
      throw Error(path, l.line,
                  "XPM row " + std::to_string(y + 1) + " has " + std::to_string(l.text.size()) +
                      " characters, expected " + std::to_string(p.width * cpp));
    for (int x = 0; x < p.width; ++x) {
      // With cpp 2, the pixel at x = 3 is characters 6 and 7.
      auto it = colours.find(l.text.substr((size_t)x * cpp, cpp));
      if (it == colours.end())
        throw Error(path, l.line, "XPM pixel key '" + l.text.substr((size_t)x * cpp, cpp) + "' has no colour");
      size_t i = (size_t)y * p.width + x;
      p.pixels[i] = it->second.rgb;
      // A transparent pixel has colour 0, the same as black; only the mask tells them apart.
      if (it->second.transparent) p.mask[i] = 1, p.anyTransparent = true;
    }
  }
  return p;
}

}  // namespace rc
