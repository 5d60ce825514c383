/*
 * Maps a driver name to a new Driver that the caller owns. CreateDefaultDriver passes the name
 * from DefaultDriverName to CreateDriver and puts a headless driver in place of null. Both steps
 * read the current context's options.
 */
#include "drivers/driver.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "base/context.h"
#include "console.h"
#include "headless.h"
#include "sdl.h"

namespace w16 {

std::unique_ptr<Driver> CreateDriver(const std::string& name) {
  if (name == "console") return std::make_unique<ConsoleDriver>();
  if (name == "sdl") {
    std::string error;
    if (auto sdl = OpenSdlDriver(error)) return sdl;
    std::string program = Ctx().options().programName;
    // The cast keeps bytes above 127 from reaching tolower as negative values, which is undefined.
    for (char& c : program) c = (char)std::tolower((unsigned char)c);
    // Tests the option, not `name`: an "sdl" picked because of DISPLAY falls through to the
    // console.
    if (Ctx().options().driver == "sdl") {
      std::fprintf(stderr, "%s: cannot open a window: %s\n", program.c_str(), error.c_str());
      return nullptr;
    }
    // Without a window to open the person is served at the terminal.
    std::fprintf(stderr, "%s: cannot open a window (%s); the console driver runs instead\n", program.c_str(),
                 error.c_str());
    return std::make_unique<ConsoleDriver>();
  }
  return std::make_unique<HeadlessDriver>();
}

std::string DefaultDriverName() {
  const Options& o = Ctx().options();
  if (!o.driver.empty()) return o.driver;
  if (!o.automate.empty()) return "headless";
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  // A variable set but empty counts as no display, as in OpenSdlDriver.
  if ((x && *x) || (wl && *wl)) return "sdl";
  return "console";
}

std::unique_ptr<Driver> CreateDefaultDriver() {
  std::unique_ptr<Driver> driver = CreateDriver(DefaultDriverName());
  if (!driver) driver = std::make_unique<HeadlessDriver>();
  return driver;
}

}  // namespace w16
