// The host backend's index of host directories, so that finding a name
// regardless of case costs no directory read.
//
// Every host directory that lookups have visited is indexed by the
// upper-case ANSI form of its names. Where the host can report directory
// changes (inotify), each index has a watch and every creation, removal and
// rename in the directory, ours or anyone else's, is applied to it as it is
// reported: the index stays exact and is read only once.
// Without a watch an index is read again when the directory's modification
// time shows a change made by someone else; the changes the backend makes
// itself are applied to the index directly (NoteChange). File-system time stamps
// are coarse (a few milliseconds), so an index read while the directory's
// stamp was still fresh is "racy": a later change in the same tick would
// keep the stamp, and a name it does not hold is looked for again in the
// directory itself.
#pragma once
#include <dirent.h>
#include <sys/stat.h>

#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "name_table.h"

namespace w16::dos {

// The type an index keeps of a name: DT_REG or DT_DIR, else DT_UNKNOWN (a
// stat tells), from a stat's mode or a directory entry's type.
inline unsigned char IndexTypeOfMode(mode_t mode) {
  return S_ISREG(mode) ? DT_REG : S_ISDIR(mode) ? DT_DIR : DT_UNKNOWN;
}
inline unsigned char IndexTypeOfEntry(unsigned char type) {
  return type == DT_REG || type == DT_DIR ? type : (unsigned char)DT_UNKNOWN;
}

class HostNameIndex {
 public:
  HostNameIndex() = default;
  ~HostNameIndex();
  HostNameIndex(const HostNameIndex&) = delete;
  HostNameIndex& operator=(const HostNameIndex&) = delete;

  // What a lookup wants to know of the name it finds.
  enum class Look {
    Stat,      // its stat
    OnTheWay,  // whether it is a directory: a walk passes through it
    ToOpen,    // whether it is a regular file: it is about to be opened
  };

  // Finds `name` (ANSI) in a host directory: the exact name first, else the
  // first case-insensitive match in byte order; then the same for its 8.3
  // form, as DOS cuts long names. True with the host name and its stat when
  // found. In a watched index a name may be answered without a stat, and
  // `st` then holds only its type (`*typeOnly` set): a directory on the way
  // whose own index is watched (its watch would have reported its going),
  // and a name to be opened that the index knows as a regular file (the
  // open itself then tells whether it is still there, and what it is).
  bool Find(const std::string& dir, const std::string& name, std::string& hostName, struct stat& st,
            Look look = Look::Stat, bool* typeOnly = nullptr);

  // Keeps an existing index in step with a change the backend made to the
  // directory of `hostPath`: the name was added (created, renamed to), with
  // the type of what it names (DT_REG, DT_DIR, or DT_UNKNOWN), or removed.
  void NoteChange(const std::string& hostPath, bool added, unsigned char type = 0);

  // Forgets the indexes of `top` and of every directory below it.
  void DropIndexesUnder(const std::string& top);

  // How many reported changes have been applied so far.
  unsigned long Changes() const { return changes_; }

  // Whether `dir` has an index that its watch keeps exact, with the reports
  // read during the current walk: it has then neither gone nor been
  // renamed.
  bool SeenInPlace(const std::string& dir) const { return reportsRead_ && WatchedDir(dir); }

  // Whether the current walk, one that is to make its last name, missed a
  // name that the backend itself had removed from a watched directory
  // (deleted or renamed away, NoteChange) and that no report read since has
  // shown made again.
  // Such a miss is answered without reading them: a program that replaces
  // files makes again the names it has just moved away all the time (its
  // work files, the file it replaces), and someone else's new file of that
  // name is never replaced, as the creation or rename that follows fails.
  bool OwnMiss() const { return ownMiss_; }

  // Lets a listing that the backend makes of `dir` anyway (with `ds`, the
  // directory's stat) give the directory its index when it has none yet,
  // instead of the directory's being read again for it. Made before the
  // directory is opened (the watch must come first), fed every name read,
  // and finished after the read; an unfinished one keeps nothing.
  class Listing {
   public:
    Listing(HostNameIndex& names, const std::string& dir, const struct stat& ds);
    ~Listing();
    Listing(const Listing&) = delete;
    Listing& operator=(const Listing&) = delete;
    // A name read (ANSI and host forms) and its type (DT_REG, DT_DIR or
    // DT_UNKNOWN).
    void Add(const std::string& ansi, const std::string& host, unsigned char type);
    void Finish();

   private:
    HostNameIndex& names_;
    std::string dir_;
    struct stat ds_;
    bool wanted_;
    int watch_ = -1;
    NameTable read_;
  };

  // While one lives, the reports of the watch are read at most once, and
  // only when a lookup needs them: a name that the index has under one host
  // spelling, found there by its stat (or, for a directory on the way, by
  // its own watched index), is the answer whatever the reports hold. A
  // name that is missing, has several spellings or is gone makes the
  // reports be read and the lookup made again. A walk that then misses
  // is made again from the top when the reports changed anything
  // (Changes), since a directory on its way may be the one that changed.
  class Walking {
   public:
    // `making`: the walk is to create (or rename to) its last name.
    explicit Walking(HostNameIndex& names, bool making = false) : names_(names) {
      names_.walking_ = true;
      names_.making_ = making;
      names_.reportsRead_ = false;
      names_.ownMiss_ = false;
    }
    ~Walking() { names_.walking_ = false; }
    Walking(const Walking&) = delete;
    Walking& operator=(const Walking&) = delete;

   private:
    HostNameIndex& names_;
  };

 private:
  struct DirIndex {
    struct timespec mtime {};
    bool racy = false;
    int watch = -1;  // inotify watch descriptor, -1 for none
    dev_t dev = 0;
    ino_t ino = 0;
    // Upper-case ANSI name -> its host names, each with the type the
    // listing or the backend's own change gave it (DT_UNKNOWN once a
    // report may have put something else there: a stat tells again).
    NameTable names;
  };

  static bool SameStamp(const DirIndex& ix, const struct stat& ds);
  static void NoteName(DirIndex& ix, const std::string& ansi, const std::string& host, bool added, unsigned char type,
                       bool keepKnownType = false);
  void DropIndex(const std::string& dir);
  void Unwatch(int watch, const std::string& dir);
  int Watch(const std::string& dir);
  void ApplyReportedChanges();
  // The names a lookup of `name` tries: itself, then its 8.3 form.
  static std::vector<std::string> Wanted(const std::string& name);
  bool FindInWatched(DirIndex* ix, const std::string& dir, const std::string& name, std::string& hostName,
                     struct stat& st, Look look, bool* typeOnly);
  bool WatchedDir(const std::string& path) const;
  DirIndex* IndexOf(const std::string& dir, bool reread);
  // Installs the index of `dir` read just now (`watch` set up before the
  // read, -1 for none; `ds` the directory's stat).
  DirIndex& Install(const std::string& dir, int watch, const struct stat& ds, NameTable&& names);

  std::unordered_map<std::string, DirIndex> index_;
  bool walking_ = false;      // a Walking lives: lookups read the reports when they need them
  bool reportsRead_ = false;  // the reports have been read during the current walk
  bool making_ = false;       // the walk is to make its last name (Walking)
  bool ownMiss_ = false;      // see OwnMiss
  // Names (directory + "/" + upper-case ANSI name) the backend has removed
  // from watched directories and that no report has shown made again since,
  // and how many changes it has made to them since the reports were last
  // read: they are read once that many are waiting, so that the queue
  // never fills.
  std::unordered_set<std::string> ownRemovals_;
  unsigned ownChanges_ = 0;
  unsigned long changes_ = 0;
  int notify_ = -2;  // the inotify descriptor; -2 before the first watch, -1 when there is none
  std::unordered_map<int, std::set<std::string>> watched_;  // watch -> directories it serves
};

}  // namespace w16::dos
