// The ANSI character rules every module uses (ansi.h): the dictionary
// order of lstrcmp and lstrcmpi, the casing tables of DOS names, mnemonics
// and line breaks.
#include "base/ansi.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace {

using uchar = unsigned char;

constexpr uchar UpperByte(uchar c) { return uchar(w16::AnsiUpperChar(char(c))); }
constexpr uchar LowerByte(uchar c) { return uchar(w16::AnsiLowerChar(char(c))); }

// ---------------------------------------------------------------------------
// Dictionary order
// ---------------------------------------------------------------------------

constexpr uint16_t kControlBase = 0x0001;
constexpr uint16_t kSymbolBase = 0x0100;
constexpr uint16_t kDigitBase = 0x0200;
constexpr uint16_t kLetterBase = 0x0300;

struct Element {
  uint16_t primary;
  uint16_t secondary;  // 0 for a plain character, else the accented form
  uint8_t tertiary;    // 1 for a capital
};

// The small base letter of an accented letter in 0xC0-0xFF (by its small
// form), or 0 when it is not a letter; '2' marks a two-letter form and
// 't' the thorn, which sorts after z.
constexpr char kHighLetterBase[32] = {
    'a', 'a', 'a', 'a', 'a', 'a', '2', 'c',  // E0-E7
    'e', 'e', 'e', 'e', 'i', 'i', 'i', 'i',  // E8-EF
    'd', 'n', 'o', 'o', 'o', 'o', 'o', 0,    // F0-F7
    'o', 'u', 'u', 'u', 'u', 'y', 't', 'y',  // F8-FF
};

// The collation elements of one byte (one, or two for sharp s, ae and oe).
constexpr int ComputeElements(uchar c, Element out[2]) {
  auto letter = [&](char base, uint16_t accent, bool capital) {
    out[0] = {uint16_t(kLetterBase + (base - 'a')), accent, uint8_t(capital)};
    return 1;
  };
  auto pair = [&](char first, char second, uint16_t accent, bool capital) {
    out[0] = {uint16_t(kLetterBase + (first - 'a')), accent, uint8_t(capital)};
    out[1] = {uint16_t(kLetterBase + (second - 'a')), accent, uint8_t(capital)};
    return 2;
  };
  if (c >= 'a' && c <= 'z') return letter(char(c), 0, false);
  if (c >= 'A' && c <= 'Z') return letter(char(c + 0x20), 0, true);
  if (c >= '0' && c <= '9') {
    out[0] = {uint16_t(kDigitBase + (c - '0')), 0, 0};
    return 1;
  }
  switch (c) {
    case 0xB9: out[0] = {uint16_t(kDigitBase + 1), c, 0}; return 1;  // superscript one
    case 0xB2: out[0] = {uint16_t(kDigitBase + 2), c, 0}; return 1;  // superscript two
    case 0xB3: out[0] = {uint16_t(kDigitBase + 3), c, 0}; return 1;  // superscript three
    case 0xAA: return letter('a', c, false);                         // feminine ordinal
    case 0xBA: return letter('o', c, false);                         // masculine ordinal
    case 0x83: return letter('f', c, false);                         // f with hook
    case 0x8A: return letter('s', 0x9A, true);                       // S caron
    case 0x9A: return letter('s', 0x9A, false);
    case 0x8E: return letter('z', 0x9E, true);  // Z caron
    case 0x9E: return letter('z', 0x9E, false);
    case 0x9F: return letter('y', 0xFF, true);     // Y diaeresis
    case 0x8C: return pair('o', 'e', 0x9C, true);  // OE
    case 0x9C: return pair('o', 'e', 0x9C, false);
    case 0xDF: return pair('s', 's', 0xDF, false);  // sharp s
    case 0xC6: return pair('a', 'e', 0xE6, true);   // AE
    case 0xE6: return pair('a', 'e', 0xE6, false);
    default: break;
  }
  if (c >= 0xC0 && c != 0xD7 && c != 0xF7) {
    uchar small = c | 0x20;
    char base = kHighLetterBase[small - 0xE0];
    if (base == 't') {
      out[0] = {uint16_t(kLetterBase + 26), 0, uint8_t(c < 0xE0)};
      return 1;
    }
    return letter(base, small, c < 0xE0);
  }
  bool control = c < 0x20 || c == 0x7F || c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
  out[0] = {uint16_t((control ? kControlBase : kSymbolBase) + c), 0, 0};
  return 1;
}

// The same for every byte, made at compile time: comparisons look up every
// byte of both strings, up to three times.
struct ElementTable {
  Element e[256][2] = {};
  int count[256] = {};
};

constexpr ElementTable MakeElementTable() {
  ElementTable t;
  for (int i = 0; i < 256; ++i) t.count[i] = ComputeElements(uchar(i), t.e[i]);
  return t;
}

constexpr ElementTable kElements = MakeElementTable();

inline int Elements(uchar c, Element out[2]) {
  out[0] = kElements.e[c][0];
  out[1] = kElements.e[c][1];
  return kElements.count[c];
}

// Walks the collation elements of a string.
class ElementStream {
 public:
  explicit ElementStream(const char* s) : p_(reinterpret_cast<const uchar*>(s ? s : "")) {}
  bool Next(Element& e) {
    if (pending_ < count_) {
      e = buf_[pending_++];
      return true;
    }
    if (*p_ == 0) return false;
    count_ = Elements(*p_++, buf_);
    pending_ = 1;
    e = buf_[0];
    return true;
  }

 private:
  const uchar* p_;
  Element buf_[2] = {};
  int count_ = 0;
  int pending_ = 0;
};

// Compares two strings on one weight of their elements.
template <class Weight>
int CompareLevel(const char* a, const char* b, Weight weight) {
  ElementStream sa(a), sb(b);
  for (;;) {
    Element ea{}, eb{};
    bool ha = sa.Next(ea), hb = sb.Next(eb);
    if (!ha || !hb) return ha == hb ? 0 : (ha ? 1 : -1);
    unsigned wa = weight(ea), wb = weight(eb);
    if (wa != wb) return wa < wb ? -1 : 1;
  }
}

}  // namespace

namespace w16 {

char AnsiBaseLetter(char c) {
  Element e[2];
  if (Elements(uchar(c), e) < 1 || e[0].primary < kLetterBase || e[0].primary >= kLetterBase + 26) return 0;
  char base = char('a' + (e[0].primary - kLetterBase));
  return e[0].tertiary ? char(base - 0x20) : base;
}

int AnsiCompare(const char* a, const char* b, bool ignoreCase) {
  // The bytes the strings share give the same elements on every level, so
  // the comparison starts where they part. There, two bytes of one element
  // each with different primary weights decide it at once.
  const uchar* pa = reinterpret_cast<const uchar*>(a ? a : "");
  const uchar* pb = reinterpret_cast<const uchar*>(b ? b : "");
  while (*pa && *pa == *pb) ++pa, ++pb;
  if (*pa == *pb) return 0;
  if (!*pa || !*pb) return *pa ? 1 : -1;
  if (kElements.count[*pa] == 1 && kElements.count[*pb] == 1 &&
      kElements.e[*pa][0].primary != kElements.e[*pb][0].primary)
    return kElements.e[*pa][0].primary < kElements.e[*pb][0].primary ? -1 : 1;
  a = reinterpret_cast<const char*>(pa);
  b = reinterpret_cast<const char*>(pb);
  if (int r = CompareLevel(a, b, [](const Element& e) { return unsigned(e.primary); })) return r;
  if (int r = CompareLevel(a, b, [](const Element& e) { return unsigned(e.secondary); })) return r;
  if (ignoreCase) return 0;
  if (int r = CompareLevel(a, b, [](const Element& e) { return unsigned(e.tertiary); })) return r;
  int r = std::strcmp(a ? a : "", b ? b : "");
  return r < 0 ? -1 : r > 0 ? 1 : 0;
}

namespace {

constexpr std::array<unsigned char, 256> MakeDosCase(bool upper) {
  std::array<unsigned char, 256> t{};
  for (int i = 0; i < 256; ++i) {
    uchar c = uchar(i);
    if (upper)
      t[i] = c == 0x9A ? 0x8A : c == 0x9C ? 0x8C : c == 0x9E ? 0x8E : c == 0xFF ? 0x9F : UpperByte(c);
    else
      t[i] = c == 0x8A ? 0x9A : c == 0x8C ? 0x9C : c == 0x8E ? 0x9E : c == 0x9F ? 0xFF : LowerByte(c);
  }
  return t;
}

}  // namespace

constinit const std::array<unsigned char, 256> kDosUpper = MakeDosCase(true);
constinit const std::array<unsigned char, 256> kDosLower = MakeDosCase(false);

char MnemonicOf(const std::string& text, size_t* shownAt) {
  for (size_t i = 0, shown = 0; i + 1 < text.size(); ++i, ++shown) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    if (shownAt) *shownAt = shown;
    return AnsiUpperChar(text[i + 1]);
  }
  return 0;
}

std::string WithoutPrefixes(const std::string& text, int* underlined) {
  std::string out;
  int underline = -1;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&') {
      if (i + 1 == text.size()) break;
      if (text[++i] != '&') underline = int(out.size());
    }
    out += text[i];
  }
  if (underlined) *underlined = underline;
  return out;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> out{""};
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out.emplace_back();
    } else {
      out.back() += c;
    }
  }
  return out;
}

}  // namespace w16
