#include "drivers/driver.h"

#include <cstdlib>

#include "drivers/headless.h"
#include "kernel/context.h"

namespace w16 {

namespace {
struct DriverState {
  std::unique_ptr<Driver> driver;
};
}  // namespace

std::unique_ptr<Driver> CreateDriver(const std::string& name) {
  // The sdl and console drivers plug in here; until they exist every name
  // runs headless.
  (void)name;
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
