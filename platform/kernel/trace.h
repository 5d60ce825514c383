// Diagnostics of the layer for its own developers, silent unless asked for:
// the environment variable W16_TRACE names the channels to switch on,
// separated by commas or blanks ("dialog,dos"), or "all". Each trace is one
// line on standard error: "win16[channel]: text".
//
//   W16_TRACE("dialog", "cannot create control %u", id);
//
// What a user or a script must see (failed automation steps, a driver that
// cannot start) is not a trace and is written as it always was.
#pragma once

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
