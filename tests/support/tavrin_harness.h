// The pieces Tandrel's in-process tests share: the options of a run, the
// message boxes read back from the run's log, and a host program that starts
// the way Tandrel does (each test program says how), opens one plain
// top-level window to own dialogs and boxes, and runs work that a test hands
// it from inside its message loop, so that the work can open modal dialogs
// while the test answers them.
//
// Header-only: it needs Tandrel's code (ResInstance), which only the
// tavrin_* test programs link.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "dos/memory_fs.h"
#include "dos/services.h"
#include "test_support.h"
#include "text_resources.h"
#include "w16_app.h"

namespace tavrintest {

// Options for a run as TAVRIN on the memory file system (or the host's
// directories), with every message box written to the log `logPath`.
inline w16::Options ProgramOptions(const std::string& logPath, bool memory = true) {
  w16::Options o = memory ? w16test::App::MemoryOptions() : w16test::App::HostOptions();
  o.programName = "TAVRIN";
  o.log = logPath;
  return o;
}

// The message boxes with the caption `caption` in the log of `app`, as
// "text -> button" (texts as the log writes them, see Logged).
inline std::vector<std::string> MessageBoxes(w16test::App& app, const std::string& caption = "Tandrel") {
  std::vector<std::string> out;
  const std::string prefix = "message box \"" + caption + "\" \"";
  for (const std::string& line : app.LogLines()) {
    if (line.rfind(prefix, 0) != 0) continue;
    std::string rest = line.substr(prefix.size());
    size_t arrow = rest.rfind("\" -> ");
    if (arrow == std::string::npos) continue;
    out.push_back(rest.substr(0, arrow) + " -> " + rest.substr(arrow + 5));
  }
  return out;
}

// A text in the form the log writes it (backslash escapes).
inline std::string Logged(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\')
      out += "\\\\";
    else if (c == '\r')
      out += "\\r";
    else if (c == '\n')
      out += "\\n";
    else if (c == '\t')
      out += "\\t";
    else if (c == '"')
      out += "\\\"";
    else
      out += c;
  }
  return out;
}

// How a host program starts: `init` runs first (false ends the program with
// 1), `done` after the message loop.
struct HostStartup {
  bool (*init)(HINSTANCE inst) = nullptr;
  void (*done)() = nullptr;
};

class ProgramHost {
 public:
  // On the memory file system, or with the host directories `drives`.
  explicit ProgramHost(HostStartup startup, bool memory = true, std::vector<std::pair<char, std::string>> drives = {}) {
    State() = HostState{};
    State().startup = startup;
    logPath_ = logDir_ / "boxes.log";
    w16::Options o = ProgramOptions(logPath_, memory);
    o.drives = std::move(drives);
    EXPECT_TRUE(app_.Start(HostMain, "", o));
    app_.Wait("Test host");
  }
  ~ProgramHost() {
    if (app_.running()) app_.Close();
  }
  ProgramHost(const ProgramHost&) = delete;
  ProgramHost& operator=(const ProgramHost&) = delete;

  w16test::App& app() { return app_; }
  HWND window() { return State().window; }
  // Runs f on the program thread at once (f must not wait for input).
  void Now(const std::function<void()>& f) { app_.Call(f); }
  // Starts f from the program's message loop and returns when the program
  // first waits for input (inside a dialog, a box, a pumping loop, or after
  // f has finished).
  void Start(const std::function<void()>& f) {
    app_.Call([f] {
      State().work = f;
      State().finished = false;
      SetWindowText(State().window, "Test host busy");
      PostMessage(State().window, WM_HOST_RUN, 0, 0);
    });
  }
  // Whether the work last started has finished.
  bool Finished() {
    return app_.Get([] { return State().finished; });
  }
  // Lets the program run until the work has finished (answering nothing).
  bool WaitFinished() {
    // The work ends by renaming the window; a box that waits for an answer
    // keeps it from ending, and the wait runs out.
    return app_.Wait("Test host done") && Finished();
  }
  // Starts the dialog `name` with `request` as its creation parameter; its
  // result goes to Result() when it ends.
  void StartDialog(const char* name, DLGPROC proc, void* request) {
    HWND owner = State().window;
    State().result = -100;
    Start([=] { State().result = DialogBoxParam(ResInstance(), name, owner, proc, (LPARAM)request); });
  }
  int Result() {
    return app_.Get([] { return State().result; });
  }

  // The memory file system (call inside Now).
  static w16::dos::MemoryFileSystem& Fs() { return *w16::dos::MemoryFs(); }

  // The message boxes shown so far, as "text -> button" (see MessageBoxes).
  std::vector<std::string> Boxes(const std::string& caption = "Tandrel") { return MessageBoxes(app_, caption); }
  // Answers the message box that is up with `button` and checks its text
  // (a plain text, not yet in the log's form).
  void Answer(const std::string& text, const std::string& button) {
    ASSERT_TRUE(app_.Wait("Tandrel"));
    ASSERT_TRUE(app_.Press(button));
    std::vector<std::string> boxes = Boxes();
    ASSERT_EQ(boxes.size(), answered_ + 1);
    EXPECT_EQ(boxes.back(), Logged(text) + " -> " + button);
    answered_ = boxes.size();
  }
  // Answers the message box that is up with `button`; its text as logged.
  std::string AnswerAny(const std::string& button) {
    if (!app_.Wait("Tandrel") || !app_.Press(button)) return "<no box>";
    std::vector<std::string> boxes = Boxes();
    if (boxes.size() != answered_ + 1) return "<no box>";
    answered_ = boxes.size();
    return boxes.back().substr(0, boxes.back().size() - button.size() - 4);
  }

 private:
  static constexpr UINT WM_HOST_RUN = WM_USER + 77;

  // The program side; one host runs at a time.
  struct HostState {
    HostStartup startup;
    HWND window = 0;
    std::function<void()> work;
    bool finished = true;
    int result = -100;
  };
  static HostState& State() {
    static HostState state;
    return state;
  }

  static LRESULT CALLBACK HostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
      case WM_HOST_RUN: {
        std::function<void()> work = std::move(State().work);
        State().work = nullptr;
        if (work) work();
        State().finished = true;
        SetWindowText(hwnd, "Test host done");
        return 0;
      }
      case WM_DESTROY: PostQuitMessage(0); return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
  }

  static int PASCAL HostMain(HINSTANCE inst, HINSTANCE, LPSTR, int show) {
    if (State().startup.init && !State().startup.init(inst)) return 1;
    WNDCLASS wc{};
    wc.lpfnWndProc = HostProc;
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszClassName = "TestHost";
    RegisterClass(&wc);
    State().window = CreateWindow("TestHost", "Test host", WS_OVERLAPPEDWINDOW, 0, 0, 600, 400, 0, 0, inst, nullptr);
    ShowWindow(State().window, show);
    MSG m;
    while (GetMessage(&m, 0, 0, 0)) {
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
    if (State().startup.done) State().startup.done();
    return (int)m.wParam;
  }

  w16test::TempDir logDir_;
  std::string logPath_;
  w16test::App app_;
  size_t answered_ = 0;
};

// The texts of a list box of the active dialog.
inline std::vector<std::string> ListItems(ProgramHost& host, int id) {
  return host.app().Get([id] {
    std::vector<std::string> out;
    HWND list = GetDlgItem(GetActiveWindow(), id);
    LRESULT n = SendMessage(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; i++) {
      char item[256] = "";
      SendMessage(list, LB_GETTEXT, (WPARAM)i, (LPARAM)item);
      out.push_back(item);
    }
    return out;
  });
}

// The text of a control of the active dialog.
inline std::string ItemText(ProgramHost& host, int id) {
  return host.app().Get([id] {
    char text[256] = "";
    GetDlgItemText(GetActiveWindow(), id, text, sizeof text);
    return std::string(text);
  });
}

}  // namespace tavrintest
