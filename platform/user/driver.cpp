// The current context's driver and the factory that makes it.
#include "user/driver.h"

#include <atomic>

#include "base/context.h"

namespace w16 {

namespace {

struct DriverState {
  std::unique_ptr<Driver> driver;
};

std::atomic<DriverFactory> g_factory{nullptr};

// A context made without the start-up code's factory: nothing is shown and
// no input comes.
class NoDriver : public Driver {
 public:
  std::string name() const override { return "none"; }
  bool isHeadless() const override { return true; }
};

}  // namespace

Driver& CurrentDriver() {
  auto& s = State<DriverState>();
  if (!s.driver)
    if (DriverFactory make = g_factory.load()) s.driver = make();
  if (!s.driver) s.driver = std::make_unique<NoDriver>();
  return *s.driver;
}

void InstallDriver(std::unique_ptr<Driver> driver) { State<DriverState>().driver = std::move(driver); }

void SetDriverFactory(DriverFactory factory) { g_factory.store(factory); }

}  // namespace w16
