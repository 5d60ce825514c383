// Short aliases of long host directory names. DOS paths hold 8.3 names
// only; a host directory whose name is not one (a checkout under
// "/home/ann/another-project") gets an alias the way long-name file systems
// give one to DOS programs: "ANOTHE~1". The alias is what the DOS path of a
// host path (GetModuleFileName) holds, and a path may use it. Files with
// long names get none: they stay invisible.
//
// The rule: the name in code page 1252, upper case, without the characters
// DOS names cannot hold (blanks, dots but the last, and the rest); its
// first six characters, "~" and a number, and the first three characters
// after the last dot as the extension. The number counts, from 1, the long
// directory names of the same directory that give the same six characters
// and extension, in the byte order of their host names, skipping any alias
// that a real 8.3 name of the directory already is; from 10 on the base is
// cut further so that it stays at 8 characters. So the alias is stable
// while the directory keeps its names.
#pragma once
#include <sys/stat.h>
#include <string>
#include <vector>

namespace w16::dos {

// The alias of `longName` (UTF-8) among the directory's names (UTF-8;
// `longDirs` those of its directories that have no 8.3 name), or "" when
// the name gives none (it cannot be written in code page 1252, or nothing
// of it is left).
std::string AliasOf(const std::string& longName, const std::vector<std::string>& longDirs,
                    const std::vector<std::string>& allNames);

// The long directory names and all names of a host directory, in byte order.
void ReadDirNames(const std::string& hostDir, std::vector<std::string>& longDirs, std::vector<std::string>& allNames);

// The alias of a long directory name inside `hostDir`.
std::string AliasInDir(const std::string& hostDir, const std::string& longName);

// Whether `dosName` (upper case ANSI) has an alias's shape: a base of at
// most eight characters ending in "~" and a number from 1, after at least
// one character.
bool CanBeAlias(const std::string& dosName);

// The host directory of `hostDir` whose alias is `name` (upper case ANSI),
// cut to 8.3 first when it is longer; false when there is none. `st` is
// its stat.
bool FindAlias(const std::string& hostDir, const std::string& name, std::string& hostName, struct stat& st);

}  // namespace w16::dos
