// Windows made and destroyed: CreateWindow, the WM_CREATE/WM_NCCREATE
// sequence, and DestroyWindow's messages to the whole tree before it is
// freed.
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

// Counts the desktop's children that lack WS_POPUP, hidden ones included. CreateWindowEx asks
// before it links the new window, so the first overlapped window gets 0.
int DefaultCascade() {
  int n = 0;
  for (HWND h : Desktop()->children)
    if (Window* t = Win(h); t && !(t->style & WS_POPUP)) ++n;
  return n;
}

}  // namespace

}  // namespace w16::user

using namespace w16::user;
namespace gdi = w16::gdi;

// ---------------------------------------------------------------------------
// Creation and destruction

HWND WINAPI CreateWindow(LPCSTR cls, LPCSTR name, DWORD style, int x, int y, int cx, int cy, HWND parent, HMENU menu,
                         HINSTANCE inst, void FAR* param) {
  return CreateWindowEx(0, cls, name, style, x, y, cx, cy, parent, menu, inst, param);
}

HWND WINAPI CreateWindowEx(DWORD exStyle, LPCSTR clsName, LPCSTR name, DWORD style, int x, int y, int cx, int cy,
                           HWND parent, HMENU menu, HINSTANCE inst, void FAR* param) {
  UserState& s = US();
  auto cls = FindOrProvideClass(clsName);
  if (!cls) return 0;
  if (exStyle & (WS_EX_TOPMOST | WS_EX_TRANSPARENT | WS_EX_ACCEPTFILES))
    W16_FIXME("CreateWindowEx", "extended style 0x%04lX is not carried out",
              (unsigned long)(exStyle & (WS_EX_TOPMOST | WS_EX_TRANSPARENT | WS_EX_ACCEPTFILES)));
  Window* pw = nullptr;
  HWND owner = 0;
  if (style & WS_CHILD) {
    pw = Win(parent);
    if (!pw) return 0;
  } else {
    pw = Desktop();
    // For a window without WS_CHILD the parent argument names an owner, not a place in the tree.
    // The window hangs under the desktop, and the owner is raised to its top-level window, so
    // passing a button makes the window around it the owner.
    if (parent) {
      Window* o = Win(parent);
      if (!o) return 0;
      owner = TopLevelOf(o)->hwnd;
    }
    style |= WS_CLIPSIBLINGS;
    if (!(style & WS_POPUP)) style |= WS_CAPTION;
  }
  const w16::Options& o = w16::Ctx().options();
  bool overlapped = !(style & (WS_POPUP | WS_CHILD));
  if (overlapped && x == CW_USEDEFAULT) {
    // The cascade has eight steps of 20 pixels: the first window lands at 8,8, the eighth at
    // 148,148, and the ninth at 8,8 again. A y given along with CW_USEDEFAULT for x is
    // overwritten.
    int n = DefaultCascade() % 8;
    x = 20 * n + 8;
    y = 20 * n + 8;
  } else if (x == CW_USEDEFAULT) {
    x = y = 0;
  }
  // The default width decides for the height too, so cy is ignored here. On a 640 by 480 screen an
  // overlapped window gets 480 by 360.
  if (cx == CW_USEDEFAULT) {
    if (overlapped) {
      cx = o.screenWidth * 3 / 4;
      cy = o.screenHeight * 3 / 4;
    } else {
      cx = cy = 0;
    }
  }

  // Handles from 0x2000 up, the free ones again after the last; never
  // 0xFFFE and 0xFFFF, which stand for HWND_NOTOPMOST and for HWND_BROADCAST
  // (a message sent there goes to every top-level window) and HWND_TOPMOST.
  auto outside = [&] { return s.nextHandle < 0x2000 || s.nextHandle >= 0xFFFE; };
  // Steps over handles still in use. After 0xFFFD has been given out the counter is outside the
  // range and starts again at 0x2000; the count of tries ends the search when nothing is free.
  for (int tried = 0; outside() || s.windows.count(s.nextHandle); ++tried) {
    if (tried > 0x10000) return 0;  // every handle is taken
    s.nextHandle = outside() ? 0x2000 : s.nextHandle + 1;
  }
  HWND h = s.nextHandle++;
  auto owned = std::make_unique<Window>();
  Window* w = owned.get();
  w->hwnd = h;
  w->cls = cls;
  w->proc = cls->proc;
  // WS_VISIBLE is held back until ShowWindow at the end, so the creation messages meet a hidden
  // window and the first showing runs as a real change from hidden to shown.
  w->style = style & ~WS_VISIBLE;
  w->exStyle = exStyle;
  ++s.windowChanges;
  w->text = name && !IS_INTRESOURCE(name) ? name : "";
  w->parent = pw->hwnd;
  w->owner = owner;
  w->inst = inst;
  if (style & WS_CHILD)
    w->id = menu;
  else
    w->menu = menu;
  if (!w->menu && !(style & WS_CHILD) && cls->hasMenuName) w->menu = 0;  // loaded by the menu module
  w->extra.assign(cls->cbWndExtra, 0);
  // Window scroll bars start with the range 0 to 100.
  if (style & WS_HSCROLL) w->sb[SB_HORZ].max = 100;
  if (style & WS_VSCROLL) w->sb[SB_VERT].max = 100;
  w->wr = RECT{x, y, x + cx, y + cy};
  w->cr = w->wr;
  // The window is entered in both tables before its first message, because its procedure may
  // already use the handle. s.windows owns the object, while byHandle holds a plain pointer that
  // FreeTree must clear.
  s.byHandle[h] = w;
  s.windows[h] = std::move(owned);
  cls->windows++;
  LinkAt(w, (style & WS_CHILD) ? HWND_BOTTOM : HWND_TOP);

  CREATESTRUCT cs{};
  cs.lpCreateParams = param;
  cs.hInstance = inst;
  cs.hMenu = menu;
  cs.hwndParent = parent;
  cs.cy = cy;
  cs.cx = cx;
  cs.y = y;
  cs.x = x;
  cs.style = (LONG)style;
  cs.lpszName = name;
  cs.lpszClass = clsName;
  cs.dwExStyle = exStyle;

  if (overlapped || (style & WS_THICKFRAME)) {
    MINMAXINFO mmi;
    GetMinMaxInfo(w, mmi);
    // The maximum is applied before the minimum, so the minimum wins when they conflict: with cx
    // 50, minimum 100 and maximum 80, ncx becomes 50 and then 100.
    int ncx = std::min(cx, (int)mmi.ptMaxTrackSize.x), ncy = std::min(cy, (int)mmi.ptMaxTrackSize.y);
    if ((style & WS_THICKFRAME) && cx > 0 && cy > 0) {  // an empty window stays empty
      ncx = std::max(ncx, (int)mmi.ptMinTrackSize.x);
      ncy = std::max(ncy, (int)mmi.ptMinTrackSize.y);
    }
    // Window procedures can destroy the window while it is being made, so w is looked up again by
    // handle here and after the messages below. An old pointer could refer to freed memory.
    if (!(w = Win(h))) return 0;
    w->wr = RECT{x, y, x + ncx, y + ncy};
    cs.cx = ncx;
    cs.cy = ncy;
  }
  // A zero answer refuses the window. It is already linked and counted in its class, so
  // DestroyWindow has to undo that.
  if (!Send(h, WM_NCCREATE, 0, (LPARAM)&cs)) {
    DestroyWindow(h);
    return 0;
  }
  if (!(w = Win(h))) return 0;
  {
    NCCALCSIZE_PARAMS p{};
    p.rgrc[0] = w->wr;
    // With wParam FALSE the first rectangle goes in as the window rectangle and comes back as the
    // client rectangle. Until now cr was only a copy of the requested rectangle.
    Send(h, WM_NCCALCSIZE, FALSE, (LPARAM)&p);
    if (!(w = Win(h))) return 0;
    w->cr = p.rgrc[0];
  }
  if (Send(h, WM_CREATE, 0, (LPARAM)&cs) == -1) {
    DestroyWindow(h);
    return 0;
  }
  if (!(w = Win(h))) return 0;
  if (style & WS_CHILD) ParentNotify(w, WM_CREATE, MAKELPARAM(h, w->id));
  if (!Win(h)) return 0;
  if (style & WS_VISIBLE) {
    int cmd = SW_SHOW;
    if (style & WS_MINIMIZE)
      cmd = SW_SHOWMINIMIZED;
    else if (style & WS_MAXIMIZE)
      cmd = SW_SHOWMAXIMIZED;
    // ShowWindow works out the icon or maximized rectangle only if the matching style bit is not
    // yet set, so both bits are cleared and cmd carries the request.
    w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
    ShowWindow(h, cmd);
  }
  return Win(h) ? h : 0;
}

namespace {

// Sends WM_DESTROY from the parent down and frees nothing. Setting destroying on each window makes
// a DestroyWindow call from a handler return at once.
void SendDestroyTree(HWND h) {
  Window* w = Win(h);
  if (!w) return;
  w->destroying = true;
  UserState& s = US();
  if (s.input.capture == h) s.input.capture = 0;
  Send(h, WM_DESTROY, 0, 0);
  if (!(w = Win(h))) return;
  // The list is copied after WM_DESTROY, so children the handler destroyed are left out, and later
  // handlers can change the real list without upsetting the loop.
  std::vector<HWND> kids = w->children;
  for (HWND c : kids) SendDestroyTree(c);
}

// Frees the children before their parent, so WM_NCDESTROY travels upward, the reverse of
// SendDestroyTree.
void FreeTree(HWND h) {
  Window* w = Win(h);
  if (!w) return;
  std::vector<HWND> kids = w->children;
  for (HWND c : kids) FreeTree(c);
  if (!(w = Win(h))) return;
  Send(h, WM_NCDESTROY, 0, 0);
  if (!(w = Win(h))) return;
  UserState& s = US();
  RemoveWindowTimers(h);
  RemoveWindowMessages(h);
  ForgetWindowInput(h);
  CaretWindowDestroyed(h);
  gdi::ForgetScreenText(h);
  if (s.input.focus == h) s.input.focus = 0;
  if (s.input.active == h) s.input.active = 0;
  if (s.input.capture == h) s.input.capture = 0;
  ++s.windowChanges;
  for (auto it = s.painting.dcs.begin(); it != s.painting.dcs.end();) {
    if (it->hwnd == h) {
      gdi::DeleteDisplayDC(it->hdc);
      it = s.painting.dcs.erase(it);
    } else {
      ++it;
    }
  }
  // Modal entries are marked rather than removed, which leaves the depth of the stack unchanged.
  for (auto& m : s.modalStack)
    if (m.first == h) m.second = true;
  Unlink(w);
  // Handles are given out again after the counter wraps, so an owner left standing could later
  // name an unrelated window.
  for (auto& [hh, other] : s.windows)
    if (other->owner == h) other->owner = 0;
  // The class count must drop before the erase below frees the window; UnregisterClass refuses
  // while the count is above zero.
  w->cls->windows--;
  s.byHandle[h] = nullptr;
  s.windows.erase(h);
}

}  // namespace

BOOL WINAPI DestroyWindow(HWND hwnd) {
  Window* w = Win(hwnd);
  UserState& s = US();
  if (!w || hwnd == s.desktop) return FALSE;
  // A second call for the same window, for example from its own WM_DESTROY handler, reports
  // success without starting the teardown again.
  if (w->destroying) return TRUE;
  w->destroying = true;
  if (w->style & WS_CHILD) ParentNotify(w, WM_DESTROY, MAKELPARAM(hwnd, w->id));
  if (!(w = Win(hwnd))) return TRUE;
  // The focus leaves the tree while its windows still exist. It goes to the parent only for a
  // child whose parent is not being destroyed itself.
  if (s.input.focus && (s.input.focus == hwnd || IsChild(hwnd, s.input.focus))) {
    Window* p = Win(w->parent);
    if ((w->style & WS_CHILD) && p && !p->destroying)
      SetFocus(w->parent);
    else
      SetFocus(0);
  }
  if (!(w = Win(hwnd))) return TRUE;
  if (w->style & WS_VISIBLE)
    SetWindowPosImpl(w, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
  if (!(w = Win(hwnd))) return TRUE;
  if (IsTopLevel(w)) {
    // Destroying one owned window can change the whole list, so the search starts over with a
    // fresh list each time. Windows already marked destroying are skipped, or the loop would not
    // end.
    for (bool again = true; again;) {
      again = false;
      for (HWND t : TopLevelWindows()) {
        Window* o = Win(t);
        if (o && o->owner == hwnd && !o->destroying) {
          DestroyWindow(t);
          again = true;
          break;
        }
      }
    }
    if (s.input.active == hwnd) ActivateAnother(hwnd);
  }
  // Two passes: the whole tree gets WM_DESTROY before any of these windows is freed, so a parent
  // handling that message can still reach its children.
  SendDestroyTree(hwnd);
  FreeTree(hwnd);
  return TRUE;
}
