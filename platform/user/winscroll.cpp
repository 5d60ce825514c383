// The scroll bars of windows with WS_VSCROLL / WS_HSCROLL, in the Windows
// 3.1 look (arrow buttons at both ends, a square thumb), and the mouse on
// them: line and page scrolling with auto-repeat while the button is held,
// thumb tracking, and SB_ENDSCROLL after every action.
#include <windows.h>

#include <algorithm>

#include "kernel/clock.h"
#include "kernel/context.h"
#include "user/user_state.h"

namespace w16::user {

namespace {

enum Part { kNone, kLineUp, kPageUp, kThumb, kPageDown, kLineDown };

constexpr UINT kRepeatTimer = 0xFE01;
constexpr UINT kFirstRepeat = 400;
constexpr UINT kRepeatEvery = 50;

struct ThumbTrack {
  HWND hwnd = 0;
  int bar = -1;
  int pos = 0;  // position shown while the thumb is dragged
};

struct Geometry {
  RECT bar{};      // window-relative
  bool vertical = true;
  int length = 0;  // along the bar
  int arrow = 0;   // arrow button length
  int thumb = 0;   // thumb offset from the bar's start (0: no thumb)
  int thumbSize = 0;
};

bool BarEnabled(const Window* w, int bar) {
  const ScrollBarState& s = w->sb[bar];
  return s.max > s.min && s.disabled != ESB_DISABLE_BOTH;
}

int ThumbOffset(const Geometry& g, int pos, const ScrollBarState& s) {
  int travel = g.length - 2 * g.arrow - g.thumbSize;
  if (travel <= 0 || s.max <= s.min) return 0;
  pos = std::clamp(pos, s.min, s.max);
  return g.arrow + (int)((long long)(pos - s.min) * travel / (s.max - s.min));
}

Geometry Measure(const Window* w, int bar, int pos) {
  Geometry g;
  g.bar = ScrollBarRect(w, bar);
  g.vertical = bar == SB_VERT;
  g.length = g.vertical ? g.bar.bottom - g.bar.top : g.bar.right - g.bar.left;
  int across = g.vertical ? g.bar.right - g.bar.left : g.bar.bottom - g.bar.top;
  g.arrow = std::min(across, g.length / 2);
  g.thumbSize = across;
  if (g.length - 2 * g.arrow >= g.thumbSize && BarEnabled(w, bar))
    g.thumb = ThumbOffset(g, pos, w->sb[bar]);
  else
    g.thumbSize = 0;
  return g;
}

int ShownPos(const Window* w, int bar) {
  const ThumbTrack& t = State<ThumbTrack>();
  if (t.hwnd == w->hwnd && t.bar == bar) return t.pos;
  return w->sb[bar].pos;
}

RECT Span(const Geometry& g, int from, int to) {
  if (g.vertical) return RECT{g.bar.left, g.bar.top + from, g.bar.right, g.bar.top + to};
  return RECT{g.bar.left + from, g.bar.top, g.bar.left + to, g.bar.bottom};
}

Part PartAt(const Window* w, int bar, POINT screen) {
  Geometry g = Measure(w, bar, ShownPos(w, bar));
  RECT wr = ScreenWindowRect(w);
  POINT p{screen.x - wr.left, screen.y - wr.top};
  if (!PtInRect(&g.bar, p)) return kNone;
  int at = g.vertical ? p.y - g.bar.top : p.x - g.bar.left;
  if (at < g.arrow) return kLineUp;
  if (at >= g.length - g.arrow) return kLineDown;
  if (!g.thumbSize) return kNone;
  if (at < g.thumb) return kPageUp;
  if (at >= g.thumb + g.thumbSize) return kPageDown;
  return kThumb;
}

void DrawBar(Window* w, HDC hdc, int bar) {
  Geometry g = Measure(w, bar, ShownPos(w, bar));
  if (IsRectEmpty(&g.bar)) return;
  bool enabled = BarEnabled(w, bar);
  FillSys(hdc, g.bar, COLOR_SCROLLBAR);
  FrameRect(hdc, &g.bar, SysColorBrush(COLOR_WINDOWFRAME));
  RECT a1 = Span(g, 0, g.arrow), a2 = Span(g, g.length - g.arrow, g.length);
  for (RECT* a : {&a1, &a2}) {
    RECT face = *a;
    FrameRect(hdc, &face, SysColorBrush(COLOR_WINDOWFRAME));
    InflateRect(&face, -1, -1);
    DrawRaisedBox(hdc, face);
  }
  UINT dis = w->sb[bar].disabled;
  int c1 = enabled && !(dis & ESB_DISABLE_LTUP) ? COLOR_BTNTEXT : COLOR_BTNSHADOW;
  int c2 = enabled && !(dis & ESB_DISABLE_RTDN) ? COLOR_BTNTEXT : COLOR_BTNSHADOW;
  DrawArrow(hdc, a1, g.vertical ? kArrowUp : kArrowLeft, c1);
  DrawArrow(hdc, a2, g.vertical ? kArrowDown : kArrowRight, c2);
  if (g.thumbSize) {
    RECT t = Span(g, g.thumb, g.thumb + g.thumbSize);
    FrameRect(hdc, &t, SysColorBrush(COLOR_WINDOWFRAME));
    InflateRect(&t, -1, -1);
    DrawRaisedBox(hdc, t);
  }
}

void RedrawBar(Window* w, int bar) {
  if (!ReallyVisible(w) || !(w->style & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL))) return;
  HWND h = w->hwnd;
  HDC hdc = GetWindowDC(h);
  if (!hdc) return;
  DrawBar(w, hdc, bar);
  ReleaseDC(h, hdc);
}

void SetBarShown(Window* w, int bar, bool show) {
  DWORD bit = bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
  if (((w->style & bit) != 0) == show) return;
  if (show)
    w->style |= bit;
  else
    w->style &= ~bit;
  SetWindowPosImpl(w, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

UINT CodeFor(Part p) {
  switch (p) {
    case kLineUp: return SB_LINEUP;
    case kLineDown: return SB_LINEDOWN;
    case kPageUp: return SB_PAGEUP;
    case kPageDown: return SB_PAGEDOWN;
    default: return SB_ENDSCROLL;
  }
}

}  // namespace

RECT ScrollBarRect(const Window* w, int bar) {
  if (w->style & WS_MINIMIZE) return RECT{0, 0, 0, 0};
  RECT c = w->cr;
  OffsetRect(&c, -w->wr.left, -w->wr.top);
  if (bar == SB_VERT && (w->style & WS_VSCROLL))
    return RECT{c.right, c.top, c.right + GetSystemMetrics(SM_CXVSCROLL), c.bottom};
  if (bar == SB_HORZ && (w->style & WS_HSCROLL))
    return RECT{c.left, c.bottom, c.right, c.bottom + GetSystemMetrics(SM_CYHSCROLL)};
  return RECT{0, 0, 0, 0};
}

void DrawScrollBars(Window* w, HDC hdc) {
  DrawBar(w, hdc, SB_VERT);
  DrawBar(w, hdc, SB_HORZ);
  if ((w->style & WS_VSCROLL) && (w->style & WS_HSCROLL)) {
    RECT v = ScrollBarRect(w, SB_VERT), h = ScrollBarRect(w, SB_HORZ);
    RECT corner{v.left, h.top, v.right, h.bottom};
    FillSys(hdc, corner, COLOR_BTNFACE);
  }
}

LRESULT ScrollBarButtonDown(Window* w, int bar, POINT screen) {
  if (!BarEnabled(w, bar)) return 0;
  Part part = PartAt(w, bar, screen);
  if (part == kNone) return 0;
  HWND h = w->hwnd;
  UINT msg = bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
  UserState& s = US();
  auto t = std::make_unique<Tracker>();
  t->hwnd = h;
  if (part == kThumb) {
    Geometry g = Measure(w, bar, w->sb[bar].pos);
    RECT wr = ScreenWindowRect(w);
    int grab = (g.vertical ? screen.y - wr.top - g.bar.top : screen.x - wr.left - g.bar.left) - g.thumb;
    ThumbTrack& tt = State<ThumbTrack>();
    tt.hwnd = h;
    tt.bar = bar;
    tt.pos = w->sb[bar].pos;
    t->move = [h, bar, msg, grab](int x, int y) {
      Window* ww = Win(h);
      if (!ww) return;
      Geometry g = Measure(ww, bar, ww->sb[bar].pos);
      RECT wr = ScreenWindowRect(ww);
      int at = (g.vertical ? y - wr.top - g.bar.top : x - wr.left - g.bar.left) - grab;
      const ScrollBarState& sb = ww->sb[bar];
      int travel = g.length - 2 * g.arrow - g.thumbSize;
      int pos = sb.min;
      if (travel > 0) {
        int off = std::clamp(at - g.arrow, 0, travel);
        pos = sb.min + (int)(((long long)off * (sb.max - sb.min) + travel / 2) / travel);
      }
      ThumbTrack& tt = State<ThumbTrack>();
      if (pos == tt.pos) return;
      tt.pos = pos;
      RedrawBar(ww, bar);
      Send(h, msg, SB_THUMBTRACK, MAKELPARAM(pos, 0));
    };
    t->up = [h, bar, msg](int, int) {
      ThumbTrack& tt = State<ThumbTrack>();
      int pos = tt.pos;
      tt = ThumbTrack{};
      Send(h, msg, SB_THUMBPOSITION, MAKELPARAM(pos, 0));
      Send(h, msg, SB_ENDSCROLL, 0);
      if (Window* ww = Win(h)) RedrawBar(ww, bar);
    };
    s.tracker = std::move(t);
    return 0;
  }
  UINT code = CodeFor(part);
  Send(h, msg, code, 0);
  // Held down, the action repeats while the mouse stays on the same part.
  AddInternalTimer(
      h, kRepeatTimer, kFirstRepeat,
      [h, bar, msg, code, part]() {
        Window* ww = Win(h);
        if (!ww) return;
        for (auto& t : US().timers)
          if (t.internal && t.hwnd == h && t.id == kRepeatTimer && t.elapse != kRepeatEvery) {
            t.elapse = kRepeatEvery;
            t.due = w16::clock::TickCount() + kRepeatEvery;
          }
        if (PartAt(ww, bar, US().cursorPos) == part) Send(h, msg, code, 0);
      },
      false);
  t->up = [h, msg](int, int) {
    RemoveInternalTimer(h, kRepeatTimer);
    Send(h, msg, SB_ENDSCROLL, 0);
  };
  s.tracker = std::move(t);
  return 0;
}

}  // namespace w16::user

using namespace w16::user;

namespace {
Window* BarWindow(HWND hwnd, int bar) {
  if (bar != SB_HORZ && bar != SB_VERT) return nullptr;
  return Win(hwnd);
}
}  // namespace

int WINAPI SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
  if (bar == SB_CTL) return (int)SendMessage(hwnd, kSbmSetPos, (WPARAM)pos, redraw);
  Window* w = BarWindow(hwnd, bar);
  if (!w) return 0;
  ScrollBarState& s = w->sb[bar];
  int old = s.pos;
  s.pos = std::clamp(pos, s.min, std::max(s.min, s.max));
  if (redraw && s.pos != old) RedrawBar(w, bar);
  return old;
}

int WINAPI GetScrollPos(HWND hwnd, int bar) {
  if (bar == SB_CTL) return (int)SendMessage(hwnd, kSbmGetPos, 0, 0);
  Window* w = BarWindow(hwnd, bar);
  return w ? w->sb[bar].pos : 0;
}

void WINAPI SetScrollRange(HWND hwnd, int bar, int lo, int hi, BOOL redraw) {
  if (bar == SB_CTL) {
    SendMessage(hwnd, kSbmSetRange, (WPARAM)redraw, MAKELPARAM(lo, hi));
    return;
  }
  Window* w = BarWindow(hwnd, bar);
  if (!w) return;
  ScrollBarState& s = w->sb[bar];
  s.min = lo;
  s.max = std::max(lo, hi);
  s.pos = std::clamp(s.pos, s.min, s.max);
  // A window's scroll bar is there exactly while its range is not empty.
  bool shown = (w->style & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL)) != 0;
  bool want = s.max != s.min;
  if (shown != want) {
    SetBarShown(w, bar, want);
  } else if (redraw) {
    RedrawBar(w, bar);
  }
}

void WINAPI GetScrollRange(HWND hwnd, int bar, LPINT lo, LPINT hi) {
  if (bar == SB_CTL) {
    LRESULT r = SendMessage(hwnd, kSbmGetRange, 0, 0);
    if (lo) *lo = (short)LOWORD(r);
    if (hi) *hi = (short)HIWORD(r);
    return;
  }
  Window* w = BarWindow(hwnd, bar);
  if (lo) *lo = w ? w->sb[bar].min : 0;
  if (hi) *hi = w ? w->sb[bar].max : 0;
}

void WINAPI ShowScrollBar(HWND hwnd, int bar, BOOL show) {
  if (bar == SB_CTL) {
    ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE);
    return;
  }
  Window* w = Win(hwnd);
  if (!w) return;
  if (bar == SB_VERT || bar == SB_BOTH) SetBarShown(w, SB_VERT, show != 0);
  if ((w = Win(hwnd)) && (bar == SB_HORZ || bar == SB_BOTH)) SetBarShown(w, SB_HORZ, show != 0);
}

BOOL WINAPI EnableScrollBar(HWND hwnd, int bar, UINT flags) {
  if (bar == SB_CTL) return (BOOL)SendMessage(hwnd, kSbmEnableArrows, (WPARAM)flags, 0);
  Window* w = Win(hwnd);
  if (!w) return FALSE;
  for (int b : {SB_HORZ, SB_VERT}) {
    if (bar != b && bar != SB_BOTH) continue;
    w->sb[b].disabled = flags & ESB_DISABLE_BOTH;
    RedrawBar(w, b);
  }
  return TRUE;
}
