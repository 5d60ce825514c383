#include "drivers/headless.h"

#include "kernel/clock.h"

namespace w16 {

HeadlessDriver::HeadlessDriver() {
  // The virtual clock starts at the host's time of day; from then on only
  // waits and automation move it.
  if (!clock::IsVirtual()) clock::UseVirtualClock();
}

}  // namespace w16
