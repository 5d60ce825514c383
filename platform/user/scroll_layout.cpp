/*
 * Turns a scroll range and position into pixel offsets along a bar, and back again.
 * LayOutScrollBar fills a ScrollLayout whose offsets count from the bar's start, so hit testing
 * and dragging work alike for both directions, and ScrollSpan turns offsets into rectangles for
 * drawing. Nothing is kept between calls: a layout goes stale once the range, position or size
 * changes, and has to be made again.
 */
#include "scroll_layout.h"

#include <algorithm>

#include "user_state.h"

namespace w16::user {

ScrollLayout LayOutScrollBar(const RECT& bar, bool vertical, int min, int max, int pos, bool usable) {
  ScrollLayout g;
  g.bar = bar;
  g.vertical = vertical;
  g.length = vertical ? bar.bottom - bar.top : bar.right - bar.left;
  int across = vertical ? bar.right - bar.left : bar.bottom - bar.top;
  // On a short bar the arrows share the length: 20 long and 16 across gives 10 each.
  g.arrow = std::min(across, g.length / 2);
  g.thumbSize = across;
  // The room the thumb can move in: 100 long and 16 across leaves 100 - 32 - 16 = 52, while 40
  // long gives -8 and so no thumb.
  int travel = g.length - 2 * g.arrow - g.thumbSize;
  if (travel < 0 || !usable || max <= min) {
    g.thumbSize = 0;
    return g;
  }
  pos = std::clamp(pos, min, max);
  // With 52 of travel, position 25 in 0..100 puts the thumb at 16 + 13 = 29. The product is taken
  // in 64 bits because a wide range times the travel can exceed an int.
  g.thumb = g.arrow + (int)((long long)(pos - min) * travel / (max - min));
  return g;
}

RECT ScrollSpan(const ScrollLayout& g, int from, int to) {
  if (g.vertical) return RECT{g.bar.left, g.bar.top + from, g.bar.right, g.bar.top + to};
  return RECT{g.bar.left + from, g.bar.top, g.bar.left + to, g.bar.bottom};
}

ScrollPart ScrollPartAt(const ScrollLayout& g, POINT p) {
  if (!PtInRect(&g.bar, p)) return ScrollPart::kNone;
  int at = g.vertical ? p.y - g.bar.top : p.x - g.bar.left;
  if (at < g.arrow) return ScrollPart::kLineUp;
  if (at >= g.length - g.arrow) return ScrollPart::kLineDown;
  // Without a thumb there are no page areas either, so the stretch between the arrows takes no
  // clicks.
  if (!g.thumbSize) return ScrollPart::kNone;
  if (at < g.thumb) return ScrollPart::kPageUp;
  if (at >= g.thumb + g.thumbSize) return ScrollPart::kPageDown;
  return ScrollPart::kThumb;
}

int ScrollPosAt(const ScrollLayout& g, int thumbStart, int min, int max) {
  int travel = g.length - 2 * g.arrow - g.thumbSize;
  if (travel <= 0) return min;
  int off = std::clamp(thumbStart - g.arrow, 0, travel);
  // Half the travel is added to round to the nearest: offset 13 of 52 in 0..100 gives 1326 / 52 =
  // 25, the position that was laid out there.
  return min + (int)(((long long)off * (max - min) + travel / 2) / travel);
}

UINT ScrollCodeFor(ScrollPart p) {
  switch (p) {
    case ScrollPart::kLineUp: return SB_LINEUP;
    case ScrollPart::kLineDown: return SB_LINEDOWN;
    case ScrollPart::kPageUp: return SB_PAGEUP;
    case ScrollPart::kPageDown: return SB_PAGEDOWN;
    default: return SB_ENDSCROLL;
  }
}

// A scroll arrow: a triangle's head with a short stem behind it, centred
// in the arrow's box.
void DrawScrollArrow(HDC hdc, const RECT& box, ArrowDir dir, int colorIndex) {
  int w = box.right - box.left, h = box.bottom - box.top;
  int head = std::max(2, std::min(w, h) / 4);             // rows of the head
  int stem = head - 1, half = std::max(1, head / 2 - 1);  // its length and half its width
  int cx = box.left + w / 2, cy = box.top + h / 2;
  // In a 16 by 16 box the head has 4 rows, 1 to 7 pixels wide, and the stem is 3 long and 3 wide;
  // the tip starts 3 before the centre.
  int start = -(head + stem) / 2;  // the tip, from the centre
  auto fill = [&](int along0, int along1, int across0, int across1) {
    RECT r;
    switch (dir) {
      case kArrowUp: r = RECT{cx + across0, cy + along0, cx + across1, cy + along1}; break;
      // Mirrored about the centre pixel. The + 1 keeps the end exclusive: rows -3..-2 become 3..4.
      case kArrowDown: r = RECT{cx + across0, cy - along1 + 1, cx + across1, cy - along0 + 1}; break;
      case kArrowLeft: r = RECT{cx + along0, cy + across0, cx + along1, cy + across1}; break;
      default: r = RECT{cx - along1 + 1, cy + across0, cx - along0 + 1, cy + across1}; break;
    }
    FillSys(hdc, r, colorIndex);
  };
  for (int i = 0; i < head; ++i) fill(start + i, start + i + 1, -i, i + 1);
  fill(start + head, start + head + stem, -half, half + 1);
}

void DrawScrollParts(HDC hdc, const ScrollLayout& g, bool usable, UINT disabled, ScrollPart pressed) {
  HBRUSH frame = SysColorBrush(COLOR_WINDOWFRAME);
  RECT a1 = ScrollSpan(g, 0, g.arrow), a2 = ScrollSpan(g, g.length - g.arrow, g.length);
  for (RECT* a : {&a1, &a2}) {
    FrameRect(hdc, a, frame);
    RECT face = *a;
    InflateRect(&face, -1, -1);
    bool down = (a == &a1 && pressed == ScrollPart::kLineUp) || (a == &a2 && pressed == ScrollPart::kLineDown);
    if (down)
      FillSys(hdc, face, COLOR_BTNSHADOW);
    else
      DrawRaisedBox(hdc, face);
  }
  int c1 = usable && !(disabled & ESB_DISABLE_LTUP) ? COLOR_BTNTEXT : COLOR_BTNSHADOW;
  int c2 = usable && !(disabled & ESB_DISABLE_RTDN) ? COLOR_BTNTEXT : COLOR_BTNSHADOW;
  DrawScrollArrow(hdc, a1, g.vertical ? kArrowUp : kArrowLeft, c1);
  DrawScrollArrow(hdc, a2, g.vertical ? kArrowDown : kArrowRight, c2);
  if (g.thumbSize) {
    RECT t = ScrollSpan(g, g.thumb, g.thumb + g.thumbSize);
    FrameRect(hdc, &t, frame);
    InflateRect(&t, -1, -1);
    DrawRaisedBox(hdc, t);
  }
  // Inverted last, over finished pixels, and inset by one across the bar so that its outline stays
  // as drawn.
  if (pressed == ScrollPart::kPageUp || pressed == ScrollPart::kPageDown) {
    RECT page = pressed == ScrollPart::kPageUp ? ScrollSpan(g, g.arrow, g.thumb)
                                               : ScrollSpan(g, g.thumb + g.thumbSize, g.length - g.arrow);
    InflateRect(&page, g.vertical ? -1 : 0, g.vertical ? 0 : -1);
    InvertRect(hdc, &page);
  }
}

}  // namespace w16::user
