// Hooks into the message loop for automation. The idle hook runs whenever
// GetMessage, PeekMessage or WaitMessage finds nothing to do (no message,
// no paint, no due timer); it returns true when it did something, and the
// queue is then looked at again. When it returns false and no timer is
// pending, a program waiting in GetMessage or WaitMessage would wait for
// ever on the headless driver: the stalled hook is called instead.
#pragma once
#include <cstdint>
#include <functional>

#include <windows.h>

#include "user/driver.h"

namespace w16::user {

void SetIdleHook(std::function<bool()> hook);
// Default: a line naming the windows on standard error and exit(71). When a
// stalled hook returns, GetMessage returns FALSE (the program's loop ends)
// and WaitMessage returns.
void SetStalledHook(std::function<void()> hook);

}  // namespace w16::user
