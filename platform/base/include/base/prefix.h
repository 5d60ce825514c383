// The layer's prefix directory, which holds its own state: drive C: with
// the Windows directory, and drives.ini.
#pragma once
#include <string>

namespace w16 {

// Default prefix: $W16_PREFIX, else $XDG_DATA_HOME/win16, else
// ~/.local/share/win16.
std::string DefaultPrefix();
// Creates PREFIX/drive_c/windows with WIN.INI, PROGMAN.INI, the group files
// and the registration database when missing.
void EnsurePrefix(const std::string& prefix);

}  // namespace w16
