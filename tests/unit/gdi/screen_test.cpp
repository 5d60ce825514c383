// The screen-text record, scrolling screen areas and PNG output.
#include <png.h>

#include <cstdio>
#include <vector>

#include "gdi_fixture.h"

using namespace gditest;
using w16::gdi::Region;
using w16::gdi::ScreenText;

namespace {

class Screen : public GdiTest {};

TEST_F(Screen, TextRunsAreRecordedUntilSomethingCoversThem) {
  Clear();
  TextOut(hdc_, 10, 20, "Hello", 5);
  TextOut(hdc_, 10, 60, "World", 5);
  auto runs = ScreenText();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].text, "Hello");
  EXPECT_EQ(runs[0].hwnd, kWindow);
  EXPECT_EQ(runs[0].x, 10);
  EXPECT_EQ(runs[0].y, 20);
  SIZE sz;
  GetTextExtentPoint(hdc_, "Hello", 5, &sz);
  EXPECT_EQ(runs[0].rect.right - runs[0].rect.left, sz.cx);
  EXPECT_EQ(runs[0].rect.bottom - runs[0].rect.top, sz.cy);

  // Exclusive-or drawing leaves the run; opaque drawing over part removes it.
  RECT part{12, 22, 14, 24};
  InvertRect(hdc_, &part);
  DrawFocusRect(hdc_, &part);
  EXPECT_EQ(ScreenText().size(), 2u);
  Fill(part, RGB(0, 0, 0));
  runs = ScreenText();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].text, "World");

  // Text over text replaces it, even drawn transparently.
  SetBkMode(hdc_, TRANSPARENT);
  TextOut(hdc_, 12, 62, "Again", 5);
  runs = ScreenText();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].text, "Again");

  // Text drawn where the window is not visible is not recorded.
  HDC hidden = w16::gdi::CreateDisplayDC(0x55, 0, 0, Region());
  TextOut(hidden, 0, 0, "Hidden", 6);
  EXPECT_EQ(ScreenText().size(), 1u);
  w16::gdi::DeleteDisplayDC(hidden);
  w16::gdi::ForgetScreenText(kWindow);
  EXPECT_TRUE(ScreenText().empty());
}

// A window painting beneath another (its visible region has a hole where
// the upper one lies) draws over only what it can reach: the upper
// window's text stays on record, its own covered text does not.
TEST_F(Screen, DrawingBeneathAnotherWindowKeepsItsText) {
  Clear();
  Region lowerVisible(0, 0, 300, 200);
  lowerVisible.subtract(RECT{100, 50, 200, 100});
  HDC lower = w16::gdi::CreateDisplayDC(0x61, 0, 0, lowerVisible);
  HDC upper = w16::gdi::CreateDisplayDC(0x62, 100, 50, Region(100, 50, 200, 100));
  TextOut(lower, 10, 60, "Beneath", 7);
  TextOut(upper, 5, 5, "Above", 5);
  ASSERT_EQ(ScreenText().size(), 2u);
  RECT all{0, 0, 300, 200};
  HBRUSH b = CreateSolidBrush(RGB(0, 128, 0));
  FillRect(lower, &all, b);
  DeleteObject(b);
  auto runs = ScreenText();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].text, "Above");
  // A lower line of text that passes under the upper window replaces
  // nothing of it either.
  TextOut(lower, 50, 55, "A long line that runs under the upper window", 44);
  runs = ScreenText();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].text, "Above");
  w16::gdi::DeleteDisplayDC(lower);
  w16::gdi::DeleteDisplayDC(upper);
}

TEST_F(Screen, ScrollingMovesPixelsAndTheRunsThatMoveWhole) {
  Clear();
  RECT area{0, 0, 100, 100};
  TextOut(hdc_, 5, 5, "Top", 3);
  TextOut(hdc_, 5, 40, "Middle", 6);
  SetPixel(hdc_, 80, 50, RGB(255, 0, 0));
  std::uint64_t gen = w16::gdi::Screen().generation;
  w16::gdi::ScrollScreenArea(area, 0, -20, Region(area));
  EXPECT_GT(w16::gdi::Screen().generation, gen);
  EXPECT_EQ(Px(80, 30), RGB(255, 0, 0));
  EXPECT_EQ(Px(150, 30), RGB(255, 255, 255));  // outside the area: untouched
  auto runs = ScreenText();
  ASSERT_EQ(runs.size(), 1u);  // "Top" left the area
  EXPECT_EQ(runs[0].text, "Middle");
  EXPECT_EQ(runs[0].y, 20);
  EXPECT_EQ(runs[0].rect.top, 20);
  // Pixels outside the clip stay where they are.
  SetPixel(hdc_, 10, 90, RGB(0, 0, 255));
  w16::gdi::ScrollScreenArea(area, 5, 0, Region(0, 0, 100, 50));
  EXPECT_EQ(Px(10, 90), RGB(0, 0, 255));
  EXPECT_EQ(Px(15, 90), RGB(255, 255, 255));
  EXPECT_EQ(Px(85, 30), RGB(255, 0, 0));
}

TEST_F(Screen, PngHoldsTheScreenPixels) {
  Clear(RGB(1, 2, 3));
  Fill(RECT{4, 5, 9, 7}, RGB(250, 100, 50));
  w16test::TempDir dir;
  std::string path = dir / "shot.png";
  ASSERT_TRUE(w16::gdi::WritePng(path, RECT{2, 3, 12, 9}));
  FILE* f = fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, f);
  png_read_info(png, info);
  ASSERT_EQ(png_get_image_width(png, info), 10u);
  ASSERT_EQ(png_get_image_height(png, info), 6u);
  ASSERT_EQ(png_get_color_type(png, info), PNG_COLOR_TYPE_RGB);
  std::vector<png_byte> row(png_get_rowbytes(png, info));
  for (int y = 0; y < 6; ++y) {
    png_read_row(png, row.data(), nullptr);
    for (int x = 0; x < 10; ++x) {
      COLORREF want = Px(2 + x, 3 + y);
      EXPECT_EQ(RGB(row[size_t(x) * 3], row[size_t(x) * 3 + 1], row[size_t(x) * 3 + 2]), want) << x << "," << y;
    }
  }
  png_destroy_read_struct(&png, &info, nullptr);
  fclose(f);
  EXPECT_FALSE(w16::gdi::WritePng(dir / "missing/dir/x.png"));
  EXPECT_FALSE(w16::gdi::WritePng(dir / "empty.png", RECT{500, 500, 600, 600}));
}

}  // namespace
