/*
 * Runs the program's WinMain under the test platform and lets tests drive and read it. Start must
 * come first, since the other calls go through the running app_. Reconcile writes both roots into
 * Setup, picks the menu command and waits for the progress window to go, so the rows can be read
 * on return.
 */
#include "views_harness.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/codepage.h"
#include "views.h"

namespace viewstest {

Tandrel::Tandrel(bool memory) : memory_(memory) {}

Tandrel::~Tandrel() {
  if (app_.running()) app_.Kill();
}

bool Tandrel::Start(const std::string& commandLine, bool monochrome) {
  w16::Options o = tavrintest::ProgramOptions(logDir_ / "boxes.log", memory_);
  o.prefix = prefix_.path();
  o.monochrome = monochrome;
  if (!memory_) o.drives = {{'D', data_.path()}};
  return app_.Start(WinMain, commandLine, o);
}

std::vector<std::string> Tandrel::Boxes() { return tavrintest::MessageBoxes(app_); }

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
  // A text belongs to the window if its starting point lies inside, right and bottom edges
  // excluded. Sorting by y, then x gives callers reading order, which they rely on when they take
  // the first entry.
  std::stable_sort(runs.begin(), runs.end(),
                   [](const auto& a, const auto& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
  std::vector<std::string> out;
  for (const auto& run : runs) out.push_back(run.text);
  return out;
}

}  // namespace viewstest
