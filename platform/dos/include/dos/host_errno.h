// DOS extended error codes of host errors (errno), for the host backend.
#pragma once
#include <dos.h>

namespace w16::dos {

// The DOS code of a host error in a service of the host backend; `io` is
// the code for EIO: DOSERR_READFAULT reading, DOSERR_WRITEFAULT writing,
// DOSERR_GENFAILURE otherwise. An error without a DOS counterpart is a
// general failure.
int HostErrorCode(int e, int io = DOSERR_GENFAILURE);

// The DOS code of a host error while a whole file is written through a
// symbolic link (ReplaceHostFile): a full disk is DOSERR_DISKFULL, as for a
// handle write that could not store everything, and anything else that is
// not a missing path, a lack of handles or a read-only file system is
// DOSERR_ACCESSDENIED.
int WholeFileErrorCode(int e);

// True for the host errors of a full disk (or an exhausted quota).
bool DiskFull(int e);

}  // namespace w16::dos
