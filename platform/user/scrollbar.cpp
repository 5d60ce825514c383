// The SCROLLBAR control: a scroll bar as a child window of its own, drawn
// like the window scroll bars (the same button faces and arrows), reporting
// to its parent with WM_HSCROLL / WM_VSCROLL.
#include <windows.h>

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "base/context.h"
#include "base/trace.h"
#include "dialog_internal.h"
#include "scroll_layout.h"
#include "user_state.h"
#include "window_internal.h"

namespace w16::user {

namespace {

// Runs a scroll bar control: each window has a Bar, made at WM_NCCREATE and freed at WM_NCDESTROY.
// Mouse, timer and key input become scroll codes that Report sends to the parent. The control does
// not move its own position in response; that changes only through the SBM_ messages, which the
// parent may send while it handles a report. A press runs from OnButtonDown through OnTimer or
// OnMouseMove to EndAction. Since a report can run arbitrary parent code, even destroying the
// control, a Bar pointer must not be used after one without a fresh check.
constexpr char kClass[] = "SCROLLBAR";
constexpr UINT kRepeatTimer = 1;
constexpr UINT kFirstRepeat = 400;
constexpr UINT kRepeatEvery = 50;

using Part = ScrollPart;
using enum ScrollPart;

struct Bar {
  int min = 0, max = 0, pos = 0;
  UINT disabled = 0;  // ESB_DISABLE_* bits
  Part pressed = kNone;
  bool dragging = false;
  int dragPos = 0;  // the position the dragged thumb shows
  int grab = 0;     // where the thumb was taken, from its start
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

bool Usable(HWND hwnd, const Bar* b) {
  // The comparison with ESB_DISABLE_BOTH works because SBM_ENABLE_ARROWS stores only those two
  // bits.
  return b->max > b->min && b->disabled != ESB_DISABLE_BOTH && IsWindowEnabled(hwnd);
}

// The bar over the whole client area.
ScrollLayout Measure(HWND hwnd, const Bar* b, int pos) {
  RECT r;
  GetClientRect(hwnd, &r);
  return LayOutScrollBar(r, Vertical(hwnd), b->min, b->max, pos, Usable(hwnd, b));
}

// During a drag the thumb follows the mouse while pos keeps the value the parent last set.
int ShownPos(const Bar* b) { return b->dragging ? b->dragPos : b->pos; }

Part PartAt(HWND hwnd, const Bar* b, POINT p) { return ScrollPartAt(Measure(hwnd, b, ShownPos(b)), p); }

void Paint(HWND hwnd, HDC hdc, const Bar* b) {
  ScrollLayout g = Measure(hwnd, b, ShownPos(b));
  FillRect(hdc, &g.bar, ControlColor(hwnd, hdc, CTLCOLOR_SCROLLBAR));
  FrameRect(hdc, &g.bar, SysColorBrush(COLOR_WINDOWFRAME));
  DrawScrollParts(hdc, g, Usable(hwnd, b), b->disabled, b->pressed);
}

void Redraw(HWND hwnd) {
  InvalidateRect(hwnd, nullptr, FALSE);
  UpdateWindow(hwnd);
}

void Report(HWND hwnd, UINT code, int pos = 0) {
  HWND parent = GetParent(hwnd);
  if (!parent) return;
  UINT msg = Vertical(hwnd) ? WM_VSCROLL : WM_HSCROLL;
  // The code goes in wParam, the position in the low word of lParam and the control's handle in
  // the high word. SendMessage returns only when the parent is done.
  SendMessage(parent, msg, (WPARAM)code, MAKELPARAM((WORD)pos, hwnd));
}

bool ArrowDisabled(const Bar* b, Part p) {
  return (p == kLineUp && (b->disabled & ESB_DISABLE_LTUP)) || (p == kLineDown && (b->disabled & ESB_DISABLE_RTDN));
}

// The words are signed: under capture the mouse can be left of or above the control, and 0xFFFB
// has to read as -5, not 65531.
POINT PointOf(LPARAM lParam) { return POINT{(short)LOWORD(lParam), (short)HIWORD(lParam)}; }

void OnButtonDown(HWND hwnd, Bar* b, POINT p) {
  if (!Usable(hwnd, b)) return;
  if (GetWindowLong(hwnd, GWL_STYLE) & WS_TABSTOP) SetFocus(hwnd);
  Part part = PartAt(hwnd, b, p);
  if (part == kNone || ArrowDisabled(b, part)) return;
  SetCapture(hwnd);
  if (part == kThumb) {
    ScrollLayout g = Measure(hwnd, b, b->pos);
    b->dragging = true;
    b->dragPos = b->pos;
    // Keeps the thumb from jumping to the pointer: a press at 35 on a thumb starting at 29 gives
    // 6, which OnMouseMove subtracts again.
    b->grab = (g.vertical ? p.y : p.x) - g.thumb;
    b->pressed = kThumb;
    return;
  }
  b->pressed = part;
  Redraw(hwnd);
  Report(hwnd, ScrollCodeFor(part));
  // The parent may have destroyed the control during the report, so it is looked up anew before
  // the timer starts.
  if (Find(hwnd)) SetTimer(hwnd, kRepeatTimer, kFirstRepeat, nullptr);
}

void OnMouseMove(HWND hwnd, Bar* b, POINT p) {
  if (!b->dragging) return;
  // Only the lengths in the layout matter here, and they do not depend on the position. With
  // travel 52, range 0..100 and grab 6, the mouse at 48 gives thumb start 42, offset 26 and
  // position 50.
  ScrollLayout g = Measure(hwnd, b, b->pos);
  int pos = ScrollPosAt(g, (g.vertical ? p.y : p.x) - b->grab, b->min, b->max);
  // Several pixels can stand for one position; the parent hears only of changes.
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
  // Cleared before anything is redrawn or reported, so a cancel arriving during the reports finds
  // no action to end twice. What the reports need was copied above.
  b->dragging = false;
  b->pressed = kNone;
  Redraw(hwnd);
  if (wasDragging) Report(hwnd, SB_THUMBPOSITION, pos);
  if (any && IsWindow(hwnd)) Report(hwnd, SB_ENDSCROLL);
}

void OnTimer(HWND hwnd, Bar* b) {
  // The press can have ended while its first report was still running, before the timer was set;
  // such a timer stops itself here.
  if (b->pressed == kNone || b->pressed == kThumb) {
    KillTimer(hwnd, kRepeatTimer);
    return;
  }
  // Setting the same timer again replaces the long first delay with the short repeat interval.
  SetTimer(hwnd, kRepeatTimer, kRepeatEvery, nullptr);
  POINT p = US().input.cursorPos;
  ScreenToClient(hwnd, &p);
  // The action repeats while the mouse stays on the part it went down on.
  if (PartAt(hwnd, b, p) == b->pressed) Report(hwnd, ScrollCodeFor(b->pressed));
}

// Arrow keys count only along the bar's own direction. Each accepted key sends its code and then
// SB_ENDSCROLL, as a complete action.
void OnKey(HWND hwnd, Bar* b, WPARAM vk) {
  if (!Usable(hwnd, b)) return;
  bool vertical = Vertical(hwnd);
  UINT code;
  switch (vk) {
    case VK_UP:
      if (!vertical) return;
      code = SB_LINEUP;
      break;
    case VK_DOWN:
      if (!vertical) return;
      code = SB_LINEDOWN;
      break;
    case VK_LEFT:
      if (vertical) return;
      code = SB_LINEUP;
      break;
    case VK_RIGHT:
      if (vertical) return;
      code = SB_LINEDOWN;
      break;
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
  // Position 120 in 0..100 is stored as 100. The inner max keeps the upper limit from falling
  // below the lower one, which std::clamp requires.
  b->pos = std::clamp(pos, b->min, std::max(b->min, b->max));
  if (redraw && b->pos != old) Redraw(hwnd);
  return old;
}

void SetRange(HWND hwnd, Bar* b, int lo, int hi, bool redraw) {
  b->min = lo;
  // A reversed range collapses to one value: 10 and 5 become 10..10, which Usable turns down.
  b->max = std::max(lo, hi);
  b->pos = std::clamp(b->pos, b->min, b->max);
  if (redraw) Redraw(hwnd);
}

LRESULT CALLBACK ScrollBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    // Made before the lookup below, so this message already finds its Bar; without one, messages
    // go to DefWindowProc.
    State<BarState>().bars[hwnd] = std::make_unique<Bar>();
    if (GetWindowLong(hwnd, GWL_STYLE) & (SBS_SIZEBOX | SBS_TOPALIGN | SBS_BOTTOMALIGN))
      W16_FIXME("SCROLLBAR", "SBS_SIZEBOX and the alignment styles are not carried out");
  }
  Bar* b = Find(hwnd);
  if (!b) return DefWindowProc(hwnd, msg, wParam, lParam);
  switch (msg) {
    // Frees the Bar, so b is dangling from here on.
    case WM_NCDESTROY: State<BarState>().bars.erase(hwnd); return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    // Paint fills the whole client area, so a separate erase would only flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      Paint(hwnd, hdc, b);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ENABLE: Redraw(hwnd); return 0;
    case WM_LBUTTONDOWN:
    // CS_DBLCLKS turns the second of two quick clicks into this message; handled as a press, it
    // scrolls too.
    case WM_LBUTTONDBLCLK: OnButtonDown(hwnd, b, PointOf(lParam)); return 0;
    case WM_MOUSEMOVE: OnMouseMove(hwnd, b, PointOf(lParam)); return 0;
    case WM_LBUTTONUP:
      if (b->pressed != kNone) EndAction(hwnd, b);
      return 0;
    case WM_CANCELMODE:
      if (b->pressed != kNone) EndAction(hwnd, b);
      return 0;
    case WM_TIMER:
      if (wParam == kRepeatTimer) OnTimer(hwnd, b);
      return 0;
    case WM_KEYDOWN: OnKey(hwnd, b, wParam); return 0;
    case SBM_SETPOS: return SetPos(hwnd, b, (short)wParam, LOWORD(lParam) != 0);
    case SBM_GETPOS: return b->pos;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW:
      // Both limits are signed 16-bit values: a low word of 0xFFFF is a minimum of -1.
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
