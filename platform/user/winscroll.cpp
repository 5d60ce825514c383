// The scroll bars of windows with WS_VSCROLL / WS_HSCROLL, in the Windows
// 3.1 look (arrow buttons at both ends, a square thumb), and the mouse on
// them: line and page scrolling with auto-repeat while the button is held,
// thumb tracking, and SB_ENDSCROLL after every action.
#include <windows.h>

#include <algorithm>

#include "base/clock.h"
#include "base/context.h"
#include "scroll_layout.h"
#include "user_state.h"

namespace w16::user {

namespace {

using Part = ScrollPart;
using enum ScrollPart;

// Also used to find and remove the repeat timer. The scan below checks the internal flag too, so a
// program's own timer with this id is left alone.
constexpr UINT kRepeatTimer = 0xFE01;
constexpr UINT kFirstRepeat = 400;
// In milliseconds: after the first 400, a held button repeats 20 times a second.
constexpr UINT kRepeatEvery = 50;

// The drag in progress, of which there is one at a time. Dragging changes only this pos; the
// stored position stays until the program sets it. The defaults match no window and no bar.
struct ThumbTrack {
  HWND hwnd = 0;
  int bar = -1;
  int pos = 0;  // position shown while the thumb is dragged
};

bool BarEnabled(const Window* w, int bar) {
  const ScrollBarState& s = w->sb[bar];
  // An empty range disables the bar. With just one arrow disabled it still counts as enabled.
  return s.max > s.min && s.disabled != ESB_DISABLE_BOTH;
}

// The bar in window coordinates.
ScrollLayout Measure(const Window* w, int bar, int pos) {
  const ScrollBarState& s = w->sb[bar];
  return LayOutScrollBar(ScrollBarRect(w, bar), bar == SB_VERT, s.min, s.max, pos, BarEnabled(w, bar));
}

int ShownPos(const Window* w, int bar) {
  const ThumbTrack& t = State<ThumbTrack>();
  // During a drag the thumb is drawn and hit-tested where the mouse put it, even if the program
  // has not followed.
  if (t.hwnd == w->hwnd && t.bar == bar) return t.pos;
  return w->sb[bar].pos;
}

Part PartAt(const Window* w, int bar, POINT screen) {
  RECT wr = ScreenWindowRect(w);
  return ScrollPartAt(Measure(w, bar, ShownPos(w, bar)), POINT{screen.x - wr.left, screen.y - wr.top});
}

void DrawBar(Window* w, HDC hdc, int bar) {
  ScrollLayout g = Measure(w, bar, ShownPos(w, bar));
  // A bar the window does not have measures as empty, so DrawScrollBars can ask for both without
  // checking.
  if (IsRectEmpty(&g.bar)) return;
  FillSys(hdc, g.bar, COLOR_SCROLLBAR);
  FrameRect(hdc, &g.bar, SysColorBrush(COLOR_WINDOWFRAME));
  // The arrows of a window's bar do not show themselves pressed.
  DrawScrollParts(hdc, g, BarEnabled(w, bar), w->sb[bar].disabled, kNone);
}

void RedrawBar(Window* w, int bar) {
  if (!ReallyVisible(w) || !(w->style & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL))) return;
  HWND h = w->hwnd;
  // The bar lies outside the client area, so it needs the DC of the whole window.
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
  // A bar takes its room from the client area, so the frame has to be recalculated. Window
  // procedures may run during this, so callers should look the window up again.
  SetWindowPosImpl(w, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

}  // namespace

RECT ScrollBarRect(const Window* w, int bar) {
  if (w->style & WS_MINIMIZE) return RECT{0, 0, 0, 0};
  RECT c = w->cr;
  // cr and wr share the parent's coordinates, so their difference gives window coordinates. With
  // wr.left 100, cr.right 300, no overlap and a bar width of 17, the vertical bar runs from 200 to
  // 217.
  OffsetRect(&c, -w->wr.left, -w->wr.top);
  // On a bordered window the bar's outline lies on the border and on the
  // line above the client area.
  int o = ScrollBarOverlap(w);
  if (bar == SB_VERT && (w->style & WS_VSCROLL))
    return RECT{c.right, c.top - o, c.right + GetSystemMetrics(SM_CXVSCROLL), c.bottom + o};
  if (bar == SB_HORZ && (w->style & WS_HSCROLL))
    return RECT{c.left - o, c.bottom, c.right + o, c.bottom + GetSystemMetrics(SM_CYHSCROLL)};
  return RECT{0, 0, 0, 0};
}

void DrawScrollBars(Window* w, HDC hdc) {
  DrawBar(w, hdc, SB_VERT);
  DrawBar(w, hdc, SB_HORZ);
  if ((w->style & WS_VSCROLL) && (w->style & WS_HSCROLL)) {
    // The square between the bars, inside their outlines and the border.
    RECT v = ScrollBarRect(w, SB_VERT), h = ScrollBarRect(w, SB_HORZ);
    int o = ScrollBarOverlap(w);
    RECT corner{v.left + o, h.top + o, v.right - o, h.bottom - o};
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
    ScrollLayout g = Measure(w, bar, w->sb[bar].pos);
    RECT wr = ScreenWindowRect(w);
    // The distance from the start of the thumb to the mouse, kept so that the thumb does not jump
    // when grabbed. With the bar at 20, the thumb 30 along it and the mouse at 58, grab is 8;
    // moving to 70 puts the thumb at 70 - 20 - 8 = 42.
    int grab = (g.vertical ? screen.y - wr.top - g.bar.top : screen.x - wr.left - g.bar.left) - g.thumb;
    ThumbTrack& tt = State<ThumbTrack>();
    tt.hwnd = h;
    tt.bar = bar;
    tt.pos = w->sb[bar].pos;
    // Captures the handle, not the pointer, because the window may be destroyed between two mouse
    // moves.
    t->move = [h, bar, msg, grab](int x, int y) {
      Window* ww = Win(h);
      if (!ww) return;
      ScrollLayout g = Measure(ww, bar, ww->sb[bar].pos);
      RECT wr = ScreenWindowRect(ww);
      int at = (g.vertical ? y - wr.top - g.bar.top : x - wr.left - g.bar.left) - grab;
      const ScrollBarState& sb = ww->sb[bar];
      int pos = ScrollPosAt(g, at, sb.min, sb.max);
      ThumbTrack& tt = State<ThumbTrack>();
      // Mouse moves too small to change the position send no message.
      if (pos == tt.pos) return;
      tt.pos = pos;
      RedrawBar(ww, bar);
      Send(h, msg, SB_THUMBTRACK, MAKELPARAM(pos, 0));
    };
    t->up = [h, bar, msg](int, int) {
      ThumbTrack& tt = State<ThumbTrack>();
      int pos = tt.pos;
      // The drag is cleared before the messages go out, so a SetScrollPos in the handler draws the
      // stored position. If the program sets none, the redraw at the end returns the thumb to its
      // old place.
      tt = ThumbTrack{};
      Send(h, msg, SB_THUMBPOSITION, MAKELPARAM(pos, 0));
      Send(h, msg, SB_ENDSCROLL, 0);
      if (Window* ww = Win(h)) RedrawBar(ww, bar);
    };
    s.input.tracker = std::move(t);
    return 0;
  }
  UINT code = ScrollCodeFor(part);
  // The first step happens on the press itself, before the timer starts.
  Send(h, msg, code, 0);
  // Held down, the action repeats while the mouse stays on the same part.
  AddInternalTimer(
      h, kRepeatTimer, kFirstRepeat,
      [h, bar, msg, code, part]() {
        Window* ww = Win(h);
        if (!ww) return;
        // The timer starts with the long delay; its first firing switches it to the short one, and
        // later firings find nothing to change.
        for (auto& t : US().queue.timers)
          if (t.internal && t.hwnd == h && t.id == kRepeatTimer && t.elapse != kRepeatEvery) {
            t.elapse = kRepeatEvery;
            t.due = w16::clock::TickCount() + kRepeatEvery;
          }
        // Measured afresh each time, so paging pauses once the thumb has arrived under the mouse.
        // The timer keeps running, and going back to the part resumes the action.
        if (PartAt(ww, bar, US().input.cursorPos) == part) Send(h, msg, code, 0);
      },
      false);
  t->up = [h, msg](int, int) {
    // Stopped first, so no further step can follow SB_ENDSCROLL.
    RemoveInternalTimer(h, kRepeatTimer);
    Send(h, msg, SB_ENDSCROLL, 0);
  };
  s.input.tracker = std::move(t);
  return 0;
}

}  // namespace w16::user

using namespace w16::user;

namespace {
Window* BarWindow(HWND hwnd, int bar) {
  // bar is used as an index into sb, so SB_BOTH and other values must not get through.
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
  // std::clamp needs its lower bound not above the upper, hence the max. In a range of 0 to 100, a
  // pos of 130 is stored as 100.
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
  // A hi below lo gives an empty range at lo, which takes the bar away. The position is clamped
  // only after both ends are set.
  s.max = std::max(lo, hi);
  s.pos = std::clamp(s.pos, s.min, s.max);
  // A window's scroll bar is there exactly while its range is not empty.
  bool shown = (w->style & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL)) != 0;
  bool want = s.max != s.min;
  // Showing or hiding the bar changes the frame whatever redraw says; the flag matters only when
  // the bar stays as it is.
  if (shown != want) {
    SetBarShown(w, bar, want);
  } else if (redraw) {
    RedrawBar(w, bar);
  }
}

void WINAPI GetScrollRange(HWND hwnd, int bar, LPINT lo, LPINT hi) {
  if (bar == SB_CTL) {
    LRESULT r = SendMessage(hwnd, kSbmGetRange, 0, 0);
    // Each half is a signed 16-bit number: 0xFFF6 must come out as -10, not 65526.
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
  // The first call may have run handlers that destroyed the window, so it is looked up again
  // before the second bar.
  if ((w = Win(hwnd)) && (bar == SB_HORZ || bar == SB_BOTH)) SetBarShown(w, SB_HORZ, show != 0);
}

BOOL WINAPI EnableScrollBar(HWND hwnd, int bar, UINT flags) {
  if (bar == SB_CTL) return (BOOL)SendMessage(hwnd, kSbmEnableArrows, (WPARAM)flags, 0);
  Window* w = Win(hwnd);
  if (!w) return FALSE;
  for (int b : {SB_HORZ, SB_VERT}) {
    if (bar != b && bar != SB_BOTH) continue;
    // The flags replace the old state instead of adding to it, so 0 enables both arrows again.
    w->sb[b].disabled = flags & ESB_DISABLE_BOTH;
    RedrawBar(w, b);
  }
  return TRUE;
}
