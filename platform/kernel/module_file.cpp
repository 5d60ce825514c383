// GetModuleFileName: the program's executable as a DOS path.
#include <windows.h>

#include <cstring>
#include <string>

#include "base/context.h"
#include "dos/services.h"

int WINAPI GetModuleFileName(HINSTANCE, LPSTR lpszFileName, int cbFileName) {
  if (!lpszFileName || cbFileName <= 0) return 0;
  const w16::Options& o = w16::Ctx().options();
  std::string dos;
  // The host path of the executable on the drive that maps it. Where no
  // drive does (or on the memory file system) the program is taken to live
  // in the Windows directory, which always exists, so files beside the
  // program can be placed there.
  if (o.exePath.empty() || !w16::dos::HostPathToDos(o.exePath, dos)) {
    std::string name = o.programName.empty() ? "PROGRAM" : o.programName;
    dos = "C:\\WINDOWS\\" + name + ".EXE";
  }
  size_t n = std::min(dos.size(), (size_t)cbFileName - 1);
  std::memcpy(lpszFileName, dos.data(), n);
  lpszFileName[n] = '\0';
  return (int)n;
}
