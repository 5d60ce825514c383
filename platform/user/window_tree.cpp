// The window tree: USER's state with the desktop window, handles, geometry
// in screen coordinates, visible regions, the z-order links and the
// queries that walk the tree.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "base/context.h"
#include "gdi/display.h"
#include "user/driver.h"
#include "user_state.h"
#include "window_internal.h"

namespace w16::user {

namespace {

// Reports erasing and painting as handled without drawing anything; US() has the bare desktop
// drawn through PaintDesktop. Other messages get the default treatment.
LRESULT CALLBACK DesktopProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_ERASEBKGND:
    case WM_PAINT: return 1;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

UserState::UserState() {
  // Indexed by the COLOR_ constants, so the order is fixed. A COLORREF holds blue in the high byte
  // and red in the low one: 0x800000 is dark blue, and 0xE8FFFF is a pale yellow with full red and
  // green.
  static const COLORREF kDefaults[21] = {
      0xC0C0C0,  // COLOR_SCROLLBAR
      0xC0C0C0,  // COLOR_BACKGROUND
      0x800000,  // COLOR_ACTIVECAPTION (navy)
      0xFFFFFF,  // COLOR_INACTIVECAPTION
      0xFFFFFF,  // COLOR_MENU
      0xFFFFFF,  // COLOR_WINDOW
      0x000000,  // COLOR_WINDOWFRAME
      0x000000,  // COLOR_MENUTEXT
      0x000000,  // COLOR_WINDOWTEXT
      0xFFFFFF,  // COLOR_CAPTIONTEXT
      0xC0C0C0,  // COLOR_ACTIVEBORDER
      0xC0C0C0,  // COLOR_INACTIVEBORDER
      0xE8FFFF,  // COLOR_APPWORKSPACE
      0x800000,  // COLOR_HIGHLIGHT
      0xFFFFFF,  // COLOR_HIGHLIGHTTEXT
      0xC0C0C0,  // COLOR_BTNFACE
      0x808080,  // COLOR_BTNSHADOW
      0x808080,  // COLOR_GRAYTEXT
      0x000000,  // COLOR_BTNTEXT
      0x000000,  // COLOR_INACTIVECAPTIONTEXT
      0xFFFFFF,  // COLOR_BTNHIGHLIGHT
  };
  // The length is that of the destination, so the table above must have at least as many entries
  // as sysColors.
  std::memcpy(painting.sysColors, kDefaults, sizeof painting.sysColors);
  auto desk = std::make_unique<Window>();
  desktop = nextHandle++;
  desk->hwnd = desktop;
  desk->cls = std::make_shared<WndClass>();
  desk->cls->name = "#32769";
  desk->cls->proc = DesktopProc;
  desk->proc = DesktopProc;
  desk->style = WS_VISIBLE | WS_CLIPCHILDREN | WS_POPUP;
  const Options& o = Ctx().options();
  // The desktop has no frame, and its client area starts at 0,0. The rectangles of windows
  // directly under it are therefore screen coordinates already.
  desk->wr = RECT{0, 0, o.screenWidth, o.screenHeight};
  desk->cr = desk->wr;
  desk->needSize = false;
  // The raw pointer is taken for the index before the next line moves ownership into the windows
  // map; after the move desk is null.
  byHandle[desktop] = desk.get();
  windows[desktop] = std::move(desk);
  input.cursorPos = POINT{o.screenWidth / 2, o.screenHeight / 2};
}

UserState::~UserState() = default;

UserState& US() {
  UserState* s = Ctx().find<UserState>();
  if (s) return *s;
  // The driver first: the headless one switches the context to the
  // virtual clock before any window or timer reads it.
  CurrentDriver();
  UserState& st = State<UserState>();
  // The screen starts as the bare desktop.
  const Options& o = Ctx().options();
  PaintDesktop(gdi::Region(0, 0, o.screenWidth, o.screenHeight));
  return st;
}

// Returns a borrowed pointer that lasts only as long as the window. Code that sends messages
// should keep the handle and look it up again afterwards, since a handler may destroy the window.
Window* Win(HWND hwnd) { return hwnd ? US().byHandle[hwnd] : nullptr; }

Window* Desktop() { return Win(US().desktop); }

bool IsTopLevel(const Window* w) { return w && w->parent == US().desktop; }

// Climbs until the parent is the desktop. A window directly under the desktop is its own answer,
// and a parent handle that no longer resolves gives nullptr.
Window* TopLevelOf(Window* w) {
  while (w && w->parent && w->parent != US().desktop) w = Win(w->parent);
  return w;
}

LRESULT Send(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* w = Win(hwnd);
  if (!w || !w->proc) return 0;
  // The window is not touched after the call, because its procedure may destroy it. sendDepth is
  // raised around the call, so nested sends count up and back down.
  WNDPROC proc = w->proc;
  UserState& s = US();
  ++s.queue.sendDepth;
  LRESULT r = proc(hwnd, msg, wParam, lParam);
  --s.queue.sendDepth;
  return r;
}

// Both rectangles of a window are relative to its parent's client area, so the origin is the sum
// of cr.left and cr.top over the ancestors below the desktop. With a top-level cr at (104,142) and
// a child cr at (10,20), the grandchild's coordinates start at (114,162).
POINT ParentClientOrigin(const Window* w) {
  POINT o{0, 0};
  const Window* p = w ? Win(w->parent) : nullptr;
  while (p && p->hwnd != US().desktop) {
    o.x += p->cr.left;
    o.y += p->cr.top;
    p = Win(p->parent);
  }
  return o;
}

RECT ScreenWindowRect(const Window* w) {
  POINT o = ParentClientOrigin(w);
  RECT r = w->wr;
  OffsetRect(&r, o.x, o.y);
  return r;
}

RECT ScreenClientRect(const Window* w) {
  POINT o = ParentClientOrigin(w);
  // cr is not based at 0,0 but lies in the parent's client coordinates like wr, so the same offset
  // serves both.
  RECT r = w->cr;
  OffsetRect(&r, o.x, o.y);
  return r;
}

bool ReallyVisible(const Window* w) {
  if (!w) return false;
  const Window* n = w;
  while (n && n->hwnd != US().desktop) {
    if (!(n->style & WS_VISIBLE)) return false;
    // A minimized ancestor hides what is inside it, but the window's own WS_MINIMIZE does not
    // count, since its icon is still on the screen.
    if (n != w && (n->style & WS_MINIMIZE)) return false;
    n = Win(n->parent);
  }
  // The climb must end at the desktop. If a parent handle fails to resolve on the way, n is null
  // and the window counts as hidden; the desktop itself is visible without a single step.
  return n != nullptr;
}

// The dialog class #32770 clips its children even without the style bit.
bool ClipsChildren(const Window* w) { return (w->style & WS_CLIPCHILDREN) || (w->cls && w->cls->name == "#32770"); }

namespace {

// Visible regions already made, each with everything it was made of: the
// handles, styles and rectangles of the window, its ancestors, the
// siblings before each of them and its children. A region is made again
// only when one of these differs, so the painting of a label that changes
// for every file, in a window that stays put, subtracts no rectangles.
struct VisibleCache {
  struct Entry {
    // The full list is kept and compared, not a hash of it, so two different layouts cannot be
    // taken for one another.
    std::vector<LONG> inputs;
    gdi::Region region;
  };
  std::unordered_map<uint32_t, Entry> entries;  // by window and the two choices
  // The list for the current request is built here, so its memory is reused from call to call.
  std::vector<LONG> scratch;
};

void PutRect(std::vector<LONG>& k, const RECT& r) { k.insert(k.end(), {r.left, r.top, r.right, r.bottom}); }

void PutSibling(std::vector<LONG>& k, HWND h) {
  const Window* t = Win(h);
  k.push_back((LONG)h);
  // Only the visible bit of a sibling matters to the region, so its other style changes do not
  // force a new one. A handle without a window gives -1, which differs from both hidden (0) and
  // visible.
  k.push_back(t ? (LONG)(t->style & WS_VISIBLE) : -1);
  if (t) PutRect(k, t->wr);
}

// This must record whatever MakeVisibleRegion reads. If that function comes to depend on something
// new, add it here too, or VisibleRegion will go on returning the old region.
void VisibleInputs(const Window* w, bool clientOnly, bool clipChildren, std::vector<LONG>& k) {
  k.clear();
  k.push_back((LONG)US().desktop);
  k.push_back(clientOnly ? 1 : 0);
  for (const Window* n = w; n; n = Win(n->parent)) {
    k.push_back((LONG)n->hwnd);
    k.push_back((LONG)n->style);
    PutRect(k, n->wr);
    PutRect(k, n->cr);
    const Window* p = Win(n->parent);
    if (!p) {
      k.push_back((LONG)n->parent);
      break;
    }
    for (HWND h : p->children) {
      // Children are listed front to back, so those before n lie above it. The ones after it
      // cannot cover it and are left out.
      if (h == n->hwnd) break;
      PutSibling(k, h);
    }
    // Ends this level's sibling list, whose length varies, and so separates it from the next
    // ancestor's values.
    k.push_back(-1);
  }
  // The desktop's children are recorded whatever clipChildren says, because its region always
  // leaves out the visible ones.
  if (clipChildren || w->hwnd == US().desktop)
    for (HWND h : w->children) PutSibling(k, h);
}

// Starts from the window's own rectangle and climbs. At each level it cuts the region to the
// parent's client area and takes away the siblings lying above. A window at (0,0,100,100) with a
// sibling above it at (50,0,100,100) keeps (0,0,50,100).
gdi::Region MakeVisibleRegion(const Window* w, bool clientOnly, bool clipChildren) {
  if (!ReallyVisible(w)) return {};
  UserState& s = US();
  if (w->hwnd == s.desktop) {
    gdi::Region r(w->wr);
    for (HWND h : w->children)
      if (const Window* t = Win(h); t && (t->style & WS_VISIBLE)) r.subtract(ScreenWindowRect(t));
    return r;
  }
  gdi::Region rgn(clientOnly ? ScreenClientRect(w) : ScreenWindowRect(w));
  const Window* node = w;
  while (node && node->parent) {
    const Window* p = Win(node->parent);
    if (!p) break;
    bool top = p->hwnd == s.desktop;
    // Skipped at the top level, so the part of a window beyond the screen edge stays in the
    // region.
    if (!top) rgn.intersect(ScreenClientRect(p));
    // Top-level windows always give way to those above them; deeper down it depends on the
    // WS_CLIPSIBLINGS bit of the node at that level, not of the window asked about.
    if (top || (node->style & WS_CLIPSIBLINGS)) {
      for (HWND h : p->children) {
        if (h == node->hwnd) break;
        const Window* sib = Win(h);
        if (sib && (sib->style & WS_VISIBLE)) rgn.subtract(ScreenWindowRect(sib));
      }
    }
    // Nothing further up can add area, so an empty region is final.
    if (rgn.empty()) return rgn;
    node = p;
  }
  // A minimized window shows no children, so they must not cut holes in its icon.
  if (clipChildren && !(w->style & WS_MINIMIZE)) {
    for (HWND h : w->children) {
      const Window* c = Win(h);
      if (c && (c->style & WS_VISIBLE)) rgn.subtract(ScreenWindowRect(c));
    }
  }
  return rgn;
}

}  // namespace

gdi::Region VisibleRegion(const Window* w, bool clientOnly, bool clipChildren) {
  if (!w) return {};
  auto& cache = State<VisibleCache>();
  VisibleInputs(w, clientOnly, clipChildren, cache.scratch);
  // The handle moves up two bits to make room for the two choices, giving each window up to four
  // entries. Handle 5 with clientOnly alone gives 5 * 4 + 2 = 22.
  uint32_t key = ((uint32_t)w->hwnd << 2) | (clientOnly ? 2u : 0u) | (clipChildren ? 1u : 0u);
  auto it = cache.entries.find(key);
  if (it != cache.entries.end() && it->second.inputs == cache.scratch) return it->second.region;
  // An entry whose inputs differ is overwritten under the same key, so moving a window does not
  // add entries.
  VisibleCache::Entry& e = cache.entries[key];
  // The swap hands the old buffer to scratch, where the next VisibleInputs clears it; the new list
  // is stored without a copy.
  e.inputs.swap(cache.scratch);
  e.region = MakeVisibleRegion(w, clientOnly, clipChildren);
  return e.region;
}

// ---------------------------------------------------------------------------
// Links in the z-order

void Unlink(Window* w) {
  if (Window* p = Win(w->parent)) {
    auto& c = p->children;
    // w->parent stays as it was, so LinkAt can put the window back among the same siblings.
    c.erase(std::remove(c.begin(), c.end(), w->hwnd), c.end());
  }
}

// The front of the list is the top of the z-order. A window that is already linked must go through
// Unlink first, or it would be listed twice.
void LinkAt(Window* w, HWND after) {
  Window* p = Win(w->parent);
  if (!p) return;
  auto& c = p->children;
  if (after == HWND_TOP) {
    c.insert(c.begin(), w->hwnd);
  } else if (after == HWND_BOTTOM) {
    c.push_back(w->hwnd);
  } else {
    // The window goes directly below the given sibling: with A, B, C and after = A the order
    // becomes A, w, B, C. A handle that is no sibling puts it on top.
    auto it = std::find(c.begin(), c.end(), after);
    if (it == c.end())
      c.insert(c.begin(), w->hwnd);
    else
      c.insert(it + 1, w->hwnd);
  }
}

void ParentNotify(Window* w, WPARAM event, LPARAM lParam) {
  HWND h = w->hwnd;
  while (Window* c = Win(h)) {
    if (!(c->style & WS_CHILD) || (c->exStyle & WS_EX_NOPARENTNOTIFY)) break;
    // Read before the send, as the handler may destroy c. The climb continues by handle and ends
    // if that parent is gone.
    HWND parent = c->parent;
    if (!parent || parent == US().desktop) break;
    Send(parent, WM_PARENTNOTIFY, event, lParam);
    h = parent;
  }
}

// ---------------------------------------------------------------------------
// Window tree access for the rest of the layer

bool GetWindowView(HWND hwnd, WindowView& out) {
  Window* w = Win(hwnd);
  if (!w) return false;
  UserState& s = US();
  out.hwnd = hwnd;
  out.className = w->cls ? w->cls->name : "";
  out.text = w->text;
  out.id = w->id;
  out.screenRect = ScreenWindowRect(w);
  out.clientRect = ScreenClientRect(w);
  out.style = w->style;
  out.exStyle = w->exStyle;
  // The desktop is reported as 0, so top-level windows appear to have no parent.
  out.parent = w->parent == s.desktop ? 0 : w->parent;
  out.owner = w->owner;
  out.children = w->children;
  out.visible = ReallyVisible(w);
  out.enabled = !(w->style & WS_DISABLED);
  out.focus = s.input.focus == hwnd;
  out.active = s.input.active == hwnd;
  return true;
}

// Returns a copy, topmost first, so callers may create, destroy or reorder windows while they go
// through it.
std::vector<HWND> TopLevelWindows() {
  Window* d = Desktop();
  return d ? d->children : std::vector<HWND>{};
}

void EnumAllWindows(const std::function<void(HWND, int)>& fn) {
  // Visits a window before its children. It is a std::function because the lambda has to call
  // itself by name.
  std::function<void(HWND, int)> walk = [&](HWND h, int depth) {
    fn(h, depth);
    // Looked up only after fn, which may have destroyed the window; the children are then copied
    // for the same reason.
    Window* w = Win(h);
    if (!w) return;
    std::vector<HWND> kids = w->children;
    for (HWND c : kids)
      if (Win(c)) walk(c, depth + 1);
  };
  for (HWND h : TopLevelWindows()) walk(h, 0);
}

bool HasProc(HWND hwnd, WNDPROC proc) {
  Window* w = Win(hwnd);
  return w && w->proc == proc;
}

}  // namespace w16::user

using namespace w16::user;
namespace gdi = w16::gdi;

// ---------------------------------------------------------------------------
// Tree queries

BOOL WINAPI IsWindow(HWND hwnd) { return Win(hwnd) != nullptr; }

BOOL WINAPI IsWindowVisible(HWND hwnd) { return ReallyVisible(Win(hwnd)) ? TRUE : FALSE; }

BOOL WINAPI IsChild(HWND parent, HWND hwnd) {
  Window* w = Win(hwnd);
  // Only windows with WS_CHILD are climbed through, so a popup ends the search and does not count
  // as a child of its owner.
  while (w && (w->style & WS_CHILD)) {
    if (w->parent == parent) return TRUE;
    w = Win(w->parent);
  }
  return FALSE;
}

BOOL WINAPI IsIconic(HWND hwnd) {
  Window* w = Win(hwnd);
  return w && (w->style & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL WINAPI IsZoomed(HWND hwnd) {
  Window* w = Win(hwnd);
  return w && (w->style & WS_MAXIMIZE) ? TRUE : FALSE;
}

HWND WINAPI GetParent(HWND hwnd) {
  Window* w = Win(hwnd);
  if (!w) return 0;
  // A child answers with its parent, any other window with its owner, which is 0 if it has none.
  if (w->style & WS_CHILD) return w->parent;
  return w->owner;
}

HWND WINAPI SetParent(HWND child, HWND newParent) {
  Window* w = Win(child);
  if (!w || child == US().desktop) return 0;
  Window* np = newParent ? Win(newParent) : Desktop();
  // Moving a window into itself or one of its children would close a loop, and the climbs to the
  // desktop would never end.
  if (!np || np == w || IsChild(child, newParent)) return 0;
  HWND old = w->parent == US().desktop ? 0 : w->parent;
  bool wasVisible = (w->style & WS_VISIBLE) != 0;
  if (wasVisible) ShowWindow(child, SW_HIDE);
  // Hiding runs window procedures, which may have destroyed the window, so the pointer is fetched
  // afresh.
  if (!(w = Win(child))) return 0;
  // The order matters: Unlink finds the old siblings through w->parent and LinkAt the new ones, so
  // the field changes between them. The rectangles are not converted and now count from the new
  // parent's client origin.
  Unlink(w);
  w->parent = np->hwnd;
  ++US().windowChanges;
  LinkAt(w, HWND_TOP);
  if (wasVisible) ShowWindow(child, SW_SHOWNA);
  return old;
}

HWND WINAPI GetWindow(HWND hwnd, UINT rel) {
  Window* w = Win(hwnd);
  if (!w) return 0;
  // Child and owner are answered before the parent is looked up, so they also work for a window
  // without one.
  if (rel == GW_CHILD) return w->children.empty() ? 0 : w->children.front();
  if (rel == GW_OWNER) return (w->style & WS_CHILD) ? 0 : w->owner;
  Window* p = Win(w->parent);
  if (!p) return 0;
  const auto& sib = p->children;
  auto it = std::find(sib.begin(), sib.end(), hwnd);
  switch (rel) {
    case GW_HWNDFIRST: return sib.empty() ? 0 : sib.front();
    case GW_HWNDLAST: return sib.empty() ? 0 : sib.back();
    // Next means further back. For B among A, B, C it gives C, and GW_HWNDPREV gives A; past
    // either end the result is 0.
    case GW_HWNDNEXT: return (it == sib.end() || it + 1 == sib.end()) ? 0 : *(it + 1);
    case GW_HWNDPREV: return (it == sib.end() || it == sib.begin()) ? 0 : *(it - 1);
  }
  return 0;
}

HWND WINAPI GetTopWindow(HWND hwnd) {
  Window* w = hwnd ? Win(hwnd) : Desktop();
  return w && !w->children.empty() ? w->children.front() : 0;
}

HWND WINAPI GetNextWindow(HWND hwnd, UINT flag) { return GetWindow(hwnd, flag); }

HWND WINAPI GetDesktopWindow(void) { return US().desktop; }

BOOL WINAPI EnumWindows(WNDENUMPROC fn, LPARAM lParam) {
  if (!fn) return FALSE;
  // The list is a snapshot, so a window destroyed by an earlier callback is still in it and is
  // skipped by the Win test.
  for (HWND h : TopLevelWindows())
    if (Win(h) && !fn(h, lParam)) return FALSE;
  return TRUE;
}

BOOL WINAPI EnumChildWindows(HWND parent, WNDENUMPROC fn, LPARAM lParam) {
  Window* p = Win(parent);
  if (!p || !fn) return FALSE;
  // The whole subtree is gathered before the first callback, so fn can change the tree without
  // disturbing the walk. Each window comes before its own descendants.
  std::vector<HWND> all;
  std::function<void(Window*)> collect = [&](Window* n) {
    for (HWND c : n->children) {
      all.push_back(c);
      if (Window* cw = Win(c)) collect(cw);
    }
  };
  collect(p);
  for (HWND h : all)
    if (Win(h) && !fn(h, lParam)) return FALSE;
  return TRUE;
}

HWND WINAPI FindWindow(LPCSTR cls, LPCSTR title) {
  // Searches top-level windows from the top down, so the uppermost match wins. A null cls or title
  // matches any window.
  for (HWND h : TopLevelWindows()) {
    Window* w = Win(h);
    if (!w) continue;
    if (cls) {
      // A class given as an atom arrives as a small integer in the pointer and is compared by
      // number, without being read as a string.
      if (IS_INTRESOURCE(cls) ? w->cls->atom != (ATOM)(uintptr_t)cls
                              : UpperName(w->cls->name.c_str()) != UpperName(cls))
        continue;
    }
    if (title && UpperName(w->text.c_str()) != UpperName(title)) continue;
    return h;
  }
  return 0;
}
