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
#pragma once

typedef struct tagPROGRAMUSAGE {
  const char* version;      // "1.30"
  const char* arguments;    // the usage line's program part, "[SCRIPT.TDS]"
  const char* description;  // lines printed after the usage line, each ending in "\n"
} PROGRAMUSAGE;

extern "C" const PROGRAMUSAGE ProgramUsage;
