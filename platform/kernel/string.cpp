// ANSI string services: lstrcmp and friends, casing, character classes and
// the ANSI <-> OEM conversions.
#include <windows.h>

#include <array>
#include <cstdint>
#include <cstring>

#include "kernel/ansi.h"
#include "kernel/codepage.h"

namespace {

using uchar = unsigned char;

// Casing of the Windows 3.1 character set.
// Casing of the Windows 3.1 character set (kernel/ansi.h), on bytes. The
// sharp s and y diaeresis are small letters without a capital.
constexpr bool IsUpperByte(uchar c) { return w16::AnsiIsUpperChar(char(c)); }
constexpr bool IsLowerByte(uchar c) { return (c >= 'a' && c <= 'z') || (c >= 0xDF && c != 0xF7); }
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
    case 0xAA: return letter('a', c, false);                            // feminine ordinal
    case 0xBA: return letter('o', c, false);                            // masculine ordinal
    case 0x83: return letter('f', c, false);                            // f with hook
    case 0x8A: return letter('s', 0x9A, true);                          // S caron
    case 0x9A: return letter('s', 0x9A, false);
    case 0x8E: return letter('z', 0x9E, true);                          // Z caron
    case 0x9E: return letter('z', 0x9E, false);
    case 0x9F: return letter('y', 0xFF, true);                          // Y diaeresis
    case 0x8C: return pair('o', 'e', 0x9C, true);                       // OE
    case 0x9C: return pair('o', 'e', 0x9C, false);
    case 0xDF: return pair('s', 's', 0xDF, false);                      // sharp s
    case 0xC6: return pair('a', 'e', 0xE6, true);                       // AE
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

// ---------------------------------------------------------------------------
// OEM code page 437
// ---------------------------------------------------------------------------

// The Unicode characters of OEM bytes 0x80-0xFF.
constexpr uint16_t kOemUpper[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
};

uchar AnsiToOemByte(uchar c) {
  if (c < 0x80) return c;
  unsigned u = w16::AnsiToUnicode(c);
  for (int i = 0; i < 128; ++i)
    if (kOemUpper[i] == u) return uchar(0x80 + i);
  // No such character: the letter without its accent, else '?'.
  Element e[2];
  if (Elements(c, e) >= 1 && e[0].primary >= kLetterBase && e[0].primary < kLetterBase + 26) {
    char base = char('a' + (e[0].primary - kLetterBase));
    return uchar(e[0].tertiary ? base - 0x20 : base);
  }
  return '?';
}

uchar OemToAnsiByte(uchar c) {
  if (c < 0x80) return c;
  int a = w16::UnicodeToAnsi(kOemUpper[c - 0x80]);
  if (a > 0) return uchar(a);
  if (c == 0xB3 || c == 0xBA) return '|';
  if (c == 0xC4 || c == 0xCD) return '-';
  if (c >= 0xB4 && c <= 0xDA) return '+';
  return '_';
}

bool IsCharacterValue(const void* p) { return reinterpret_cast<uintptr_t>(p) < 0x10000; }

}  // namespace

namespace w16 {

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

int WINAPI lstrcmp(LPCSTR a, LPCSTR b) { return w16::AnsiCompare(a, b, false); }
int WINAPI lstrcmpi(LPCSTR a, LPCSTR b) { return w16::AnsiCompare(a, b, true); }

LPSTR WINAPI lstrcpy(LPSTR dst, LPCSTR src) {
  if (!dst) return dst;
  if (!src) src = "";
  std::memmove(dst, src, std::strlen(src) + 1);
  return dst;
}

LPSTR WINAPI lstrcpyn(LPSTR dst, LPCSTR src, int cChars) {
  if (!dst || cChars <= 0) return dst;
  if (!src) src = "";
  size_t n = 0;
  while (n + 1 < size_t(cChars) && src[n]) ++n;
  std::memmove(dst, src, n);
  dst[n] = 0;
  return dst;
}

LPSTR WINAPI lstrcat(LPSTR dst, LPCSTR src) {
  if (!dst) return dst;
  if (!src) src = "";
  std::memmove(dst + std::strlen(dst), src, std::strlen(src) + 1);
  return dst;
}

int WINAPI lstrlen(LPCSTR s) { return s ? int(std::strlen(s)) : 0; }

LPSTR WINAPI AnsiUpper(LPSTR s) {
  if (IsCharacterValue(s))
    return reinterpret_cast<LPSTR>(uintptr_t(UpperByte(uchar(reinterpret_cast<uintptr_t>(s) & 0xFF))));
  for (char* p = s; *p; ++p) *p = char(UpperByte(uchar(*p)));
  return s;
}

LPSTR WINAPI AnsiLower(LPSTR s) {
  if (IsCharacterValue(s))
    return reinterpret_cast<LPSTR>(uintptr_t(LowerByte(uchar(reinterpret_cast<uintptr_t>(s) & 0xFF))));
  for (char* p = s; *p; ++p) *p = char(LowerByte(uchar(*p)));
  return s;
}

// Windows 3.1 takes a length of 0 as 64 KB; here it converts nothing, so a
// zero length can never run past the caller's buffer.
UINT WINAPI AnsiUpperBuff(LPSTR s, UINT cb) {
  if (!s) return 0;
  for (UINT i = 0; i < cb; ++i) s[i] = char(UpperByte(uchar(s[i])));
  return cb;
}

UINT WINAPI AnsiLowerBuff(LPSTR s, UINT cb) {
  if (!s) return 0;
  for (UINT i = 0; i < cb; ++i) s[i] = char(LowerByte(uchar(s[i])));
  return cb;
}

LPSTR WINAPI AnsiNext(LPCSTR p) {
  if (!p) return nullptr;
  return const_cast<LPSTR>(*p ? p + 1 : p);
}

LPSTR WINAPI AnsiPrev(LPCSTR start, LPCSTR cur) {
  if (!cur) return nullptr;
  return const_cast<LPSTR>(cur > start ? cur - 1 : cur);
}

BOOL WINAPI IsCharAlpha(char c) { return IsUpperByte(uchar(c)) || IsLowerByte(uchar(c)); }
BOOL WINAPI IsCharAlphaNumeric(char c) { return IsCharAlpha(c) || (c >= '0' && c <= '9'); }
BOOL WINAPI IsCharUpper(char c) { return IsUpperByte(uchar(c)); }
BOOL WINAPI IsCharLower(char c) { return IsLowerByte(uchar(c)); }

int WINAPI AnsiToOem(LPCSTR src, LPSTR dst) {
  if (!src || !dst) return -1;
  for (;; ++src, ++dst) {
    uchar c = uchar(*src);
    *dst = char(AnsiToOemByte(c));
    if (!c) break;
  }
  return -1;
}

int WINAPI OemToAnsi(LPCSTR src, LPSTR dst) {
  if (!src || !dst) return -1;
  for (;; ++src, ++dst) {
    uchar c = uchar(*src);
    *dst = char(OemToAnsiByte(c));
    if (!c) break;
  }
  return -1;
}

void WINAPI AnsiToOemBuff(LPCSTR src, LPSTR dst, UINT cb) {
  if (!src || !dst) return;
  for (UINT i = 0; i < cb; ++i) dst[i] = char(AnsiToOemByte(uchar(src[i])));
}

void WINAPI OemToAnsiBuff(LPCSTR src, LPSTR dst, UINT cb) {
  if (!src || !dst) return;
  for (UINT i = 0; i < cb; ++i) dst[i] = char(OemToAnsiByte(uchar(src[i])));
}
