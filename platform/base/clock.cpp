/*
 * Answers time queries from one ClockState per context, running on the host's clocks or on a
 * counter. Host ticks come from the steady clock and host dates from the system clock, so setting
 * the host's date leaves ticks undisturbed. In virtual mode both derive from virtualTicks, which
 * Advance moves, so they stay in step.
 */
#include "base/clock.h"

#include <chrono>
#include <cstdio>

#include "base/context.h"

namespace w16::clock {

namespace {
struct ClockState {
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  bool isVirtual = false;
  int64_t virtualStartMs = 0;  // Unix time of tick 0, in ms
  // Kept in 64 bits so that the date runs on past the point, about 49.7 days, where TickCount
  // wraps to 0.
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

int64_t ParseLocalTime(const char* text) {
  if (!text) return -1;
  int year, month, day, hour, minute, second = 0, end = 0;
  char sep;
  // %n stores the offset reached and is not counted among the six conversions: "1993-04-05 10:30"
  // leaves end at 16.
  if (std::sscanf(text, "%4d-%2d-%2d%c%2d:%2d%n", &year, &month, &day, &sep, &hour, &minute, &end) != 6 ||
      (sep != ' ' && sep != 'T'))
    return -1;
  if (text[end] == ':') {
    int more = 0;
    if (std::sscanf(text + end, ":%2d%n", &second, &more) != 1) return -1;
    end += more;
  }
  if (text[end] != 0 || year < 1980 || year > 2107 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 ||
      hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
    return -1;
  struct tm t {};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  // Lets mktime work out whether daylight saving time applies.
  t.tm_isdst = -1;
  time_t v = mktime(&t);
  // mktime normalises its input: 31 April comes back as 1 May, so the changed day exposes it.
  if (v == (time_t)-1 || t.tm_mday != day) return -1;  // a day the month does not have
  return (int64_t)v;
}

void Advance(uint32_t ms) {
  auto& s = State<ClockState>();
  if (s.isVirtual) s.virtualTicks += ms;
}

}  // namespace w16::clock
