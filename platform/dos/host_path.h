// Host path text for the host backend.
#pragma once
#include <string>

namespace w16::dos {

// `dir` + "/" + `name` ("/name" in the root).
std::string JoinHost(const std::string& dir, const std::string& name);
// `path` made absolute against `base` and cleaned up lexically: no ".",
// "..", double or trailing slashes. Empty stays empty.
std::string AbsoluteHost(const std::string& path, const std::string& base);
// The host working directory ("/" when it cannot be told).
std::string HostWorkingDir();

}  // namespace w16::dos
