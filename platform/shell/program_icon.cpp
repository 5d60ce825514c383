/*
 * Pulls a program's icon out of its ELF file and turns it into XPM text. ReadProgramIcon opens the
 * file and passes the descriptor and length to FindIcon, which walks from the ELF header to the
 * section headers, the name table and the icon record. Offsets and sizes read from the file are
 * checked against its length before they are used. IconXpm touches no file; it needs width *
 * height entries in pixels.
 */
#include "program_icon.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>

#include "kernel/resource_data.h"

namespace w16::progman {

namespace {

// Reads `size` bytes at `offset`; false when the file ends first.
bool ReadAt(int fd, uint64_t offset, void* out, size_t size) {
  char* p = static_cast<char*>(out);
  while (size > 0) {
    ssize_t n = ::pread(fd, p, size, (off_t)offset);
    // End of file (0) and an error (-1) both fail the read, while a short read goes round again
    // for the rest.
    if (n <= 0) return false;
    p += n;
    offset += (uint64_t)n;
    size -= (size_t)n;
  }
  return true;
}

// Width and height are set before the pixels are read, so a false return can leave `icon` half
// filled; ReadProgramIcon clears it.
bool FindIcon(int fd, uint64_t fileSize, ProgramIcon& icon) {
  Elf64_Ehdr eh;
  if (!ReadAt(fd, 0, &eh, sizeof eh) || std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 ||
      eh.e_ident[EI_CLASS] != ELFCLASS64)
    return false;
  // Headers and pixels are used as read, without swapping bytes, so the file must have the host's
  // byte order.
  const uint16_t one = 1;
  const bool little = *reinterpret_cast<const uint8_t*>(&one) == 1;
  if (eh.e_ident[EI_DATA] != (little ? ELFDATA2LSB : ELFDATA2MSB)) return false;
  // Subtracting and dividing avoids a sum that could wrap. With 1000 bytes and e_shoff 800, 200 /
  // 64 leaves room for 3 headers.
  if (eh.e_shentsize != sizeof(Elf64_Shdr) || eh.e_shnum == 0 || eh.e_shstrndx >= eh.e_shnum || eh.e_shoff > fileSize ||
      (fileSize - eh.e_shoff) / sizeof(Elf64_Shdr) < eh.e_shnum)
    return false;
  std::vector<Elf64_Shdr> sections(eh.e_shnum);
  if (!ReadAt(fd, eh.e_shoff, sections.data(), sections.size() * sizeof(Elf64_Shdr))) return false;
  const Elf64_Shdr& names = sections[eh.e_shstrndx];
  if (names.sh_offset > fileSize || names.sh_size > fileSize - names.sh_offset || names.sh_size > (1u << 20))
    return false;
  // The string's own terminator stops strcmp even when the last name in the table has none.
  std::string table(names.sh_size, '\0');
  if (!ReadAt(fd, names.sh_offset, table.data(), table.size())) return false;
  static const char kName[] = W16_ICON_SECTION;
  for (const Elf64_Shdr& s : sections) {
    if (s.sh_name >= table.size() || std::strcmp(table.c_str() + s.sh_name, kName) != 0) continue;
    if (s.sh_type == SHT_NOBITS || s.sh_offset > fileSize || s.sh_size > fileSize - s.sh_offset) return false;
    uint32_t head[3];
    if (s.sh_size < sizeof head || !ReadAt(fd, s.sh_offset, head, sizeof head)) return false;
    const uint32_t w = head[1], h = head[2];
    // The record is three 32-bit words, then four bytes a pixel: a 32 x 32 icon needs at least 12
    // + 4096 bytes. The product is taken in 64 bits so it cannot wrap.
    if (head[0] != res::kIconRecordMagic || w < 1 || h < 1 || w > res::kIconRecordMaxSide ||
        h > res::kIconRecordMaxSide || (s.sh_size - sizeof head) / 4 < uint64_t(w) * h)
      return false;
    icon.width = (int)w;
    icon.height = (int)h;
    icon.pixels.resize(size_t(w) * h);
    return ReadAt(fd, s.sh_offset + sizeof head, icon.pixels.data(), icon.pixels.size() * 4);
  }
  return false;
}

}  // namespace

bool ReadProgramIcon(const std::string& hostProgram, ProgramIcon& icon) {
  icon = ProgramIcon{};
  // O_NONBLOCK keeps the open from waiting on a FIFO, which S_ISREG then turns away.
  int fd = ::open(hostProgram.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool found = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && FindIcon(fd, (uint64_t)st.st_size, icon);
  ::close(fd);
  if (!found) icon = ProgramIcon{};
  return found;
}

std::string IconXpm(const ProgramIcon& icon) {
  // Two characters a pixel name 64 * 64 colours, as many as a 64 x 64 icon
  // can hold; "  " is transparent.
  static const char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz.#";
  std::map<uint32_t, std::string> names;
  for (uint32_t p : icon.pixels) {
    if ((p >> 24) == 0 || names.count(p)) continue;
    // The count so far becomes a two-digit number in base 64: the first colour is "00", the 65th
    // "10".
    size_t n = names.size();
    names[p] = std::string{kDigits[n / 64 % 64], kDigits[n % 64]};
  }
  std::string out = "/* XPM */\nstatic const char *icon[] = {\n\"" + std::to_string(icon.width) + " " +
                    std::to_string(icon.height) + " " + std::to_string(names.size() + 1) + " 2\",\n\"   c None\",\n";
  // Alpha is dropped here, so pixels that differ only in a nonzero alpha get separate names for
  // one colour.
  for (const auto& [pixel, name] : names) {
    char colour[16];
    std::snprintf(colour, sizeof colour, "#%06X", (unsigned)(pixel & 0xFFFFFF));
    out += "\"" + name + " c " + colour + "\",\n";
  }
  for (int y = 0; y < icon.height; ++y) {
    out += '"';
    for (int x = 0; x < icon.width; ++x) {
      uint32_t p = icon.pixels[size_t(y) * icon.width + x];
      out += (p >> 24) == 0 ? "  " : names[p];
    }
    out += y + 1 < icon.height ? "\",\n" : "\"\n";
  }
  return out + "};\n";
}

}  // namespace w16::progman
