// Drawing on the screen and on bitmaps: clipping of display DCs, raster
// operations, exclusive-or drawing, shapes, bitmaps and the monochrome
// display.
#include <functional>
#include <vector>

#include "gdi_fixture.h"

using namespace gditest;
using w16::gdi::Region;

namespace {

// Draws known colours through display and memory DCs, then reads pixels back and compares them
// with values worked out in the test. Screen pixels come from Px, those of memory bitmaps from
// GetPixel or GetBitmapBits. Tests that expect drawing to cancel out keep a copy of the whole
// screen, indexed by y * kW + x. Objects selected into a DC are taken out before their final
// deletion, because DeleteObject refuses one that is still selected. A second fixture repeats the
// setup with a black and white screen.
class Raster : public GdiTest {};

TEST_F(Raster, DisplayDCDrawsOnlyInsideItsVisibleRegionAndClip) {
  Clear(RGB(0, 0, 0));
  // A window at (20,10) whose visible region is an L: its rectangle minus a
  // window above it covering the lower right.
  Region vis(20, 10, 80, 60);
  // Leaves columns 20 to 79 for rows 10 to 34, but only columns 20 to 49 for rows 35 to 59.
  vis.subtract(RECT{50, 35, 80, 60});
  HDC dc = w16::gdi::CreateDisplayDC(0x77, 20, 10, vis);
  EXPECT_EQ(w16::gdi::DisplayDCWindow(dc), 0x77);
  EXPECT_EQ(w16::gdi::DisplayDCWindow(hdc_), kWindow);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  // Far larger than the screen, so the regions alone decide which pixels are painted.
  RECT all{-100, -100, 300, 300};
  FillRect(dc, &all, red);
  EXPECT_EQ(Px(20, 10), RGB(255, 0, 0));  // logical (0,0)
  // Last column of the window and last row above the covered part, since right and bottom edges
  // are exclusive.
  EXPECT_EQ(Px(79, 34), RGB(255, 0, 0));
  EXPECT_EQ(Px(60, 40), RGB(0, 0, 0));  // covered by the other window
  EXPECT_EQ(Px(19, 10), RGB(0, 0, 0));  // outside the window
  EXPECT_EQ(Px(20, 60), RGB(0, 0, 0));

  // A clip region narrows it further; logical coordinates.
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  EXPECT_EQ(IntersectClipRect(dc, 0, 0, 10, 10), SIMPLEREGION);
  // Taking the corner out of the 10 by 10 square leaves an L, which one rectangle can't describe,
  // hence COMPLEXREGION.
  EXPECT_EQ(ExcludeClipRect(dc, 0, 0, 5, 5), COMPLEXREGION);
  FillRect(dc, &all, blue);
  // Still red from the first fill: logical (2,2) lies in the excluded corner. Of the next two,
  // (7,2) is inside the clip and (12,2) is beyond its right edge.
  EXPECT_EQ(Px(20 + 2, 10 + 2), RGB(255, 0, 0));
  EXPECT_EQ(Px(20 + 7, 10 + 2), RGB(0, 0, 255));
  EXPECT_EQ(Px(20 + 12, 10 + 2), RGB(255, 0, 0));
  RECT box;
  EXPECT_EQ(GetClipBox(dc, &box), COMPLEXREGION);
  // The box is in logical coordinates; on the screen the same clip runs from column 20 to 30.
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.right, 10);
  EXPECT_TRUE(PtVisible(dc, 7, 2));
  EXPECT_FALSE(PtVisible(dc, 2, 2));

  // Moving the DC keeps its clip region relative to the window.
  SelectClipRgn(dc, 0);
  HRGN r = CreateRectRgn(0, 0, 4, 4);
  EXPECT_EQ(SelectClipRgn(dc, r), SIMPLEREGION);
  // The clip 0 to 4 now starts at screen column 100, so 103 is painted and 104 is not.
  w16::gdi::SetDisplayDCRegion(dc, 100, 80, Region(100, 80, 160, 120));
  FillRect(dc, &all, blue);
  EXPECT_EQ(Px(103, 83), RGB(0, 0, 255));
  EXPECT_EQ(Px(104, 83), RGB(0, 0, 0));
  w16::gdi::DeleteDisplayDC(dc);
  for (HGDIOBJ h : {(HGDIOBJ)red, (HGDIOBJ)blue, (HGDIOBJ)r}) EXPECT_TRUE(DeleteObject(h));
}

TEST_F(Raster, FocusRectangleTwiceRestoresEveryPixel) {
  Clear(RGB(255, 255, 255));
  Fill(RECT{10, 10, 40, 30}, RGB(0, 128, 255));
  SetPixel(hdc_, 12, 20, RGB(200, 10, 10));
  std::vector<COLORREF> before;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) before.push_back(Px(x, y));
  RECT f{5, 8, 45, 33};
  DrawFocusRect(hdc_, &f);
  int changed = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) changed += Px(x, y) != before[size_t(y * kW + x)];
  // The frame is 40 by 25, or 126 pixels if solid; a dotted one changes about half of them, so 40
  // leaves slack without accepting a call that draws almost nothing.
  EXPECT_GT(changed, 40);
  // The filled rectangle begins at column 10, so a box starting at 5 can only come from the frame.
  EXPECT_EQ(InkBox(RECT{0, 0, kW, kH}, RGB(255, 255, 255)).left, 5);  // frame on the left edge
  DrawFocusRect(hdc_, &f);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) ASSERT_EQ(Px(x, y), before[size_t(y * kW + x)]) << x << "," << y;
}

// Each raster operation on one pixel: destination D, source S, brush P.
struct RopCase {
  const char* name;
  DWORD rop;
  // Works on the whole colour at once, because raster operations treat each bit on its own. Bits
  // above the low 24 may be set and are masked off by the caller.
  std::function<DWORD(DWORD p, DWORD s, DWORD d)> expect;
};

TEST_F(Raster, EveryNamedRasterOperationOnOnePixel) {
  const RopCase cases[] = {
      {"SRCCOPY", SRCCOPY, [](DWORD, DWORD s, DWORD) { return s; }},
      {"SRCPAINT", SRCPAINT, [](DWORD, DWORD s, DWORD d) { return s | d; }},
      {"SRCAND", SRCAND, [](DWORD, DWORD s, DWORD d) { return s & d; }},
      {"SRCINVERT", SRCINVERT, [](DWORD, DWORD s, DWORD d) { return s ^ d; }},
      {"SRCERASE", SRCERASE, [](DWORD, DWORD s, DWORD d) { return s & ~d; }},
      {"NOTSRCCOPY", NOTSRCCOPY, [](DWORD, DWORD s, DWORD) { return ~s; }},
      {"NOTSRCERASE", NOTSRCERASE, [](DWORD, DWORD s, DWORD d) { return ~(s | d); }},
      {"MERGECOPY", MERGECOPY, [](DWORD p, DWORD s, DWORD) { return p & s; }},
      {"MERGEPAINT", MERGEPAINT, [](DWORD, DWORD s, DWORD d) { return ~s | d; }},
      {"PATCOPY", PATCOPY, [](DWORD p, DWORD, DWORD) { return p; }},
      {"PATPAINT", PATPAINT, [](DWORD p, DWORD s, DWORD d) { return p | ~s | d; }},
      {"PATINVERT", PATINVERT, [](DWORD p, DWORD, DWORD d) { return p ^ d; }},
      {"DSTINVERT", DSTINVERT, [](DWORD, DWORD, DWORD d) { return ~d; }},
      {"BLACKNESS", BLACKNESS, [](DWORD, DWORD, DWORD) { return DWORD(0); }},
      {"WHITENESS", WHITENESS, [](DWORD, DWORD, DWORD) { return DWORD(0xFFFFFF); }},
      // An unnamed one, P & ~(S | D) (truth table 0x10), run from its index.
      {"0x10", 0x00100000, [](DWORD p, DWORD s, DWORD d) { return p & ~(s | d); }},
      {"0xE2", 0x00E20000, [](DWORD p, DWORD s, DWORD d) { return (s & p) | (~s & d); }},
  };
  // The red bytes 0xF0, 0xCC and 0xAA run through all eight combinations of brush, source and
  // destination bits, so the red result equals the operation's truth table. For P & ~(S | D) that
  // is 0xF0 & 0x11 = 0x10, and for SRCPAINT 0xCC | 0xAA = 0xEE.
  const COLORREF P = RGB(0xF0, 0x3C, 0x55), S = RGB(0xCC, 0x0F, 0xA5), D = RGB(0xAA, 0x66, 0x33);
  HDC src = CreateCompatibleDC(hdc_), dst = CreateCompatibleDC(hdc_);
  HBITMAP sb = CreateCompatibleBitmap(hdc_, 1, 1), db = CreateCompatibleBitmap(hdc_, 1, 1);
  // The previous bitmaps are kept so that sb and db can be taken out again and deleted.
  HGDIOBJ oldS = SelectObject(src, sb), oldD = SelectObject(dst, db);
  EXPECT_NE(oldS, 0);
  SetPixel(src, 0, 0, S);
  HBRUSH brush = CreateSolidBrush(P);
  // The brush goes into the destination DC, which is where BitBlt takes its pattern from.
  SelectObject(dst, brush);
  for (const RopCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The last operation overwrote this pixel, so it is set anew; the source pixel is only read
    // and needs setting once.
    SetPixel(dst, 0, 0, D);
    ASSERT_TRUE(BitBlt(dst, 0, 0, 1, 1, src, 0, 0, c.rop));
    // Complements such as ~s also set the top byte, which is not part of the colour.
    EXPECT_EQ(GetPixel(dst, 0, 0), c.expect(P, S, D) & 0xFFFFFF);
  }
  SelectObject(dst, GetStockObject(WHITE_BRUSH));
  SelectObject(src, oldS);
  SelectObject(dst, oldD);
  for (HGDIOBJ h : {(HGDIOBJ)sb, (HGDIOBJ)db, (HGDIOBJ)brush}) EXPECT_TRUE(DeleteObject(h));
  DeleteDC(src);
  DeleteDC(dst);
}

TEST_F(Raster, PenRasterOperations) {
  const COLORREF pen = RGB(0x0F, 0xF0, 0x3C), d = RGB(0x55, 0xAA, 0x99);
  // The expected value combines pen and old pixel bit by bit: for R2_XORPEN the red byte is 0x0F ^
  // 0x55 = 0x5A.
  struct Case {
    int r2;
    DWORD expect;
  } cases[] = {{R2_COPYPEN, pen},     {R2_NOT, ~d & 0xFFFFFF},
               {R2_XORPEN, pen ^ d},  {R2_MERGEPEN, pen | d},
               {R2_MASKPEN, pen & d}, {R2_NOTCOPYPEN, ~pen & 0xFFFFFF},
               {R2_NOP, d},           {R2_BLACK, 0},
               {R2_WHITE, 0xFFFFFF},  {R2_MASKPENNOT, pen & ~d & 0xFFFFFF}};
  HPEN hp = CreatePen(PS_SOLID, 1, pen);
  HGDIOBJ old = SelectObject(hdc_, hp);
  // A new display DC starts with the stock black pen.
  EXPECT_EQ(old, GetStockObject(BLACK_PEN));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.r2);
    // The mode of the previous case is still set here, so this relies on SetPixel storing the
    // colour as it is, whatever the drawing mode.
    SetPixel(hdc_, 5, 5, d);
    SetPixel(hdc_, 6, 5, d);
    SetROP2(hdc_, c.r2);
    MoveTo(hdc_, 5, 5);
    LineTo(hdc_, 6, 5);  // one pixel: the end point is not drawn
    EXPECT_EQ(Px(5, 5), c.expect);
    // The neighbour is checked because a line that included its end point would change it.
    EXPECT_EQ(Px(6, 5), d);
  }
  SetROP2(hdc_, R2_COPYPEN);
  SelectObject(hdc_, old);
  EXPECT_TRUE(DeleteObject(hp));
}

TEST_F(Raster, XorLinesAndShapesUndoThemselves) {
  Clear(RGB(30, 60, 90));
  Fill(RECT{40, 40, 90, 80}, RGB(250, 200, 10));
  std::vector<COLORREF> before;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) before.push_back(Px(x, y));
  // R2_NOT ignores the pen and brush colours and inverts what is there: a red value of 30 becomes
  // 225 and then 30 again.
  SetROP2(hdc_, R2_NOT);
  POINT tri[3] = {{10, 10}, {100, 30}, {50, 100}};
  // Shapes may overlap within a pass. A pixel inverted n times in the first pass is inverted n
  // times in the second, and 2n inversions restore it, provided both passes touch the same pixels.
  for (int pass = 0; pass < 2; ++pass) {
    MoveTo(hdc_, 0, 0);
    LineTo(hdc_, 150, 77);
    Rectangle(hdc_, 20, 20, 70, 60);
    Ellipse(hdc_, 60, 10, 140, 90);
    RoundRect(hdc_, 5, 70, 60, 115, 12, 12);
    Polygon(hdc_, tri, 3);
  }
  SetROP2(hdc_, R2_COPYPEN);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) ASSERT_EQ(Px(x, y), before[size_t(y * kW + x)]) << x << "," << y;
}

TEST_F(Raster, RectangleAndEllipseStayInsideTheirBounds) {
  Clear(RGB(255, 255, 255));
  HBRUSH fill = CreateSolidBrush(RGB(0, 255, 0));
  HGDIOBJ oldBrush = SelectObject(hdc_, fill);
  Rectangle(hdc_, 10, 10, 30, 20);
  EXPECT_EQ(Px(10, 10), RGB(0, 0, 0));  // border
  // The right and bottom bounds are exclusive, so the border's last pixel is (29,19) and (30,20)
  // stays white.
  EXPECT_EQ(Px(29, 19), RGB(0, 0, 0));
  EXPECT_EQ(Px(30, 20), RGB(255, 255, 255));
  EXPECT_EQ(Px(15, 15), RGB(0, 255, 0));  // interior
  Ellipse(hdc_, 50, 10, 90, 40);
  // The searched area is 5 pixels wider on all sides, so ink outside the bounds would enlarge the
  // box and fail the checks.
  RECT box = InkBox(RECT{45, 5, 95, 45}, RGB(255, 255, 255));
  EXPECT_EQ(box.left, 50);
  EXPECT_EQ(box.top, 10);
  EXPECT_EQ(box.right, 90);
  EXPECT_EQ(box.bottom, 40);
  EXPECT_EQ(Px(70, 25), RGB(0, 255, 0));
  EXPECT_EQ(Px(51, 11), RGB(255, 255, 255));  // outside the curve
  // Without a pen the filled area loses its right column and bottom row.
  SelectObject(hdc_, GetStockObject(NULL_PEN));
  Rectangle(hdc_, 100, 10, 110, 20);
  // Column 108 is the last one filled; with a pen the border would have taken 109.
  EXPECT_EQ(Px(108, 18), RGB(0, 255, 0));
  EXPECT_EQ(Px(109, 18), RGB(255, 255, 255));
  SelectObject(hdc_, GetStockObject(BLACK_PEN));
  SelectObject(hdc_, oldBrush);
  EXPECT_TRUE(DeleteObject(fill));
}

TEST_F(Raster, MonochromeAndColourBitmapsConvertByTheDCColours) {
  // A 2x1 monochrome bitmap: white, black (bits 10xxxxxx, row padded to 2 bytes).
  const BYTE bits[2] = {0x80, 0x00};
  HBITMAP mono = CreateBitmap(2, 1, 1, 1, bits);
  BITMAP bm;
  ASSERT_EQ(GetObject(mono, sizeof bm, &bm), (int)sizeof bm);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  EXPECT_EQ(bm.bmWidthBytes, 2);
  HDC mdc = CreateCompatibleDC(hdc_);
  HGDIOBJ old = SelectObject(mdc, mono);
  // Set on the screen DC, the destination of this copy, since its colours replace the two bitmap
  // values.
  SetTextColor(hdc_, RGB(200, 0, 0));
  SetBkColor(hdc_, RGB(0, 0, 200));
  BitBlt(hdc_, 0, 0, 2, 1, mdc, 0, 0, SRCCOPY);
  EXPECT_EQ(Px(0, 0), RGB(0, 0, 200));  // white -> background colour
  EXPECT_EQ(Px(1, 0), RGB(200, 0, 0));  // black -> text colour

  // Colour to monochrome: the source's background colour becomes white.
  Fill(RECT{0, 0, 2, 1}, RGB(10, 20, 30));
  // Not the background colour, so it must turn black; the conversion looks for an exact match and
  // not for brightness, as both colours are dark.
  SetPixel(hdc_, 1, 0, RGB(7, 7, 7));
  // This time the screen DC is the source, and its background colour decides which pixels become
  // white.
  SetBkColor(hdc_, RGB(10, 20, 30));
  BitBlt(mdc, 0, 0, 2, 1, hdc_, 0, 0, SRCCOPY);
  BYTE out[2] = {0xFF, 0xFF};
  EXPECT_EQ(GetBitmapBits(mono, 2, out), 2);
  // Only the top two bits belong to the 2 pixel row, the rest is padding. White then black gives
  // 10, which is 0x80 under the mask.
  EXPECT_EQ(out[0] & 0xC0, 0x80);

  // A compatible bitmap of a fresh memory DC is monochrome too.
  HDC fresh = CreateCompatibleDC(0);
  HBITMAP compat = CreateCompatibleBitmap(fresh, 8, 8);
  GetObject(compat, sizeof bm, &bm);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  HBITMAP colour = CreateCompatibleBitmap(hdc_, 8, 8);
  GetObject(colour, sizeof bm, &bm);
  EXPECT_EQ(bm.bmBitsPixel, 32);
  // Eight pixels of 4 bytes make 32 bytes a row.
  EXPECT_EQ(bm.bmWidthBytes, 32);

  // A bitmap is in one DC at a time and is not deleted while selected.
  EXPECT_EQ(SelectObject(fresh, mono), 0);
  EXPECT_FALSE(DeleteObject(mono));
  SelectObject(mdc, old);
  EXPECT_TRUE(DeleteObject(mono));
  DeleteDC(mdc);
  DeleteDC(fresh);
  EXPECT_TRUE(DeleteObject(compat));
  EXPECT_TRUE(DeleteObject(colour));
}

TEST_F(Raster, BitmapBitsRoundTripAndStretch) {
  // 32-bit bits: blue, green, red, 0 per pixel.
  const BYTE bits[2 * 2 * 4] = {0,   0, 255, 0, 0,   255, 0,   0,   // red, green
                                255, 0, 0,   0, 255, 255, 255, 0};  // blue, white
  HBITMAP bmp = CreateBitmap(2, 2, 1, 32, bits);
  BYTE back[16] = {};
  EXPECT_EQ(GetBitmapBits(bmp, sizeof back, back), 16);
  // The bytes come back in the order they were given, including the unused fourth byte of a pixel.
  EXPECT_EQ(0, memcmp(bits, back, 16));
  HDC mdc = CreateCompatibleDC(hdc_);
  HGDIOBJ old = SelectObject(mdc, bmp);
  EXPECT_EQ(GetPixel(mdc, 1, 0), RGB(0, 255, 0));
  Clear();
  // Doubling both sizes turns a source pixel into a 2 by 2 block, so screen offset (3,1) shows
  // source pixel (1,0), found as want[y / 2][x / 2].
  StretchBlt(hdc_, 10, 10, 4, 4, mdc, 0, 0, 2, 2, SRCCOPY);
  const COLORREF want[2][2] = {{RGB(255, 0, 0), RGB(0, 255, 0)}, {RGB(0, 0, 255), RGB(255, 255, 255)}};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(Px(10 + x, 10 + y), want[y / 2][x / 2]) << x << "," << y;
  // Mirrored by a negative width.
  StretchBlt(hdc_, 20, 10, 2, 2, mdc, 1, 0, -2, 2, SRCCOPY);
  // The source starts at column 1 and runs left, so green from column 1 comes before red from
  // column 0.
  EXPECT_EQ(Px(20, 10), RGB(0, 255, 0));
  EXPECT_EQ(Px(21, 10), RGB(255, 0, 0));
  SelectObject(mdc, old);
  DeleteDC(mdc);
  EXPECT_TRUE(DeleteObject(bmp));
}

TEST_F(Raster, OverlappingScreenBlitCopiesTheOriginalPixels) {
  Clear();
  // Ten different reds, 0 to 180, so a pixel copied from the wrong place is noticed.
  for (int x = 0; x < 10; ++x) SetPixel(hdc_, 10 + x, 10, RGB(x * 20, 0, 0));
  // Source columns 10 to 19 overlap destination 13 to 22. A plain copy from left to right would
  // overwrite column 13 before reading it, and column 16 would end up with red 0 instead of 60.
  BitBlt(hdc_, 13, 10, 10, 1, hdc_, 10, 10, SRCCOPY);
  for (int x = 0; x < 10; ++x) EXPECT_EQ(Px(13 + x, 10), RGB(x * 20, 0, 0)) << x;
}

TEST_F(Raster, ObjectsSaveDCAndStockObjects) {
  HPEN pen = CreatePen(PS_DASH, 1, RGB(1, 2, 3));
  LOGPEN lp;
  ASSERT_EQ(GetObject(pen, sizeof lp, &lp), (int)sizeof lp);
  EXPECT_EQ(lp.lopnStyle, PS_DASH);
  EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));
  HBRUSH hatch = CreateHatchBrush(HS_CROSS, RGB(9, 9, 9));
  LOGBRUSH lb;
  GetObject(hatch, sizeof lb, &lb);
  EXPECT_EQ(lb.lbStyle, BS_HATCHED);
  EXPECT_EQ(lb.lbHatch, HS_CROSS);
  // Neither 99 as a hatch style nor 17 as a stock index is valid, and both give 0 instead of an
  // object.
  EXPECT_EQ(CreateHatchBrush(99, 0), 0);
  EXPECT_EQ(GetStockObject(17), 0);
  EXPECT_NE(GetStockObject(WHITE_BRUSH), GetStockObject(BLACK_BRUSH));
  EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_BRUSH)));  // ignored
  EXPECT_TRUE(IsGDIObject(GetStockObject(WHITE_BRUSH)));

  int saved = SaveDC(hdc_);
  // SaveDC returns the depth of the saved state, counted from 1, which RestoreDC accepts later.
  EXPECT_EQ(saved, 1);
  SelectObject(hdc_, pen);
  SetTextColor(hdc_, RGB(5, 5, 5));
  SetMapMode(hdc_, MM_LOMETRIC);
  // The second state holds the pen, the text colour and the metric mode, but still the white
  // brush.
  EXPECT_EQ(SaveDC(hdc_), 2);
  SelectObject(hdc_, hatch);
  EXPECT_FALSE(DeleteObject(pen));  // still selected
  // A negative number counts back from the latest state, so this undoes only the hatch brush.
  EXPECT_TRUE(RestoreDC(hdc_, -1));
  // SelectObject returns the brush it replaces, which shows that the white one had come back.
  EXPECT_EQ(SelectObject(hdc_, GetStockObject(BLACK_BRUSH)), GetStockObject(WHITE_BRUSH));
  // Returns to the first state, from before the pen, text colour and mapping mode were changed.
  EXPECT_TRUE(RestoreDC(hdc_, saved));
  EXPECT_EQ(GetTextColor(hdc_), RGB(0, 0, 0));
  EXPECT_EQ(GetMapMode(hdc_), MM_TEXT);
  EXPECT_FALSE(RestoreDC(hdc_, 1));  // nothing left
  // Works now because no DC holds the pen any more, unlike in the refused attempt above.
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_TRUE(DeleteObject(hatch));
}

TEST_F(Raster, DeviceCaps) {
  EXPECT_EQ(GetDeviceCaps(hdc_, HORZRES), kW);
  EXPECT_EQ(GetDeviceCaps(hdc_, VERTRES), kH);
  // The display reports 16 colours even though bitmaps compatible with it have 32 bits per pixel,
  // so neither figure can be derived from the other.
  EXPECT_EQ(GetDeviceCaps(hdc_, NUMCOLORS), 16);
  EXPECT_EQ(GetDeviceCaps(hdc_, LOGPIXELSX), 96);
  EXPECT_EQ(GetDeviceCaps(hdc_, LOGPIXELSY), 96);
  EXPECT_TRUE(GetDeviceCaps(hdc_, RASTERCAPS) & RC_BITBLT);
  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  ASSERT_NE(screen, 0);
  EXPECT_EQ(GetDeviceCaps(screen, HORZRES), kW);
  // Only the device name differs from the call above, and no DC is made for it.
  EXPECT_EQ(CreateDC("PRINTER", nullptr, nullptr, nullptr), 0);
  DeleteDC(screen);
}

class Monochrome : public GdiTest {
 protected:
  // The flag reaches the screen options before the context is built, so the display is monochrome
  // from the start.
  Monochrome() : GdiTest(true) {}
};

TEST_F(Monochrome, EveryColourDrawnOnTheScreenIsBlackOrWhite) {
  EXPECT_EQ(GetDeviceCaps(hdc_, NUMCOLORS), 2);
  // The greys place the limit above 128 and no higher than 192. Red 200 still turns black, so the
  // strongest channel alone doesn't decide.
  const struct {
    COLORREF in, out;
  } cases[] = {{RGB(255, 255, 0), RGB(255, 255, 255)},
               {RGB(200, 0, 0), RGB(0, 0, 0)},
               {RGB(192, 192, 192), RGB(255, 255, 255)},
               {RGB(128, 128, 128), RGB(0, 0, 0)},
               {RGB(0, 0, 128), RGB(0, 0, 0)}};
  for (const auto& c : cases) {
    Fill(RECT{0, 0, 10, 10}, c.in);
    EXPECT_EQ(Px(5, 5), c.out);
    // Filling and setting a single pixel are checked separately, since both must reduce the
    // colour.
    SetPixel(hdc_, 20, 20, c.in);
    EXPECT_EQ(Px(20, 20), c.out);
  }
  // A colour bitmap shown on the screen.
  const BYTE bits[8] = {0, 0, 220, 0, 240, 240, 240, 0};  // dark red, light grey
  HBITMAP bmp = CreateBitmap(2, 1, 1, 32, bits);
  HDC mdc = CreateCompatibleDC(hdc_);
  HGDIOBJ old = SelectObject(mdc, bmp);
  // The bitmap itself holds full colours; they are reduced when copied to the screen.
  BitBlt(hdc_, 30, 30, 2, 1, mdc, 0, 0, SRCCOPY);
  EXPECT_EQ(Px(30, 30), RGB(0, 0, 0));
  EXPECT_EQ(Px(31, 30), RGB(255, 255, 255));
  SelectObject(mdc, old);
  DeleteDC(mdc);
  DeleteObject(bmp);
}

}  // namespace
