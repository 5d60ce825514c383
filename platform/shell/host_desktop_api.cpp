// GetHostLauncherPath and GetHostAssociationFiles: the host files of items
// and associations, for programs.
#include <win16/hostdesk.h>

#include <sys/stat.h>

#include <cstring>
#include <string>

#include "base/codepage.h"
#include "host_assoc.h"
#include "mime_text.h"
#include "progman.h"

namespace {

// The text into a buffer of cb bytes: its length, or 0 when it is empty or
// does not fit.
UINT CopyOut(const std::string& utf8, LPSTR out, UINT cb) {
  std::string ansi;
  if (utf8.empty() || !out || !w16::Utf8ToAnsi(utf8, ansi) || ansi.size() + 1 > cb) return 0;
  std::memcpy(out, ansi.c_str(), ansi.size() + 1);
  return (UINT)ansi.size();
}

}  // namespace

UINT WINAPI GetHostLauncherPath(LPCSTR lpszGroup, LPCSTR lpszCaption, LPSTR lpszHost, UINT cbHost) {
  if (!lpszGroup || !lpszCaption) return 0;
  return CopyOut(w16::progman::ItemLauncherPath(lpszGroup, lpszCaption), lpszHost, cbHost);
}

UINT WINAPI GetHostAssociationFiles(LPCSTR lpszExt, LPSTR lpszPackage, UINT cbPackage, LPSTR lpszType, UINT cbType) {
  if (!lpszExt) return 0;
  std::string ext = w16::shell::AssociatedExtension({lpszExt, "shell", "open", "command"});
  if (ext.empty()) return 0;
  std::string package = w16::shell::MimePackagePath(ext);
  struct stat st;
  if (::stat(package.c_str(), &st) != 0) return 0;
  if (!CopyOut(w16::shell::MimeType(ext), lpszType, cbType)) return 0;
  return CopyOut(package, lpszPackage, cbPackage);
}
