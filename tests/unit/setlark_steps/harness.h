// The later steps' tests run each step's dialog directly on the shared host
// program, started the way Setlark starts (its text resources, the fill
// brush, Windows 3.10), with a stand-in backdrop that records the progress
// commands the copy sends it and draws the bar as the real one does.
#pragma once
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "setlark.h"
#include "tavrin_harness.h"

namespace stepstest {

using tavrintest::Logged;

// The application of the information file's worked example, installed from
// A: to C:\SAMPLE.
void UseSampleInstall();

class StepsHost : public tavrintest::ProgramHost {
 public:
  // On the memory file system, or with the host directories `drives`.
  explicit StepsHost(bool memory = true, std::vector<std::pair<char, std::string>> drives = {});
  // Hides the backdrop again, so that closing the host ends the program.
  ~StepsHost();

  // Runs dialog `name` with its procedure; its result goes to Result().
  void Run(const char* name, DLGPROC proc) { StartDialog(name, proc, nullptr); }
  // Answers the message box that is up (its caption holds "Setlark") with
  // `button` and returns its text as the log writes it.
  std::string Answer(const std::string& button);
  // Every message box shown so far whose caption is `caption`, as
  // "text -> button".
  std::vector<std::string> SetlarkBoxes(const std::string& caption = "Setlark") { return Boxes(caption); }
  // The percentages the backdrop has been sent, in order.
  std::vector<int> Progress();
  // Clicks the active dialog's Cancel button when the backdrop gets its
  // n-th progress command (`close`: sends it the host's close request).
  void CancelAtReport(size_t n, bool close = false);
  // Makes the stand-in backdrop a visible full-screen window (so that its
  // drawing reaches the screen).
  void ShowBackdrop();

 private:
  size_t answered_ = 0;
};

// A file's content on the memory file system ("<missing>" when absent).
std::string Content(const std::string& path);

}  // namespace stepstest
