// Painting on the one screen: update regions, WM_PAINT and WM_NCPAINT,
// display contexts clipped to visible regions, repainting what a change
// uncovers (there is no backing store) and ScrollWindow.
#include <windows.h>

#include <algorithm>
#include <chrono>

#include "base/context.h"
#include "base/trace.h"
#include "gdi/display.h"
#include "user_state.h"

namespace w16::user {

namespace {

// Tracks what must be repainted in each window as an update region in client coordinates plus the
// erase and ncDirty flags, and turns this into WM_NCPAINT, WM_ERASEBKGND and WM_PAINT. Regions
// passed between windows are in screen coordinates. BeginPaint takes over the update region and
// opens a DC clipped to it, and EndPaint closes that DC. DCs given to programs are listed in
// US().painting.dcs, so that RefreshOpenDCs can correct them when windows change. Sent messages
// can destroy a window, so the code looks the handle up again before going on.
gdi::Region ToScreen(const Window* w, const RECT& clientRect) {
  RECT c = ScreenClientRect(w);
  RECT r = clientRect;
  OffsetRect(&r, c.left, c.top);
  return gdi::Region(r);
}

RECT ClientBox(const Window* w) { return RECT{0, 0, w->cr.right - w->cr.left, w->cr.bottom - w->cr.top}; }

// A DC whose window is gone gets an empty region, so drawing through it reaches no pixels. The
// stored clip is in screen coordinates, like the visible region.
gdi::Region DCRegion(const OpenDC& d) {
  Window* w = Win(d.hwnd);
  if (!w) return {};
  gdi::Region r = VisibleRegion(w, !d.window, d.clipChildren);
  if (d.hasClip) r.intersect(d.clip);
  return r;
}

POINT DCOrigin(const OpenDC& d) {
  Window* w = Win(d.hwnd);
  if (!w) return POINT{0, 0};
  RECT r = d.window ? ScreenWindowRect(w) : ScreenClientRect(w);
  return POINT{r.left, r.top};
}

HDC OpenDisplayDC(Window* w, bool window, bool clipChildren, const gdi::Region* clip) {
  OpenDC d;
  d.hwnd = w->hwnd;
  d.window = window;
  d.clipChildren = clipChildren;
  // No clip and an empty clip differ: a null pointer leaves the whole visible region, while an
  // empty region lets nothing be drawn. hasClip keeps the two apart.
  if (clip) {
    d.hasClip = true;
    d.clip = *clip;
  }
  POINT o = DCOrigin(d);
  d.hdc = gdi::CreateDisplayDC(w->hwnd, o.x, o.y, DCRegion(d));
  if (!d.hdc) return 0;
  // The entry lets RefreshOpenDCs update the DC and CloseDisplayDC find it. It stays until that
  // call, so whoever opens a DC must close it.
  US().painting.dcs.push_back(d);
  return d.hdc;
}

// Deletes only DCs found in the list; an unknown or already closed handle gives false, which
// ReleaseDC reports as 0.
bool CloseDisplayDC(HDC hdc) {
  auto& v = US().painting.dcs;
  for (auto it = v.begin(); it != v.end(); ++it)
    if (it->hdc == hdc) {
      v.erase(it);
      gdi::DeleteDisplayDC(hdc);
      return true;
    }
  return false;
}

}  // namespace

// Takes a region in screen coordinates and marks the window and its children where they overlap
// it. Nothing is painted here; the marks wait for UpdateTree or the search in FindWindowToPaint.
void InvalidateTree(Window* w, const gdi::Region& screen, bool erase) {
  if (!w || !ReallyVisible(w) || screen.empty()) return;
  RECT wr = ScreenWindowRect(w), cr = ScreenClientRect(w);
  gdi::Region part = screen;
  part.intersect(wr);
  if (part.empty()) return;
  gdi::Region client = part;
  client.intersect(cr);
  gdi::Region frame = part;
  frame.subtract(cr);
  // The frame has no region of its own, so touching one pixel of it marks the whole frame for
  // repainting.
  if (!frame.empty()) w->ncDirty = true;
  // An icon is repainted as a whole, however small the damaged part, and has no separate frame to
  // mark.
  if (w->style & WS_MINIMIZE) {
    w->ncDirty = false;
    w->update.unite(ClientBox(w));
    w->erase = true;
    return;
  }
  if (!client.empty()) {
    gdi::Region local = client;
    local.offset(-cr.left, -cr.top);
    w->update.unite(local);
    if (erase) w->erase = true;
    // Children get the part cut to the parent's client area, since they cannot show outside it.
    for (HWND h : w->children) InvalidateTree(Win(h), client, erase);
  }
}

// Goes from the front window to the back and takes each window's rectangle out of the rest, so
// windows behind are marked only where they can be seen. What no window covers is desktop.
void InvalidateScreen(const gdi::Region& screen) {
  gdi::Region rest = screen;
  for (HWND h : TopLevelWindows()) {
    if (rest.empty()) return;
    Window* t = Win(h);
    if (!t || !(t->style & WS_VISIBLE)) continue;
    RECT r = ScreenWindowRect(t);
    if (!rest.intersects(r)) continue;
    InvalidateTree(t, rest, true);
    rest.subtract(r);
  }
  if (!rest.empty()) PaintDesktop(rest);
}

// The desktop is filled at once instead of being marked for later. The fill covers the bounding
// box, but the DC's region keeps it off the windows in between.
void PaintDesktop(const gdi::Region& screen) {
  Window* d = Desktop();
  if (!d) return;
  gdi::Region r = VisibleRegion(d, false, false);
  r.intersect(screen);
  if (r.empty()) return;
  HDC hdc = gdi::CreateDisplayDC(d->hwnd, 0, 0, r);
  if (!hdc) return;
  RECT b = r.bounds();
  FillRect(hdc, &b, SysColorBrush(COLOR_BACKGROUND));
  gdi::DeleteDisplayDC(hdc);
}

// Origin and region are fixed in a DC when it is opened. Without this call after a move, a DC
// still held by a program would draw at the old place.
void RefreshOpenDCs() {
  for (auto& d : US().painting.dcs) {
    POINT o = DCOrigin(d);
    gdi::SetDisplayDCRegion(d.hdc, o.x, o.y, DCRegion(d));
  }
}

// A set erase flag counts even with an empty update region, so code that empties the region must
// also drop the flag or the window keeps asking to be painted.
bool NeedsPaint(const Window* w) { return !w->update.empty() || w->ncDirty || w->erase; }

Window* FindWindowToPaint(HWND filter) {
  // Parents before their children, top-level windows in z-order.
  std::function<Window*(Window*)> walk = [&](Window* w) -> Window* {
    if (!w || !(w->style & WS_VISIBLE)) return nullptr;
    // A window with redrawOff, or one the filter does not want, is passed over, but its children
    // are still searched. A hidden window ends the search of its whole branch.
    if (NeedsPaint(w) && !w->redrawOff && (!filter || w->hwnd == filter)) return w;
    if (w->style & WS_MINIMIZE) return nullptr;
    for (HWND h : w->children)
      if (Window* f = walk(Win(h))) return f;
    return nullptr;
  };
  for (HWND h : TopLevelWindows())
    if (Window* f = walk(Win(h))) return f;
  return nullptr;
}

void PaintIconic(Window* w) {
  // A minimized window shows its class icon on the desktop; without one
  // the program paints the icon area itself.
  HICON icon = w->cls ? w->cls->icon : 0;
  if (!icon) {
    w->ncDirty = false;
    // BeginPaint clips to the update region, so an empty one would leave the program nothing to
    // draw on.
    if (w->update.empty()) w->update.unite(ClientBox(w));
    HWND h = w->hwnd;
    Send(h, WM_PAINT, 0, 0);
    if ((w = Win(h))) {
      // The marks are dropped even if the program did not validate; otherwise the same icon would
      // be found for painting again and again.
      w->update.clear();
      w->erase = false;
    }
    return;
  }
  gdi::Region vis = VisibleRegion(w, false, false);
  w->update.clear();
  w->erase = false;
  w->ncDirty = false;
  RECT r = ScreenWindowRect(w);
  HDC hdc = gdi::CreateDisplayDC(w->hwnd, r.left, r.top, vis);
  if (!hdc) return;
  RECT box{0, 0, r.right - r.left, r.bottom - r.top};
  // The background goes down first so that it shows through the transparent parts of the icon.
  FillRect(hdc, &box, SysColorBrush(COLOR_BACKGROUND));
  DrawIconAt(hdc, 0, 0, icon);
  gdi::DeleteDisplayDC(hdc);
}

namespace {

int64_t SteadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// A sixtieth of a second: the sdl driver shows the screen no more often.
constexpr int64_t kTextPaintDelayNs = 1000000000 / 60;

}  // namespace

void DeferTextPaint(HWND hwnd) {
  PaintState& p = US().painting;
  // Counts every call, including repeated ones for a control already waiting, so a caller can
  // compare two values of TextChanges to see whether any text changed.
  ++p.textChanges;
  if (std::find(p.textsToPaint.begin(), p.textsToPaint.end(), hwnd) != p.textsToPaint.end()) return;
  // The time is taken only when the list was empty. The delay thus runs from the first waiting
  // change, and a steady stream of changes cannot put painting off for ever.
  if (p.textsToPaint.empty()) p.textsSince = SteadyNs();
  p.textsToPaint.push_back(hwnd);
}

uint64_t TextChanges() { return US().painting.textChanges; }

void ForgetTextPaint(HWND hwnd) {
  auto& v = US().painting.textsToPaint;
  v.erase(std::remove(v.begin(), v.end(), hwnd), v.end());
}

// With due set, nothing happens until a sixtieth of a second, about 16.7 ms, has passed since the
// first waiting change; without it, the texts are painted now. A control changed at 0 and 10 ms is
// painted once.
void PaintDeferredTexts(bool due) {
  PaintState& p = US().painting;
  if (p.textsToPaint.empty() || (due && SteadyNs() - p.textsSince < kTextPaintDelayNs)) return;
  std::vector<HWND> controls;
  // The list is emptied before painting, because the messages sent below may defer new texts, and
  // adding to the vector during the loop would break the iteration.
  controls.swap(p.textsToPaint);
  for (HWND h : controls) {
    if (!Win(h)) continue;
    InvalidateRect(h, nullptr, TRUE);
    UpdateWindow(h);
  }
}

}  // namespace w16::user

using namespace w16::user;
namespace gdi = w16::gdi;

HDC WINAPI BeginPaint(HWND hwnd, PAINTSTRUCT FAR* ps) {
  Window* w = Win(hwnd);
  if (!w || !ps) return 0;
  CaretHideForPaint(hwnd);
  // The frame comes first, and its flag is cleared before the message, so damage to the frame
  // during WM_NCPAINT is noted anew.
  if (w->ncDirty) {
    w->ncDirty = false;
    Send(hwnd, WM_NCPAINT, 1, 0);
    if (!(w = Win(hwnd))) return 0;
  }
  gdi::Region upd = w->update;
  upd.intersect(RECT{0, 0, w->cr.right - w->cr.left, w->cr.bottom - w->cr.top});
  // Region and flag are taken and cleared before the background is erased. Whatever the program
  // invalidates from here on is kept for the next WM_PAINT instead of being lost in EndPaint.
  w->update.clear();
  bool erase = w->erase;
  w->erase = false;
  RECT c = ScreenClientRect(w);
  gdi::Region clip = upd;
  clip.offset(c.left, c.top);
  HDC hdc = OpenDisplayDC(w, false, ClipsChildren(w), &clip);
  *ps = PAINTSTRUCT{};
  ps->hdc = hdc;
  ps->rcPaint = upd.bounds();
  ps->fErase = FALSE;
  // A zero answer means the program did not erase, and fErase then tells it to do so itself.
  if (erase && hdc) ps->fErase = Send(hwnd, WM_ERASEBKGND, hdc, 0) ? FALSE : TRUE;
  if ((w = Win(hwnd))) w->inPaint = true;
  return hdc;
}

// Leaves the update region alone, since BeginPaint already cleared it. Closing the DC needs no
// window, so this also works when the window was destroyed while painting.
void WINAPI EndPaint(HWND hwnd, const PAINTSTRUCT FAR* ps) {
  if (ps && ps->hdc) CloseDisplayDC(ps->hdc);
  if (Window* w = Win(hwnd)) w->inPaint = false;
  CaretRestoreAfterPaint(hwnd);
}

void WINAPI InvalidateRect(HWND hwnd, LPCRECT rc, BOOL erase) {
  if (!hwnd) {
    // Every window and the desktop.
    const w16::Options& o = w16::Ctx().options();
    InvalidateScreen(gdi::Region(0, 0, o.screenWidth, o.screenHeight));
    return;
  }
  Window* w = Win(hwnd);
  if (!w || !ReallyVisible(w)) return;
  RECT box{0, 0, w->cr.right - w->cr.left, w->cr.bottom - w->cr.top};
  RECT r = box;
  // A rectangle entirely outside the client area changes nothing, and not even the erase flag is
  // set.
  if (rc && !IntersectRect(&r, rc, &box)) return;
  if (w->style & WS_MINIMIZE) {
    InvalidateTree(w, gdi::Region(ScreenWindowRect(w)), erase != 0);
    return;
  }
  w->update.unite(r);
  if (erase) w->erase = true;
  // A parent that does not clip its children draws over them, so they must be repainted as well.
  // With clipping their pixels stay untouched.
  if (!ClipsChildren(w)) {
    gdi::Region s = ToScreen(w, r);
    for (HWND h : w->children) InvalidateTree(Win(h), s, erase != 0);
  }
}

void WINAPI InvalidateRgn(HWND hwnd, HRGN hrgn, BOOL erase) {
  gdi::Region* rg = gdi::RegionFromHandle(hrgn);
  if (!rg) {
    InvalidateRect(hwnd, nullptr, erase);
    return;
  }
  Window* w = Win(hwnd);
  if (!w || !ReallyVisible(w)) return;
  // Works on a copy, because the region belongs to the program and is cut and shifted below.
  gdi::Region r = *rg;
  r.intersect(RECT{0, 0, w->cr.right - w->cr.left, w->cr.bottom - w->cr.top});
  if (r.empty()) return;
  w->update.unite(r);
  if (erase) w->erase = true;
  if (!ClipsChildren(w)) {
    RECT c = ScreenClientRect(w);
    r.offset(c.left, c.top);
    for (HWND h : w->children) InvalidateTree(Win(h), r, erase != 0);
  }
}

// A null rectangle clears the frame mark too; a given rectangle affects only the client area.
void WINAPI ValidateRect(HWND hwnd, LPCRECT rc) {
  Window* w = Win(hwnd);
  if (!w) return;
  if (!rc) {
    w->update.clear();
    w->erase = false;
    w->ncDirty = false;
    return;
  }
  w->update.subtract(*rc);
  // Once nothing is left to paint, a remaining erase flag would still make NeedsPaint true.
  if (w->update.empty()) w->erase = false;
}

void WINAPI ValidateRgn(HWND hwnd, HRGN hrgn) {
  Window* w = Win(hwnd);
  if (!w) return;
  gdi::Region* rg = gdi::RegionFromHandle(hrgn);
  if (!rg) {
    ValidateRect(hwnd, nullptr);
    return;
  }
  w->update.subtract(*rg);
  if (w->update.empty()) w->erase = false;
}

namespace {
void EraseNow(Window* w) {
  if (!w->erase) return;
  // Clearing the flag here keeps a later BeginPaint from erasing the background a second time. The
  // update region stays as it is.
  w->erase = false;
  RECT c = ScreenClientRect(w);
  gdi::Region clip = w->update;
  clip.offset(c.left, c.top);
  HWND h = w->hwnd;
  HDC hdc = OpenDisplayDC(w, false, ClipsChildren(w), &clip);
  if (!hdc) return;
  Send(h, WM_ERASEBKGND, hdc, 0);
  CloseDisplayDC(hdc);
}
}  // namespace

// Reports the bounding box in client coordinates without validating anything, so WM_PAINT still
// follows. The window is looked up again after the erase because the program's handler ran.
BOOL WINAPI GetUpdateRect(HWND hwnd, LPRECT rc, BOOL erase) {
  Window* w = Win(hwnd);
  if (!w) {
    if (rc) SetRectEmpty(rc);
    return FALSE;
  }
  if (erase) EraseNow(w);
  if (!(w = Win(hwnd))) return FALSE;
  if (rc) *rc = w->update.bounds();
  return w->update.empty() ? FALSE : TRUE;
}

int WINAPI GetUpdateRgn(HWND hwnd, HRGN hrgn, BOOL erase) {
  Window* w = Win(hwnd);
  gdi::Region* out = gdi::RegionFromHandle(hrgn);
  if (!w || !out) return ERROR;
  if (erase) EraseNow(w);
  if (!(w = Win(hwnd))) return ERROR;
  *out = w->update;
  if (out->empty()) return NULLREGION;
  // One rectangle makes a simple region, more than one a complex one.
  return out->rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

HDC WINAPI GetDC(HWND hwnd) {
  Window* w = hwnd ? Win(hwnd) : Desktop();
  if (!w) return 0;
  if (w == Desktop()) {
    // The desktop's DC draws on the whole screen.
    OpenDC d;
    d.hwnd = w->hwnd;
    d.hdc = gdi::CreateDisplayDC(w->hwnd, 0, 0, gdi::Region(w->wr));
    if (d.hdc) US().painting.dcs.push_back(d);
    return d.hdc;
  }
  return OpenDisplayDC(w, false, ClipsChildren(w), nullptr);
}

HDC WINAPI GetWindowDC(HWND hwnd) {
  Window* w = hwnd ? Win(hwnd) : Desktop();
  if (!w) return 0;
  if (w == Desktop()) return GetDC(0);
  return OpenDisplayDC(w, true, ClipsChildren(w), nullptr);
}

HDC WINAPI GetDCEx(HWND hwnd, HRGN clip, DWORD flags) {
  Window* w = hwnd ? Win(hwnd) : Desktop();
  if (!w) return 0;
  if (w == Desktop()) return GetDC(0);
  bool window = (flags & DCX_WINDOW) != 0;
  bool clipChildren = (flags & DCX_CLIPCHILDREN) || ClipsChildren(w);
  gdi::Region* rg = gdi::RegionFromHandle(clip);
  if (rg && (flags & (DCX_INTERSECTRGN | DCX_EXCLUDERGN))) {
    RECT o = window ? ScreenWindowRect(w) : ScreenClientRect(w);
    gdi::Region r = *rg;
    // The caller's region is relative to the origin of the DC, while OpenDisplayDC expects a clip
    // in screen coordinates.
    r.offset(o.left, o.top);
    // OpenDisplayDC can only intersect, so an excluded region becomes its complement within the
    // window or client rectangle. If both flags are set, exclusion wins.
    if (flags & DCX_EXCLUDERGN) {
      gdi::Region all(window ? ScreenWindowRect(w) : ScreenClientRect(w));
      all.subtract(r);
      r = all;
    }
    return OpenDisplayDC(w, window, clipChildren, &r);
  }
  return OpenDisplayDC(w, window, clipChildren, nullptr);
}

int WINAPI ReleaseDC(HWND, HDC hdc) { return CloseDisplayDC(hdc) ? 1 : 0; }

BOOL WINAPI LockWindowUpdate(HWND hwnd) {
  if (hwnd) W16_FIXME("LockWindowUpdate", "drawing in the window is not held back");
  return TRUE;
}

// Moves valid pixels by blitting and works out what must be painted instead. In a fully visible,
// valid client area 100 high, dy = -10 without rectangles moves rows 10..100 to 0..90 and leaves
// rows 90..100 uncovered. Names ending in S hold screen coordinates.
int WINAPI ScrollWindowEx(HWND hwnd, int dx, int dy, LPCRECT scroll, LPCRECT clipRect, HRGN hrgnUpdate, LPRECT rcUpdate,
                          UINT flags) {
  Window* w = Win(hwnd);
  if (!w) return ERROR;
  RECT box{0, 0, w->cr.right - w->cr.left, w->cr.bottom - w->cr.top};
  RECT src = box, clip = box;
  if (scroll && !IntersectRect(&src, scroll, &box)) SetRectEmpty(&src);
  // Without a clip rectangle the bits stay inside the scrolled rectangle, so
  // that scrolling a part of the window never smears over the rest of it.
  if (clipRect) {
    if (!IntersectRect(&clip, clipRect, &box)) SetRectEmpty(&clip);
  } else if (scroll) {
    clip = src;
  }
  // Without a scroll rectangle the children move along whatever the flags say.
  bool moveChildren = !scroll || (flags & SW_SCROLLCHILDREN);
  RECT c = ScreenClientRect(w);
  gdi::Region uncovered;
  if (ReallyVisible(w) && !IsRectEmpty(&src) && !IsRectEmpty(&clip) && (dx || dy)) {
    CaretHideForPaint(hwnd);
    // Children that stay put and are clipped by the parent are left out, so their pixels are
    // neither moved nor overwritten.
    gdi::Region visible = VisibleRegion(w, true, !moveChildren && ClipsChildren(w));
    gdi::Region clipS(clip);
    clipS.offset(c.left, c.top);
    clipS.intersect(visible);
    gdi::Region srcS(src);
    srcS.offset(c.left, c.top);
    // Pixels that are on the screen and valid move; everything else that
    // lands in the clip area must be painted.
    gdi::Region movable = srcS;
    movable.intersect(visible);
    gdi::Region upd = w->update;
    upd.offset(c.left, c.top);
    // Invalid pixels hold an outdated picture; copying them would spread it to a place that nobody
    // marks.
    movable.subtract(upd);
    movable.offset(dx, dy);
    movable.intersect(clipS);
    RECT srcScreen = srcS.bounds();
    RECT area;
    RECT dst = srcScreen;
    OffsetRect(&dst, dx, dy);
    UnionRect(&area, &srcScreen, &dst);
    if (!movable.empty()) {
      // The blit takes its sources and destinations from one region.
      gdi::Region both = movable;
      // Shifting the final destination back yields exactly the source pixels that are needed.
      gdi::Region from = movable;
      from.offset(-dx, -dy);
      both.unite(from);
      gdi::ScrollScreenArea(area, dx, dy, both);
    }
    gdi::Region affected = srcS;
    gdi::Region moved = srcS;
    moved.offset(dx, dy);
    affected.unite(moved);
    // Old and new place together, cut to the visible clip, are all that can change. Taking away
    // what the blit filled leaves the part to paint.
    affected.intersect(clipS);
    uncovered = affected;
    uncovered.subtract(movable);
    // What was already invalid inside the scrolled area moves with it.
    gdi::Region oldUpd = w->update;
    gdi::Region inSrc = oldUpd;
    inSrc.intersect(src);
    gdi::Region shifted = inSrc;
    shifted.offset(dx, dy);
    shifted.intersect(clip);
    w->update.subtract(inSrc);
    // Invalid parts of the source that lie outside the clip did not move, so they go back in where
    // they were. Those inside the clip return only at their shifted place: rows 10..20 become
    // 0..10 for dy = -10.
    gdi::Region keepOutside = inSrc;
    keepOutside.subtract(clip);
    w->update.unite(keepOutside);
    w->update.unite(shifted);
    uncovered.offset(-c.left, -c.top);
    if (flags & SW_INVALIDATE) {
      w->update.unite(uncovered);
      if (!uncovered.empty() && (flags & SW_ERASE)) w->erase = true;
    }
    CaretRestoreAfterPaint(hwnd);
  }
  if (moveChildren && (dx || dy)) {
    // Moving a child may run program code that changes the list of children, so the loop uses a
    // copy and looks up each handle.
    std::vector<HWND> kids = w->children;
    for (HWND k : kids) {
      Window* cw = Win(k);
      if (!cw) continue;
      if (scroll) {
        RECT i;
        // A child that overlaps the scrolled rectangle even partly is moved as a whole.
        if (!IntersectRect(&i, &cw->wr, &src)) continue;
      }
      // No redraw is asked for, since the blit has already carried the children's pixels along.
      SetWindowPosImpl(cw, 0, cw->wr.left + dx, cw->wr.top + dy, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    }
    RefreshOpenDCs();
    // Children that moved into uncovered parts are painted with the parent.
    if ((w = Win(hwnd)) && !uncovered.empty() && !ClipsChildren(w)) {
      gdi::Region s = uncovered;
      s.offset(c.left, c.top);
      for (HWND k : w->children) InvalidateTree(Win(k), s, true);
    }
  }
  if (rcUpdate) *rcUpdate = uncovered.bounds();
  if (gdi::Region* out = gdi::RegionFromHandle(hrgnUpdate)) *out = uncovered;
  if (uncovered.empty()) return NULLREGION;
  return uncovered.rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// The uncovered part is invalidated and its background marked for erasing, so it is filled by the
// next WM_PAINT, not during this call.
void WINAPI ScrollWindow(HWND hwnd, int dx, int dy, LPCRECT scroll, LPCRECT clip) {
  ScrollWindowEx(hwnd, dx, dy, scroll, clip, 0, nullptr, (scroll ? 0 : SW_SCROLLCHILDREN) | SW_INVALIDATE | SW_ERASE);
}

namespace {

// The window, then its children, are painted now if they need it.
void UpdateTree(HWND hwnd) {
  Window* w = Win(hwnd);
  if (!w || !ReallyVisible(w)) return;
  if (w->style & WS_MINIMIZE) {
    if (NeedsPaint(w)) PaintIconic(w);
    return;
  }
  // The frame needs no message of its own here, because BeginPaint sends WM_NCPAINT when ncDirty
  // is set.
  if (!w->update.empty() || w->erase) {
    Send(hwnd, WM_PAINT, 0, 0);
    if ((w = Win(hwnd))) {
      // A procedure that did not validate does not get it again from here.
      w->update.clear();
      w->erase = false;
      w->ncDirty = false;
    }
  } else if (w->ncDirty) {
    w->ncDirty = false;
    Send(hwnd, WM_NCPAINT, 1, 0);
  }
  if (!(w = Win(hwnd))) return;
  // Painting a child can create or destroy siblings, so the list is copied first.
  std::vector<HWND> kids = w->children;
  for (HWND k : kids) UpdateTree(k);
}

}  // namespace

void WINAPI UpdateWindow(HWND hwnd) {
  // A program that asks for its window to be painted now gets the texts
  // changed in it painted too.
  auto& pending = US().painting.textsToPaint;
  for (auto it = pending.begin(); it != pending.end();) {
    if (*it == hwnd || IsChild(hwnd, *it)) {
      // This only marks the control; UpdateTree below sends the messages, after the loop has
      // finished changing the list.
      InvalidateRect(*it, nullptr, TRUE);
      it = pending.erase(it);
    } else {
      ++it;
    }
  }
  UpdateTree(hwnd);
}
