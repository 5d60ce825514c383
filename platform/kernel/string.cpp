// ANSI string services: lstrcmp and friends, casing, character classes and
// the ANSI <-> OEM conversions.
#include <windows.h>

#include <array>
#include <cstdint>
#include <cstring>

#include "base/ansi.h"
#include "base/codepage.h"

namespace {

using uchar = unsigned char;

// Casing of the Windows 3.1 character set.
// Casing of the Windows 3.1 character set (base/ansi.h), on bytes. The
// sharp s and y diaeresis are small letters without a capital.
constexpr bool IsUpperByte(uchar c) { return w16::AnsiIsUpperChar(char(c)); }
// 0xF7 is left out because the division sign sits in the middle of the accented small letters.
// UpperByte decides separately what a letter's capital is, so a byte can be lower case here and
// still come back unchanged from it.
constexpr bool IsLowerByte(uchar c) { return (c >= 'a' && c <= 'z') || (c >= 0xDF && c != 0xF7); }
constexpr uchar UpperByte(uchar c) { return uchar(w16::AnsiUpperChar(char(c))); }
constexpr uchar LowerByte(uchar c) { return uchar(w16::AnsiLowerChar(char(c))); }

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

// Searches kOemUpper backwards: the index of the matching Unicode value plus 0x80 is the OEM byte.
// U+00E9 is found at index 2, so it becomes 0x82. ASCII passes through unchanged, including the
// zero byte that ends the loop in AnsiToOem.
uchar AnsiToOemByte(uchar c) {
  if (c < 0x80) return c;
  unsigned u = w16::AnsiToUnicode(c);
  for (int i = 0; i < 128; ++i)
    if (kOemUpper[i] == u) return uchar(0x80 + i);
  // No such character: the letter without its accent, else '?'.
  char base = w16::AnsiBaseLetter(char(c));
  return base ? uchar(base) : uchar('?');
}

// Bytes from 0x80 index kOemUpper directly; a character that the ANSI set lacks is replaced by a
// look-alike, so a round trip through both conversions can lose information.
uchar OemToAnsiByte(uchar c) {
  if (c < 0x80) return c;
  int a = w16::UnicodeToAnsi(kOemUpper[c - 0x80]);
  if (a > 0) return uchar(a);
  if (c == 0xB3 || c == 0xBA) return '|';
  // The straight lines must be tested before the range below, since 0xBA, 0xC4 and 0xCD all lie
  // inside 0xB4-0xDA and would otherwise turn into '+' like the corners and junctions.
  if (c == 0xC4 || c == 0xCD) return '-';
  if (c >= 0xB4 && c <= 0xDA) return '+';
  return '_';
}

// AnsiUpper and AnsiLower accept either a string or a single character passed in the pointer
// itself. Values below 0x10000 count as characters, null among them, so such a value is never
// dereferenced.
bool IsCharacterValue(const void* p) { return reinterpret_cast<uintptr_t>(p) < 0x10000; }

}  // namespace

int WINAPI lstrcmp(LPCSTR a, LPCSTR b) { return w16::AnsiCompare(a, b, false); }
int WINAPI lstrcmpi(LPCSTR a, LPCSTR b) { return w16::AnsiCompare(a, b, true); }

LPSTR WINAPI lstrcpy(LPSTR dst, LPCSTR src) {
  if (!dst) return dst;
  if (!src) src = "";
  // The count includes the terminator, and memmove allows the two strings to overlap. The caller
  // must provide room for the whole source.
  std::memmove(dst, src, std::strlen(src) + 1);
  return dst;
}

LPSTR WINAPI lstrcpyn(LPSTR dst, LPCSTR src, int cChars) {
  // A count of zero or less leaves dst untouched, without even a terminator; it also keeps a
  // negative count from becoming huge in the size_t cast below.
  if (!dst || cChars <= 0) return dst;
  if (!src) src = "";
  size_t n = 0;
  while (n + 1 < size_t(cChars) && src[n]) ++n;
  // n stops at cChars - 1 to leave room for the terminator: "hello" with cChars 4 gives n = 3 and
  // the result "hel".
  std::memmove(dst, src, n);
  dst[n] = 0;
  return dst;
}

LPSTR WINAPI lstrcat(LPSTR dst, LPCSTR src) {
  if (!dst) return dst;
  if (!src) src = "";
  // Both lengths are measured before any byte moves, so appending a string to itself works given
  // the room: "ab" becomes "abab".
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
  // Exactly cb bytes are converted; a zero byte does not end the run.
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
  // At the terminator the pointer stays where it is, so repeated calls cannot step past the end of
  // the string.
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
    // The source byte is saved before the write, so src and dst may be the same buffer and the end
    // test still sees the original byte.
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
