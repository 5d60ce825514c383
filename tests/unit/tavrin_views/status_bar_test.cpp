// The status bar: the menu's help lines and the clock.
#include <gtest/gtest.h>

#include <ctime>

#include "base/clock.h"
#include "views.h"
#include "views_harness.h"

using viewstest::Tandrel;

namespace {

class StatusBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(t_.Start());
    status_ = app().Get([] { return StatusBarWindow; });
  }
  w16test::App& app() { return t_.app(); }
  std::vector<std::string> Bar() { return t_.TextIn(status_); }
  // What the main window is told while a menu is browsed.
  void Notify(UINT message, WPARAM wParam, WORD low, WORD high) {
    app().Call([=] { SendMessage(MainWindow, message, wParam, MAKELONG(low, high)); });
  }
  // The platform clock at local time y-m-d h:mi:s (give or take a second).
  void SetClock(int y, int m, int d, int h, int mi, int s) {
    app().Call([=] {
      struct tm t = {};
      t.tm_year = y - 1900;
      t.tm_mon = m - 1;
      t.tm_mday = d;
      t.tm_hour = h;
      t.tm_min = mi;
      t.tm_sec = s;
      t.tm_isdst = -1;
      uint32_t ticks = w16::clock::TickCount();
      w16::clock::UseVirtualClock((int64_t)mktime(&t) - ticks / 1000);
      w16::clock::Advance(ticks);  // the timers keep their due times
    });
    app().Advance(1000);  // the bar reads the clock on its next tick
  }
  // The bar redraws only a day or minute that differs from what it shows,
  // and at start-up it shows the host's time: put a known day and minute
  // on it first (two settings, so at least one differs from the host's).
  void SettleClock() {
    SetClock(1993, 1, 1, 0, 7, 0);
    SetClock(1993, 1, 2, 0, 8, 0);
  }
  Tandrel t_;
  HWND status_ = 0;
};

TEST_F(StatusBarTest, ShowsTheHelpLineOfTheMenuBeingBrowsed) {
  struct Step {
    UINT message;
    WPARAM wParam;
    WORD low, high;
    const char* line;  // empty: an empty bar
  } steps[] = {
      {WM_INITMENUPOPUP, 0, 0, 0, "Script management commands"},
      {WM_MENUSELECT, IDM_SAVE, MF_HILITE, 1, "Save a script file"},
      {WM_MENUSELECT, 0, MF_SEPARATOR | MF_HILITE, 1, ""},
      {WM_MENUSELECT, IDM_EXIT, MF_HILITE, 1, "Leave Tandrel"},
      {WM_INITMENUPOPUP, 0, 1, 0, "Commands to set all Tandrel options"},
      {WM_MENUSELECT, 5, MF_POPUP | MF_HILITE, 1, "Commands to set all Tandrel options"},
      {WM_MENUSELECT, IDM_RECONCILE, MF_HILITE, 1, "Reconcile all your selected files"},
      {WM_INITMENUPOPUP, 0, 3, 0, "Access on-line help"},
      {WM_MENUSELECT, IDM_ABOUT, MF_HILITE, 1, "Displays version and copyright information"},
      {WM_INITMENUPOPUP, 0, 0, 1, "Window control commands for Tandrel"},
      {WM_MENUSELECT, SC_MOVE, MF_SYSMENU | MF_HILITE, 1, "Move Tandrel on the Windows desktop"},
      {WM_MENUSELECT, SC_CLOSE, MF_SYSMENU | MF_HILITE, 1, "Exit Tandrel"},
      {WM_MENUSELECT, SC_TASKLIST, MF_SYSMENU | MF_HILITE, 1, "Change to another application"},
      {WM_MENUSELECT, SC_RESTORE, MF_SYSMENU | MF_HILITE, 1, ""},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.line);
    Notify(s.message, s.wParam, s.low, s.high);
    std::vector<std::string> expected;
    if (*s.line) expected.push_back(s.line);
    EXPECT_EQ(Bar(), expected);
  }
  // The menu closes: the clock is back.
  Notify(WM_MENUSELECT, 0, 0xFFFF, 0);
  EXPECT_EQ(Bar().size(), 2u);
}

TEST_F(StatusBarTest, RealMenuBrowsingReachesTheBar) {
  // Opened from the keyboard the menu highlights its first item at once.
  app().Key("Alt+S");
  EXPECT_EQ(Bar(), std::vector<std::string>{"Clear all options to defaults"});
  app().Key("Down");
  EXPECT_EQ(Bar(), std::vector<std::string>{"Open a script file"});
  app().Key("Escape");
  app().Key("Escape");
  EXPECT_EQ(Bar().size(), 2u);
}

TEST_F(StatusBarTest, TheClockRedrawsTheTimeEachMinuteAndTheDateAtMidnight) {
  SettleClock();
  SetClock(1993, 5, 18, 12, 34, 58);
  EXPECT_EQ(Bar(), (std::vector<std::string>{"Tuesday 18 May 1993", "12:34"}));
  app().Advance(2000);
  EXPECT_EQ(Bar(), (std::vector<std::string>{"Tuesday 18 May 1993", "12:35"}));
  SetClock(1993, 5, 18, 23, 59, 58);
  EXPECT_EQ(Bar(), (std::vector<std::string>{"Tuesday 18 May 1993", "23:59"}));
  app().Advance(2000);
  EXPECT_EQ(Bar(), (std::vector<std::string>{"Wednesday 19 May 1993", "00:00"}));
}

TEST_F(StatusBarTest, AShorterNewDateLeavesNoRemainsOfTheOldOne) {
  SettleClock();
  SetClock(1993, 5, 19, 23, 59, 58);
  EXPECT_EQ(Bar(), (std::vector<std::string>{"Wednesday 19 May 1993", "23:59"}));
  app().Advance(2000);
  EXPECT_EQ(Bar(), (std::vector<std::string>{"Thursday 20 May 1993", "00:00"}));
  // Between the end of the new date and the time there is only grey.
  struct Span {
    POINT from;
    int to;
  };
  Span span = app().Get([] {
    HDC hdc = GetDC(StatusBarWindow);
    const char* text = "Thursday 20 May 1993";
    int width = LOWORD(GetTextExtent(hdc, text, lstrlen(text)));
    ReleaseDC(StatusBarWindow, hdc);
    POINT p = {90 + width + 2, 0};
    POINT end = {288, 0};
    ClientToScreen(StatusBarWindow, &p);
    ClientToScreen(StatusBarWindow, &end);
    return Span{p, (int)end.x};
  });
  int stray = 0;
  for (int x = span.from.x; x < span.to; x++)
    for (int y = 0; y < 14; y++)
      if (app().Pixel(x, span.from.y + y) != RGB(0xC0, 0xC0, 0xC0)) stray++;
  EXPECT_EQ(stray, 0);
}

}  // namespace
