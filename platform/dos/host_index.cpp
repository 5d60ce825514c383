#include "host_index.h"

#include <dirent.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <ctime>

#include "base/codepage.h"
#include "dos/fs.h"
#include "host_path.h"

namespace w16::dos {

namespace {

// The backend's own changes after which the reports are read all the same:
// each makes one or two reports, and this many fit one read.
constexpr unsigned kOwnChangesBeforeRead = 200;

}  // namespace

HostNameIndex::~HostNameIndex() {
  if (notify_ >= 0) ::close(notify_);
}

bool HostNameIndex::Find(const std::string& dir, const std::string& name, std::string& hostName, struct stat& st,
                         Look look, bool* typeOnly) {
  if (typeOnly) *typeOnly = false;
  DirIndex* ix = IndexOf(dir, false);
  if (ix && ix->watch >= 0) return FindInWatched(ix, dir, name, hostName, st, look, typeOnly);
  std::vector<std::string> wanted = Wanted(name);
  bool checked = ix != nullptr;  // `ix` was checked against the directory just now
  for (const std::string& w : wanted) {
    std::string utf8 = AnsiToUtf8(w);
    if (::stat(JoinHost(dir, utf8).c_str(), &st) == 0) {
      hostName = utf8;
      return true;
    }
    // Case-insensitive matches come from the directory's index; an entry
    // that has gone behind our back makes the index be read again once.
    for (int attempt = 0; attempt < 2; ++attempt) {
      if (!checked || attempt > 0) ix = IndexOf(dir, attempt > 0);
      checked = false;
      if (!ix) break;
      std::vector<NameTable::Spelling> hosts = ix->names.All(Upper(w));
      if (hosts.empty()) {
        if (ix->racy) continue;  // read again: a change may share the index's time stamp
        break;
      }
      for (const NameTable::Spelling& h : hosts)  // byte order: the first that still exists
        if (::stat(JoinHost(dir, h.host).c_str(), &st) == 0) {
          hostName = h.host;
          return true;
        }
    }
  }
  return false;
}

std::vector<std::string> HostNameIndex::Wanted(const std::string& name) {
  std::vector<std::string> wanted{name};
  std::string short83 = Make83(name);
  if (!short83.empty() && short83 != Upper(name)) wanted.push_back(short83);
  return wanted;
}

bool HostNameIndex::SameStamp(const DirIndex& ix, const struct stat& ds) {
  return ix.dev == ds.st_dev && ix.ino == ds.st_ino && ix.mtime.tv_sec == ds.st_mtim.tv_sec &&
         ix.mtime.tv_nsec == ds.st_mtim.tv_nsec;
}

void HostNameIndex::DropIndex(const std::string& dir) {
  auto found = index_.find(dir);
  if (found == index_.end()) return;
  Unwatch(found->second.watch, dir);
  index_.erase(found);
}

void HostNameIndex::DropIndexesUnder(const std::string& top) {
  std::vector<std::string> doomed;
  std::string below = top == "/" ? top : top + "/";
  for (const auto& [dir, ix] : index_)
    if (dir == top || dir.compare(0, below.size(), below) == 0) doomed.push_back(dir);
  for (const std::string& dir : doomed) DropIndex(dir);
}

void HostNameIndex::Unwatch(int watch, const std::string& dir) {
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
int HostNameIndex::Watch(const std::string& dir) {
  if (notify_ == -2) notify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (notify_ < 0) return -1;
  int w = ::inotify_add_watch(
      notify_, dir.c_str(),
      IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR);
  if (w >= 0) watched_[w].insert(dir);
  return w;
}

// Applies the changes reported since the last call to the indexes.
void HostNameIndex::ApplyReportedChanges() {
  if (notify_ < 0) return;
  ownChanges_ = 0;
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
        ++changes_;
        continue;
      }
      auto w = watched_.find(ev->wd);
      if (w == watched_.end()) continue;
      ++changes_;
      if (ev->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT)) {
        std::set<std::string> dirs = w->second;
        for (const std::string& dir : dirs) DropIndexesUnder(dir);
        continue;
      }
      if (ev->len == 0) continue;
      std::string host = ev->name, ansi;  // the name is NUL-padded
      if (!Utf8ToAnsi(host, ansi)) continue;
      bool added = ev->mask & (IN_CREATE | IN_MOVED_TO);
      // A name renamed to may now be anything; a name created was not
      // there before (its removal would have been reported first), so the
      // type the backend noted for its own creation holds.
      unsigned char type = (ev->mask & IN_ISDIR) ? DT_DIR : DT_UNKNOWN;
      bool keepType = ev->mask & IN_CREATE;
      std::set<std::string> dirs = w->second;
      for (const std::string& dir : dirs) {
        // A directory renamed or removed takes the indexes below it along
        // (a new one of the same name is read afresh).
        if (!added && (ev->mask & IN_ISDIR)) DropIndexesUnder(JoinHost(dir, host));
        if (added) ownRemovals_.erase(JoinHost(dir, Upper(ansi)));
        auto found = index_.find(dir);
        if (found == index_.end()) continue;
        NoteName(found->second, ansi, host, added, type, keepType);
      }
    }
  }
}

bool HostNameIndex::WatchedDir(const std::string& path) const {
  auto found = index_.find(path);
  return found != index_.end() && found->second.watch >= 0;
}

// Find in a directory whose index a watch keeps exact: a name the index
// lacks is missing without a look at the directory, and a name it has costs
// one stat at most. A name that is gone although the index still has it was
// changed by someone else a moment ago: the reports are read again and the
// lookup made once more.
bool HostNameIndex::FindInWatched(DirIndex* ix, const std::string& dir, const std::string& name, std::string& hostName,
                                  struct stat& st, Look look, bool* typeOnly) {
  // Whether the entry `host` (of type `type`, for `key`) is there: known
  // without a stat when the lookup wants no more than its type and the
  // index knows it.
  auto there = [&](const std::string& key, const std::string& host, unsigned char type) {
    if ((look == Look::OnTheWay && WatchedDir(JoinHost(dir, host))) || (look == Look::ToOpen && type == DT_REG)) {
      st = {};
      st.st_mode = look == Look::OnTheWay ? S_IFDIR : S_IFREG;
      if (typeOnly) *typeOnly = true;
      return true;
    }
    if (::stat(JoinHost(dir, host).c_str(), &st) != 0) return false;
    if (type != IndexTypeOfMode(st.st_mode)) ix->names.Set(key, host, IndexTypeOfMode(st.st_mode));
    return true;
  };
  if (walking_ && !reportsRead_) {
    // Without the reports: a name of one spelling that is there, or one
    // that the backend itself has just removed.
    std::string key = Upper(name);
    NameTable::Spelling one;
    if (ix->names.OnlySpelling(key, one)) {
      if (there(key, one.host, one.type)) {
        hostName = one.host;
        return true;
      }
    } else if (making_ && look == Look::Stat && ownChanges_ < kOwnChangesBeforeRead && Make83(name) == key &&
               ix->names.All(key).empty() && ownRemovals_.count(JoinHost(dir, key))) {
      ownMiss_ = true;
      return false;
    }
    ApplyReportedChanges();
    reportsRead_ = true;
    ix = IndexOf(dir, false);
    if (!ix || ix->watch < 0) return Find(dir, name, hostName, st, look, typeOnly);
  }
  std::vector<std::string> wanted = Wanted(name);
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (attempt) {
      ApplyReportedChanges();
      ix = IndexOf(dir, false);
    }
    if (!ix || ix->watch < 0) return false;
    bool stale = false;
    for (const std::string& w : wanted) {
      std::string key = Upper(w);
      // A copy: `there` may note a type in the table.
      std::vector<NameTable::Spelling> hosts = ix->names.All(key);
      if (hosts.empty()) continue;
      std::string exact = AnsiToUtf8(w);
      for (const NameTable::Spelling& h : hosts)
        if (h.host == exact && there(key, exact, h.type)) {
          hostName = exact;
          return true;
        }
      for (const NameTable::Spelling& h : hosts)  // byte order: the first that still exists
        if (h.host != exact && there(key, h.host, h.type)) {
          hostName = h.host;
          return true;
        }
      stale = true;
    }
    if (!stale) return false;
  }
  return false;
}

HostNameIndex::DirIndex* HostNameIndex::IndexOf(const std::string& dir, bool reread) {
  if (!walking_) ApplyReportedChanges();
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
  NameTable names;
  while (struct dirent* de = ::readdir(d)) {
    std::string host = de->d_name, ansi;
    if (host == "." || host == ".." || !Utf8ToAnsi(host, ansi)) continue;
    names.Set(Upper(ansi), host, IndexTypeOfEntry(de->d_type));
  }
  ::closedir(d);
  return &Install(dir, watch, ds, std::move(names));
}

HostNameIndex::DirIndex& HostNameIndex::Install(const std::string& dir, int watch, const struct stat& ds,
                                                NameTable&& names) {
  DirIndex& ix = index_[dir];
  ix.watch = watch;
  ix.names = std::move(names);
  ix.mtime = ds.st_mtim;
  ix.dev = ds.st_dev;
  ix.ino = ds.st_ino;
  if (watch < 0) {
    struct timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    int64_t ageMs = ((int64_t)now.tv_sec - ds.st_mtim.tv_sec) * 1000 + (now.tv_nsec - ds.st_mtim.tv_nsec) / 1000000;
    ix.racy = ageMs < 100;
  }
  return ix;
}

HostNameIndex::Listing::Listing(HostNameIndex& names, const std::string& dir, const struct stat& ds)
    : names_(names), dir_(dir), ds_(ds), wanted_(names.index_.find(dir) == names.index_.end()) {
  if (wanted_) watch_ = names_.Watch(dir_);
}

// An index made in the meantime shares the watch (one per directory).
HostNameIndex::Listing::~Listing() {
  if (wanted_ && !names_.index_.count(dir_)) names_.Unwatch(watch_, dir_);
}

void HostNameIndex::Listing::Add(const std::string& ansi, const std::string& host, unsigned char type) {
  if (wanted_) read_.Set(Upper(ansi), host, type);
}

void HostNameIndex::Listing::Finish() {
  if (!wanted_) return;
  wanted_ = false;
  // One made in the meantime (by a lookup) is as good, and keeps the watch.
  if (!names_.index_.count(dir_)) names_.Install(dir_, watch_, ds_, std::move(read_));
}

void HostNameIndex::NoteChange(const std::string& hostPath, bool added, unsigned char type) {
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
  if (ix.watch >= 0) {
    std::string key = JoinHost(dir, Upper(ansi));
    if (added) {
      ownRemovals_.erase(key);
    } else {
      if (ownRemovals_.size() >= 4096) ownRemovals_.clear();
      ownRemovals_.insert(std::move(key));
    }
    ++ownChanges_;
  }
  if (ix.watch < 0) {  // a watched index has the change reported as well
    struct stat ds;
    if (::stat(dir.c_str(), &ds) != 0) {
      DropIndex(dir);
      return;
    }
    ix.mtime = ds.st_mtim;
  }
  NoteName(ix, ansi, host, added, type);
}

// Adds or removes one host name; a name without host names leaves the
// index, so that looking it up is a plain miss.
void HostNameIndex::NoteName(DirIndex& ix, const std::string& ansi, const std::string& host, bool added,
                             unsigned char type, bool keepKnownType) {
  if (added)
    ix.names.Set(Upper(ansi), host, type, keepKnownType);
  else
    ix.names.Erase(Upper(ansi), host);
}

}  // namespace w16::dos
