// Host files: a file of the host backend open by handle (HostFile), and the
// tests around opening one: what may be opened at all, and whether another
// process has it open ("in use", as DOS with SHARE tells).
#pragma once
#include <fcntl.h>
#include <sys/stat.h>

#include <memory>
#include <string>
#include <unordered_map>

#include "dos/fs.h"

namespace w16::dos {

class Reaper;

// The identity (File::Identity) of the file `st` describes.
std::string HostIdentity(const struct stat& st);

// Only regular files and directories are files to DOS programs. A device,
// FIFO or socket is DOSERR_ACCESSDENIED and never opened: reading /dev/zero
// never ends, and opening a FIFO waits for a peer for ever. 0 for the others.
int RefuseSpecialFile(const struct stat& st);

// The open itself does not wait (O_NONBLOCK), in case the name has been
// given to a FIFO since its lookup. The flag is left on: it changes nothing
// for regular files.
constexpr int kOpenWithoutWaiting = O_NONBLOCK;

// After an open: 0 when `fd` is a regular file, with `st` describing it;
// else the file is closed and the result is DOSERR_ACCESSDENIED.
int RegularFileOpened(int fd, struct stat& st);

// The "in use" test: true when another open file description is on the
// file. A write lease can be taken only when no other descriptor is open;
// where leases are not available, a conflicting OFD lock counts.
bool OpenElsewhere(int fd);

// Marks an open file for the lock-based "in use" test of other processes.
void MarkOpen(int fd, int access);

// The files the backend has open, by identity: the host's "in use" test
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

class HostFile : public File {
 public:
  // `st`: the file as opened; its date-time serves GetTime until a write.
  // A write that finds the disk full waits for `reaper` once.
  HostFile(int fd, const struct stat& st, std::shared_ptr<Reaper> reaper, std::shared_ptr<OpenHere> openHere);
  ~HostFile() override;

  int Read(void* buf, unsigned n, unsigned& got) override;
  int Write(const void* buf, unsigned n, unsigned& put) override;
  int Seek(int64_t offset, int origin, int64_t& pos) override;
  // As DOS keeps the date-time of an open file in its file table, the one
  // read at the open (or set since) is reported until the file is written.
  int GetTime(uint16_t& date, uint16_t& time) override;
  int SetTime(uint16_t date, uint16_t time) override;
  int Close() override;
  // The mode the file had when it was opened.
  bool HostMode(unsigned& mode) override;
  // A file system without permission bits, or a file of another owner,
  // keeps the mode it has.
  void SetHostMode(unsigned mode) override;
  std::string Identity() const override { return identity_; }

 private:
  int ApplyTime(int64_t t);

  int fd_;
  std::string identity_;
  int64_t openedTime_;
  int64_t knownSize_;  // the size when opened, or the end of the last write if beyond (see Read)
  unsigned mode_;      // permission bits (0777)
  bool timeSet_ = false;
  bool wroteAfterTime_ = false;
  bool wrote_ = false;  // written since the open or the last SetTime
  int64_t setTime_ = 0;
  int64_t pos_ = 0;  // the file position, as the host has it
  std::shared_ptr<Reaper> reaper_;
  std::shared_ptr<OpenHere> openHere_;
};

}  // namespace w16::dos
