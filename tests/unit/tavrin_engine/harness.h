// A host program for the engine's tests: it starts the way Tandrel starts
// (text resources, file table, copy buffer, start-up directory), opens one
// plain top-level window to own dialogs and boxes, and runs work that a
// test hands it from inside its message loop, so that the work can open
// modal dialogs while the test answers them.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "dos/memory_fs.h"
#include "file_table.h"
#include "test_support.h"
#include "w16_app.h"

namespace enginetest {

// Options for a run of the host on the memory file system (or the host's
// directories), with a log of every message box.
w16::Options HostOptions(const std::string& logPath, bool memory = true);

class EngineHost {
 public:
  explicit EngineHost(bool memory = true, std::vector<std::pair<char, std::string>> drives = {});
  ~EngineHost();

  w16test::App& app() { return app_; }
  HWND window();
  // Runs f on the program thread at once (f must not wait for input).
  void Now(const std::function<void()>& f) { app_.Call(f); }
  // Starts f from the program's message loop and returns when the program
  // first waits for input (inside a dialog, a box, a pumping loop, or after
  // f has finished).
  void Start(const std::function<void()>& f);
  // Whether the work last started has finished.
  bool Finished();
  // Lets the program run until the work has finished (answering nothing).
  bool WaitFinished();

  // The memory file system (call inside Now).
  static w16::dos::MemoryFileSystem& Fs();

  // The message boxes shown so far, as "text -> button" (texts with \r as
  // "\\r", as the log writes them).
  std::vector<std::string> Boxes(const std::string& caption = "Tandrel");

  // A fresh table and settings for roots dir1 and dir2.
  void ResetSetup(const std::string& dir1, const std::string& dir2);

 private:
  w16test::TempDir logDir_;
  std::string logPath_;
  w16test::App app_;
};

// A text as the log writes it (backslashes doubled, CR as "\\r").
std::string Logged(const std::string& text);

// The entry named `name` in the table, copied (present on neither side when
// there is none).
FileEntry EntryNamed(const std::string& name);
// Every entry's name in list order.
std::vector<std::string> EntryNames();

}  // namespace enginetest
