// A launcher's picture read from the program file: the icon section of an
// ELF program, well-formed or damaged, and the XPM picture made of it.
#include <elf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kernel/resource_data.h"
#include "shell/program_icon.h"
#include "test_support.h"

namespace {

using w16::progman::ProgramIcon;
using w16::progman::ReadProgramIcon;

// A 64-bit ELF file of the host's byte order with three sections: none,
// `name` holding `words`, and the section-name table.
std::string ElfWith(const std::string& name, const std::vector<uint32_t>& words) {
  // The section-name table starts with a NUL so that offset 0 is the empty name of the null
  // section, and `name` begins at offset 1. The explicit length of 1 is needed: built from "\0"
  // alone, the string would be empty and each offset would be off by one.
  std::string names = std::string("\0", 1) + name + '\0' + ".shstrtab" + '\0';
  std::string data(reinterpret_cast<const char*>(words.data()), words.size() * 4);
  Elf64_Ehdr eh{};
  std::memcpy(eh.e_ident, ELFMAG, SELFMAG);
  eh.e_ident[EI_CLASS] = ELFCLASS64;
  // The lowest-addressed byte of a 16-bit 1 is 1 only on a little-endian host. The structures
  // below are copied out as they lie in memory, so the header has to name that same order.
  const uint16_t one = 1;
  eh.e_ident[EI_DATA] = *reinterpret_cast<const uint8_t*>(&one) == 1 ? ELFDATA2LSB : ELFDATA2MSB;
  eh.e_ident[EI_VERSION] = EV_CURRENT;
  eh.e_type = ET_EXEC;
  eh.e_ehsize = sizeof eh;
  eh.e_shentsize = sizeof(Elf64_Shdr);
  eh.e_shnum = 3;
  eh.e_shstrndx = 2;
  // The offsets follow the order of the final concatenation: header, data, names, section headers.
  // With the seven words of kIcon the data takes 28 bytes, from 64 to 92, and the names start at
  // 92. Moving a part there means changing its offset here.
  size_t dataAt = sizeof eh, namesAt = dataAt + data.size();
  eh.e_shoff = namesAt + names.size();
  Elf64_Shdr sh[3]{};
  sh[1].sh_name = 1;
  sh[1].sh_type = SHT_PROGBITS;
  sh[1].sh_offset = dataAt;
  sh[1].sh_size = data.size();
  // Skips the leading NUL, the name and its NUL: ".data" fills 1 to 5, its NUL is at 6, and
  // ".shstrtab" starts at 7.
  sh[2].sh_name = (uint32_t)(name.size() + 2);
  sh[2].sh_type = SHT_STRTAB;
  sh[2].sh_offset = namesAt;
  sh[2].sh_size = names.size();
  return std::string(reinterpret_cast<const char*>(&eh), sizeof eh) + data + names +
         std::string(reinterpret_cast<const char*>(sh), sizeof sh);
}

// A 2 x 2 icon: red, transparent, red, blue.
const std::vector<uint32_t> kIcon = {w16::res::kIconRecordMagic, 2, 2, 0xFFFF0000, 0, 0xFFFF0000, 0xFF0000FF};

TEST(ProgramIcon, IsReadFromTheIconSectionOfAProgram) {
  w16test::TempDir dir;
  w16test::WriteHostFile(dir / "prog", ElfWith(W16_ICON_SECTION, kIcon));
  ProgramIcon icon;
  ASSERT_TRUE(ReadProgramIcon(dir / "prog", icon));
  EXPECT_EQ(icon.width, 2);
  EXPECT_EQ(icon.height, 2);
  // The record is three header words, magic, width and height, then the pixels row by row.
  EXPECT_EQ(icon.pixels, std::vector<uint32_t>(kIcon.begin() + 3, kIcon.end()));
  // The header "2 2 3 2" gives width, height, three colours and two characters per pixel. Red, met
  // first, has the key 00 and blue 01, though blue is listed before it. The rows then read red,
  // transparent and red, blue.
  EXPECT_EQ(w16::progman::IconXpm(icon),
            "/* XPM */\nstatic const char *icon[] = {\n\"2 2 3 2\",\n\"   c None\",\n\"01 c #0000FF\",\n"
            "\"00 c #FF0000\",\n\"00  \",\n\"0001\"\n};\n");
}

TEST(ProgramIcon, AnyOtherFileHasNone) {
  std::vector<uint32_t> badMagic = kIcon, tooWide = kIcon, noWidth = kIcon, cut = kIcon;
  badMagic[0] = 0x12345678;
  tooWide[1] = w16::res::kIconRecordMaxSide + 1;
  noWidth[1] = 0;
  // Three pixels remain where 2 x 2 asks for four.
  cut.pop_back();
  std::string good = ElfWith(W16_ICON_SECTION, kIcon);
  std::string farSections = good;
  Elf64_Ehdr eh;
  // The header is copied out, changed and copied back, so e_shoff stays valid and only the section
  // count is wrong.
  std::memcpy(&eh, farSections.data(), sizeof eh);
  eh.e_shnum = 0xFFFF;  // more section headers than the file holds
  std::memcpy(farSections.data(), &eh, sizeof eh);
  const struct {
    const char* what;
    std::string file;
  } cases[] = {
      {"a script", "#!/bin/sh\necho hi\n"},
      {"an empty file", ""},
      {"no icon section", ElfWith(".data", kIcon)},
      {"a wrong record", ElfWith(W16_ICON_SECTION, badMagic)},
      {"too wide", ElfWith(W16_ICON_SECTION, tooWide)},
      {"no width", ElfWith(W16_ICON_SECTION, noWidth)},
      {"fewer pixels than it says", ElfWith(W16_ICON_SECTION, cut)},
      {"section headers past the end", farSections},
      {"cut in the middle", good.substr(0, good.size() / 2)},
  };
  for (const auto& c : cases) {
    w16test::TempDir dir;
    w16test::WriteHostFile(dir / "prog", c.file);
    ProgramIcon icon;
    EXPECT_FALSE(ReadProgramIcon(dir / "prog", icon)) << c.what;
    EXPECT_TRUE(icon.pixels.empty()) << c.what;
  }
  w16test::TempDir dir;
  ProgramIcon icon;
  EXPECT_FALSE(ReadProgramIcon(dir / "missing", icon));
  EXPECT_FALSE(ReadProgramIcon(dir.path(), icon));  // a directory
}

}  // namespace
