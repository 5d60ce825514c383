// Tokens of the resource language and the C preprocessor lines it shares.
#include <cctype>

#include "rc.h"

namespace rc {
namespace {

// Splits one line of source text into tokens. Tokenize skips white space and picks the kind of
// token from its first character, handing quoted text to ReadString, which decodes the escapes and
// moves the shared index past the closing quote. Each token carries the file and line number the
// caller gave, so that later stages can report where it stood. Malformed strings and numbers throw
// Error, and no end token is added here.
bool IsIdentStart(char c) { return std::isalpha((unsigned char)c) || c == '_'; }
bool IsIdentChar(char c) { return std::isalnum((unsigned char)c) || c == '_'; }

// The -1 for other characters lets the digit loops test for >= 0 and stop.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes a string literal starting at line[i] == '"'; i ends after it.
std::string ReadString(const std::string& line, size_t& i, const std::string& file, int lineNo) {
  std::string s;
  ++i;
  for (;;) {
    if (i >= line.size()) throw Error(file, lineNo, "unterminated string");
    char c = line[i++];
    if (c == '"') {
      if (i < line.size() && line[i] == '"') {  // "" is a quote inside the string
        s += '"';
        ++i;
        continue;
      }
      return s;
    }
    if (c != '\\') {
      s += c;
      continue;
    }
    if (i >= line.size()) throw Error(file, lineNo, "unterminated string");
    char e = line[i++];
    switch (e) {
      case 'n': s += '\n'; break;
      case 't': s += '\t'; break;
      case 'r': s += '\r'; break;
      // In menu texts "\a" right-aligns what follows; the menu code reads
      // it as the byte 0x08, as the classic compilers wrote it.
      case 'a': s += '\x08'; break;
      case '\\': s += '\\'; break;
      case '"': s += '"'; break;
      case '\'': s += '\''; break;
      case 'x':
      case 'X': {
        // Takes two digits at most, so "\x414" is the byte 0x41 followed by the character 4.
        int v = 0, n = 0;
        while (n < 2 && i < line.size() && HexDigit(line[i]) >= 0) v = v * 16 + HexDigit(line[i++]), ++n;
        if (n == 0) throw Error(file, lineNo, "bad \\x escape in string");
        s += (char)v;
        break;
      }
      default:
        if (e >= '0' && e <= '7') {
          // The first digit is already read, so two more may follow: "\101" is 1*64 + 0*8 + 1 =
          // 65, while "\400" is 256 and fails.
          int v = e - '0', n = 1;
          while (n < 3 && i < line.size() && line[i] >= '0' && line[i] <= '7') v = v * 8 + (line[i++] - '0'), ++n;
          if (v > 255) throw Error(file, lineNo, "octal escape out of range in string");
          s += (char)v;
        } else {
          // Unknown escapes are kept as written.
          s += '\\';
          s += e;
        }
    }
  }
}

}  // namespace

std::vector<Token> Tokenize(const std::string& line, const std::string& file, int lineNo) {
  std::vector<Token> out;
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (std::isspace((unsigned char)c)) {
      ++i;
      continue;
    }
    Token t;
    t.file = file;
    t.line = lineNo;
    // Must come before the identifier test, which would otherwise take the L as a name. The prefix
    // is dropped.
    if (c == '"' || (c == 'L' && i + 1 < line.size() && line[i + 1] == '"')) {
      if (c == 'L') ++i;
      t.kind = Tok::String;
      t.text = ReadString(line, i, file, lineNo);
    } else if (IsIdentStart(c)) {
      size_t b = i;
      while (i < line.size() && IsIdentChar(line[i])) ++i;
      t.kind = Tok::Ident;
      t.text = line.substr(b, i - b);
    } else if (std::isdigit((unsigned char)c)) {
      size_t b = i;
      uint64_t v = 0;
      if (c == '0' && i + 1 < line.size() && (line[i + 1] == 'x' || line[i + 1] == 'X')) {
        i += 2;
        // Marks the first digit after 0x, so that a bare "0x" is caught when i has not moved.
        size_t d = i;
        while (i < line.size() && HexDigit(line[i]) >= 0) v = v * 16 + HexDigit(line[i++]);
        if (i == d) throw Error(file, lineNo, "bad number '" + line.substr(b, i - b) + "'");
      } else {
        while (i < line.size() && std::isdigit((unsigned char)line[i])) v = v * 10 + (line[i++] - '0');
      }
      while (i < line.size() && (line[i] == 'L' || line[i] == 'l' || line[i] == 'U' || line[i] == 'u')) {
        // The parser reads isLong to choose four bytes instead of two in RCDATA; a U suffix is
        // accepted without effect.
        if (line[i] == 'L' || line[i] == 'l') t.isLong = true;
        ++i;
      }
      // Without this, 12ab would split quietly into the number 12 and the name ab.
      if (i < line.size() && IsIdentChar(line[i]))
        throw Error(file, lineNo, "bad number '" + line.substr(b, i + 1 - b) + "'");
      if (v > 0xFFFFFFFFull) throw Error(file, lineNo, "number too large '" + line.substr(b, i - b) + "'");
      t.kind = Tok::Number;
      t.value = (int64_t)v;
      t.text = line.substr(b, i - b);
    } else {
      static const char* const kTwo[] = {"<<", ">>", "<=", ">=", "==", "!=", "&&", "||"};
      // Whatever is left becomes punctuation, one character long unless a pair in kTwo matches;
      // rejecting a stray character is up to the parser.
      t.kind = Tok::Punct;
      t.text = std::string(1, c);
      for (const char* p : kTwo)
        if (line.compare(i, 2, p) == 0) t.text = p;
      i += t.text.size();
    }
    out.push_back(std::move(t));
  }
  return out;
}

}  // namespace rc
