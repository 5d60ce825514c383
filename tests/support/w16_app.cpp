/*
 * Runs a WinMain on its own thread inside the test process and lets the test thread drive it one
 * step at a time. The two threads take turns through Shared::programTurn, guarded by the mutex.
 * Start attaches an automation source whose next hook parks the program thread each time the
 * engine asks for a step; Submit stores a step, passes the turn over and waits to get it back. The
 * user-level commands reach Submit through Command, and work to be run on the program thread
 * reaches it through Call. A finished program must be joined before the same App can start
 * another.
 */
#include "w16_app.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <sstream>
#include <thread>

#include "base/codepage.h"
#include "gdi/display.h"
#include "test_support.h"
#include "user/automation.h"
#include "win16/user.h"

namespace au = w16::automation;

namespace w16test {

// The state both threads share. App owns it, and its destructor ends and joins the program thread
// first, so the raw pointer held by that thread stays valid.
struct App::Shared {
  std::mutex m;
  std::condition_variable cv;
  bool programTurn = false;  // the program thread runs (else the test thread)
  // Also false before a first Start, so running() checks the thread as well.
  bool ended = false;
  int exitCode = -1;
  std::thread thread;
  std::unique_ptr<TempDir> prefixDir;
  // Set before the program thread is created and not changed while it runs, so the test thread
  // reads them without the lock.
  std::string prefix, logPath;

  // One request at a time, from the test thread to the program thread.
  au::Step request;
  // Set by Kill: the parked program thread then throws instead of taking a request.
  bool abort = false;
  // Its outcome, published when the program is idle again.
  bool stepFinished = false;  // the engine has finished the request
  bool published = false;     // ... and the program has gone idle since
  au::Outcome outcome;
  std::string failureDump;
};

namespace {
// The exit code of a program ended by Kill (and of one that threw).
constexpr int kKilled = -1;
}  // namespace

App::App() : s_(std::make_unique<Shared>()) {}

App::~App() { Kill(); }

w16::Options App::MemoryOptions() {
  w16::Options o;
  o.memoryFileSystem = true;
  o.programName = "TEST";
  return o;
}

w16::Options App::HostOptions() {
  w16::Options o = MemoryOptions();
  o.memoryFileSystem = false;
  return o;
}

bool App::Start(w16::WinMainProc winMain, const std::string& commandLine, w16::Options options) {
  // A program that has ended still counts here until its thread is joined, since assigning to a
  // joinable std::thread would terminate the process.
  if (s_->thread.joinable()) {
    ADD_FAILURE() << "App::Start: a program is already running in this App";
    return false;
  }
  if (options.prefix.empty()) {
    s_->prefixDir = std::make_unique<TempDir>();
    options.prefix = s_->prefixDir->path();
  }
  // The caller's driver and automation script are overridden, because the steps come from the
  // source built below.
  options.driver = "headless";
  options.automate.clear();
  if (options.programName.empty()) options.programName = "TEST";
  s_->prefix = options.prefix;
  s_->logPath = options.log;
  Shared* s = s_.get();

  au::Source source;
  // Runs on the program thread. Coming back here after a finished step is what marks its outcome
  // as published; then the turn goes to the test thread and this one sleeps until the next request
  // or Kill.
  source.next = [s](au::Step& step) {
    std::unique_lock<std::mutex> lock(s->m);
    if (s->stepFinished) {
      s->published = true;
      s->stepFinished = false;
    }
    s->programTurn = false;
    s->cv.notify_all();
    s->cv.wait(lock, [s] { return s->programTurn; });
    // The exception unwinds the program out of the wait for input it is parked in.
    if (s->abort) throw au::ProgramExit{kKilled};
    step = std::move(s->request);
    s->request = au::Step{};
    return true;
  };
  source.finished = [s](const au::Step&, const au::Outcome& outcome) {
    // The dump is taken at the moment of failure, before the program runs on and changes its
    // windows. Any other outcome stores an empty dump, which clears an older one.
    std::string dump = outcome.status == au::Status::Failed ? au::CurrentDump() : std::string();
    std::lock_guard<std::mutex> lock(s->m);
    s->outcome = outcome;
    s->failureDump = dump;
    s->stepFinished = true;
  };
  source.ranOut = [](bool) {};

  {
    std::lock_guard<std::mutex> lock(s->m);
    // Set before the thread exists; otherwise the wait at the end of Start could see the old false
    // and return before the program had run.
    s->programTurn = true;
    s->ended = false;
  }
  // Options, command line and source are captured by value, because the thread outlives this call.
  s_->thread = std::thread([s, winMain, commandLine, options, source] {
    int rc = kKilled;
    try {
      rc = w16::RunProgram(options, winMain, commandLine, [&source] { au::Attach(source); });
    } catch (...) {
      rc = kKilled;
    }
    // The last handover: whichever of Start, Submit or Kill is waiting wakes up and sees that the
    // program has ended.
    std::lock_guard<std::mutex> lock(s->m);
    s->ended = true;
    s->exitCode = rc;
    s->programTurn = false;
    s->cv.notify_all();
  });
  std::unique_lock<std::mutex> lock(s->m);
  // The turn comes back at the first request for a step or at the program's end. A WinMain that
  // returns at once therefore makes Start return false, with its code in exitCode().
  s->cv.wait(lock, [s] { return !s->programTurn; });
  return !s->ended;
}

bool App::running() const {
  std::lock_guard<std::mutex> lock(s_->m);
  return s_->thread.joinable() && !s_->ended;
}

int App::exitCode() const {
  std::lock_guard<std::mutex> lock(s_->m);
  return s_->exitCode;
}

const std::string& App::prefix() const { return s_->prefix; }

namespace {
// Names a step in failure messages: its source line if it has one, else for example press "OK".
std::string Describe(const au::Step& step) {
  if (!step.source.empty()) return step.source;
  std::string text = step.name;
  for (const std::string& a : step.args) text += " \"" + a + "\"";
  return text;
}
}  // namespace

// Hands one step to the program thread and waits until the program is idle
// again (or has ended). Returns the outcome; `ended` tells whether the
// program ended before it went idle.
static au::Outcome Submit(App::Shared& s, au::Step step, bool& ended, std::string& dump) {
  std::unique_lock<std::mutex> lock(s.m);
  ended = s.ended;
  if (s.ended || !s.thread.joinable()) {
    ended = true;
    return au::Outcome{au::Status::Failed, "the program is not running"};
  }
  s.request = std::move(step);
  // Cleared so that the outcome of the previous step can't be taken for this one's.
  s.stepFinished = s.published = false;
  s.programTurn = true;
  s.cv.notify_all();
  s.cv.wait(lock, [&s] { return !s.programTurn; });
  ended = s.ended;
  dump = s.failureDump;
  // An outcome counts even if the program ended after the step finished but before it went idle.
  // With neither flag set, the program ended in the middle of the step, which is reported as
  // Pending.
  if (s.published || s.stepFinished) return s.outcome;
  return au::Outcome{au::Status::Pending, ""};
}

bool App::Command(const std::string& name, std::vector<std::string> args) {
  au::Step step;
  step.name = name;
  step.args = std::move(args);
  std::string error;
  // Checked on the test thread, so a malformed step fails without waking the program.
  if (!au::ValidateStep(step, error)) {
    ADD_FAILURE() << Describe(step) << ": " << error;
    return false;
  }
  bool ended = false;
  std::string dump;
  // Described now, because the step is moved away in the next statement.
  std::string what = Describe(step);
  au::Outcome o = Submit(*s_, std::move(step), ended, dump);
  if (o.status == au::Status::Failed) {
    ADD_FAILURE() << what << ": " << o.message << "\n" << dump;
    return false;
  }
  // A wait-gone cut short this way succeeds: a program that has ended has no window left to wait
  // for.
  if (o.status == au::Status::Pending) {
    // The program ended while the step was still running.
    if (name == "wait-gone") return true;
    ADD_FAILURE() << what << ": the program ended (exit code " << exitCode() << ")";
    return false;
  }
  return true;
}

bool App::Wait(const std::string& caption) { return Command("wait", {caption}); }
bool App::WaitText(const std::string& text) { return Command("wait-text", {text}); }
bool App::WaitItem(int id, const std::string& text) { return Command("wait-item", {std::to_string(id), text}); }
bool App::WaitGone(const std::string& caption) { return Command("wait-gone", {caption}); }
bool App::Expect(const std::string& text) { return Command("expect", {text}); }
bool App::ExpectNot(const std::string& text) { return Command("expect-not", {text}); }
bool App::Press(const std::string& button) { return Command("press", {button}); }
// Control ids travel as decimal text, so Press(1) and Press("1") submit the same step.
bool App::Press(int id) { return Command("press", {std::to_string(id)}); }
bool App::Type(const std::string& text) { return Command("type", {text}); }
bool App::Key(const std::string& key) { return Command("key", {key}); }
bool App::SetText(int id, const std::string& text) { return Command("settext", {std::to_string(id), text}); }
bool App::Select(int id, const std::string& item) { return Command("select", {std::to_string(id), item}); }
bool App::DblClick(int id, const std::string& item) {
  // Without an item the argument is left out altogether, not sent as an empty text.
  if (item.empty()) return Command("dblclick", {std::to_string(id)});
  return Command("dblclick", {std::to_string(id), item});
}
bool App::Check(int id, bool on) { return Command("check", {std::to_string(id), on ? "on" : "off"}); }
bool App::Click(int x, int y) { return Command("click", {std::to_string(x), std::to_string(y)}); }
bool App::DblClickAt(int x, int y) { return Command("dblclick-at", {std::to_string(x), std::to_string(y)}); }
bool App::Menu(int id) { return Command("menu", {std::to_string(id)}); }
bool App::Advance(unsigned ms) { return Command("advance", {std::to_string(ms)}); }
bool App::Snapshot(const std::string& file) { return Command("snapshot", {file}); }
bool App::DumpTo(const std::string& file) { return Command("dump", {file}); }
bool App::Log(const std::string& text) { return Command("log", {text}); }

bool App::Run(const std::string& line) {
  std::vector<std::string> words;
  std::string error;
  // The first word is the command and the rest are its arguments; a blank line is reported as a
  // failure.
  if (!au::SplitLine(line, words, error) || words.empty()) {
    ADD_FAILURE() << line << ": " << (error.empty() ? "no command" : error);
    return false;
  }
  std::string name = words[0];
  words.erase(words.begin());
  return Command(name, std::move(words));
}

// Hands f over as a step of its own, skipping ValidateStep. The test thread is blocked meanwhile,
// so f and the test don't touch the same data at once.
void App::Call(const std::function<void()>& f) {
  au::Step step;
  step.name = "call";
  step.call = f;
  bool ended = false;
  std::string dump;
  au::Outcome o = Submit(*s_, std::move(step), ended, dump);
  if (o.status != au::Status::Done)
    ADD_FAILURE() << "App::Call: " << (ended ? "the program is not running" : o.message);
}

std::string App::Dump() {
  return Get([] { return au::CurrentDump(); });
}
std::vector<w16::dump::Window> App::Windows() {
  return Get([] { return w16::dump::CollectWindows(); });
}
std::vector<w16::dump::TextRun> App::ScreenText() {
  return Get([] { return w16::dump::CollectScreenText(); });
}

bool App::ScreenShows(const std::string& text) {
  std::string ansi;
  // Tests write UTF-8, while the text runs are compared in the ANSI code page.
  w16::Utf8ToAnsi(text, ansi);
  for (const w16::dump::TextRun& r : ScreenText())
    if (au::TextContains(r.text, ansi)) return true;
  return false;
}

COLORREF App::Pixel(int x, int y) {
  return Get([x, y] { return w16::gdi::ScreenPixel(x, y); });
}
HWND App::ActiveWindow() {
  return Get([] { return au::ActiveWindow(); });
}

// Looks only at direct children of the active window and returns the first match in sibling order,
// or 0. Ids are compared as 16 bits, so -1 finds a control whose id is 0xFFFF.
HWND App::Control(int id) {
  return Get([id]() -> HWND {
    HWND parent = au::ActiveWindow();
    if (!parent) return 0;
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
      if (GetWindowWord(c, GWW_ID) == (WORD)id) return c;
    return 0;
  });
}

std::string App::WindowText(HWND hwnd) {
  return Get([hwnd] {
    // Holds at most 1023 bytes of text plus the terminator; longer texts come back cut.
    char buf[1024] = "";
    GetWindowText(hwnd, buf, sizeof buf);
    return w16::AnsiToUtf8(buf);
  });
}

std::vector<std::string> App::LogLines() {
  // The log is read afresh on each call, so lines written since the last call are included. A run
  // without a log file gives an empty list.
  std::vector<std::string> lines;
  if (s_->logPath.empty()) return lines;
  std::istringstream in(ReadHostFile(s_->logPath));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

int App::WaitExit() {
  // A program that has already ended just gives its stored code.
  if (!running()) return exitCode();
  // Runs until no window is left; a program that then still waits for input
  // instead of ending is a failure.
  au::Step step;
  step.name = "wait-gone";
  step.args = {""};
  bool ended = false;
  std::string dump;
  au::Outcome o = Submit(*s_, std::move(step), ended, dump);
  if (ended) {
    // Joining here leaves the App ready for another Start.
    s_->thread.join();
    return exitCode();
  }
  ADD_FAILURE() << "the program did not end: "
                << (o.status == au::Status::Failed ? o.message : "it waits for input with no window left") << "\n"
                << (dump.empty() ? Dump() : dump);
  // The program is still parked at this point; Kill, at the latest from the destructor, ends it.
  return kKilled;
}

int App::Close() {
  if (!running()) return exitCode();
  Call([] {
    // From the active window the loop climbs to the topmost parent, so the close request goes to
    // the main window and not to a child.
    HWND w = GetActiveWindow();
    if (!w) w = au::ActiveWindow();
    while (w && GetParent(w)) w = GetParent(w);
    // Posted, not sent: the step finishes first, and the program handles the close from its own
    // message loop, where it may open a box.
    if (w) PostMessage(w, WM_CLOSE, 0, 0);
  });
  return WaitExit();
}

void App::Kill() {
  if (!s_->thread.joinable()) return;
  {
    // A program that ended by itself skips the abort and only needs the join.
    std::unique_lock<std::mutex> lock(s_->m);
    if (!s_->ended) {
      s_->abort = true;
      s_->programTurn = true;
      s_->cv.notify_all();
      s_->cv.wait(lock, [this] { return s_->ended; });
    }
  }
  s_->thread.join();
  // Cleared for the next Start; otherwise the new program would be thrown out at its first wait
  // for a step.
  s_->abort = false;
}

}  // namespace w16test
