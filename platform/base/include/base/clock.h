// The platform clock. Programs read the time only through it (GetTickCount,
// the DOS date and time services), so that tests can set and advance it.
// With the host clock (the sdl and console drivers) it follows real time;
// with the virtual clock (the headless driver) it moves only when told to.
#pragma once
#include <cstdint>
#include <ctime>

namespace w16::clock {

// Milliseconds since the context started (GetTickCount).
uint32_t TickCount();
// The current local date and time, broken down; `ms` receives the
// milliseconds within the second when not null.
struct tm LocalNow(int* ms = nullptr);
// Seconds since 1970 (UTC) as the platform sees it.
int64_t Now();

// Switches the current context to the virtual clock, starting at the given
// Unix time (seconds, UTC) with tick count 0. A start of -1 takes the host's
// current time.
void UseVirtualClock(int64_t startUnixSeconds = -1);
bool IsVirtual();
// A local date and time "YYYY-MM-DD HH:MM[:SS]" (or with "T" between them),
// 1980 to 2107 as DOS holds them, as Unix seconds; -1 for any other text.
int64_t ParseLocalTime(const char* text);
// Moves the virtual clock forward; no effect on the host clock.
void Advance(uint32_t ms);

}  // namespace w16::clock
