// The realized-font cache: instances are shared by equal fonts, sizes of a
// shared face don't disturb each other, and a font object follows the
// device height it is drawn at.
#include <cstring>
#include <vector>

#include "gdi/gdi_state.h"
#include "gdi_fixture.h"

using namespace gditest;

namespace {

class FontCache : public GdiTest {
 protected:
  HFONT Font(int height, const char* face) {
    return CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, face);
  }
  // The screen after drawing `s` with `font` on a white screen.
  std::vector<COLORREF> Drawn(HFONT font, const char* s) {
    Clear();
    HGDIOBJ old = SelectObject(hdc_, font);
    TextOut(hdc_, 3, 5, s, int(strlen(s)));
    SelectObject(hdc_, old);
    std::vector<COLORREF> px;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) px.push_back(Px(x, y));
    return px;
  }
  w16::gdi::FontInstance* Realized(HFONT font) {
    HGDIOBJ old = SelectObject(hdc_, font);
    w16::gdi::FontInstance* f = w16::gdi::RealizeFont(*w16::gdi::FindDC(hdc_));
    SelectObject(hdc_, old);
    return f;
  }
};

TEST_F(FontCache, SizesOfOneFaceDrawAsIfAlone) {
  // A scalable face (the raster faces have a face per strike).
  const char* s = "Wag 0123 &%@ \xe9\xfc";
  HFONT first = Font(-11, "Arial");
  std::vector<COLORREF> alone = Drawn(first, s);
  // Realize other sizes of the same face, then the same font under another
  // name (a separate instance): its glyphs must not take the other sizes.
  HFONT big = Font(-20, "Arial"), small = Font(-7, "Arial");
  Realized(big);
  Realized(small);
  HFONT again = Font(-11, "Arial again");
  EXPECT_NE(Realized(again), Realized(first));
  EXPECT_EQ(Drawn(again, s), alone);
  EXPECT_NE(Drawn(big, s), alone);
  EXPECT_EQ(Drawn(first, s), alone);  // drawing it again after the others

  // An equal font object shares the instance.
  HFONT twin = Font(-11, "Arial");
  EXPECT_EQ(Realized(twin), Realized(first));
  for (HFONT f : {first, big, small, again, twin}) DeleteObject(f);
}

TEST_F(FontCache, FontObjectFollowsTheDeviceHeight) {
  HFONT font = Font(-12, "Helv");
  SelectObject(hdc_, font);
  TEXTMETRIC tm;
  auto deviceHeight = [&] {
    w16::gdi::FontMetrics(w16::gdi::RealizeFont(*w16::gdi::FindDC(hdc_)), tm);
    return tm.tmHeight;
  };
  const int plain = deviceHeight();
  SetMapMode(hdc_, MM_ANISOTROPIC);
  SetWindowExt(hdc_, 1, 1);
  SetViewportExt(hdc_, 2, 2);  // twice as large on the device
  const int doubled = deviceHeight();
  EXPECT_GE(doubled, 2 * plain - 2);
  EXPECT_LE(doubled, 2 * plain + 2);
  SetMapMode(hdc_, MM_TEXT);
  EXPECT_EQ(deviceHeight(), plain);
  SelectObject(hdc_, GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
}

}  // namespace
