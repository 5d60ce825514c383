// The non-client area: hit-testing, moving and sizing with the mouse and
// the tracking limits, minimize and maximize, and the window scroll bars.
#include <algorithm>

#include "base/clock.h"
#include "gdi/display.h"
#include "user/input.h"
#include "user_fixture.h"

using namespace usertest;
using namespace w16::user;

namespace {

// Mouse events are injected at screen points worked out from a window's own rectangles, and the
// results are read back as positions, recorded messages or single screen pixels. Screen() supplies
// those rectangles and Click() pumps by itself, while after Press() and Release() the test must
// pump. The scroll bar tests build on the same helpers: their SetUp makes a window with a vertical
// bar, records its WM_VSCROLL messages and works out where the bar lies. Repeats and blinking
// depend on the clock, which the tests advance by hand and then pump.
class NonClientTest : public UserTest {
 protected:
  void Press(int x, int y) { InjectMouseButton(0, true, x, y); }
  void Release(int x, int y) { InjectMouseButton(0, false, x, y); }
  void Click(int x, int y) {
    Press(x, y);
    Release(x, y);
    Pump();
  }
  static RECT Screen(HWND h, bool client) {
    RECT r;
    if (!client) {
      GetWindowRect(h, &r);
      return r;
    }
    // A client rectangle starts at (0, 0), so it is shifted by the screen position of the client
    // origin.
    GetClientRect(h, &r);
    POINT p{0, 0};
    ClientToScreen(h, &p);
    OffsetRect(&r, p.x, p.y);
    return r;
  }
};

TEST_F(NonClientTest, HitTestingFindsEveryPartOfAnOverlappedWindow) {
  HWND h = Top(100, 100, 300, 200);
  RECT w = Screen(h, false);
  // With the window's top at 100 this is y = 113. The right edge is at 400, so the two boxes are
  // probed at x = 390 and x = 370.
  const int cap = w.top + 4 + 9;  // inside the caption bar
  struct {
    int x, y, hit;
  } cases[] = {
      {w.left + 150, cap, HTCAPTION},
      {w.left + 10, cap, HTSYSMENU},
      {w.right - 10, cap, HTMAXBUTTON},
      {w.right - 30, cap, HTMINBUTTON},
      {w.left + 150, w.top + 100, HTCLIENT},
      {w.left + 1, w.top + 100, HTLEFT},
      {w.right - 2, w.top + 100, HTRIGHT},
      {w.left + 150, w.top + 1, HTTOP},
      {w.left + 150, w.bottom - 1, HTBOTTOM},
      {w.left + 1, w.top + 1, HTTOPLEFT},
      {w.right - 1, w.bottom - 1, HTBOTTOMRIGHT},
      {w.right + 5, cap, HTNOWHERE},
  };
  // The message is sent straight to the window with screen coordinates, so even the point 5 pixels
  // outside reaches it and must give HTNOWHERE.
  for (auto& c : cases)
    EXPECT_EQ((int)SendMessage(h, WM_NCHITTEST, 0, MAKELPARAM(c.x, c.y)), c.hit) << c.x << "," << c.y;
}

TEST_F(NonClientTest, DraggingTheCaptionMovesTheWindow) {
  HWND h = Top(100, 100, 300, 200);
  Pump();
  RECT w = Screen(h, false);
  // The pointer goes from (250, 110) to (350, 160), a shift of 100 and 50, so the corner moves
  // from (100, 100) to (200, 150) while the width stays 300.
  Press(w.left + 150, w.top + 10);
  InjectMouseMove(w.left + 200, w.top + 40);
  InjectMouseMove(w.left + 250, w.top + 60);
  Release(w.left + 250, w.top + 60);
  Pump();
  RECT after = Screen(h, false);
  EXPECT_EQ(after.left, 200);
  EXPECT_EQ(after.top, 150);
  EXPECT_EQ(after.right - after.left, 300);
}

TEST_F(NonClientTest, SizingKeepsWithinTheTrackingLimitsForUserAndProgram) {
  // The limits are written into the structure behind lParam, and returning false lets the message
  // go on to its normal handling. The hook is in place before the window is made, so every later
  // size request meets it.
  Rec().hook = [](HWND, UINT m, WPARAM, LPARAM l, LRESULT&) {
    if (m == WM_GETMINMAXINFO) {
      auto* mmi = (MINMAXINFO*)l;
      mmi->ptMinTrackSize = POINT{150, 120};
      mmi->ptMaxTrackSize = POINT{400, 300};
    }
    return false;
  };
  HWND h = Top(10, 10, 200, 200);
  Pump();
  // A size set by the program is held to the minimum too: 50 by 50 becomes 150 by 120.
  MoveWindow(h, 10, 10, 50, 50, TRUE);
  RECT r = Screen(h, false);
  EXPECT_EQ(r.right - r.left, 150);
  EXPECT_EQ(r.bottom - r.top, 120);

  Rec().Clear();
  Press(r.right - 1, r.bottom - 1);  // the bottom-right sizing corner
  InjectMouseMove(r.right + 100, r.bottom + 20);
  // The first move asks for about 250 by 140, which is within the limits. This one asks for about
  // 650 by 620 and is cut to 400 by 300.
  InjectMouseMove(r.right + 500, r.bottom + 500);
  Release(r.right + 500, r.bottom + 500);
  Pump();
  r = Screen(h, false);
  EXPECT_EQ(r.right - r.left, 400);
  EXPECT_EQ(r.bottom - r.top, 300);
  RECT c;
  GetClientRect(h, &c);
  // One WM_SIZE comes for each of the two moves, and the release adds none because the size no
  // longer changes.
  ExpectSequence([](const Logged& l) { return l.msg == WM_SIZE; },
                 {{h, WM_SIZE, SIZE_RESTORED}, {h, WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.right, c.bottom)}});
  EXPECT_GT(Rec().Count(h, WM_WINDOWPOSCHANGING), 0);
}

TEST_F(NonClientTest, AWindowGivenNoSizeStaysEmptyAndIsNeverDrawn) {
  // Sampled before there is any window, so it is the bare desktop to compare with at the end.
  const COLORREF desktop = w16::gdi::ScreenPixel(5, 5);
  HWND made = Top(0, 0, 0, 0);
  HWND moved = Top(300, 300, 200, 150);
  Pump();
  // This also moves the window to (0, 0), so both empty windows sit in the corner sampled below.
  SetWindowPos(moved, 0, 0, 0, 0, 0, SWP_NOZORDER);
  ShowWindow(moved, SW_SHOW);
  Pump();
  for (HWND h : {made, moved}) {
    RECT r = Screen(h, false);
    EXPECT_EQ(r.right - r.left, 0);
    EXPECT_EQ(r.bottom - r.top, 0);
  }
  // These points lie where a frame and caption would show if either window had been stretched to a
  // minimum size.
  for (int x : {1, 5, 20, 60, 99})
    for (int y : {1, 5, 20}) EXPECT_EQ(w16::gdi::ScreenPixel(x, y), desktop) << x << "," << y;
}

TEST_F(NonClientTest, MaximizeRestoreMinimizeAndTheIcon) {
  HWND h = Top(50, 50, 200, 150);
  Pump();
  RECT before = Screen(h, false);
  Rec().Clear();
  RECT w = Screen(h, false);
  Click(w.right - 10, w.top + 10);  // the maximize box
  EXPECT_TRUE(IsZoomed(h));
  RECT c;
  GetClientRect(h, &c);
  // Maximizing must report one size change, carrying the final client size, and not a series of
  // steps.
  ExpectSequence([](const Logged& l) { return l.msg == WM_SIZE; },
                 {{h, WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(c.right, c.bottom)}});
  EXPECT_EQ(c.right, 640);

  ShowWindow(h, SW_RESTORE);
  EXPECT_FALSE(IsZoomed(h));
  RECT after = Screen(h, false);
  // The rectangle from before the maximizing must come back exactly. It is compared again after
  // the icon is opened, so minimizing must not disturb it either.
  EXPECT_TRUE(EqualRect(&before, &after));

  ShowWindow(h, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(h));
  RECT icon = Screen(h, false);
  EXPECT_EQ(icon.right - icon.left, GetSystemMetrics(SM_CXICON));
  Pump();
  // A double click on the icon restores the window.
  Click(icon.left + 5, icon.top + 5);
  // Click pumps each time, but the test does not advance the clock between the two, so they still
  // count as a double click.
  Click(icon.left + 5, icon.top + 5);
  EXPECT_FALSE(IsIconic(h));
  after = Screen(h, false);
  EXPECT_TRUE(EqualRect(&before, &after));
}

// Gives each test a window whose vertical bar runs from 0 to 10. The hook records scroll messages
// without acting on them, so the position stays at 0 unless the test itself sets it.
class ScrollBarTest : public NonClientTest {
 protected:
  std::vector<std::pair<int, int>> events;  // code, position
  HWND h = 0;
  RECT bar{};
  void SetUp() override {
    Rec().hook = [this](HWND, UINT m, WPARAM w, LPARAM l, LRESULT&) {
      // The code is in wParam and the position in the low word of lParam; the cast to short keeps
      // a negative position negative.
      if (m == WM_VSCROLL) events.emplace_back((int)w, (int)(short)LOWORD(l));
      return false;
    };
    h = Top(0, 0, 300, 300, WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_VISIBLE);
    SetScrollRange(h, SB_VERT, 0, 10, TRUE);
    Pump();
    RECT c = Screen(h, true);
    // The bar's outline lies on the line above the client area and on the
    // frame below it.
    bar = RECT{c.right, c.top - 1, c.right + GetSystemMetrics(SM_CXVSCROLL), c.bottom + 1};
    // Drops whatever was recorded during set-up, so that tests can compare the whole list.
    events.clear();
  }
  int X() const { return (bar.left + bar.right) / 2; }
};

TEST_F(ScrollBarTest, ArrowsAndPageAreasSendTheirCodeThenEndScroll) {
  Click(X(), bar.top + 5);
  Click(X(), bar.bottom - 5);
  // At position 0 the thumb sits directly below the top arrow, so skipping 17 for each of them and
  // 30 more lands in the page area.
  Click(X(), bar.top + 17 + 17 + 30);  // below the thumb at position 0
  // Setting the position from the program sends no scroll message, so the expected list has
  // nothing for it. At 10 the thumb rests against the bottom arrow and leaves room to page up.
  SetScrollPos(h, SB_VERT, 10, TRUE);
  Click(X(), bar.top + 30);  // above the thumb now at the bottom
  // Line and page codes carry no position, so 0 is expected even for the page up sent while the
  // bar stands at 10.
  std::vector<std::pair<int, int>> expect{{SB_LINEUP, 0},   {SB_ENDSCROLL, 0}, {SB_LINEDOWN, 0}, {SB_ENDSCROLL, 0},
                                          {SB_PAGEDOWN, 0}, {SB_ENDSCROLL, 0}, {SB_PAGEUP, 0},   {SB_ENDSCROLL, 0}};
  EXPECT_EQ(events, expect);
}

TEST_F(ScrollBarTest, HoldingAnArrowRepeatsOnTheClock) {
  Press(X(), bar.bottom - 5);
  Pump();
  // The first repeat comes after a longer delay than the later ones. The press gives one event,
  // this step one, the three 50 ms steps one each and the release SB_ENDSCROLL, six in all.
  w16::clock::Advance(400);
  Pump();
  for (int i = 0; i < 3; ++i) {
    w16::clock::Advance(50);
    Pump();
  }
  Release(X(), bar.bottom - 5);
  Pump();
  ASSERT_EQ(events.size(), 6u);
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(events[i].first, SB_LINEDOWN);
  EXPECT_EQ(events.back().first, SB_ENDSCROLL);
}

TEST_F(ScrollBarTest, DraggingTheThumbTracksThenSetsThePosition) {
  // The middle of the thumb at position 0: past the 17 pixels of the arrow and 8 into the thumb.
  int thumbY = bar.top + 17 + 8;
  // The way the thumb can go is the bar's length less two arrows and the thumb itself. Half of it
  // must give position 5 of 10 and all of it 10.
  int travel = (bar.bottom - bar.top) - 3 * 17;
  Press(X(), thumbY);
  InjectMouseMove(X(), thumbY + travel / 2);
  InjectMouseMove(X(), thumbY + travel);
  Release(X(), thumbY + travel);
  Pump();
  ASSERT_GE(events.size(), 4u);
  EXPECT_EQ(events[0], std::make_pair((int)SB_THUMBTRACK, 5));
  EXPECT_EQ(events[1], std::make_pair((int)SB_THUMBTRACK, 10));
  // Counted from the back, because the release may add another tracking event before the final
  // position.
  EXPECT_EQ(events[events.size() - 2], std::make_pair((int)SB_THUMBPOSITION, 10));
  EXPECT_EQ(events.back().first, SB_ENDSCROLL);
  EXPECT_EQ(GetScrollPos(h, SB_VERT), 0);  // the program sets it, not the bar
}

// A bar with just room for the thumb between its arrows shows the thumb
// there: a press on it takes the thumb rather than paging.
TEST_F(ScrollBarTest, ABarJustLongEnoughHoldsTheThumbBetweenItsArrows) {
  int across = GetSystemMetrics(SM_CXVSCROLL);
  RECT wr = Screen(h, false), cr = Screen(h, true);
  // The part of the height that is not client area. Adding three bar widths to it gives a client
  // height with room for two arrows and a square thumb.
  int frame = (wr.bottom - wr.top) - (cr.bottom - cr.top);
  MoveWindow(h, 0, 0, 300, frame + 3 * across, TRUE);
  Pump();
  RECT c = Screen(h, true);
  ASSERT_EQ(c.bottom - c.top, 3 * across);
  // The bar has moved with the new size, so the rectangle from SetUp no longer fits. Resizing may
  // also have recorded events, which are cleared before the click.
  bar = RECT{c.right, c.top - 1, c.right + across, c.bottom + 1};
  events.clear();
  // One and a half widths down is the middle of the three squares. The thumb is pressed but not
  // moved, so no SB_THUMBTRACK comes before the final position.
  Click(X(), bar.top + across + across / 2);
  std::vector<std::pair<int, int>> expect{{SB_THUMBPOSITION, 0}, {SB_ENDSCROLL, 0}};
  EXPECT_EQ(events, expect);
}

TEST_F(ScrollBarTest, AnEmptyRangeRemovesTheBarAndWidensTheClient) {
  RECT before;
  GetClientRect(h, &before);
  Rec().Clear();
  SetScrollRange(h, SB_VERT, 0, 0, TRUE);
  EXPECT_FALSE(GetWindowLong(h, GWL_STYLE) & WS_VSCROLL);
  RECT after;
  GetClientRect(h, &after);
  // The bar's last column lies on the frame's inner line, so the client gains one pixel less than
  // the bar's width.
  EXPECT_EQ(after.right, before.right + GetSystemMetrics(SM_CXVSCROLL) - 1);
  EXPECT_EQ(Rec().Count(h, WM_SIZE), 1);
  // A range that is not empty brings the bar back, even when no redraw is asked for.
  SetScrollRange(h, SB_VERT, 0, 5, FALSE);
  EXPECT_TRUE(GetWindowLong(h, GWL_STYLE) & WS_VSCROLL);
  // Returns the old position, 0, while the new one is cut from 99 to 5.
  EXPECT_EQ(SetScrollPos(h, SB_VERT, 99, TRUE), 0);
  EXPECT_EQ(GetScrollPos(h, SB_VERT), 5);  // kept within the range
  int lo, hi;
  GetScrollRange(h, SB_VERT, &lo, &hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 5);
}

// A scroll arrow is a head of four rows, 1 to 7 pixels wide, with a stem
// three pixels wide and three long behind it.
TEST_F(ScrollBarTest, TheArrowsHaveAHeadAndAStem) {
  const COLORREF ink = GetSysColor(COLOR_BTNTEXT);
  const int across = GetSystemMetrics(SM_CXVSCROLL);
  struct Box {
    int top;
    bool up;
  };
  // The arrow boxes are squares at the two ends of the bar, as high as the bar is wide.
  for (Box box : {Box{bar.top, true}, Box{bar.bottom - across, false}}) {
    SCOPED_TRACE(box.up);
    std::vector<int> widths;
    // Two pixels are left out on each side so that the box's outline and edges are not counted.
    // Rows without ink are skipped, so the list holds just the arrow.
    for (int y = box.top + 2; y < box.top + across - 2; ++y) {
      int n = 0;
      for (int x = bar.left + 2; x < bar.right - 2; ++x) n += w16::gdi::ScreenPixel(x, y) == ink;
      if (n) widths.push_back(n);
    }
    // The down arrow meets its stem first from above; turned round, it can share one expected list
    // with the up arrow.
    if (!box.up) std::reverse(widths.begin(), widths.end());
    EXPECT_EQ(widths, (std::vector<int>{1, 3, 5, 7, 3, 3, 3}));
  }
}

// Where a bar meets a bordered window's edge one line shows: the border is
// the bar's outline, and the pixel inside it is the bar's own.
TEST_F(ScrollBarTest, ABarOnABorderedWindowSharesItsEdgeLine) {
  const COLORREF line = GetSysColor(COLOR_WINDOWFRAME);
  for (DWORD frame : {(DWORD)WS_BORDER, (DWORD)WS_THICKFRAME}) {
    SCOPED_TRACE(frame);
    HWND child = Child(h, 5, 10, 10, 150, 120, WS_CHILD | WS_VISIBLE | frame | WS_VSCROLL | WS_HSCROLL);
    SetScrollRange(child, SB_VERT, 0, 10, TRUE);
    SetScrollRange(child, SB_HORZ, 0, 10, TRUE);
    Pump();
    RECT w = Screen(child, false), c = Screen(child, true);
    // A thin border is itself the shared line. A sizing frame is several pixels thick, and its
    // innermost line is the shared one, SM_CXFRAME - 1 pixels in from the edge.
    int inset = frame == WS_BORDER ? 0 : GetSystemMetrics(SM_CXFRAME) - 1;  // the frame's inner line
    int midY = (c.top + c.bottom) / 2, midX = (c.left + c.right) / 2;
    EXPECT_EQ(w16::gdi::ScreenPixel(w.right - 1 - inset, midY), line);
    // If the bar drew its own outline beside the border, this pixel would have the line colour too
    // and the edge would look two pixels thick.
    EXPECT_NE(w16::gdi::ScreenPixel(w.right - 2 - inset, midY), line);
    EXPECT_EQ(w16::gdi::ScreenPixel(midX, w.bottom - 1 - inset), line);
    EXPECT_NE(w16::gdi::ScreenPixel(midX, w.bottom - 2 - inset), line);
    // The bar's left and top outlines border the client area.
    EXPECT_EQ(w16::gdi::ScreenPixel(c.right, midY), line);
    EXPECT_EQ(w16::gdi::ScreenPixel(midX, c.bottom), line);
    EXPECT_EQ(c.right + GetSystemMetrics(SM_CXVSCROLL), w.right - inset);
    // The next round puts its child in the same place, so this one has to go first.
    DestroyWindow(child);
  }
}

}  // namespace

namespace {

TEST_F(NonClientTest, TheCaptionShowsWhetherTheWindowIsActive) {
  HWND a = Top(0, 0, 200, 100);
  Pump();
  RECT w = Screen(a, false);
  int x = w.left + 25, y = w.top + 6;  // in the bar, clear of the title text
  EXPECT_EQ(w16::gdi::ScreenPixel(x, y), GetSysColor(COLOR_ACTIVECAPTION));
  HWND b = Top(300, 0, 200, 100);
  Pump();
  EXPECT_EQ(GetActiveWindow(), b);
  // Making b active must redraw a's caption, though nothing in a was uncovered or invalidated by
  // the test.
  EXPECT_EQ(w16::gdi::ScreenPixel(x, y), GetSysColor(COLOR_INACTIVECAPTION));
  EXPECT_EQ(w16::gdi::ScreenPixel(w.left, w.top + 50), GetSysColor(COLOR_WINDOWFRAME));
}

TEST_F(NonClientTest, TheCaretIsDrawnByExclusiveOrAndBlinksOnTheClock) {
  HWND h = Top(0, 0, 200, 100, WS_POPUP | WS_VISIBLE);
  Pump();
  COLORREF paper = w16::gdi::ScreenPixel(11, 11);
  CreateCaret(h, 0, 2, 14);
  SetCaretPos(10, 10);
  EXPECT_EQ(w16::gdi::ScreenPixel(11, 11), paper);  // created hidden
  ShowCaret(h);
  COLORREF on = w16::gdi::ScreenPixel(11, 11);
  // The caret covers x 10 to 11 and y 10 to 23, so (11, 11) is inside it. Exclusive or with white
  // inverts the pixel, and drawing it a second time brings the old colour back.
  EXPECT_EQ(on, paper ^ 0xFFFFFF);
  w16::clock::Advance(GetCaretBlinkTime());
  Pump();
  EXPECT_EQ(w16::gdi::ScreenPixel(11, 11), paper);
  w16::clock::Advance(GetCaretBlinkTime());
  Pump();
  EXPECT_EQ(w16::gdi::ScreenPixel(11, 11), on);
  // The caret is showing at this point, so hiding it has to draw once more to restore the pixel.
  HideCaret(h);
  EXPECT_EQ(w16::gdi::ScreenPixel(11, 11), paper);
  POINT p;
  GetCaretPos(&p);
  EXPECT_EQ(p.x, 10);
  DestroyCaret();
  // Already hidden, the caret must not be drawn again when it is destroyed, or the pixel would be
  // left inverted.
  EXPECT_EQ(w16::gdi::ScreenPixel(11, 11), paper);
}

}  // namespace
