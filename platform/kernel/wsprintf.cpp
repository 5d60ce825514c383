// wsprintf and wvsprintf: the formatter of the Windows 3.1 user interface,
// a small subset of printf with 16-bit int arguments unless 'l' is given.
#include <windows.h>

#include <cstdint>
#include <cstring>

namespace {

// Writes into the caller's buffer, never past WSPRINTF_MAX bytes
// (terminator included); what does not fit is dropped.
class Output {
 public:
  explicit Output(char* buf) : buf_(buf) {}
  void Put(char c) {
    if (len_ < WSPRINTF_MAX - 1) buf_[len_++] = c;
  }
  void Put(const char* s, size_t n) {
    for (size_t i = 0; i < n; ++i) Put(s[i]);
  }
  void Pad(char c, int n) {
    for (int i = 0; i < n; ++i) Put(c);
  }
  int Finish() {
    buf_[len_] = 0;
    return int(len_);
  }

 private:
  char* buf_;
  size_t len_ = 0;
};

struct Spec {
  bool left = false;  // '-'
  bool zero = false;  // '0'
  bool alt = false;   // '#'
  int width = 0;
  int precision = -1;   // -1: none
  bool isLong = false;  // 'l'
};

// Lays out a field: `prefix`, `zeros` zeros, then `body`, padded to the
// spec's width with blanks (or with zeros after the prefix when zeroPad).
void Field(Output& out, const Spec& spec, const char* prefix, int zeros, const char* body, size_t bodyLen,
           bool zeroPad = false) {
  size_t prefixLen = std::strlen(prefix);
  long fill = long(spec.width) - long(prefixLen + bodyLen) - zeros;
  if (fill < 0) fill = 0;
  if (!spec.left && !zeroPad) out.Pad(' ', int(fill));
  out.Put(prefix, prefixLen);
  if (!spec.left && zeroPad) out.Pad('0', int(fill));
  out.Pad('0', zeros);
  out.Put(body, bodyLen);
  if (spec.left) out.Pad(' ', int(fill));
}

void Number(Output& out, const Spec& spec, uint32_t magnitude, bool negative, unsigned base, bool upper) {
  const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  char tmp[16];
  int n = 0;
  do {
    tmp[sizeof tmp - 1 - n++] = digits[magnitude % base];
    magnitude /= base;
  } while (magnitude);
  const char* body = tmp + sizeof tmp - n;
  // The precision is the least number of digits.
  int zeros = spec.precision > n ? spec.precision - n : 0;
  const char* prefix = negative ? "-" : "";
  if (spec.alt && base == 16 && !(n == 1 && body[0] == '0')) prefix = upper ? "0X" : "0x";
  // As in C, the '0' flag gives way to '-' and to a precision.
  Field(out, spec, prefix, zeros, body, size_t(n), spec.zero && !spec.left && spec.precision < 0);
}

int ReadNumber(const char*& f) {
  int v = 0;
  while (*f >= '0' && *f <= '9') {
    if (v < 10000) v = v * 10 + (*f - '0');
    ++f;
  }
  return v;
}

}  // namespace

int WINAPI wvsprintf(LPSTR lpszOutput, LPCSTR lpszFormat, va_list args) {
  if (!lpszOutput) return 0;
  Output out(lpszOutput);
  const char* f = lpszFormat ? lpszFormat : "";
  while (*f) {
    if (*f != '%') {
      out.Put(*f++);
      continue;
    }
    ++f;
    Spec spec;
    for (;; ++f) {
      if (*f == '-')
        spec.left = true;
      else if (*f == '0')
        spec.zero = true;
      else if (*f == '#')
        spec.alt = true;
      else
        break;
    }
    spec.width = ReadNumber(f);
    if (*f == '.') {
      ++f;
      spec.precision = ReadNumber(f);
    }
    if (*f == 'l' || *f == 'L') {
      spec.isLong = true;
      ++f;
    } else if (*f == 'h' || *f == 'H') {
      ++f;
    }
    char conv = *f;
    if (!conv) break;
    ++f;
    switch (conv) {
      case 'd':
      case 'i': {
        int v = va_arg(args, int);
        int32_t value = spec.isLong ? int32_t(v) : int32_t(int16_t(v));
        uint32_t magnitude = value < 0 ? uint32_t(0) - uint32_t(value) : uint32_t(value);
        Number(out, spec, magnitude, value < 0, 10, false);
        break;
      }
      case 'u':
      case 'x':
      case 'X': {
        unsigned v = va_arg(args, unsigned);
        uint32_t value = spec.isLong ? uint32_t(v) : uint32_t(uint16_t(v));
        Number(out, spec, value, false, conv == 'u' ? 10 : 16, conv == 'X');
        break;
      }
      case 'c': {
        char c = char(va_arg(args, int));
        Field(out, spec, "", 0, &c, c ? 1 : 0);
        break;
      }
      case 's': {
        const char* s = va_arg(args, const char*);
        if (!s) s = "(null)";
        size_t n = 0;
        while (s[n] && (spec.precision < 0 || n < size_t(spec.precision))) ++n;
        Field(out, spec, "", 0, s, n);
        break;
      }
      default:  // "%%" and unknown letters: the letter itself
        out.Put(conv);
        break;
    }
  }
  return out.Finish();
}

int CDECL wsprintf(LPSTR lpszOutput, LPCSTR lpszFormat, ...) {
  va_list args;
  va_start(args, lpszFormat);
  int n = wvsprintf(lpszOutput, lpszFormat, args);
  va_end(args);
  return n;
}
