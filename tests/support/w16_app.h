// The in-process test API: runs a program's entry point on the headless
// driver, on a thread of its own, and drives it with the automation commands
// as function calls.
//
// Hand-off is strict: exactly one of the test thread and the program thread
// runs at any time. The program runs until it is idle (it looks for input in
// GetMessage or PeekMessage and finds none); then the test thread runs. Each
// command runs on the program thread while it is idle and returns when the
// program is idle again, so after app.Press("OK") the program has handled
// the click and repainted. Inspection (Call, Dump, ScreenText, Pixel ...)
// runs on the program thread as well.
//
// A command that fails (a wait that runs out, an expectation that does not
// hold, a control not found) adds a GoogleTest failure with the command and
// the dump, and returns false; the program goes on. One App runs at a time;
// many may run one after another in one test process.
//
//   w16test::App app;
//   ASSERT_TRUE(app.Start(GalleryMain));
//   app.Key("1");
//   app.Wait("Gallery");
//   app.Press("OK");
//   EXPECT_EQ(app.Close(), 0);
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/context.h"
#include "startup/run.h"
#include "user/dump.h"
#include "win16/types.h"

namespace w16test {

class App {
 public:
  App();
  ~App();  // ends the program if it still runs (Kill)
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Options for a run on the memory file system (the default) or on the
  // host's directories. A temporary prefix is made when none is given.
  static w16::Options MemoryOptions();
  static w16::Options HostOptions();

  // Starts winMain with the command line; returns when the program is first
  // idle (true) or has already ended (false; see exitCode()).
  bool Start(w16::WinMainProc winMain, const std::string& commandLine = "", w16::Options options = MemoryOptions());
  bool running() const;
  int exitCode() const;  // valid once the program has ended
  const std::string& prefix() const;

  // Automation commands (see platform/user/include/user/automation.h). Texts are UTF-8,
  // as in a script.
  bool Wait(const std::string& caption);
  bool WaitText(const std::string& text);
  bool WaitItem(int id, const std::string& text);
  bool WaitGone(const std::string& caption);
  bool Expect(const std::string& text);
  bool ExpectNot(const std::string& text);
  bool Press(const std::string& button);
  bool Press(int id);
  bool Type(const std::string& text);
  bool Key(const std::string& key);
  bool SetText(int id, const std::string& text);
  bool Select(int id, const std::string& item);
  bool DblClick(int id, const std::string& item = "");
  bool Check(int id, bool on);
  bool Click(int x, int y);
  bool DblClickAt(int x, int y);
  bool Menu(int id);
  bool Advance(unsigned ms);
  bool Snapshot(const std::string& file);
  bool DumpTo(const std::string& file);
  bool Log(const std::string& text);
  // Any script line; false (with a test failure) when it is malformed too.
  bool Run(const std::string& line);

  // Runs f on the program thread while the program is idle; messages that f
  // posts are handled before Call returns.
  void Call(const std::function<void()>& f);
  template <class F>
  auto Get(F f) -> decltype(f()) {
    decltype(f()) result{};
    Call([&] { result = f(); });
    return result;
  }

  // Inspection.
  std::string Dump();  // the dump text
  std::vector<w16::dump::Window> Windows();
  std::vector<w16::dump::TextRun> ScreenText();
  bool ScreenShows(const std::string& text);  // some screen text run contains text (UTF-8)
  COLORREF Pixel(int x, int y);
  HWND ActiveWindow();
  HWND Control(int id);                 // child id of the active window (0 when none)
  std::string WindowText(HWND hwnd);    // UTF-8
  std::vector<std::string> LogLines();  // the --log file, when Options::log was given

  // Ending. WaitExit lets the program run until it ends by itself and
  // returns its exit code (a failure, and -1, when it waits for input
  // instead). Close sends WM_CLOSE to the active top-level window first.
  // Kill ends the program at once by unwinding it; its exit code is then -1.
  int WaitExit();
  int Close();
  void Kill();

  struct Shared;  // the hand-off between the two threads

 private:
  bool Command(const std::string& name, std::vector<std::string> args);
  std::unique_ptr<Shared> s_;
};

}  // namespace w16test
