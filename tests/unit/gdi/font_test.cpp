// Fonts: the faces of Windows 3.1 drawn from their raster strikes with the
// metrics of their files, bold and italic made from them as the raster
// engine made them, and the scalable face for everything else (and for a
// machine without the raster fonts).
#include <cstring>
#include <set>
#include <utility>

#include "gdi/gdi_state.h"
#include "gdi_fixture.h"

using namespace gditest;

namespace {

// Checks which font GDI picks for a request, with what metrics and which pixels. A test makes or
// fetches a font, selects it into hdc_, then queries it with GetTextMetrics or GetCharWidth, or
// draws with it. Raster and Ink take no font argument: they work on whatever hdc_ has selected, so
// the selection must come first. Fonts made here are swapped out for the system font before they
// are deleted.
class Fonts : public GdiTest {
 protected:
  // As in CreateFont, a negative height asks for the character height without internal leading, a
  // positive one for the whole cell.
  static HFONT Font(int height, const char* face, int weight = FW_NORMAL, BYTE italic = 0) {
    return CreateFont(height, 0, 0, 0, weight, italic, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, face);
  }
  bool Raster() { return w16::gdi::IsRasterFont(w16::gdi::RealizeFont(*w16::gdi::FindDC(hdc_))); }
  // The pixels drawn for `s` at (10, 10) on a white screen.
  std::set<std::pair<int, int>> Ink(const char* s) {
    Clear();
    // Transparent mode keeps the text background out of the result, so only glyph pixels count as
    // ink.
    SetBkMode(hdc_, TRANSPARENT);
    TextOut(hdc_, 10, 10, s, int(strlen(s)));
    std::set<std::pair<int, int>> ink;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (Px(x, y) != RGB(255, 255, 255)) ink.insert({x, y});
    return ink;
  }
};

struct FaceCase {
  const char* face;  // null: the stock font `stock`
  int stock;
  int height, weight;
  bool raster;
  // These are compared only for raster rows; the scalable rows leave them zero.
  int cell, ascent, aveWidth, overhang;
  bool fixed;
};

// Helv at -11 and -12 lands on the 13-pixel cell, while -13 moves up to the 16-pixel one. At -30
// no strike is close enough and the scalable face is used.
TEST_F(Fonts, FacesOfWindowsTakeTheStrikeNearestTheHeight) {
  const FaceCase cases[] = {
      {nullptr, SYSTEM_FONT, 0, 0, true, 16, 13, 7, 0, false},
      {nullptr, ANSI_VAR_FONT, 0, 0, true, 13, 11, 5, 0, false},
      {nullptr, ANSI_FIXED_FONT, 0, 0, true, 13, 11, 8, 0, true},
      {nullptr, SYSTEM_FIXED_FONT, 0, 0, true, 15, 12, 8, 0, true},
      {"Helv", 0, -11, FW_NORMAL, true, 13, 11, 5, 0, false},
      {"MS Sans Serif", 0, 13, FW_NORMAL, true, 13, 11, 5, 0, false},
      {"Helv", 0, -11, FW_BOLD, true, 13, 11, 6, 1, false},  // the dialog font
      {"Helv", 0, -12, FW_NORMAL, true, 13, 11, 5, 0, false},
      {"Helv", 0, -13, FW_NORMAL, true, 16, 13, 7, 0, false},
      {"Helv", 0, -16, FW_BOLD, true, 20, 16, 9, 1, false},
      {"Courier", 0, -13, FW_NORMAL, true, 13, 11, 8, 0, true},
      {"Small Fonts", 0, -9, FW_NORMAL, true, 11, 9, 5, 0, false},
      // No strike near the height, or a face without raster fonts.
      {"Helv", 0, -30, FW_NORMAL, false, 0, 0, 0, 0, false},
      {"Arial", 0, -11, FW_NORMAL, false, 0, 0, 0, 0, false},
  };
  for (const FaceCase& c : cases) {
    SCOPED_TRACE(std::string(c.face ? c.face : "stock ") + std::to_string(c.face ? c.height : c.stock));
    // Zero marks a stock font, which is selected through c.stock and not deleted at the end of the
    // round.
    HFONT made = c.face ? Font(c.height, c.face, c.weight) : 0;
    SelectObject(hdc_, made ? (HGDIOBJ)made : GetStockObject(c.stock));
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(hdc_, &tm));
    EXPECT_EQ(Raster(), c.raster);
    if (c.raster) {
      EXPECT_EQ(tm.tmHeight, c.cell);
      EXPECT_EQ(tm.tmAscent, c.ascent);
      EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
      EXPECT_EQ(tm.tmAveCharWidth, c.aveWidth);
      EXPECT_EQ(tm.tmOverhang, c.overhang);
      // The low bit of tmPitchAndFamily is set for variable pitch, so a clear bit means a fixed
      // font.
      EXPECT_EQ((tm.tmPitchAndFamily & 1) == 0, c.fixed);
      if (c.weight) {
        EXPECT_EQ(tm.tmWeight, c.weight);
      }
    } else {
      // Arial at -11 must have 11 pixels left once internal leading is taken off the cell.
      EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, -c.height);
    }
    SelectObject(hdc_, GetStockObject(SYSTEM_FONT));
    if (made) DeleteObject(made);
  }
}

TEST_F(Fonts, BoldIsTheGlyphDrawnAgainOnePixelRight) {
  HFONT normal = Font(-11, "Helv"), bold = Font(-11, "Helv", FW_BOLD);
  int nw[256], bw[256];
  SelectObject(hdc_, normal);
  ASSERT_TRUE(GetCharWidth(hdc_, 0, 255, nw));
  SelectObject(hdc_, bold);
  ASSERT_TRUE(GetCharWidth(hdc_, 0, 255, bw));
  for (int c = 32; c < 256; ++c) EXPECT_EQ(bw[c], nw[c] + 1) << c;
  for (const char* s : {"W", "g", "&", "\xe9"}) {
    SCOPED_TRACE(s);
    SelectObject(hdc_, normal);
    std::set<std::pair<int, int>> want = Ink(s);
    ASSERT_FALSE(want.empty());
    // The loop walks a copy because each inserted point sorts after the current one: walking
    // `want` itself would reach the new points too and never end.
    for (auto p : std::set<std::pair<int, int>>(want)) want.insert({p.first + 1, p.second});
    SelectObject(hdc_, bold);
    EXPECT_EQ(Ink(s), want);
  }
  // The System font is bold in its file: asked for bold, it is not widened.
  SelectObject(hdc_, GetStockObject(SYSTEM_FONT));
  int sys[256];
  GetCharWidth(hdc_, 'A', 'A', sys);
  EXPECT_EQ(sys[0], 8);
  SelectObject(hdc_, GetStockObject(SYSTEM_FONT));
  DeleteObject(normal);
  DeleteObject(bold);
}

TEST_F(Fonts, ItalicShearsTheRasterGlyph) {
  HFONT upright = Font(-13, "Helv"), italic = Font(-13, "Helv", FW_NORMAL, 1);
  auto columns = [&](HFONT f) {
    SelectObject(hdc_, f);
    std::set<std::pair<int, int>> ink = Ink("l");
    // The set is ordered by x, so the strict comparisons keep the leftmost pixel of the top and
    // bottom rows. A top pixel at x 14 over a bottom one at 11 gives 3.
    int top = kH, bottom = -1, topX = 0, bottomX = 0;
    for (auto [x, y] : ink) {
      if (y < top) top = y, topX = x;
      if (y > bottom) bottom = y, bottomX = x;
    }
    return topX - bottomX;
  };
  EXPECT_EQ(columns(upright), 0);  // a straight stroke
  EXPECT_GE(columns(italic), 2);   // leaning right
  SelectObject(hdc_, GetStockObject(SYSTEM_FONT));
  DeleteObject(upright);
  DeleteObject(italic);
}

TEST_F(Fonts, WithoutTheRasterFontsTheScalableFaceStandsIn) {
  w16::gdi::UseRasterFonts(false);
  HFONT helv = Font(-11, "Helv", FW_BOLD);
  SelectObject(hdc_, helv);
  TEXTMETRIC tm;
  GetTextMetrics(hdc_, &tm);
  EXPECT_FALSE(Raster());
  EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 11);
  EXPECT_EQ(tm.tmWeight, FW_BOLD);
  EXPECT_FALSE(Ink("Reconcile").empty());
  SelectObject(hdc_, GetStockObject(SYSTEM_FONT));
  GetTextMetrics(hdc_, &tm);
  EXPECT_FALSE(Raster());
  // The system font keeps the 16-pixel cell that its raster strike has.
  EXPECT_EQ(tm.tmHeight, 16);
  DeleteObject(helv);
}

}  // namespace
