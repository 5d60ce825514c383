// What a program built on the layer says about itself when it is started
// with --help or --version (the layer answers both before the program
// runs). A program that wants more than the layer's own usage text defines
// ProgramUsage in one of its source files:
//
//   #include <progusage.h>
//   extern "C" const PROGRAMUSAGE ProgramUsage = {"1.30", "[SCRIPT.TDS]", "Keeps ...\n"};
//
// Without it, --version prints the layer's version and --help names the
// program's arguments only as "[program arguments]".
//
// A program with options of its own names them in `options`, blank-separated
// ("--uninstall --list"): the first of them on the command line ends the
// platform options, as "--" does, and reaches the program with the rest.
#pragma once

typedef struct tagPROGRAMUSAGE {
  const char* version;      // "1.30"
  const char* arguments;    // the usage line's program part, "[SCRIPT.TDS]"
  const char* description;  // lines printed after the usage line, each ending in "\n"
  const char* options;      // the program's own options ("--list"), or 0
} PROGRAMUSAGE;

extern "C" const PROGRAMUSAGE ProgramUsage;
