// Diagnostics of the layer for its own developers, silent unless asked for:
// the environment variable W16_TRACE names the channels to switch on,
// separated by commas or blanks ("dialog,dos"), or "all". Each trace is one
// line on standard error: "win16[channel]: text".
//
//   W16_TRACE("dialog", "cannot create control %u", id);
//
// What a user or a script must see (failed automation steps, a driver that
// cannot start) is not a trace and is written as it always was.
//
// The channel "fixme" lists what the layer only partly implements: each
// place that meets a flag, style, index or message it does not handle says
// so once per process, naming the API ("win16[fixme]: DrawText: ...").
// W16_TRACE=fixme thus shows what a new program would miss.
//
//   W16_FIXME("GetDeviceCaps", "index %d", index);
#pragma once
#include <atomic>

namespace w16::trace {

// Whether `channel` is switched on (W16_TRACE is read once per process).
bool Enabled(const char* channel);
// Writes one trace line for `channel` (printf-style format).
void Write(const char* channel, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace w16::trace

#define W16_TRACE(channel, ...)                                                    \
  do {                                                                             \
    if (::w16::trace::Enabled(channel)) ::w16::trace::Write(channel, __VA_ARGS__); \
  } while (0)

#define W16_FIXME(api, format, ...)                                                \
  do {                                                                             \
    static std::atomic<bool> w16_fixme_told_{false};                               \
    if (::w16::trace::Enabled("fixme") && !w16_fixme_told_.exchange(true))         \
      ::w16::trace::Write("fixme", "%s: " format, api __VA_OPT__(, ) __VA_ARGS__); \
  } while (0)
