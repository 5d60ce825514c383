// The host directories of the drive letters, as the host backend maps them
// when it starts:
// - C: the prefix's drive_c, H: the home directory ($HOME), Z: the root;
// - then the [Drives] section of PREFIX/drives.ini, one `L=HOSTDIR` entry a
//   letter, read as every profile file is (base/profile_text.h: the first
//   section of that name, the first entry of a letter, a value in quotes
//   read without them); a relative HOSTDIR is taken from the prefix;
// - then the --drive options, in order; a relative directory is taken from
//   the working directory.
// A later mapping of a letter replaces an earlier one.
#pragma once
#include <array>
#include <string>

#include "base/context.h"

namespace w16::dos {

// Absolute host directories by drive (0 = A:); empty for an unmapped letter.
using DriveRoots = std::array<std::string, 26>;

DriveRoots MapHostDrives(const Options& options);

}  // namespace w16::dos
