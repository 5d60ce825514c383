// A host program for the setup tests: it starts the way Tandrel starts
// (text resources, file table, the setup reset, the wizard's marks), opens
// one plain top-level window to own dialogs and boxes, and runs work that a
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

namespace setuptest {

class SetupHost {
 public:
  // On the memory file system, or with the host directories `drives`.
  explicit SetupHost(bool memory = true, std::vector<std::pair<char, std::string>> drives = {});
  ~SetupHost();

  w16test::App& app() { return app_; }
  HWND window();
  // Runs f on the program thread at once (f must not wait for input).
  void Now(const std::function<void()>& f) { app_.Call(f); }
  // Starts f from the program's message loop; returns when the program
  // first waits for input.
  void Start(const std::function<void()>& f);
  bool Finished();
  // Lets the program run until the work has finished.
  bool WaitFinished();
  // Starts the dialog `name` with `request` as its creation parameter; its
  // result goes to Result() when it ends.
  void StartDialog(const char* name, DLGPROC proc, void* request);
  int Result();

  // The memory file system (call inside Now).
  static w16::dos::MemoryFileSystem& Fs();
  // The message boxes shown so far, as "text -> button", texts as the log
  // writes them (see Logged).
  std::vector<std::string> Boxes();
  // Answers the message box that is up with `button` and checks its text
  // (a plain text, not yet in the log's form).
  void Answer(const std::string& text, const std::string& button);
  // Answers the message box that is up with `button`; its text as logged.
  std::string AnswerAny(const std::string& button);

 private:
  w16test::TempDir logDir_;
  std::string logPath_;
  w16test::App app_;
  size_t answered_ = 0;
};

// A text in the form the log writes it (backslash escapes).
std::string Logged(const std::string& text);

// The texts of a list box of the active dialog.
std::vector<std::string> ListItems(SetupHost& host, int id);
// The text of a control of the active dialog.
std::string ItemText(SetupHost& host, int id);

}  // namespace setuptest
