// The W16_TRACE channels.
#include "base/trace.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace w16::trace {

namespace {

// The channel list of W16_TRACE, with a separator at each end, so that a
// channel matches only as a whole word.
const std::string& Channels() {
  static const std::string channels = [] {
    const char* v = std::getenv("W16_TRACE");
    std::string s = ",";
    for (const char* p = v ? v : ""; *p; ++p) s += (*p == ' ' || *p == '\t') ? ',' : *p;
    return s + ",";
  }();
  return channels;
}

}  // namespace

bool Enabled(const char* channel) {
  const std::string& c = Channels();
  if (c.size() <= 2) return false;
  return c.find(",all,") != std::string::npos || c.find("," + std::string(channel) + ",") != std::string::npos;
}

void Write(const char* channel, const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  std::fprintf(stderr, "win16[%s]: %s\n", channel, text);
  std::fflush(stderr);
}

}  // namespace w16::trace
