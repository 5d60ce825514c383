#include "host_file.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <ctime>

#include "dos/host_errno.h"
#include "host_reaper.h"

namespace w16::dos {

// "h", the device and the inode in hexadecimal: short enough for the
// string's own storage on every usual file system, as every file opened
// has one made.
std::string HostIdentity(const struct stat& st) {
  char buf[40];
  char* end = buf + sizeof buf;
  char* p = buf;
  *p++ = 'h';
  p = std::to_chars(p, end, (unsigned long long)st.st_dev, 16).ptr;
  *p++ = ':';
  p = std::to_chars(p, end, (unsigned long long)st.st_ino, 16).ptr;
  return std::string(buf, p);
}

int RefuseSpecialFile(const struct stat& st) {
  return S_ISREG(st.st_mode) || S_ISDIR(st.st_mode) ? 0 : DOSERR_ACCESSDENIED;
}

int RegularFileOpened(int fd, struct stat& st) {
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return DOSERR_ACCESSDENIED;
  }
  // The open's O_NONBLOCK stays: it has no effect on regular files (their
  // reads and writes wait for the disk all the same), so taking it off
  // again would be a system call for nothing.
  return 0;
}

namespace {

// Whether lease breaks need a signal of their own (F_SETSIG) on each test.
// A break is signalled with SIGIO, whose default action ends the process.
// When nobody else has claimed SIGIO, it is given a handler that does
// nothing, once; a handler (unlike an ignored signal) goes back to the
// default in programs this one starts. Otherwise every test names SIGURG,
// which is ignored by default.
bool LeaseBreaksNeedTheirOwnSignal() {
  static const bool own = [] {
    struct sigaction old {};
    if (::sigaction(SIGIO, nullptr, &old) != 0) return true;
    if (old.sa_handler == SIG_IGN && !(old.sa_flags & SA_SIGINFO)) return false;
    if (old.sa_handler != SIG_DFL || (old.sa_flags & SA_SIGINFO)) return true;
    struct sigaction quiet {};
    quiet.sa_handler = [](int) {};
    quiet.sa_flags = SA_RESTART;
    sigemptyset(&quiet.sa_mask);
    return ::sigaction(SIGIO, &quiet, nullptr) != 0;
  }();
  return own;
}

}  // namespace

bool OpenElsewhere(int fd) {
  // The lease is given back at once; a break in between is signalled
  // harmlessly (see LeaseBreaksNeedTheirOwnSignal).
  if (LeaseBreaksNeedTheirOwnSignal()) ::fcntl(fd, F_SETSIG, SIGURG);
  if (::fcntl(fd, F_SETLEASE, F_WRLCK) == 0) {
    ::fcntl(fd, F_SETLEASE, F_UNLCK);
    return false;
  }
  if (errno == EAGAIN || errno == EBUSY) return true;
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  if (::fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK) return true;
  return false;
}

void MarkOpen(int fd, int access) {
  struct flock fl {};
  fl.l_type = access == O_WRONLY ? F_WRLCK : F_RDLCK;
  fl.l_whence = SEEK_SET;
  ::fcntl(fd, F_OFD_SETLK, &fl);
}

HostFile::HostFile(int fd, const struct stat& st, std::shared_ptr<Reaper> reaper, std::shared_ptr<OpenHere> openHere)
    : fd_(fd),
      identity_(HostIdentity(st)),
      openedTime_((int64_t)st.st_mtime),
      knownSize_((int64_t)st.st_size),
      mode_((unsigned)(st.st_mode & 0777)),
      reaper_(std::move(reaper)),
      openHere_(std::move(openHere)) {
  openHere_->Add(identity_);
}

HostFile::~HostFile() {
  if (fd_ >= 0) Close();
}

int HostFile::Read(void* buf, unsigned n, unsigned& got) {
  got = 0;
  char* out = static_cast<char*>(buf);
  while (got < n) {
    ssize_t r = ::read(fd_, out + got, n - got);
    if (r < 0) {
      if (errno == EINTR) continue;
      return errno == EBADF ? DOSERR_ACCESSDENIED : HostErrorCode(errno, DOSERR_READFAULT);
    }
    if (r == 0) break;
    got += (unsigned)r;
    pos_ += r;
    // A read that stops short where the file ended when it was opened (or
    // last written here) has met its end: asking again would only be told
    // so.
    if (got < n && pos_ >= knownSize_) break;
  }
  return 0;
}

int HostFile::Write(const void* buf, unsigned n, unsigned& put) {
  put = 0;
  if (n == 0) {
    if (::ftruncate(fd_, (off_t)pos_) != 0)
      return errno == EINVAL ? DOSERR_ACCESSDENIED : HostErrorCode(errno, DOSERR_WRITEFAULT);
    wroteAfterTime_ = wrote_ = true;
    return 0;
  }
  const char* in = static_cast<const char*>(buf);
  bool waited = false;
  while (put < n) {
    ssize_t r = ::write(fd_, in + put, n - put);
    if (r < 0) {
      if (errno == EINTR) continue;
      if (DiskFull(errno) && !waited) {  // the room of deleted files may still be on its way
        waited = true;
        if (reaper_->Wait()) continue;
      }
      if (DiskFull(errno)) break;  // a full disk stores what fits
      return errno == EBADF ? DOSERR_ACCESSDENIED : HostErrorCode(errno, DOSERR_WRITEFAULT);
    }
    if (r == 0) break;
    put += (unsigned)r;
    pos_ += r;
  }
  knownSize_ = std::max(knownSize_, pos_);
  if (put) wroteAfterTime_ = wrote_ = true;
  return 0;
}

int HostFile::Seek(int64_t offset, int origin, int64_t& pos) {
  // The position is the one this handle's own reads, writes and seeks left
  // (the descriptor is never shared), so asking where it is, or moving to
  // where it already is, needs no system call.
  if (fd_ >= 0 && ((origin == DOS_SEEK_CUR && offset == 0) || (origin == DOS_SEEK_SET && offset == pos_))) {
    pos = pos_;
    return 0;
  }
  int whence = origin == DOS_SEEK_SET ? SEEK_SET : origin == DOS_SEEK_CUR ? SEEK_CUR : SEEK_END;
  off_t r = ::lseek(fd_, (off_t)offset, whence);
  if (r < 0) return errno == EINVAL ? DOSERR_NEGATIVESEEK : HostErrorCode(errno);
  pos = pos_ = (int64_t)r;
  return 0;
}

int HostFile::GetTime(uint16_t& date, uint16_t& time) {
  int64_t t = timeSet_ ? setTime_ : openedTime_;
  if (wrote_) {
    struct stat st;
    if (::fstat(fd_, &st) != 0) return HostErrorCode(errno);
    t = (int64_t)st.st_mtime;
  }
  HostTimeToDos(t, date, time);
  return 0;
}

int HostFile::SetTime(uint16_t date, uint16_t time) {
  int64_t t = DosTimeToHost(date, time);
  if (int rc = ApplyTime(t)) return rc;
  timeSet_ = true;
  setTime_ = t;
  wroteAfterTime_ = wrote_ = false;
  return 0;
}

int HostFile::Close() {
  if (fd_ < 0) return DOSERR_INVALIDHANDLE;
  // A time set before the last writes is the one the file keeps, as DOS
  // records the time at close.
  if (timeSet_ && wroteAfterTime_) ApplyTime(setTime_);
  int rc = ::close(fd_) == 0 ? 0 : (errno == EINTR ? 0 : HostErrorCode(errno, DOSERR_WRITEFAULT));
  fd_ = -1;
  openHere_->Remove(identity_);
  return rc;
}

bool HostFile::HostMode(unsigned& mode) {
  mode = mode_;
  return true;
}

void HostFile::SetHostMode(unsigned mode) {
  mode &= 0777;
  if (mode != mode_ && ::fchmod(fd_, (mode_t)mode) == 0) mode_ = mode;
}

int HostFile::ApplyTime(int64_t t) {
  struct timespec ts[2];
  ts[0].tv_sec = 0;
  ts[0].tv_nsec = UTIME_OMIT;
  ts[1].tv_sec = (time_t)t;
  ts[1].tv_nsec = 0;
  return ::futimens(fd_, ts) == 0 ? 0 : HostErrorCode(errno);
}

}  // namespace w16::dos
