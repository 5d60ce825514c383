// Tandrel run in-process for the tests of its main window and views: the
// real WinMain on the headless driver, with a log of every message box.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "tavrin_harness.h"

namespace viewstest {

class Tandrel {
 public:
  // On the memory file system, or on the host's with drive D: a fresh
  // temporary directory (dataDir()).
  explicit Tandrel(bool memory = true);
  ~Tandrel();

  // Starts Tandrel with a command line; false when it ended at once.
  bool Start(const std::string& commandLine = "", bool monochrome = false);
  w16test::App& app() { return app_; }
  const std::string& dataDir() const { return data_.path(); }
  const std::string& prefix() const { return prefix_.path(); }

  // The memory file system (inside app().Call).
  static w16::dos::MemoryFileSystem& Fs() { return tavrintest::ProgramHost::Fs(); }

  // The message boxes so far, as "text -> button" (\r written as \\r).
  std::vector<std::string> Boxes();
  std::string Title();
  // Sets both roots (inside the program; on the memory file system both
  // directories are made) and runs a reconcile from the menu; returns when
  // the run is over (no question may be pending).
  void Reconcile(const std::string& dir1, const std::string& dir2);
  // The screen text runs inside window `hwnd`, as "TEXT" strings in order.
  std::vector<std::string> TextIn(HWND hwnd);

 private:
  bool memory_;
  w16test::TempDir data_, prefix_, logDir_;
  w16test::App app_;
};

}  // namespace viewstest
