/*
 * Tells the time from one of two sources, chosen by a flag in the context's state. On the host
 * clock, ticks come from the steady clock and the date from the system clock, so a changed system
 * date does not disturb the ticks. On the virtual clock both derive from one counter, so advancing
 * it moves ticks and date together.
 */
#include "kernel/clock.h"

#include <chrono>

#include "kernel/context.h"

namespace w16::clock {

namespace {
struct ClockState {
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  bool isVirtual = false;
  int64_t virtualStartMs = 0;  // Unix time of tick 0, in ms
  uint64_t virtualTicks = 0;
};

int64_t HostUnixMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t UnixMs() {
  auto& s = State<ClockState>();
  if (s.isVirtual) return s.virtualStartMs + (int64_t)s.virtualTicks;
  return HostUnixMs();
}
}  // namespace

uint32_t TickCount() {
  auto& s = State<ClockState>();
  // The cast wraps the count to 0 after 2^32 ms, about 49.7 days; the date keeps using the full
  // 64-bit counter.
  if (s.isVirtual) return (uint32_t)s.virtualTicks;
  using namespace std::chrono;
  return (uint32_t)duration_cast<milliseconds>(steady_clock::now() - s.start).count();
}

int64_t Now() { return UnixMs() / 1000; }

struct tm LocalNow(int* ms) {
  int64_t t = UnixMs();
  if (ms) *ms = (int)(t % 1000);
  time_t secs = (time_t)(t / 1000);
  struct tm out {};
  localtime_r(&secs, &out);
  return out;
}

void UseVirtualClock(int64_t startUnixSeconds) {
  auto& s = State<ClockState>();
  s.isVirtual = true;
  s.virtualTicks = 0;
  s.virtualStartMs = startUnixSeconds < 0 ? HostUnixMs() : startUnixSeconds * 1000;
}

bool IsVirtual() { return State<ClockState>().isVirtual; }

void Advance(uint32_t ms) {
  auto& s = State<ClockState>();
  if (s.isVirtual) s.virtualTicks += ms;
}

}  // namespace w16::clock
