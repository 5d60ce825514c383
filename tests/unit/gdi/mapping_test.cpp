// Mapping modes: logical to device conversions and the origin and extent
// calls.
#include "gdi_fixture.h"

using namespace gditest;

namespace {

// Checks coordinate conversion at 96 pixels per inch, then origins and the two modes with free
// extents. Expected values are worked out by hand from viewport over window extents, and one pixel
// is drawn to show that output uses the same mapping.
class Mapping : public GdiTest {};

TEST_F(Mapping, FixedModesConvertOneInchToNinetySixPixels) {
  const struct {
    int mode;
    int perInch;
  } cases[] = {{MM_LOMETRIC, 254}, {MM_HIMETRIC, 2540}, {MM_LOENGLISH, 100}, {MM_HIENGLISH, 1000}, {MM_TWIPS, 1440}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    EXPECT_EQ(SetMapMode(hdc_, c.mode), MM_TEXT);
    EXPECT_EQ(GetMapMode(hdc_), c.mode);
    // With 254 units per inch, 254 becomes 96 and 127 becomes 48; positive y maps to negative
    // device y.
    POINT p[2] = {{c.perInch, -c.perInch}, {c.perInch / 2, c.perInch}};  // y grows upward
    ASSERT_TRUE(LPtoDP(hdc_, p, 2));
    EXPECT_EQ(p[0].x, 96);
    EXPECT_EQ(p[0].y, 96);
    EXPECT_EQ(p[1].x, 48);
    EXPECT_EQ(p[1].y, -96);
    POINT d{192, 48};
    DPtoLP(hdc_, &d, 1);
    EXPECT_EQ(d.x, 2 * c.perInch);
    EXPECT_EQ(d.y, -c.perInch / 2);
    // Extents of the fixed modes do not change.
    DWORD ext = SetWindowExt(hdc_, 5, 5);
    EXPECT_EQ(LOWORD(ext), c.perInch);
    EXPECT_EQ(LOWORD(GetWindowExt(hdc_)), c.perInch);
    // The next round expects SetMapMode to return MM_TEXT as the previous mode.
    SetMapMode(hdc_, MM_TEXT);
  }
}

TEST_F(Mapping, OriginsAndScaledModes) {
  EXPECT_EQ(SetWindowOrg(hdc_, 10, 20), (DWORD)MAKELONG(0, 0));
  EXPECT_EQ(SetViewportOrg(hdc_, 100, 50), (DWORD)MAKELONG(0, 0));
  EXPECT_EQ(GetWindowOrg(hdc_), (DWORD)MAKELONG(10, 20));
  // The window origin is subtracted and the viewport origin added: 15 - 10 + 100 = 105.
  POINT p{15, 25};
  LPtoDP(hdc_, &p, 1);
  EXPECT_EQ(p.x, 105);
  EXPECT_EQ(p.y, 55);
  // Drawing follows the mapping.
  SetPixel(hdc_, 11, 21, RGB(9, 8, 7));
  EXPECT_EQ(Px(101, 51), RGB(9, 8, 7));

  SetWindowOrg(hdc_, 0, 0);
  SetViewportOrg(hdc_, 0, 0);
  SetMapMode(hdc_, MM_ANISOTROPIC);
  SetWindowExt(hdc_, 100, 100);
  SetViewportExt(hdc_, 50, 200);
  p = POINT{40, 40};
  LPtoDP(hdc_, &p, 1);
  EXPECT_EQ(p.x, 20);
  EXPECT_EQ(p.y, 80);

  // Isotropic keeps units square: the smaller scale wins.
  SetMapMode(hdc_, MM_ISOTROPIC);
  SetWindowExt(hdc_, 100, 100);
  SetViewportExt(hdc_, 50, -200);
  // The x scale is 50/100 and the y scale 200/100, so y is cut to 50 and keeps its minus sign.
  EXPECT_EQ(GetViewportExt(hdc_), (DWORD)MAKELONG(50, -50));
  p = POINT{40, 40};
  LPtoDP(hdc_, &p, 1);
  EXPECT_EQ(p.x, 20);
  EXPECT_EQ(p.y, -20);
  EXPECT_EQ(SetViewportExt(hdc_, 0, 5), 0u);  // refused
}

}  // namespace
