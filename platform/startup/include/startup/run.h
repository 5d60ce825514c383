// Starting a program on the platform: options, the context, the driver and
// the call of the program's WinMain.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "base/context.h"
#include "progusage.h"
#include "win16/types.h"

namespace w16 {

typedef int(PASCAL* WinMainProc)(HINSTANCE, HINSTANCE, LPSTR, int);

// The instance handle every program gets.
constexpr HINSTANCE kProgramInstance = 0x0100;

// Result of reading the platform options from the front of a command line.
struct ParsedCommandLine {
  Options options;
  std::string programCommandLine;        // the rest, joined by blanks
  std::vector<std::string> programArgs;  // the rest, one by one
  bool exitNow = false;                  // --help, --version or an error
  int exitCode = 0;
  std::string output;  // what to print before exiting
};
// `usage` (may be null) is what the program says of itself for --help and
// --version; -h and -v are the short forms of those two.
ParsedCommandLine ParseCommandLine(int argc, char** argv, const PROGRAMUSAGE* usage = nullptr);
std::string UsageText(const std::string& program, const PROGRAMUSAGE* usage = nullptr);

// Creates the context, takes the per-program instance lock in the prefix,
// sets up the driver and, with --automate, the automation script, and calls
// WinMain with the program's command line. Returns its exit code, or the
// automation's exit status (70: a step failed or the script is malformed,
// 71: the script ran out). `beforeMain` runs in the new context just before
// WinMain (the in-process test API attaches itself there).
int RunProgram(const Options& options, WinMainProc winMain, const std::string& commandLine,
               const std::function<void()>& beforeMain = {});
// The same with the program's arguments one by one, as the host gave them:
// an argument that is the absolute host path of an existing file or
// directory becomes its DOS path through the drive table (H:\... for one
// under the home directory, Z:\... else, or the mapped drive that holds it)
// before they are joined by blanks, so that tab completion and launchers'
// %f work.
int RunProgram(const Options& options, WinMainProc winMain, const std::vector<std::string>& args);
// That conversion of one argument (in a context).
std::string HostArgumentToDos(const std::string& arg);

// Has the modules above the kernel register what the layer below calls up
// to (the drivers' factory, SHELL.DLL's exports, the Program Manager's
// server). RunProgram does
// it; code that makes a context of its own calls it first. Calling it again
// changes nothing.
void InstallModules();

}  // namespace w16
