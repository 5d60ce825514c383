// Writes the compiled resources as a C++ source file: constant arrays of the
// platform's resource structures and a registrar that hands the module to
// the platform when the program starts.
#include <cstdio>
#include <sstream>

#include "rc.h"

namespace rc {
namespace {

// A C++ string literal for ANSI bytes. Everything outside printable ASCII
// is written as a three-digit octal escape, which never runs on into the
// next character.
std::string Quote(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += (char)c;
    } else if (c >= 0x20 && c < 0x7F && c != '?') {
      out += (char)c;
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\%03o", c);
      out += buf;
    }
  }
  return out + "\"";
}

std::string NameFields(const ResName& n) { return n.isId ? "nullptr, " + std::to_string(n.id) : Quote(n.name) + ", 0"; }

std::string Hex(uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%Xu", v);
  return buf;
}

class Emitter {
 public:
  std::ostringstream o;

  std::string Array(const std::string& name, size_t count) {
    return count ? name + ", " + std::to_string(count) : "nullptr, 0";
  }

  void Strings(const Script& s) {
    if (s.strings.empty()) return;
    o << "const StringEntry kStrings[] = {\n";
    for (const auto& [id, text] : s.strings) o << "    {" << id << ", " << Quote(text) << "},\n";
    o << "};\n\n";
  }

  void Dialogs(const Script& s) {
    for (size_t i = 0; i < s.dialogs.size(); ++i) {
      const Dialog& d = s.dialogs[i];
      if (d.controls.empty()) continue;
      o << "const DialogItem kDialog" << i << "Items[] = {\n";
      for (const Control& c : d.controls)
        o << "    {" << Quote(c.className) << ", " << Quote(c.text) << ", " << c.id << ", " << Hex(c.style) << ", "
          << c.x << ", " << c.y << ", " << c.cx << ", " << c.cy << "},\n";
      o << "};\n";
    }
    if (s.dialogs.empty()) return;
    o << "const DialogTemplate kDialogs[] = {\n";
    for (size_t i = 0; i < s.dialogs.size(); ++i) {
      const Dialog& d = s.dialogs[i];
      o << "    {" << NameFields(d.name) << ", " << Hex(d.style) << ", " << d.x << ", " << d.y << ", " << d.cx << ", "
        << d.cy << ", " << Quote(d.caption) << ", " << (d.hasMenu ? Quote(d.menu) : "nullptr") << ", "
        << (d.hasClass ? Quote(d.className) : "nullptr") << ", " << (d.hasFont ? Quote(d.fontName) : "nullptr") << ", "
        << d.pointSize << ", " << Array("kDialog" + std::to_string(i) + "Items", d.controls.size()) << "},\n";
    }
    o << "};\n\n";
  }

  // Writes the items of one menu level, children first; returns the array's name.
  std::string MenuLevel(const std::vector<MenuNode>& items, const std::string& name) {
    std::vector<std::string> children(items.size());
    for (size_t i = 0; i < items.size(); ++i)
      if (!items[i].children.empty()) children[i] = MenuLevel(items[i].children, name + "_" + std::to_string(i));
    o << "const MenuItem " << name << "[] = {\n";
    for (size_t i = 0; i < items.size(); ++i) {
      const MenuNode& n = items[i];
      o << "    {" << Quote(n.text) << ", " << n.id << ", " << Hex(n.flags) << ", "
        << (children[i].empty() ? "nullptr, 0" : Array(children[i], n.children.size())) << "},\n";
    }
    o << "};\n";
    return name;
  }

  void Menus(const Script& s) {
    if (s.menus.empty()) return;
    std::vector<std::string> names;
    for (size_t i = 0; i < s.menus.size(); ++i)
      names.push_back(s.menus[i].items.empty() ? "" : MenuLevel(s.menus[i].items, "kMenu" + std::to_string(i)));
    o << "const MenuTemplate kMenus[] = {\n";
    for (size_t i = 0; i < s.menus.size(); ++i)
      o << "    {" << NameFields(s.menus[i].name) << ", "
        << (names[i].empty() ? "nullptr, 0" : Array(names[i], s.menus[i].items.size())) << "},\n";
    o << "};\n\n";
  }

  void Accelerators(const Script& s) {
    if (s.accelerators.empty()) return;
    for (size_t i = 0; i < s.accelerators.size(); ++i) {
      if (s.accelerators[i].entries.empty()) continue;
      o << "const AccelEntry kAccel" << i << "[] = {\n";
      for (const Accel& a : s.accelerators[i].entries)
        o << "    {" << Hex(a.fVirt) << ", " << a.key << ", " << a.cmd << "},\n";
      o << "};\n";
    }
    o << "const AccelTable kAccelerators[] = {\n";
    for (size_t i = 0; i < s.accelerators.size(); ++i)
      o << "    {" << NameFields(s.accelerators[i].name) << ", "
        << Array("kAccel" + std::to_string(i), s.accelerators[i].entries.size()) << "},\n";
    o << "};\n\n";
  }

  void Pictures(const std::vector<Bitmap>& list, const std::string& prefix) {
    if (list.empty()) return;
    for (size_t i = 0; i < list.size(); ++i) {
      const Picture& p = list[i].picture;
      o << "const uint32_t " << prefix << i << "Pixels[] = {";
      for (size_t k = 0; k < p.pixels.size(); ++k) {
        if (k % 10 == 0) o << "\n   ";
        char buf[16];
        std::snprintf(buf, sizeof buf, " 0x%06X,", p.pixels[k]);
        o << buf;
      }
      o << "\n};\n";
      if (p.anyTransparent) {
        o << "const uint8_t " << prefix << i << "Mask[] = {";
        for (size_t k = 0; k < p.mask.size(); ++k) {
          if (k % 32 == 0) o << "\n   ";
          o << " " << (int)p.mask[k] << ",";
        }
        o << "\n};\n";
      }
    }
    o << "const NamedBitmap " << prefix << "s[] = {\n";
    for (size_t i = 0; i < list.size(); ++i) {
      const Picture& p = list[i].picture;
      o << "    {" << NameFields(list[i].name) << ", {" << p.width << ", " << p.height << ", " << prefix << i
        << "Pixels, " << (p.anyTransparent ? prefix + std::to_string(i) + "Mask" : "nullptr") << "}},\n";
    }
    o << "};\n\n";
  }

  // The first icon again, in the program file's icon section (see
  // W16_ICON_SECTION), for launchers; an icon too large for it is left out.
  void ProgramIcon(const Script& s) {
    if (s.icons.empty()) return;
    const Picture& p = s.icons[0].picture;
    if (p.width < 1 || p.height < 1 || p.width > 64 || p.height > 64) return;
    o << "__attribute__((section(W16_ICON_SECTION), used)) const uint32_t kProgramIcon[] = {\n"
      << "    kIconRecordMagic, " << p.width << ", " << p.height << ",";
    for (size_t k = 0; k < p.pixels.size(); ++k) {
      if (k % 8 == 0) o << "\n   ";
      bool clear = p.anyTransparent && k < p.mask.size() && p.mask[k];
      char buf[16];
      std::snprintf(buf, sizeof buf, " 0x%08X,", clear ? 0u : 0xFF000000u | p.pixels[k]);
      o << buf;
    }
    o << "\n};\n\n";
  }

  void RcData(const Script& s) {
    if (s.rcdata.empty()) return;
    for (size_t i = 0; i < s.rcdata.size(); ++i) {
      if (s.rcdata[i].bytes.empty()) continue;
      o << "const uint8_t kRcData" << i << "[] = {";
      for (size_t k = 0; k < s.rcdata[i].bytes.size(); ++k) {
        if (k % 16 == 0) o << "\n   ";
        o << " " << (int)s.rcdata[i].bytes[k] << ",";
      }
      o << "\n};\n";
    }
    o << "const RawData kRcData[] = {\n";
    for (size_t i = 0; i < s.rcdata.size(); ++i)
      o << "    {" << NameFields(s.rcdata[i].name) << ", "
        << (s.rcdata[i].bytes.empty() ? "nullptr, 0" : Array("kRcData" + std::to_string(i), s.rcdata[i].bytes.size()))
        << "},\n";
    o << "};\n\n";
  }
};

}  // namespace

std::string Emit(const Script& s, const std::string& moduleName, const std::string& scriptPath) {
  Emitter e;
  e.o << "// Compiled by w16rc from " << scriptPath << ". Do not edit.\n"
      << "#include <cstdint>\n\n#include \"kernel/resource_data.h\"\n\n"
      << "namespace {\n\nusing namespace w16::res;\n\n";
  e.Strings(s);
  e.Dialogs(s);
  e.Menus(s);
  e.Accelerators(s);
  e.Pictures(s.bitmaps, "kBitmap");
  e.Pictures(s.icons, "kIcon");
  e.ProgramIcon(s);
  e.RcData(s);
  e.o << "const Module kModule = {\n    " << Quote(moduleName) << ",\n"
      << "    " << e.Array("kStrings", s.strings.size()) << ",\n"
      << "    " << e.Array("kDialogs", s.dialogs.size()) << ",\n"
      << "    " << e.Array("kMenus", s.menus.size()) << ",\n"
      << "    " << e.Array("kAccelerators", s.accelerators.size()) << ",\n"
      << "    " << e.Array("kBitmaps", s.bitmaps.size()) << ",\n"
      << "    " << e.Array("kIcons", s.icons.size()) << ",\n"
      << "    " << e.Array("kRcData", s.rcdata.size()) << ",\n};\n\n"
      << "struct Registrar {\n"
      << "  Registrar() { RegisterModule(&kModule); }\n"
      << "  ~Registrar() { UnregisterModule(&kModule); }\n"
      << "} registrar;\n\n"
      << "}  // namespace\n";
  return e.o.str();
}

}  // namespace rc
