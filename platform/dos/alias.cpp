#include "alias.h"

#include <dirent.h>

#include <algorithm>
#include <cstring>

#include "base/codepage.h"
#include "dos/fs.h"

namespace w16::dos {

namespace {

// The range test comes first because strchr would also match a zero byte, as the string's
// terminator.
bool Droppable(unsigned char c) { return c <= 0x20 || c == 0x7F || std::strchr("\"*+,/:;<=>?[\\]|.", c) != nullptr; }

std::string Kept(const std::string& ansi) {
  std::string out;
  for (unsigned char c : ansi)
    if (!Droppable(c)) out += (char)UpperChar(c);
  return out;
}

// The six characters and the extension an alias is made of; false when
// none can be made.
bool Basis(const std::string& utf8, std::string& base, std::string& ext) {
  std::string ansi;
  if (!Utf8ToAnsi(utf8, ansi)) return false;
  // The last dot splits the name and Kept drops earlier ones: "My.Long Name.text" gives MYLONG and
  // TEX.
  size_t dot = ansi.rfind('.');
  // A leading dot (a hidden name) starts no extension.
  if (dot == 0) dot = std::string::npos;
  base = Kept(ansi.substr(0, dot));
  ext = dot == std::string::npos ? "" : Kept(ansi.substr(dot + 1));
  if (base.empty()) return false;
  if (base.size() > 6) base.resize(6);
  if (ext.size() > 3) ext.resize(3);
  return true;
}

std::string Numbered(const std::string& base, const std::string& ext, int n) {
  std::string tail = "~" + std::to_string(n);
  // The base gives way to the number to stay within eight characters: MYLONG~9 is followed by
  // MYLON~10.
  std::string b = base.substr(0, std::min(base.size(), 8 - tail.size()));
  return b + tail + (ext.empty() ? "" : "." + ext);
}

bool IsDir(const std::string& dir, const std::string& name, struct stat& st) {
  std::string path = dir == "/" ? "/" + name : dir + "/" + name;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Has83Name(const std::string& utf8) {
  std::string ansi;
  return Utf8ToAnsi(utf8, ansi) && IsValid83(Upper(ansi));
}

}  // namespace

std::string AliasOf(const std::string& longName, const std::vector<std::string>& longDirs,
                    const std::vector<std::string>& allNames) {
  std::string base, ext;
  if (!Basis(longName, base, ext)) return "";
  std::vector<std::string> taken;  // the real 8.3 names, upper case
  for (const std::string& n : allNames) {
    std::string ansi;
    if (Utf8ToAnsi(n, ansi) && IsValid83(Upper(ansi))) taken.push_back(Upper(ansi));
  }
  std::vector<std::string> same;  // the long directory names sharing the basis
  for (const std::string& n : longDirs) {
    std::string b, e;
    if (Basis(n, b, e) && b == base && e == ext) same.push_back(n);
  }
  std::sort(same.begin(), same.end());
  // The count runs on across the sorted names and skips real ones: if PROGRA~1 exists, "Program
  // Data" gets PROGRA~2 and "Program Files" PROGRA~3.
  int n = 0;
  for (const std::string& other : same) {
    std::string alias;
    do alias = Numbered(base, ext, ++n);
    while (std::find(taken.begin(), taken.end(), alias) != taken.end());
    if (other == longName) return alias;
  }
  // A name that is not in longDirs has no alias.
  return "";
}

void ReadDirNames(const std::string& hostDir, std::vector<std::string>& longDirs, std::vector<std::string>& allNames) {
  longDirs.clear();
  allNames.clear();
  DIR* d = ::opendir(hostDir.c_str());
  if (!d) return;
  while (struct dirent* e = ::readdir(d)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    allNames.push_back(name);
    struct stat st;
    // Has83Name ignores case, so "readme" needs no alias. Long file names get none either, as only
    // directories enter longDirs.
    if (!Has83Name(name) && IsDir(hostDir, name, st)) longDirs.push_back(name);
  }
  ::closedir(d);
  std::sort(allNames.begin(), allNames.end());
  std::sort(longDirs.begin(), longDirs.end());
}

std::string AliasInDir(const std::string& hostDir, const std::string& longName) {
  std::vector<std::string> longDirs, allNames;
  ReadDirNames(hostDir, longDirs, allNames);
  return AliasOf(longName, longDirs, allNames);
}

bool CanBeAlias(const std::string& dosName) {
  size_t dot = dosName.find('.');
  std::string base = dosName.substr(0, dot);
  size_t tilde = base.rfind('~');
  if (tilde == std::string::npos || tilde == 0 || tilde + 1 == base.size() || base.size() > 8) return false;
  if (base[tilde + 1] == '0') return false;
  for (size_t i = tilde + 1; i < base.size(); i++)
    if (base[i] < '0' || base[i] > '9') return false;
  return true;
}

bool FindAlias(const std::string& hostDir, const std::string& name, std::string& hostName, struct stat& st) {
  // A name longer than 8.3 is cut to it first, as DOS cuts it (and as a new
  // entry under that name would be called), so that "ANOTHE~1XY" names the
  // directory ANOTHE~1 names rather than a file beside it.
  std::string cut = Make83(name);
  const std::string& dosName = cut.empty() ? name : cut;
  // Reading the directory is the costly part: names that no alias can be
  // (a program's "~TMP0001.TMP") are turned away first.
  if (!CanBeAlias(dosName)) return false;
  std::vector<std::string> longDirs, allNames;
  ReadDirNames(hostDir, longDirs, allNames);
  for (const std::string& n : longDirs)
    if (AliasOf(n, longDirs, allNames) == dosName && IsDir(hostDir, n, st)) {
      hostName = n;
      return true;
    }
  return false;
}

}  // namespace w16::dos
