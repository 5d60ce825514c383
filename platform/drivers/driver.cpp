#include "drivers/driver.h"

#include <cstdlib>

#include "drivers/console.h"
#include "drivers/headless.h"
#include "drivers/sdl.h"
#include "kernel/context.h"

namespace w16 {

namespace {
struct DriverState {
  std::unique_ptr<Driver> driver;
};
}  // namespace

std::unique_ptr<Driver> CreateDriver(const std::string& name) {
  if (name == "console") return std::make_unique<ConsoleDriver>();
  if (name == "sdl") {
    // Without a window to open (no display, no SDL) the person is served
    // at the terminal instead.
    if (auto sdl = OpenSdlDriver()) return sdl;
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
  if ((x && *x) || (wl && *wl)) return "sdl";
  return "console";
}

Driver& CurrentDriver() {
  auto& s = State<DriverState>();
  if (!s.driver) s.driver = CreateDriver(DefaultDriverName());
  return *s.driver;
}

void InstallDriver(std::unique_ptr<Driver> driver) { State<DriverState>().driver = std::move(driver); }

}  // namespace w16
