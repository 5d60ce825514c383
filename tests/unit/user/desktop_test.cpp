#include <gtest/gtest.h>
#include <windows.h>

#include "gdi/gdi_internal.h"
#include "test_support.h"

// The screen starts as the bare desktop, before any window has been shown
// or closed, so snapshots of a fresh program never show a black backdrop.
TEST(Desktop, ScreenStartsInTheDesktopColour) {
  w16test::TestContext t;
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
  for (POINT p : {POINT{0, 0}, POINT{799, 599}, POINT{400, 300}})
    EXPECT_EQ(w16::gdi::ScreenPixel(p.x, p.y), GetSysColor(COLOR_BACKGROUND)) << p.x << "," << p.y;
}
