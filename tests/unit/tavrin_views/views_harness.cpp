#include "views_harness.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "dos/dos_internal.h"
#include "kernel/codepage.h"
#include "views.h"

namespace viewstest {

Tandrel::Tandrel(bool memory) : memory_(memory) {}

Tandrel::~Tandrel() {
  if (app_.running()) app_.Kill();
}

bool Tandrel::Start(const std::string& commandLine, bool monochrome) {
  w16::Options o = memory_ ? w16test::App::MemoryOptions() : w16test::App::HostOptions();
  o.programName = "TAVRIN";
  o.prefix = prefix_.path();
  o.log = logDir_ / "boxes.log";
  o.monochrome = monochrome;
  if (!memory_) o.drives = {{'D', data_.path()}};
  return app_.Start(WinMain, commandLine, o);
}

w16::dos::MemoryFileSystem& Tandrel::Fs() { return *w16::dos::MemoryFs(); }

std::vector<std::string> Tandrel::Boxes() {
  std::vector<std::string> out;
  const std::string prefix = "message box \"Tandrel\" \"";
  for (const std::string& line : app_.LogLines()) {
    if (line.rfind(prefix, 0) != 0) continue;
    std::string rest = line.substr(prefix.size());
    size_t arrow = rest.rfind("\" -> ");
    if (arrow == std::string::npos) continue;
    out.push_back(rest.substr(0, arrow) + " -> " + rest.substr(arrow + 5));
  }
  return out;
}

std::string Tandrel::Title() {
  HWND main = app_.Get([] { return MainWindow; });
  return app_.WindowText(main);
}

void Tandrel::Reconcile(const std::string& dir1, const std::string& dir2) {
  bool memory = memory_;
  app_.Call([dir1, dir2, memory] {
    if (memory) {
      Fs().AddDirectory(dir1);
      Fs().AddDirectory(dir2);
    }
    lstrcpyn(Setup.RecDir1, dir1.c_str(), MAX_ROOT);
    lstrcpyn(Setup.RecDir2, dir2.c_str(), MAX_ROOT);
  });
  app_.Menu(IDM_RECONCILE);
  app_.WaitGone("Reconciling files");
}

std::vector<std::string> Tandrel::TextIn(HWND hwnd) {
  RECT r = app_.Get([hwnd] {
    RECT w;
    GetWindowRect(hwnd, &w);
    return w;
  });
  std::vector<w16::dump::TextRun> runs;
  for (const auto& run : app_.ScreenText())
    if (run.x >= r.left && run.x < r.right && run.y >= r.top && run.y < r.bottom) runs.push_back(run);
  std::stable_sort(runs.begin(), runs.end(), [](const auto& a, const auto& b) {
    return a.y != b.y ? a.y < b.y : a.x < b.x;
  });
  std::vector<std::string> out;
  for (const auto& run : runs) out.push_back(run.text);
  return out;
}

}  // namespace viewstest
