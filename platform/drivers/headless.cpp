#include "headless.h"

#include <cstdio>
#include <cstdlib>

#include "base/clock.h"

namespace w16 {

namespace {

// W16_CLOCK="YYYY-MM-DD HH:MM[:SS]", a local time, starts the virtual clock
// there instead of at the host's time, so that a run (the README's
// pictures) shows the same date and time every time.
int64_t StartTime() {
  const char* text = std::getenv("W16_CLOCK");
  if (!text || !*text) return -1;
  int64_t start = clock::ParseLocalTime(text);
  if (start < 0)
    std::fprintf(stderr, "win16: W16_CLOCK=\"%s\" is not a date and time (YYYY-MM-DD HH:MM[:SS]); the host's is used\n",
                 text);
  return start;
}

}  // namespace

HeadlessDriver::HeadlessDriver() {
  // The virtual clock starts at the host's time of day (or W16_CLOCK's);
  // from then on only waits and automation move it.
  if (!clock::IsVirtual()) clock::UseVirtualClock(StartTime());
}

}  // namespace w16
