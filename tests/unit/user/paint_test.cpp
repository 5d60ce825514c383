// Painting on the one screen: what is uncovered is repainted and nothing
// else, display contexts are clipped to what shows, ScrollWindow moves
// pixels and invalidates the strip it uncovers.
#include <map>

#include "gdi/display.h"
#include "user_fixture.h"

using namespace usertest;
using w16::gdi::ScreenPixel;

namespace {

// A hook answers WM_PAINT for the test windows, noting the update rectangle and then filling the
// client area with the window's colour or through its own painter. Tests change a colour or a
// scroll offset, do something that uncovers or moves pixels, pump, and compare both the recorded
// rectangles and the screen. Because a repaint shows the new colour, old pixels that were merely
// kept or moved can be told from fresh ones. A window's colour or painter must be set before the
// first Pump(), since that is when it is painted.
class PaintTest : public UserTest {
 protected:
  // Each window paints its update area in its current colour and records
  // the rectangles it was asked to paint.
  std::map<HWND, COLORREF> colour;
  std::map<HWND, std::vector<RECT>> painted;
  std::map<HWND, std::function<void(HDC, const RECT&)>> painter;

  void SetUp() override {
    Rec().hook = [this](HWND h, UINT m, WPARAM, LPARAM, LRESULT& r) {
      if (m != WM_PAINT) return false;
      PAINTSTRUCT ps;
      // BeginPaint and EndPaint also validate the update area; without them the window would go on
      // asking to be painted.
      HDC hdc = BeginPaint(h, &ps);
      painted[h].push_back(ps.rcPaint);
      RECT c;
      GetClientRect(h, &c);
      if (painter.count(h)) {
        painter[h](hdc, c);
      } else {
        HBRUSH br = CreateSolidBrush(colour[h]);
        // The whole client area is filled, but the display context is clipped to the update area,
        // so the rest keeps its old colour.
        FillRect(hdc, &c, br);
        DeleteObject(br);
      }
      EndPaint(h, &ps);
      r = 0;
      // Tells the caller that the message is dealt with and that r holds its result.
      return true;
    };
  }
  HWND Popup(int x, int y, int cx, int cy, COLORREF c) {
    HWND h = Top(x, y, cx, cy, WS_POPUP | WS_VISIBLE);
    colour[h] = c;
    return h;
  }
};

const COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255);

TEST_F(PaintTest, MovingAWindowRepaintsOnlyTheStripItUncovers) {
  HWND a = Popup(0, 0, 200, 200, kRed);
  HWND b = Popup(100, 0, 100, 200, kBlue);
  Pump();
  EXPECT_EQ(ScreenPixel(50, 50), kRed);
  EXPECT_EQ(ScreenPixel(150, 50), kBlue);
  painted.clear();
  colour[a] = kGreen;  // whatever A repaints now shows green

  // B covered x 100 to 200 and now covers 150 to 250, so A gets back the strip from 100 to 150.
  MoveWindow(b, 150, 0, 100, 200, TRUE);
  Pump();
  ASSERT_EQ(painted[a].size(), 1u);
  RECT strip = painted[a][0];
  EXPECT_EQ(strip.left, 100);
  EXPECT_EQ(strip.right, 150);
  EXPECT_EQ(strip.top, 0);
  EXPECT_EQ(strip.bottom, 200);
  EXPECT_TRUE(painted[b].empty());  // its pixels travelled with it
  EXPECT_EQ(ScreenPixel(50, 50), kRed);
  EXPECT_EQ(ScreenPixel(120, 50), kGreen);
  EXPECT_EQ(ScreenPixel(160, 50), kBlue);
  EXPECT_EQ(ScreenPixel(230, 50), kBlue);

  // Hiding B uncovers the rest of A and a piece of the desktop.
  painted.clear();
  // B lay over A from 150 to 200 and over the desktop from 200 to 250, so one paint of A is due
  // and the desktop must fill the rest.
  ShowWindow(b, SW_HIDE);
  Pump();
  ASSERT_EQ(painted[a].size(), 1u);
  EXPECT_EQ(painted[a][0].left, 150);
  EXPECT_EQ(ScreenPixel(170, 50), kGreen);
  EXPECT_EQ(ScreenPixel(230, 50), GetSysColor(COLOR_BACKGROUND));
}

TEST_F(PaintTest, RaisingAWindowPaintsWhatWasCoveredOfIt) {
  HWND a = Popup(0, 0, 100, 100, kRed);
  HWND b = Popup(50, 50, 100, 100, kBlue);
  Pump();
  painted.clear();
  // The windows overlap from 50 to 100 both ways. That square is all A has to paint, and B, which
  // merely loses pixels, must not be asked to paint.
  SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  Pump();
  ASSERT_EQ(painted[a].size(), 1u);
  EXPECT_EQ(painted[a][0].left, 50);
  EXPECT_EQ(painted[a][0].top, 50);
  EXPECT_TRUE(painted[b].empty());
  EXPECT_EQ(ScreenPixel(75, 75), kRed);
  EXPECT_EQ(ScreenPixel(125, 125), kBlue);
}

TEST_F(PaintTest, DrawingOutsidePaintIsClippedToWhatShows) {
  HWND a = Popup(0, 0, 200, 200, kRed);
  HWND b = Popup(100, 100, 100, 100, kBlue);
  Pump();
  HDC hdc = GetDC(a);
  ASSERT_NE(hdc, 0);
  // Takes in the corner of A under B, so a fill that was not clipped would turn B's pixels green.
  RECT all{0, 0, 200, 200};
  HBRUSH g = CreateSolidBrush(kGreen);
  FillRect(hdc, &all, g);
  DeleteObject(g);
  ReleaseDC(a, hdc);
  EXPECT_EQ(ScreenPixel(50, 50), kGreen);
  EXPECT_EQ(ScreenPixel(150, 150), kBlue);
  (void)b;
}

TEST_F(PaintTest, ChildrenWithoutClipChildrenArePaintedAfterTheirParent) {
  HWND p = Popup(0, 0, 200, 200, kRed);
  HWND c = Child(p, 1, 20, 20, 50, 50);
  colour[c] = kBlue;
  Pump();
  EXPECT_EQ(ScreenPixel(30, 30), kBlue);
  painted.clear();
  // Without WS_CLIPCHILDREN the parent's fill also covers the child. The child must therefore be
  // invalidated as well and painted second, or its pixels would stay red.
  InvalidateRect(p, nullptr, TRUE);
  Pump();
  EXPECT_EQ(painted[p].size(), 1u);
  EXPECT_EQ(painted[c].size(), 1u);
  EXPECT_EQ(ScreenPixel(30, 30), kBlue);
  EXPECT_EQ(ScreenPixel(100, 100), kRed);
}

TEST_F(PaintTest, EraseUsesTheClassBrushAndValidateStopsThePaint) {
  HWND h = Top(0, 0, 100, 100, WS_POPUP | WS_VISIBLE);
  // With an empty painter, what shows is the background erased by BeginPaint.
  painter[h] = [](HDC, const RECT&) {};  // paints nothing itself
  Pump();
  EXPECT_EQ(ScreenPixel(50, 50), GetSysColor(COLOR_WINDOW));
  RECT r{10, 10, 20, 20};
  InvalidateRect(h, &r, FALSE);
  RECT u;
  EXPECT_TRUE(GetUpdateRect(h, &u, FALSE));
  EXPECT_TRUE(EqualRect(&u, &r));
  // A null rectangle validates the whole client area, so no WM_PAINT may follow in the next Pump.
  ValidateRect(h, nullptr);
  EXPECT_FALSE(GetUpdateRect(h, &u, FALSE));
  painted.clear();
  Pump();
  EXPECT_TRUE(painted[h].empty());
}

TEST_F(PaintTest, ScrollWindowMovesPixelsAndInvalidatesTheUncoveredStrip) {
  HWND h = Top(0, 0, 100, 100, WS_POPUP | WS_VISIBLE);
  int top = 0;  // first document row shown
  // Gives neighbouring rows different colours, so a row that is shifted or painted in the wrong
  // place shows.
  auto rowColour = [](int row) { return RGB((row * 37) % 256, (row * 91) % 256, 128); };
  painter[h] = [&](HDC hdc, const RECT& c) {
    for (int y = 0; y < c.bottom; y += 10) {
      HBRUSH br = CreateSolidBrush(rowColour((y + top) / 10));
      RECT r{0, y, c.right, y + 10};
      FillRect(hdc, &r, br);
      DeleteObject(br);
    }
  };
  Pump();
  EXPECT_EQ(ScreenPixel(5, 25), rowColour(2));
  painted.clear();

  // The offset must change before the scroll, because the painter uses it for the strip painted
  // afterwards. The strip is 80 to 100, the 20 pixels left free at the bottom.
  top += 20;
  ScrollWindow(h, 0, -20, nullptr, nullptr);
  RECT u;
  ASSERT_TRUE(GetUpdateRect(h, &u, FALSE));
  EXPECT_EQ(u.top, 80);
  EXPECT_EQ(u.bottom, 100);
  EXPECT_EQ(u.left, 0);
  EXPECT_EQ(u.right, 100);
  EXPECT_EQ(ScreenPixel(5, 5), rowColour(2));  // moved, not repainted
  // UpdateWindow paints at once, without a Pump.
  UpdateWindow(h);
  ASSERT_EQ(painted[h].size(), 1u);
  EXPECT_EQ(painted[h][0].top, 80);
  // Reads the middle of each row: at y = 85 the offset 20 gives (85 + 20) / 10 = row 10. Both
  // moved and painted rows must fit the same formula.
  for (int y = 5; y < 100; y += 10) EXPECT_EQ(ScreenPixel(50, y), rowColour((y + top) / 10)) << y;

  // Scrolling down uncovers the top instead.
  painted.clear();
  top -= 10;
  ScrollWindow(h, 0, 10, nullptr, nullptr);
  UpdateWindow(h);
  ASSERT_EQ(painted[h].size(), 1u);
  EXPECT_EQ(painted[h][0].top, 0);
  EXPECT_EQ(painted[h][0].bottom, 10);
  for (int y = 5; y < 100; y += 10) EXPECT_EQ(ScreenPixel(50, y), rowColour((y + top) / 10)) << y;
}

TEST_F(PaintTest, ScrollWindowUnderACoveringWindowRepaintsWhatCouldNotMove) {
  HWND h = Top(0, 0, 100, 100, WS_POPUP | WS_VISIBLE);
  HWND cover = Popup(0, 60, 100, 40, kBlue);  // hides the bottom 40 rows
  int top = 0;
  auto rowColour = [](int row) { return RGB(10 * row, 255 - 10 * row, 0); };
  painter[h] = [&](HDC hdc, const RECT& c) {
    for (int y = 0; y < c.bottom; y += 10) {
      HBRUSH br = CreateSolidBrush(rowColour((y + top) / 10));
      RECT r{0, y, c.right, y + 10};
      FillRect(hdc, &r, br);
      DeleteObject(br);
    }
  };
  Pump();
  top += 20;
  // Moving up by 20 would fill 40 to 60 from 60 to 80, which lies under the cover, so that part
  // has to be painted as well.
  ScrollWindow(h, 0, -20, nullptr, nullptr);
  RECT u;
  ASSERT_TRUE(GetUpdateRect(h, &u, FALSE));
  // Rows 40..60 should come from under the cover, which holds no pixels of h.
  EXPECT_EQ(u.top, 40);
  UpdateWindow(h);
  // Stops at 60, where the cover begins; the check after it makes sure that neither the scroll nor
  // the paint touched the cover.
  for (int y = 5; y < 60; y += 10) EXPECT_EQ(ScreenPixel(50, y), rowColour((y + top) / 10)) << y;
  EXPECT_EQ(ScreenPixel(50, 70), kBlue);
  (void)cover;
}

}  // namespace
