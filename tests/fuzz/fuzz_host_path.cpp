// The host path mapping: host paths made absolute and clean, drive options
// mapped, and DOS paths taken to host paths and back on a drive mapped to a
// small directory of the fuzzer's own (odd names in it: mixed case, a long
// name, a letter of code page 1252), never to a place outside the drive.
// The input: a DOS path, a host path and a base directory, NUL-separated,
// then drive options ("L:DIR") one a piece.
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "base/ansi.h"
#include "base/codepage.h"
#include "base/context.h"
#include "dos/host_drives.h"
#include "dos/host_path.h"
#include "dos/services.h"
#include "fuzz.h"

namespace {

// A clean absolute host path: "/" or "/a/b", no empty, "." or ".." parts.
bool Clean(const std::string& p) {
  if (p.empty() || p[0] != '/') return false;
  if (p == "/") return true;
  if (p.back() == '/') return false;
  for (size_t i = 1; i <= p.size();) {
    size_t j = p.find('/', i);
    if (j == std::string::npos) j = p.size();
    std::string part = p.substr(i, j - i);
    if (part.empty() || part == "." || part == "..") return false;
    i = j + 1;
  }
  return true;
}

// A host path with its names as DOS compares them (code page 1252, upper
// case): two host files that differ only in case are one DOS name, which
// names the first of them in byte order unless spelt exactly.
std::string Folded(const std::string& path) {
  std::string ansi;
  if (!w16::Utf8ToAnsi(path, ansi)) ansi = path;
  for (char& c : ansi) c = w16::DosUpperChar(c);
  return ansi;
}

bool Within(const std::string& path, const std::string& dir) {
  return path == dir || (path.size() > dir.size() && path.compare(0, dir.size(), dir) == 0 && path[dir.size()] == '/');
}

std::string g_root, g_data;  // the fuzzer's directory; the host directory of drive D:

w16::Context* MakeContext() {
  char base[] = "/tmp/w16fuzz.XXXXXX";
  if (!::mkdtemp(base)) __builtin_trap();
  std::string root = g_root = base;
  std::atexit([] { std::filesystem::remove_all(g_root); });
  g_data = root + "/data";
  for (const char* dir : {"/data", "/data/Another Long Name", "/data/sub", "/data/sub/DEEP", "/prefix"})
    ::mkdir((root + dir).c_str(), 0755);
  for (const char* file : {"/data/Readme.txt", "/data/readme.TXT", "/data/caf\xC3\xA9.txt", "/data/sub/DEEP/x",
                           "/data/Another Long Name/note.txt"})
    std::ofstream(root + file) << "x";
  w16::Options o;
  o.prefix = root + "/prefix";
  o.drives = {{'D', g_data}};
  return new w16::Context(o);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static w16::Context* ctx = MakeContext();
  (void)ctx;
  std::string all = fuzz::Text(data, size);
  std::string dos = fuzz::Piece(all, 0), host = fuzz::Piece(all, 1), base = "/" + fuzz::Piece(all, 2);

  std::string absolute = w16::dos::AbsoluteHost(host, base);
  if (host.empty() ? !absolute.empty() : !Clean(absolute)) __builtin_trap();
  if (!absolute.empty() && w16::dos::AbsoluteHost(absolute, "/") != absolute) __builtin_trap();

  // Drive options from the input: every mapped drive is a clean absolute
  // directory.
  w16::Options o;
  o.prefix = "/nonexistent/prefix";
  for (int n = 3;; ++n) {
    std::string option = fuzz::Piece(all, n);
    if (option.empty()) break;
    o.drives.push_back({option[0], option.size() > 2 ? option.substr(2) : ""});
  }
  for (const std::string& r : w16::dos::MapHostDrives(o))
    if (!r.empty() && !Clean(r)) __builtin_trap();

  // A DOS path on D: stays inside D:'s directory, and maps back to itself
  // (to the same name, in its case or another).
  std::string full = w16::dos::FullPath(dos), onHost, back;
  if (!full.empty() && full[0] == 'D' && w16::dos::DosPathToHost(dos, onHost)) {
    if (!Within(onHost, g_data)) __builtin_trap();
    if (w16::dos::HostPathToDos(onHost, back)) {
      std::string again;
      if (!w16::dos::DosPathToHost(back, again) || Folded(again) != Folded(onHost)) __builtin_trap();
    }
  }
  // A host path under D:'s directory has a DOS path on D:.
  std::string under = g_data + (absolute.empty() ? "" : absolute), named;
  if (w16::dos::HostPathToDos(under, named) && named.rfind("D:", 0) != 0) __builtin_trap();
  return 0;
}
