// The clipboard's link to the host: a driver with a host clipboard (sdl)
// sets a pair of callbacks, and CF_TEXT is then shared with the host.
//
// Texts cross in UTF-8 with LF line ends on the host side; the clipboard
// converts to code page 1252 with CR LF on the way in and back on the way
// out. When the program reads the clipboard and the host's text differs
// from what the program last put there, the host's text replaces CF_TEXT
// (and the clipboard owner becomes none).
#pragma once
#include <functional>
#include <string>

namespace w16::user {

struct HostClipboard {
  // True with the host's text; false when the host holds no text.
  std::function<bool(std::string& utf8)> get;
  // Puts text on the host clipboard.
  std::function<void(const std::string& utf8)> set;
};

// For the current context; an empty pair disconnects.
void SetHostClipboard(HostClipboard host);

}  // namespace w16::user
