// Code page 1252 (the programs' ANSI texts) and UTF-8 (the host's names,
// titles and clipboard).
#pragma once
#include <string>

namespace w16 {

// Every byte of code page 1252 converted; the five unassigned bytes
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) become U+FFFD.
std::string AnsiToUtf8(const std::string& ansi);
// False when the text is not valid UTF-8 or holds a character that code
// page 1252 cannot represent; then `ansi` is left empty.
bool Utf8ToAnsi(const std::string& utf8, std::string& ansi);
// The Unicode code point of an ANSI byte (0 for unassigned bytes other than NUL).
unsigned AnsiToUnicode(unsigned char c);
// The ANSI byte of a code point, or -1.
int UnicodeToAnsi(unsigned cp);

// A UTF-8 text as a terminal may be given it: every control character but
// tab is made visible, so that a text from a file cannot move the cursor,
// retitle the window, recolour or clear the screen or set the clipboard.
// C0 controls and DEL take the caret notation of `cat -v` ("^[" for
// escape, "^M" for a carriage return, "^?" for delete), C1 controls their
// code point ("<U+009B>"); everything else is kept as it is.
std::string ShowControls(const std::string& utf8);

}  // namespace w16
