// SetHostExecutable: the host's execute permission for installed programs.
#include <win16/hostexec.h>

#include <dos.h>

#include "dos_state.h"

using namespace w16::dos;

UINT WINAPI SetHostExecutable(LPCSTR lpszPath) {
  Path p;
  if (int rc = Prepare(lpszPath, p)) return (UINT)Fail(rc);
  if (p.parts.empty()) return (UINT)Fail(DOSERR_ACCESSDENIED);
  if (int rc = Dos().fs->MakeExecutable(p)) return (UINT)Fail(rc);
  return 0;
}
