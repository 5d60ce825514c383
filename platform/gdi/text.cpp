// Text output and measuring: TextOut, ExtTextOut, TabbedTextOut, DrawText
// and the extent and metric queries. Every string drawn on the screen is
// recorded as a screen-text run (its text in the programs' ANSI code page).
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/ansi.h"
#include "base/trace.h"
#include "gdi_state.h"

namespace w16::gdi {
namespace {

// A null string counts as 0 characters whatever n says, and a negative n means the string is
// zero-terminated. The tabbed calls, DrawText and GetTextExtentPoint normalise their counts here
// before reading characters.
int Length(LPCSTR s, int n) { return !s ? 0 : (n < 0 ? int(std::strlen(s)) : n); }

// Clips a DC further to a surface rectangle for the length of a call.
class ExtraClip {
 public:
  // With a null rectangle the object does nothing, so callers can declare it unconditionally.
  // Otherwise the old clip is saved, narrowed and put back by the destructor; it is never widened.
  ExtraClip(DC& dc, const RECT* surfaceRect) : dc_(dc), active_(surfaceRect != nullptr) {
    if (!active_) return;
    hadClip_ = dc.a.hasClip;
    saved_ = dc.a.clip;
    // A DC without a clip has no region to intersect, so the starting point is the whole signed
    // 16-bit coordinate range.
    Region c = hadClip_ ? dc.a.clip : Region(-0x8000, -0x8000, 0x7FFF, 0x7FFF);
    RECT r = *surfaceRect;
    // The clip is kept relative to the DC's origin while the rectangle is in surface pixels. With
    // originX 100, a surface left of 130 becomes 30.
    c.intersect(RECT{r.left - dc.originX, r.top - dc.originY, r.right - dc.originX, r.bottom - dc.originY});
    dc.a.clip = std::move(c);
    dc.a.hasClip = true;
    ClipChanged(dc);
  }
  // Restores both the region and the flag, so a DC that had no clip goes back to having none.
  ~ExtraClip() {
    if (!active_) return;
    dc_.a.clip = std::move(saved_);
    dc_.a.hasClip = hadClip_;
    ClipChanged(dc_);
  }
  // A copy would restore the saved clip a second time, so copying is forbidden.
  ExtraClip(const ExtraClip&) = delete;
  ExtraClip& operator=(const ExtraClip&) = delete;

 private:
  DC& dc_;
  bool active_;
  bool hadClip_ = false;
  Region saved_;
};

// Underline and strike-out rows of a font, relative to the cell top.
void DecorationRows(const TEXTMETRIC& tm, int& underline, int& strike, int& thickness) {
  // The thickness is a twelfth of the height without internal leading, at least 1. For height 16,
  // ascent 13 and internal leading 3 it is 13 / 12 = 1, the underline falls on row 14 and the
  // strike-out on row 13 - 10 / 3 = 10.
  thickness = std::max(1, (tm.tmHeight - tm.tmInternalLeading) / 12);
  // The second bound keeps the last underline row inside the cell, where a small descent would
  // otherwise push it below.
  underline = std::min(tm.tmAscent + 1, tm.tmHeight - thickness);
  strike = tm.tmAscent - (tm.tmAscent - tm.tmInternalLeading) / 3;
}

// Records a run when any of it is visible on the screen.
void RecordRun(DC& dc, int left, int top, const RECT& rect, const char* s, int n) {
  if (!dc.display || n <= 0 || rect.left >= rect.right) return;
  Region visible = ClipOf(dc);
  visible.intersect(rect);
  if (visible.empty()) return;
  // A partly clipped run is recorded with its full text; only the visible region tells how much of
  // it shows.
  AddTextRun(dc.hwnd, left, top, rect, visible, std::string(s, size_t(n)));
}

// Draws one string with its background, decorations and screen-text
// record. (left, top) is the surface position of the cell's top-left;
// `adv` holds the device advance of every character.
void PaintString(DC& dc, int left, int top, const char* s, int n, const std::vector<int>& adv, bool record,
                 const RECT* recordClip) {
  FontInstance* f = RealizeFont(dc);
  TEXTMETRIC tm;
  FontMetrics(f, tm);
  int width = 0;
  for (int a : adv) width += a;
  RECT cell{left, top, left + width, top + tm.tmHeight};
  Surface surf = SurfaceOf(dc);
  if (dc.a.bkMode == OPAQUE && width > 0) FillSurfaceRect(dc, cell, SolidPattern(ForSurface(surf, dc.a.bkColor)), 0xF0);
  uint32_t color = ForSurface(surf, dc.a.textColor);
  DrawTextRun(dc, f, left, top, s, n, adv.data(), color);
  Object* fo = FindObject(dc.a.font, Kind::Font);
  if (fo && (fo->font.lfUnderline || fo->font.lfStrikeOut) && width > 0) {
    int ul, so, th;
    DecorationRows(tm, ul, so, th);
    std::vector<Span> spans;
    for (int k = 0; k < th; ++k) {
      if (fo->font.lfUnderline) spans.push_back(Span{top + ul + k, left, left + width});
      if (fo->font.lfStrikeOut) spans.push_back(Span{top + so + k, left, left + width});
    }
    FillSpans(dc, spans, SolidPattern(color), 0xF0);
  }
  if (record) {
    RECT r = cell;
    if (recordClip) {
      r.left = std::max(r.left, recordClip->left);
      r.top = std::max(r.top, recordClip->top);
      r.right = std::min(r.right, recordClip->right);
      r.bottom = std::min(r.bottom, recordClip->bottom);
    }
    RecordRun(dc, left, top, r, s, n);
  }
}

// Tab stops in device pixels from the line start.
struct Tabs {
  bool expand = false;
  // next() takes the first stop beyond x, so the order matters.
  std::vector<int> stops;  // explicit stops (ascending)
  int every = 0;           // repeating interval after (or without) stops
  // The comparison is strict: a tab that begins exactly on a stop moves to the following one. With
  // every = 64, both x = 64 and x = 70 give 128. With no stop left and no interval, x itself comes
  // back and the tab has zero width.
  int next(int x) const {
    for (int s : stops)
      if (s > x) return s;
    if (every <= 0) return x;
    return (x / every + 1) * every;
  }
};

// Only tabs depend on startX, the pen position measured from the tab origin. Extra character
// spacing is added to glyphs but not to expanded tabs; with null tabs, or expand off, a tab is
// measured as an ordinary glyph.
std::vector<int> Advances(DC& dc, FontInstance* f, const char* s, int n, const Tabs* tabs, int startX = 0) {
  std::vector<int> adv(size_t(std::max(0, n)));
  int x = startX;
  for (int i = 0; i < n; ++i) {
    int a;
    if (s[i] == '\t' && tabs && tabs->expand)
      a = tabs->next(x) - x;
    else
      a = Glyph(f, (unsigned char)s[i]).advance + dc.a.charExtra;
    adv[size_t(i)] = a;
    x += a;
  }
  return adv;
}

int Sum(const std::vector<int>& v) {
  int t = 0;
  for (int a : v) t += a;
  return t;
}

BOOL TextOutCore(DC& dc, int x, int y, UINT options, LPCRECT lprc, LPCSTR s, int n, const int* lpDx) {
  FontInstance* f = RealizeFont(dc);
  TEXTMETRIC tm;
  FontMetrics(f, tm);
  std::vector<int> adv;
  // The caller's spacing must hold n entries in logical units. It replaces the glyph widths and
  // the extra character spacing altogether.
  if (lpDx) {
    for (int i = 0; i < n; ++i) adv.push_back(LenToDevX(dc, lpDx[i]));
  } else {
    adv = Advances(dc, f, s, n, nullptr);
  }
  int width = Sum(adv);
  // With TA_UPDATECP the text starts at the current position and the x and y arguments are
  // ignored.
  bool updateCp = dc.a.align & TA_UPDATECP;
  POINT ref = updateCp ? dc.a.cp : POINT{x, y};
  POINT p = LpToSp(dc, ref.x, ref.y);
  int left = p.x, top = p.y;
  // The alignment values share bits (TA_CENTER is 6, TA_RIGHT is 2), so the masked field is
  // compared as a whole; testing for the TA_RIGHT bit alone would also match centred text.
  UINT h = dc.a.align & 6, v = dc.a.align & 24;
  if (h == TA_CENTER)
    left -= width / 2;
  else if (h == TA_RIGHT)
    left -= width;
  if (v == TA_BASELINE)
    top -= tm.tmAscent;
  else if (v == TA_BOTTOM)
    top -= tm.tmHeight;

  RECT rect{};
  // The rectangle counts only when one of the two options asks for it.
  bool haveRect = lprc && (options & (ETO_OPAQUE | ETO_CLIPPED));
  if (haveRect) rect = RectToSurface(dc, lprc->left, lprc->top, lprc->right, lprc->bottom);
  // This fill does not depend on n, so an empty string with ETO_OPAQUE still paints the rectangle.
  if (haveRect && (options & ETO_OPAQUE))
    FillSurfaceRect(dc, rect, SolidPattern(ForSurface(SurfaceOf(dc), dc.a.bkColor)), 0xF0);
  {
    bool clipped = haveRect && (options & ETO_CLIPPED);
    // The extra clip lasts only for this block. The same rectangle goes to PaintString so that the
    // recorded run is cut as the pixels are.
    ExtraClip extra(dc, clipped ? &rect : nullptr);
    if (n > 0) PaintString(dc, left, top, s, n, adv, true, clipped ? &rect : nullptr);
  }
  // The current position moves to the far end of the text: from x = 100 with a width of 40 logical
  // units, left alignment gives 140 and right alignment 60. Centred text leaves it alone.
  if (updateCp) {
    int w = LenToLogX(dc, width);
    if (h == TA_LEFT)
      dc.a.cp.x += w;
    else if (h == TA_RIGHT)
      dc.a.cp.x -= w;
  }
  return TRUE;
}

// DrawText's lines: the characters shown, and which one is underlined.
struct Line {
  std::string text;
  // An index into text, after the prefix marks are gone; -1 when nothing is underlined.
  int underline = -1;
  int width = 0;
};

// Tabs are measured from the start of this string, so a wrapped line must be measured on its own,
// not as a difference of two longer widths.
int LineWidth(DC& dc, FontInstance* f, const std::string& s, const Tabs& tabs) {
  return Sum(Advances(dc, f, s.data(), int(s.size()), &tabs));
}

// Breaks a paragraph at blanks so that its lines fit `limit`; a word wider
// than the limit stands alone on its line.
void WrapParagraph(DC& dc, FontInstance* f, const std::string& text, int underline, int limit, const Tabs& tabs,
                   std::vector<Line>& out) {
  size_t start = 0;
  while (true) {
    size_t end = text.size();
    if (LineWidth(dc, f, text.substr(start), tabs) > limit) {
      // Find the last break that fits.
      size_t best = std::string::npos;
      for (size_t i = start; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != ' ') continue;
        if (LineWidth(dc, f, text.substr(start, i - start), tabs) <= limit) {
          best = i;
        } else {
          if (best == std::string::npos) best = i;  // a long first word
          break;
        }
      }
      end = best == std::string::npos ? text.size() : best;
      // A word wider than the line breaks after its last character that
      // fits (at least one, so that every line makes progress).
      if (LineWidth(dc, f, text.substr(start, end - start), tabs) > limit) {
        size_t cut = start + 1;
        while (cut < end && LineWidth(dc, f, text.substr(start, cut + 1 - start), tabs) <= limit) ++cut;
        end = cut;
      }
    }
    Line line;
    line.text = text.substr(start, end - start);
    while (!line.text.empty() && line.text.back() == ' ' && end < text.size()) line.text.pop_back();
    if (underline >= int(start) && underline < int(start + line.text.size())) line.underline = underline - int(start);
    out.push_back(std::move(line));
    if (end >= text.size()) break;
    start = end;
    while (start < text.size() && text[start] == ' ') ++start;
    if (start >= text.size()) break;
  }
}

}  // namespace

int DrawTextRun(DC& dc, int sx, int sy, const char* s, int n, const int* dx, uint32_t color) {
  return DrawTextRun(dc, RealizeFont(dc), sx, sy, s, n, dx, color);
}

int DrawTextRun(DC& dc, FontInstance* f, int sx, int sy, const char* s, int n, const int* dx, uint32_t color) {
  TEXTMETRIC tm;
  FontMetrics(f, tm);
  // One buffer serves every string drawn: it only grows.
  static thread_local std::vector<Span> spans;
  spans.clear();
  int x = sx;
  // sy is the top of the cell, while g.top counts upwards from the baseline. With sy 10 and ascent
  // 13 the baseline is 23, and a glyph with top 9 starts at row 14.
  const int baseline = sy + tm.tmAscent;
  for (int i = 0; i < n; ++i) {
    const GlyphInfo& g = Glyph(f, (unsigned char)s[i]);
    const int gx = x + g.left, gy = baseline - g.top;
    for (const GlyphRun& r : g.runs) spans.push_back(Span{gy + r.row, gx + r.x0, gx + r.x1});
    // Given advances are device pixels and already include any extra spacing, so charExtra is
    // added only without them.
    x += dx ? dx[i] : g.advance + dc.a.charExtra;
  }
  FillSpans(dc, spans, SolidPattern(color), 0xF0);
  // The distance the pen moved, which may differ from the width of the pixels drawn.
  return x - sx;
}

}  // namespace w16::gdi

using namespace w16::gdi;

BOOL WINAPI TextOut(HDC hdc, int x, int y, LPCSTR s, int n) {
  DC* dc = FindDC(hdc);
  // A null string is accepted when there is nothing to draw. A negative count draws nothing and
  // succeeds; it does not mean zero-terminated here.
  if (!dc || (n > 0 && !s)) return FALSE;
  return TextOutCore(*dc, x, y, 0, nullptr, s, std::max(0, n), nullptr);
}

BOOL WINAPI ExtTextOut(HDC hdc, int x, int y, UINT options, LPCRECT rc, LPCSTR s, UINT n, const int FAR* dx) {
  DC* dc = FindDC(hdc);
  if (!dc || (n > 0 && !s)) return FALSE;
  return TextOutCore(*dc, x, y, options, rc, s, int(n), dx);
}

namespace {

Tabs TabStops(DC& dc, FontInstance* f, int count, const int* positions, int origin) {
  Tabs t;
  t.expand = true;
  TEXTMETRIC tm;
  FontMetrics(f, tm);
  if (count <= 0 || !positions) {
    t.every = 8 * tm.tmAveCharWidth;
  } else if (count == 1) {
    // A single position is a repeating interval rather than a place, so the origin is not
    // subtracted.
    t.every = LenToDevX(dc, positions[0]);
  } else {
    // Stops are stored relative to the origin, to match the startX that TabbedTextOut passes to
    // Advances.
    for (int i = 0; i < count; ++i) t.stops.push_back(LenToDevX(dc, positions[i] - origin));
    // Beyond the last stop a tab is as wide as a blank.
    t.every = 0;
  }
  return t;
}

}  // namespace

LONG WINAPI TabbedTextOut(HDC hdc, int x, int y, LPCSTR s, int n, int nTabs, const int FAR* tabs, int origin) {
  DC* dc = FindDC(hdc);
  n = Length(s, n);
  if (!dc) return 0;
  FontInstance* f = RealizeFont(*dc);
  TEXTMETRIC tm;
  FontMetrics(f, tm);
  Tabs t = TabStops(*dc, f, nTabs, tabs, origin);
  POINT p = LpToSp(*dc, x, y);
  POINT o = LpToSp(*dc, origin, y);
  // In MM_TEXT, with x 50, origin 10 and a stop at 100, the pen starts at 40 and the stop is 90.
  // The tab is 50 wide and ends at 100 as asked.
  std::vector<int> adv = Advances(*dc, f, s, n, &t, p.x - o.x);
  // A zero advance marks a tab for which next() found no stop; it gets the width of a blank.
  for (int i = 0; i < n; ++i)
    if (s[i] == '\t' && adv[size_t(i)] == 0) adv[size_t(i)] = Glyph(f, ' ').advance;
  PaintString(*dc, p.x, p.y, s, n, adv, true, nullptr);
  int w = Sum(adv);
  return MAKELONG(LenToLogX(*dc, w), LenToLogY(*dc, tm.tmHeight));
}

DWORD WINAPI GetTabbedTextExtent(HDC hdc, LPCSTR s, int n, int nTabs, const int FAR* tabs) {
  DC* dc = FindDC(hdc);
  n = Length(s, n);
  if (!dc) return 0;
  FontInstance* f = RealizeFont(*dc);
  TEXTMETRIC tm;
  FontMetrics(f, tm);
  // Measures as if the text began at the tab origin, with the same blank-width rule for leftover
  // tabs as TabbedTextOut.
  Tabs t = TabStops(*dc, f, nTabs, tabs, 0);
  std::vector<int> adv = Advances(*dc, f, s, n, &t);
  for (int i = 0; i < n; ++i)
    if (s[i] == '\t' && adv[size_t(i)] == 0) adv[size_t(i)] = Glyph(f, ' ').advance;
  return DWORD(MAKELONG(LenToLogX(*dc, Sum(adv)), LenToLogY(*dc, tm.tmHeight)));
}

int WINAPI DrawText(HDC hdc, LPCSTR lpsz, int cb, LPRECT rc, UINT fmt) {
  DC* dc = FindDC(hdc);
  if (!dc || !rc) return 0;
  int n = Length(lpsz, cb);
  FontInstance* f = RealizeFont(*dc);
  TEXTMETRIC tm;
  FontMetrics(f, tm);
  const int lineHeight = tm.tmHeight + ((fmt & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
  Tabs tabs;
  tabs.expand = fmt & DT_EXPANDTABS;
  int tabChars = (fmt & DT_TABSTOP) ? int((fmt >> 8) & 0xFF) : 8;
  if (fmt & DT_TABSTOP) fmt &= 0xFF;  // the high byte was the tab count
  tabs.every = (tabChars ? tabChars : 8) * tm.tmAveCharWidth;
  const bool prefix = !(fmt & DT_NOPREFIX);
  const bool single = fmt & DT_SINGLELINE;
  if (fmt & DT_INTERNAL) W16_FIXME("DrawText", "DT_INTERNAL: the text is measured in the selected font");

  RECT sr = RectToSurface(*dc, rc->left, rc->top, rc->right, rc->bottom);
  const int limit = sr.right - sr.left;

  // Paragraphs at CR, LF and CR LF; a single line drops the breaks.
  std::vector<std::string> paras(1);
  for (int i = 0; i < n; ++i) {
    char c = lpsz[i];
    if (c == '\r' || c == '\n') {
      if (single) continue;
      if (c == '\r' && i + 1 < n && lpsz[i + 1] == '\n') ++i;
      paras.emplace_back();
      continue;
    }
    paras.back() += c;
  }
  std::vector<Line> lines;
  for (const std::string& p : paras) {
    int ul = -1;
    std::string shown = prefix ? w16::WithoutPrefixes(p, &ul) : p;
    if ((fmt & DT_WORDBREAK) && !single) {
      WrapParagraph(*dc, f, shown, ul, limit, tabs, lines);
    } else {
      Line l;
      l.text = shown;
      l.underline = ul;
      lines.push_back(std::move(l));
    }
  }
  int maxWidth = 0;
  for (Line& l : lines) {
    l.width = LineWidth(*dc, f, l.text, tabs);
    maxWidth = std::max(maxWidth, l.width);
  }
  const int total = lineHeight * int(lines.size());

  if (fmt & DT_CALCRECT) {
    POINT tl = LpToDp(*dc, rc->left, rc->top);
    POINT br = DpToLp(*dc, tl.x + maxWidth, tl.y + total);
    rc->right = br.x;
    rc->bottom = br.y;
    return LenToLogY(*dc, total);
  }

  int y = sr.top;
  if (single) {
    if (fmt & DT_VCENTER)
      y = sr.top + (sr.bottom - sr.top - lineHeight) / 2;
    else if (fmt & DT_BOTTOM)
      y = sr.bottom - lineHeight;
  }
  ExtraClip clip(*dc, (fmt & DT_NOCLIP) ? nullptr : &sr);
  Surface surf = SurfaceOf(*dc);
  for (const Line& l : lines) {
    int x = sr.left;
    if (fmt & DT_CENTER)
      x = sr.left + (limit - l.width) / 2;
    else if (fmt & DT_RIGHT)
      x = sr.right - l.width;
    std::vector<int> adv = Advances(*dc, f, l.text.data(), int(l.text.size()), &tabs);
    PaintString(*dc, x, y, l.text.data(), int(l.text.size()), adv, false, nullptr);
    if (l.underline >= 0) {
      int ulRow, so, th;
      DecorationRows(tm, ulRow, so, th);
      int ux = x;
      for (int i = 0; i < l.underline; ++i) ux += adv[size_t(i)];
      std::vector<Span> spans;
      for (int k = 0; k < th; ++k) spans.push_back(Span{y + ulRow + k, ux, ux + adv[size_t(l.underline)]});
      FillSpans(*dc, spans, SolidPattern(ForSurface(surf, dc->a.textColor)), 0xF0);
    }
    // Recorded after the underline, which would otherwise count as drawing
    // over the run.
    RECT cell{x, y, x + l.width, y + tm.tmHeight};
    if (!(fmt & DT_NOCLIP)) {
      cell.left = std::max(cell.left, sr.left);
      cell.top = std::max(cell.top, sr.top);
      cell.right = std::min(cell.right, sr.right);
      cell.bottom = std::min(cell.bottom, sr.bottom);
    }
    RecordRun(*dc, x, y, cell, l.text.data(), int(l.text.size()));
    y += lineHeight;
  }
  return LenToLogY(*dc, total);
}

DWORD WINAPI GetTextExtent(HDC hdc, LPCSTR s, int n) {
  SIZE sz;
  if (!GetTextExtentPoint(hdc, s, n, &sz)) return 0;
  return DWORD(MAKELONG(sz.cx, sz.cy));
}

BOOL WINAPI GetTextExtentPoint(HDC hdc, LPCSTR s, int n, LPSIZE out) {
  DC* dc = FindDC(hdc);
  if (!dc || !out) return FALSE;
  n = Length(s, n);
  FontInstance* f = RealizeFont(*dc);
  TEXTMETRIC tm;
  FontMetrics(f, tm);
  out->cx = LenToLogX(*dc, TextWidth(f, s, n, dc->a.charExtra));
  out->cy = LenToLogY(*dc, tm.tmHeight);
  return TRUE;
}

BOOL WINAPI GetTextMetrics(HDC hdc, TEXTMETRIC FAR* out) {
  DC* dc = FindDC(hdc);
  if (!dc || !out) return FALSE;
  FontMetrics(RealizeFont(*dc), *out);
  // In MM_TEXT logical and device units are the same size. Otherwise heights use the vertical
  // scale and widths the horizontal one.
  if (dc->a.mapMode != MM_TEXT) {
    out->tmHeight = LenToLogY(*dc, out->tmHeight);
    out->tmAscent = LenToLogY(*dc, out->tmAscent);
    out->tmDescent = LenToLogY(*dc, out->tmDescent);
    out->tmInternalLeading = LenToLogY(*dc, out->tmInternalLeading);
    out->tmExternalLeading = LenToLogY(*dc, out->tmExternalLeading);
    out->tmAveCharWidth = LenToLogX(*dc, out->tmAveCharWidth);
    out->tmMaxCharWidth = LenToLogX(*dc, out->tmMaxCharWidth);
  }
  return TRUE;
}

int WINAPI GetTextFace(HDC hdc, int cb, LPSTR out) {
  DC* dc = FindDC(hdc);
  if (!dc || !out || cb <= 0) return 0;
  std::string name = FontFaceName(RealizeFont(*dc));
  // One byte is kept for the terminator, which the result does not count. With cb = 1 the caller
  // gets an empty string and 0.
  size_t n = std::min(name.size(), size_t(cb - 1));
  std::memcpy(out, name.data(), n);
  out[n] = 0;
  return int(n);
}

BOOL WINAPI GetCharWidth(HDC hdc, UINT first, UINT last, int FAR* out) {
  DC* dc = FindDC(hdc);
  if (!dc || !out || first > last || last > 255) return FALSE;
  FontInstance* f = RealizeFont(*dc);
  // The buffer needs last - first + 1 entries, the first one for character first. Extra character
  // spacing is not included.
  for (UINT c = first; c <= last; ++c) out[c - first] = LenToLogX(*dc, Glyph(f, (unsigned char)c).advance);
  return TRUE;
}
