// Raster primitives: brushes realized as patterns, the ternary raster
// operations, and clipped rectangle and span fills. Every fill walks the
// DC's clip rectangles and runs a tight loop per row.
#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "gdi_state.h"

namespace w16::gdi {
namespace {

// 8x8 hatch masks, bit (y*8+x).
uint64_t HatchMask(int style) {
  uint64_t m = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      bool on = false;
      switch (style) {
        case HS_HORIZONTAL: on = y == 7; break;
        case HS_VERTICAL: on = x == 7; break;
        case HS_FDIAGONAL: on = x == y; break;
        case HS_BDIAGONAL: on = x + y == 7; break;
        case HS_CROSS: on = x == 7 || y == 7; break;
        case HS_DIAGCROSS: on = x == y || x + y == 7; break;
      }
      if (on) m |= 1ull << (y * 8 + x);
    }
  return m;
}

// n pixels of one colour, four at a time: backgrounds are filled at every
// repaint, and a plain loop stores a pixel a step.
inline void FillPixels(uint32_t* d, int n, uint32_t p) {
  typedef uint32_t Quad __attribute__((vector_size(16)));
  const Quad q = {p, p, p, p};
  int i = 0;
  for (; i + 4 <= n; i += 4) std::memcpy(d + i, &q, sizeof q);
  for (; i < n; ++i) d[i] = p;
}

// One row of a fill: the common operations get their own loops.
inline void FillRow(uint32_t* d, int n, uint8_t rop, uint32_t p) {
  switch (rop) {
    case 0xF0: FillPixels(d, n, p); return;       // PATCOPY
    case 0x00: FillPixels(d, n, kBlack); return;  // BLACKNESS
    case 0xFF: FillPixels(d, n, kWhite); return;  // WHITENESS
    case 0x55:                                    // DSTINVERT
      for (int i = 0; i < n; ++i) d[i] ^= kWhite;
      return;
    case 0x5A:  // PATINVERT
      for (int i = 0; i < n; ++i) d[i] ^= p;
      return;
    case 0xAA: return;  // D: nothing changes
    default:
      for (int i = 0; i < n; ++i) d[i] = ApplyRop3(rop, p, 0, d[i]);
  }
}

void FillPatternRow(uint32_t* d, int x0, int x1, int y, uint8_t rop, const Pattern& pat) {
  for (int x = x0; x < x1; ++x) {
    if (!pat.drawsAt(x, y)) continue;
    d[x] = ApplyRop3(rop, pat.at(x, y), 0, d[x]);
  }
}

}  // namespace

uint8_t Rop3FromRop2(int rop2) {
  unsigned idx = unsigned(rop2 - 1) & 15;  // bit (P<<1 | D)
  uint8_t r = 0;
  for (int i = 0; i < 8; ++i) {
    int p = (i >> 2) & 1, d = i & 1;
    if ((idx >> ((p << 1) | d)) & 1) r |= uint8_t(1u << i);
  }
  return r;
}

uint32_t ApplyRop3(uint8_t rop, uint32_t p, uint32_t s, uint32_t d) {
  switch (rop) {
    case 0x00: return kBlack;
    case 0xFF: return kWhite;
    case 0xCC: return s;                      // SRCCOPY
    case 0xEE: return s | d;                  // SRCPAINT
    case 0x88: return s & d;                  // SRCAND
    case 0x66: return s ^ d;                  // SRCINVERT
    case 0x44: return s & ~d & kWhite;        // SRCERASE
    case 0x33: return ~s & kWhite;            // NOTSRCCOPY
    case 0x11: return ~(s | d) & kWhite;      // NOTSRCERASE
    case 0xC0: return p & s;                  // MERGECOPY
    case 0xBB: return (~s | d) & kWhite;      // MERGEPAINT
    case 0xF0: return p;                      // PATCOPY
    case 0xFB: return (p | ~s | d) & kWhite;  // PATPAINT
    case 0x5A: return p ^ d;                  // PATINVERT
    case 0x55: return ~d & kWhite;            // DSTINVERT
    case 0xAA: return d;
    default: break;
  }
  // Any other operation from its truth table: bit (P<<2 | S<<1 | D).
  uint32_t r = 0;
  const uint32_t np = ~p, ns = ~s, nd = ~d;
  if (rop & 0x01) r |= np & ns & nd;
  if (rop & 0x02) r |= np & ns & d;
  if (rop & 0x04) r |= np & s & nd;
  if (rop & 0x08) r |= np & s & d;
  if (rop & 0x10) r |= p & ns & nd;
  if (rop & 0x20) r |= p & ns & d;
  if (rop & 0x40) r |= p & s & nd;
  if (rop & 0x80) r |= p & s & d;
  return r & kWhite;
}

Pattern SolidPattern(uint32_t pixel) {
  Pattern p;
  p.null = false;
  p.solid = true;
  p.color = pixel;
  return p;
}

Pattern BrushPattern(DC& dc, HBRUSH hbr) {
  Pattern pat;
  Object* o = FindObject(hbr, Kind::Brush);
  if (!o) return pat;
  Surface s = SurfaceOf(dc);
  const LOGBRUSH& lb = o->brush;
  pat.orgX = dc.originX + dc.a.brushOrg.x;
  pat.orgY = dc.originY + dc.a.brushOrg.y;
  switch (lb.lbStyle) {
    case BS_SOLID: return SolidPattern(ForSurface(s, lb.lbColor));
    case BS_HATCHED: {
      pat.null = false;
      pat.solid = false;
      uint64_t mask = HatchMask(lb.lbHatch);
      uint32_t fg = ForSurface(s, lb.lbColor), bg = ForSurface(s, dc.a.bkColor);
      for (int i = 0; i < 64; ++i) pat.px[i] = (mask >> i) & 1 ? fg : bg;
      // In transparent mode the spaces between the hatch lines stay.
      pat.draw = dc.a.bkMode == TRANSPARENT ? mask : ~0ull;
      return pat;
    }
    case BS_PATTERN: {
      pat.null = false;
      pat.solid = false;
      // A monochrome pattern paints its white in the background colour and
      // its black in the text colour.
      uint32_t fg = ForSurface(s, dc.a.textColor), bg = ForSurface(s, dc.a.bkColor);
      for (int i = 0; i < 64; ++i) {
        uint32_t v = i < int(o->pattern.size()) ? o->pattern[size_t(i)] : kBlack;
        pat.px[i] = o->patternMono ? (v == kWhite ? bg : fg) : (s.mono ? ToMono(v) : v);
      }
      return pat;
    }
    default: return pat;  // BS_NULL
  }
}

void ScreenDrawn(DC& dc, const RECT& r, bool opaque) {
  if (!dc.display) return;
  MarkScreenChanged();
  if (opaque) {
    Region visible = ClipOf(dc);
    visible.intersect(r);
    ScreenCovered(visible);
  }
}

void FillSurfaceRect(DC& dc, const RECT& r, const Pattern& pat, uint8_t rop) {
  if (r.left >= r.right || r.top >= r.bottom) return;
  if (pat.null && RopUsesPattern(rop)) return;
  Surface s = SurfaceOf(dc);
  if (!s.px) return;
  const Region& clip = ClipOf(dc);
  const bool opaque = !RopUsesDest(rop) && pat.draw == ~0ull;
  for (const RECT& c : clip.rects()) {
    if (c.top >= r.bottom) break;
    RECT q{std::max(c.left, r.left), std::max(c.top, r.top), std::min(c.right, r.right), std::min(c.bottom, r.bottom)};
    if (q.left >= q.right || q.top >= q.bottom) continue;
    for (int y = q.top; y < q.bottom; ++y) {
      uint32_t* row = s.px + size_t(y) * size_t(s.width);
      if (pat.solid || !RopUsesPattern(rop))
        FillRow(row + q.left, q.right - q.left, rop, pat.color);
      else
        FillPatternRow(row, q.left, q.right, y, rop, pat);
    }
    ScreenDrawn(dc, q, opaque);
  }
}

void FillSpans(DC& dc, const std::vector<Span>& spans, const Pattern& pat, uint8_t rop) {
  if (spans.empty() || (pat.null && RopUsesPattern(rop))) return;
  Surface s = SurfaceOf(dc);
  if (!s.px) return;
  const Region& clip = ClipOf(dc);
  RECT drawn{0, 0, 0, 0};
  bool any = false;
  // Text is thousands of short spans of one colour, mostly inside a single
  // clip rectangle: that case gets a loop of its own.
  if (clip.rects().size() == 1 && rop == 0xF0 && pat.solid) {
    const RECT c = clip.rects()[0];
    const uint32_t color = pat.color;
    int left = INT_MAX, right = INT_MIN, top = INT_MAX, bottom = INT_MIN;
    for (const Span& sp : spans) {
      if (sp.y < c.top || sp.y >= c.bottom) continue;
      int x0 = std::max(sp.x0, int(c.left)), x1 = std::min(sp.x1, int(c.right));
      if (x0 >= x1) continue;
      uint32_t* d = s.px + size_t(sp.y) * size_t(s.width);
      for (int x = x0; x < x1; ++x) d[x] = color;
      left = std::min(left, x0);
      right = std::max(right, x1);
      top = std::min(top, sp.y);
      bottom = std::max(bottom, sp.y + 1);
    }
    if (left < right) ScreenDrawn(dc, RECT{left, top, right, bottom}, pat.draw == ~0ull);
    return;
  }
  for (const Span& sp : spans) {
    if (sp.x0 >= sp.x1) continue;
    for (const RECT& c : clip.rects()) {
      if (c.top > sp.y) break;
      if (sp.y >= c.bottom) continue;
      int x0 = std::max(sp.x0, int(c.left)), x1 = std::min(sp.x1, int(c.right));
      if (x0 >= x1) continue;
      uint32_t* row = s.px + size_t(sp.y) * size_t(s.width);
      if (pat.solid || !RopUsesPattern(rop))
        FillRow(row + x0, x1 - x0, rop, pat.color);
      else
        FillPatternRow(row, x0, x1, sp.y, rop, pat);
      if (!any) {
        drawn = RECT{x0, sp.y, x1, sp.y + 1};
        any = true;
      } else {
        drawn.left = std::min(drawn.left, x0);
        drawn.right = std::max(drawn.right, x1);
        drawn.top = std::min(drawn.top, sp.y);
        drawn.bottom = std::max(drawn.bottom, sp.y + 1);
      }
    }
  }
  if (any) ScreenDrawn(dc, drawn, !RopUsesDest(rop) && pat.draw == ~0ull);
}

}  // namespace w16::gdi
