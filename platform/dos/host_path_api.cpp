// HostPathToDosPath and DosPathToHostPath: host paths for programs.
#include <win16/hostpath.h>

#include <cstring>
#include <string>

#include "base/codepage.h"
#include "dos/services.h"

UINT WINAPI HostPathToDosPath(LPCSTR lpszHost, LPSTR lpszDos, UINT cbDos) {
  if (!lpszHost || lpszHost[0] != '/' || !lpszDos) return 0;
  std::string dos;
  // The added 1 is for the terminating NUL: an 8-character path needs cbDos of at least 9, else
  // the buffer stays untouched.
  if (!w16::dos::HostPathToDos(w16::AnsiToUtf8(lpszHost), dos) || dos.size() + 1 > cbDos) return 0;
  std::memcpy(lpszDos, dos.c_str(), dos.size() + 1);
  return (UINT)dos.size();
}

UINT WINAPI DosPathToHostPath(LPCSTR lpszDos, LPSTR lpszHost, UINT cbHost) {
  if (!lpszDos || !lpszHost) return 0;
  std::string host, ansi;
  // An empty result is refused as well, so a return of 0 always means failure and any other value
  // is the length without the NUL.
  if (!w16::dos::DosPathToHost(lpszDos, host) || !w16::Utf8ToAnsi(host, ansi) || ansi.empty() ||
      ansi.size() + 1 > cbHost)
    return 0;
  std::memcpy(lpszHost, ansi.c_str(), ansi.size() + 1);
  return (UINT)ansi.size();
}
