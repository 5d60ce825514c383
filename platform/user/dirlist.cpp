// Directory listings for list boxes (LB_DIR, DlgDirList) over the DOS
// services, so they work alike on host and memory drives.
#include "user/dirlist.h"

#include <dos.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "dos/dos_internal.h"
#include "kernel/ansi.h"
#include "win16/listbox.h"
#if __has_include("win16/dialog.h")
#include "win16/dialog.h"
#endif

#ifndef DDL_READWRITE
#define DDL_READWRITE 0x0000
#define DDL_READONLY 0x0001
#define DDL_HIDDEN 0x0002
#define DDL_SYSTEM 0x0004
#define DDL_DIRECTORY 0x0010
#define DDL_ARCHIVE 0x0020
#define DDL_POSTMSGS 0x2000
#define DDL_DRIVES 0x4000
#define DDL_EXCLUSIVE 0x8000
#endif

namespace w16 {

namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = AnsiLowerChar(c);
  return s;
}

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

bool MissingPlace(unsigned rc) { return rc != 0 && rc != 18 && rc != 2; }

}  // namespace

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

  int result = 0;
  auto add = [&](const std::string& item) -> bool {
    LRESULT r = SendMessage(listbox, LB_ADDSTRING, 0, (LPARAM)item.c_str());
    if (r == LB_ERRSPACE) {
      result = LB_ERRSPACE;
      return false;
    }
    if (r >= 0) result = (int)r;
    return true;
  };

  const unsigned special = flags & (DDL_HIDDEN | DDL_SYSTEM);
  const unsigned wanted = flags & (DDL_READONLY | DDL_HIDDEN | DDL_SYSTEM | DDL_ARCHIVE);
  if (!(flags & DDL_EXCLUSIVE) || wanted) {
    struct find_t f;
    unsigned rc = _dos_findfirst(listPath.c_str(), special, &f);
    if (MissingPlace(rc)) return LB_ERR;
    for (; rc == 0; rc = _dos_findnext(&f)) {
      if (f.attrib & _A_SUBDIR) continue;
      if ((flags & DDL_EXCLUSIVE) && !((unsigned)(BYTE)f.attrib & wanted)) continue;
      if (!add(Lower(f.name))) return result;
    }
  }
  if (flags & DDL_DIRECTORY) {
    struct find_t f;
    std::string all = dir + "*.*";
    unsigned rc = _dos_findfirst(all.c_str(), _A_SUBDIR | special, &f);
    if (MissingPlace(rc)) return LB_ERR;
    for (; rc == 0; rc = _dos_findnext(&f)) {
      if (!(f.attrib & _A_SUBDIR) || std::strcmp(f.name, ".") == 0) continue;
      if (!add("[" + Lower(f.name) + "]")) return result;
    }
  }
  if (flags & DDL_DRIVES) {
    for (int d = 0; d < 26; ++d) {
      if (!w16::dos::DriveKind(d)) continue;
      std::string item = "[-";
      item += (char)('a' + d);
      item += "-]";
      if (!add(item)) return result;
    }
  }
  return result;
}

}  // namespace w16
