// Fonts, text measuring and DrawText: what is measured is what is drawn.
#include <cstring>
#include <string>

#include "gdi_fixture.h"

using namespace gditest;

namespace {

// Most tests here measure text first, through GetTextExtent or DrawText with DT_CALCRECT, then
// draw it with the same font and compare the result with pixels or with the screen-text record.
// Unless a test selects another font, the system font is in use, and its 16-pixel cell is where
// the literal 16 in the expected heights comes from.
class Text : public GdiTest {
 protected:
  // Creates a new font at each call; the caller has to select it out of the DC before deleting it.
  HFONT Helv() { return CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Helv"); }
  // Measures in whatever font and DC state is current, so a width taken before a SelectObject
  // doesn't hold after it. GetTextExtent packs the width in the low word and the height in the
  // high word.
  int Width(const char* s) { return LOWORD(GetTextExtent(hdc_, s, int(strlen(s)))); }
};

TEST_F(Text, SystemAndDialogFontMetrics) {
  TEXTMETRIC tm;
  ASSERT_TRUE(GetTextMetrics(hdc_, &tm));  // the system font
  EXPECT_EQ(tm.tmHeight, 16);
  EXPECT_EQ(tm.tmWeight, FW_BOLD);
  EXPECT_GE(tm.tmAveCharWidth, 6);
  EXPECT_LE(tm.tmAveCharWidth, 9);
  EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
  char face[32];
  GetTextFace(hdc_, sizeof face, face);
  EXPECT_STREQ(face, "System");

  HFONT helv = Helv();
  HGDIOBJ old = SelectObject(hdc_, helv);
  // SelectObject hands back the font it replaced, which shows that the DC started with the stock
  // one; old is kept to restore it below.
  EXPECT_EQ(old, GetStockObject(SYSTEM_FONT));
  GetTextMetrics(hdc_, &tm);
  EXPECT_GE(tm.tmHeight, 12);
  EXPECT_LE(tm.tmHeight, 14);
  EXPECT_GE(tm.tmAveCharWidth, 5);
  EXPECT_LE(tm.tmAveCharWidth, 7);
  // The cell height includes the internal leading, so a cell of 13, for instance, must report a
  // leading of 2.
  EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 11);  // negative height: the character height
  GetTextFace(hdc_, sizeof face, face);
  EXPECT_STREQ(face, "Helv");
  LOGFONT lf;
  ASSERT_EQ(GetObject(helv, sizeof lf, &lf), (int)sizeof lf);
  EXPECT_EQ(lf.lfHeight, -11);

  // A positive height is the cell height.
  HFONT cell = CreateFont(20, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Anything");
  SelectObject(hdc_, cell);
  GetTextMetrics(hdc_, &tm);
  EXPECT_EQ(tm.tmHeight, 20);
  // Puts the first font back so that neither created font is selected when it is deleted; helv
  // already left the DC when cell was selected.
  SelectObject(hdc_, old);
  EXPECT_TRUE(DeleteObject(helv));
  EXPECT_TRUE(DeleteObject(cell));
}

TEST_F(Text, ExtentsAreTheSumOfCharacterWidthsAndBoundTheInk) {
  const char* s = "Quick brown fox";
  int widths[256];
  // The range includes both ends, so 0 to 255 fills all 256 entries.
  ASSERT_TRUE(GetCharWidth(hdc_, 0, 255, widths));
  int sum = 0;
  // Plain char may be signed; without the cast a character above 127 would give a negative index.
  for (const char* p = s; *p; ++p) sum += widths[(unsigned char)*p];
  EXPECT_EQ(Width(s), sum);
  EXPECT_EQ(HIWORD(GetTextExtent(hdc_, s, 15)), 16);
  EXPECT_EQ(Width(""), 0);

  Clear();
  TextOut(hdc_, 20, 30, s, 15);
  RECT ink = InkBox(RECT{0, 0, kW, kH}, RGB(255, 255, 255));
  EXPECT_GE(ink.left, 20);
  // The ink may reach one column past the measured width, and the last letter may leave up to four
  // columns blank at its right.
  EXPECT_LE(ink.right, 20 + sum + 1);
  EXPECT_GE(ink.right, 20 + sum - 4);
  EXPECT_GE(ink.top, 30);
  EXPECT_LE(ink.bottom, 30 + 16);

  // Bold is wider than normal; styles are reported.
  HFONT normal = CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
  // The three ones after the weight ask for italic, underline and strikeout, in that order.
  HFONT bold = CreateFont(-12, 0, 0, 0, FW_BOLD, 1, 1, 1, 0, 0, 0, 0, 0, "Arial");
  HGDIOBJ old = SelectObject(hdc_, normal);
  int wn = Width("Wide words");
  SelectObject(hdc_, bold);
  EXPECT_GT(Width("Wide words"), wn);
  TEXTMETRIC tm;
  GetTextMetrics(hdc_, &tm);
  EXPECT_TRUE(tm.tmItalic && tm.tmUnderlined && tm.tmStruckOut);
  SelectObject(hdc_, old);
  DeleteObject(normal);
  DeleteObject(bold);
}

TEST_F(Text, TextAlignmentAndOpaqueBackground) {
  Clear();
  SetBkColor(hdc_, RGB(0, 0, 255));
  int w = Width("Mm");
  // The reference point becomes the bottom right corner of the cell, so text at (100, 50) covers
  // columns 100 - w to 99 and rows 34 to 49. The four pixel checks test both corners and the first
  // pixel outside each edge.
  SetTextAlign(hdc_, TA_RIGHT | TA_BOTTOM);
  TextOut(hdc_, 100, 50, "Mm", 2);
  // The opaque background is the text cell, ending at the reference point.
  EXPECT_EQ(Px(100 - w, 50 - 16), RGB(0, 0, 255));
  EXPECT_EQ(Px(99, 49), RGB(0, 0, 255));
  EXPECT_EQ(Px(100, 49), RGB(255, 255, 255));
  EXPECT_EQ(Px(99, 50), RGB(255, 255, 255));
  SetTextAlign(hdc_, TA_LEFT | TA_UPDATECP);
  MoveTo(hdc_, 10, 70);
  // With TA_UPDATECP the coordinates passed here are ignored: drawing starts at the current
  // position (10, 70), and x then advances by the text width while y stays.
  TextOut(hdc_, 0, 0, "Mm", 2);
  EXPECT_EQ(GetCurrentPosition(hdc_), (DWORD)MAKELONG(10 + w, 70));
  EXPECT_EQ(Px(10, 70), RGB(0, 0, 255));
}

struct AlignCase {
  // Combined with DT_SINGLELINE and DT_VCENTER when the case runs.
  UINT format;
  int expectLeft;  // where the measured text starts in a rect 20..140
};

TEST_F(Text, DrawTextAlignsWhatItMeasures) {
  // With no background painted, only the letters themselves count as ink.
  SetBkMode(hdc_, TRANSPARENT);
  const char* s = "Centred";
  int w = Width(s);
  // The rectangle is 120 wide. A text 50 wide would start at 20, at 20 + 35 = 55 when centred, and
  // at 90 when right-aligned.
  const AlignCase cases[] = {{DT_LEFT, 20}, {DT_CENTER, 20 + (120 - w) / 2}, {DT_RIGHT, 140 - w}};
  for (const AlignCase& c : cases) {
    SCOPED_TRACE(c.format);
    // Ink and text runs from the previous pass must be gone, because the checks below look at the
    // whole screen and expect a single run.
    Clear();
    RECT r{20, 10, 140, 60};
    int h = DrawText(hdc_, s, -1, &r, c.format | DT_SINGLELINE | DT_VCENTER);
    EXPECT_EQ(h, 16);
    RECT ink = InkBox(RECT{0, 0, kW, kH}, RGB(255, 255, 255));
    EXPECT_GE(ink.left, c.expectLeft);
    // The first letter may have up to two blank columns at its left, so ink is given a small range
    // while the recorded x must match exactly.
    EXPECT_LE(ink.left, c.expectLeft + 2);
    EXPECT_LE(ink.right, c.expectLeft + w + 1);
    // Vertically centred: the cell is rows 27..42.
    EXPECT_GE(ink.top, 10 + (50 - 16) / 2);
    EXPECT_LE(ink.bottom, 10 + (50 - 16) / 2 + 16);
    auto runs = w16::gdi::ScreenText();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, s);
    EXPECT_EQ(runs[0].x, c.expectLeft);
  }
  // DT_BOTTOM puts the cell on the bottom edge.
  Clear();
  RECT r{20, 10, 140, 60};
  DrawText(hdc_, s, -1, &r, DT_SINGLELINE | DT_BOTTOM);
  EXPECT_EQ(w16::gdi::ScreenText().at(0).y, 60 - 16);
}

TEST_F(Text, PrefixCharactersUnderlineOrShow) {
  RECT calc{0, 0, 0, 0};
  // DT_CALCRECT draws nothing and writes the measured size into the rectangle, which is why calc
  // is reset before each further call.
  DrawText(hdc_, "&File", -1, &calc, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(calc.right, Width("File"));
  EXPECT_EQ(calc.bottom, 16);
  calc = RECT{0, 0, 0, 0};
  DrawText(hdc_, "&File", -1, &calc, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  EXPECT_EQ(calc.right, Width("&File"));
  calc = RECT{0, 0, 0, 0};
  // A doubled ampersand stands for one visible ampersand and underlines nothing.
  DrawText(hdc_, "A&&B", -1, &calc, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(calc.right, Width("A&B"));

  // The underline sits below the baseline under the first letter only.
  Clear();
  SetBkMode(hdc_, TRANSPARENT);
  RECT r{10, 10, 150, 40};
  DrawText(hdc_, "&File", -1, &r, DT_SINGLELINE);
  TEXTMETRIC tm;
  GetTextMetrics(hdc_, &tm);
  int fw = Width("F");
  // The cell starts at row 10, so with an ascent of 13 the row looked at would be 24.
  int row = 10 + tm.tmAscent + 1;
  int under = 0, beyond = 0;
  // Each comparison adds 0 or 1. The count must equal the full width of the F, so a gap in the
  // underline fails; the other letters have no descenders that could put ink in this row.
  for (int x = 10; x < 10 + fw; ++x) under += Px(x, row) != RGB(255, 255, 255);
  for (int x = 10 + fw + 1; x < 10 + Width("File"); ++x) beyond += Px(x, row) != RGB(255, 255, 255);
  EXPECT_EQ(under, fw);
  EXPECT_EQ(beyond, 0);
  EXPECT_EQ(w16::gdi::ScreenText().at(0).text, "File");
}

TEST_F(Text, LineBreaksWordBreakAndCalcRect) {
  // CR, LF and CR LF each break a line.
  RECT r{0, 0, 150, 0};
  // Three breaks make four lines; taking CR LF as two breaks would give five lines and 80.
  EXPECT_EQ(DrawText(hdc_, "one\rtwo\nthree\r\nfour", -1, &r, DT_CALCRECT), 4 * 16);
  EXPECT_EQ(r.bottom, 64);
  // The widest line sets the right edge.
  EXPECT_EQ(r.right, Width("three"));

  const char* para = "the quick brown fox jumps over the lazy dog";
  // The first three words fit exactly, so a line that just fills the width must not be broken
  // early.
  RECT narrow{10, 5, 10 + Width("the quick brown"), 5};
  int h = DrawText(hdc_, para, -1, &narrow, DT_CALCRECT | DT_WORDBREAK);
  EXPECT_EQ(h % 16, 0);
  EXPECT_GE(h, 3 * 16);
  EXPECT_LE(narrow.right - narrow.left, Width("the quick brown"));

  // Drawing the same shows the same lines, each within the width.
  Clear();
  SetBkMode(hdc_, TRANSPARENT);
  // Uses the measured height, so that no line is lost to clipping when the text is drawn.
  RECT box{10, 5, 10 + Width("the quick brown"), 5 + h};
  EXPECT_EQ(DrawText(hdc_, para, -1, &box, DT_WORDBREAK), h);
  auto runs = w16::gdi::ScreenText();
  ASSERT_EQ(int(runs.size()), h / 16);
  std::string joined;
  for (auto& run : runs) {
    EXPECT_LE(Width(run.text.c_str()), box.right - box.left) << run.text;
    // The blank at a break belongs to neither line, so one space between the runs rebuilds the
    // paragraph.
    joined += (joined.empty() ? "" : " ") + run.text;
  }
  EXPECT_EQ(joined, para);
  RECT ink = InkBox(RECT{0, 0, kW, kH}, RGB(255, 255, 255));
  EXPECT_LE(ink.bottom, box.bottom);

  // A word wider than the line breaks inside it: every character is shown,
  // in lines that each fit.
  Clear();
  const std::string word(30, 'W');
  const std::string text = "a " + word + ", b";
  // Room for five letters and two spare pixels, too little for a sixth.
  RECT slim{0, 0, 5 * Width("W") + 2, 0};
  DrawText(hdc_, text.c_str(), -1, &slim, DT_CALCRECT | DT_WORDBREAK);
  EXPECT_LE(slim.right, 5 * Width("W") + 2);
  // Measuring may have narrowed the rectangle; the drawing must break at the same width as the
  // measuring, and keeps the height found.
  slim.right = 5 * Width("W") + 2;
  DrawText(hdc_, text.c_str(), -1, &slim, DT_WORDBREAK);
  joined.clear();
  for (auto& run : w16::gdi::ScreenText()) {
    EXPECT_LE(Width(run.text.c_str()), 5 * Width("W") + 2) << run.text;
    joined += run.text;
  }
  // Blanks may vanish at a break, so both sides are compared without them; a lost or repeated
  // letter still shows.
  std::erase(joined, ' ');
  EXPECT_EQ(joined, "a" + word + ",b");

  // Clipped to the rectangle unless DT_NOCLIP.
  Clear();
  RECT small{10, 10, 30, 30};
  DrawText(hdc_, "Wide text here", -1, &small, DT_SINGLELINE);
  EXPECT_LE(InkBox(RECT{0, 0, kW, kH}, RGB(255, 255, 255)).right, 30);
  Clear();
  DrawText(hdc_, "Wide text here", -1, &small, DT_SINGLELINE | DT_NOCLIP);
  EXPECT_GT(InkBox(RECT{0, 0, kW, kH}, RGB(255, 255, 255)).right, 30);

  // Tabs expand to multiples of eight average characters.
  TEXTMETRIC tm;
  GetTextMetrics(hdc_, &tm);
  RECT tabs{0, 0, 0, 0};
  DrawText(hdc_, "a\tb", -1, &tabs, DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS);
  // The a is narrower than the first tab stop, so b starts right at the stop: with an average
  // width of 7, at 56.
  EXPECT_EQ(tabs.right, 8 * tm.tmAveCharWidth + Width("b"));
}

}  // namespace
