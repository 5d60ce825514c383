// The Program Manager inside the layer: a hidden window that answers DDE
// for application and topic PROGMAN, lists its groups and carries out
// CreateGroup, ShowGroup, AddItem and DeleteGroup. Groups live in
// PROGMAN.INI and one group file each in the Windows directory; every item
// also gets a freedesktop launcher so the host's application menu shows it.
#pragma once
#include <string>
#include <vector>

#include "win16/types.h"

namespace w16::progman {

// Creates the server window when it does not exist yet (and Program Manager
// is not switched off with --no-progman). Returns it, or 0.
HWND EnsureServer();

// One parsed command of a WM_DDE_EXECUTE string: "[Name(arg,arg)]".
struct Command {
  std::string name;
  std::vector<std::string> args;
};
// Parses "[A(x)][B("y,z",w)]". Arguments in double quotes may hold commas,
// parentheses and brackets ("" inside stands for one quote); unquoted ones
// are trimmed. False when the text is malformed.
bool ParseCommands(const std::string& text, std::vector<Command>& out);

// The group names, in PROGMAN.INI order.
std::vector<std::string> GroupNames();
// Carries out one command; false when it fails (unknown command, missing
// group, a file that cannot be written).
bool Execute(const Command& c);

// Where launchers go: $XDG_DATA_HOME/applications, else
// ~/.local/share/applications.
std::string LauncherDirectory();

}  // namespace w16::progman
