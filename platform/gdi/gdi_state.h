// The inside of GDI: the object table, device contexts, drawing surfaces and
// the raster primitives every drawing function ends in.
#pragma once
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gdi/display.h"
#include "gdi/region.h"

namespace w16::gdi {

// Surface pixels are 0x00RRGGBB; COLORREF is 0x00BBGGRR.
inline uint32_t ToPixel(COLORREF c) { return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu); }
inline COLORREF ToColorRef(uint32_t p) { return ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu); }
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;

// Black or white for a two-colour device: white when brighter than middle
// grey (so light grey is white and dark grey black).
inline uint32_t ToMono(uint32_t p) {
  unsigned r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
  return (r * 299 + g * 587 + b * 114) > 128 * 1000 ? kWhite : kBlack;
}

// A device bitmap: 1 or 32 bits per pixel, stored as 32-bit pixels (a
// monochrome bitmap holds only black and white).
struct Bitmap {
  int width = 0, height = 0;
  int bpp = 32;
  std::vector<uint32_t> pixels;
  HDC selectedIn = 0;
  SIZE dimension{0, 0};
};

struct FontInstance;  // a font realized at a pixel size (font.cpp)

enum class Kind : uint8_t { Pen, Brush, Font, Bitmap, Region, Palette, DC };

struct DC;

struct Object {
  Kind kind;
  bool stock = false;
  int selections = 0;  // device contexts (and saved states) holding it
  LOGPEN pen{};
  LOGBRUSH brush{};
  std::vector<uint32_t> pattern;  // BS_PATTERN: 8x8 pixels
  bool patternMono = false;       // pattern from a monochrome bitmap
  LOGFONT font{};
  int fontRole = 0;  // 0 ordinary, 1 system font, 2 fixed stock font
  // The font's last realization (owned by the context's font cache, which
  // outlives every object) and the device height it was made for.
  FontInstance* realized = nullptr;
  int realizedHeight = 0;
  std::unique_ptr<Bitmap> bitmap;
  Region region;
  std::unique_ptr<DC> dc;
};

// A view of the pixels a DC draws on.
struct Surface {
  uint32_t* px = nullptr;
  int width = 0, height = 0;
  bool mono = false;    // two colours only
  bool screen = false;  // the framebuffer
};

// The attributes SaveDC keeps.
struct DCAttrs {
  HPEN pen = 0;
  HBRUSH brush = 0;
  HFONT font = 0;
  HBITMAP bitmap = 0;  // memory DCs
  COLORREF textColor = 0x000000;
  COLORREF bkColor = 0xFFFFFF;
  int bkMode = OPAQUE;
  int rop2 = R2_COPYPEN;
  UINT align = TA_LEFT | TA_TOP;
  int polyFill = ALTERNATE;
  int stretchMode = BLACKONWHITE;
  int charExtra = 0;
  POINT cp{0, 0};
  POINT brushOrg{0, 0};
  int mapMode = MM_TEXT;
  POINT winOrg{0, 0}, winExt{1, 1}, vpOrg{0, 0}, vpExt{1, 1};
  bool hasClip = false;
  Region clip;  // device coordinates (relative to the DC's origin)
};

struct DC {
  bool display = false;  // draws on the screen
  HWND hwnd = 0;
  int originX = 0, originY = 0;  // screen position of device (0,0)
  Region visible;                // screen coordinates (display DCs)
  DCAttrs a;
  std::vector<DCAttrs> saved;
  Region effClip;  // surface coordinates: what drawing may touch
  bool clipDirty = true;
};

// The object table.
Object* FindObject(HGDIOBJ h);
Object* FindObject(HGDIOBJ h, Kind kind);
HGDIOBJ AddObject(std::unique_ptr<Object> obj);
DC* FindDC(HDC hdc);
HDC NewDC(std::unique_ptr<DC> dc);  // selects the stock objects
void FreeDC(HDC hdc);
void Hold(HGDIOBJ h);  // counts a selection
void Release(HGDIOBJ h);
HGDIOBJ StockObject(int index);
HBITMAP DefaultBitmap();  // the stock 1x1 monochrome bitmap of memory DCs

// Surfaces and clipping.
Surface SurfaceOf(DC& dc);
const Region& ClipOf(DC& dc);  // surface coordinates
inline void ClipChanged(DC& dc) { dc.clipDirty = true; }
Bitmap* SelectedBitmap(DC& dc);  // memory DCs

// Coordinates: logical -> device (relative to the DC origin) -> surface.
POINT LpToDp(const DC& dc, int x, int y);
POINT DpToLp(const DC& dc, int x, int y);
inline POINT LpToSp(const DC& dc, int x, int y) {
  POINT p = LpToDp(dc, x, y);
  return POINT{p.x + dc.originX, p.y + dc.originY};
}
// Logical lengths to device lengths (absolute value) and back.
int LenToDevX(const DC& dc, int n);
int LenToDevY(const DC& dc, int n);
int LenToLogX(const DC& dc, int n);
int LenToLogY(const DC& dc, int n);
// A logical rectangle as an ordered surface rectangle.
RECT RectToSurface(const DC& dc, int l, int t, int r, int b);

// What a brush paints with, realized for one DC.
struct Pattern {
  bool null = true;  // nothing is painted
  bool solid = true;
  uint32_t color = 0;
  uint32_t px[64] = {};
  uint64_t draw = ~0ull;   // bit (y*8+x) set: the pattern pixel is painted
  int orgX = 0, orgY = 0;  // surface position of pattern pixel (0,0)
  uint32_t at(int x, int y) const { return px[((y - orgY) & 7) * 8 + ((x - orgX) & 7)]; }
  bool drawsAt(int x, int y) const { return (draw >> (((y - orgY) & 7) * 8 + ((x - orgX) & 7))) & 1; }
};
Pattern BrushPattern(DC& dc, HBRUSH hbr);
Pattern SolidPattern(uint32_t pixel);
uint32_t ForSurface(const Surface& s, COLORREF c);  // colour as a surface pixel

// Raster operations. rop3 is the truth-table byte over pattern, source and
// destination; rop2 codes are turned into it.
uint8_t Rop3FromRop2(int rop2);
inline bool RopUsesDest(uint8_t rop) { return ((rop >> 1) & 0x55) != (rop & 0x55); }
inline bool RopUsesSource(uint8_t rop) { return ((rop >> 2) & 0x33) != (rop & 0x33); }
inline bool RopUsesPattern(uint8_t rop) { return ((rop >> 4) & 0x0F) != (rop & 0x0F); }
uint32_t ApplyRop3(uint8_t rop, uint32_t p, uint32_t s, uint32_t d);

// Fills a surface rectangle (clipped to the DC) with a pattern and rop3.
void FillSurfaceRect(DC& dc, const RECT& r, const Pattern& pat, uint8_t rop);
// Fills a list of horizontal spans (y, x0, x1) of one shape.
struct Span {
  int y, x0, x1;
};
void FillSpans(DC& dc, const std::vector<Span>& spans, const Pattern& pat, uint8_t rop);
// Marks a drawn screen area: bumps the framebuffer generation and, when the
// drawing was opaque, forgets the text runs under it.
void ScreenDrawn(DC& dc, const RECT& r, bool opaque);

// Screen text, kept by screen.cpp.
// `visible` is the part of the screen the drawing really reached (its
// rectangle within the DC's clip): only runs there are drawn over, so a
// window painting beneath another never wipes the upper one's text.
void AddTextRun(HWND hwnd, int x, int y, const RECT& rect, const Region& visible, const std::string& text);
void ScreenCovered(const Region& visible);

// Fonts (font.cpp).
FontInstance* RealizeFont(DC& dc);
// Whether the context draws the faces the raster fonts have with them (the
// default) or with the scalable fallback, as on a machine without them; set
// before the context realizes its first font.
void UseRasterFonts(bool on);
bool IsRasterFont(FontInstance* f);  // drawn from a raster font's strike
// A horizontal run of ink in a glyph bitmap: row, and columns [x0, x1).
struct GlyphRun {
  int row, x0, x1;
};
struct GlyphInfo {
  int advance = 0;
  int left = 0, top = 0;  // bitmap offset from the pen position on the baseline
  int width = 0, rows = 0;
  std::vector<uint8_t> bits;   // width*rows, 1 = ink
  std::vector<GlyphRun> runs;  // the same ink, row by row, left to right
};
const GlyphInfo& Glyph(FontInstance* f, unsigned char c);
void FontMetrics(FontInstance* f, TEXTMETRIC& tm);
std::string FontFaceName(FontInstance* f);
int TextWidth(FontInstance* f, const char* s, int n, int charExtra);

// Text drawing (text.cpp): draws a string at a surface position (top-left
// of its cell) without alignment or background; returns the advance.
int DrawTextRun(DC& dc, int sx, int sy, const char* s, int n, const int* dx, uint32_t color);
// The same with the DC's font already realized.
int DrawTextRun(DC& dc, FontInstance* f, int sx, int sy, const char* s, int n, const int* dx, uint32_t color);

}  // namespace w16::gdi
