// What the rest of the layer (windows, drivers, automation) uses of GDI:
// the one screen framebuffer, device contexts for windows, region handles,
// the screen-text record and PNG output.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "gdi/region.h"
#include "win16/types.h"

namespace w16::gdi {

// The desktop framebuffer: width x height pixels, 0x00RRGGBB each, row by
// row from the top. Sized from the context's options on first use.
struct Framebuffer {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  uint64_t generation = 0;  // bumped on every change; drivers present when it moves
};
Framebuffer& Screen();
// Bumps Framebuffer::generation (for drawing done outside GDI).
void MarkScreenChanged();
// Moves the pixels of `area` (screen coordinates) by (dx, dy), only where
// both the source and the destination lie in `area` and `clip`; the
// screen-text runs that move whole move with them, runs cut by the move are
// forgotten. What the move uncovers keeps its old pixels (the caller
// invalidates it).
void ScrollScreenArea(const RECT& area, int dx, int dy, const Region& clip);

// A device context that draws on the screen for window `hwnd`: logical
// (0,0) is at screen point (originX, originY); drawing is clipped to
// `visible` (screen coordinates). GetDC, BeginPaint and GetWindowDC of the
// window manager are built on these.
HDC CreateDisplayDC(HWND hwnd, int originX, int originY, const Region& visible);
void SetDisplayDCRegion(HDC hdc, int originX, int originY, const Region& visible);
void DeleteDisplayDC(HDC hdc);
HWND DisplayDCWindow(HDC hdc);  // 0 for memory DCs

// The region behind a region handle (nullptr when the handle is not one).
Region* RegionFromHandle(HRGN hrgn);

// Screen text: every text run drawn on the screen, until something is drawn
// over it. Coordinates are screen coordinates of the run's top-left.
struct TextRun {
  HWND hwnd;
  int x, y;
  RECT rect;         // screen rectangle the run covers (its cell, as clipped)
  std::string text;  // ANSI (code page 1252), prefix marks removed
};
std::vector<TextRun> ScreenText();  // in drawing order
// Forgets the runs of a window (when it is destroyed or hidden).
void ForgetScreenText(HWND hwnd);

// Writes the framebuffer (or a part of it) as a PNG file; false on failure.
bool WritePng(const std::string& path);
bool WritePng(const std::string& path, const RECT& part);

// The colour of one screen pixel as a COLORREF (0x00BBGGRR).
COLORREF ScreenPixel(int x, int y);

}  // namespace w16::gdi
