#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>

#include "gdi/display.h"
#include "test_support.h"

// The screen starts as the bare desktop, before any window has been shown
// or closed, so snapshots of a fresh program never show a black backdrop.
TEST(Desktop, ScreenStartsInTheDesktopColour) {
  w16test::TestContext t;
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
  for (POINT p : {POINT{0, 0}, POINT{799, 599}, POINT{400, 300}})
    EXPECT_EQ(w16::gdi::ScreenPixel(p.x, p.y), GetSysColor(COLOR_BACKGROUND)) << p.x << "," << p.y;
}

// The stop icon is the stop sign: a red octagon, its corners cut, with
// white letters across it.
TEST(Desktop, TheStopIconIsARedOctagonWithWhiteLetters) {
  w16test::TestContext t;
  HDC hdc = GetDC(0);
  ASSERT_TRUE(DrawIcon(hdc, 100, 100, LoadIcon(0, IDI_HAND)));
  ReleaseDC(0, hdc);
  const COLORREF desktop = GetSysColor(COLOR_BACKGROUND), red = RGB(255, 0, 0), white = RGB(255, 255, 255);
  for (POINT corner : {POINT{102, 102}, POINT{129, 102}, POINT{102, 129}, POINT{129, 129}})
    EXPECT_EQ(w16::gdi::ScreenPixel(corner.x, corner.y), desktop) << corner.x << "," << corner.y;
  for (POINT edge : {POINT{103, 116}, POINT{116, 103}, POINT{128, 116}, POINT{116, 128}})
    EXPECT_EQ(w16::gdi::ScreenPixel(edge.x, edge.y), red) << edge.x << "," << edge.y;
  // Its sides are straight: the outline runs along the whole top and left.
  for (POINT side : {POINT{111, 101}, POINT{120, 101}, POINT{101, 111}, POINT{101, 120}})
    EXPECT_EQ(w16::gdi::ScreenPixel(side.x, side.y), RGB(0, 0, 0)) << side.x << "," << side.y;
  int letters = 0, left = 132, right = 0, top = 132, bottom = 0;
  for (int y = 100; y < 132; ++y)
    for (int x = 100; x < 132; ++x)
      if (w16::gdi::ScreenPixel(x, y) == white) {
        ++letters;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  EXPECT_GT(letters, 20);
  EXPECT_GT(right - left, 16);                                           // a word, not a glyph
  EXPECT_LT(letters * 10, (right - left + 1) * (bottom - top + 1) * 7);  // letters, not a bar
}
