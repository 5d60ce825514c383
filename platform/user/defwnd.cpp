// DefWindowProc: what every window does unless its procedure does it.
#include <windows.h>

#include <algorithm>
#include <cstring>

#include "base/codepage.h"
#include "menu_internal.h"
#include "user/driver.h"
#include "user_state.h"

using namespace w16::user;

namespace {

// Asks the parent first, and the parent's default handling asks its own parent in turn, so an
// outer window can decide the cursor for those inside it. Nonzero means the cursor has been set
// and the search ends.
LRESULT OnSetCursor(HWND hwnd, Window* w, WPARAM wParam, LPARAM lParam) {
  if ((w->style & WS_CHILD) && w->parent && w->parent != US().desktop)
    if (Send(w->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
  // The parent's procedure may have destroyed this window, so the handle is looked up again before
  // w is used.
  if (!Win(hwnd)) return FALSE;
  int hit = (int)(short)LOWORD(lParam);
  LPCSTR shape = IDC_ARROW;
  switch (hit) {
    case HTCLIENT:
      if (w->cls && w->cls->cursor) {
        SetCursor(w->cls->cursor);
        return TRUE;
      }
      break;
    case HTLEFT:
    case HTRIGHT: shape = IDC_SIZEWE; break;
    case HTTOP:
    case HTBOTTOM: shape = IDC_SIZENS; break;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT: shape = IDC_SIZENWSE; break;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: shape = IDC_SIZENESW; break;
  }
  SetCursor(LoadCursor(0, shape));
  // In the client area of a class without a cursor the arrow is set, yet FALSE is returned, so the
  // child that asked goes on to choose its own.
  return hit == HTCLIENT ? FALSE : TRUE;
}

// Turns a finished position change into WM_SIZE and WM_MOVE. A visible window that still needs its
// first size gets both, whatever the flags say.
LRESULT OnWindowPosChanged(HWND hwnd, Window* w, const WINDOWPOS* wp) {
  constexpr UINT kNoClientSize = 0x0800, kNoClientMove = 0x1000;
  bool first = w->needSize && (w->style & WS_VISIBLE);
  bool sizeIt = first || !(wp->flags & kNoClientSize);
  bool moveIt = first || !(wp->flags & kNoClientMove);
  if (first) w->needSize = false;
  if (sizeIt) {
    // Minimized is tested first, so a window with both style bits reports SIZE_MINIMIZED.
    int type = (w->style & WS_MINIMIZE) ? SIZE_MINIMIZED : (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
    // Cleared before the send, so that a position change made inside the WM_SIZE handler does not
    // count as the first one again.
    w->needSize = false;
    Send(hwnd, WM_SIZE, (WPARAM)type, MAKELPARAM(w->cr.right - w->cr.left, w->cr.bottom - w->cr.top));
  }
  // The WM_SIZE handler may have destroyed the window; w is fetched anew and the move dropped if
  // it is gone.
  if (moveIt && (w = Win(hwnd))) {
    w->needSize = false;
    Send(hwnd, WM_MOVE, 0, MAKELPARAM(w->cr.left, w->cr.top));
  }
  return 0;
}

HWND TopOf(Window* w) {
  Window* t = TopLevelOf(w);
  return t ? t->hwnd : 0;
}

}  // namespace

// A handle without a window gives 0, as does a message with no case here.
LRESULT WINAPI DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* w = Win(hwnd);
  if (!w) return 0;
  switch (msg) {
    case WM_NCCREATE: w16::user::menu::LoadClassMenu(hwnd); return TRUE;
    case WM_NCDESTROY: w16::user::menu::WindowDestroyed(hwnd); return 0;
    case WM_NCCALCSIZE: {
      // The rectangle comes in as the window's and goes out as its client area.
      RECT* r = (RECT*)lParam;
      if (r) *r = DefaultClientRect(w, *r);
      return 0;
    }
    case WM_NCHITTEST: return NcHitTest(w, POINT{(short)LOWORD(lParam), (short)HIWORD(lParam)});
    case WM_NCPAINT: DrawNonClient(w); return 0;
    case WM_NCACTIVATE:
      w->ncActive = wParam != 0;
      if (HasCaption(w) || FrameWidth(w) > 1) DrawNonClient(w);
      return TRUE;
    case WM_ACTIVATE:
      // An activated window takes the focus unless it is minimized, told by the high word of
      // lParam or by the style.
      if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(lParam) && !(w->style & WS_MINIMIZE)) SetFocus(hwnd);
      return 0;
    case WM_SETTEXT: {
      const char* t = (const char*)lParam;
      w->text = t ? t : "";
      if (IsTopLevel(w)) ++US().windowChanges;
      if (HasCaption(w) && ReallyVisible(w)) DrawNonClient(w);
      // The host's title follows the active window, and the driver gets it as UTF-8 while the
      // window keeps ANSI text.
      if (hwnd == US().input.active) w16::CurrentDriver().SetTitle(w16::AnsiToUtf8(w->text));
      return TRUE;
    }
    case WM_GETTEXT: {
      char* buf = (char*)lParam;
      if (!buf || wParam == 0) return 0;
      // One byte is kept for the terminator, which the result does not count: "Program" into 5
      // bytes copies "Prog" and returns 4.
      int n = std::min<int>((int)w->text.size(), (int)wParam - 1);
      std::memcpy(buf, w->text.data(), n);
      buf[n] = '\0';
      return n;
    }
    case WM_GETTEXTLENGTH: return (LRESULT)w->text.size();
    case WM_ERASEBKGND: {
      HBRUSH br = w->cls ? w->cls->background : 0;
      // Zero tells the sender that the background was not erased.
      if (!br) return 0;
      RECT r;
      GetClientRect(hwnd, &r);
      FillRect((HDC)wParam, &r, RealBrush(br));
      return 1;
    }
    case WM_ICONERASEBKGND: return 1;
    case WM_PAINT: {
      // Nothing is drawn, but the pair validates the update region; without it WM_PAINT would keep
      // coming back.
      PAINTSTRUCT ps;
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN: return TRUE;
    case WM_SYSCOMMAND: return SysCommand(w, wParam, lParam);
    case WM_NCLBUTTONDOWN:
      return NcLButtonDown(w, (int)(short)wParam, POINT{(short)LOWORD(lParam), (short)HIWORD(lParam)});
    case WM_NCLBUTTONDBLCLK:
      return NcLButtonDblClk(w, (int)(short)wParam, POINT{(short)LOWORD(lParam), (short)HIWORD(lParam)});
    case WM_SETCURSOR: return OnSetCursor(hwnd, w, wParam, lParam);
    case WM_MOUSEACTIVATE:
      if ((w->style & WS_CHILD) && w->parent && w->parent != US().desktop) {
        // A child lets its parent decide first; a zero answer falls back to MA_ACTIVATE.
        LRESULT r = Send(w->parent, WM_MOUSEACTIVATE, wParam, lParam);
        if (r) return r;
      }
      return MA_ACTIVATE;
    case WM_CTLCOLOR: {
      HDC hdc = (HDC)wParam;
      if (HIWORD(lParam) == CTLCOLOR_SCROLLBAR) {
        SetBkColor(hdc, RGB(255, 255, 255));
        SetTextColor(hdc, RGB(0, 0, 0));
        return (LRESULT)SysColorBrush(COLOR_SCROLLBAR);
      }
      SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
      SetBkColor(hdc, GetSysColor(COLOR_WINDOW));
      return (LRESULT)SysColorBrush(COLOR_WINDOW);
    }
    case WM_SYSKEYDOWN:
      // Bit 29 is set while Alt is held, bit 30 when the key was already down. So F4 closes just
      // with Alt, and F10 opens the menu on its first press but not on repeats.
      if (wParam == VK_F4 && (lParam & (1L << 29))) {
        if (HWND top = TopOf(w)) Send(top, WM_SYSCOMMAND, SC_CLOSE, 0);
      } else if (wParam == VK_F10 && !(lParam & (1L << 30))) {
        if (HWND top = TopOf(w)) Send(top, WM_SYSCOMMAND, SC_KEYMENU, 0);
      }
      return 0;
    case WM_SYSKEYUP:
      if (wParam == VK_MENU && US().input.altAlone) {
        // Cleared before the command is sent, so one release of Alt cannot open the menu twice.
        US().input.altAlone = false;
        if (HWND top = TopOf(w)) Send(top, WM_SYSCOMMAND, SC_KEYMENU, 0);
      }
      return 0;
    case WM_SYSCHAR:
      // Alt with a character goes to the top-level window's menu as a mnemonic, except for Tab and
      // Escape.
      if ((lParam & (1L << 29)) && wParam != VK_TAB && wParam != VK_ESCAPE) {
        if (HWND top = TopOf(w)) Send(top, WM_SYSCOMMAND, SC_KEYMENU, (LPARAM)wParam);
      }
      return 0;
    case WM_WINDOWPOSCHANGED: {
      LRESULT r = OnWindowPosChanged(hwnd, w, (const WINDOWPOS*)lParam);
      w16::user::menu::SyncIconTitle(hwnd);
      return r;
    }
    case WM_CANCELMODE:
      // The capture and the tracker are dropped just when they belong to this window, so another
      // window's drag goes on.
      if (US().input.capture == hwnd) ReleaseCapture();
      if (US().input.tracker && US().input.tracker->hwnd == hwnd) US().input.tracker.reset();
      return 0;
    case WM_SETREDRAW: w->redrawOff = wParam == 0; return 0;
    case WM_QUERYDRAGICON: return w->cls ? (LRESULT)w->cls->icon : 0;
  }
  return 0;
}
