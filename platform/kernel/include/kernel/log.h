// The --log file: message boxes, automation steps and what programs send
// with OutputDebugString, one line each.
#pragma once
#include <string>

namespace w16 {

// Appends one line (UTF-8) to the context's --log file; nothing without one.
void AppendLogLine(const std::string& utf8Text);

}  // namespace w16
