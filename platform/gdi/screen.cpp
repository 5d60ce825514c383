// The screen: the one framebuffer, its text-run record, scrolling of screen
// areas and PNG output.
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/context.h"
#include "gdi_state.h"

namespace w16::gdi {
namespace {

// Holds the framebuffer together with a list of the text runs currently visible on it, created on
// first use and reached through TheScreen. Drawing code reports covered areas so that stale runs
// are dropped, and scrolling moves pixels and runs in step. The generation counter goes up with
// each reported change and each scroll. PNG output reads the same pixels, clipped to the screen.
struct ScreenState {
  Framebuffer fb;
  bool ready = false;
  std::vector<TextRun> runs;
};

// The size is read from the options once, on the first call, and raised to at least 1x1. All
// pixels start at 0.
ScreenState& TheScreen() {
  auto& s = State<ScreenState>();
  if (!s.ready) {
    s.ready = true;
    const Options& o = Ctx().options();
    s.fb.width = std::max(1, o.screenWidth);
    s.fb.height = std::max(1, o.screenHeight);
    s.fb.pixels.assign(size_t(s.fb.width) * size_t(s.fb.height), 0);
  }
  return s;
}

bool Inside(const RECT& in, const RECT& out) {
  return in.left >= out.left && in.top >= out.top && in.right <= out.right && in.bottom <= out.bottom;
}

// Subtracts the region from the rectangle and checks that nothing remains, so coverage may be
// pieced together from several rectangles.
bool Covers(const Region& r, const RECT& q) {
  Region rest(q);
  rest.subtract(r);
  return rest.empty();
}

// Copies the pixels of `dst` (a region inside the screen) from the same
// area shifted back by (dx, dy).
void MovePixels(Framebuffer& fb, const Region& dst, int dx, int dy) {
  if (dst.empty()) return;
  const int w = fb.width;
  uint32_t* px = fb.pixels.data();
  if (dst.rects().size() == 1) {
    // One rectangle: copy in place, rows in the order that never reads a
    // row already written.
    const RECT& r = dst.rects()[0];
    const size_t n = size_t(r.right - r.left);
    // With dy = 2, row 9 reads row 7. Going top down, row 2 would be overwritten before row 4 had
    // read it, so downward moves start at the bottom. For dy = 0 source and target share a row,
    // and memmove copes with the overlap.
    if (dy > 0) {
      for (int y = r.bottom - 1; y >= r.top; --y)
        std::memmove(px + size_t(y) * w + r.left, px + size_t(y - dy) * w + (r.left - dx), n * 4);
    } else {
      for (int y = r.top; y < r.bottom; ++y)
        std::memmove(px + size_t(y) * w + r.left, px + size_t(y - dy) * w + (r.left - dx), n * 4);
    }
    return;
  }
  // Several rectangles: read every source first, then write.
  std::vector<uint32_t> tmp;
  // One rectangle's target may be another's source, so no row order is right for all of them.
  for (const RECT& r : dst.rects())
    for (int y = r.top; y < r.bottom; ++y)
      tmp.insert(tmp.end(), px + size_t(y - dy) * w + (r.left - dx), px + size_t(y - dy) * w + (r.right - dx));
  // The write loop must visit rectangles and rows in the same order as the read loop, since k is
  // the only link between the buffer and the screen.
  size_t k = 0;
  for (const RECT& r : dst.rects())
    for (int y = r.top; y < r.bottom; ++y) {
      const size_t n = size_t(r.right - r.left);
      std::memcpy(px + size_t(y) * w + r.left, tmp.data() + k, n * 4);
      k += n;
    }
}

}  // namespace

Framebuffer& Screen() { return TheScreen().fb; }

void MarkScreenChanged() { ++TheScreen().fb.generation; }

COLORREF ScreenPixel(int x, int y) {
  Framebuffer& fb = Screen();
  if (x < 0 || y < 0 || x >= fb.width || y >= fb.height) return CLR_INVALID;
  return ToColorRef(fb.pixels[size_t(y) * fb.width + x]);
}

// Older runs under the visible area go first; adding the new run earlier would let ScreenCovered
// erase it too. Empty text still clears what it covers but records nothing.
void AddTextRun(HWND hwnd, int x, int y, const RECT& rect, const Region& visible, const std::string& text) {
  auto& runs = TheScreen().runs;
  ScreenCovered(visible);
  if (!text.empty()) runs.push_back(TextRun{hwnd, x, y, rect, text});
}

// Runs are dropped whole: touching a single pixel of a run's rectangle removes it.
void ScreenCovered(const Region& visible) {
  if (visible.empty()) return;
  auto& runs = TheScreen().runs;
  runs.erase(std::remove_if(runs.begin(), runs.end(), [&](const TextRun& t) { return visible.intersects(t.rect); }),
             runs.end());
}

// Returns a copy, so later drawing does not alter what the caller holds.
std::vector<TextRun> ScreenText() { return TheScreen().runs; }

void ForgetScreenText(HWND hwnd) {
  auto& runs = TheScreen().runs;
  runs.erase(std::remove_if(runs.begin(), runs.end(), [&](const TextRun& t) { return t.hwnd == hwnd; }), runs.end());
}

void ScrollScreenArea(const RECT& area, int dx, int dy, const Region& clip) {
  ScreenState& st = TheScreen();
  Framebuffer& fb = st.fb;
  // Pixels move only inside the area and the clip, and only from where
  // they were visible: dst = C ∩ (C + d), with C = area ∩ clip ∩ screen.
  Region c = clip;
  c.intersect(area);
  c.intersect(Region(0, 0, fb.width, fb.height));
  // With C spanning x 0-100 and dx = 10, the shifted copy spans 10-110 and dst is 10-100. Columns
  // 0-9 keep their old pixels.
  Region dst = c;
  Region moved = c;
  moved.offset(dx, dy);
  dst.intersect(moved);
  MovePixels(fb, dst, dx, dy);
  ++fb.generation;

  // Text runs move with their pixels when the whole run moved and landed
  // whole; a run left partly behind or partly overwritten is gone.
  RECT cb = c.bounds();
  std::vector<TextRun> kept;
  kept.reserve(st.runs.size());
  for (TextRun& t : st.runs) {
    if (!c.intersects(t.rect) && !dst.intersects(t.rect)) {
      kept.push_back(std::move(t));
      continue;
    }
    RECT to{t.rect.left + dx, t.rect.top + dy, t.rect.right + dx, t.rect.bottom + dy};
    // A single rectangle equals its own bounds, so a plain comparison replaces the costlier
    // subtraction.
    bool wholeFrom = c.rects().size() == 1 ? Inside(t.rect, cb) : Covers(c, t.rect);
    // If the shift exceeds the area, dst is empty and Covers fails, so the runs inside the area
    // are dropped.
    bool wholeTo = dst.rects().size() == 1 ? Inside(to, dst.rects()[0]) : Covers(dst, to);
    if (wholeFrom && wholeTo) {
      // The anchor point must shift along with the rectangle, or the two would disagree.
      t.rect = to;
      t.x += dx;
      t.y += dy;
      kept.push_back(std::move(t));
    }
  }
  st.runs = std::move(kept);
}

bool WritePng(const std::string& path) {
  Framebuffer& fb = Screen();
  return WritePng(path, RECT{0, 0, fb.width, fb.height});
}

bool WritePng(const std::string& path, const RECT& part) {
  Framebuffer& fb = Screen();
  RECT r{std::max(0, part.left), std::max(0, part.top), std::min(fb.width, part.right),
         std::min(fb.height, part.bottom)};
  if (r.left >= r.right || r.top >= r.bottom) return false;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    std::fclose(f);
    return false;
  }
  const int w = r.right - r.left;
  std::vector<png_byte> row(size_t(w) * 3);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, png_uint_32(w), png_uint_32(r.bottom - r.top), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = r.top; y < r.bottom; ++y) {
    const uint32_t* src = fb.pixels.data() + size_t(y) * fb.width + r.left;
    for (int x = 0; x < w; ++x) {
      row[size_t(x) * 3] = png_byte(src[x] >> 16);
      row[size_t(x) * 3 + 1] = png_byte(src[x] >> 8);
      row[size_t(x) * 3 + 2] = png_byte(src[x]);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0;
}

}  // namespace w16::gdi
