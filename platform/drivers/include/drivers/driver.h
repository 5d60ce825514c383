// Display drivers: what shows the screen and where input comes from.
// sdl (a real window), headless (tests and automation, virtual clock) and
// console. USER's side of them is user/driver.h; the driver of a context is
// chosen from its options on first use (CreateDefaultDriver).
#pragma once
#include <memory>
#include <string>

#include "user/driver.h"

namespace w16 {

// "headless", "sdl" or "console"; unknown names give the headless driver.
// When the sdl driver cannot open its window, the console driver runs
// instead (with a line on standard error), unless the options asked for
// sdl by name: then the line says why and the result is null.
std::unique_ptr<Driver> CreateDriver(const std::string& name);
// The name chosen from the options: --driver, else headless with
// --automate, else sdl when a display is available, else console.
std::string DefaultDriverName();
// The driver of DefaultDriverName(), or the headless one when that cannot
// start: the factory USER makes a context's driver with.
std::unique_ptr<Driver> CreateDefaultDriver();

}  // namespace w16
