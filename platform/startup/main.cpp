// The real entry point of every program built on the layer.
#include <windows.h>

#include <unistd.h>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "startup/run.h"
#include "user/close_request.h"

// The program's own words for --help and --version, when it defines them.
extern "C" __attribute__((weak)) const PROGRAMUSAGE ProgramUsage;

int main(int argc, char** argv) {
  w16::ParsedCommandLine cl = w16::ParseCommandLine(argc, argv, &ProgramUsage ? &ProgramUsage : nullptr);
  if (cl.exitNow) {
    std::fputs(cl.output.c_str(), cl.exitCode ? stderr : stdout);
    return cl.exitCode;
  }
  char exe[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n > 0) {
    exe[n] = '\0';
    cl.options.exePath = exe;
  }
  w16::user::CatchCloseSignals();
  return w16::RunProgram(cl.options, WinMain, cl.programArgs);
}
