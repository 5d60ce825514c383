// The automation commands run against a small program through the
// in-process test API: each command's effect on the program, and failures.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <string>
#include <vector>

#include "base/clock.h"
#include "test_support.h"
#include "w16_app.h"

namespace {

// Runs a small message-driven program on the in-process App and checks what the automation
// commands do to it and how they fail. EngineMain builds a main window with a list, a check box
// and a text field, then pumps messages until it is told to quit. The window procedures keep their
// state and a log of received events in g, which program and tests share. Tests reach g through
// App::Call and App::Get, which run on the program thread while it is idle; it is reset directly
// only when no program runs. The fixture starts a fresh program for each test and drops the events
// of start-up.
struct Program {
  HWND main = 0, list = 0, check = 0, field = 0;
  std::vector<std::string> listItems;
  int listSel = -1;
  bool checked = false;
  std::string fieldText;
  std::vector<std::string> events;  // what the program was told, in order
  int timers = 0;
} g;

void Note(const std::string& e) { g.events.push_back(e); }

// A list box stand-in answering the classic list box messages.
LRESULT CALLBACK ListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case LB_ADDSTRING: g.listItems.push_back((const char*)lParam); return (LRESULT)g.listItems.size() - 1;
    case LB_GETCOUNT: return (LRESULT)g.listItems.size();
    // An index at or past the item count gives -1; an index of -1 lands here too, because the
    // comparison with size() is unsigned.
    case LB_GETTEXTLEN: return wParam < g.listItems.size() ? (LRESULT)g.listItems[wParam].size() : -1;
    case LB_GETTEXT:
      if (wParam >= g.listItems.size()) return -1;
      // The copy includes the closing NUL, so the caller's buffer needs one byte more than the
      // length returned.
      lstrcpy((LPSTR)lParam, g.listItems[wParam].c_str());
      return (LRESULT)g.listItems[wParam].size();
    // A bad index clears the selection. The parent is told nothing from here, so a "command 12
    // ..." event is not the doing of this procedure.
    case LB_SETCURSEL: g.listSel = wParam < g.listItems.size() ? (int)wParam : -1; return g.listSel;
    case LB_GETCURSEL: return g.listSel;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// An auto check box stand-in: a click toggles it and tells the parent.
LRESULT CALLBACK CheckProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case BM_GETCHECK: return g.checked;
    case BM_SETCHECK: g.checked = wParam != 0; return 0;
    case WM_LBUTTONUP:
      // The state changes before the parent is told, so a parent that asks with BM_GETCHECK during
      // WM_COMMAND sees the new value. BM_SETCHECK above changes it silently.
      g.checked = !g.checked;
      SendMessage(GetParent(hwnd), WM_COMMAND, GetWindowWord(hwnd, GWW_ID), MAKELPARAM(hwnd, 0));
      return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK FieldProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    // Each WM_CHAR adds one byte, so fieldText holds code page 1252 text, not UTF-8.
    case WM_CHAR: g.fieldText += (char)wParam; return 0;
    case WM_SETTEXT: g.fieldText = (const char*)lParam; return TRUE;
    case WM_KEYDOWN: Note("keydown " + std::to_string(wParam)); return 0;
    // Kept apart from plain key presses so that a test can tell Alt combinations from ordinary
    // keys. The message ends here and does not reach DefWindowProc.
    case WM_SYSKEYDOWN: Note("syskeydown " + std::to_string(wParam)); return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK MainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      // This text is drawn and belongs to no window, so a command that finds it must have looked
      // at the screen text.
      TextOut(hdc, 10, 150, "Hello screen", 12);
      EndPaint(hwnd, &ps);
      return 0;
    }
    // wParam is the control or menu id, and the high word of lParam the notification code: a
    // double click in list 12 is logged as "command 12 2".
    case WM_COMMAND: Note("command " + std::to_string(wParam) + " " + std::to_string(HIWORD(lParam))); return 0;
    case WM_LBUTTONDOWN:
      // The casts keep the sign, so a point left of or above the client area would read as a
      // negative number.
      Note("click " + std::to_string((int16_t)LOWORD(lParam)) + "," + std::to_string((int16_t)HIWORD(lParam)));
      return 0;
    case WM_LBUTTONDBLCLK: Note("dblclick"); return 0;
    case WM_TIMER: ++g.timers; return 0;
    // The 3 travels as wParam of WM_QUIT to the return value of EngineMain, and Close() hands it
    // to the test.
    case WM_DESTROY: PostQuitMessage(3); return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

void Register(const char* name, WNDPROC proc, UINT style = 0) {
  WNDCLASS wc{};
  wc.style = style;
  wc.lpfnWndProc = proc;
  wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
  wc.lpszClassName = name;
  RegisterClass(&wc);
}

int PASCAL EngineMain(HINSTANCE inst, HINSTANCE, LPSTR, int show) {
  // Without CS_DBLCLKS the second press of a double click would come as another WM_LBUTTONDOWN.
  Register("EngineMain", MainProc, CS_DBLCLKS);
  Register("LISTBOX", ListProc);
  Register("BUTTON", CheckProc);
  Register("Field", FieldProc);
  // The main window must exist first, as the children name it as their parent. The ids 12, 13 and
  // 14 are what the tests use to address the list, the check box and the field.
  g.main = CreateWindow("EngineMain", "Engine Test", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, 0, 0, inst, nullptr);
  g.list = CreateWindow("LISTBOX", "", WS_CHILD | WS_VISIBLE, 10, 10, 100, 60, g.main, (HMENU)12, inst, nullptr);
  g.check = CreateWindow("BUTTON", "&Check", WS_CHILD | WS_VISIBLE | 0x03 /* auto check box */, 120, 10, 80, 20, g.main,
                         (HMENU)13, inst, nullptr);
  g.field = CreateWindow("Field", "", WS_CHILD | WS_VISIBLE, 120, 40, 80, 20, g.main, (HMENU)14, inst, nullptr);
  for (const char* item : {"alpha", "beta", "gamma"}) SendMessage(g.list, LB_ADDSTRING, 0, (LPARAM)item);
  ShowWindow(g.main, show);
  // Typed text and keys go to the window with the focus; the tests count on that being the field.
  SetFocus(g.field);
  SetTimer(g.main, 1, 1000, nullptr);
  MSG m;
  while (GetMessage(&m, 0, 0, 0)) {
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  return (int)m.wParam;
}

class AutomationEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come before Start, since the program thread fills in the window handles from then on.
    g = Program{};
    ASSERT_TRUE(app_.Start(EngineMain));
    ASSERT_TRUE(app_.Wait("engine test"));
    app_.Call([] { g.events.clear(); });
  }
  std::vector<std::string> Events() {
    // Copying and clearing happen in one call on the program thread, so each result holds just the
    // events since the last one and none is lost between the two steps.
    return app_.Get([] {
      std::vector<std::string> e = g.events;
      g.events.clear();
      return e;
    });
  }
  w16test::App app_;
};

using Strings = std::vector<std::string>;

TEST_F(AutomationEngine, WaitsAndExpectationsSeeCaptionsTextsItemsAndScreenText) {
  EXPECT_TRUE(app_.WaitText("hello SCREEN"));  // screen text, any case
  EXPECT_TRUE(app_.WaitText("&Check"));        // a child's text
  EXPECT_TRUE(app_.WaitItem(12, "gamma"));     // a list item
  EXPECT_TRUE(app_.Expect("Engine"));          // the caption
  EXPECT_TRUE(app_.ExpectNot("zeta"));
  EXPECT_TRUE(app_.WaitGone("No such window"));
  // The macro passes only when the statement adds exactly one non-fatal failure with this text, on
  // the test's own thread.
  EXPECT_NONFATAL_FAILURE(app_.Expect("zeta"), "does not show \"zeta\"");
  EXPECT_NONFATAL_FAILURE(app_.ExpectNot("alpha"), "shows \"alpha\"");
}

TEST_F(AutomationEngine, AFailingWaitRunsOutAfterSixtyVirtualSecondsWithTheDump) {
  uint32_t before = app_.Get([] { return w16::clock::TickCount(); });
  EXPECT_NONFATAL_FAILURE(app_.Wait("Never"), "Engine Test");  // the dump names the windows
  uint32_t after = app_.Get([] { return w16::clock::TickCount(); });
  // The wait lasts 60000 ms of the program's clock; the upper bound leaves less than two seconds
  // for overshoot.
  EXPECT_GE(after - before, 60000u);
  EXPECT_LT(after - before, 62000u);
  // Meanwhile the one-second timer kept running, and the program goes on.
  EXPECT_GE(app_.Get([] { return g.timers; }), 59);
  EXPECT_TRUE(app_.Expect("Engine"));
}

// A program busy with long work polls for messages without the clock
// moving on; a wait for a caption sees what the work changes as soon as it
// changes. The work below begins when a script first looks at its window
// (a WM_GETTEXT), makes its change, and goes on polling for a while.
struct BusyWork {
  int asked = 0;  // WM_GETTEXT messages the busy window has had
  void (*change)(HWND) = nullptr;
  uint32_t changedAt = 0;
} busy;

LRESULT CALLBACK BusyProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_GETTEXT) ++busy.asked;
  if (msg != WM_COMMAND || wParam != 900) return DefWindowProc(hwnd, msg, wParam, lParam);
  // Looks made before the work began do not count; only a WM_GETTEXT from here on sets off the
  // change.
  int before = busy.asked, after = 0;
  auto start = std::chrono::steady_clock::now();
  // The work ends 1000 rounds after the change. The 30 seconds are real time, because the
  // program's clock stands still during the loop and could not end it if nobody ever looked.
  while (after < 1000 && std::chrono::steady_clock::now() - start < std::chrono::seconds(30)) {
    MSG m;
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) DispatchMessage(&m);
    if (busy.change && busy.asked > before) {
      busy.change(hwnd);
      // Clearing the pointer makes the change happen once and starts the count of the remaining
      // rounds. After the "destroyed" case hwnd is no longer valid, and nothing below uses it.
      busy.change = nullptr;
      busy.changedAt = w16::clock::TickCount();
    }
    if (!busy.change) ++after;
  }
  return 0;
}

TEST_F(AutomationEngine, ACaptionWaitSeesWhatABusyProgramChangesAtOnce) {
  struct Case {
    const char* name;
    void (*change)(HWND);
    const char* command;
  };
  const Case cases[] = {
      {"renamed", [](HWND h) { SetWindowText(h, "Renamed"); }, "wait Renamed"},
      {"hidden", [](HWND h) { ShowWindow(h, SW_HIDE); }, "wait-gone \"Busy Work\""},
      {"destroyed", [](HWND h) { DestroyWindow(h); }, "wait-gone \"Busy Work\""},
      {"another active", [](HWND) { SetActiveWindow(g.main); }, "wait \"Engine Test\""},
  };
  // Registered once, before the loop, as all cases create windows of the same class.
  app_.Call([] { Register("BusyWork", BusyProc); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND work = app_.Get([] {
      return CreateWindow("BusyWork", "Busy Work", WS_POPUP | WS_CAPTION | WS_VISIBLE, 50, 50, 200, 100, g.main, 0, 0,
                          nullptr);
    });
    // The busy window has to be active first; otherwise a wait could be satisfied before the
    // change.
    ASSERT_TRUE(app_.Wait("Busy Work"));
    app_.Call([&] {
      busy = BusyWork{};
      busy.change = c.change;
      // Posted, not sent: SendMessage would not return until the whole loop in BusyProc had ended,
      // and the wait could not run alongside it.
      PostMessage(work, WM_COMMAND, 900, 0);
    });
    ASSERT_TRUE(app_.Run(c.command));
    // Done while the work went on: the clock has not moved since the change.
    EXPECT_EQ(app_.Get([] { return w16::clock::TickCount(); }), app_.Get([] { return busy.changedAt; }));
    // Shows that the change really took place, so that the equal times above mean something.
    EXPECT_EQ(app_.Get([] { return busy.change == nullptr; }), true);
    app_.Call([&] {
      // The "destroyed" case has already removed its window; the others leave it for this line.
      if (IsWindow(work)) DestroyWindow(work);
    });
  }
}

// A wait that cannot come true fails with what it waited for, while the
// program is busy as much as while it is idle.
TEST_F(AutomationEngine, AWaitForACaptionFailsWithItsMessage) {
  // "Engine" is just a part of "Engine Test", yet it counts as still there: a caption matches by
  // what it contains.
  EXPECT_NONFATAL_FAILURE(app_.WaitGone("Engine"),
                          "a window with the caption \"Engine\" is still there (waited 60 seconds)");
  EXPECT_NONFATAL_FAILURE(app_.Wait("Never"), "no active window with the caption \"Never\" (waited 60 seconds)");
}

TEST_F(AutomationEngine, InputCommandsReachTheProgram) {
  EXPECT_TRUE(app_.Type("ab\xC3\xA9"));  // UTF-8 in, code page 1252 to the program
  EXPECT_EQ(app_.Get([] { return g.fieldText; }), "ab\xE9");
  EXPECT_TRUE(app_.Key("Alt+F"));
  EXPECT_TRUE(app_.Key("F5"));
  // Alt+F arrives as Alt (18) and then F (70), both as system keys; F5 is a plain key (116). Type,
  // called earlier, left no key-down event here.
  EXPECT_EQ(Events(), (Strings{"syskeydown 18", "syskeydown 70", "keydown 116"}));

  EXPECT_TRUE(app_.SetText(14, "xyz"));
  EXPECT_EQ(app_.Get([] { return g.fieldText; }), "xyz");

  EXPECT_TRUE(app_.Select(12, "BETA"));
  EXPECT_EQ(app_.Get([] { return g.listSel; }), 1);
  EXPECT_TRUE(app_.DblClick(12, "gamma"));
  EXPECT_EQ(app_.Get([] { return g.listSel; }), 2);
  // Select reports a selection change (1); DblClick reports a selection change and then the double
  // click (2).
  EXPECT_EQ(Events(), (Strings{"command 12 1", "command 12 1", "command 12 2"}));

  EXPECT_TRUE(app_.Check(13, true));
  EXPECT_TRUE(app_.Check(13, true));  // already on: no click
  EXPECT_TRUE(app_.Get([] { return g.checked; }));
  EXPECT_TRUE(app_.Check(13, false));
  EXPECT_FALSE(app_.Get([] { return g.checked; }));
  // Three Check calls, but two clicks: the one that asked for the present state sent nothing.
  EXPECT_EQ(Events(), (Strings{"command 13 0", "command 13 0"}));

  EXPECT_TRUE(app_.Menu(222));
  EXPECT_EQ(Events(), (Strings{"command 222 0"}));
}

TEST_F(AutomationEngine, MouseCommandsHitTheWindowUnderThePoint) {
  // Click takes screen coordinates while the window is told client ones. The point 250,100 lies
  // clear of the children, which end at x 200 and y 70.
  POINT origin = app_.Get([] {
    POINT p{0, 0};
    ClientToScreen(g.main, &p);
    return p;
  });
  EXPECT_TRUE(app_.Click(origin.x + 250, origin.y + 100));
  EXPECT_TRUE(app_.Advance(1000));  // else the next press would make a double click of it
  EXPECT_TRUE(app_.DblClickAt(origin.x + 250, origin.y + 100));
  EXPECT_EQ(Events(), (Strings{"click 250,100", "click 250,100", "dblclick"}));
}

TEST_F(AutomationEngine, AdvanceRunsTheTimersThatFallDue) {
  int before = app_.Get([] { return g.timers; });
  uint32_t t0 = app_.Get([] { return w16::clock::TickCount(); });
  EXPECT_TRUE(app_.Advance(5000));
  // 5000 ms hold five periods of the 1000 ms timer. The exact clock difference below also shows
  // that Get itself takes no time.
  EXPECT_EQ(app_.Get([] { return g.timers; }) - before, 5);
  EXPECT_EQ(app_.Get([] { return w16::clock::TickCount(); }) - t0, 5000u);
}

TEST_F(AutomationEngine, SnapshotDumpAndMissingTargets) {
  w16test::TempDir dir;
  EXPECT_TRUE(app_.Snapshot(dir / "screen.png"));
  // The first four bytes of the PNG signature; the hex escape ends at P, which is no hex digit.
  EXPECT_EQ(w16test::ReadHostFile(dir / "screen.png").substr(0, 4), "\x89PNG");
  EXPECT_TRUE(app_.DumpTo(dir / "dump.txt"));
  std::string dump = w16test::ReadHostFile(dir / "dump.txt");
  EXPECT_NE(dump.find("EngineMain \"Engine Test\" id=0 0,0 400x300 active\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("  LISTBOX \"\" id=12 "), std::string::npos) << dump;
  EXPECT_NE(dump.find("items: \"alpha\" \"beta\" \"gamma\""), std::string::npos) << dump;
  EXPECT_NE(dump.find("  Field \"\" id=14 "), std::string::npos) << dump;
  EXPECT_NE(dump.find(" focus"), std::string::npos) << dump;
  EXPECT_NE(dump.find("screen text:\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find(" \"Hello screen\"\n"), std::string::npos) << dump;

  EXPECT_NONFATAL_FAILURE(app_.Press("Nope"), "no button \"Nope\"");
  EXPECT_NONFATAL_FAILURE(app_.SetText(99, "x"), "no control 99");
  EXPECT_NONFATAL_FAILURE(app_.Select(12, "delta"), "no item \"delta\"");
  EXPECT_NONFATAL_FAILURE(app_.Select(14, "alpha"), "not a list box");
  EXPECT_NONFATAL_FAILURE(app_.Run("frobnicate now"), "unknown command");
  // The command does not create missing directories.
  EXPECT_NONFATAL_FAILURE(app_.Snapshot(dir / "no/such/dir/x.png"), "cannot write");
}

TEST_F(AutomationEngine, EndingAndRunningAgain) {
  EXPECT_EQ(app_.Close(), 3);
  EXPECT_FALSE(app_.running());
  // A second run in the same process starts clean.
  w16test::App again;
  // The first program has ended and the second has not started, so no other thread uses g here.
  g = Program{};
  ASSERT_TRUE(again.Start(EngineMain));
  EXPECT_TRUE(again.Expect("Engine Test"));
  again.Kill();
  EXPECT_FALSE(again.running());
  // A killed program never reaches its own return value, so the code is -1 and not 3.
  EXPECT_EQ(again.exitCode(), -1);
}

}  // namespace
