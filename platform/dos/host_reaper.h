// Deleting a file that nothing else holds makes the host free its blocks
// within the unlink call, which for a file that has long been on the disk is
// most of what deleting it costs. The host backend therefore holds the file
// (a path-only descriptor) across the unlink, so that its name is gone at
// once as DOS callers expect, and lets go of it on a helper thread, the
// Reaper: that is when the host frees the blocks. What asks how much room
// there is, and a write or creation that finds the disk full, waits for the
// helper first, so the room of deleted files is never missing.
#pragma once
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace w16::dos {

class Reaper {
 public:
  ~Reaper();

  // Takes over `fd` and closes it on the helper thread (started on first
  // use, with every signal blocked: they are for the program's thread).
  // Deletions come in runs: after each batch the helper looks again a
  // moment later before it sleeps until woken, so that the program's thread
  // need not wake it for every file of a run.
  void CloseLater(int fd);

  // Waits until every descriptor handed over is closed; true when there was
  // something to wait for.
  bool Wait();

 private:
  void Run();

  std::mutex m_;
  std::condition_variable wake_, done_;
  std::vector<int> fds_;
  bool busy_ = false, stop_ = false;
  bool sleeping_ = false;  // the helper waits for work with no time limit
  std::thread thread_;
};

}  // namespace w16::dos
