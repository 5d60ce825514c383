// Keyboard and mouse input: injection, the conversion of raw input into
// messages (hit-testing, capture, click activation, double clicks, the
// classic key message bits) and the key state.
#include "input.h"

#include <windows.h>

#include <cstdlib>

#include "base/clock.h"
#include "base/context.h"
#include "user_state.h"
#include "window_internal.h"

namespace w16::user {

namespace {

// Key and button states as the conversion of queued input sees them (which
// runs ahead of what the program has read).
struct ConvState {
  // Indexed by virtual key code, with the mouse buttons under VK_LBUTTON, VK_RBUTTON and
  // VK_MBUTTON, so KeyToMessage and MouseToMessage share one table and MouseKeys can report Shift
  // and Ctrl with a mouse message.
  bool down[256] = {};
};

// Gives the PC keyboard's scan code for a virtual key. Each letter row has consecutive codes from
// left to right, so the position in the row is added to the row's first code: 'E' is index 2 of
// the top row and gives 0x12.
BYTE ScanCode(UINT vk) {
  static const char kRow1[] = "QWERTYUIOP";
  static const char kRow2[] = "ASDFGHJKL";
  static const char kRow3[] = "ZXCVBNM";
  for (int i = 0; kRow1[i]; ++i)
    if ((UINT)kRow1[i] == vk) return (BYTE)(0x10 + i);
  for (int i = 0; kRow2[i]; ++i)
    if ((UINT)kRow2[i] == vk) return (BYTE)(0x1E + i);
  for (int i = 0; kRow3[i]; ++i)
    if ((UINT)kRow3[i] == vk) return (BYTE)(0x2C + i);
  // '1' to '9' run from 0x02 to 0x0A. '0' sits to the right of '9' on the keyboard, so it follows
  // with 0x0B instead of preceding '1'.
  if (vk >= '1' && vk <= '9') return (BYTE)(0x02 + vk - '1');
  if (vk == '0') return 0x0B;
  if (vk >= VK_F1 && vk <= VK_F10) return (BYTE)(0x3B + vk - VK_F1);
  switch (vk) {
    case VK_F11: return 0x57;
    case VK_F12: return 0x58;
    case VK_ESCAPE: return 0x01;
    case VK_BACK: return 0x0E;
    case VK_TAB: return 0x0F;
    case VK_RETURN: return 0x1C;
    case VK_CONTROL: return 0x1D;
    case VK_SHIFT: return 0x2A;
    case VK_MENU: return 0x38;
    case VK_SPACE: return 0x39;
    case VK_CAPITAL: return 0x3A;
    case VK_HOME: return 0x47;
    case VK_UP: return 0x48;
    case VK_PRIOR: return 0x49;
    case VK_LEFT: return 0x4B;
    case VK_RIGHT: return 0x4D;
    case VK_END: return 0x4F;
    case VK_DOWN: return 0x50;
    case VK_NEXT: return 0x51;
    case VK_INSERT: return 0x52;
    case VK_DELETE: return 0x53;
  }
  // A key outside the tables still produces a message, with zero in the scan code bits.
  return 0;
}

// These keys share their scan codes with the numeric pad; bit 24 of lParam is what tells the two
// apart.
bool Extended(UINT vk) {
  switch (vk) {
    case VK_HOME:
    case VK_UP:
    case VK_PRIOR:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_END:
    case VK_DOWN:
    case VK_NEXT:
    case VK_INSERT:
    case VK_DELETE:
    case VK_DIVIDE: return true;
  }
  return false;
}

// A window takes input only if neither it nor any ancestor is disabled. The walk has to end at the
// desktop: a null window, or a parent chain that breaks off earlier, counts as not enabled.
bool Enabled(Window* w) {
  for (; w && w->hwnd != US().desktop; w = Win(w->parent))
    if (w->style & WS_DISABLED) return false;
  return w != nullptr;
}

bool KeyToMessage(const RawInput& in, MSG& out) {
  UserState& s = US();
  ConvState& c = State<ConvState>();
  UINT vk = in.vk & 0xFF;
  bool prev = c.down[vk];
  // Recorded before any of the early returns, so that a key released while no window can take it
  // does not stay down for later conversions.
  c.down[vk] = in.down;
  bool alt = c.down[VK_MENU];
  bool ctrl = c.down[VK_CONTROL];
  HWND target = s.input.focus;
  bool sys = false;
  if (!Win(target)) {
    target = s.input.active;
    sys = true;  // no focus: the active window gets the SYS messages
  }
  if (!Win(target)) return false;
  // Alt turns a key into a SYS message, but Ctrl+Alt does not. F10 and Alt itself are SYS keys
  // whatever else is held.
  if (vk == VK_F10 || vk == VK_MENU || (alt && !ctrl)) sys = true;
  // altAlone is set by the first press of Alt and cleared by any other key press. Auto-repeat of
  // Alt (prev already true) leaves it as it is.
  if (in.down && vk != VK_MENU) s.input.altAlone = false;
  if (in.down && vk == VK_MENU && !prev) s.input.altAlone = true;
  if (!Enabled(Win(target))) return false;
  out = MSG{};
  out.hwnd = target;
  out.message = in.down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
  out.wParam = (WPARAM)vk;
  // lParam layout: repeat count 1 in the low word, scan code from bit 16, extended key in bit 24,
  // Alt held in bit 29, previous state in bit 30, release in bit 31. A first press of 'A' gives
  // 0x001E0001 and its release 0xC01E0001.
  DWORD lp = 1u | ((DWORD)ScanCode(vk) << 16);
  if (Extended(vk)) lp |= 1u << 24;
  if (alt && !ctrl) lp |= 1u << 29;
  if (!in.down || prev) lp |= 1u << 30;
  if (!in.down) lp |= 1u << 31;
  out.lParam = (LPARAM)lp;
  out.time = clock::TickCount();
  out.pt = s.input.cursorPos;
  return true;
}

WPARAM MouseKeys() {
  ConvState& c = State<ConvState>();
  WPARAM k = 0;
  if (c.down[VK_LBUTTON]) k |= MK_LBUTTON;
  if (c.down[VK_RBUTTON]) k |= MK_RBUTTON;
  if (c.down[VK_MBUTTON]) k |= MK_MBUTTON;
  if (c.down[VK_SHIFT]) k |= MK_SHIFT;
  if (c.down[VK_CONTROL]) k |= MK_CONTROL;
  return k;
}

const UINT kButtonVk[3] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};

bool MouseToMessage(const RawInput& in, MSG& out) {
  UserState& s = US();
  ConvState& c = State<ConvState>();
  POINT pt{in.x, in.y};
  bool isButton = in.kind == RawInput::MouseButton;
  int b = in.button < 0 || in.button > 2 ? 0 : in.button;
  // Updated ahead of the tracker and hit-test exits, so MouseKeys stays right even when the event
  // yields no message.
  if (isButton) c.down[kButtonVk[b]] = in.down;

  if (s.input.tracker) {
    // A drag of the layer's own (moving, sizing, a scroll bar) owns the mouse.
    if (!isButton) {
      if (s.input.tracker->move) s.input.tracker->move(pt.x, pt.y);
    } else if (!in.down && b == 0) {
      // The tracker is moved out of the shared state before its callback runs, so the callback
      // already sees the drag as over and may start another one. Only the release of button 0 ends
      // a drag.
      auto t = std::move(s.input.tracker);
      if (t->up) t->up(pt.x, pt.y);
    }
    return false;
  }

  UINT clientMsg = WM_MOUSEMOVE;
  // Each button has three consecutive messages: down, up, double click. For the right button (b =
  // 1) a press gives WM_LBUTTONDOWN + 3, which is WM_RBUTTONDOWN, and a release one more.
  if (isButton) clientMsg = (UINT)(WM_LBUTTONDOWN + 3 * b + (in.down ? 0 : 1));
  HWND target = 0;
  int hit = HTCLIENT;
  // With capture there is no hit-test: hit stays HTCLIENT and the message goes out as a client
  // message even when the point lies outside the window.
  if (Win(s.input.capture)) {
    target = s.input.capture;
  } else {
    target = DeepestWindowAt(pt, true);
    while (target) {
      // The cast to short restores the sign, since HTTRANSPARENT and HTERROR are negative. A
      // transparent child passes the point to its parent; a transparent top-level window ends the
      // search without a target.
      hit = (int)(short)Send(target, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
      if (hit != HTTRANSPARENT) break;
      Window* t = Win(target);
      target = t && (t->style & WS_CHILD) ? t->parent : 0;
    }
    if (!Win(target)) return false;
    if (hit == HTERROR || hit == HTNOWHERE) {
      if (isButton && in.down) ActivateWindow(target, WA_CLICKACTIVE);
      return false;
    }
  }
  Window* tw = Win(target);
  if (!Enabled(tw)) {
    // A click on a window disabled by a modal loop brings the modal window up.
    if (isButton && in.down)
      if (HWND m = TopModal(); m && Win(m)) ActivateWindow(m, WA_ACTIVE);
    return false;
  }
  if (!s.input.capture) {
    Send(target, WM_SETCURSOR, target, MAKELPARAM(hit, clientMsg));
    // Every Send runs window procedures that may destroy the target, so it is looked up again
    // before it is used further.
    if (!Win(target)) return false;
  }
  if (isButton && in.down && !s.input.capture) {
    Window* top = TopLevelOf(Win(target));
    if (top && s.input.active != top->hwnd) {
      // The window under the mouse decides whether the click activates its top-level window.
      // MA_ACTIVATEANDEAT activates and then swallows the click.
      LRESULT r = Send(target, WM_MOUSEACTIVATE, top->hwnd, MAKELPARAM(hit, clientMsg));
      if (r != MA_NOACTIVATE) ActivateWindow(top->hwnd, WA_CLICKACTIVE);
      if (r == MA_ACTIVATEANDEAT || !Win(target)) return false;
    }
  }
  uint32_t now = clock::TickCount();
  UINT msg = clientMsg;
  if (isButton && in.down) {
    auto& lc = s.input.lastClick;
    Window* w = Win(target);
    // Outside the client area a double click does not depend on CS_DBLCLKS, so captions and frames
    // get it for every class.
    bool dblClass = (w && w->cls && (w->cls->style & CS_DBLCLKS)) || hit != HTCLIENT;
    int cx = GetSystemMetrics(SM_CXDOUBLECLK) / 2, cy = GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    // The unsigned subtraction stays correct when the tick count wraps. Half the system's
    // double-click size is allowed on either side of the first click.
    if (lc.valid && lc.hwnd == target && lc.msg == clientMsg && now - lc.time <= s.input.dblClickTime &&
        std::abs(pt.x - lc.pt.x) <= cx && std::abs(pt.y - lc.pt.y) <= cy && dblClass) {
      msg = clientMsg + 2;  // WM_xBUTTONDBLCLK
      // Uses up the pair, so a third quick click counts as a new first click rather than a second
      // double click.
      lc.valid = false;
    } else {
      lc.valid = true;
      lc.hwnd = target;
      lc.msg = clientMsg;
      lc.time = now;
      lc.pt = pt;
    }
  }
  out = MSG{};
  out.hwnd = target;
  out.time = now;
  out.pt = pt;
  if (hit == HTCLIENT) {
    POINT cp = pt;
    ScreenToClient(target, &cp);
    out.message = msg;
    out.wParam = MouseKeys();
    out.lParam = MAKELPARAM(cp.x, cp.y);
    if (isButton && in.down) {
      Window* w = Win(target);
      if (w && (w->style & WS_CHILD) && !(w->exStyle & WS_EX_NOPARENTNOTIFY)) {
        // Tells each ancestor of the press in that ancestor's own client coordinates, climbing
        // until a window is no child or has WS_EX_NOPARENTNOTIFY. A double click is reported as
        // the plain button-down message too.
        HWND h = target;
        while (Window* cw = Win(h)) {
          if (!(cw->style & WS_CHILD) || (cw->exStyle & WS_EX_NOPARENTNOTIFY)) break;
          HWND p = cw->parent;
          POINT pp = pt;
          ScreenToClient(p, &pp);
          Send(p, WM_PARENTNOTIFY, (WPARAM)clientMsg, MAKELPARAM(pp.x, pp.y));
          h = p;
        }
        if (!Win(target)) return false;
      }
    }
  } else {
    // The non-client messages run in the same order as the client ones, so a fixed shift converts
    // them. They carry the hit code and screen coordinates instead of key flags and client
    // coordinates.
    out.message = msg - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
    out.wParam = (WPARAM)hit;
    out.lParam = MAKELPARAM(pt.x, pt.y);
  }
  return true;
}

}  // namespace

// Converts one queued event. False means that it produced no message: it was dropped, or a tracker
// consumed it.
bool TranslateRaw(const RawInput& in, MSG& out) {
  UserState& s = US();
  switch (in.kind) {
    case RawInput::Key: return KeyToMessage(in, out);
    case RawInput::Char: {
      HWND target = Win(s.input.focus) ? s.input.focus : s.input.active;
      if (!Win(target) || !Enabled(Win(target))) return false;
      out = MSG{};
      out.hwnd = target;
      out.message = Win(s.input.focus) ? WM_CHAR : WM_SYSCHAR;
      out.wParam = in.ch;
      out.lParam = 1;
      out.time = clock::TickCount();
      out.pt = s.input.cursorPos;
      return true;
    }
    case RawInput::MouseMove:
    // Puts the cursor back to this event's own point, as later injections may have moved it on
    // already.
    case RawInput::MouseButton: s.input.cursorPos = POINT{in.x, in.y}; return MouseToMessage(in, out);
  }
  return false;
}

// Updates the state that GetKeyState reports from a message, separately from the conversion and
// async states. Bit 0x80 is "down"; bit 0x01 flips on each change from up to down, so auto-repeat
// does not toggle it.
void SetKeyStateFromMessage(const MSG& m) {
  UserState& s = US();
  auto set = [&](UINT vk, bool down) {
    BYTE& k = s.input.keyState[vk & 0xFF];
    if (down && !(k & 0x80)) k ^= 0x01;
    k = down ? (BYTE)(k | 0x80) : (BYTE)(k & ~0x80);
  };
  switch (m.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: set(m.wParam, true); break;
    case WM_KEYUP:
    case WM_SYSKEYUP: set(m.wParam, false); break;
    default:
      if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) {
        set(VK_LBUTTON, m.wParam & MK_LBUTTON);
        set(VK_RBUTTON, m.wParam & MK_RBUTTON);
        set(VK_MBUTTON, m.wParam & MK_MBUTTON);
      } else if (m.message >= WM_NCLBUTTONDOWN && m.message <= WM_NCMBUTTONDBLCLK) {
        // Three messages per button again: remainder 1 is the release, 0 and 2 (double click) are
        // presses. WM_NCRBUTTONUP is offset 4, which gives button 1, up.
        UINT k = m.message - WM_NCLBUTTONDOWN;
        UINT vk = kButtonVk[k / 3];
        set(vk, k % 3 != 1);
      }
  }
}

// Drops a drag without calling its up callback, and keeps a press on this window from counting as
// the first half of a double click.
void ForgetWindowInput(HWND hwnd) {
  UserState& s = US();
  if (s.input.tracker && s.input.tracker->hwnd == hwnd) s.input.tracker.reset();
  if (s.input.lastClick.hwnd == hwnd) s.input.lastClick.valid = false;
}

void InjectKey(UINT vk, bool down) {
  UserState& s = US();
  vk &= 0xFF;
  // Notes only a change from up to down; GetAsyncKeyState reports the note once and clears it. The
  // async state changes at injection, before the queued event is converted.
  if (down && !(s.input.asyncState[vk] & 0x80)) s.input.asyncPressed[vk] = 1;
  s.input.asyncState[vk] = down ? 0x80 : 0;
  RawInput in;
  in.kind = RawInput::Key;
  in.vk = vk;
  in.down = down;
  PostRaw(in);
}

void InjectChar(BYTE ch) {
  RawInput in;
  in.kind = RawInput::Char;
  in.ch = ch;
  PostRaw(in);
}

void InjectMouseMove(int x, int y) {
  UserState& s = US();
  s.input.cursorPos = POINT{x, y};
  RawInput in;
  in.kind = RawInput::MouseMove;
  in.x = x;
  in.y = y;
  PostRaw(in);
}

void InjectMouseButton(int button, bool down, int x, int y) {
  UserState& s = US();
  s.input.cursorPos = POINT{x, y};
  // A button number outside 0 to 2 counts as the left button, the same mapping that MouseToMessage
  // applies to the queued event.
  UINT vk = kButtonVk[button < 0 || button > 2 ? 0 : button];
  if (down && !(s.input.asyncState[vk] & 0x80)) s.input.asyncPressed[vk] = 1;
  s.input.asyncState[vk] = down ? 0x80 : 0;
  RawInput in;
  in.kind = RawInput::MouseButton;
  in.button = button;
  in.down = down;
  in.x = x;
  in.y = y;
  PostRaw(in);
}

}  // namespace w16::user

using namespace w16::user;

int WINAPI GetKeyState(int vk) {
  BYTE k = US().input.keyState[vk & 0xFF];
  // The cast to short makes the result negative while the key is down: 0x8001 (down and toggled)
  // comes back as -32767.
  return (short)(((k & 0x80) ? 0x8000 : 0) | (k & 0x01));
}

int WINAPI GetAsyncKeyState(int vk) {
  UserState& s = US();
  int r = ((s.input.asyncState[vk & 0xFF] & 0x80) ? 0x8000 : 0) | (s.input.asyncPressed[vk & 0xFF] ? 1 : 0);
  s.input.asyncPressed[vk & 0xFF] = 0;
  return (short)r;
}

void WINAPI GetKeyboardState(BYTE FAR* out) {
  if (out)
    for (int i = 0; i < 256; ++i) out[i] = US().input.keyState[i];
}

void WINAPI SetKeyboardState(BYTE FAR* in) {
  if (in)
    for (int i = 0; i < 256; ++i) US().input.keyState[i] = in[i];
}

UINT WINAPI GetDoubleClickTime(void) { return US().input.dblClickTime; }

// Zero restores the default of 500 milliseconds.
void WINAPI SetDoubleClickTime(UINT ms) { US().input.dblClickTime = ms ? ms : 500; }

BOOL WINAPI SwapMouseButton(BOOL swap) {
  UserState& s = US();
  BOOL old = s.input.swapButtons;
  s.input.swapButtons = swap != 0;
  return old;
}
