// The directory lists of dialogs: DlgDirList fills a list box with the
// files, subdirectories and drives of a path specification, in the format
// of Windows 3.1 ("name.ext", "[sub]", "[..]", "[-c-]", all lower case);
// DlgDirSelect reads an item of such a list back as a path part.
#include <windows.h>
#include <dos.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "dos/dos_internal.h"
#include "dos/fs.h"
#include "kernel/ansi.h"
#include "kernel/codepage.h"

namespace w16::user {

namespace {

// The list-box messages used, by their classic numbers.
constexpr UINT kLbAddString = WM_USER + 1;
constexpr UINT kLbResetContent = WM_USER + 5;
constexpr UINT kLbGetCurSel = WM_USER + 9;
constexpr UINT kLbGetText = WM_USER + 10;
constexpr UINT kLbGetTextLen = WM_USER + 11;

// The longest path DOS programs keep (the C run-time's _MAX_PATH).
constexpr size_t kMaxPath = 80;

std::string Lower(std::string s) {
  for (char& c : s) c = AnsiLowerChar(c);
  return s;
}

bool HasWildcards(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

bool IsDirectory(const std::string& dosPath) {
  unsigned attr = 0;
  return _dos_getfileattr(dosPath.c_str(), &attr) == 0 && (attr & _A_SUBDIR);
}

// The directory part of a specification as a path the DOS services take.
std::string DirText(std::string dir) {
  if (dir.empty()) return ".";
  if (dir.size() == 2 && dir[1] == ':') return dir + ".";
  bool root = dir == "\\" || (dir.size() == 3 && dir[1] == ':' && dir[2] == '\\');
  if (!root && dir.back() == '\\') dir.pop_back();
  return dir;
}

struct Found {
  std::string name;  // as DOS lists it (upper case)
  unsigned attrib;
};

// Every entry of `pattern` (a full path with wildcards); false when the
// directory cannot be listed.
bool Find(const std::string& pattern, std::vector<Found>& out) {
  struct find_t f;
  unsigned rc = _dos_findfirst(pattern.c_str(), _A_HIDDEN | _A_SYSTEM | _A_SUBDIR | _A_RDONLY | _A_ARCH, &f);
  if (rc == 18) return true;  // nothing matches
  if (rc != 0) return false;
  do out.push_back(Found{f.name, (unsigned)(unsigned char)f.attrib});
  while (_dos_findnext(&f) == 0);
  return true;
}

// The host directories in `dosDir` whose names are not DOS names (the DOS
// listing leaves them out), as ANSI text; names that code page 1252 cannot
// show are left out.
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
    // Names a specification could not hold are left out.
    if (!Utf8ToAnsi(utf8, ansi) || ansi.find_first_of("[]*?") != std::string::npos) continue;
    if (dos::IsValid83(ansi)) continue;  // listed by DOS already
    out.push_back(ansi);
  }
  std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
    return AnsiCompare(a.c_str(), b.c_str(), true) < 0;
  });
  return out;
}

bool WantFile(unsigned attrib, UINT flags) {
  if ((attrib & _A_HIDDEN) && !(flags & DDL_HIDDEN)) return false;
  if ((attrib & _A_SYSTEM) && !(flags & DDL_SYSTEM)) return false;
  if (!(flags & DDL_EXCLUSIVE)) return true;
  return (attrib & flags & (DDL_READONLY | DDL_HIDDEN | DDL_SYSTEM | DDL_ARCHIVE)) != 0;
}

}  // namespace

}  // namespace w16::user

using namespace w16::user;

int WINAPI DlgDirList(HWND dlg, LPSTR lpszPath, int idListBox, int idStaticPath, UINT flags) {
  std::string spec = lpszPath ? lpszPath : "";
  // The directory part and the file part of the specification.
  size_t cut = spec.find_last_of("\\:");
  std::string dirPart = cut == std::string::npos ? "" : spec.substr(0, cut + 1);
  std::string filePart = cut == std::string::npos ? spec : spec.substr(cut + 1);
  if (filePart == "." || filePart == "..") {
    dirPart += filePart + "\\";
    filePart.clear();
  } else if (!filePart.empty() && !HasWildcards(filePart) && IsDirectory(dirPart + filePart)) {
    dirPart += filePart + "\\";
    filePart.clear();
  }
  if (filePart.empty()) filePart = "*.*";

  std::string full = w16::dos::FullPath(DirText(dirPart));
  if (full.empty()) return 0;
  std::string slash = full.back() == '\\' ? full : full + "\\";
  bool atRoot = full.size() <= 3;

  std::vector<std::string> items;
  std::vector<Found> files;
  if (!Find(slash + filePart, files)) return 0;
  for (const Found& f : files)
    if (!(f.attrib & (_A_SUBDIR | _A_VOLID)) && WantFile(f.attrib, flags)) items.push_back(Lower(f.name));
  if (flags & DDL_DIRECTORY) {
    std::vector<Found> all;
    if (!Find(slash + "*.*", all)) return 0;
    if (!atRoot) items.push_back("[..]");
    for (const Found& f : all)
      if ((f.attrib & _A_SUBDIR) && f.name != "." && f.name != ".." && (!(f.attrib & _A_HIDDEN) || (flags & DDL_HIDDEN)))
        items.push_back("[" + Lower(f.name) + "]");
    for (const std::string& name : LongDirectories(full, (flags & DDL_HIDDEN) != 0))
      items.push_back("[" + Lower(name) + "]");
  }
  if (flags & DDL_DRIVES) {
    for (int d = 0; d < 26; ++d)
      if (w16::dos::DriveKind(d)) items.push_back(std::string("[-") + (char)('a' + d) + "-]");
  }

  // The listed directory becomes the current drive and directory.
  if (_chdir(full.c_str()) != 0) return 0;
  setdisk(w16::AnsiUpperChar(full[0]) - 'A');

  if (HWND list = idListBox ? GetDlgItem(dlg, idListBox) : 0) {
    // DDL_POSTMSGS asked Windows to post the list-box messages; their texts
    // would not outlive this call, so the box is filled at once either way.
    SendMessage(list, WM_SETREDRAW, FALSE, 0);
    SendMessage(list, kLbResetContent, 0, 0);
    for (const std::string& item : items) SendMessage(list, kLbAddString, 0, (LPARAM)item.c_str());
    SendMessage(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
  }
  if (idStaticPath) SetDlgItemText(dlg, idStaticPath, Lower(full).c_str());
  if (lpszPath) std::memcpy(lpszPath, filePart.c_str(), filePart.size() + 1);
  return 1;
}

BOOL WINAPI DlgDirSelect(HWND dlg, LPSTR lpszPath, int idListBox) {
  HWND list = GetDlgItem(dlg, idListBox);
  if (!list || !lpszPath) return FALSE;
  LRESULT sel = SendMessage(list, kLbGetCurSel, 0, 0);
  if (sel < 0) return FALSE;
  LRESULT len = SendMessage(list, kLbGetTextLen, (WPARAM)sel, 0);
  if (len < 0) return FALSE;
  std::string text((size_t)len + 1, '\0');
  SendMessage(list, kLbGetText, (WPARAM)sel, (LPARAM)text.data());
  text.resize(std::strlen(text.c_str()));
  std::string out = text;
  BOOL isDir = FALSE;
  if (text.size() == 5 && text.compare(0, 2, "[-") == 0 && text.compare(3, 2, "-]") == 0) {
    out = std::string(1, text[2]) + ":";
    isDir = TRUE;
  } else if (text.size() >= 2 && text.front() == '[' && text.back() == ']') {
    out = text.substr(1, text.size() - 2) + "\\";
    isDir = TRUE;
  }
  size_t n = std::min(out.size(), kMaxPath - 1);
  std::memcpy(lpszPath, out.data(), n);
  lpszPath[n] = '\0';
  return isDir;
}
