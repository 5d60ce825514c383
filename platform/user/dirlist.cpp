// Directory listings for list boxes (LB_DIR, DlgDirList) over the DOS
// services, so they work alike on host and memory drives, plus the host
// directories whose long names the DOS listing leaves out.
#include "dirlist.h"

#include <dos.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "base/ansi.h"
#include "base/codepage.h"
#include "dos/fs.h"
#include "dos/services.h"

namespace w16 {

namespace {

bool HasWildcards(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

// Splits "C:\DIR\*.TXT" into "C:\DIR\" and "*.TXT".
void Split(const std::string& listPath, std::string& dir, std::string& pattern) {
  size_t cut = listPath.find_last_of("\\/:");
  dir = cut == std::string::npos ? "" : listPath.substr(0, cut + 1);
  pattern = cut == std::string::npos ? listPath : listPath.substr(cut + 1);
}

bool IsDirectory(const std::string& path) {
  struct find_t f;
  if (_dos_findfirst(path.c_str(), _A_SUBDIR | _A_HIDDEN | _A_SYSTEM, &f) != 0) return false;
  return (f.attrib & _A_SUBDIR) != 0;
}

// A search that fails for any reason but finding nothing.
bool MissingPlace(unsigned rc) { return rc != 0 && rc != 18 && rc != 2; }

// The host directories in `dosDir` whose names are not DOS names (the DOS
// listing leaves them out), as ANSI text in name order; names that code
// page 1252 cannot show, or that a path could not hold, are left out.
std::vector<std::string> LongDirectories(const std::string& dosDir, bool hidden) {
  std::vector<std::string> out;
  std::string host;
  if (!dos::DosPathToHost(dosDir, host)) return out;
  std::error_code ec;
  std::filesystem::directory_iterator it(host, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    std::error_code e2;
    if (!it->is_directory(e2)) continue;
    std::string utf8 = it->path().filename().string();
    if (utf8.empty() || utf8 == "." || utf8 == "..") continue;
    if (utf8[0] == '.' && !hidden) continue;
    std::string ansi;
    if (!Utf8ToAnsi(utf8, ansi) || ansi.find_first_of("[]*?") != std::string::npos) continue;
    if (dos::IsValid83(ansi)) continue;  // listed by DOS already
    out.push_back(ansi);
  }
  std::sort(out.begin(), out.end(),
            [](const std::string& a, const std::string& b) { return AnsiCompare(a.c_str(), b.c_str(), true) < 0; });
  return out;
}

}  // namespace

std::string DosDirText(std::string dir) {
  if (dir.empty()) return ".";
  if (dir.size() == 2 && dir[1] == ':') return dir + ".";
  bool root = dir == "\\" || dir == "/" || (dir.size() == 3 && dir[1] == ':' && (dir[2] == '\\' || dir[2] == '/'));
  if (!root && (dir.back() == '\\' || dir.back() == '/')) dir.pop_back();
  return dir;
}

bool ListDirectory(const std::string& dir, const std::string& pattern, UINT flags, std::vector<std::string>& items) {
  const unsigned special = flags & (DDL_HIDDEN | DDL_SYSTEM);
  const unsigned wanted = flags & (DDL_READONLY | DDL_HIDDEN | DDL_SYSTEM | DDL_ARCHIVE);
  if (!(flags & DDL_EXCLUSIVE) || wanted) {
    struct find_t f;
    std::string files = dir + pattern;
    unsigned rc = _dos_findfirst(files.c_str(), special, &f);
    if (MissingPlace(rc)) return false;
    for (; rc == 0; rc = _dos_findnext(&f)) {
      if (f.attrib & _A_SUBDIR) continue;
      if ((flags & DDL_EXCLUSIVE) && !((unsigned)(BYTE)f.attrib & wanted)) continue;
      items.push_back(AnsiLowerText(f.name));
    }
  }
  if (flags & DDL_DIRECTORY) {
    struct find_t f;
    std::string all = dir + "*.*";
    unsigned rc = _dos_findfirst(all.c_str(), _A_SUBDIR | special, &f);
    if (MissingPlace(rc)) return false;
    // DOS lists "." and ".." below a root only, so "[..]" comes first.
    for (; rc == 0; rc = _dos_findnext(&f)) {
      if (!(f.attrib & _A_SUBDIR) || std::strcmp(f.name, ".") == 0) continue;
      items.push_back("[" + AnsiLowerText(f.name) + "]");
    }
    for (const std::string& name : LongDirectories(DosDirText(dir), (flags & DDL_HIDDEN) != 0))
      items.push_back("[" + AnsiLowerText(name) + "]");
  }
  if (flags & DDL_DRIVES) {
    for (int d = 0; d < 26; ++d)
      if (dos::DriveKind(d)) items.push_back(std::string("[-") + (char)('a' + d) + "-]");
  }
  return true;
}

int FillDirList(HWND listbox, const char* pathIn, UINT flags) {
  std::string listPath = pathIn ? pathIn : "";
  if (listPath.empty()) listPath = "*.*";
  char last = listPath.back();
  if (last == '\\' || last == '/' || last == ':') {
    listPath += "*.*";
  } else if (!HasWildcards(listPath) && IsDirectory(listPath)) {
    listPath += "\\*.*";
  }
  std::string dir, pattern;
  Split(listPath, dir, pattern);
  if (pattern.empty() || HasWildcards(dir)) return LB_ERR;

  std::vector<std::string> items;
  if (!ListDirectory(dir, pattern, flags, items)) return LB_ERR;
  int result = 0;
  for (const std::string& item : items) {
    LRESULT r = SendMessage(listbox, LB_ADDSTRING, 0, (LPARAM)item.c_str());
    if (r == LB_ERRSPACE) return LB_ERRSPACE;
    if (r >= 0) result = (int)r;
  }
  return result;
}

}  // namespace w16
