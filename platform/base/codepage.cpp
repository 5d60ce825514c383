/*
 * Converts text between code page 1252 and UTF-8 by way of Unicode code points. Only bytes 0x80 to
 * 0x9F need the table, as the others equal their code points. Towards UTF-8 nothing fails, while
 * the way back is strict and yields the whole text or none. ShowControls works on UTF-8 bytes
 * directly.
 */
#include "base/codepage.h"

namespace w16 {

namespace {
// 0x80..0x9F of code page 1252; 0 marks an unassigned byte.
const unsigned short k80[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

void PutUtf8(std::string& out, unsigned cp) {
  if (cp < 0x80) {
    out += (char)cp;
  } else if (cp < 0x800) {
    out += (char)(0xC0 | (cp >> 6));
    out += (char)(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += (char)(0xE0 | (cp >> 12));
    out += (char)(0x80 | ((cp >> 6) & 0x3F));
    out += (char)(0x80 | (cp & 0x3F));
  } else {
    out += (char)(0xF0 | (cp >> 18));
    out += (char)(0x80 | ((cp >> 12) & 0x3F));
    out += (char)(0x80 | ((cp >> 6) & 0x3F));
    out += (char)(0x80 | (cp & 0x3F));
  }
}
}  // namespace

unsigned AnsiToUnicode(unsigned char c) {
  if (c >= 0x80 && c < 0xA0) return k80[c - 0x80];
  return c;
}

int UnicodeToAnsi(unsigned cp) {
  // Code points 0x80 to 0x9F are left to the table search, which holds none of them, so U+0085
  // gives -1.
  if (cp < 0x80 || (cp >= 0xA0 && cp < 0x100)) return (int)cp;
  for (int i = 0; i < 32; ++i)
    if (k80[i] && k80[i] == cp) return 0x80 + i;
  return -1;
}

std::string AnsiToUtf8(const std::string& ansi) {
  std::string out;
  out.reserve(ansi.size());
  for (unsigned char c : ansi) {
    unsigned cp = AnsiToUnicode(c);
    // AnsiToUnicode returns 0 both for NUL and for unassigned bytes; testing c keeps a NUL as it
    // is and turns 0x81 into U+FFFD.
    PutUtf8(out, cp || !c ? cp : 0xFFFD);
  }
  return out;
}

bool Utf8ToAnsi(const std::string& utf8, std::string& ansi) {
  // Cleared before the input is read, so the two arguments must be different strings.
  ansi.clear();
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    unsigned char c = (unsigned char)utf8[i];
    unsigned cp;
    int n;
    if (c < 0x80) {
      cp = c;
      n = 1;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      n = 2;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      n = 3;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      n = 4;
    } else {
      return false;
    }
    if (i + n > utf8.size()) return false;
    for (int k = 1; k < n; ++k) {
      unsigned char d = (unsigned char)utf8[i + k];
      if ((d & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC, which
      // becomes byte 0x80 below.
      cp = (cp << 6) | (d & 0x3F);
    }
    // Reject over-long forms.
    if ((n == 2 && cp < 0x80) || (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000)) return false;
    // Surrogates and values above 0x10FFFF need no check of their own, since they have no ANSI
    // byte either.
    int a = UnicodeToAnsi(cp);
    if (a < 0) return false;
    out += (char)a;
    i += n;
  }
  ansi = std::move(out);
  return true;
}

std::string ShowControls(const std::string& utf8) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size(); ++i) {
    unsigned char c = (unsigned char)utf8[i];
    if ((c < 0x20 && c != '\t') || c == 0x7F) {
      out += '^';
      // Flipping bit 0x40 gives the caret letter: 0x1B becomes 0x5B "[", and 0x7F becomes 0x3F
      // "?".
      out += (char)(c ^ 0x40);
    } else if (c == 0xC2 && i + 1 < utf8.size() && (unsigned char)utf8[i + 1] >= 0x80 &&
               (unsigned char)utf8[i + 1] < 0xA0) {
      // U+0080..U+009F: the single-character forms of escape sequences.
      unsigned char low = (unsigned char)utf8[++i];
      // After a 0xC2 lead the second byte equals the code point, so its two hex digits can be
      // printed directly.
      out += "<U+00";
      out += kHex[low >> 4];
      out += kHex[low & 0x0F];
      out += '>';
    } else {
      out += (char)c;
    }
  }
  return out;
}

}  // namespace w16
