// Window positions: where minimized windows' icons go, SetWindowPos and
// ShowWindow with their messages, moving and sizing, coordinates and
// finding the window under a point.
#include <windows.h>

#include <algorithm>
#include <vector>

#include "base/context.h"
#include "base/trace.h"
#include "gdi/display.h"
#include "user_state.h"
#include "window_internal.h"

namespace w16::user {

namespace {

// SetWindowPosImpl adds these to the flags once the new client rectangle is known, so they travel
// with WM_WINDOWPOSCHANGED.
constexpr UINT kNoClientSize = 0x0800;  // internal WINDOWPOS flags: client not resized/moved
constexpr UINT kNoClientMove = 0x1000;

}  // namespace

// ---------------------------------------------------------------------------
// Window positions

RECT IconRect(Window* w) {
  int cx = GetSystemMetrics(SM_CXICON), cy = GetSystemMetrics(SM_CYICON);
  // A negative x means that no icon place has been chosen yet. Once set, the place is reused, so a
  // window goes back to the same spot.
  if (w->iconPos.x >= 0) return RECT{w->iconPos.x, w->iconPos.y, w->iconPos.x + cx, w->iconPos.y + cy};
  // The first free slot along the bottom of the screen, as Windows 3.1
  // arranges icons.
  const Options& o = Ctx().options();
  const int spacing = 72;
  for (int slot = 0;; ++slot) {
    // The icon is centred in its slot: with a width of 32 the slots start at x 20, 92, 164 and so
    // on. On a screen 480 high an icon 32 high gets y 416.
    int x = slot * spacing + (spacing - cx) / 2;
    int y = o.screenHeight - cy - 32;  // room for a title of two lines
    bool used = false;
    for (HWND h : Desktop()->children) {
      // Only a minimized window lying exactly at the slot's corner occupies it; an icon moved
      // elsewhere leaves its slot free.
      Window* t = Win(h);
      if (t && t != w && (t->style & WS_MINIMIZE) && t->wr.left == x && t->wr.top == y) used = true;
    }
    // The search ends at the latest with the first slot that crosses the right edge, which is
    // taken whether used or not.
    if (!used || x + cx > o.screenWidth) {
      w->iconPos = POINT{x, y};
      return RECT{x, y, x + cx, y + cy};
    }
  }
}

// Settles the new rectangle, lets the window alter it, applies it, repairs the screen and then
// adjusts focus and activation. The messages sent here can destroy the window, so callers must
// look up their Window pointer again afterwards.
BOOL SetWindowPosImpl(Window* w, HWND after, int x, int y, int cx, int cy, UINT flags) {
  if (!w || w->hwnd == US().desktop) return FALSE;
  HWND h = w->hwnd;
  WINDOWPOS wp{h, after, x, y, cx, cy, flags};
  // The present values are filled in so that the handler of WM_WINDOWPOSCHANGING sees a real
  // position and size, and so that nw below can be built without looking at the flags.
  if (flags & SWP_NOMOVE) {
    wp.x = w->wr.left;
    wp.y = w->wr.top;
  }
  if (flags & SWP_NOSIZE) {
    wp.cx = w->wr.right - w->wr.left;
    wp.cy = w->wr.bottom - w->wr.top;
  } else if ((w->style & WS_THICKFRAME) && !(w->style & (WS_MINIMIZE | WS_MAXIMIZE)) && cx > 0 && cy > 0) {
    // A resizable window keeps within its tracking limits whether the user
    // or the program sizes it; one given no width or height stays empty and
    // is never drawn.
    MINMAXINFO mmi;
    GetMinMaxInfo(w, mmi);
    // std::clamp needs its upper bound no lower than its lower one, so the maximum is raised to
    // the minimum first. Limits of 100 and 80 give a width of 100.
    wp.cx =
        std::clamp(wp.cx, (int)mmi.ptMinTrackSize.x, std::max((int)mmi.ptMinTrackSize.x, (int)mmi.ptMaxTrackSize.x));
    wp.cy =
        std::clamp(wp.cy, (int)mmi.ptMinTrackSize.y, std::max((int)mmi.ptMinTrackSize.y, (int)mmi.ptMaxTrackSize.y));
  }
  Send(h, WM_WINDOWPOSCHANGING, 0, (LPARAM)&wp);
  if (!(w = Win(h))) return FALSE;
  // The handler may have changed the flags as well as the numbers, so the rest of the function
  // goes by what it left. Its size is not held to the tracking limits again; only negative values
  // are cut to 0.
  flags = wp.flags;
  if (wp.cx < 0) wp.cx = 0;
  if (wp.cy < 0) wp.cy = 0;

  bool visBefore = ReallyVisible(w);
  // The visible region and the screen rectangles must be taken before anything changes, because
  // the repainting below compares the old state with the new.
  gdi::Region oldVis = visBefore ? VisibleRegion(w, false, false) : gdi::Region();
  RECT oldWr = ScreenWindowRect(w), oldCr = ScreenClientRect(w);
  RECT oldCrLocal = w->cr;

  RECT nw{wp.x, wp.y, wp.x + wp.cx, wp.y + wp.cy};
  bool moved = nw.left != w->wr.left || nw.top != w->wr.top;
  bool sized = (nw.right - nw.left) != (w->wr.right - w->wr.left) || (nw.bottom - nw.top) != (w->wr.bottom - w->wr.top);
  if (moved || sized || (flags & SWP_FRAMECHANGED)) {
    NCCALCSIZE_PARAMS p{};
    // The message takes the new window rectangle, the old window rectangle and the old client
    // rectangle, and leaves the new client rectangle in the first place.
    p.rgrc[0] = nw;
    p.rgrc[1] = w->wr;
    p.rgrc[2] = w->cr;
    p.lppos = &wp;
    Send(h, WM_NCCALCSIZE, TRUE, (LPARAM)&p);
    if (!(w = Win(h))) return FALSE;
    // The new rectangles are stored only after the message, so a handler that asks for the
    // window's position still gets the old one.
    w->wr = nw;
    w->cr = p.rgrc[0];
  }
  if (!(flags & SWP_NOZORDER)) {
    HWND ins = wp.hwndInsertAfter;
    // A window cannot be put behind itself, and an unknown handle is ignored; in both cases the
    // z-order stays as it was.
    if (ins != h && (ins == HWND_TOP || ins == HWND_BOTTOM || Win(ins))) {
      Unlink(w);
      LinkAt(w, ins);
    }
  }
  // Both are true only for a real change, so showing a visible window again neither counts as a
  // window change nor activates it below.
  bool showing = (flags & SWP_SHOWWINDOW) && !(w->style & WS_VISIBLE);
  bool hiding = (flags & SWP_HIDEWINDOW) && (w->style & WS_VISIBLE);
  if (showing) w->style |= WS_VISIBLE;
  if (hiding) w->style &= ~WS_VISIBLE;
  if (showing || hiding) ++US().windowChanges;

  bool visAfter = ReallyVisible(w);
  RECT newWr = ScreenWindowRect(w), newCr = ScreenClientRect(w);
  bool clientSized = (newCr.right - newCr.left) != (oldCr.right - oldCr.left) ||
                     (newCr.bottom - newCr.top) != (oldCr.bottom - oldCr.top);
  // The move is judged by the stored client rectangle, and the resize above by the size on the
  // screen.
  bool clientMoved = w->cr.left != oldCrLocal.left || w->cr.top != oldCrLocal.top;
  if (!clientSized) wp.flags |= kNoClientSize;
  if (!clientMoved) wp.flags |= kNoClientMove;

  if (!(flags & SWP_NOREDRAW)) {
    gdi::Region newVis = visAfter ? VisibleRegion(w, false, false) : gdi::Region();
    if (!visAfter) {
      // The window has gone from view, so the area it covered must be drawn by whatever lies there
      // now.
      if (visBefore) InvalidateScreen(oldVis);
    } else if (!visBefore) {
      // Nothing of a newly shown window is on the screen yet, so all of its visible part needs
      // painting.
      InvalidateTree(w, newVis, true);
    } else {
      int dx = newWr.left - oldWr.left, dy = newWr.top - oldWr.top;
      gdi::Region kept;
      bool frameChanged = moved || sized || (flags & SWP_FRAMECHANGED);
      if (dx || dy) {
        if (!(flags & SWP_NOCOPYBITS)) {
          // The pixels of the client area travel with the window.
          gdi::Region src = oldVis;
          // Only client pixels that were visible before and will be visible after the move can be
          // copied. Moving right by 10 shifts the old region by 10 and cuts off what falls outside
          // the new visible client area.
          src.intersect(oldCr);
          src.offset(dx, dy);
          src.intersect(newVis);
          src.intersect(newCr);
          if (!src.empty()) {
            // The blit takes its sources and destinations from one region.
            gdi::Region both = src;
            gdi::Region from = src;
            from.offset(-dx, -dy);
            both.unite(from);
            RECT area = both.bounds();
            gdi::ScrollScreenArea(area, dx, dy, both);
          }
          kept = src;
        }
      } else {
        // A window that stays in place keeps its pixels. After a resize or frame change only the
        // part common to the old and new client areas counts, so the frame is painted again.
        kept = oldVis;
        kept.intersect(newVis);
        if (frameChanged) {
          kept.intersect(oldCr);
          kept.intersect(newCr);
        }
      }
      UINT cs = w->cls ? w->cls->style : 0;
      bool wChanged = (newCr.right - newCr.left) != (oldCr.right - oldCr.left);
      bool hChanged = (newCr.bottom - newCr.top) != (oldCr.bottom - oldCr.top);
      // Classes with these styles lay out their contents by the window's size, so a change in that
      // direction makes the kept pixels useless and the whole window is painted.
      if ((wChanged && (cs & CS_HREDRAW)) || (hChanged && (cs & CS_VREDRAW))) kept.clear();
      // Whatever is visible now and was not kept needs painting. If a window grows from 100 to 120
      // wide without the redraw styles, that is the new strip and the frame.
      gdi::Region inv = newVis;
      inv.subtract(kept);
      if (!inv.empty()) InvalidateTree(w, inv, true);
      if (frameChanged) w->ncDirty = true;
      // The area the window covered before and no longer covers belongs to the windows behind it.
      gdi::Region exposed = oldVis;
      exposed.subtract(newVis);
      if (!exposed.empty()) InvalidateScreen(exposed);
    }
  }
  if (hiding) {
    // Forget what the window showed, so that the screen text no longer
    // reports it.
    std::function<void(Window*)> forget = [&](Window* n) {
      gdi::ForgetScreenText(n->hwnd);
      for (HWND c : n->children)
        if (Window* cw = Win(c)) forget(cw);
    };
    forget(w);
  }
  RefreshOpenDCs();

  UserState& s = US();
  if (hiding) {
    // A hidden window must not keep the keyboard. The focus passes to a child window's parent, or
    // to nobody when a top-level window is hidden.
    if (s.input.focus && (s.input.focus == h || IsChild(h, s.input.focus))) {
      if (w->style & WS_CHILD)
        SetFocus(w->parent);
      else
        SetFocus(0);
    }
    if (IsTopLevel(w) && s.input.active == h) ActivateAnother(h);
    if (s.input.capture && (s.input.capture == h || IsChild(h, s.input.capture))) ReleaseCapture();
  } else if (showing && IsTopLevel(w) && !(flags & SWP_NOACTIVATE) && !(w->style & WS_DISABLED)) {
    ActivateWindow(h, WA_ACTIVE);
  }
  // Changing focus or activation sends messages that may have destroyed the window, so it is
  // looked up before the last message.
  if ((w = Win(h))) Send(h, WM_WINDOWPOSCHANGED, 0, (LPARAM)&wp);
  return TRUE;
}

}  // namespace w16::user

using namespace w16::user;
namespace gdi = w16::gdi;

// ---------------------------------------------------------------------------
// Showing, moving, sizing

BOOL WINAPI ShowWindow(HWND hwnd, int cmd) {
  // The return value says whether the window was visible before the call, not whether the call
  // worked.
  Window* w = Win(hwnd);
  if (!w || hwnd == US().desktop) return FALSE;
  bool wasVisible = (w->style & WS_VISIBLE) != 0;
  bool child = (w->style & WS_CHILD) != 0;
  UINT swp = SWP_NOZORDER | SWP_NOSIZE | SWP_NOMOVE;
  // Starting from the present rectangle matters for the cases whose flags lack SWP_NOMOVE and
  // SWP_NOSIZE: a window already in the requested state is then given its own rectangle and stays
  // put.
  RECT target = w->wr;
  bool reshape = false;
  switch (cmd) {
    case SW_HIDE:
      if (!wasVisible) return FALSE;
      Send(hwnd, WM_SHOWWINDOW, FALSE, 0);
      if (!(w = Win(hwnd))) return TRUE;
      SetWindowPosImpl(w, 0, 0, 0, 0, 0, swp | SWP_HIDEWINDOW | (US().input.active == hwnd ? 0 : SWP_NOACTIVATE));
      return TRUE;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
      if (!(w->style & WS_MINIMIZE)) {
        // The normal rectangle is not taken from a maximized window that has one already. A window
        // maximized, then minimized, then restored therefore returns to its size from before it
        // was maximized.
        if (!(w->style & WS_MAXIMIZE) || !w->hasNormalRect) w->normalRect = w->wr;
        w->hasNormalRect = true;
        w->style = (w->style | WS_MINIMIZE) & ~WS_MAXIMIZE;
        target = IconRect(w);
        reshape = true;
      }
      swp = SWP_NOZORDER | SWP_SHOWWINDOW;
      // Of the three commands only SW_SHOWMINIMIZED on a window that is not a child may activate
      // it.
      if (cmd != SW_SHOWMINIMIZED || child) swp |= SWP_NOACTIVATE;
      break;
    case SW_SHOWMAXIMIZED:
      if (!(w->style & WS_MAXIMIZE)) {
        // An icon's rectangle must not be remembered as the normal one, so a minimized window
        // keeps the rectangle saved earlier.
        if (!(w->style & WS_MINIMIZE) || !w->hasNormalRect) w->normalRect = w->wr;
        w->hasNormalRect = true;
        MINMAXINFO mmi;
        GetMinMaxInfo(w, mmi);
        w->style = (w->style | WS_MAXIMIZE) & ~WS_MINIMIZE;
        target = RECT{mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxPosition.x + mmi.ptMaxSize.x,
                      mmi.ptMaxPosition.y + mmi.ptMaxSize.y};
        reshape = true;
      }
      swp = SWP_SHOWWINDOW | (child ? SWP_NOACTIVATE | SWP_NOZORDER : 0);
      break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
    case SW_SHOWNOACTIVATE:
      if (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) {
        bool wasMin = (w->style & WS_MINIMIZE) != 0;
        w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
        // The icon's place is saved before the window leaves it; IconRect returns it the next time
        // the window is minimized.
        if (wasMin && w->hasNormalRect) w->iconPos = POINT{w->wr.left, w->wr.top};
        if (w->hasNormalRect) target = w->normalRect;
        reshape = true;
      }
      // Without SWP_NOZORDER the HWND_TOP passed below takes effect, so restoring also raises a
      // top-level window, unless the command is SW_SHOWNOACTIVATE.
      swp = SWP_SHOWWINDOW | ((cmd == SW_SHOWNOACTIVATE || child) ? SWP_NOACTIVATE | SWP_NOZORDER : 0);
      break;
    case SW_SHOW: swp |= SWP_SHOWWINDOW | (child ? SWP_NOACTIVATE : 0); break;
    case SW_SHOWNA:
    default: swp |= SWP_SHOWWINDOW | SWP_NOACTIVATE; break;
  }
  if (!wasVisible) {
    Send(hwnd, WM_SHOWWINDOW, TRUE, 0);
    if (!(w = Win(hwnd))) return FALSE;
  }
  if (reshape) {
    // A changed state needs the target rectangle applied, and SWP_FRAMECHANGED has the client area
    // worked out again even if the rectangle happens to be the same.
    swp &= ~(SWP_NOMOVE | SWP_NOSIZE);
    swp |= SWP_FRAMECHANGED;
  }
  SetWindowPosImpl(w, HWND_TOP, target.left, target.top, target.right - target.left, target.bottom - target.top, swp);
  // A command that activates activates a window that was shown already, as
  // SetWindowPos does (SetWindowPosImpl activates only a window it shows).
  if (!(swp & SWP_NOACTIVATE) && wasVisible && (w = Win(hwnd)) && IsTopLevel(w) && US().input.active != hwnd &&
      !(w->style & WS_DISABLED))
    ActivateWindow(hwnd, WA_ACTIVE);
  if ((w = Win(hwnd)) && (cmd == SW_MINIMIZE || cmd == SW_SHOWMINNOACTIVE)) {
    UserState& s = US();
    // An icon does not keep the focus, neither for itself nor for a child inside it. Only
    // SW_MINIMIZE goes on to hand activation to another window.
    if (s.input.focus && (s.input.focus == hwnd || IsChild(hwnd, s.input.focus))) SetFocus(0);
    if (cmd == SW_MINIMIZE && s.input.active == hwnd) ActivateAnother(hwnd);
  }
  // The flag is cleared before sending, so a handler that calls ShowWindow again does not get the
  // first size twice. A window with a hidden parent keeps waiting until it can really be seen.
  if ((w = Win(hwnd)) && w->needSize && ReallyVisible(w)) {
    // First showing of a window that has not been told its size yet.
    w->needSize = false;
    RECT c = w->cr;
    int type = (w->style & WS_MINIMIZE) ? SIZE_MINIMIZED : (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
    // Width goes in the low word and height in the high word, so a client area of 300 by 200 is
    // sent as MAKELPARAM(300, 200).
    Send(hwnd, WM_SIZE, (WPARAM)type, MAKELPARAM(c.right - c.left, c.bottom - c.top));
    if ((w = Win(hwnd))) Send(hwnd, WM_MOVE, 0, MAKELPARAM(w->cr.left, w->cr.top));
  }
  return wasVisible ? TRUE : FALSE;
}

void WINAPI MoveWindow(HWND hwnd, int x, int y, int cx, int cy, BOOL repaint) {
  Window* w = Win(hwnd);
  if (!w) return;
  // Neither the z-order nor the active window changes. Without repaint, SWP_NOREDRAW skips both
  // the copying of pixels and the invalidation.
  SetWindowPosImpl(w, 0, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL WINAPI SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
  Window* w = Win(hwnd);
  if (!w) return FALSE;
  // No separate topmost layer is kept, so both values simply mean the top of the z-order.
  if (after == HWND_TOPMOST || after == HWND_NOTOPMOST) after = HWND_TOP;
  // This is decided before the call because SetWindowPosImpl changes visibility and itself
  // activates a window it shows. Only one that was already visible is left to activate here.
  bool activate = !(flags & SWP_NOACTIVATE) && IsTopLevel(w) && (w->style & WS_VISIBLE) && !(flags & SWP_HIDEWINDOW);
  BOOL r = SetWindowPosImpl(w, after, x, y, cx, cy, flags);
  if (activate && Win(hwnd) && US().input.active != hwnd && !(Win(hwnd)->style & WS_DISABLED))
    ActivateWindow(hwnd, WA_ACTIVE);
  return r;
}

void WINAPI BringWindowToTop(HWND hwnd) {
  Window* w = Win(hwnd);
  if (!w) return;
  Window* t = IsTopLevel(w) || !(w->style & WS_CHILD) ? w : w;
  if (IsTopLevel(t) && (t->style & WS_VISIBLE) && US().input.active != hwnd) {
    // For a visible top-level window that is not active, raising it is left to activation. Others,
    // such as children, only move in the z-order below.
    ActivateWindow(hwnd, WA_ACTIVE);
    return;
  }
  SetWindowPosImpl(t, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

BOOL WINAPI OpenIcon(HWND hwnd) {
  if (!IsIconic(hwnd)) return FALSE;
  ShowWindow(hwnd, SW_SHOWNORMAL);
  return TRUE;
}

// Despite its name this minimizes the window; DestroyWindow is what removes it.
void WINAPI CloseWindow(HWND hwnd) { ShowWindow(hwnd, SW_MINIMIZE); }

// ---------------------------------------------------------------------------
// Coordinates

void WINAPI GetClientRect(HWND hwnd, LPRECT rc) {
  if (!rc) return;
  Window* w = Win(hwnd);
  if (!w) {
    // A handle without a window gives an empty rectangle, so the caller does not read leftover
    // values.
    SetRectEmpty(rc);
    return;
  }
  *rc = RECT{0, 0, w->cr.right - w->cr.left, w->cr.bottom - w->cr.top};
}

void WINAPI GetWindowRect(HWND hwnd, LPRECT rc) {
  if (!rc) return;
  Window* w = Win(hwnd);
  if (!w) {
    SetRectEmpty(rc);
    return;
  }
  *rc = ScreenWindowRect(w);
}

void WINAPI AdjustWindowRect(LPRECT rc, DWORD style, BOOL menu) { AdjustWindowRectEx(rc, style, menu, 0); }

void WINAPI AdjustWindowRectEx(LPRECT rc, DWORD style, BOOL menu, DWORD exStyle) {
  if (!rc) return;
  // A stand-alone Window serves only to carry the styles into DefaultClientRect. It has no handle
  // and is entered in no table.
  Window probe;
  probe.style = style;
  probe.exStyle = exStyle;
  probe.menu = menu ? 1 : 0;
  RECT big{0, 0, 1000, 1000};
  RECT c = DefaultClientRect(&probe, big);
  // The frame's thickness is the gap between the trial square and its client area. If the client
  // comes out as 4,24 to 996,996, the rectangle grows by 4 at the left, 24 at the top and 4 at the
  // right and bottom.
  rc->left -= c.left;
  rc->top -= c.top;
  rc->right += 1000 - c.right;
  rc->bottom += 1000 - c.bottom;
}

void WINAPI ClientToScreen(HWND hwnd, LPPOINT pt) {
  Window* w = Win(hwnd);
  if (!w || !pt) return;
  RECT c = ScreenClientRect(w);
  pt->x += c.left;
  pt->y += c.top;
}

void WINAPI ScreenToClient(HWND hwnd, LPPOINT pt) {
  Window* w = Win(hwnd);
  if (!w || !pt) return;
  RECT c = ScreenClientRect(w);
  pt->x -= c.left;
  pt->y -= c.top;
}

void WINAPI MapWindowPoints(HWND from, HWND to, LPPOINT pts, UINT n) {
  if (!pts) return;
  // An origin stays at 0,0 for the desktop and for a handle without a window, so points on that
  // side count as screen coordinates.
  POINT o1{0, 0}, o2{0, 0};
  if (Window* f = Win(from); f && from != US().desktop) {
    RECT c = ScreenClientRect(f);
    o1 = POINT{c.left, c.top};
  }
  if (Window* t = Win(to); t && to != US().desktop) {
    RECT c = ScreenClientRect(t);
    o2 = POINT{c.left, c.top};
  }
  for (UINT i = 0; i < n; ++i) {
    // With client origins at 100,50 and 30,20, each point moves by 70,30.
    pts[i].x += o1.x - o2.x;
    pts[i].y += o1.y - o2.y;
  }
}

namespace w16::user {
HWND DeepestWindowAt(POINT pt, bool skipDisabledChildren) {
  Window* found = nullptr;
  // The first visible window in the list that contains the point wins, so the list's order decides
  // between overlapping windows. A disabled top-level window still counts.
  for (HWND h : TopLevelWindows()) {
    Window* t = Win(h);
    if (!t || !(t->style & WS_VISIBLE)) continue;
    RECT r = ScreenWindowRect(t);
    if (PtInRect(&r, pt)) {
      found = t;
      break;
    }
  }
  if (!found) return 0;
  for (;;) {
    // An icon does not show its children, so the search stops at the minimized window itself.
    if (found->style & WS_MINIMIZE) break;
    RECT cr = ScreenClientRect(found);
    // A point on the frame or caption belongs to the window itself, since children lie within the
    // client area.
    if (!PtInRect(&cr, pt)) break;
    Window* next = nullptr;
    for (HWND h : found->children) {
      Window* c = Win(h);
      if (!c || !(c->style & WS_VISIBLE)) continue;
      // A skipped child does not block the point: a sibling further down the list may still be
      // found, and otherwise the parent is.
      if (skipDisabledChildren && (c->style & WS_DISABLED)) continue;
      RECT r = ScreenWindowRect(c);
      if (PtInRect(&r, pt)) {
        next = c;
        break;
      }
    }
    if (!next) break;
    found = next;
  }
  return found->hwnd;
}
}  // namespace w16::user

// Disabled children are passed over, so a point on a disabled button gives the window behind it.
HWND WINAPI WindowFromPoint(POINT pt) { return DeepestWindowAt(pt, true); }

// Looks only at direct children and counts hidden and disabled ones too, unlike WindowFromPoint.
// The point is in the parent's client coordinates.
HWND WINAPI ChildWindowFromPoint(HWND parent, POINT pt) {
  Window* p = Win(parent);
  if (!p) return 0;
  RECT c{0, 0, p->cr.right - p->cr.left, p->cr.bottom - p->cr.top};
  if (parent != US().desktop && !PtInRect(&c, pt)) return 0;
  for (HWND h : p->children) {
    Window* w = Win(h);
    // A child's wr is relative to its parent's client area, so the point can be compared without
    // conversion.
    if (w && PtInRect(&w->wr, pt)) return h;
  }
  // The point is in the parent but on no child; a point outside the client area has already
  // returned 0.
  return parent;
}
