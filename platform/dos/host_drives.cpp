#include "host_drives.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "base/prefix.h"
#include "base/profile_text.h"
#include "dos/fs.h"
#include "host_path.h"

namespace w16::dos {

namespace {

// Sets the drive of `letter` (either case) to `dir`; other keys, and empty
// directories, change nothing.
void MapLetter(DriveRoots& roots, char letter, const std::string& dir, const std::string& base) {
  // 'c' and 'C' both give 2; '1' gives -16, which the range check drops before it can index the
  // array.
  int d = UpperChar((unsigned char)letter) - 'A';
  if (d >= 0 && d < 26 && !dir.empty()) roots[(size_t)d] = AbsoluteHost(dir, base);
}

void ReadDrivesIni(DriveRoots& roots, const std::string& file, const std::string& prefix) {
  std::ifstream in(file, std::ios::binary);
  // A file that cannot be opened is no error: the defaults stay.
  if (!in) return;
  std::ostringstream text;
  text << in.rdbuf();
  std::vector<std::pair<std::string, std::string>> entries;
  if (!profile::SectionEntries(text.str(), "Drives", entries)) return;
  for (const auto& [key, dir] : entries)
    if (key.size() == 1) MapLetter(roots, key[0], dir, prefix);
}

}  // namespace

DriveRoots MapHostDrives(const Options& o) {
  DriveRoots roots;
  std::string cwd = HostWorkingDir();
  // Made absolute first, since drive_c, drives.ini and that file's relative entries all build on
  // it.
  std::string prefix = AbsoluteHost(o.prefix.empty() ? DefaultPrefix() : o.prefix, cwd);
  roots['C' - 'A'] = JoinHost(prefix, "drive_c");
  if (const char* home = std::getenv("HOME"); home && *home) roots['H' - 'A'] = AbsoluteHost(home, cwd);
  roots['Z' - 'A'] = "/";
  ReadDrivesIni(roots, JoinHost(prefix, "drives.ini"), prefix);
  for (const auto& [letter, dir] : o.drives) MapLetter(roots, letter, dir, cwd);
  return roots;
}

}  // namespace w16::dos
