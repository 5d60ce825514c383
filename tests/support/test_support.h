// Helpers for the tests: temporary host directories and platform contexts.
#pragma once
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "base/context.h"

namespace w16test {

// A fresh host directory under $TMPDIR, removed with everything in it when
// the object goes away.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& rel) const { return path_ + "/" + rel; }

 private:
  std::string path_;
};

// Writes a host file (creating parent directories).
void WriteHostFile(const std::string& path, const std::string& data);
// Reads a whole host file; empty when missing.
std::string ReadHostFile(const std::string& path);
bool HostExists(const std::string& path);
// The full path of an executable program `name` on PATH; empty when there is
// none (a test then skips what needs it).
std::string FindOnPath(const std::string& name);

// Runs a program (argv[0] found on PATH unless it holds a "/") and waits
// for it: standard input from /dev/null, standard output and error caught
// in DIR/stdout.txt and DIR/stderr.txt. `unset` names environment variables
// to remove, `set` adds NAME=VALUE pairs. The status is the exit code, or
// 128 + the signal that ended it.
struct CommandOutcome {
  int status = -1;
  std::string out, err;
};
CommandOutcome RunCommand(const std::vector<std::string>& args, const std::string& dir,
                          const std::vector<std::string>& unset = {}, const std::vector<std::string>& set = {});
// Starts a program as RunCommand does, without waiting for it: its process
// id (-1 when it could not be started). `in` and `out`, when not -1, are
// the descriptors for its standard input and output instead of /dev/null
// and DIR/stdout.txt.
pid_t StartCommand(const std::vector<std::string>& args, const std::string& dir,
                   const std::vector<std::string>& unset = {}, const std::vector<std::string>& set = {}, int in = -1,
                   int out = -1);

// Waits until the inotify descriptor `watch` (watching IN_CREATE) reports
// a name that `wanted` accepts, or until the process `pid` has ended. True
// when the name came.
bool WaitForCreated(int watch, pid_t pid, const std::function<bool(const std::string&)>& wanted);

// Another process that holds a host file open (open(2) with `flags`) from
// the constructor until Release or the end of the object.
class HeldOpen {
 public:
  HeldOpen(const std::string& path, int flags);
  ~HeldOpen() { Release(); }
  HeldOpen(const HeldOpen&) = delete;
  HeldOpen& operator=(const HeldOpen&) = delete;
  // The file is open in the other process.
  bool holding() const { return holding_; }
  // Lets go of the file and waits for the process to end.
  void Release();

 private:
  pid_t pid_ = -1;
  int release_ = -1;
  bool holding_ = false;
};

// A platform context with its own temporary prefix, current while it lives.
class TestContext {
 public:
  explicit TestContext(w16::Options options = {});
  const std::string& prefix() const { return prefix_.path(); }
  w16::Context& context() { return *ctx_; }

 private:
  TempDir prefix_;
  std::unique_ptr<w16::Context> ctx_;
};

}  // namespace w16test
