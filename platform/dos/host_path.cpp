/*
 * Works on host paths purely as text; only the working directory is asked of the system, so
 * cleaning up ".." never looks at symbolic links.
 */
#include "host_path.h"

#include <unistd.h>

#include <climits>
#include <vector>

namespace w16::dos {

std::string JoinHost(const std::string& dir, const std::string& name) {
  return dir == "/" ? "/" + name : dir + "/" + name;
}

std::string AbsoluteHost(const std::string& path, const std::string& base) {
  std::string p = path;
  if (p.empty()) return p;
  if (p[0] != '/') p = JoinHost(base, p);
  std::vector<std::string> parts;
  std::string part;
  // The step past the end stores the last component: "/a/./b/../c" leaves a and c, giving "/a/c".
  // A ".." with nothing left to remove is dropped.
  for (size_t i = 0; i <= p.size(); ++i) {
    if (i == p.size() || p[i] == '/') {
      if (part == "..") {
        if (!parts.empty()) parts.pop_back();
      } else if (!part.empty() && part != ".") {
        parts.push_back(part);
      }
      part.clear();
    } else {
      part += p[i];
    }
  }
  std::string r;
  for (const auto& s : parts) r += "/" + s;
  return r.empty() ? "/" : r;
}

std::string HostWorkingDir() {
  char buf[PATH_MAX];
  return ::getcwd(buf, sizeof buf) ? std::string(buf) : std::string("/");
}

}  // namespace w16::dos
