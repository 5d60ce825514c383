// The context of the fuzz targets of Tandrel's own readers: the memory file
// system, Tandrel's texts, and message boxes that take their default
// answers at once, as on the console without a terminal (printed nowhere).
#pragma once
#include <windows.h>

#include <cstdio>
#include <memory>

#include "base/context.h"
#include "drivers/console.h"
#include "options_dialog.h"
#include "program_state.h"
#include "script_state.h"
#include "startup/run.h"
#include "text_resources.h"

namespace fuzz {

inline void StartTandrel() {
  static bool started = [] {
    w16::Options o;
    o.memoryFileSystem = true;
    o.programName = "TAVRIN";
    new w16::Context(o);
    w16::InstallDriver(std::make_unique<w16::ConsoleDriver>(nullptr, std::fopen("/dev/null", "w"), false));
    InitTextResources(w16::kProgramInstance);
    lstrcpy(StartDir, "C:\\");
    return true;
  }();
  (void)started;
}

}  // namespace fuzz
