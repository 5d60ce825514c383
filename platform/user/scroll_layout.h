// The layout, hit testing and drawing shared by the window scroll bars
// (WS_VSCROLL / WS_HSCROLL) and the SCROLLBAR control: arrow buttons at both
// ends, a square thumb between them, in the Windows 3.1 look.
#pragma once
#include <windows.h>

namespace w16::user {

enum class ScrollPart { kNone, kLineUp, kPageUp, kThumb, kPageDown, kLineDown };

struct ScrollLayout {
  RECT bar{};  // the whole bar, in the coordinates it is drawn and hit in
  bool vertical = true;
  int length = 0;     // along the bar
  int arrow = 0;      // arrow button length
  int thumb = 0;      // thumb offset from the bar's start
  int thumbSize = 0;  // 0: no thumb
};

// Lays out a bar over `bar` showing `pos` in min..max. A bar that is not
// usable (empty range, both arrows disabled, a disabled window), or too
// short for a thumb between its arrows, has no thumb.
ScrollLayout LayOutScrollBar(const RECT& bar, bool vertical, int min, int max, int pos, bool usable);

// The part of the bar from `from` to `to` along it.
RECT ScrollSpan(const ScrollLayout& g, int from, int to);

// The part under `p` (in the bar's coordinates).
ScrollPart ScrollPartAt(const ScrollLayout& g, POINT p);

// The position a thumb dragged to start at `thumbStart` along the bar
// stands for, rounded to the nearest.
int ScrollPosAt(const ScrollLayout& g, int thumbStart, int min, int max);

// The SB_ code a press on a part sends (SB_ENDSCROLL for the thumb).
UINT ScrollCodeFor(ScrollPart p);

// Draws the arrow buttons (the pressed one sunk), their arrows (grey when
// the bar is not usable or the arrow is disabled by `disabled`, ESB_
// bits), the thumb, and a pressed page area inverted. The background and
// the bar's frame are the caller's.
void DrawScrollParts(HDC hdc, const ScrollLayout& g, bool usable, UINT disabled, ScrollPart pressed);

}  // namespace w16::user
