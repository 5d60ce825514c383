// The layer's modules include one another only downwards, and only
// through public headers (MODULE/include/MODULE/); the tools and the
// programs include public headers only. An include that goes up or
// sideways is what would let the modules' dependencies go in a circle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "test_support.h"

namespace fs = std::filesystem;

namespace {

// Each module and the modules directly below it that it builds on; it may
// include those and, through them, everything further down.
struct Layer {
  std::string module;
  std::vector<std::string> uses;
};
const std::vector<Layer> kLayers = {
    {"base", {}},
    {"dos", {"base"}},
    {"kernel", {"dos"}},
    {"lzexpand", {"kernel"}},
    {"gdi", {"kernel"}},
    {"user", {"gdi"}},
    {"shell", {"user"}},
    {"drivers", {"shell"}},
    {"startup", {"drivers", "lzexpand"}},
};

std::map<std::string, std::set<std::string>> Reachable() {
  std::map<std::string, std::set<std::string>> below;
  for (const Layer& l : kLayers) {  // listed bottom first
    for (const std::string& u : l.uses) {
      below[l.module].insert(u);
      below[l.module].insert(below[u].begin(), below[u].end());
    }
  }
  return below;
}

bool IsModule(const std::string& name) {
  return std::any_of(kLayers.begin(), kLayers.end(), [&](const Layer& l) { return l.module == name; });
}

std::vector<std::string> Includes(const fs::path& file) {
  static const std::regex kInclude(R"(^\s*#\s*include\s*"([^"]+)\")");
  std::vector<std::string> out;
  std::ifstream in(file);
  std::smatch m;
  for (std::string line; std::getline(in, line);)
    if (std::regex_search(line, m, kInclude)) out.push_back(m[1]);
  return out;
}

bool IsSource(const fs::path& p) { return p.extension() == ".cpp" || p.extension() == ".h"; }

// One line for each include under `platform` (the layer) and under
// `outside` (code that uses the layer) that breaks the layering.
std::vector<std::string> LayerFaults(const fs::path& platform, const std::vector<fs::path>& outside) {
  std::vector<std::string> faults;
  auto isPublic = [&](const std::string& module, const std::string& header) {
    return fs::is_regular_file(platform / module / "include" / header);
  };
  auto fault = [&](const fs::path& file, const std::string& header, const std::string& why) {
    faults.push_back(fs::relative(file, platform.parent_path()).string() + ": \"" + header + "\" " + why);
  };
  auto below = Reachable();
  for (const Layer& l : kLayers) {
    fs::path dir = platform / l.module;
    if (!fs::is_directory(dir)) continue;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
      if (!e.is_regular_file() || !IsSource(e.path())) continue;
      for (const std::string& h : Includes(e.path())) {
        size_t slash = h.find('/');
        std::string first = slash == std::string::npos ? "" : h.substr(0, slash);
        if (first.empty()) {
          if (!fs::is_regular_file(e.path().parent_path() / h) && !fs::is_regular_file(platform / "include" / h))
            fault(e.path(), h, "is neither beside it nor a platform API header");
        } else if (first == "win16") {
          if (!fs::is_regular_file(platform / "include" / h)) fault(e.path(), h, "is not a platform API header");
        } else if (!IsModule(first)) {
          fault(e.path(), h, "is not a module's header");
        } else if (first != l.module && !below[l.module].count(first)) {
          fault(e.path(), h, "is above or beside " + l.module);
        } else if (!isPublic(first, h)) {
          fault(e.path(), h, "is not a public header of " + first);
        }
      }
    }
  }
  for (const fs::path& dir : outside) {
    if (!fs::is_directory(dir)) continue;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
      if (!e.is_regular_file() || !IsSource(e.path())) continue;
      for (const std::string& h : Includes(e.path())) {
        size_t slash = h.find('/');
        if (slash == std::string::npos) continue;
        std::string first = h.substr(0, slash);
        if (IsModule(first) && !isPublic(first, h)) fault(e.path(), h, "is not a public header of " + first);
      }
    }
  }
  return faults;
}

// The symbols an archive defines (`undefined` false) or needs (true).
std::set<std::string> Symbols(const fs::path& archive, bool undefined) {
  std::string command =
      std::string("nm -g -P ") + (undefined ? "-u " : "--defined-only ") + "'" + archive.string() + "' 2>/dev/null";
  std::set<std::string> out;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return out;
  char line[4096];
  while (std::fgets(line, sizeof line, p)) {
    std::string l = line;
    size_t blank = l.find(' ');
    if (blank == std::string::npos || blank + 1 >= l.size()) continue;
    char type = l[blank + 1];
    // Weak and common symbols (inline functions, templates) belong to nobody.
    if (undefined ? type == 'U' : (type == 'T' || type == 'D' || type == 'B' || type == 'R'))
      out.insert(l.substr(0, blank));
  }
  ::pclose(p);
  return out;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s;
}

TEST(Layers, TheLayerAndItsUsersKeepToThem) {
  fs::path top = W16_SOURCE_DIR;
  std::vector<fs::path> outside;
  for (const char* d : {"tools", "samples", "installer", "reconcile", "common", "setup", "views"})
    outside.push_back(top / d);
  ASSERT_TRUE(fs::is_directory(top / "platform" / "base" / "include" / "base"));
  std::vector<std::string> faults = LayerFaults(top / "platform", outside);
  EXPECT_TRUE(faults.empty()) << Joined(faults);
}

// What a module's library calls (through the platform API as well) is
// defined in its own library or one below it, never above.
TEST(Layers, EachLibraryCallsOnlyTheModulesBelowIt) {
  fs::path libs = fs::path(W16_BINARY_DIR) / "platform";
  std::map<std::string, std::string> owner;  // symbol -> module defining it
  for (const Layer& l : kLayers) {
    fs::path archive = libs / ("libw16_" + l.module + ".a");
    ASSERT_TRUE(fs::is_regular_file(archive)) << archive;
    for (const std::string& s : Symbols(archive, false)) owner.emplace(s, l.module);
  }
  ASSERT_FALSE(owner.empty()) << "nm lists nothing";
  auto below = Reachable();
  std::vector<std::string> faults;
  for (const Layer& l : kLayers)
    for (const std::string& s : Symbols(libs / ("libw16_" + l.module + ".a"), true)) {
      auto o = owner.find(s);
      if (o != owner.end() && o->second != l.module && !below[l.module].count(o->second))
        faults.push_back(l.module + " calls " + s + " of " + o->second);
    }
  EXPECT_TRUE(faults.empty()) << Joined(faults);
}

TEST(Layers, IncludesThatBreakTheLayeringAreEachReported) {
  w16test::TempDir dir;
  fs::path top = dir.path();
  struct File {
    const char* path;
    const char* text;
    bool faulty;
  };
  const File kFiles[] = {
      {"platform/include/win16/types.h", "", false},
      {"platform/base/include/base/a.h", "#include \"win16/types.h\"\n", false},
      {"platform/dos/include/dos/fs.h", "#include \"base/a.h\"\n", false},
      {"platform/dos/state.h", "#include \"dos/fs.h\"\n", false},
      {"platform/dos/x.cpp", "#include \"state.h\"\n#include \"dos/fs.h\"\n #  include \"base/a.h\"\n", false},
      {"platform/kernel/include/kernel/k.h", "", false},
      {"platform/user/include/user/u.h", "#include \"kernel/k.h\"\n#include \"base/a.h\"\n", false},
      // A private header of a module below.
      {"platform/kernel/k.cpp", "#include \"dos/state.h\"\n", true},
      // A public header of a module above: the start of a cycle.
      {"platform/dos/up.cpp", "#include \"kernel/k.h\"\n", true},
      {"platform/dos/include/dos/up.h", "#include \"user/u.h\"\n", true},
      // Around the include path.
      {"platform/user/round.cpp", "#include \"../dos/state.h\"\n", true},
      // A private header of its own module by its folder's name.
      {"platform/dos/own.cpp", "#include \"dos/state.h\"\n", true},
      // Outside the layer: public headers only.
      {"tools/t/ok.cpp", "#include \"dos/fs.h\"\n#include \"t.h\"\n", false},
      {"tools/t/bad.cpp", "#include \"dos/state.h\"\n", true},
  };
  std::set<std::string> expected;
  for (const File& f : kFiles) {
    w16test::WriteHostFile((top / f.path).string(), f.text);
    if (f.faulty) expected.insert(f.path);
  }
  std::set<std::string> reported;
  for (const std::string& line : LayerFaults(top / "platform", {top / "tools"}))
    reported.insert(line.substr(0, line.find(':')));
  EXPECT_EQ(reported, expected);
}

}  // namespace
