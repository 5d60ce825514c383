// The prefix directory: where it is, and what a new one holds.
#include "base/prefix.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

namespace w16 {

namespace {

void MakeDirs(const std::string& path) {
  std::string part;
  for (size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || (path[i] == '/' && i > 0)) {
      part = path.substr(0, i);
      if (!part.empty()) ::mkdir(part.c_str(), 0755);
    }
  }
}

void WriteIfMissing(const std::string& path, const char* text) {
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) return;
  std::ofstream out(path, std::ios::binary);
  out << text;
}
}  // namespace

std::string DefaultPrefix() {
  if (const char* p = std::getenv("W16_PREFIX"); p && *p) return p;
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/win16";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : "/tmp") + "/.local/share/win16";
}

void EnsurePrefix(const std::string& prefix) {
  std::string win = prefix + "/drive_c/windows";
  MakeDirs(win + "/system");
  WriteIfMissing(win + "/win.ini",
                 "[windows]\r\n"
                 "load=\r\n"
                 "run=\r\n"
                 "\r\n"
                 "[Extensions]\r\n"
                 "\r\n"
                 "[intl]\r\n"
                 "sCountry=United States\r\n");
  WriteIfMissing(win + "/progman.ini",
                 "[Settings]\r\n"
                 "Window=60 28 565 388 1\r\n"
                 "\r\n"
                 "[Groups]\r\n"
                 "Group1=C:\\WINDOWS\\MAIN.GRP\r\n"
                 "Group2=C:\\WINDOWS\\ACCESSOR.GRP\r\n"
                 "Group3=C:\\WINDOWS\\GAMES.GRP\r\n"
                 "Group4=C:\\WINDOWS\\STARTUP.GRP\r\n");
  // The registration database starts empty: its text form is one line per
  // key, and lines that do not start with "\" are comments. The comment is
  // the one the database writes when it holds no key, so that keys added
  // and removed again leave the file as it was.
  WriteIfMissing(win + "/regdb.txt", "; Registration database: one line per key, KEY = VALUE\r\n");
  static const char* const kGroups[][2] = {
      {"main.grp", "Main"}, {"accessor.grp", "Accessories"}, {"games.grp", "Games"}, {"startup.grp", "StartUp"}};
  for (const auto& g : kGroups)
    WriteIfMissing(win + "/" + g[0], (std::string("[Group]\r\nName=") + g[1] + "\r\nItems=0\r\n").c_str());
}

}  // namespace w16
