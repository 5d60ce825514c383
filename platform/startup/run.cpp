#include "startup/run.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "dos/services.h"
#include "drivers/driver.h"
#include "shell/install.h"
#include "user/automation.h"

namespace w16 {

namespace {
// Another process of the same program with the same prefix holds the lock:
// that is the previous instance.
int TakeInstanceLock(const Options& o, bool& previous) {
  std::string dir = o.prefix + "/locks";
  ::mkdir(dir.c_str(), 0755);
  std::string path = dir + "/" + o.programName + ".lock";
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  previous = false;
  if (fd < 0) return -1;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) previous = true;
  return fd;
}

// Runs the program in a new context; the command line is made in it.
int RunInContext(const Options& options, WinMainProc winMain, const std::function<std::string()>& commandLine,
                 const std::function<void()>& beforeMain) {
  InstallModules();
  Context ctx(options);
  bool previous = false;
  int lockFd = TakeInstanceLock(ctx.options(), previous);
  std::string line = commandLine();
  std::vector<char> cmd(line.begin(), line.end());
  cmd.push_back('\0');
  int rc = 0;
  // The driver comes first: the headless one switches to the virtual clock,
  // which everything after it (automation's waits) reads.
  std::unique_ptr<Driver> driver = CreateDriver(DefaultDriverName());
  if (!driver) {
    // The driver asked for cannot start (it has said why).
    if (lockFd >= 0) ::close(lockFd);
    return 2;
  }
  InstallDriver(std::move(driver));
  try {
    if (!ctx.options().automate.empty() && !automation::StartScript(ctx.options().automate)) {
      rc = automation::kExitStepFailed;
    } else {
      if (beforeMain) beforeMain();
      rc = winMain(kProgramInstance, previous ? kProgramInstance : 0, cmd.data(), 1 /* SW_SHOWNORMAL */);
    }
  } catch (const automation::ProgramExit& e) {
    // Automation ended the program (a failed step, a script that ran out).
    rc = e.code;
  }
  if (lockFd >= 0) ::close(lockFd);
  return rc;
}

}  // namespace

void InstallModules() {
  SetDriverFactory(&CreateDefaultDriver);
  shell::Install();
}

std::string HostArgumentToDos(const std::string& arg) {
  struct stat st;
  std::string dos;
  if (arg.size() < 2 || arg[0] != '/' || ::stat(arg.c_str(), &st) != 0 ||
      !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) || !dos::HostPathToDos(arg, dos))
    return arg;
  return dos;
}

int RunProgram(const Options& options, WinMainProc winMain, const std::string& commandLine,
               const std::function<void()>& beforeMain) {
  return RunInContext(
      options, winMain, [&] { return commandLine; }, beforeMain);
}

int RunProgram(const Options& options, WinMainProc winMain, const std::vector<std::string>& args) {
  return RunInContext(options, winMain,
                      [&] {
                        std::string line;
                        for (const std::string& a : args) line += (line.empty() ? "" : " ") + HostArgumentToDos(a);
                        return line;
                      },
                      {});
}

}  // namespace w16
