/*
 * Gives tests real host resources: scratch directories, files, child processes and a platform
 * context. RunCommand builds on StartCommand and then reads back the files that the child's output
 * was sent to. HeldOpen and WaitForCreated synchronise with other processes through pipes, inotify
 * and process descriptors instead of sleeping. Cleanup sits in destructors, so a test that stops
 * early still gives back its directory and its holder process.
 */
#include "test_support.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "startup/run.h"

namespace fs = std::filesystem;

namespace w16test {

TempDir::TempDir() {
  const char* tmp = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset: with TMPDIR=/var/tmp the template is /var/tmp/w16test.XXXXXX,
  // otherwise /tmp/w16test.XXXXXX.
  std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/w16test.XXXXXX";
  // mkdtemp writes the chosen name over the X's, so it needs a writable, null-terminated copy.
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  if (!::mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
  path_ = buf.data();
}

TempDir::~TempDir() {
  // Errors go to ec because an exception leaving a destructor would end the test program.
  std::error_code ec;
  // Read-only entries would stop the removal: give write bits back first.
  for (auto it = fs::recursive_directory_iterator(path_, fs::directory_options::skip_permission_denied, ec);
       it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (ec) break;
    // Changing permissions follows symbolic links, so links are skipped to leave their targets
    // alone. A directory gets its bits before the iterator advances into it.
    if (!it->is_symlink(ec)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::remove_all(path_, ec);
}

void WriteHostFile(const std::string& path, const std::string& data) {
  std::error_code ec;
  fs::create_directories(fs::path(path).parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(data.data(), (std::streamsize)data.size());
}

std::string FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path && *path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':'))
    if (!dir.empty() && ::access((dir + "/" + name).c_str(), X_OK) == 0) return dir + "/" + name;
  return "";
}

std::string ReadHostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool HostExists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

pid_t StartCommand(const std::vector<std::string>& args, const std::string& dir, const std::vector<std::string>& unset,
                   const std::vector<std::string>& set, int in, int out) {
  std::string outPath = dir + "/stdout.txt", errPath = dir + "/stderr.txt";
  pid_t pid = ::fork();
  if (pid == 0) {
    if (in >= 0)
      ::dup2(in, 0);
    else
      std::freopen("/dev/null", "r", stdin);
    if (out >= 0)
      ::dup2(out, 1);
    else
      std::freopen(outPath.c_str(), "w", stdout);
    std::freopen(errPath.c_str(), "w", stderr);
    for (const std::string& name : unset) ::unsetenv(name.c_str());
    // putenv keeps the pointer it is given, hence the copy. These changes come before execvp, so a
    // PATH set here also decides where args[0] is found.
    for (const std::string& pair : set) ::putenv(::strdup(pair.c_str()));
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    // Reached only when execvp fails. _exit keeps the child from running the test program's exit
    // handlers or flushing its copied buffers.
    _exit(127);
  }
  return pid;
}

CommandOutcome RunCommand(const std::vector<std::string>& args, const std::string& dir,
                          const std::vector<std::string>& unset, const std::vector<std::string>& set) {
  pid_t pid = StartCommand(args, dir, unset, set);
  CommandOutcome r;
  int st = 0;
  if (pid > 0) ::waitpid(pid, &st, 0);
  // An exit code of 3 stays 3, an end by signal 9 gives 137, and a failed fork gives -1.
  r.status = pid < 0 ? -1 : WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  r.out = ReadHostFile(dir + "/stdout.txt");
  r.err = ReadHostFile(dir + "/stderr.txt");
  return r;
}

HeldOpen::HeldOpen(const std::string& path, int flags) {
  int ready[2], release[2];
  if (::pipe(ready) != 0) return;
  if (::pipe(release) != 0) {
    ::close(ready[0]);
    ::close(ready[1]);
    return;
  }
  pid_ = ::fork();
  if (pid_ == 0) {
    // The child reports the result of open with one byte, then blocks on the release pipe. After a
    // failed open it waits as well, so Release works the same either way.
    int fd = ::open(path.c_str(), flags);
    char c = fd >= 0 ? 'y' : 'n';
    (void)!::write(ready[1], &c, 1);
    (void)!::read(release[0], &c, 1);
    _exit(0);
  }
  ::close(ready[1]);
  ::close(release[0]);
  release_ = release[1];
  char c = 0;
  // This read blocks until the child has tried the open, so holding() is settled when the
  // constructor returns.
  holding_ = pid_ > 0 && ::read(ready[0], &c, 1) == 1 && c == 'y';
  ::close(ready[0]);
}

void HeldOpen::Release() {
  if (release_ >= 0) {
    (void)!::write(release_, "x", 1);
    ::close(release_);
    // Resetting release_ and pid_ lets the destructor call Release again after an explicit call.
    release_ = -1;
  }
  if (pid_ > 0) {
    int st = 0;
    ::waitpid(pid_, &st, 0);
    pid_ = -1;
  }
  holding_ = false;
}

TestContext::TestContext(w16::Options options) {
  // prefix_ is declared before ctx_, so the directory outlives the context that uses it.
  if (options.prefix.empty()) options.prefix = prefix_.path();
  if (options.programName.empty()) options.programName = "TEST";
  w16::InstallModules();
  ctx_ = std::make_unique<w16::Context>(std::move(options));
}

bool WaitForCreated(int watch, pid_t pid, const std::function<bool(const std::string&)>& wanted) {
  // The descriptor becomes readable when the process ends. If it can't be had, only the watch is
  // polled.
  int exited = (int)::syscall(SYS_pidfd_open, pid, 0);
  alignas(struct inotify_event) char buf[4096];
  bool found = false;
  for (;;) {
    struct pollfd fds[2] = {{watch, POLLIN, 0}, {exited, POLLIN, 0}};
    if (::poll(fds, exited >= 0 ? 2 : 1, -1) < 0) continue;
    // The watch is read before the exit is considered, so a name created just before the process
    // ended is still found.
    if (fds[0].revents & POLLIN) {
      ssize_t n = ::read(watch, buf, sizeof buf);
      for (ssize_t at = 0; at < n && !found;) {
        const auto* ev = reinterpret_cast<const struct inotify_event*>(buf + at);
        // Records vary in length: a fixed header followed by len bytes of padded name.
        at += (ssize_t)sizeof(struct inotify_event) + ev->len;
        found = ev->len && wanted(ev->name);
      }
      if (found) break;
    } else if (exited >= 0 && (fds[1].revents & POLLIN)) {
      break;
    }
  }
  if (exited >= 0) ::close(exited);
  return found;
}

}  // namespace w16test
