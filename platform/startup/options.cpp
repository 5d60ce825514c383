/*
 * Splits a command line into the platform's options, taken from the front, and the program's own
 * arguments. ParseCommandLine fills an Options as it goes and stops at "--", at an argument that
 * is no long option, or at one the program lists as its own. Help, version and errors end the
 * parse early with exitNow, an exit code and a text; printing it and leaving is up to the caller.
 * UsageText builds the help from the program's PROGRAMUSAGE, with general wording where that is
 * missing.
 */
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "startup/run.h"

namespace w16 {

namespace {

// Takes the last path part up to its first dot, in capitals: "/opt/bin/tavrin.real.exe" gives
// "TAVRIN". The result also names the instance lock file, so programs with equal names share a
// lock within a prefix.
std::string BaseProgramName(const char* argv0) {
  const char* base = argv0 ? argv0 : "program";
  for (const char* p = base; *p; ++p)
    if (*p == '/') base = p + 1;
  std::string name;
  for (const char* p = base; *p && *p != '.'; ++p) name += (char)std::toupper((unsigned char)*p);
  return name.empty() ? "PROGRAM" : name;
}

bool ParseSize(const std::string& v, int& w, int& h) {
  size_t x = v.find_first_of("xX");
  if (x == std::string::npos) return false;
  char* end = nullptr;
  long a = std::strtol(v.c_str(), &end, 10);
  // The first number must end right at the "x": in "1024x768" both are at index 4. For "x600"
  // strtol finds no digits and also stops there, but the width of 0 fails the range test below.
  if (end != v.c_str() + x) return false;
  long b = std::strtol(v.c_str() + x + 1, &end, 10);
  if (*end || a < 64 || b < 64 || a > 8192 || b > 8192) return false;
  // Written only after both numbers have passed, so a bad size leaves the caller's values alone.
  w = (int)a;
  h = (int)b;
  return true;
}

// Whether `arg` ("--list", "--uninstall=X") is one of the program's own
// options.
bool IsProgramOption(const PROGRAMUSAGE* usage, const std::string& arg) {
  if (!usage || !usage->options) return false;
  std::string name = arg.substr(0, arg.find('='));
  // Blanks around the list and the name make whole words match: "--list" is not found inside
  // "--listall".
  std::string list = std::string(" ") + usage->options + " ";
  return list.find(" " + name + " ") != std::string::npos;
}

}  // namespace

std::string UsageText(const std::string& program, const PROGRAMUSAGE* usage) {
  // A null `arguments` gets the general wording, while an empty one means the program takes none
  // and shortens the usage line.
  std::string arguments = usage && usage->arguments ? usage->arguments : "[program arguments]";
  std::string description = usage && usage->description ? usage->description : "";
  // A program without arguments of its own takes platform options only.
  std::string line =
      arguments.empty() ? program + " [platform options]" : program + " [platform options] [--] " + arguments;
  return "usage: " + line + "\n" + description +
         "platform options:\n"
         "  --driver=sdl|headless|console  display driver (default: sdl with a display, else console)\n"
         "  --automate=FILE                run the automation script FILE (headless unless a driver is named)\n"
         "  --screen=WxH                   desktop size (default 800x600)\n"
         "  --scale=N                      zoom of the sdl window\n"
         "  --drive=L:HOSTDIR              map drive letter L to a host directory (repeatable)\n"
         "  --prefix=DIR                   the platform's prefix directory\n"
         "  --log=FILE                     append message boxes and automation steps to FILE\n"
         "  --monochrome                   a two-colour display\n"
         "  --winver=3.00|3.10             the Windows version reported (default 3.10)\n"
         "  --no-progman                   Program Manager does not answer DDE\n"
         "  --no-shell                     SHELL.DLL cannot be loaded\n"
         "  -h, --help, -v, --version      print this text or the version and exit\n";
}

ParsedCommandLine ParseCommandLine(int argc, char** argv, const PROGRAMUSAGE* usage) {
  ParsedCommandLine r;
  Options& o = r.options;
  o.programName = BaseProgramName(argc > 0 ? argv[0] : nullptr);
  std::string lower = o.programName;
  for (char& c : lower) c = (char)std::tolower((unsigned char)c);
  // Only records the error; the caller must still return `r`. The code 2 also makes main print to
  // stderr, where help and version go to stdout with 0.
  auto fail = [&](const std::string& msg) {
    r.exitNow = true;
    r.exitCode = 2;
    r.output = lower + ": " + msg + " (try --help)\n";
  };
  // Shared by both loops: the second starts where the first stopped.
  int i = 1;
  for (; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--") {
      ++i;
      break;
    }
    // Only the copy is changed. If the program lists "--version" as its own, "-v" stops the loop
    // too and reaches the program as "-v".
    if (a == "-h") a = "--help";
    if (a == "-v") a = "--version";
    // Leaving without a step keeps this argument for the program, whereas "--" above is dropped.
    if (a.size() < 3 || a[0] != '-' || a[1] != '-' || IsProgramOption(usage, a)) break;
    std::string name = a.substr(2), value;
    bool hasValue = false;
    // The first "=" splits, so a value may hold more: "--prefix=/a=b" gives "/a=b".
    if (size_t eq = name.find('='); eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
      hasValue = true;
    }
    // "--log" and "--log=" fail alike.
    auto needValue = [&]() {
      if (!hasValue || value.empty()) {
        fail("option --" + name + " needs a value");
        return false;
      }
      return true;
    };
    if (name == "help") {
      r.exitNow = true;
      r.output = UsageText(lower, usage);
      return r;
    } else if (name == "version") {
      r.exitNow = true;
      r.output = lower + " " + (usage && usage->version ? usage->version : W16_VERSION) + "\n";
      return r;
    } else if (name == "prefix") {
      if (!needValue()) return r;
      o.prefix = value;
    } else if (name == "drive") {
      if (!needValue()) return r;
      if (value.size() < 3 || !std::isalpha((unsigned char)value[0]) || value[1] != ':') {
        fail("--drive wants L:HOSTDIR");
        return r;
      }
      // "d:/games" is stored as 'D' and "/games"; repeated options add up in the order given.
      o.drives.emplace_back((char)std::toupper((unsigned char)value[0]), value.substr(2));
    } else if (name == "winver") {
      // The major version is in the low byte and the minor in the high byte, so 3.10 is 0x0A03. A
      // missing value matches neither version and fails below.
      if (value == "3.10" || value == "3.1")
        o.winver = 0x0A03;
      else if (value == "3.00" || value == "3.0")
        o.winver = 0x0003;
      else {
        fail("--winver wants 3.00 or 3.10");
        return r;
      }
    } else if (name == "no-shell") {
      o.noShell = true;
    } else if (name == "no-progman") {
      o.noProgman = true;
    } else if (name == "driver") {
      if (!needValue()) return r;
      if (value != "sdl" && value != "headless" && value != "console") {
        fail("--driver wants sdl, headless or console");
        return r;
      }
      o.driver = value;
    } else if (name == "automate") {
      if (!needValue()) return r;
      o.automate = value;
    } else if (name == "screen") {
      if (!needValue()) return r;
      if (!ParseSize(value, o.screenWidth, o.screenHeight)) {
        fail("--screen wants WxH");
        return r;
      }
    } else if (name == "scale") {
      if (!needValue()) return r;
      o.scale = std::atoi(value.c_str());
      // atoi gives 0 for a text without digits, which this test turns away.
      if (o.scale < 1 || o.scale > 8) {
        fail("--scale wants 1 to 8");
        return r;
      }
    } else if (name == "log") {
      if (!needValue()) return r;
      o.log = value;
    } else if (name == "monochrome") {
      o.monochrome = true;
    } else {
      // A program's long option that is missing from its list ends up here unless "--" or a plain
      // argument comes before it.
      fail("unknown option --" + name);
      return r;
    }
  }
  // The joined line adds no quotes, so an argument with blanks keeps its bounds only in
  // programArgs.
  for (; i < argc; ++i) {
    if (!r.programCommandLine.empty()) r.programCommandLine += ' ';
    r.programCommandLine += argv[i];
    r.programArgs.emplace_back(argv[i]);
  }
  return r;
}

}  // namespace w16
