// The host backend: drive letters mapped to host directories, DOS names
// resolved case-insensitively against host names, 8.3 filtering, attributes
// from permission bits, date-times from modification times, free space from
// statvfs and the "in use" test with leases.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <condition_variable>
#include <ctime>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_map>

#include "dos/alias.h"
#include "dos/fs.h"
#include "kernel/codepage.h"
#include "kernel/context.h"

namespace w16::dos {

namespace {

// DOS code of a host error; `io` is the code for EIO (30 reading,
// 29 writing, 31 otherwise).
int MapErrno(int e, int io = 31) {
  switch (e) {
    case ENOENT: return 2;
    case ENOTDIR: case ENAMETOOLONG: case ELOOP: return 3;
    case EMFILE: case ENFILE: return 4;
    case EACCES: case EPERM: case EEXIST: case ENOTEMPTY: case EISDIR: return 5;
    case EROFS: return 19;
    case ENXIO: case ENODEV: case ENOMEDIUM: return 21;
    case EIO: return io;
    case EBUSY: case ETXTBSY: return 32;
    case ENOSPC: case EDQUOT: return 82;
    case EXDEV: return 17;
    default: return 31;
  }
}

// Only regular files and directories are files to DOS programs. A device,
// FIFO or socket is "access denied" and never opened: reading /dev/zero
// never ends, and opening a FIFO waits for a peer for ever.
int RefuseSpecialFile(const struct stat& st) { return S_ISREG(st.st_mode) || S_ISDIR(st.st_mode) ? 0 : 5; }

// The open itself does not wait (O_NONBLOCK, which RegularFileOpened takes
// off again), in case the name has been given to a FIFO since its lookup.
constexpr int kOpenWithoutWaiting = O_NONBLOCK;

// After an open: 0 when `fd` is a regular file, now in blocking mode; else
// the file is closed and the result is 5.
int RegularFileOpened(int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return 5;
  }
  int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return 0;
}

unsigned char LowerChar(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return (unsigned char)(c + 32);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return (unsigned char)(c + 32);
  switch (c) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: return c;
  }
}

std::string Lower(const std::string& s) {
  std::string r = s;
  for (char& c : r) c = (char)LowerChar((unsigned char)c);
  return r;
}

std::string Join(const std::string& dir, const std::string& name) {
  return dir == "/" ? "/" + name : dir + "/" + name;
}

std::string Absolute(const std::string& path, const std::string& base) {
  std::string p = path;
  if (p.empty()) return p;
  if (p[0] != '/') p = Join(base, p);
  // Lexical clean-up: no ".", "..", double or trailing slashes.
  std::vector<std::string> parts;
  std::string part;
  for (size_t i = 0; i <= p.size(); ++i) {
    if (i == p.size() || p[i] == '/') {
      if (part == "..") {
        if (!parts.empty()) parts.pop_back();
      } else if (!part.empty() && part != ".") {
        parts.push_back(part);
      }
      part.clear();
    } else {
      part += p[i];
    }
  }
  std::string r;
  for (const auto& s : parts) r += "/" + s;
  return r.empty() ? "/" : r;
}

std::string CurrentDir() {
  char buf[PATH_MAX];
  return ::getcwd(buf, sizeof buf) ? std::string(buf) : std::string("/");
}

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

std::string Identity(const struct stat& st) {
  return "host:" + std::to_string((unsigned long long)st.st_dev) + ":" + std::to_string((unsigned long long)st.st_ino);
}

void FillEntry(const std::string& ansiName, const std::string& hostName, const struct stat& st, Entry& e) {
  e.name = Upper(ansiName);
  e.attrib = 0;
  if (S_ISDIR(st.st_mode)) {
    e.attrib |= 0x10;
    e.size = 0;
  } else {
    e.attrib |= 0x20;  // archive: always set on files
    if (!(st.st_mode & S_IWUSR)) e.attrib |= 0x01;
    e.size = st.st_size > 0xFFFFFFFFLL ? 0xFFFFFFFFu : (uint32_t)st.st_size;
  }
  if (!hostName.empty() && hostName[0] == '.') e.attrib |= 0x02;
  HostTimeToDos((int64_t)st.st_mtime, e.date, e.time);
}

// The "in use" test: another open file description on the file means in
// use. A write lease can be taken only when no other descriptor is open;
// where leases are not available, a conflicting OFD lock counts.
bool OpenElsewhere(int fd) {
  // Lease breaks would be signalled with SIGIO, whose default action ends
  // the process; a signal that is ignored by default is used instead, and
  // the lease is given back at once.
  ::fcntl(fd, F_SETSIG, SIGURG);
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

// The files this backend has open, by identity: the host's "in use" test
// cannot tell this program's own descriptors from other processes', so a
// file that is open here is left to the services' share modes.
struct OpenHere {
  std::unordered_map<std::string, int> count;
  bool Has(const std::string& identity) const { return count.count(identity) != 0; }
  void Add(const std::string& identity) { ++count[identity]; }
  void Remove(const std::string& identity) {
    auto it = count.find(identity);
    if (it != count.end() && --it->second <= 0) count.erase(it);
  }
};

// Marks an open file for the lock-based "in use" test of other processes.
void MarkOpen(int fd, int access) {
  struct flock fl {};
  fl.l_type = access == 1 ? F_WRLCK : F_RDLCK;
  fl.l_whence = SEEK_SET;
  ::fcntl(fd, F_OFD_SETLK, &fl);
}

// Deleting a file that nothing else holds makes the host free its blocks
// within the unlink call, which for a file that has long been on the disk is
// most of what deleting it costs. The backend therefore holds the file (a
// path-only descriptor) across the unlink, so that its name is gone at once
// as DOS callers expect, and lets go of it on a helper thread: that is when
// the host frees the blocks. What asks how much room there is, and a write
// or creation that finds the disk full, waits for the helper first, so the
// room of deleted files is never missing.
class Reaper {
 public:
  ~Reaper() {
    {
      std::lock_guard<std::mutex> lock(m_);
      stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

  // Takes over `fd` and closes it on the helper thread.
  void Hand(int fd) {
    std::unique_lock<std::mutex> lock(m_);
    if (fds_.size() >= 64) {  // the helper lags: descriptors are a limited resource
      lock.unlock();
      ::close(fd);
      return;
    }
    if (!thread_.joinable()) {
      // The helper takes no signals: they are for the program's thread.
      sigset_t all, before;
      sigfillset(&all);
      pthread_sigmask(SIG_BLOCK, &all, &before);
      thread_ = std::thread([this] { Run(); });
      pthread_sigmask(SIG_SETMASK, &before, nullptr);
    }
    fds_.push_back(fd);
    wake_.notify_all();
  }

  // True when there was something to wait for.
  bool Wait() {
    std::unique_lock<std::mutex> lock(m_);
    bool pending = !fds_.empty() || busy_;
    done_.wait(lock, [&] { return fds_.empty() && !busy_; });
    return pending;
  }

 private:
  void Run() {
    std::unique_lock<std::mutex> lock(m_);
    for (;;) {
      wake_.wait(lock, [&] { return stop_ || !fds_.empty(); });
      if (fds_.empty()) return;
      std::vector<int> batch;
      batch.swap(fds_);
      busy_ = true;
      lock.unlock();
      for (int fd : batch) ::close(fd);
      lock.lock();
      busy_ = false;
      done_.notify_all();
    }
  }

  std::mutex m_;
  std::condition_variable wake_, done_;
  std::vector<int> fds_;
  bool busy_ = false, stop_ = false;
  std::thread thread_;
};

bool DiskFull(int e) { return e == ENOSPC || e == EDQUOT; }

class HostFile : public File {
 public:
  // `st`: the file as opened; its date-time serves GetTime until a write.
  HostFile(int fd, const struct stat& st, std::shared_ptr<Reaper> reaper, std::shared_ptr<OpenHere> openHere)
      : fd_(fd), identity_(dos::Identity(st)), openedTime_((int64_t)st.st_mtime), mode_((unsigned)(st.st_mode & 0777)),
        reaper_(std::move(reaper)), openHere_(std::move(openHere)) {
    openHere_->Add(identity_);
  }
  ~HostFile() override {
    if (fd_ >= 0) Close();
  }

  int Read(void* buf, unsigned n, unsigned& got) override {
    got = 0;
    char* out = static_cast<char*>(buf);
    while (got < n) {
      ssize_t r = ::read(fd_, out + got, n - got);
      if (r < 0) {
        if (errno == EINTR) continue;
        return errno == EBADF ? 5 : MapErrno(errno, 30);
      }
      if (r == 0) break;
      got += (unsigned)r;
    }
    return 0;
  }

  int Write(const void* buf, unsigned n, unsigned& put) override {
    put = 0;
    if (n == 0) {
      off_t pos = ::lseek(fd_, 0, SEEK_CUR);
      if (pos < 0 || ::ftruncate(fd_, pos) != 0) return errno == EINVAL ? 5 : MapErrno(errno, 29);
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
        return errno == EBADF ? 5 : MapErrno(errno, 29);
      }
      if (r == 0) break;
      put += (unsigned)r;
    }
    if (put) wroteAfterTime_ = wrote_ = true;
    return 0;
  }

  int Seek(int64_t offset, int origin, int64_t& pos) override {
    int whence = origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : SEEK_END;
    off_t r = ::lseek(fd_, (off_t)offset, whence);
    if (r < 0) return errno == EINVAL ? 131 : MapErrno(errno);
    pos = (int64_t)r;
    return 0;
  }

  // As DOS keeps the date-time of an open file in its file table, the one
  // read at the open (or set since) is reported until the file is written.
  int GetTime(uint16_t& date, uint16_t& time) override {
    int64_t t = timeSet_ ? setTime_ : openedTime_;
    if (wrote_) {
      struct stat st;
      if (::fstat(fd_, &st) != 0) return MapErrno(errno);
      t = (int64_t)st.st_mtime;
    }
    HostTimeToDos(t, date, time);
    return 0;
  }

  int SetTime(uint16_t date, uint16_t time) override {
    int64_t t = DosTimeToHost(date, time);
    if (int rc = ApplyTime(t)) return rc;
    timeSet_ = true;
    setTime_ = t;
    wroteAfterTime_ = wrote_ = false;
    return 0;
  }

  int Close() override {
    if (fd_ < 0) return 6;
    // A time set before the last writes is the one the file keeps, as DOS
    // records the time at close.
    if (timeSet_ && wroteAfterTime_) ApplyTime(setTime_);
    int rc = ::close(fd_) == 0 ? 0 : (errno == EINTR ? 0 : MapErrno(errno, 29));
    fd_ = -1;
    openHere_->Remove(identity_);
    return rc;
  }

  // The mode the file had when it was opened.
  bool HostMode(unsigned& mode) override {
    mode = mode_;
    return true;
  }

  // A file system without permission bits, or a file of another owner,
  // keeps the mode it has.
  void SetHostMode(unsigned mode) override {
    mode &= 0777;
    if (mode != mode_ && ::fchmod(fd_, (mode_t)mode) == 0) mode_ = mode;
  }

  std::string Identity() const override { return identity_; }

 private:
  int ApplyTime(int64_t t) {
    struct timespec ts[2];
    ts[0].tv_sec = 0;
    ts[0].tv_nsec = UTIME_OMIT;
    ts[1].tv_sec = (time_t)t;
    ts[1].tv_nsec = 0;
    return ::futimens(fd_, ts) == 0 ? 0 : MapErrno(errno);
  }

  int fd_;
  std::string identity_;
  int64_t openedTime_;
  unsigned mode_;  // permission bits (0777)
  bool timeSet_ = false;
  bool wroteAfterTime_ = false;
  bool wrote_ = false;  // written since the open or the last SetTime
  int64_t setTime_ = 0;
  std::shared_ptr<Reaper> reaper_;
  std::shared_ptr<OpenHere> openHere_;
};

class HostFileSystem : public FileSystem {
 public:
  HostFileSystem() {
    const Options& o = Ctx().options();
    std::string cwd = CurrentDir();
    std::string prefix = Absolute(o.prefix.empty() ? DefaultPrefix() : o.prefix, cwd);
    roots_[2] = Join(prefix, "drive_c");
    if (const char* home = std::getenv("HOME"); home && *home) roots_['H' - 'A'] = Absolute(home, cwd);
    roots_[25] = "/";
    ReadDrivesIni(Join(prefix, "drives.ini"), prefix);
    for (const auto& [letter, dir] : o.drives) {
      int d = UpperChar((unsigned char)letter) - 'A';
      if (d >= 0 && d < 26 && !dir.empty()) roots_[d] = Absolute(dir, cwd);
    }
  }

  ~HostFileSystem() override {
    if (notify_ >= 0) ::close(notify_);
  }

  bool Mapped(int drive) override { return drive >= 0 && drive < 26 && !roots_[drive].empty(); }

  // Every DOS service asks first, so the answer is kept for two
  // milliseconds: the walks and host calls of the services in that time need
  // not stat the root again. A walk that fails or finds no entry checks the
  // root for real (CheckRoot), so a root that has gone away is reported as
  // such at once and not as a missing file.
  int Ready(int drive) override {
    if (!Mapped(drive)) return 15;
    const ReadyRoot& seen = ready_[drive];
    if (seen.valid && MonotonicNs() - seen.checkedAt < 2000000) return 0;
    return CheckRoot(drive);
  }

  // Stats the root: the access test is made again only when the root is
  // another directory or its owner or mode have changed. (A change of ACL
  // entries alone goes unseen here; the host calls that follow then fail
  // with access denied.) When the root is another directory than before,
  // the indexes below it are forgotten.
  int CheckRoot(int drive) {
    struct stat st;
    ReadyRoot& seen = ready_[drive];
    if (::stat(roots_[drive].c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
      if (seen.valid) DropIndexesUnder(roots_[drive]);
      seen.valid = false;
      return 21;
    }
    if (seen.valid && seen.dev == st.st_dev && seen.ino == st.st_ino && seen.mode == st.st_mode &&
        seen.uid == st.st_uid && seen.gid == st.st_gid) {
      seen.checkedAt = MonotonicNs();
      return 0;
    }
    if (seen.valid && (seen.dev != st.st_dev || seen.ino != st.st_ino)) DropIndexesUnder(roots_[drive]);
    seen.valid = false;
    if (::access(roots_[drive].c_str(), R_OK | X_OK) != 0) return 21;
    seen = ReadyRoot{true, st.st_dev, st.st_ino, st.st_mode, st.st_uid, st.st_gid, MonotonicNs()};
    return 0;
  }

  bool Removable(int) override { return false; }

  int Stat(const Path& path, Entry& out) override {
    Resolved r;
    if (int rc = Walk(path, false, r)) return rc;
    if (!r.exists) return 2;
    if (int rc = RefuseSpecialFile(r.st)) return rc;
    std::string ansi;
    if (!path.parts.empty() && !Utf8ToAnsi(r.hostName, ansi)) ansi = Upper(path.parts.back());
    FillEntry(ansi, r.hostName, r.st, out);
    return 0;
  }

  int List(const Path& dir, std::vector<Entry>& out) override {
    out.clear();
    Resolved r;
    if (int rc = Walk(dir, false, r)) return rc;
    if (!r.exists || !S_ISDIR(r.st.st_mode)) return 3;
    DIR* d = ::opendir(r.host.c_str());
    if (!d) return MapErrno(errno) == 2 ? 3 : MapErrno(errno);
    // One entry per upper-case name: the host name that a lookup of that
    // name finds (the upper-case name itself, else the first in byte order).
    std::map<std::string, std::pair<std::string, Entry>> chosen;
    while (struct dirent* de = ::readdir(d)) {
      std::string host = de->d_name, ansi;
      if (host == "." || host == "..") continue;
      if (!Utf8ToAnsi(host, ansi) || !IsValid83(ansi)) continue;
      struct stat st;
      if (::fstatat(::dirfd(d), de->d_name, &st, 0) != 0) continue;  // dangling links are invisible
      if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) continue;
      std::string up = Upper(ansi);
      auto it = chosen.find(up);
      if (it != chosen.end()) {
        const std::string& have = it->second.first;
        if (have == up || (host != up && have < host)) continue;
      }
      Entry e;
      FillEntry(ansi, host, st, e);
      chosen[up] = {host, e};
    }
    ::closedir(d);
    for (auto& [up, he] : chosen)
      if (!(he.second.attrib & 0x10)) Spelled(up, he.first);
    for (auto& [up, he] : chosen) out.push_back(he.second);  // in order of the DOS names
    return 0;
  }

  int Open(const Path& path, const OpenRequest& req, std::unique_ptr<File>& out) override {
    bool creating = req.disposition != Disposition::OpenExisting;
    Resolved r;
    if (int rc = Walk(path, creating, r, true)) return rc;
    if (path.parts.empty()) return 5;
    if (r.exists) {
      if (int rc = RefuseSpecialFile(r.st)) return rc;
      if (S_ISDIR(r.st.st_mode)) return 5;
      if (req.disposition == Disposition::CreateNew) return 80;
      if ((creating || req.access != 0) && !(r.st.st_mode & S_IWUSR)) return 5;
    } else if (!creating) {
      return 2;
    }
    int flags = O_CLOEXEC | kOpenWithoutWaiting;
    int access = creating ? 2 : req.access;
    flags |= access == 0 ? O_RDONLY : access == 1 ? O_WRONLY : O_RDWR;
    if (creating && !r.exists) flags |= O_CREAT | O_EXCL;
    mode_t mode = (req.attrib & 0x01) ? 0444 : 0666;
    int fd = ::open(r.host.c_str(), flags, mode);
    if (fd < 0 && DiskFull(errno) && reaper_->Wait()) fd = ::open(r.host.c_str(), flags, mode);
    if (fd < 0) return errno == EEXIST ? 80 : errno == ENOENT ? 2 : MapErrno(errno);
    if (int rc = RegularFileOpened(fd)) return rc;
    if (!r.exists) Noted(r.host, true);
    // As under DOS with SHARE, a file that another process has open is
    // neither overwritten nor opened for writing (nor opened exclusively).
    bool replacing = r.exists && (creating || access != 0) && !openHere_->Has(Identity(r.st));
    if ((req.share == 0x10 || replacing) && OpenElsewhere(fd)) {
      ::close(fd);
      return 32;
    }
    if (r.exists) Spelled(r.hostName);
    if (creating && r.exists && ::ftruncate(fd, 0) != 0) {
      int rc = MapErrno(errno, 29);
      ::close(fd);
      return rc;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
      int rc = MapErrno(errno);
      ::close(fd);
      return rc;
    }
    MarkOpen(fd, access);
    out = std::make_unique<HostFile>(fd, st, reaper_, openHere_);
    return 0;
  }

  int MakeDir(const Path& path) override {
    Resolved r;
    if (int rc = Walk(path, true, r)) return rc;
    if (r.exists) return 5;
    int made = ::mkdir(r.host.c_str(), 0777);
    if (made != 0 && DiskFull(errno) && reaper_->Wait()) made = ::mkdir(r.host.c_str(), 0777);
    if (made != 0) return MapErrno(errno);
    Noted(r.host, true);
    return 0;
  }

  int RemoveDir(const Path& path) override {
    Resolved r;
    if (int rc = Walk(path, false, r)) return rc;
    if (!r.exists || !S_ISDIR(r.st.st_mode)) return 3;
    if (::rmdir(r.host.c_str()) != 0) return errno == EBUSY ? 16 : MapErrno(errno);
    Noted(r.host, false);
    return 0;
  }

  int Delete(const Path& path) override {
    Resolved r;
    if (int rc = Walk(path, false, r, true)) return rc;
    if (!r.exists) return 2;
    if (S_ISDIR(r.st.st_mode) || !(r.st.st_mode & S_IWUSR)) return 5;
    // The descriptor of the sharing test is the one the Reaper holds.
    int held = -1;
    if (InUseElsewhere(r, &held)) return 32;
    if (held < 0) held = ::open(r.host.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);  // see Reaper
    if (::unlink(r.host.c_str()) != 0) {
      int rc = MapErrno(errno);
      if (held >= 0) ::close(held);
      return rc;
    }
    if (held >= 0) reaper_->Hand(held);
    Noted(r.host, false);
    Vacated(r.host);
    return 0;
  }

  int Rename(const Path& from, const Path& to) override {
    Resolved a, b;
    if (int rc = Walk(from, false, a)) return rc;
    if (!a.exists) return 2;
    if (int rc = Walk(to, true, b)) return rc;
    if (b.exists) {
      if (b.st.st_dev == a.st.st_dev && b.st.st_ino == a.st.st_ino) return 0;
      return 5;
    }
    if (InUseElsewhere(a)) return 32;
    if (::rename(a.host.c_str(), b.host.c_str()) != 0) return MapErrno(errno);
    Noted(a.host, false);
    Noted(b.host, true);
    Vacated(a.host);
    return 0;
  }

  int Replace(const Path& from, const Path& to) override {
    Resolved a, b;
    if (int rc = Walk(from, false, a)) return rc;
    if (!a.exists) return 2;
    if (int rc = Walk(to, true, b)) return rc;
    if (b.exists && (S_ISDIR(b.st.st_mode) || !(b.st.st_mode & S_IWUSR))) return 5;
    if (::rename(a.host.c_str(), b.host.c_str()) != 0) return MapErrno(errno);
    Noted(a.host, false);
    Noted(b.host, true);
    return 0;
  }

  int SetAttr(const Path& path, unsigned attrib) override {
    Resolved r;
    if (int rc = Walk(path, false, r)) return rc;
    if (!r.exists) return 2;
    if (attrib & (0x08 | 0x10)) return 5;
    if (S_ISDIR(r.st.st_mode)) return 0;  // directories keep their host bits
    mode_t mode = r.st.st_mode & 07777;
    if (attrib & 0x01) {
      mode &= ~(mode_t)0222;
    } else if (!(mode & S_IWUSR)) {
      mode_t mask = ::umask(022);
      ::umask(mask);
      mode |= S_IWUSR | ((mode_t)0222 & ~mask & ((mode & 0444) >> 1));
    }
    if (mode != (r.st.st_mode & 07777) && ::chmod(r.host.c_str(), mode) != 0) return MapErrno(errno);
    return 0;
  }

  // An execute bit for each of owner, group and others that may read the
  // file; directories and files that already have them are left alone.
  int MakeExecutable(const Path& path) override {
    Resolved r;
    if (int rc = Walk(path, false, r)) return rc;
    if (!r.exists) return 2;
    if (!S_ISREG(r.st.st_mode)) return 5;
    mode_t mode = (r.st.st_mode & 07777) | ((r.st.st_mode & 0444) >> 2);
    if (mode != (r.st.st_mode & 07777) && ::chmod(r.host.c_str(), mode) != 0) return MapErrno(errno);
    return 0;
  }

  int FreeSpace(int drive, DiskFree& out) override {
    if (int rc = Ready(drive)) return rc;
    reaper_->Wait();
    struct statvfs vs;
    if (::statvfs(roots_[drive].c_str(), &vs) != 0) return MapErrno(errno);
    // Reported as DOS reports a FAT16 drive: 512-byte sectors, the smallest
    // power-of-two cluster (from the fragment size up to 64 sectors) for
    // which the total fits 65535 clusters; both counts clamped to 65535.
    uint64_t frag = vs.f_frsize ? vs.f_frsize : vs.f_bsize;
    uint64_t total = (uint64_t)vs.f_blocks * frag, avail = (uint64_t)vs.f_bavail * frag;
    unsigned spc = 1;
    while (spc < frag / 512 && spc < 64) spc *= 2;
    while (spc < 64 && total / (512ull * spc) > 65535) spc *= 2;
    uint64_t cluster = 512ull * spc;
    out.bytesPerSector = 512;
    out.sectorsPerCluster = spc;
    out.total = (unsigned)std::min<uint64_t>(total / cluster, 65535);
    out.avail = (unsigned)std::min<uint64_t>(avail / cluster, 65535);
    return 0;
  }

  std::string IdentityOf(const Path& path) override {
    Resolved r;
    int rc = Walk(path, false, r);
    // The services ask for the identity just before they open or delete the
    // file: that walk is kept for the next one.
    if (rc == 0) memo_ = WalkMemo{true, path.drive, path.parts, r, MonotonicNs()};
    if (rc || !r.exists || !S_ISREG(r.st.st_mode)) return std::string();
    return Identity(r.st);
  }

  bool HostPath(const Path& path, std::string& host) override {
    Resolved r;
    if (Ready(path.drive) || Walk(path, true, r)) return false;  // asked without a service before it
    host = r.host;
    return true;
  }

  bool DosPathOf(const std::string& hostPath, Path& out) override {
    std::string cwd = CurrentDir();
    std::string abs = Absolute(hostPath, cwd);
    char real[PATH_MAX];
    if (::realpath(abs.c_str(), real)) abs = real;
    int best = -1;
    size_t bestLen = 0;
    std::string bestRoot;
    for (int d = 0; d < 26; ++d) {
      if (roots_[d].empty()) continue;
      std::string root = roots_[d];
      if (::realpath(root.c_str(), real)) root = real;
      bool inside = root == "/" || abs == root || (abs.compare(0, root.size(), root) == 0 && abs[root.size()] == '/');
      if (inside && (best < 0 || root.size() > bestLen)) {
        best = d;
        bestLen = root.size();
        bestRoot = root;
      }
    }
    if (best < 0) return false;
    out.drive = best;
    out.parts.clear();
    std::string rest = bestRoot == "/" ? abs.substr(1) : abs.substr(std::min(abs.size(), bestRoot.size() + 1));
    std::string part, dir = bestRoot;
    for (size_t i = 0; i <= rest.size(); ++i) {
      if (i == rest.size() || rest[i] == '/') {
        if (!part.empty()) {
          // A directory without an 8.3 name goes by its alias.
          std::string ansi;
          bool ok = Utf8ToAnsi(part, ansi);
          if (!ok || !IsValid83(Upper(ansi))) {
            std::string alias = AliasInDir(dir, part);
            if (!alias.empty()) {
              ansi = alias;
              ok = true;
            }
          }
          if (!ok) return false;
          out.parts.push_back(ansi);
          dir = Join(dir, part);
        }
        part.clear();
      } else {
        part += rest[i];
      }
    }
    return true;
  }

 private:
  struct Resolved {
    std::string host;      // full host path
    std::string hostName;  // its last component
    bool exists = false;
    struct stat st {};
  };

  void ReadDrivesIni(const std::string& file, const std::string& prefix) {
    std::ifstream in(file);
    std::string line;
    bool inDrives = false;
    while (std::getline(in, line)) {
      line = Trim(line);
      if (line.empty() || line[0] == ';') continue;
      if (line[0] == '[') {
        size_t end = line.find(']');
        inDrives = end != std::string::npos && Upper(Trim(line.substr(1, end - 1))) == "DRIVES";
        continue;
      }
      size_t eq = line.find('=');
      if (!inDrives || eq == std::string::npos) continue;
      std::string key = Trim(line.substr(0, eq)), value = Trim(line.substr(eq + 1));
      if (key.size() == 1 && !value.empty()) {
        int d = UpperChar((unsigned char)key[0]) - 'A';
        if (d >= 0 && d < 26) roots_[d] = Absolute(value, prefix);
      }
    }
  }

  // Finds `name` (ANSI) in a host directory: the exact name first, else the
  // first case-insensitive match in byte order; then the same for its 8.3
  // form, as DOS cuts long names. True with the host name when found.
  bool FindInDir(const std::string& dir, const std::string& name, std::string& hostName, struct stat& st) {
    std::vector<std::string> wanted{name};
    std::string short83 = Make83(name);
    if (!short83.empty() && short83 != Upper(name)) wanted.push_back(short83);
    DirIndex* ix = IndexOf(dir, false);
    if (ix && ix->watch >= 0) return FindInWatched(ix, dir, wanted, hostName, st);
    bool checked = ix != nullptr;  // `ix` was checked against the directory just now
    for (const std::string& w : wanted) {
      std::string utf8 = AnsiToUtf8(w);
      if (::stat(Join(dir, utf8).c_str(), &st) == 0) {
        hostName = utf8;
        return true;
      }
      // Case-insensitive matches come from the directory's index; an entry
      // that has gone behind our back makes the index be read again once.
      for (int attempt = 0; attempt < 2; ++attempt) {
        if (!checked || attempt > 0) ix = IndexOf(dir, attempt > 0);
        checked = false;
        if (!ix) break;
        auto it = ix->names.find(Upper(w));
        if (it == ix->names.end() || it->second.empty()) {
          if (ix->racy) continue;  // read again: a change may share the index's time stamp
          break;
        }
        bool found = false;
        for (const std::string& host : it->second)  // byte order: the first that still exists
          if (::stat(Join(dir, host).c_str(), &st) == 0) {
            hostName = host;
            found = true;
            break;
          }
        if (found) return true;
      }
    }
    return false;
  }

  // Every host directory that lookups have visited, indexed by the
  // upper-case ANSI form of its names, so that finding a name regardless of
  // case costs no directory read. Where the host can report directory
  // changes (inotify), each index has a watch and every creation, removal
  // and rename in the directory, ours or anyone else's, is applied to it as
  // it is reported: the index stays exact and is read only once.
  // Without a watch an index is read again when the directory's modification
  // time shows a change made by someone else; the changes this backend makes
  // itself are applied to the index directly. File-system time stamps are
  // coarse (a few milliseconds), so an index read while the directory's
  // stamp was still fresh is "racy": a later change in the same tick would
  // keep the stamp, and a name it does not hold is looked for again in the
  // directory itself.
  struct DirIndex {
    struct timespec mtime {};
    bool racy = false;
    int watch = -1;  // inotify watch descriptor, -1 for none
    dev_t dev = 0;
    ino_t ino = 0;
    std::unordered_map<std::string, std::set<std::string>> names;  // upper ANSI -> host names
  };

  static bool SameStamp(const DirIndex& ix, const struct stat& ds) {
    return ix.dev == ds.st_dev && ix.ino == ds.st_ino && ix.mtime.tv_sec == ds.st_mtim.tv_sec &&
           ix.mtime.tv_nsec == ds.st_mtim.tv_nsec;
  }

  // Forgets the index of `dir` and its watch.
  void DropIndex(const std::string& dir) {
    auto found = index_.find(dir);
    if (found == index_.end()) return;
    Unwatch(found->second.watch, dir);
    index_.erase(found);
  }

  // Forgets the indexes of `top` and of every directory below it.
  void DropIndexesUnder(const std::string& top) {
    std::vector<std::string> doomed;
    std::string below = top == "/" ? top : top + "/";
    for (const auto& [dir, ix] : index_)
      if (dir == top || dir.compare(0, below.size(), below) == 0) doomed.push_back(dir);
    for (const std::string& dir : doomed) DropIndex(dir);
  }

  void Unwatch(int watch, const std::string& dir) {
    if (watch < 0) return;
    auto w = watched_.find(watch);
    if (w == watched_.end()) return;
    w->second.erase(dir);
    if (w->second.empty()) {
      ::inotify_rm_watch(notify_, watch);
      watched_.erase(w);
    }
  }

  // A watch on `dir` for changes of its names; -1 when there is none to be
  // had (no inotify, or no watches left), and the index then relies on the
  // directory's time stamp.
  int Watch(const std::string& dir) {
    if (notify_ == -2) notify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (notify_ < 0) return -1;
    int w = ::inotify_add_watch(notify_, dir.c_str(),
                                IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF |
                                    IN_ONLYDIR);
    if (w >= 0) watched_[w].insert(dir);
    return w;
  }

  // Applies the changes reported since the last call to the indexes.
  void ApplyReportedChanges() {
    if (notify_ < 0) return;
    alignas(struct inotify_event) char buf[16384];
    constexpr ssize_t kLargestEvent = (ssize_t)sizeof(struct inotify_event) + NAME_MAX + 1;
    for (bool more = true; more;) {
      ssize_t n = ::read(notify_, buf, sizeof buf);
      if (n <= 0) {
        if (n < 0 && errno == EINTR) continue;
        return;  // EAGAIN: nothing more reported
      }
      // A read hands out every report that fits: one that left room for the
      // largest report has emptied the queue.
      more = n > (ssize_t)sizeof buf - kLargestEvent;
      for (ssize_t at = 0; at < n;) {
        const auto* ev = reinterpret_cast<const struct inotify_event*>(buf + at);
        at += (ssize_t)sizeof(struct inotify_event) + ev->len;
        if (ev->mask & IN_Q_OVERFLOW) {  // changes were lost: every index is read again
          for (auto& [watch, dirs] : watched_) ::inotify_rm_watch(notify_, watch);
          watched_.clear();
          index_.clear();
          continue;
        }
        auto w = watched_.find(ev->wd);
        if (w == watched_.end()) continue;
        if (ev->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT)) {
          std::set<std::string> dirs = w->second;
          for (const std::string& dir : dirs) DropIndexesUnder(dir);
          continue;
        }
        if (ev->len == 0) continue;
        std::string host = ev->name, ansi;  // the name is NUL-padded
        if (!Utf8ToAnsi(host, ansi)) continue;
        bool added = ev->mask & (IN_CREATE | IN_MOVED_TO);
        std::set<std::string> dirs = w->second;
        for (const std::string& dir : dirs) {
          // A directory renamed or removed takes the indexes below it along
          // (a new one of the same name is read afresh).
          if (!added && (ev->mask & IN_ISDIR)) DropIndexesUnder(Join(dir, host));
          auto found = index_.find(dir);
          if (found == index_.end()) continue;
          NoteName(found->second, ansi, host, added);
        }
      }
    }
  }

  // FindInDir in a directory whose index a watch keeps exact: a name the
  // index lacks is missing without a look at the directory, and a name it
  // has costs one stat. A name that is gone although the index still has it
  // was changed by someone else a moment ago: the reports are read again and
  // the lookup made once more.
  bool FindInWatched(DirIndex* ix, const std::string& dir, const std::vector<std::string>& wanted,
                     std::string& hostName, struct stat& st) {
    for (int attempt = 0; attempt < 2; ++attempt) {
      if (attempt) ix = IndexOf(dir, false);
      if (!ix || ix->watch < 0) return false;
      bool stale = false;
      for (const std::string& w : wanted) {
        auto it = ix->names.find(Upper(w));
        if (it == ix->names.end()) continue;
        std::string exact = AnsiToUtf8(w);
        if (it->second.count(exact) && ::stat(Join(dir, exact).c_str(), &st) == 0) {
          hostName = exact;
          return true;
        }
        for (const std::string& host : it->second)  // byte order: the first that still exists
          if (host != exact && ::stat(Join(dir, host).c_str(), &st) == 0) {
            hostName = host;
            return true;
          }
        stale = true;
      }
      if (!stale) return false;
    }
    return false;
  }

  DirIndex* IndexOf(const std::string& dir, bool reread) {
    ApplyReportedChanges();
    auto found = index_.find(dir);
    // A watched index is exact: its watch reports every change of names,
    // and the report of the directory itself (or of one above it) going
    // away or being renamed drops it.
    if (found != index_.end() && !reread && found->second.watch >= 0) return &found->second;
    struct stat ds;
    if (::stat(dir.c_str(), &ds) != 0 || !S_ISDIR(ds.st_mode)) {
      DropIndex(dir);
      return nullptr;
    }
    if (found != index_.end() && !reread && SameStamp(found->second, ds)) return &found->second;
    DropIndex(dir);
    // The watch comes before the read, so that no change made during the
    // read goes unreported; reports of names the read has already seen
    // change nothing.
    int watch = Watch(dir);
    DIR* d = ::opendir(dir.c_str());
    if (!d) {
      Unwatch(watch, dir);
      return nullptr;
    }
    DirIndex& ix = index_[dir];
    ix.watch = watch;
    while (struct dirent* de = ::readdir(d)) {
      std::string host = de->d_name, ansi;
      if (host == "." || host == ".." || !Utf8ToAnsi(host, ansi)) continue;
      ix.names[Upper(ansi)].insert(host);
    }
    ::closedir(d);
    ix.mtime = ds.st_mtim;
    ix.dev = ds.st_dev;
    ix.ino = ds.st_ino;
    if (watch < 0) {
      struct timespec now;
      ::clock_gettime(CLOCK_REALTIME, &now);
      int64_t ageMs =
          ((int64_t)now.tv_sec - ds.st_mtim.tv_sec) * 1000 + (now.tv_nsec - ds.st_mtim.tv_nsec) / 1000000;
      ix.racy = ageMs < 100;
    }
    return &ix;
  }

  // Keeps an existing index in step with a change this backend made to the
  // directory of `hostPath`.
  void Noted(const std::string& hostPath, bool added) {
    size_t slash = hostPath.find_last_of('/');
    if (slash == std::string::npos) return;
    std::string dir = slash == 0 ? "/" : hostPath.substr(0, slash), host = hostPath.substr(slash + 1), ansi;
    auto found = index_.find(dir);
    if (found == index_.end()) return;
    if (!Utf8ToAnsi(host, ansi)) {
      DropIndex(dir);
      return;
    }
    DirIndex& ix = found->second;
    if (ix.watch < 0) {  // a watched index has the change reported as well
      struct stat ds;
      if (::stat(dir.c_str(), &ds) != 0) {
        DropIndex(dir);
        return;
      }
      ix.mtime = ds.st_mtim;
    }
    NoteName(ix, ansi, host, added);
  }

  // Remembers the spelling of a host name that this backend has just
  // removed or renamed away: a new entry of that DOS name in the same
  // directory gets the same spelling, so that a file that a program replaces
  // (moving the old one aside, deleting it and writing the new one) keeps
  // its host name, lower case included, instead of taking the spelling of a
  // file of that name elsewhere. A few hundred are kept, the newest.
  void Vacated(const std::string& hostPath) {
    size_t slash = hostPath.find_last_of('/');
    if (slash == std::string::npos) return;
    std::string dir = slash == 0 ? "/" : hostPath.substr(0, slash), host = hostPath.substr(slash + 1), ansi;
    if (!Utf8ToAnsi(host, ansi) || !IsValid83(ansi)) return;
    if (vacated_.size() >= 256) vacated_.clear();
    vacated_[Join(dir, Upper(ansi))] = host;
  }

  // The sharing test of DOS with SHARE for a file about to be renamed or
  // deleted: true when another process has it open (the test of OpenElsewhere
  // on a descriptor of our own). A file this program has open itself is
  // left to the services' share modes. `keep`: receives the descriptor of
  // the test instead of its being closed (-1 when there was none).
  bool InUseElsewhere(const Resolved& r, int* keep = nullptr) {
    if (keep) *keep = -1;
    if (!S_ISREG(r.st.st_mode) || openHere_->Has(Identity(r.st))) return false;
    int fd = ::open(r.host.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return false;  // unreadable: there is nothing to test with
    bool busy = OpenElsewhere(fd);
    if (keep && !busy)
      *keep = fd;
    else
      ::close(fd);
    return busy;
  }

  // Remembers the host spelling of a file listed or opened under its DOS
  // name, for a new file of that DOS name (see WalkParts): a copy keeps the
  // spelling of the file it was copied from. A lower-case spelling is what a
  // new file gets anyway, and forgets an older one.
  void Spelled(const std::string& hostName) {
    std::string ansi;
    if (Utf8ToAnsi(hostName, ansi) && IsValid83(ansi)) Spelled(Upper(ansi), hostName);
  }
  // The same with the DOS name (upper case) at hand.
  void Spelled(const std::string& dosName, const std::string& hostName) {
    bool lower = true;
    for (char c : hostName) lower &= LowerChar((unsigned char)c) == (unsigned char)c;
    if (lower) {
      if (!spelled_.empty()) spelled_.erase(dosName);
      return;
    }
    if (spelled_.size() >= 65536) spelled_.clear();
    spelled_[dosName] = hostName;
  }

  // Adds or removes one host name; a name without host names leaves the
  // index, so that looking it up is a plain miss.
  static void NoteName(DirIndex& ix, const std::string& ansi, const std::string& host, bool added) {
    std::string key = Upper(ansi);
    if (added) {
      ix.names[key].insert(host);
      return;
    }
    auto it = ix.names.find(key);
    if (it == ix.names.end()) return;
    it->second.erase(host);
    if (it->second.empty()) ix.names.erase(it);
  }

  // Walks a DOS path down the host directories. Every directory on the way
  // must exist (else 3). The last part may be missing: then, when creating,
  // `host` names the new entry in lower case (8.3 form) and `exists` is false.
  // `reuse`: the walk that IdentityOf has just made of the same path serves
  // again when nothing has been walked since and it is at most two
  // milliseconds old (a change made by others in between makes the host
  // call fail as it would a moment later). Any other walk forgets it.
  int Walk(const Path& path, bool creating, Resolved& r, bool reuse = false) {
    bool reused = reuse && memo_.valid && memo_.drive == path.drive && memo_.parts == path.parts &&
                  MonotonicNs() - memo_.at < 2000000;
    memo_.valid = false;
    if (reused) {
      r = std::move(memo_.r);
      return 0;
    }
    return WalkHost(path, creating, r);
  }

  int WalkHost(const Path& path, bool creating, Resolved& r) {
    if (int rc = Ready(path.drive)) return rc;
    int rc = WalkParts(path, creating, r);
    // A miss may come from a root that has gone, or been replaced by another
    // directory, since Ready last looked.
    if (rc != 0 || !r.exists) {
      ReadyRoot before = ready_[path.drive];
      if (CheckRoot(path.drive) != 0) return 21;
      if (before.dev != ready_[path.drive].dev || before.ino != ready_[path.drive].ino)
        rc = WalkParts(path, creating, r);
    }
    return rc;
  }

  int WalkParts(const Path& path, bool creating, Resolved& r) {
    std::string cur = roots_[path.drive];
    r = Resolved{};
    if (path.parts.empty()) {
      r.host = cur;
      r.exists = ::stat(cur.c_str(), &r.st) == 0;
      return r.exists ? 0 : 21;
    }
    for (size_t i = 0; i < path.parts.size(); ++i) {
      bool last = i + 1 == path.parts.size();
      std::string hostName;
      struct stat st;
      if (FindInDir(cur, path.parts[i], hostName, st) || FindAlias(cur, Upper(path.parts[i]), hostName, st)) {
        if (!last && !S_ISDIR(st.st_mode)) return 3;
        cur = Join(cur, hostName);
        if (last) {
          r.host = cur;
          r.hostName = hostName;
          r.exists = true;
          r.st = st;
        }
        continue;
      }
      if (!last) return 3;
      std::string fresh = Make83(path.parts[i]);
      if (fresh.empty()) return creating ? 3 : 2;
      // The spelling of the entry this one replaces, else of the file last
      // listed or opened under this DOS name, else lower case.
      auto vacated = vacated_.find(Join(cur, fresh));
      auto spelled = spelled_.find(fresh);
      r.hostName = vacated != vacated_.end()   ? vacated->second
                   : spelled != spelled_.end() ? spelled->second
                                               : AnsiToUtf8(Lower(fresh));
      r.host = Join(cur, r.hostName);
      r.exists = false;
    }
    return 0;
  }

  // What the last successful Ready found at a drive's root.
  struct ReadyRoot {
    bool valid = false;
    dev_t dev = 0;
    ino_t ino = 0;
    mode_t mode = 0;
    uid_t uid = 0;
    gid_t gid = 0;
    int64_t checkedAt = 0;  // monotonic nanoseconds of the last check
  };

  static int64_t MonotonicNs() {
    struct timespec ts;
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return (int64_t)ts.tv_sec * 1000000000 + ts.tv_nsec;
  }

  // The last walk of IdentityOf (see Walk).
  struct WalkMemo {
    bool valid = false;
    int drive = 0;
    std::vector<std::string> parts;
    Resolved r;
    int64_t at = 0;
  };

  std::shared_ptr<Reaper> reaper_ = std::make_shared<Reaper>();
  std::shared_ptr<OpenHere> openHere_ = std::make_shared<OpenHere>();
  std::unordered_map<std::string, std::string> spelled_;  // DOS name -> host spelling (see Spelled)
  std::unordered_map<std::string, std::string> vacated_;  // host dir + "/" + DOS name -> host name (see Vacated)
  std::string roots_[26];
  ReadyRoot ready_[26];
  WalkMemo memo_;
  std::unordered_map<std::string, DirIndex> index_;
  int notify_ = -2;  // the inotify descriptor; -2 before the first watch, -1 when there is none
  std::unordered_map<int, std::set<std::string>> watched_;  // watch -> directories it serves
};

}  // namespace

std::unique_ptr<FileSystem> MakeHostFileSystem() { return std::make_unique<HostFileSystem>(); }

}  // namespace w16::dos
