#include "kernel/log.h"

#include <windows.h>

#include <fstream>

#include "base/codepage.h"
#include "base/context.h"

namespace w16 {

void AppendLogLine(const std::string& utf8Text) {
  const std::string& path = Ctx().options().log;
  if (path.empty()) return;
  // Opened for each line, so that every line is on disk even if the program
  // ends abruptly.
  std::ofstream out(path, std::ios::app | std::ios::binary);
  out << utf8Text << '\n';
}

}  // namespace w16

// A program's debugging output goes to the log, a line per call: line
// breaks at its end are dropped and each run of them inside becomes one
// blank, so that a line of the log stays one line.
void WINAPI OutputDebugString(LPCSTR lpszOutputString) {
  if (!lpszOutputString) return;
  std::string text;
  bool inBreak = false;
  for (const char* p = lpszOutputString; *p; ++p) {
    bool lineBreak = *p == '\r' || *p == '\n';
    if (!lineBreak) text += inBreak && !text.empty() ? std::string(" ") + *p : std::string(1, *p);
    inBreak = lineBreak;
  }
  w16::AppendLogLine("debug: " + w16::AnsiToUtf8(text));
}
