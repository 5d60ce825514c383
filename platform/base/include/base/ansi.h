// ANSI (code page 1252) character services shared by the layer's modules:
// the dictionary order of lstrcmp/lstrcmpi (list boxes sort with it) and
// the Windows 3.1 casing of single characters, and the splitting of texts
// into lines.
#pragma once
#include <array>
#include <string>
#include <vector>

namespace w16 {

// The lstrcmp order (ignoreCase false) or the lstrcmpi order (true):
// -1, 0 or 1. Null pointers count as empty strings.
//
// Each character has three weights. The first orders control characters,
// then blanks, punctuation and symbols, then digits, then letters; accented
// forms share their base letter's first weight (sharp s, ae and oe count as
// two letters: ss, ae, oe). The second weight tells accents apart and the
// third case (small before capital). Whole strings are compared on the
// first weights, then on the second, then on the third, so "Aa" < "ab" and
// "ea" < "\xE9""b". The characters 0x8A-0x9F that later versions of code
// page 1252 added (S, Z, OE and Y with marks) sort beside their base
// letters too, though they are not cased (see AnsiUpperChar).
int AnsiCompare(const char* a, const char* b, bool ignoreCase);

// The letter a character sorts as, without its accent ("\xE9" gives 'e',
// "\xC9" 'E'; sharp s, ae and oe give their first letter), or 0 for one
// that does not sort as a letter from a to z (digits, symbols, the thorn).
char AnsiBaseLetter(char c);

// The layer's two casing rules live here, side by side:
//
// Windows 3.1 casing (AnsiUpper, AnsiLower, lstrcmpi, mnemonics): a-z and
// 0xE0-0xFE (except 0xF7) pair with the characters 0x20 below them;
// everything else is returned unchanged. The letters that later versions
// of code page 1252 put at 0x8A-0x9F are not cased, as Windows 3.1's
// character set had none there.
// They are written out here so that a tool built without the layer (the
// resource compiler) cases as the layer does.
constexpr bool AnsiIsUpperChar(char c) {
  unsigned char u = (unsigned char)c;
  return (u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7);
}
constexpr char AnsiUpperChar(char c) {
  unsigned char u = (unsigned char)c;
  return (u >= 'a' && u <= 'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7) ? char(u - 0x20) : c;
}
constexpr char AnsiLowerChar(char c) { return AnsiIsUpperChar(c) ? char((unsigned char)c + 0x20) : c; }

// A copy of a text lowered character by character with AnsiLowerChar: the
// one rule for every comparison of texts that ignores case (keywords,
// answers, labels, names the user types).
inline std::string AnsiLowerText(std::string s) {
  for (char& c : s) c = AnsiLowerChar(c);
  return s;
}

// DOS file-name casing: the Windows 3.1 rule plus the four of those later
// letters that have both forms (0x9A -> 0x8A s caron, 0x9C -> 0x8C oe,
// 0x9E -> 0x8E z caron, 0xFF -> 0x9F y diaeresis). DOS names are stored and
// compared upper-cased with it, so that a host name spelt with either form
// of such a letter is one DOS name, as a case-insensitive host file system
// would have it.
// Both come from tables made at compile time, as names are cased a
// character at a time, many times over.
extern const std::array<unsigned char, 256> kDosUpper, kDosLower;
inline char DosUpperChar(char c) { return char(kDosUpper[(unsigned char)c]); }
// Its inverse, for the lower-case host names the layer gives new files.
inline char DosLowerChar(char c) { return char(kDosLower[(unsigned char)c]); }
inline std::string DosLowerText(std::string s) {
  for (char& c : s) c = DosLowerChar(c);
  return s;
}

// The mnemonic of a control, button or menu text: the character after the
// first single "&" ("&&" is a plain "&"), upper-cased as AnsiUpperChar
// does; 0 when there is none. `shownAt`, when given, receives its index in
// the text as shown (without the "&" marks).
char MnemonicOf(const std::string& text, size_t* shownAt = nullptr);

// A control, button or menu text as DrawText shows it: "&x" shows x
// underlined, "&&" shows "&", and a lone "&" at the end shows nothing.
// `underlined`, when given, receives the index in the result of the
// underlined character (the last one marked), or -1.
std::string WithoutPrefixes(const std::string& text, int* underlined = nullptr);

// The lines of a text as message boxes and static texts break it: at CR,
// CR LF and LF. An empty text is one empty line.
std::vector<std::string> SplitLines(const std::string& text);

}  // namespace w16
