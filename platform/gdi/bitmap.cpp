// Bitmaps and block transfers: creating and loading bitmaps, their bits,
// BitBlt and StretchBlt with every ternary raster operation, converting
// between monochrome and colour by the text and background colours.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "gdi_state.h"
#include "kernel/resource_data.h"

namespace w16::gdi {
namespace {

// Larger bitmaps are refused (a 16-bit program asking for more is broken).
constexpr long long kMaxPixels = 64ll * 1024 * 1024;

int RowBytes(int width, int bpp) {
  switch (bpp) {
    case 1: return ((width + 15) / 16) * 2;
    case 24: return ((width * 3 + 1) / 2) * 2;
    default: return width * 4;
  }
}

HBITMAP NewBitmap(int width, int height, int bpp) {
  if (width < 0 || height < 0) return 0;
  if (width == 0 || height == 0) {
    // Windows gives a 1x1 monochrome bitmap for an empty size.
    width = height = 1;
    bpp = 1;
  }
  if ((long long)width * height > kMaxPixels) return 0;
  auto o = std::make_unique<Object>();
  o->kind = Kind::Bitmap;
  o->bitmap = std::make_unique<Bitmap>();
  o->bitmap->width = width;
  o->bitmap->height = height;
  o->bitmap->bpp = bpp;
  o->bitmap->pixels.assign(size_t(width) * size_t(height), kBlack);
  return AddObject(std::move(o));
}

Bitmap* BitmapOf(HBITMAP h) {
  Object* o = FindObject(h, Kind::Bitmap);
  return o ? o->bitmap.get() : nullptr;
}

// Reads bits in the layout of `bpp` into the bitmap; returns bytes used.
long ReadBits(Bitmap& b, int bpp, const uint8_t* in, long size) {
  const int rb = RowBytes(b.width, bpp);
  long used = 0;
  for (int y = 0; y < b.height; ++y) {
    if (used + rb > size) break;
    const uint8_t* row = in + used;
    uint32_t* out = b.pixels.data() + size_t(y) * size_t(b.width);
    for (int x = 0; x < b.width; ++x) {
      uint32_t v;
      if (bpp == 1)
        v = (row[x / 8] >> (7 - x % 8)) & 1 ? kWhite : kBlack;
      else if (bpp == 24)
        v = uint32_t(row[x * 3]) | uint32_t(row[x * 3 + 1]) << 8 | uint32_t(row[x * 3 + 2]) << 16;
      else
        v = (uint32_t(row[x * 4]) | uint32_t(row[x * 4 + 1]) << 8 | uint32_t(row[x * 4 + 2]) << 16);
      out[x] = b.bpp == 1 && bpp != 1 ? ToMono(v) : v;
    }
    used += rb;
  }
  return used;
}

// The source of a transfer, with the conversion it needs for the target.
struct Source {
  const uint32_t* px = nullptr;
  int stride = 0, width = 0, height = 0;
  bool mono = false;
  int rowBase = 0;             // surface row of px's first row
  std::vector<uint32_t> copy;  // a snapshot when source and target overlap
};

// Turns one source pixel into the target's terms: monochrome to colour
// paints white in the target's background and black in its text colour;
// colour to a monochrome bitmap makes the source's background colour white
// and everything else black; to the monochrome screen by brightness.
struct Convert {
  enum Mode { None, MonoToColor, ColorToMono, ColorToScreenMono } mode = None;
  uint32_t fg = 0, bg = 0, srcBk = 0;
  uint32_t operator()(uint32_t v) const {
    switch (mode) {
      case MonoToColor: return v == kWhite ? bg : fg;
      case ColorToMono: return v == srcBk ? kWhite : kBlack;
      case ColorToScreenMono: return ToMono(v);
      default: return v;
    }
  }
};

// The transfer itself. Target rectangle `dr` in surface coordinates
// (unclipped); xmap/ymap give the source column/row of every target
// column/row (-1: none).
void Transfer(DC& dst, const RECT& dr, const Source& src, const Convert& conv, const std::vector<int>& xmap,
              const std::vector<int>& ymap, const Pattern& pat, uint8_t rop) {
  Surface s = SurfaceOf(dst);
  if (!s.px) return;
  const Region& clip = ClipOf(dst);
  const bool opaque = !RopUsesDest(rop);
  std::vector<uint32_t> row(size_t(dr.right - dr.left));
  for (const RECT& c : clip.rects()) {
    if (c.top >= dr.bottom) break;
    RECT q{std::max(c.left, dr.left), std::max(c.top, dr.top), std::min(c.right, dr.right),
           std::min(c.bottom, dr.bottom)};
    if (q.left >= q.right || q.top >= q.bottom) continue;
    bool drew = false;
    for (int y = q.top; y < q.bottom; ++y) {
      int sy = ymap[size_t(y - dr.top)];
      if (sy < 0) continue;
      drew = true;
      const uint32_t* srow = src.px + size_t(sy - src.rowBase) * size_t(src.stride);
      uint32_t* drow = s.px + size_t(y) * size_t(s.width);
      bool whole = true;
      for (int x = q.left; x < q.right; ++x) {
        int sx = xmap[size_t(x - dr.left)];
        if (sx < 0) {
          whole = false;
          row[size_t(x - q.left)] = 0;
        } else {
          row[size_t(x - q.left)] = conv(srow[sx]);
        }
      }
      if (rop == 0xCC && whole) {
        std::memcpy(drow + q.left, row.data(), size_t(q.right - q.left) * 4);
        continue;
      }
      for (int x = q.left; x < q.right; ++x) {
        if (xmap[size_t(x - dr.left)] < 0) continue;
        uint32_t p = pat.solid ? pat.color : pat.at(x, y);
        drow[x] = ApplyRop3(rop, p, row[size_t(x - q.left)], drow[x]);
      }
    }
    if (drew) ScreenDrawn(dst, q, opaque);
  }
}

bool Blit(HDC hdcDest, int xd, int yd, int wd, int hd, HDC hdcSrc, int xs, int ys, int ws, int hs, DWORD dwRop) {
  DC* dst = FindDC(hdcDest);
  if (!dst) return false;
  uint8_t rop = uint8_t(dwRop >> 16);
  Pattern pat = BrushPattern(*dst, dst->a.brush);
  // A negative extent runs leftward (upward) from the origin, the origin's
  // own pixel included, and mirrors the picture when the other side's
  // extent is positive.
  const bool flipX = (ws < 0) != (wd < 0), flipY = (hs < 0) != (hd < 0);
  auto span = [](int o, int e, int& a, int& b) {
    if (e < 0) {
      a = o + e + 1;
      b = o + 1;
    } else {
      a = o;
      b = o + e;
    }
  };
  int dl, dr0, dt, db;
  span(xd, wd, dl, dr0);
  span(yd, hd, dt, db);
  RECT dr = RectToSurface(*dst, dl, dt, dr0, db);
  if (!RopUsesSource(rop)) {
    FillSurfaceRect(*dst, dr, pat, rop);
    return true;
  }
  DC* sdc = FindDC(hdcSrc);
  if (!sdc) return false;
  if (pat.null) pat = SolidPattern(kBlack);  // a null brush reads as black
  Surface ss = SurfaceOf(*sdc), ds = SurfaceOf(*dst);
  if (!ss.px || !ds.px || dr.left >= dr.right || dr.top >= dr.bottom) return true;

  int sl0, sr0, st0, sb0;
  span(xs, ws, sl0, sr0);
  span(ys, hs, st0, sb0);
  RECT srect = RectToSurface(*sdc, sl0, st0, sr0, sb0);
  int sl = srect.left, st = srect.top;
  int sw = srect.right - srect.left, sh = srect.bottom - srect.top;
  int dw = dr.right - dr.left, dh = dr.bottom - dr.top;
  if (sw == 0 || sh == 0) return true;

  // Nearest-pixel maps from target columns/rows to source ones.
  std::vector<int> xmap(static_cast<size_t>(dw)), ymap(static_cast<size_t>(dh));
  for (int i = 0; i < dw; ++i) {
    int k = int((2LL * i + 1) * sw / (2LL * dw));
    int sx = sl + (flipX ? sw - 1 - k : k);
    xmap[size_t(i)] = sx >= 0 && sx < ss.width ? sx : -1;
  }
  for (int i = 0; i < dh; ++i) {
    int k = int((2LL * i + 1) * sh / (2LL * dh));
    int sy = st + (flipY ? sh - 1 - k : k);
    ymap[size_t(i)] = sy >= 0 && sy < ss.height ? sy : -1;
  }

  Source src;
  src.px = ss.px;
  src.stride = ss.width;
  src.width = ss.width;
  src.height = ss.height;
  src.mono = ss.mono;
  if (ss.px == ds.px) {
    // Same pixels: read from a snapshot so the transfer never reads what it
    // has already written.
    int r0 = std::max(0, st), r1 = std::min(ss.height, st + sh);
    if (r0 >= r1) return true;
    src.copy.assign(ss.px + size_t(r0) * size_t(ss.width), ss.px + size_t(r1) * size_t(ss.width));
    src.px = src.copy.data();
    src.rowBase = r0;
  }
  Convert conv;
  bool srcMonoBitmap = ss.mono && !ss.screen, dstMonoBitmap = ds.mono && !ds.screen;
  if (srcMonoBitmap && !ds.mono) {
    conv.mode = Convert::MonoToColor;
    conv.fg = ForSurface(ds, dst->a.textColor);
    conv.bg = ForSurface(ds, dst->a.bkColor);
  } else if (!ss.mono && dstMonoBitmap) {
    conv.mode = Convert::ColorToMono;
    conv.srcBk = ForSurface(ss, sdc->a.bkColor);
  } else if (!ss.mono && ds.mono) {
    conv.mode = Convert::ColorToScreenMono;
  }
  Transfer(*dst, dr, src, conv, xmap, ymap, pat, rop);
  return true;
}

}  // namespace
}  // namespace w16::gdi

using namespace w16::gdi;

HBITMAP WINAPI CreateBitmap(int w, int h, UINT planes, UINT bits, const void FAR* lpBits) {
  int depth = int(planes) * int(bits);
  HBITMAP hb = NewBitmap(w, h, depth == 1 ? 1 : 32);
  if (hb && lpBits) {
    Bitmap* b = BitmapOf(hb);
    // Only the layouts this layer exchanges are read; other depths start black.
    if (b->bpp == 1 || depth == 24 || depth == 32)
      ReadBits(*b, depth == 1 ? 1 : depth, static_cast<const uint8_t*>(lpBits), long(RowBytes(w, depth) * h));
  }
  return hb;
}

HBITMAP WINAPI CreateBitmapIndirect(const BITMAP FAR* bm) {
  if (!bm) return 0;
  return CreateBitmap(bm->bmWidth, bm->bmHeight, bm->bmPlanes, bm->bmBitsPixel, bm->bmBits);
}

HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int w, int h) {
  DC* dc = FindDC(hdc);
  if (!dc) return 0;
  // Compatible with what the DC draws on: a memory DC holding a monochrome
  // bitmap (as every new one does) gives a monochrome bitmap.
  return NewBitmap(w, h, SurfaceOf(*dc).mono ? 1 : 32);
}

HBITMAP WINAPI CreateDiscardableBitmap(HDC hdc, int w, int h) { return CreateCompatibleBitmap(hdc, w, h); }

HBITMAP WINAPI LoadBitmap(HINSTANCE hinst, LPCSTR name) {
  if (!hinst || !name) return 0;  // no predefined bitmaps
  w16::res::BitmapData data{};
  if (!w16::res::FindBitmap(name, data) || data.width <= 0 || data.height <= 0 || !data.pixels) return 0;
  HBITMAP hb = NewBitmap(data.width, data.height, 32);
  if (Bitmap* b = BitmapOf(hb))
    for (size_t i = 0; i < b->pixels.size(); ++i) b->pixels[i] = data.pixels[i] & 0xFFFFFF;
  return hb;
}

LONG WINAPI GetBitmapBits(HBITMAP hbm, LONG cb, void FAR* out) {
  Bitmap* b = BitmapOf(hbm);
  if (!b || !out || cb <= 0) return 0;
  const int rb = RowBytes(b->width, b->bpp);
  auto* o = static_cast<uint8_t*>(out);
  LONG written = 0;
  std::vector<uint8_t> row(static_cast<size_t>(rb));
  for (int y = 0; y < b->height && written < cb; ++y) {
    std::fill(row.begin(), row.end(), 0);
    const uint32_t* px = b->pixels.data() + size_t(y) * size_t(b->width);
    for (int x = 0; x < b->width; ++x) {
      if (b->bpp == 1) {
        if (px[x] == kWhite) row[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
      } else {
        row[size_t(x) * 4] = uint8_t(px[x]);
        row[size_t(x) * 4 + 1] = uint8_t(px[x] >> 8);
        row[size_t(x) * 4 + 2] = uint8_t(px[x] >> 16);
      }
    }
    LONG n = std::min<LONG>(rb, cb - written);
    std::memcpy(o + written, row.data(), size_t(n));
    written += n;
  }
  return written;
}

LONG WINAPI SetBitmapBits(HBITMAP hbm, DWORD cb, const void FAR* in) {
  Bitmap* b = BitmapOf(hbm);
  if (!b || !in) return 0;
  return LONG(ReadBits(*b, b->bpp, static_cast<const uint8_t*>(in), long(cb)));
}

DWORD WINAPI GetBitmapDimension(HBITMAP hbm) {
  Bitmap* b = BitmapOf(hbm);
  return b ? DWORD(MAKELONG(b->dimension.cx, b->dimension.cy)) : 0;
}

DWORD WINAPI SetBitmapDimension(HBITMAP hbm, int w, int h) {
  Bitmap* b = BitmapOf(hbm);
  if (!b) return 0;
  SIZE old = std::exchange(b->dimension, SIZE{w, h});
  return DWORD(MAKELONG(old.cx, old.cy));
}

BOOL WINAPI BitBlt(HDC hdcDest, int xd, int yd, int w, int h, HDC hdcSrc, int xs, int ys, DWORD rop) {
  return Blit(hdcDest, xd, yd, w, h, hdcSrc, xs, ys, w, h, rop);
}

BOOL WINAPI StretchBlt(HDC hdcDest, int xd, int yd, int wd, int hd, HDC hdcSrc, int xs, int ys, int ws, int hs,
                       DWORD rop) {
  return Blit(hdcDest, xd, yd, wd, hd, hdcSrc, xs, ys, ws, hs, rop);
}
