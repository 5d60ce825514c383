// SetHostWorkFile: host paths kept in fixed storage, so that the handler of
// a signal that ends the process can remove them without allocating.
#include "dos/work_files.h"

#include <signal.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <string>

#include <dos.h>
#include <win16/hostwork.h>

#include "dos/services.h"
#include "dos_state.h"

namespace w16::dos {

namespace {

constexpr int kSlots = 8;

struct Slot {
  volatile sig_atomic_t used = 0;
  char path[PATH_MAX] = {};
};

// One process, one set: a signal ends the whole process, whichever run of
// a program (tests run many) marked the file.
Slot slots[kSlots];

}  // namespace

void RemoveWorkFilesNow() {
  for (Slot& s : slots)
    if (s.used) ::unlink(s.path);
}

}  // namespace w16::dos

using namespace w16::dos;

UINT WINAPI SetHostWorkFile(LPCSTR lpszPath, BOOL fWork) {
  std::string host;
  if (!lpszPath || !DosPathToHost(lpszPath, host)) return (UINT)Fail(DOSERR_PATHNOTFOUND);
  if (host.empty() || host.size() >= PATH_MAX) return (UINT)Fail(DOSERR_ACCESSDENIED);
  for (Slot& s : slots)
    if (s.used && std::strcmp(s.path, host.c_str()) == 0) {
      if (!fWork) s.used = 0;
      return 0;
    }
  if (!fWork) return 0;
  for (Slot& s : slots)
    if (!s.used) {
      std::memcpy(s.path, host.c_str(), host.size() + 1);
      s.used = 1;
      return 0;
    }
  return (UINT)Fail(DOSERR_TOOMANYOPEN);
}
