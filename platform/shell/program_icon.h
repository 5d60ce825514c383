// The picture of a launcher: the icon a program built on the layer carries
// in its program file (see W16_ICON_SECTION in kernel/resource_data.h),
// read without running the program.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace w16::progman {

struct ProgramIcon {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0xAARRGGBB, rows from the top; alpha 0 is transparent
};

// The icon of the host file `hostProgram`: true when it is a 64-bit ELF
// program of the host's byte order with a well-formed icon section. Any
// other file (a script, another program, a damaged or cut file) has none.
bool ReadProgramIcon(const std::string& hostProgram, ProgramIcon& icon);
// The icon as an XPM picture, transparent pixels as "None".
std::string IconXpm(const ProgramIcon& icon);

}  // namespace w16::progman
