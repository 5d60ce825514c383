// The SCROLLBAR control: a scroll bar as a child window of its own, drawn
// like the window scroll bars (the same button faces and arrows), reporting
// to its parent with WM_HSCROLL / WM_VSCROLL.
#include <windows.h>

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "kernel/context.h"
#include "user/dialog_internal.h"
#include "user/user_state.h"
#include "user/window_internal.h"

namespace w16::user {

namespace {

constexpr char kClass[] = "SCROLLBAR";
constexpr UINT kRepeatTimer = 1;
constexpr UINT kFirstRepeat = 400;
constexpr UINT kRepeatEvery = 50;

enum Part { kNone, kLineUp, kPageUp, kThumb, kPageDown, kLineDown };

struct Bar {
  int min = 0, max = 0, pos = 0;
  UINT disabled = 0;  // ESB_DISABLE_* bits
  Part pressed = kNone;
  bool dragging = false;
  int dragPos = 0;    // the position the dragged thumb shows
  int grab = 0;       // where the thumb was taken, from its start
};

struct BarState {
  std::unordered_map<HWND, std::unique_ptr<Bar>> bars;
};

Bar* Find(HWND hwnd) {
  auto& m = State<BarState>().bars;
  auto it = m.find(hwnd);
  return it == m.end() ? nullptr : it->second.get();
}

bool Vertical(HWND hwnd) { return (GetWindowLong(hwnd, GWL_STYLE) & SBS_VERT) != 0; }

struct Geometry {
  RECT r{};
  bool vertical = true;
  int length = 0, arrow = 0, thumb = 0, thumbSize = 0;  // thumbSize 0: no thumb
};

bool Usable(HWND hwnd, const Bar* b) {
  return b->max > b->min && b->disabled != ESB_DISABLE_BOTH && IsWindowEnabled(hwnd);
}

Geometry Measure(HWND hwnd, const Bar* b, int pos) {
  Geometry g;
  GetClientRect(hwnd, &g.r);
  g.vertical = Vertical(hwnd);
  g.length = g.vertical ? g.r.bottom : g.r.right;
  int across = g.vertical ? g.r.right : g.r.bottom;
  g.arrow = std::min(across, g.length / 2);
  g.thumbSize = across;
  int travel = g.length - 2 * g.arrow - g.thumbSize;
  if (travel < 0 || !Usable(hwnd, b)) {
    g.thumbSize = 0;
    return g;
  }
  pos = std::clamp(pos, b->min, b->max);
  g.thumb = g.arrow + (int)((long long)(pos - b->min) * travel / (b->max - b->min));
  return g;
}

int ShownPos(const Bar* b) { return b->dragging ? b->dragPos : b->pos; }

RECT Span(const Geometry& g, int from, int to) {
  if (g.vertical) return RECT{0, from, g.r.right, to};
  return RECT{from, 0, to, g.r.bottom};
}

Part PartAt(HWND hwnd, const Bar* b, POINT p) {
  Geometry g = Measure(hwnd, b, ShownPos(b));
  if (!PtInRect(&g.r, p)) return kNone;
  int at = g.vertical ? p.y : p.x;
  if (at < g.arrow) return kLineUp;
  if (at >= g.length - g.arrow) return kLineDown;
  if (!g.thumbSize) return kNone;
  if (at < g.thumb) return kPageUp;
  if (at >= g.thumb + g.thumbSize) return kPageDown;
  return kThumb;
}

void Paint(HWND hwnd, HDC hdc, const Bar* b) {
  Geometry g = Measure(hwnd, b, ShownPos(b));
  FillRect(hdc, &g.r, ControlColor(hwnd, hdc, CTLCOLOR_SCROLLBAR));
  HBRUSH frame = SysColorBrush(COLOR_WINDOWFRAME);
  FrameRect(hdc, &g.r, frame);
  bool usable = Usable(hwnd, b);
  RECT a1 = Span(g, 0, g.arrow), a2 = Span(g, g.length - g.arrow, g.length);
  for (RECT* a : {&a1, &a2}) {
    FrameRect(hdc, a, frame);
    RECT face = *a;
    InflateRect(&face, -1, -1);
    bool down = (a == &a1 && b->pressed == kLineUp) || (a == &a2 && b->pressed == kLineDown);
    if (down)
      FillSys(hdc, face, COLOR_BTNSHADOW);
    else
      DrawRaisedBox(hdc, face);
  }
  int c1 = usable && !(b->disabled & ESB_DISABLE_LTUP) ? COLOR_BTNTEXT : COLOR_BTNSHADOW;
  int c2 = usable && !(b->disabled & ESB_DISABLE_RTDN) ? COLOR_BTNTEXT : COLOR_BTNSHADOW;
  DrawArrow(hdc, a1, g.vertical ? kArrowUp : kArrowLeft, c1);
  DrawArrow(hdc, a2, g.vertical ? kArrowDown : kArrowRight, c2);
  if (g.thumbSize) {
    RECT t = Span(g, g.thumb, g.thumb + g.thumbSize);
    FrameRect(hdc, &t, frame);
    InflateRect(&t, -1, -1);
    DrawRaisedBox(hdc, t);
  }
  if (b->pressed == kPageUp || b->pressed == kPageDown) {
    RECT page = b->pressed == kPageUp ? Span(g, g.arrow, g.thumb) : Span(g, g.thumb + g.thumbSize, g.length - g.arrow);
    InflateRect(&page, g.vertical ? -1 : 0, g.vertical ? 0 : -1);
    InvertRect(hdc, &page);
  }
}

void Redraw(HWND hwnd) {
  InvalidateRect(hwnd, nullptr, FALSE);
  UpdateWindow(hwnd);
}

void Report(HWND hwnd, UINT code, int pos = 0) {
  HWND parent = GetParent(hwnd);
  if (!parent) return;
  UINT msg = Vertical(hwnd) ? WM_VSCROLL : WM_HSCROLL;
  SendMessage(parent, msg, (WPARAM)code, MAKELPARAM((WORD)pos, hwnd));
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

bool ArrowDisabled(const Bar* b, Part p) {
  return (p == kLineUp && (b->disabled & ESB_DISABLE_LTUP)) || (p == kLineDown && (b->disabled & ESB_DISABLE_RTDN));
}

POINT PointOf(LPARAM lParam) { return POINT{(short)LOWORD(lParam), (short)HIWORD(lParam)}; }

void OnButtonDown(HWND hwnd, Bar* b, POINT p) {
  if (!Usable(hwnd, b)) return;
  if (GetWindowLong(hwnd, GWL_STYLE) & WS_TABSTOP) SetFocus(hwnd);
  Part part = PartAt(hwnd, b, p);
  if (part == kNone || ArrowDisabled(b, part)) return;
  SetCapture(hwnd);
  if (part == kThumb) {
    Geometry g = Measure(hwnd, b, b->pos);
    b->dragging = true;
    b->dragPos = b->pos;
    b->grab = (g.vertical ? p.y : p.x) - g.thumb;
    b->pressed = kThumb;
    return;
  }
  b->pressed = part;
  Redraw(hwnd);
  Report(hwnd, CodeFor(part));
  if (Find(hwnd)) SetTimer(hwnd, kRepeatTimer, kFirstRepeat, nullptr);
}

void OnMouseMove(HWND hwnd, Bar* b, POINT p) {
  if (!b->dragging) return;
  Geometry g = Measure(hwnd, b, b->pos);
  int travel = g.length - 2 * g.arrow - g.thumbSize;
  int pos = b->min;
  if (travel > 0) {
    int off = std::clamp((g.vertical ? p.y : p.x) - b->grab - g.arrow, 0, travel);
    pos = b->min + (int)(((long long)off * (b->max - b->min) + travel / 2) / travel);
  }
  if (pos == b->dragPos) return;
  b->dragPos = pos;
  Redraw(hwnd);
  Report(hwnd, SB_THUMBTRACK, pos);
}

void EndAction(HWND hwnd, Bar* b) {
  KillTimer(hwnd, kRepeatTimer);
  if (GetCapture() == hwnd) ReleaseCapture();
  bool wasDragging = b->dragging;
  int pos = b->dragPos;
  bool any = b->pressed != kNone;
  b->dragging = false;
  b->pressed = kNone;
  Redraw(hwnd);
  if (wasDragging) Report(hwnd, SB_THUMBPOSITION, pos);
  if (any && IsWindow(hwnd)) Report(hwnd, SB_ENDSCROLL);
}

void OnTimer(HWND hwnd, Bar* b) {
  if (b->pressed == kNone || b->pressed == kThumb) {
    KillTimer(hwnd, kRepeatTimer);
    return;
  }
  SetTimer(hwnd, kRepeatTimer, kRepeatEvery, nullptr);
  POINT p = US().cursorPos;
  ScreenToClient(hwnd, &p);
  // The action repeats while the mouse stays on the part it went down on.
  if (PartAt(hwnd, b, p) == b->pressed) Report(hwnd, CodeFor(b->pressed));
}

void OnKey(HWND hwnd, Bar* b, WPARAM vk) {
  if (!Usable(hwnd, b)) return;
  bool vertical = Vertical(hwnd);
  UINT code;
  switch (vk) {
    case VK_UP: if (!vertical) return; code = SB_LINEUP; break;
    case VK_DOWN: if (!vertical) return; code = SB_LINEDOWN; break;
    case VK_LEFT: if (vertical) return; code = SB_LINEUP; break;
    case VK_RIGHT: if (vertical) return; code = SB_LINEDOWN; break;
    case VK_PRIOR: code = SB_PAGEUP; break;
    case VK_NEXT: code = SB_PAGEDOWN; break;
    case VK_HOME: code = SB_TOP; break;
    case VK_END: code = SB_BOTTOM; break;
    default: return;
  }
  Report(hwnd, code);
  if (IsWindow(hwnd)) Report(hwnd, SB_ENDSCROLL);
}

int SetPos(HWND hwnd, Bar* b, int pos, bool redraw) {
  int old = b->pos;
  b->pos = std::clamp(pos, b->min, std::max(b->min, b->max));
  if (redraw && b->pos != old) Redraw(hwnd);
  return old;
}

void SetRange(HWND hwnd, Bar* b, int lo, int hi, bool redraw) {
  b->min = lo;
  b->max = std::max(lo, hi);
  b->pos = std::clamp(b->pos, b->min, b->max);
  if (redraw) Redraw(hwnd);
}

LRESULT CALLBACK ScrollBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) State<BarState>().bars[hwnd] = std::make_unique<Bar>();
  Bar* b = Find(hwnd);
  if (!b) return DefWindowProc(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_NCDESTROY:
      State<BarState>().bars.erase(hwnd);
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      Paint(hwnd, hdc, b);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ENABLE:
      Redraw(hwnd);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      OnButtonDown(hwnd, b, PointOf(lParam));
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(hwnd, b, PointOf(lParam));
      return 0;
    case WM_LBUTTONUP:
      if (b->pressed != kNone) EndAction(hwnd, b);
      return 0;
    case WM_CANCELMODE:
      if (b->pressed != kNone) EndAction(hwnd, b);
      return 0;
    case WM_TIMER:
      if (wParam == kRepeatTimer) OnTimer(hwnd, b);
      return 0;
    case WM_KEYDOWN:
      OnKey(hwnd, b, wParam);
      return 0;
    case SBM_SETPOS:
      return SetPos(hwnd, b, (short)wParam, LOWORD(lParam) != 0);
    case SBM_GETPOS:
      return b->pos;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW:
      SetRange(hwnd, b, (short)LOWORD(lParam), (short)HIWORD(lParam), msg == SBM_SETRANGEREDRAW || wParam != 0);
      return 0;
    case SBM_GETRANGE:
      if (lParam) {
        int* out = (int*)lParam;
        out[0] = b->min;
        out[1] = b->max;
      }
      return MAKELRESULT(b->min, b->max);
    case SBM_ENABLE_ARROWS:
      b->disabled = wParam & ESB_DISABLE_BOTH;
      Redraw(hwnd);
      return TRUE;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

void RegisterScrollBarClass() {
  WNDCLASS wc{};
  wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
  wc.lpfnWndProc = ScrollBarProc;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.lpszClassName = kClass;
  RegisterClass(&wc);
}

}  // namespace w16::user
