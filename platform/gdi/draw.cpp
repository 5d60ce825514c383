// Lines, shapes, pixels, pattern fills and the rectangle helpers. Shapes
// are turned into horizontal spans (interior and border apart, never
// overlapping), so exclusive-or drawing touches every pixel once.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "gdi_state.h"

namespace w16::gdi {
namespace {

// Draws lines, shapes, single pixels and filled areas on the surface of a DC. The entry points
// look up the DC, map logical coordinates to surface coordinates and build either spans or
// rectangles, which FillSpans and FillSurfaceRect paint with a pattern and a raster operation.
// Lines and shapes take pen, brush and operation from the DC attributes, while the fill, frame and
// invert helpers use fixed operations. The current position is shared by MoveTo and LineTo and is
// kept in logical coordinates.
struct Pen {
  // Stays true when the handle names no pen or the style is PS_NULL; the other fields then mean
  // nothing.
  bool null = true;
  int width = 1;
  int style = PS_SOLID;
  // Already converted to a pixel of the target surface, so it is valid only for the bitmap
  // selected when PenOf ran.
  uint32_t color = 0;
};

Pen PenOf(DC& dc) {
  Pen p;
  Object* o = FindObject(dc.a.pen, Kind::Pen);
  if (!o || o->pen.lopnStyle == PS_NULL) return p;
  p.null = false;
  p.style = int(o->pen.lopnStyle);
  // The width follows the horizontal scale and never falls below one pixel. In MM_LOMETRIC a width
  // of 10 gives 10 * 96 / 254, rounded to 4, while a width of 0 gives 1.
  p.width = std::max(1, LenToDevX(dc, o->pen.lopnWidth.x));
  p.color = ForSurface(SurfaceOf(dc), o->pen.lopnColor);
  // Wide pens are always solid.
  if (p.width > 1 && p.style != PS_INSIDEFRAME) p.style = PS_SOLID;
  return p;
}

uint8_t DrawRop(const DC& dc) { return Rop3FromRop2(dc.a.rop2); }

// On/off lengths of the styled pens, in pixels.
const std::vector<int>& DashesOf(int style) {
  // Entries at even positions are drawn and those at odd positions are gaps. Each pattern needs an
  // even number of entries, so that it starts with a drawn part again after wrapping. An empty
  // list means a solid line.
  static const std::vector<int> kNone, kDash{18, 6}, kDot{3, 3}, kDashDot{9, 6, 3, 6}, kDashDotDot{9, 3, 3, 3, 3, 3};
  switch (style) {
    case PS_DASH: return kDash;
    case PS_DOT: return kDot;
    case PS_DASHDOT: return kDashDot;
    case PS_DASHDOTDOT: return kDashDotDot;
    default: return kNone;
  }
}

// The pixels of a line from a to b, the end point excluded, as spans:
// `on` for the pen, `off` for the gaps of a styled pen.
void LineSpans(POINT a, POINT b, const Pen& pen, std::vector<Span>& on, std::vector<Span>& off) {
  const std::vector<int>& dashes = DashesOf(pen.style);
  int dashIndex = 0, dashLeft = dashes.empty() ? 0 : dashes[0];
  int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
  int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
  int err = dx + dy;
  int x = a.x, y = a.y;
  const int half = pen.width / 2;
  while (x != b.x || y != b.y) {
    bool isOn = dashes.empty() || dashIndex % 2 == 0;
    if (pen.width == 1) {
      (isOn ? on : off).push_back(Span{y, x, x + 1});
    } else {
      // Places a square of pen width around the point. Width 3 covers x - 1 to x + 1, width 4
      // covers x - 2 to x + 1. Gaps need no handling here, as wide pens are solid.
      for (int k = 0; k < pen.width; ++k) on.push_back(Span{y - half + k, x - half, x - half + pen.width});
    }
    // One unit of the dash is used up per step, so a slanted dash has as many pixels as a
    // horizontal one.
    if (!dashes.empty() && --dashLeft == 0) {
      dashIndex = (dashIndex + 1) % int(dashes.size());
      dashLeft = dashes[size_t(dashIndex)];
    }
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

// Takes points in surface coordinates. As each segment leaves out its end point, a corner is added
// once, by the segment that starts there. An open line therefore ends just before its last point,
// while close adds the segment back to the first.
void DrawLines(DC& dc, const std::vector<POINT>& pts, bool close) {
  Pen pen = PenOf(dc);
  if (pen.null || pts.size() < 2) return;
  std::vector<Span> on, off;
  for (size_t i = 0; i + 1 < pts.size(); ++i) LineSpans(pts[i], pts[i + 1], pen, on, off);
  if (close) LineSpans(pts.back(), pts.front(), pen, on, off);
  uint8_t rop = DrawRop(dc);
  FillSpans(dc, on, SolidPattern(pen.color), rop);
  // The gaps of a styled pen get the background colour in OPAQUE mode and stay untouched in
  // TRANSPARENT mode.
  if (!off.empty() && dc.a.bkMode == OPAQUE)
    FillSpans(dc, off, SolidPattern(ForSurface(SurfaceOf(dc), dc.a.bkColor)), rop);
}

// Horizontal extent of a shape on row y (pixel centres at y + 0.5).
enum class Shape { Ellipse, RoundRect };

// Finds the pixels x0 to x1, with x1 excluded, that a shape covers on one row, and returns false
// if there are none. For an ellipse in a 10 by 10 box, row 0 lies 4.5 above the centre, the half
// width is 5 * sqrt(0.19), about 2.18, and the row runs from 3 to 7.
bool ShapeRow(Shape shape, double l, double t, double r, double b, double ew, double eh, int y, int& x0, int& x1) {
  double yc = y + 0.5;
  if (yc < t || yc >= b || l >= r) return false;
  double left = l, right = r;
  if (shape == Shape::Ellipse) {
    // An ellipse is a rounded rectangle whose corners take up the whole box.
    ew = r - l;
    eh = b - t;
  }
  double ra = std::min(ew, r - l) / 2, rb = std::min(eh, b - t) / 2;
  if (ra > 0 && rb > 0) {
    double cyTop = t + rb, cyBottom = b - rb;
    // The distance to the nearer line of corner centres; it is zero between them, where the row
    // has its full width.
    double dyv = yc < cyTop ? cyTop - yc : (yc > cyBottom ? yc - cyBottom : 0);
    if (dyv > 0) {
      double f = 1 - (dyv / rb) * (dyv / rb);
      double dxv = f > 0 ? ra * std::sqrt(f) : 0;
      left = l + ra - dxv;
      right = r - ra + dxv;
    }
  }
  x0 = int(std::lround(left));
  x1 = int(std::lround(right));
  return x0 < x1;
}

// Fills a shape with the brush and borders it with the pen.
void DrawShape(DC& dc, Shape shape, int l, int t, int r, int b, int ew, int eh) {
  RECT sr = RectToSurface(dc, l, t, r, b);
  ew = LenToDevX(dc, ew);
  eh = LenToDevY(dc, eh);
  Pen pen = PenOf(dc);
  uint8_t rop = DrawRop(dc);
  Pattern brush = BrushPattern(dc, dc.a.brush);
  std::vector<Span> inner, border;
  if (pen.null) {
    // Without a pen the shape is one pixel smaller on the right and bottom.
    for (int y = sr.top; y < sr.bottom - 1; ++y) {
      int x0, x1;
      if (ShapeRow(shape, sr.left, sr.top, sr.right - 1, sr.bottom - 1, ew, eh, y, x0, x1))
        inner.push_back(Span{y, x0, x1});
    }
    FillSpans(dc, inner, brush, rop);
    return;
  }
  int w = pen.width;
  double ol = sr.left, ot = sr.top, orr = sr.right, ob = sr.bottom;
  if (pen.style != PS_INSIDEFRAME && w > 1) {
    int half = w / 2;
    // A wide border is centred on the edge of the shape. With width 3 it reaches one pixel further
    // out on each side; with width 4, two on the left and top and one on the right and bottom.
    ol -= half;
    ot -= half;
    orr += w - 1 - half;
    ob += w - 1 - half;
  }
  double il = ol + w, it = ot + w, ir = orr - w, ib = ob - w;
  for (int y = int(ot); y < int(ob); ++y) {
    int a0, a1, b0, b1;
    if (!ShapeRow(shape, ol, ot, orr, ob, ew, eh, y, a0, a1)) continue;
    // The corner ellipse of the interior is smaller by the border on both sides, and not below
    // zero. Rows where the interior is missing or would stick out of the outline belong wholly to
    // the border.
    if (ShapeRow(shape, il, it, ir, ib, std::max(0, ew - 2 * w), std::max(0, eh - 2 * w), y, b0, b1) && b0 >= a0 &&
        b1 <= a1) {
      // Splits the row into parts that do not overlap. An outline from 2 to 18 with an interior
      // from 5 to 15 leaves 2 to 5 and 15 to 18 for the border.
      inner.push_back(Span{y, b0, b1});
      if (a0 < b0) border.push_back(Span{y, a0, b0});
      if (b1 < a1) border.push_back(Span{y, b1, a1});
    } else {
      border.push_back(Span{y, a0, a1});
    }
  }
  FillSpans(dc, inner, brush, rop);
  FillSpans(dc, border, SolidPattern(pen.color), rop);
}

// The four sides of a frame, as disjoint rectangles.
void FrameRects(const RECT& o, int w, RECT out[4], int& n) {
  n = 0;
  RECT in{o.left + w, o.top + w, o.right - w, o.bottom - w};
  // The border leaves no room inside, so the whole rectangle is the frame.
  if (in.left >= in.right || in.top >= in.bottom) {
    out[n++] = o;
    return;
  }
  // The top and bottom sides own the corners, and the other two fit between them. A 10 by 8 frame
  // of width 1 has its sides in rows 1 to 6, so no pixel is inverted twice under exclusive-or.
  out[n++] = RECT{o.left, o.top, o.right, in.top};
  out[n++] = RECT{o.left, in.bottom, o.right, o.bottom};
  out[n++] = RECT{o.left, in.top, in.left, in.bottom};
  out[n++] = RECT{in.right, in.top, o.right, in.bottom};
}

// Rectangles of the helpers are logical, right and bottom excluded.
RECT HelperRect(DC& dc, LPCRECT rc) { return RectToSurface(dc, rc->left, rc->top, rc->right, rc->bottom); }

void FillRegionWith(DC& dc, const Region& rgn, const Pattern& pat, uint8_t rop) {
  // The rectangles of the region are taken as logical ones and mapped one by one. InvertRgn needs
  // them not to overlap, as a pixel covered twice would flip back.
  for (const RECT& r : rgn.rects()) FillSurfaceRect(dc, RectToSurface(dc, r.left, r.top, r.right, r.bottom), pat, rop);
}

// The 50% grey of focus rectangles: white on every other pixel, so that
// exclusive-or inverts those pixels and leaves the others.
Pattern FocusPattern() {
  Pattern p;
  p.null = false;
  p.solid = false;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) p.px[y * 8 + x] = (x + y) % 2 == 0 ? kWhite : kBlack;
  return p;
}

}  // namespace
}  // namespace w16::gdi

using namespace w16::gdi;

DWORD WINAPI MoveTo(HDC hdc, int x, int y) {
  DC* dc = FindDC(hdc);
  if (!dc) return 0;
  // Stored unmapped, so a change of mapping mode before the next LineTo also moves its starting
  // point on the surface.
  POINT old = std::exchange(dc->a.cp, POINT{x, y});
  return DWORD(MAKELONG(old.x, old.y));
}

DWORD WINAPI GetCurrentPosition(HDC hdc) {
  DC* dc = FindDC(hdc);
  if (!dc) return 0;
  return DWORD(MAKELONG(dc->a.cp.x, dc->a.cp.y));
}

BOOL WINAPI LineTo(HDC hdc, int x, int y) {
  DC* dc = FindDC(hdc);
  if (!dc) return FALSE;
  DrawLines(*dc, {LpToSp(*dc, dc->a.cp.x, dc->a.cp.y), LpToSp(*dc, x, y)}, false);
  // The position moves even when a null pen draws nothing. The end pixel is left out here and
  // drawn by a following LineTo that starts from it.
  dc->a.cp = POINT{x, y};
  return TRUE;
}

BOOL WINAPI Polyline(HDC hdc, const POINT FAR* pts, int n) {
  DC* dc = FindDC(hdc);
  if (!dc || !pts || n < 2) return FALSE;
  std::vector<POINT> sp;
  for (int i = 0; i < n; ++i) sp.push_back(LpToSp(*dc, pts[i].x, pts[i].y));
  DrawLines(*dc, sp, false);
  return TRUE;
}

BOOL WINAPI Polygon(HDC hdc, const POINT FAR* pts, int n) {
  DC* dc = FindDC(hdc);
  if (!dc || !pts || n < 2) return FALSE;
  std::vector<POINT> sp;
  for (int i = 0; i < n; ++i) sp.push_back(LpToSp(*dc, pts[i].x, pts[i].y));
  int top = sp[0].y, bottom = sp[0].y;
  for (auto& p : sp) top = std::min(top, int(p.y)), bottom = std::max(bottom, int(p.y));
  // Scan-line fill: pixels whose centres lie inside, by the fill mode.
  std::vector<Span> spans;
  std::vector<std::pair<double, int>> xs;
  for (int y = top; y < bottom; ++y) {
    double yc = y + 0.5;
    xs.clear();
    for (size_t i = 0; i < sp.size(); ++i) {
      POINT a = sp[i], b = sp[(i + 1) % sp.size()];
      if (a.y == b.y) continue;
      double y0 = a.y, y1 = b.y;
      // An edge includes its upper end and excludes its lower one, so a row passing through a
      // shared corner does not count the crossing twice.
      if (yc < std::min(y0, y1) || yc >= std::max(y0, y1)) continue;
      double x = a.x + (yc - y0) * (b.x - a.x) / (y1 - y0);
      // Keeps the crossing together with the direction of the edge, which the winding rule adds up
      // from left to right.
      xs.push_back({x, b.y > a.y ? 1 : -1});
    }
    std::sort(xs.begin(), xs.end());
    int wind = 0;
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
      wind += xs[i].second;
      // ALTERNATE fills between crossings 0 and 1, 2 and 3, and so on. WINDING fills while the sum
      // is not zero: two nested squares drawn in the same direction give 1, 2, 1, 0 and are filled
      // throughout, where ALTERNATE would leave a hole.
      bool inside = dc->a.polyFill == ALTERNATE ? i % 2 == 0 : wind != 0;
      if (!inside) continue;
      // Rounds to the first pixel whose centre is at or right of the crossing: 2.5 gives 2 and 2.6
      // gives 3. Neighbouring spans use the same rule for a shared crossing, so they neither
      // overlap nor leave a gap.
      int x0 = int(std::ceil(xs[i].first - 0.5)), x1 = int(std::ceil(xs[i + 1].first - 0.5));
      if (x0 < x1) spans.push_back(Span{y, x0, x1});
    }
  }
  FillSpans(*dc, spans, BrushPattern(*dc, dc->a.brush), DrawRop(*dc));
  DrawLines(*dc, sp, true);
  return TRUE;
}

BOOL WINAPI Rectangle(HDC hdc, int l, int t, int r, int b) {
  DC* dc = FindDC(hdc);
  if (!dc) return FALSE;
  RECT sr = RectToSurface(*dc, l, t, r, b);
  Pen pen = PenOf(*dc);
  uint8_t rop = DrawRop(*dc);
  Pattern brush = BrushPattern(*dc, dc->a.brush);
  if (pen.null) {
    // As with the other shapes, a null pen leaves out the last column and row.
    FillSurfaceRect(*dc, RECT{sr.left, sr.top, sr.right - 1, sr.bottom - 1}, brush, rop);
    return TRUE;
  }
  int w = pen.width;
  RECT outer = sr;
  if (pen.style != PS_INSIDEFRAME && w > 1) {
    int half = w / 2;
    // For a 10 by 10 rectangle at zero and a pen of width 3, the outer edge becomes (-1, -1, 11,
    // 11) and the interior below (2, 2, 8, 8).
    outer = RECT{sr.left - half, sr.top - half, sr.right + w - 1 - half, sr.bottom + w - 1 - half};
  }
  RECT inner{outer.left + w, outer.top + w, outer.right - w, outer.bottom - w};
  if (inner.left < inner.right && inner.top < inner.bottom) FillSurfaceRect(*dc, inner, brush, rop);
  if (!DashesOf(pen.style).empty()) {
    // A styled frame follows the corners like four lines.
    POINT c[4] = {{sr.left, sr.top}, {sr.right - 1, sr.top}, {sr.right - 1, sr.bottom - 1}, {sr.left, sr.bottom - 1}};
    DrawLines(*dc, {c[0], c[1], c[2], c[3]}, true);
    return TRUE;
  }
  RECT sides[4];
  int n;
  FrameRects(outer, w, sides, n);
  for (int i = 0; i < n; ++i) FillSurfaceRect(*dc, sides[i], SolidPattern(pen.color), rop);
  return TRUE;
}

BOOL WINAPI RoundRect(HDC hdc, int l, int t, int r, int b, int ew, int eh) {
  DC* dc = FindDC(hdc);
  if (!dc) return FALSE;
  // ew and eh are the full width and height of the corner ellipse in logical units; ShapeRow
  // halves them.
  DrawShape(*dc, Shape::RoundRect, l, t, r, b, ew, eh);
  return TRUE;
}

BOOL WINAPI Ellipse(HDC hdc, int l, int t, int r, int b) {
  DC* dc = FindDC(hdc);
  if (!dc) return FALSE;
  DrawShape(*dc, Shape::Ellipse, l, t, r, b, 0, 0);
  return TRUE;
}

COLORREF WINAPI SetPixel(HDC hdc, int x, int y, COLORREF c) {
  DC* dc = FindDC(hdc);
  if (!dc) return CLR_INVALID;
  POINT p = LpToSp(*dc, x, y);
  Surface s = SurfaceOf(*dc);
  // The clip lies within the surface, so passing this test also makes the index below valid. It
  // must stay ahead of the pixel access.
  if (!s.px || !ClipOf(*dc).contains(p.x, p.y)) return CLR_INVALID;
  uint32_t v = ForSurface(s, c);
  s.px[size_t(p.y) * size_t(s.width) + size_t(p.x)] = v;
  ScreenDrawn(*dc, RECT{p.x, p.y, p.x + 1, p.y + 1}, true);
  // Returns the colour as stored, which can differ from c on a monochrome surface.
  return ToColorRef(v);
}

COLORREF WINAPI GetPixel(HDC hdc, int x, int y) {
  DC* dc = FindDC(hdc);
  if (!dc) return CLR_INVALID;
  POINT p = LpToSp(*dc, x, y);
  Surface s = SurfaceOf(*dc);
  if (!s.px || !ClipOf(*dc).contains(p.x, p.y)) return CLR_INVALID;
  return ToColorRef(s.px[size_t(p.y) * size_t(s.width) + size_t(p.x)]);
}

BOOL WINAPI PatBlt(HDC hdc, int x, int y, int cx, int cy, DWORD rop) {
  DC* dc = FindDC(hdc);
  if (!dc) return FALSE;
  // The operation code is in bits 16 to 23: PATCOPY, 0x00F00021, gives 0xF0. Codes that need a
  // source bitmap are refused, as there is none here.
  uint8_t r3 = uint8_t(rop >> 16);
  if (RopUsesSource(r3)) return FALSE;
  // Negative sizes work too, because RectToSurface sorts the corners.
  FillSurfaceRect(*dc, RectToSurface(*dc, x, y, x + cx, y + cy), BrushPattern(*dc, dc->a.brush), r3);
  return TRUE;
}

int WINAPI FillRect(HDC hdc, LPCRECT rc, HBRUSH hbr) {
  DC* dc = FindDC(hdc);
  if (!dc || !rc) return FALSE;
  // 0xF0 copies the pattern, so the drawing mode set by SetROP2 plays no part.
  FillSurfaceRect(*dc, HelperRect(*dc, rc), BrushPattern(*dc, hbr), 0xF0);
  return TRUE;
}

int WINAPI FrameRect(HDC hdc, LPCRECT rc, HBRUSH hbr) {
  DC* dc = FindDC(hdc);
  if (!dc || !rc) return FALSE;
  RECT sides[4];
  int n;
  // The frame is one pixel wide in any mapping mode, as the width applies after the conversion to
  // surface coordinates.
  FrameRects(HelperRect(*dc, rc), 1, sides, n);
  Pattern pat = BrushPattern(*dc, hbr);
  for (int i = 0; i < n; ++i) FillSurfaceRect(*dc, sides[i], pat, 0xF0);
  return TRUE;
}

void WINAPI InvertRect(HDC hdc, LPCRECT rc) {
  DC* dc = FindDC(hdc);
  if (!dc || !rc) return;
  // 0x55 inverts the destination and ignores the pattern, so the colour passed is only a filler.
  FillSurfaceRect(*dc, HelperRect(*dc, rc), SolidPattern(kBlack), 0x55);
}

void WINAPI DrawFocusRect(HDC hdc, LPCRECT rc) {
  DC* dc = FindDC(hdc);
  if (!dc || !rc) return;
  RECT sides[4];
  int n;
  FrameRects(HelperRect(*dc, rc), 1, sides, n);
  Pattern pat = FocusPattern();
  // 0x5A combines pattern and destination by exclusive-or, so drawing the same focus rectangle a
  // second time removes it. This needs the sides not to overlap.
  for (int i = 0; i < n; ++i) FillSurfaceRect(*dc, sides[i], pat, 0x5A);
}

BOOL WINAPI FillRgn(HDC hdc, HRGN hrgn, HBRUSH hbr) {
  DC* dc = FindDC(hdc);
  Region* r = RegionFromHandle(hrgn);
  if (!dc || !r) return FALSE;
  FillRegionWith(*dc, *r, BrushPattern(*dc, hbr), 0xF0);
  return TRUE;
}

BOOL WINAPI PaintRgn(HDC hdc, HRGN hrgn) {
  DC* dc = FindDC(hdc);
  if (!dc) return FALSE;
  // FillRgn checks the region and looks up the DC once more; the lookup here is needed for the
  // selected brush.
  return FillRgn(hdc, hrgn, dc->a.brush);
}

BOOL WINAPI InvertRgn(HDC hdc, HRGN hrgn) {
  DC* dc = FindDC(hdc);
  Region* r = RegionFromHandle(hrgn);
  if (!dc || !r) return FALSE;
  FillRegionWith(*dc, *r, SolidPattern(kBlack), 0x55);
  return TRUE;
}
