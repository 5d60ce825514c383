// The Program Manager inside the layer: a hidden window that answers DDE
// for application and topic PROGMAN, lists its groups and carries out
// CreateGroup, ShowGroup, AddItem, DeleteItem and DeleteGroup. Groups live in
// PROGMAN.INI and one group file each in the Windows directory; every item
// also gets a freedesktop launcher so the host's application menu shows it.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "win16/types.h"

namespace w16::progman {

// Creates the server window when it does not exist yet (and Program Manager
// is not switched off with --no-progman). Returns it, or 0.
HWND EnsureServer();
// Has USER make the server when a DDE conversation is first looked for
// (a WM_DDE_INITIATE broadcast).
void RegisterServer();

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

// A group holds at most this many items; AddItem into a full group fails
// (negative acknowledgement). Item sections are numbered 1 to kMaxItems.
constexpr size_t kMaxItems = 1000;

// $XDG_DATA_HOME, else ~/.local/share.
std::string DataHome();
// Where launchers go: DataHome()/applications.
std::string LauncherDirectory();

// A DOS command line split at blanks: the program, then its arguments.
std::vector<std::string> CommandWords(const std::string& command);
// Makes a host directory with every missing parent.
void MakeHostDirectories(const std::string& path);

// True for a host file that is there but could never run on the host: not
// a regular file, or neither an ELF program nor a "#!" script (a DOS
// program, a document). A file that is not there yet may still come.
bool CannotRunOnHost(const std::string& hostProgram);

// The Exec value of a launcher: the program's host file with this layer's
// --prefix, then "--" and the arguments (ANSI); an argument "%1" stands for
// the file the launcher is opened with (%f).
std::string LauncherExec(const std::string& hostProgram, const std::vector<std::string>& args);
// Writes LauncherDirectory()/NAME atomically; false when it cannot.
bool WriteDesktopFile(const std::string& name, const std::string& text);
// The file name of the existing launcher of an item whose command is
// `command` (its program compared as a full DOS path), or "".
std::string LauncherForCommand(const std::string& command);
// The host path of the launcher of the item `caption` in `group`, or ""
// when it has none.
std::string ItemLauncherPath(const std::string& group, const std::string& caption);

}  // namespace w16::progman
