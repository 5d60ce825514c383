// The host backend: drive letters mapped to host directories (host_drives),
// DOS names resolved case-insensitively against host names (with the
// directory index of host_index), 8.3 filtering, attributes from permission
// bits, date-times from modification times, free space from statvfs and the
// "in use" test with leases (host_file).
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <unordered_map>
#include <unordered_set>

#include <dos.h>

#include "alias.h"
#include "base/ansi.h"
#include "base/codepage.h"
#include "base/context.h"
#include "base/trace.h"
#include "dos/fs.h"
#include "dos/host_errno.h"
#include "host_drives.h"
#include "host_file.h"
#include "host_index.h"
#include "host_path.h"
#include "host_reaper.h"

namespace w16::dos {

namespace {

// How long a root found ready, and a walk made for IdentityOf, serve again
// without another look at the host: two milliseconds.
constexpr int64_t kFreshNs = 2000000;

void FillEntry(const std::string& ansiName, const std::string& hostName, const struct stat& st, Entry& e) {
  e.name = Upper(ansiName);
  e.attrib = _A_NORMAL;
  if (S_ISDIR(st.st_mode)) {
    e.attrib |= _A_SUBDIR;
    e.size = 0;
  } else {
    e.attrib |= _A_ARCH;  // always set on files
    if (!(st.st_mode & S_IWUSR)) e.attrib |= _A_RDONLY;
    e.size = st.st_size > 0xFFFFFFFFLL ? 0xFFFFFFFFu : (uint32_t)st.st_size;
  }
  if (!hostName.empty() && hostName[0] == '.') e.attrib |= _A_HIDDEN;
  HostTimeToDos((int64_t)st.st_mtime, e.date, e.time);
}

class HostFileSystem : public FileSystem {
 public:
  HostFileSystem() : roots_(MapHostDrives(Ctx().options())) {}

  bool Mapped(int drive) override { return drive >= 0 && drive < 26 && !roots_[drive].empty(); }

  // Every DOS service asks first, so the answer is kept for two
  // milliseconds: the walks and host calls of the services in that time need
  // not stat the root again. A walk that fails or finds no entry checks the
  // root for real (CheckRoot), so a root that has gone away is reported as
  // such at once and not as a missing file.
  int Ready(int drive) override {
    if (!Mapped(drive)) return DOSERR_INVALIDDRIVE;
    const ReadyRoot& seen = ready_[drive];
    if (seen.valid && MonotonicNs() - seen.checkedAt < kFreshNs) return 0;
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
      if (seen.valid) names_.DropIndexesUnder(roots_[drive]);
      seen.valid = false;
      return DOSERR_NOTREADY;
    }
    if (seen.valid && seen.dev == st.st_dev && seen.ino == st.st_ino && seen.mode == st.st_mode &&
        seen.uid == st.st_uid && seen.gid == st.st_gid) {
      seen.checkedAt = MonotonicNs();
      return 0;
    }
    if (seen.valid && (seen.dev != st.st_dev || seen.ino != st.st_ino)) names_.DropIndexesUnder(roots_[drive]);
    seen.valid = false;
    if (::access(roots_[drive].c_str(), R_OK | X_OK) != 0) return DOSERR_NOTREADY;
    seen = ReadyRoot{true, st.st_dev, st.st_ino, st.st_mode, st.st_uid, st.st_gid, MonotonicNs()};
    return 0;
  }

  bool Removable(int) override { return false; }

  int Stat(const Path& path, Entry& out) override {
    Resolved r;
    if (int rc = Walk(path, false, r)) return rc;
    if (!r.exists) return DOSERR_FILENOTFOUND;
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
    if (!r.exists || !S_ISDIR(r.st.st_mode)) return DOSERR_PATHNOTFOUND;
    // The names read give the directory its index, if it has none yet.
    HostNameIndex::Listing listing(names_, r.host, r.st);
    DIR* d = ::opendir(r.host.c_str());
    if (!d) return HostErrorCode(errno) == DOSERR_FILENOTFOUND ? DOSERR_PATHNOTFOUND : HostErrorCode(errno);
    // One entry per upper-case name: the host name that a lookup of that
    // name finds (the upper-case name itself, else the first in byte order).
    // Sorted by DOS name, then that preference, the first of each name is
    // the one.
    struct Found {
      std::string host;
      bool exact;  // the host name is the upper-case name itself
      Entry e;
    };
    std::vector<Found> found;
    while (struct dirent* de = ::readdir(d)) {
      std::string host = de->d_name, ansi;
      if (host == "." || host == "..") continue;
      if (!Utf8ToAnsi(host, ansi)) continue;
      if (!IsValid83(ansi)) {
        listing.Add(ansi, host, IndexTypeOfEntry(de->d_type));
        continue;
      }
      struct stat st;
      if (::fstatat(::dirfd(d), de->d_name, &st, 0) != 0) {  // dangling links are invisible
        listing.Add(ansi, host, DT_UNKNOWN);
        continue;
      }
      listing.Add(ansi, host, IndexTypeOfMode(st.st_mode));
      if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) continue;
      Found f{std::move(host), false, Entry{}};
      FillEntry(ansi, f.host, st, f.e);  // e.name is the upper-case name
      f.exact = f.host == f.e.name;
      found.push_back(std::move(f));
    }
    ::closedir(d);
    listing.Finish();
    // The order is found on small keys that hold the whole 8.3 name (at
    // most 12 characters, packed in byte order): the entries themselves
    // stay where they are, and only names that are the same look further.
    struct Key {
      uint64_t high, low;
      uint32_t index;
    };
    std::vector<Key> order(found.size());
    for (uint32_t i = 0; i < order.size(); ++i) {
      unsigned char packed[16] = {};
      found[i].e.name.copy(reinterpret_cast<char*>(packed), sizeof packed);
      uint64_t high = 0, low = 0;
      for (int b = 0; b < 8; ++b) {
        high = high << 8 | packed[b];
        low = low << 8 | packed[8 + b];
      }
      order[i] = Key{high, low, i};
    }
    std::sort(order.begin(), order.end(), [&found](const Key& x, const Key& y) {
      if (x.high != y.high) return x.high < y.high;
      if (x.low != y.low) return x.low < y.low;
      const Found& a = found[x.index];
      const Found& b = found[y.index];
      if (a.exact != b.exact) return a.exact;
      return a.host < b.host;
    });
    out.reserve(found.size());
    const std::string* previous = nullptr;
    for (const Key& k : order) {
      Found& f = found[k.index];
      if (previous && f.e.name == *previous) continue;
      if (!(f.e.attrib & _A_SUBDIR)) RememberSpelling(f.e.name, f.host);
      out.push_back(std::move(f.e));  // in order of the DOS names
      previous = &out.back().name;
    }
    return 0;
  }

  int Open(const Path& path, const OpenRequest& req, std::unique_ptr<File>& out) override {
    bool creating = req.disposition != Disposition::OpenExisting;
    // A file opened to be read needs no stat before the open: the index
    // knows it as a regular file, and the open tells whether it still is
    // one. Should it have gone, the walk is made again in full.
    bool reading = !creating && req.access == O_RDONLY;
    Resolved r;
    if (int rc = Walk(path, creating, r, true, reading ? Look::ToOpen : Look::Stat)) return rc;
    if (path.parts.empty()) return DOSERR_ACCESSDENIED;
    // What the walk found, checked before any open.
    auto refused = [&]() -> int {
      if (!r.exists) return creating ? 0 : DOSERR_FILENOTFOUND;
      if (int rc = RefuseSpecialFile(r.st)) return rc;
      if (S_ISDIR(r.st.st_mode)) return DOSERR_ACCESSDENIED;
      if (req.disposition == Disposition::CreateNew) return DOSERR_FILEEXISTS;
      if ((creating || req.access != O_RDONLY) && !(r.st.st_mode & S_IWUSR)) return DOSERR_ACCESSDENIED;
      return 0;
    };
    if (int rc = refused()) return rc;
    int flags = O_CLOEXEC | kOpenWithoutWaiting;
    int access = creating ? O_RDWR : req.access;
    flags |= access == O_RDONLY ? O_RDONLY : access == O_WRONLY ? O_WRONLY : O_RDWR;
    if (creating && !r.exists) flags |= O_CREAT | O_EXCL;
    mode_t mode = (req.attrib & _A_RDONLY) ? 0444 : 0666;
    int fd = ::open(r.host.c_str(), flags, mode);
    if (fd < 0 && r.typeOnly && (errno == ENOENT || errno == ENOTDIR)) {
      if (int rc = Walk(path, creating, r)) return rc;
      if (int rc = refused()) return rc;
      fd = ::open(r.host.c_str(), flags, mode);
    }
    if (fd < 0 && DiskFull(errno) && reaper_->Wait()) fd = ::open(r.host.c_str(), flags, mode);
    if (fd < 0 && errno == EEXIST) names_.NoteChange(r.host, true, DT_UNKNOWN);  // made by someone else since the walk
    if (fd < 0 && errno == EEXIST && req.disposition != Disposition::CreateNew) {
      if (int rc = Walk(path, creating, r)) return rc;
      if (int rc = refused()) return rc;
      flags &= ~(O_CREAT | O_EXCL);
      fd = ::open(r.host.c_str(), flags, mode);
    }
    if (fd < 0)
      return errno == EEXIST ? DOSERR_FILEEXISTS : errno == ENOENT ? DOSERR_FILENOTFOUND : HostErrorCode(errno);
    struct stat st;
    if (int rc = RegularFileOpened(fd, st)) return rc;
    if (!r.exists) {
      names_.NoteChange(r.host, true, DT_REG);
      MadeHere(r.host);
    }
    // As under DOS with SHARE, a file that another process has open is
    // neither overwritten nor opened for writing (nor opened exclusively).
    bool replacing = r.exists && (creating || access != O_RDONLY) && !openHere_->Has(HostIdentity(r.st));
    if ((req.share == SH_DENYRW || replacing) && OpenElsewhere(fd)) {
      ::close(fd);
      return DOSERR_SHARING;
    }
    if (r.exists && !req.probe) RememberSpelling(r.hostName);
    if (creating && r.exists && ::ftruncate(fd, 0) != 0) {
      int rc = HostErrorCode(errno, DOSERR_WRITEFAULT);
      ::close(fd);
      return rc;
    }
    // The date-time and size the open saw hold unless the file was just
    // emptied.
    if (creating && r.exists && ::fstat(fd, &st) != 0) {
      int rc = HostErrorCode(errno);
      ::close(fd);
      return rc;
    }
    if (!req.probe) MarkOpen(fd, access);
    out = std::make_unique<HostFile>(fd, st, reaper_, openHere_);
    // What the open found serves the next step on the file, as a program
    // that has set a copy's date-time through a handle sets its
    // attributes next.
    r.exists = true;
    r.typeOnly = false;
    r.st = st;
    memo_ = WalkMemo{true, path.drive, path.parts, std::move(r), MonotonicNs()};
    return 0;
  }

  int MakeDir(const Path& path) override {
    Resolved r;
    if (int rc = Walk(path, true, r)) return rc;
    if (r.exists) return DOSERR_ACCESSDENIED;
    int made = ::mkdir(r.host.c_str(), 0777);
    if (made != 0 && DiskFull(errno) && reaper_->Wait()) made = ::mkdir(r.host.c_str(), 0777);
    if (made != 0) return HostErrorCode(errno);
    names_.NoteChange(r.host, true, DT_DIR);
    return 0;
  }

  int RemoveDir(const Path& path) override {
    Resolved r;
    if (int rc = Walk(path, false, r)) return rc;
    if (!r.exists || !S_ISDIR(r.st.st_mode)) return DOSERR_PATHNOTFOUND;
    if (::rmdir(r.host.c_str()) != 0) return errno == EBUSY ? DOSERR_CURRENTDIR : HostErrorCode(errno);
    names_.NoteChange(r.host, false);
    return 0;
  }

  int Delete(const Path& path) override {
    Resolved r;
    if (int rc = Walk(path, false, r, true)) return rc;
    if (!r.exists) return DOSERR_FILENOTFOUND;
    if (int rc = RefuseSpecialFile(r.st)) return rc;  // a device is no file to delete
    if (S_ISDIR(r.st.st_mode) || !(r.st.st_mode & S_IWUSR)) return DOSERR_ACCESSDENIED;
    // The descriptor of the sharing test is the one the Reaper holds. A
    // file this backend has just renamed here after its own sharing test
    // (the older copy that a program moves aside before it deletes it) is
    // not tested again.
    int held = -1;
    bool tested = justTested_.valid && justTested_.host == r.host && MonotonicNs() - justTested_.at < kFreshNs;
    justTested_.valid = false;
    if (!tested && InUseElsewhere(r, &held)) return DOSERR_SHARING;
    if (held < 0) held = ::open(r.host.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);  // see Reaper
    if (::unlink(r.host.c_str()) != 0) {
      int rc = HostErrorCode(errno);
      if (held >= 0) ::close(held);
      return rc;
    }
    if (held >= 0) reaper_->CloseLater(held);
    names_.NoteChange(r.host, false);
    madeHere_.erase(r.host);
    RememberVacated(r.host);
    return 0;
  }

  int Rename(const Path& from, const Path& to) override {
    Resolved a, b;
    // What the index knows of the file's type will do: its identity is
    // wanted only against an existing target or a file open here (and the
    // sharing test's open tells whether it is still there).
    if (int rc = Walk(from, false, a, false, Look::ToOpen)) return rc;
    if (!a.exists) return DOSERR_FILENOTFOUND;
    if (int rc = Walk(to, true, b)) return rc;
    if (a.typeOnly && (b.exists || !openHere_->count.empty())) {
      if (int rc = Walk(from, false, a)) return rc;
      if (!a.exists) return DOSERR_FILENOTFOUND;
    }
    if (int rc = RefuseSpecialFile(a.st)) return rc;
    if (b.exists) {
      if (b.st.st_dev == a.st.st_dev && b.st.st_ino == a.st.st_ino) return 0;
      return DOSERR_ACCESSDENIED;
    }
    // A file that this backend made and has not moved since is a program's
    // own work file, known to nobody else: it needs no sharing test.
    bool made = madeHere_.count(a.host) != 0;
    bool tested = !made && S_ISREG(a.st.st_mode) && !openHere_->Has(HostIdentity(a.st));
    if (!made && InUseElsewhere(a)) return DOSERR_SHARING;
    if (int rc = RenameWithoutReplacing(a.host, b.host)) return rc;
    names_.NoteChange(a.host, false);
    names_.NoteChange(b.host, true, IndexTypeOfMode(a.st.st_mode));
    madeHere_.erase(a.host);
    RememberVacated(a.host);
    if (tested)
      justTested_ = JustTested{true, b.host, MonotonicNs()};
    else if (justTested_.host == a.host || justTested_.host == b.host)
      justTested_.valid = false;
    return 0;
  }

  int Replace(const Path& from, const Path& to) override {
    Resolved a, b;
    if (int rc = Walk(from, false, a)) return rc;
    if (!a.exists) return DOSERR_FILENOTFOUND;
    if (int rc = RefuseSpecialFile(a.st)) return rc;
    if (int rc = Walk(to, true, b)) return rc;
    if (b.exists && (RefuseSpecialFile(b.st) || S_ISDIR(b.st.st_mode) || !(b.st.st_mode & S_IWUSR)))
      return DOSERR_ACCESSDENIED;
    if (::rename(a.host.c_str(), b.host.c_str()) != 0) return HostErrorCode(errno);
    names_.NoteChange(a.host, false);
    names_.NoteChange(b.host, true, IndexTypeOfMode(a.st.st_mode));
    madeHere_.erase(a.host);
    madeHere_.erase(b.host);
    if (justTested_.host == a.host || justTested_.host == b.host) justTested_.valid = false;
    return 0;
  }

  int SetAttr(const Path& path, unsigned attrib) override {
    Resolved r;
    if (int rc = Walk(path, false, r, true)) return rc;
    if (!r.exists) return DOSERR_FILENOTFOUND;
    if (int rc = RefuseSpecialFile(r.st)) return rc;  // /dev/null made read-only would hurt the host
    if (attrib & (_A_VOLID | _A_SUBDIR)) return DOSERR_ACCESSDENIED;
    if (attrib & (_A_HIDDEN | _A_SYSTEM))
      W16_FIXME("_dos_setfileattr", "the hidden and system attributes are not kept on host files");
    if (S_ISDIR(r.st.st_mode)) return 0;  // directories keep their host bits
    mode_t mode = r.st.st_mode & 07777;
    if (attrib & _A_RDONLY) {
      mode &= ~(mode_t)0222;
    } else if (!(mode & S_IWUSR)) {
      mode_t mask = ::umask(022);
      ::umask(mask);
      mode |= S_IWUSR | ((mode_t)0222 & ~mask & ((mode & 0444) >> 1));
    }
    if (mode != (r.st.st_mode & 07777) && ::chmod(r.host.c_str(), mode) != 0) return HostErrorCode(errno);
    // Programs clear a file's attributes just before they delete it: the
    // walk, with the mode just set, serves the deletion too.
    r.st.st_mode = (r.st.st_mode & ~(mode_t)07777) | mode;
    memo_ = WalkMemo{true, path.drive, path.parts, r, MonotonicNs()};
    return 0;
  }

  // An execute bit for each of owner, group and others that may read the
  // file; directories and files that already have them are left alone.
  int MakeExecutable(const Path& path) override {
    Resolved r;
    if (int rc = Walk(path, false, r)) return rc;
    if (!r.exists) return DOSERR_FILENOTFOUND;
    if (!S_ISREG(r.st.st_mode)) return DOSERR_ACCESSDENIED;
    mode_t mode = (r.st.st_mode & 07777) | ((r.st.st_mode & 0444) >> 2);
    if (mode != (r.st.st_mode & 07777) && ::chmod(r.host.c_str(), mode) != 0) return HostErrorCode(errno);
    return 0;
  }

  int FreeSpace(int drive, DiskFree& out) override {
    if (int rc = Ready(drive)) return rc;
    reaper_->Wait();
    struct statvfs vs;
    if (::statvfs(roots_[drive].c_str(), &vs) != 0) return HostErrorCode(errno);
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
    return HostIdentity(r.st);
  }

  bool HostPath(const Path& path, std::string& host) override {
    Resolved r;
    if (Ready(path.drive) || Walk(path, true, r)) return false;  // asked without a service before it
    host = r.host;
    return true;
  }

  bool DosPathOf(const std::string& hostPath, Path& out) override {
    std::string cwd = HostWorkingDir();
    std::string abs = AbsoluteHost(hostPath, cwd);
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
          dir = JoinHost(dir, part);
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
    bool typeOnly = false;  // `st` holds only the type (HostNameIndex::Find)
  };

  // Remembers the spelling of a host name that this backend has just
  // removed or renamed away: a new entry of that DOS name in the same
  // directory gets the same spelling, so that a file that a program replaces
  // (moving the old one aside, deleting it and writing the new one) keeps
  // its host name, lower case included, instead of taking the spelling of a
  // file of that name elsewhere. At most 256 are kept: when the table is
  // full it is emptied, and the names vacated after that are kept.
  void RememberVacated(const std::string& hostPath) {
    size_t slash = hostPath.find_last_of('/');
    if (slash == std::string::npos) return;
    std::string dir = slash == 0 ? "/" : hostPath.substr(0, slash), host = hostPath.substr(slash + 1), ansi;
    if (!Utf8ToAnsi(host, ansi) || !IsValid83(ansi)) return;
    if (vacated_.size() >= 256) vacated_.clear();
    vacated_[JoinHost(dir, Upper(ansi))] = host;
  }

  // The sharing test of DOS with SHARE for a file about to be renamed or
  // deleted: true when another process has it open (the test of OpenElsewhere
  // on a descriptor of our own). A file this program has open itself is
  // left to the services' share modes. `keep`: receives the descriptor of
  // the test instead of its being closed (-1 when there was none).
  bool InUseElsewhere(const Resolved& r, int* keep = nullptr) {
    if (keep) *keep = -1;
    if (!S_ISREG(r.st.st_mode) || openHere_->Has(HostIdentity(r.st))) return false;
    int fd = ::open(r.host.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return false;  // unreadable: there is nothing to test with
    bool busy = OpenElsewhere(fd);
    if (keep && !busy)
      *keep = fd;
    else
      ::close(fd);
    return busy;
  }

  // DOS renames only to a name that is free. The walk found it free; the
  // host is told not to replace a file that someone else has made there
  // since (where it cannot be told, the rename is a plain one).
  int RenameWithoutReplacing(const std::string& from, const std::string& to) {
    int rc = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
    if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) rc = ::rename(from.c_str(), to.c_str());
    if (rc == 0) return 0;
    if (errno == EEXIST) {
      names_.NoteChange(to, true, DT_UNKNOWN);
      return DOSERR_ACCESSDENIED;
    }
    return HostErrorCode(errno);
  }

  // A file that Open has made as a new one (see Rename).
  void MadeHere(const std::string& hostPath) {
    if (madeHere_.size() >= 4096) madeHere_.clear();
    madeHere_.insert(hostPath);
  }

  // Remembers the host spelling of a file listed or opened under its DOS
  // name, for a new file of that DOS name (see WalkParts): a copy keeps the
  // spelling of the file it was copied from. A lower-case spelling is what a
  // new file gets anyway, and forgets an older one.
  void RememberSpelling(const std::string& hostName) {
    std::string ansi;
    if (Utf8ToAnsi(hostName, ansi) && IsValid83(ansi)) RememberSpelling(Upper(ansi), hostName);
  }
  // The same with the DOS name (upper case) at hand.
  void RememberSpelling(const std::string& dosName, const std::string& hostName) {
    NameTable::Spelling known;
    bool had = spelled_.OnlySpelling(dosName, known);
    if (had && known.host == hostName) return;
    if (had) spelled_.Erase(dosName, known.host);
    bool lower = true;
    for (char c : hostName) lower &= DosLowerChar(c) == c;
    if (lower) return;
    if (spelled_.Size() >= 65536) spelled_ = NameTable();
    spelled_.Set(dosName, hostName, DT_UNKNOWN);
  }

  using Look = HostNameIndex::Look;

  // Walks a DOS path down the host directories. Every directory on the way
  // must exist (else DOSERR_PATHNOTFOUND). The last part may be missing: then, when creating,
  // `host` names the new entry in lower case (8.3 form) and `exists` is false.
  // `reuse`: the walk that IdentityOf, Open or SetAttr has just made of the
  // same path (with what the open or the change of mode found) serves again
  // when nothing has been walked since and it is at most two milliseconds
  // old (a change made by others in between makes the host
  // call fail as it would a moment later). Any other walk forgets it.
  // `look`: what is wanted of the last part (see HostNameIndex::Find).
  int Walk(const Path& path, bool creating, Resolved& r, bool reuse = false, Look look = Look::Stat) {
    bool reused = reuse && memo_.valid && memo_.drive == path.drive && memo_.parts == path.parts &&
                  MonotonicNs() - memo_.at < kFreshNs;
    memo_.valid = false;
    if (reused) {
      r = std::move(memo_.r);
      return 0;
    }
    return WalkHost(path, creating, r, look);
  }

  int WalkHost(const Path& path, bool creating, Resolved& r, Look look) {
    if (int rc = Ready(path.drive)) return rc;
    HostNameIndex::Walking walking(names_, creating);
    unsigned long changes = names_.Changes();
    int rc = WalkParts(path, creating, r, look);
    if ((rc != 0 || !r.exists) && names_.Changes() != changes) rc = WalkParts(path, creating, r, look);
    // A miss may come from a root that has gone, or been replaced by another
    // directory, since Ready last looked; a root whose watch has just been
    // read without a word of it is where it was, and so is one that Ready
    // has found in place a moment ago when the name missed is one this
    // backend has just removed.
    if (rc == 0 && !r.exists && (names_.SeenInPlace(roots_[path.drive]) || names_.OwnMiss())) return 0;
    if (rc != 0 || !r.exists) {
      ReadyRoot before = ready_[path.drive];
      if (CheckRoot(path.drive) != 0) return DOSERR_NOTREADY;
      if (before.dev != ready_[path.drive].dev || before.ino != ready_[path.drive].ino)
        rc = WalkParts(path, creating, r, look);
    }
    return rc;
  }

  // Within a HostNameIndex::Walking.
  int WalkParts(const Path& path, bool creating, Resolved& r, Look look) {
    std::string cur = roots_[path.drive];
    r = Resolved{};
    if (path.parts.empty()) {
      r.host = cur;
      r.exists = ::stat(cur.c_str(), &r.st) == 0;
      return r.exists ? 0 : DOSERR_NOTREADY;
    }
    for (size_t i = 0; i < path.parts.size(); ++i) {
      bool last = i + 1 == path.parts.size();
      std::string hostName;
      struct stat st;
      bool typeOnly = false;
      if (names_.Find(cur, path.parts[i], hostName, st, last ? look : Look::OnTheWay, &typeOnly) ||
          FindAlias(cur, Upper(path.parts[i]), hostName, st)) {
        if (!last && !S_ISDIR(st.st_mode)) return DOSERR_PATHNOTFOUND;
        cur = JoinHost(cur, hostName);
        if (last) {
          r.host = cur;
          r.hostName = hostName;
          r.exists = true;
          r.st = st;
          r.typeOnly = typeOnly;
        }
        continue;
      }
      if (!last) return DOSERR_PATHNOTFOUND;
      std::string fresh = Make83(path.parts[i]);
      if (fresh.empty()) return creating ? DOSERR_PATHNOTFOUND : DOSERR_FILENOTFOUND;
      // The spelling of the entry this one replaces, else of the file last
      // listed or opened under this DOS name, else lower case.
      auto vacated = vacated_.find(JoinHost(cur, fresh));
      NameTable::Spelling spelled;
      r.hostName = vacated != vacated_.end()               ? vacated->second
                   : spelled_.OnlySpelling(fresh, spelled) ? spelled.host
                                                           : AnsiToUtf8(DosLowerText(fresh));
      r.host = JoinHost(cur, r.hostName);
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
  NameTable spelled_;  // DOS name -> its one host spelling (see RememberSpelling)
  std::unordered_map<std::string, std::string>
      vacated_;  // host dir + "/" + DOS name -> host name (see RememberVacated)
  DriveRoots roots_;
  ReadyRoot ready_[26];
  WalkMemo memo_;
  HostNameIndex names_;
  // The files Open has made as new ones and that have not been renamed or
  // deleted since, by host path.
  std::unordered_set<std::string> madeHere_;
  // The last file renamed after a sharing test, where it went and when.
  struct JustTested {
    bool valid = false;
    std::string host;
    int64_t at = 0;
  } justTested_;
};

}  // namespace

std::unique_ptr<FileSystem> MakeHostFileSystem() { return std::make_unique<HostFileSystem>(); }

}  // namespace w16::dos
