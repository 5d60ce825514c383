#include "dos/host_errno.h"

#include <cerrno>

namespace w16::dos {

int HostErrorCode(int e, int io) {
  switch (e) {
    case ENOENT: return DOSERR_FILENOTFOUND;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return DOSERR_PATHNOTFOUND;
    case EMFILE:
    case ENFILE: return DOSERR_TOOMANYOPEN;
    case EACCES:
    case EPERM:
    case EEXIST:
    case ENOTEMPTY:
    case EISDIR: return DOSERR_ACCESSDENIED;
    case EROFS: return DOSERR_WRITEPROTECT;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM: return DOSERR_NOTREADY;
    case EIO: return io;
    case EBUSY:
    case ETXTBSY: return DOSERR_SHARING;
    case ENOSPC:
    case EDQUOT: return DOSERR_CANNOTMAKE;
    case EXDEV: return DOSERR_NOTSAMEDEVICE;
    default: return DOSERR_GENFAILURE;
  }
}

int WholeFileErrorCode(int e) {
  switch (e) {
    case ENOENT: return DOSERR_FILENOTFOUND;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return DOSERR_PATHNOTFOUND;
    case EMFILE:
    case ENFILE: return DOSERR_TOOMANYOPEN;
    case EROFS: return DOSERR_WRITEPROTECT;
    case EIO: return DOSERR_WRITEFAULT;
    case ENOSPC:
    case EDQUOT: return DOSERR_DISKFULL;
    default: return DOSERR_ACCESSDENIED;
  }
}

bool DiskFull(int e) { return e == ENOSPC || e == EDQUOT; }

}  // namespace w16::dos
