// A small screen and a display DC over all of it, for the GDI tests.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "gdi/display.h"
#include "test_support.h"

namespace gditest {

// Gives the GDI tests a 160 by 120 screen with a display DC covering all of it, plus helpers to
// paint areas and read pixels back. The context is built from the screen options before the DC is
// created, and the helpers read the screen itself, not the DC, so clipping of a DC can't hide a
// stray pixel.
constexpr int kW = 160, kH = 120;
constexpr HWND kWindow = 0x0042;

inline w16::Options ScreenOptions(bool monochrome = false) {
  w16::Options o;
  o.screenWidth = kW;
  o.screenHeight = kH;
  o.monochrome = monochrome;
  o.memoryFileSystem = true;
  return o;
}

class GdiTest : public ::testing::Test {
 protected:
  explicit GdiTest(bool monochrome = false) : ctx_(ScreenOptions(monochrome)) {
    hdc_ = w16::gdi::CreateDisplayDC(kWindow, 0, 0, w16::gdi::Region(0, 0, kW, kH));
  }
  // This body runs before ctx_ is destroyed, so the DC goes while its context still exists.
  ~GdiTest() override { w16::gdi::DeleteDisplayDC(hdc_); }

  void Fill(const RECT& r, COLORREF c) {
    HBRUSH b = CreateSolidBrush(c);
    FillRect(hdc_, &r, b);
    DeleteObject(b);
  }
  void Clear(COLORREF c = RGB(255, 255, 255)) { Fill(RECT{0, 0, kW, kH}, c); }
  static COLORREF Px(int x, int y) { return w16::gdi::ScreenPixel(x, y); }

  // Bounding box of the pixels in `area` that differ from `bg` (empty when none).
  static RECT InkBox(const RECT& area, COLORREF bg) {
    // Starts inside out so that the first differing pixel sets all four sides; if none is found,
    // left stays at or beyond right.
    RECT box{area.right, area.bottom, area.left, area.top};
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x)
        if (Px(x, y) != bg) {
          box.left = std::min(box.left, (int)x);
          box.top = std::min(box.top, (int)y);
          box.right = std::max(box.right, (int)x + 1);
          box.bottom = std::max(box.bottom, (int)y + 1);
        }
    if (box.left >= box.right) box = RECT{0, 0, 0, 0};
    return box;
  }

  w16test::TestContext ctx_;
  HDC hdc_ = 0;
};

}  // namespace gditest
