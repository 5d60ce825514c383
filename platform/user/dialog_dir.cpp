// The directory lists of dialogs: DlgDirList fills a list box with the
// files, subdirectories and drives of a path pattern, in the format
// of Windows 3.1 ("name.ext", "[sub]", "[..]", "[-c-]", all lower case);
// DlgDirSelect reads an item of such a list back as a path part.
#include <dos.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/ansi.h"
#include "dirlist.h"
#include "dos/services.h"

namespace w16::user {

namespace {

// The longest path DOS programs keep (the C run-time's _MAX_PATH).
constexpr size_t kMaxPath = 80;

bool HasWildcards(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

bool IsDirectory(const std::string& dosPath) {
  unsigned attr = 0;
  return _dos_getfileattr(dosPath.c_str(), &attr) == 0 && (attr & _A_SUBDIR);
}

}  // namespace

}  // namespace w16::user

using namespace w16::user;

int WINAPI DlgDirList(HWND dlg, LPSTR lpszPath, int idListBox, int idStaticPath, UINT flags) {
  std::string spec = lpszPath ? lpszPath : "";
  // The directory part and the file part of the pattern.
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

  std::string full = w16::dos::FullPath(w16::DosDirText(dirPart));
  if (full.empty()) return 0;
  std::string slash = full.back() == '\\' ? full : full + "\\";

  std::vector<std::string> items;
  if (!w16::ListDirectory(slash, filePart, flags, items)) return 0;

  // The listed directory becomes the current drive and directory.
  if (_chdir(full.c_str()) != 0) return 0;
  setdisk(w16::AnsiUpperChar(full[0]) - 'A');

  if (HWND list = idListBox ? GetDlgItem(dlg, idListBox) : 0) {
    // DDL_POSTMSGS asked Windows to post the list-box messages; their texts
    // would not outlive this call, so the box is filled at once either way.
    SendMessage(list, WM_SETREDRAW, FALSE, 0);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    for (const std::string& item : items) SendMessage(list, LB_ADDSTRING, 0, (LPARAM)item.c_str());
    SendMessage(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
  }
  if (idStaticPath) SetDlgItemText(dlg, idStaticPath, w16::AnsiLowerText(full).c_str());
  if (lpszPath) std::memcpy(lpszPath, filePart.c_str(), filePart.size() + 1);
  return 1;
}

BOOL WINAPI DlgDirSelect(HWND dlg, LPSTR lpszPath, int idListBox) {
  HWND list = GetDlgItem(dlg, idListBox);
  if (!list || !lpszPath) return FALSE;
  LRESULT sel = SendMessage(list, LB_GETCURSEL, 0, 0);
  if (sel < 0) return FALSE;
  LRESULT len = SendMessage(list, LB_GETTEXTLEN, (WPARAM)sel, 0);
  if (len < 0) return FALSE;
  std::string text((size_t)len + 1, '\0');
  SendMessage(list, LB_GETTEXT, (WPARAM)sel, (LPARAM)text.data());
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
