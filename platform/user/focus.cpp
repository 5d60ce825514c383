// Focus, activation, enabling and mouse capture.
#include <windows.h>

#include "base/codepage.h"
#include "user/driver.h"
#include "user_state.h"

namespace w16::user {

namespace {

// Moves activation, focus and capture between windows, keeping the shared handles in US().input in
// step with the messages windows receive. SetFocus first activates the target's top-level window,
// activation drops focus left outside the new active window, and disabling a window takes capture
// and focus from it and its children. Send runs window procedures that may destroy windows or
// change activation, so handles are looked up and compared again after it.
bool CanActivate(Window* w) {
  return w && IsTopLevel(w) && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED) && !w->destroying;
}

void TellDriverTitle() {
  Window* a = Win(US().input.active);
  CurrentDriver().SetTitle(a ? AnsiToUtf8(a->text) : std::string());
}

}  // namespace

void ActivateWindow(HWND hwnd, int how) {
  UserState& s = US();
  Window* w = Win(hwnd);
  // A child handle is replaced by its top-level window, so only top-level windows become active.
  if (w && !IsTopLevel(w)) w = TopLevelOf(w);
  if (!w) return;
  hwnd = w->hwnd;
  HWND old = s.input.active;
  if (old == hwnd) return;
  if (Win(old)) {
    Send(old, WM_NCACTIVATE, FALSE, 0);
    Send(old, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(hwnd, IsIconic(old) ? 1 : 0));
  }
  // The deactivation handlers may have destroyed the new window, so the pointer fetched before
  // them can't be reused.
  if (!(w = Win(hwnd))) return;
  s.input.active = hwnd;
  ++s.windowChanges;
  if (!s.input.appActive) {
    s.input.appActive = true;
    for (HWND t : TopLevelWindows()) Send(t, WM_ACTIVATEAPP, TRUE, 0);
    if (!(w = Win(hwnd)) || s.input.active != hwnd) return;
  }
  SetWindowPosImpl(w, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (!Win(hwnd) || s.input.active != hwnd) return;
  Send(hwnd, WM_NCACTIVATE, TRUE, 0);
  Send(hwnd, WM_ACTIVATE, (WPARAM)how, MAKELPARAM(old, IsIconic(hwnd) ? 1 : 0));
  // The keyboard belongs to the active window: focus left behind in another
  // top-level window is taken away.
  if (s.input.active == hwnd && s.input.focus && s.input.focus != hwnd && !IsChild(hwnd, s.input.focus)) SetFocus(0);
  TellDriverTitle();
}

// Prefers the owner of the leaving window, then the first eligible window from the top of the
// z-order. Windows owned by the leaving one and minimized ones are passed over. With no candidate,
// the whole application becomes inactive.
void ActivateAnother(HWND leaving) {
  UserState& s = US();
  Window* l = Win(leaving);
  HWND next = 0;
  if (l && l->owner && CanActivate(Win(l->owner))) next = l->owner;
  if (!next) {
    for (HWND h : TopLevelWindows()) {
      Window* t = Win(h);
      if (h != leaving && CanActivate(t) && t->owner != leaving && !(t->style & WS_MINIMIZE)) {
        next = h;
        break;
      }
    }
  }
  if (next) {
    ActivateWindow(next, WA_ACTIVE);
    return;
  }
  if (s.input.active) {
    HWND old = s.input.active;
    // Cleared before the sends, so handlers already see no active window.
    s.input.active = 0;
    ++s.windowChanges;
    if (Win(old)) {
      Send(old, WM_NCACTIVATE, FALSE, 0);
      Send(old, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(0, IsIconic(old) ? 1 : 0));
    }
    if (s.input.appActive) {
      s.input.appActive = false;
      for (HWND t : TopLevelWindows())
        if (t != leaving) Send(t, WM_ACTIVATEAPP, FALSE, 0);
    }
    if (s.input.focus && (s.input.focus == old || IsChild(old, s.input.focus))) SetFocus(0);
  }
  TellDriverTitle();
}

}  // namespace w16::user

using namespace w16::user;

HWND WINAPI SetFocus(HWND hwnd) {
  UserState& s = US();
  HWND old = s.input.focus;
  if (hwnd == old) return old;
  if (hwnd) {
    Window* w = Win(hwnd);
    if (!w || w->destroying) return 0;
    Window* top = TopLevelOf(w);
    if (top && s.input.active != top->hwnd) {
      if (top->style & WS_DISABLED) return 0;
      ActivateWindow(top->hwnd, WA_ACTIVE);
      // A handler run by the activation may have set this focus already; going on would send
      // WM_SETFOCUS twice.
      if (s.input.focus == hwnd) return old;
      if (!Win(hwnd)) return 0;
    }
    // Activation may have moved or cleared the focus, so the loser is read again.
    old = s.input.focus;
  }
  s.input.focus = hwnd;
  if (old && Win(old)) Send(old, WM_KILLFOCUS, hwnd, 0);
  // The WM_KILLFOCUS handler may move the focus elsewhere or destroy the target, in which case
  // WM_SETFOCUS is skipped.
  if (hwnd && s.input.focus == hwnd && Win(hwnd)) Send(hwnd, WM_SETFOCUS, old, 0);
  return old;
}

HWND WINAPI GetFocus(void) { return US().input.focus; }

HWND WINAPI SetActiveWindow(HWND hwnd) {
  UserState& s = US();
  HWND old = s.input.active;
  Window* w = Win(hwnd);
  if (!w || !IsTopLevel(w)) return 0;
  ActivateWindow(hwnd, WA_ACTIVE);
  return old;
}

HWND WINAPI GetActiveWindow(void) { return US().input.active; }

// Returns whether the window was disabled before the call, not whether the call succeeded.
BOOL WINAPI EnableWindow(HWND hwnd, BOOL enable) {
  Window* w = Win(hwnd);
  if (!w) return FALSE;
  bool wasDisabled = (w->style & WS_DISABLED) != 0;
  // Counts real changes only: enable 0 on an enabled window compares true with false and counts,
  // while enable 5 on it compares false with false and doesn't.
  if (!enable != wasDisabled) ++US().windowChanges;
  if (enable && wasDisabled) {
    w->style &= ~WS_DISABLED;
    Send(hwnd, WM_ENABLE, TRUE, 0);
  } else if (!enable && !wasDisabled) {
    w->style |= WS_DISABLED;
    UserState& s = US();
    Send(hwnd, WM_CANCELMODE, 0, 0);
    if (s.input.capture && (s.input.capture == hwnd || IsChild(hwnd, s.input.capture))) ReleaseCapture();
    if (s.input.focus && (s.input.focus == hwnd || IsChild(hwnd, s.input.focus))) SetFocus(0);
    Send(hwnd, WM_ENABLE, FALSE, 0);
  }
  return wasDisabled ? TRUE : FALSE;
}

BOOL WINAPI IsWindowEnabled(HWND hwnd) {
  Window* w = Win(hwnd);
  // Tests the window's own style bit; a disabled parent doesn't matter here.
  return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

HWND WINAPI SetCapture(HWND hwnd) {
  UserState& s = US();
  HWND old = s.input.capture;
  // An invalid handle leaves the capture as it was, unlike SetSysModalWindow, where it clears the
  // setting.
  if (!Win(hwnd)) return old;
  s.input.capture = hwnd;
  return old;
}

void WINAPI ReleaseCapture(void) { US().input.capture = 0; }

HWND WINAPI GetCapture(void) { return US().input.capture; }

HWND WINAPI SetSysModalWindow(HWND hwnd) {
  UserState& s = US();
  HWND old = s.input.sysModal;
  s.input.sysModal = Win(hwnd) ? hwnd : 0;
  return old;
}

HWND WINAPI GetSysModalWindow(void) {
  UserState& s = US();
  // A destroyed window's handle is dropped on reading.
  if (s.input.sysModal && !Win(s.input.sysModal)) s.input.sysModal = 0;
  return s.input.sysModal;
}
