// Window classes and windows: registration, creation and destruction, the
// window tree and z-order, positions and sizes, texts, window and class
// words, properties.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "drivers/driver.h"
#include "gdi/gdi_internal.h"
#include "kernel/ansi.h"
#include "kernel/context.h"
#include "kernel/trace.h"
#include "user/user_state.h"
#include "user/window_internal.h"

namespace w16::user {

namespace {

constexpr UINT kNoClientSize = 0x0800;  // internal WINDOWPOS flags: client not resized/moved
constexpr UINT kNoClientMove = 0x1000;
constexpr LONG kProcTokenBase = 0x57000000;

std::string UpperName(const char* s) {
  std::string out;
  for (; s && *s; ++s) out += w16::AnsiUpperChar(*s);
  return out;
}

// A class or property name: a string, or an atom given as MAKEINTATOM.
std::string NameKey(LPCSTR name) {
  if (!name) return "";
  if (IS_INTRESOURCE(name)) return "#" + std::to_string((unsigned)(uintptr_t)name);
  return UpperName(name);
}

LRESULT CALLBACK DesktopProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_ERASEBKGND:
    case WM_PAINT:
      return 1;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

struct ProcTokens {
  std::vector<WNDPROC> procs;
};

}  // namespace

UserState::UserState() {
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
  desk->wr = RECT{0, 0, o.screenWidth, o.screenHeight};
  desk->cr = desk->wr;
  desk->needSize = false;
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

Window* Win(HWND hwnd) {
  return hwnd ? US().byHandle[hwnd] : nullptr;
}

Window* Desktop() { return Win(US().desktop); }

bool IsTopLevel(const Window* w) { return w && w->parent == US().desktop; }

Window* TopLevelOf(Window* w) {
  while (w && w->parent && w->parent != US().desktop) w = Win(w->parent);
  return w;
}

LRESULT Send(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* w = Win(hwnd);
  if (!w || !w->proc) return 0;
  WNDPROC proc = w->proc;
  UserState& s = US();
  ++s.queue.sendDepth;
  LRESULT r = proc(hwnd, msg, wParam, lParam);
  --s.queue.sendDepth;
  return r;
}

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
  RECT r = w->cr;
  OffsetRect(&r, o.x, o.y);
  return r;
}

bool ReallyVisible(const Window* w) {
  if (!w) return false;
  const Window* n = w;
  while (n && n->hwnd != US().desktop) {
    if (!(n->style & WS_VISIBLE)) return false;
    if (n != w && (n->style & WS_MINIMIZE)) return false;
    n = Win(n->parent);
  }
  return n != nullptr;
}

bool ClipsChildren(const Window* w) {
  return (w->style & WS_CLIPCHILDREN) || (w->cls && w->cls->name == "#32770");
}

namespace {

// Visible regions already made, each with everything it was made of: the
// handles, styles and rectangles of the window, its ancestors, the
// siblings before each of them and its children. A region is made again
// only when one of these differs, so the painting of a label that changes
// for every file, in a window that stays put, subtracts no rectangles.
struct VisibleCache {
  struct Entry {
    std::vector<LONG> inputs;
    gdi::Region region;
  };
  std::unordered_map<uint32_t, Entry> entries;  // by window and the two choices
  std::vector<LONG> scratch;
};

void PutRect(std::vector<LONG>& k, const RECT& r) { k.insert(k.end(), {r.left, r.top, r.right, r.bottom}); }

void PutSibling(std::vector<LONG>& k, HWND h) {
  const Window* t = Win(h);
  k.push_back((LONG)h);
  k.push_back(t ? (LONG)(t->style & WS_VISIBLE) : -1);
  if (t) PutRect(k, t->wr);
}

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
      if (h == n->hwnd) break;
      PutSibling(k, h);
    }
    k.push_back(-1);
  }
  if (clipChildren || w->hwnd == US().desktop)
    for (HWND h : w->children) PutSibling(k, h);
}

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
    if (!top) rgn.intersect(ScreenClientRect(p));
    if (top || (node->style & WS_CLIPSIBLINGS)) {
      for (HWND h : p->children) {
        if (h == node->hwnd) break;
        const Window* sib = Win(h);
        if (sib && (sib->style & WS_VISIBLE)) rgn.subtract(ScreenWindowRect(sib));
      }
    }
    if (rgn.empty()) return rgn;
    node = p;
  }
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
  uint32_t key = ((uint32_t)w->hwnd << 2) | (clientOnly ? 2u : 0u) | (clipChildren ? 1u : 0u);
  auto it = cache.entries.find(key);
  if (it != cache.entries.end() && it->second.inputs == cache.scratch) return it->second.region;
  VisibleCache::Entry& e = cache.entries[key];
  e.inputs.swap(cache.scratch);
  e.region = MakeVisibleRegion(w, clientOnly, clipChildren);
  return e.region;
}

// ---------------------------------------------------------------------------
// Links in the z-order

namespace {

void Unlink(Window* w) {
  if (Window* p = Win(w->parent)) {
    auto& c = p->children;
    c.erase(std::remove(c.begin(), c.end(), w->hwnd), c.end());
  }
}

void LinkAt(Window* w, HWND after) {
  Window* p = Win(w->parent);
  if (!p) return;
  auto& c = p->children;
  if (after == HWND_TOP) {
    c.insert(c.begin(), w->hwnd);
  } else if (after == HWND_BOTTOM) {
    c.push_back(w->hwnd);
  } else {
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
    HWND parent = c->parent;
    if (!parent || parent == US().desktop) break;
    Send(parent, WM_PARENTNOTIFY, event, lParam);
    h = parent;
  }
}

std::shared_ptr<WndClass> FindClass(LPCSTR name) {
  std::string key = NameKey(name);
  for (auto& c : US().classes) {
    if (IS_INTRESOURCE(name) ? c->atom == (ATOM)(uintptr_t)name : UpperName(c->name.c_str()) == key) return c;
  }
  return nullptr;
}

std::shared_ptr<WndClass> FindOrProvideClass(LPCSTR name) {
  if (auto c = FindClass(name)) return c;
  if (IS_INTRESOURCE(name)) return nullptr;
  std::string key = UpperName(name);
  for (const BuiltinClass* b = BuiltinClasses(); b->name; ++b)
    if (UpperName(b->name) == key) {
      b->registrar();
      return FindClass(name);
    }
  for (const char* system : {"COMBOBOX", "MDICLIENT"})
    if (key == system) W16_FIXME("CreateWindow", "the system class %s is not provided", system);
  return nullptr;
}

int DefaultCascade() {
  int n = 0;
  for (HWND h : Desktop()->children)
    if (Window* t = Win(h); t && !(t->style & WS_POPUP)) ++n;
  return n;
}

}  // namespace

// ---------------------------------------------------------------------------
// Window positions

RECT IconRect(Window* w) {
  int cx = GetSystemMetrics(SM_CXICON), cy = GetSystemMetrics(SM_CYICON);
  if (w->iconPos.x >= 0) return RECT{w->iconPos.x, w->iconPos.y, w->iconPos.x + cx, w->iconPos.y + cy};
  // The first free slot along the bottom of the screen, as Windows 3.1
  // arranges icons.
  const Options& o = Ctx().options();
  const int spacing = 72;
  for (int slot = 0;; ++slot) {
    int x = slot * spacing + (spacing - cx) / 2;
    int y = o.screenHeight - cy - 32;  // room for a title of two lines
    bool used = false;
    for (HWND h : Desktop()->children) {
      Window* t = Win(h);
      if (t && t != w && (t->style & WS_MINIMIZE) && t->wr.left == x && t->wr.top == y) used = true;
    }
    if (!used || x + cx > o.screenWidth) {
      w->iconPos = POINT{x, y};
      return RECT{x, y, x + cx, y + cy};
    }
  }
}

BOOL SetWindowPosImpl(Window* w, HWND after, int x, int y, int cx, int cy, UINT flags) {
  if (!w || w->hwnd == US().desktop) return FALSE;
  HWND h = w->hwnd;
  WINDOWPOS wp{h, after, x, y, cx, cy, flags};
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
    wp.cx = std::clamp(wp.cx, (int)mmi.ptMinTrackSize.x, std::max((int)mmi.ptMinTrackSize.x, (int)mmi.ptMaxTrackSize.x));
    wp.cy = std::clamp(wp.cy, (int)mmi.ptMinTrackSize.y, std::max((int)mmi.ptMinTrackSize.y, (int)mmi.ptMaxTrackSize.y));
  }
  Send(h, WM_WINDOWPOSCHANGING, 0, (LPARAM)&wp);
  if (!(w = Win(h))) return FALSE;
  flags = wp.flags;
  if (wp.cx < 0) wp.cx = 0;
  if (wp.cy < 0) wp.cy = 0;

  bool visBefore = ReallyVisible(w);
  gdi::Region oldVis = visBefore ? VisibleRegion(w, false, false) : gdi::Region();
  RECT oldWr = ScreenWindowRect(w), oldCr = ScreenClientRect(w);
  RECT oldCrLocal = w->cr;

  RECT nw{wp.x, wp.y, wp.x + wp.cx, wp.y + wp.cy};
  bool moved = nw.left != w->wr.left || nw.top != w->wr.top;
  bool sized = (nw.right - nw.left) != (w->wr.right - w->wr.left) || (nw.bottom - nw.top) != (w->wr.bottom - w->wr.top);
  if (moved || sized || (flags & SWP_FRAMECHANGED)) {
    NCCALCSIZE_PARAMS p{};
    p.rgrc[0] = nw;
    p.rgrc[1] = w->wr;
    p.rgrc[2] = w->cr;
    p.lppos = &wp;
    Send(h, WM_NCCALCSIZE, TRUE, (LPARAM)&p);
    if (!(w = Win(h))) return FALSE;
    w->wr = nw;
    w->cr = p.rgrc[0];
  }
  if (!(flags & SWP_NOZORDER)) {
    HWND ins = wp.hwndInsertAfter;
    if (ins != h && (ins == HWND_TOP || ins == HWND_BOTTOM || Win(ins))) {
      Unlink(w);
      LinkAt(w, ins);
    }
  }
  bool showing = (flags & SWP_SHOWWINDOW) && !(w->style & WS_VISIBLE);
  bool hiding = (flags & SWP_HIDEWINDOW) && (w->style & WS_VISIBLE);
  if (showing) w->style |= WS_VISIBLE;
  if (hiding) w->style &= ~WS_VISIBLE;
  if (showing || hiding) ++US().windowChanges;

  bool visAfter = ReallyVisible(w);
  RECT newWr = ScreenWindowRect(w), newCr = ScreenClientRect(w);
  bool clientSized = (newCr.right - newCr.left) != (oldCr.right - oldCr.left) ||
                     (newCr.bottom - newCr.top) != (oldCr.bottom - oldCr.top);
  bool clientMoved = w->cr.left != oldCrLocal.left || w->cr.top != oldCrLocal.top;
  if (!clientSized) wp.flags |= kNoClientSize;
  if (!clientMoved) wp.flags |= kNoClientMove;

  if (!(flags & SWP_NOREDRAW)) {
    gdi::Region newVis = visAfter ? VisibleRegion(w, false, false) : gdi::Region();
    if (!visAfter) {
      if (visBefore) InvalidateScreen(oldVis);
    } else if (!visBefore) {
      InvalidateTree(w, newVis, true);
    } else {
      int dx = newWr.left - oldWr.left, dy = newWr.top - oldWr.top;
      gdi::Region kept;
      bool frameChanged = moved || sized || (flags & SWP_FRAMECHANGED);
      if (dx || dy) {
        if (!(flags & SWP_NOCOPYBITS)) {
          // The pixels of the client area travel with the window.
          gdi::Region src = oldVis;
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
      if ((wChanged && (cs & CS_HREDRAW)) || (hChanged && (cs & CS_VREDRAW))) kept.clear();
      gdi::Region inv = newVis;
      inv.subtract(kept);
      if (!inv.empty()) InvalidateTree(w, inv, true);
      if (frameChanged) w->ncDirty = true;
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
  if ((w = Win(h))) Send(h, WM_WINDOWPOSCHANGED, 0, (LPARAM)&wp);
  return TRUE;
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
  out.parent = w->parent == s.desktop ? 0 : w->parent;
  out.owner = w->owner;
  out.children = w->children;
  out.visible = ReallyVisible(w);
  out.enabled = !(w->style & WS_DISABLED);
  out.focus = s.input.focus == hwnd;
  out.active = s.input.active == hwnd;
  return true;
}

std::vector<HWND> TopLevelWindows() {
  Window* d = Desktop();
  return d ? d->children : std::vector<HWND>{};
}

void EnumAllWindows(const std::function<void(HWND, int)>& fn) {
  std::function<void(HWND, int)> walk = [&](HWND h, int depth) {
    fn(h, depth);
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
// Classes

ATOM WINAPI RegisterClass(const WNDCLASS FAR* wc) {
  if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) return 0;
  if (IS_INTRESOURCE(wc->lpszClassName)) return 0;
  UserState& s = US();
  std::string key = UpperName(wc->lpszClassName);
  for (auto& c : s.classes)
    if (UpperName(c->name.c_str()) == key) return 0;  // already registered
  auto c = std::make_shared<WndClass>();
  c->name = wc->lpszClassName;
  c->style = wc->style;
  c->proc = wc->lpfnWndProc;
  c->cbClsExtra = std::max(0, wc->cbClsExtra);
  c->cbWndExtra = std::max(0, wc->cbWndExtra);
  c->inst = wc->hInstance;
  c->icon = wc->hIcon;
  c->cursor = wc->hCursor;
  c->background = wc->hbrBackground;
  if (wc->lpszMenuName) {
    c->hasMenuName = true;
    c->menuName = IS_INTRESOURCE(wc->lpszMenuName) ? "#" + std::to_string((unsigned)(uintptr_t)wc->lpszMenuName)
                                                   : std::string(wc->lpszMenuName);
  }
  c->extra.assign(c->cbClsExtra, 0);
  c->atom = s.nextAtom++;
  s.classes.push_back(c);
  return c->atom;
}

BOOL WINAPI UnregisterClass(LPCSTR name, HINSTANCE) {
  UserState& s = US();
  auto c = FindClass(name);
  if (!c || c->windows > 0) return FALSE;
  s.classes.erase(std::remove(s.classes.begin(), s.classes.end(), c), s.classes.end());
  return TRUE;
}

BOOL WINAPI GetClassInfo(HINSTANCE, LPCSTR name, WNDCLASS FAR* wc) {
  auto c = FindOrProvideClass(name);
  if (!c || !wc) return FALSE;
  wc->style = c->style;
  wc->lpfnWndProc = c->proc;
  wc->cbClsExtra = c->cbClsExtra;
  wc->cbWndExtra = c->cbWndExtra;
  wc->hInstance = c->inst;
  wc->hIcon = c->icon;
  wc->hCursor = c->cursor;
  wc->hbrBackground = c->background;
  wc->lpszMenuName = c->hasMenuName ? c->menuName.c_str() : nullptr;
  wc->lpszClassName = c->name.c_str();
  return TRUE;
}

int WINAPI GetClassName(HWND hwnd, LPSTR buf, int cch) {
  Window* w = Win(hwnd);
  if (!w || !buf || cch <= 0) return 0;
  int n = std::min<int>((int)w->cls->name.size(), cch - 1);
  std::memcpy(buf, w->cls->name.data(), n);
  buf[n] = '\0';
  return n;
}

namespace {
WORD ExtraWord(const std::vector<uint8_t>& v, int off) {
  if (off < 0 || off + 2 > (int)v.size()) return 0;
  return (WORD)(v[off] | (v[off + 1] << 8));
}
void SetExtraWord(std::vector<uint8_t>& v, int off, WORD x) {
  v[off] = (uint8_t)x;
  v[off + 1] = (uint8_t)(x >> 8);
}
LONG ExtraLong(const std::vector<uint8_t>& v, int off) {
  if (off < 0 || off + 4 > (int)v.size()) return 0;
  return (LONG)((uint32_t)v[off] | ((uint32_t)v[off + 1] << 8) | ((uint32_t)v[off + 2] << 16) |
                ((uint32_t)v[off + 3] << 24));
}
void SetExtraLong(std::vector<uint8_t>& v, int off, LONG x) {
  for (int i = 0; i < 4; ++i) v[off + i] = (uint8_t)((uint32_t)x >> (8 * i));
}
}  // namespace

WORD WINAPI GetClassWord(HWND hwnd, int off) {
  Window* w = Win(hwnd);
  if (!w) return 0;
  WndClass& c = *w->cls;
  switch (off) {
    case GCW_HBRBACKGROUND: return c.background;
    case GCW_HCURSOR: return c.cursor;
    case GCW_HICON: return c.icon;
    case GCW_HMODULE: return c.inst;
    case GCW_CBWNDEXTRA: return (WORD)c.cbWndExtra;
    case GCW_CBCLSEXTRA: return (WORD)c.cbClsExtra;
    case GCW_STYLE: return c.style;
    case GCW_ATOM: return c.atom;
  }
  return ExtraWord(c.extra, off);
}

WORD WINAPI SetClassWord(HWND hwnd, int off, WORD v) {
  Window* w = Win(hwnd);
  if (!w) return 0;
  WndClass& c = *w->cls;
  WORD old = GetClassWord(hwnd, off);
  switch (off) {
    case GCW_HBRBACKGROUND: c.background = v; return old;
    case GCW_HCURSOR: c.cursor = v; return old;
    case GCW_HICON: c.icon = v; return old;
    case GCW_HMODULE: c.inst = v; return old;
    case GCW_STYLE: c.style = v; return old;
    case GCW_CBWNDEXTRA:
    case GCW_CBCLSEXTRA:
    case GCW_ATOM: return 0;
  }
  if (off < 0 || off + 2 > (int)c.extra.size()) return 0;
  SetExtraWord(c.extra, off, v);
  return old;
}

LONG WINAPI GetClassLong(HWND hwnd, int off) {
  Window* w = Win(hwnd);
  if (!w) return 0;
  if (off == GCL_WNDPROC) return WndProcToLong(w->cls->proc);
  if (off == GCL_MENUNAME) return 0;  // a host pointer does not fit
  return ExtraLong(w->cls->extra, off);
}

LONG WINAPI SetClassLong(HWND hwnd, int off, LONG v) {
  Window* w = Win(hwnd);
  if (!w) return 0;
  if (off == GCL_WNDPROC) {
    LONG old = WndProcToLong(w->cls->proc);
    if (WNDPROC p = LongToWndProc(v)) w->cls->proc = p;
    return old;
  }
  if (off < 0 || off + 4 > (int)w->cls->extra.size()) return 0;
  LONG old = ExtraLong(w->cls->extra, off);
  SetExtraLong(w->cls->extra, off, v);
  return old;
}

// ---------------------------------------------------------------------------
// Creation and destruction

HWND WINAPI CreateWindow(LPCSTR cls, LPCSTR name, DWORD style, int x, int y, int cx, int cy, HWND parent,
                         HMENU menu, HINSTANCE inst, void FAR* param) {
  return CreateWindowEx(0, cls, name, style, x, y, cx, cy, parent, menu, inst, param);
}

HWND WINAPI CreateWindowEx(DWORD exStyle, LPCSTR clsName, LPCSTR name, DWORD style, int x, int y, int cx,
                           int cy, HWND parent, HMENU menu, HINSTANCE inst, void FAR* param) {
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
    int n = DefaultCascade() % 8;
    x = 20 * n + 8;
    y = 20 * n + 8;
  } else if (x == CW_USEDEFAULT) {
    x = y = 0;
  }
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
    int ncx = std::min(cx, (int)mmi.ptMaxTrackSize.x), ncy = std::min(cy, (int)mmi.ptMaxTrackSize.y);
    if ((style & WS_THICKFRAME) && cx > 0 && cy > 0) {  // an empty window stays empty
      ncx = std::max(ncx, (int)mmi.ptMinTrackSize.x);
      ncy = std::max(ncy, (int)mmi.ptMinTrackSize.y);
    }
    if (!(w = Win(h))) return 0;
    w->wr = RECT{x, y, x + ncx, y + ncy};
    cs.cx = ncx;
    cs.cy = ncy;
  }
  if (!Send(h, WM_NCCREATE, 0, (LPARAM)&cs)) {
    DestroyWindow(h);
    return 0;
  }
  if (!(w = Win(h))) return 0;
  {
    NCCALCSIZE_PARAMS p{};
    p.rgrc[0] = w->wr;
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
    w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
    ShowWindow(h, cmd);
  }
  return Win(h) ? h : 0;
}

namespace {

void SendDestroyTree(HWND h) {
  Window* w = Win(h);
  if (!w) return;
  w->destroying = true;
  UserState& s = US();
  if (s.input.capture == h) s.input.capture = 0;
  Send(h, WM_DESTROY, 0, 0);
  if (!(w = Win(h))) return;
  std::vector<HWND> kids = w->children;
  for (HWND c : kids) SendDestroyTree(c);
}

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
  for (auto& m : s.modalStack)
    if (m.first == h) m.second = true;
  Unlink(w);
  for (auto& [hh, other] : s.windows)
    if (other->owner == h) other->owner = 0;
  w->cls->windows--;
  s.byHandle[h] = nullptr;
  s.windows.erase(h);
}

}  // namespace

BOOL WINAPI DestroyWindow(HWND hwnd) {
  Window* w = Win(hwnd);
  UserState& s = US();
  if (!w || hwnd == s.desktop) return FALSE;
  if (w->destroying) return TRUE;
  w->destroying = true;
  if (w->style & WS_CHILD) ParentNotify(w, WM_DESTROY, MAKELPARAM(hwnd, w->id));
  if (!(w = Win(hwnd))) return TRUE;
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
  SendDestroyTree(hwnd);
  FreeTree(hwnd);
  return TRUE;
}

// ---------------------------------------------------------------------------
// Tree queries

BOOL WINAPI IsWindow(HWND hwnd) { return Win(hwnd) != nullptr; }

BOOL WINAPI IsWindowVisible(HWND hwnd) { return ReallyVisible(Win(hwnd)) ? TRUE : FALSE; }

BOOL WINAPI IsChild(HWND parent, HWND hwnd) {
  Window* w = Win(hwnd);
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
  if (w->style & WS_CHILD) return w->parent;
  return w->owner;
}

HWND WINAPI SetParent(HWND child, HWND newParent) {
  Window* w = Win(child);
  if (!w || child == US().desktop) return 0;
  Window* np = newParent ? Win(newParent) : Desktop();
  if (!np || np == w || IsChild(child, newParent)) return 0;
  HWND old = w->parent == US().desktop ? 0 : w->parent;
  bool wasVisible = (w->style & WS_VISIBLE) != 0;
  if (wasVisible) ShowWindow(child, SW_HIDE);
  if (!(w = Win(child))) return 0;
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
  if (rel == GW_CHILD) return w->children.empty() ? 0 : w->children.front();
  if (rel == GW_OWNER) return (w->style & WS_CHILD) ? 0 : w->owner;
  Window* p = Win(w->parent);
  if (!p) return 0;
  const auto& sib = p->children;
  auto it = std::find(sib.begin(), sib.end(), hwnd);
  switch (rel) {
    case GW_HWNDFIRST: return sib.empty() ? 0 : sib.front();
    case GW_HWNDLAST: return sib.empty() ? 0 : sib.back();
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
  for (HWND h : TopLevelWindows())
    if (Win(h) && !fn(h, lParam)) return FALSE;
  return TRUE;
}

BOOL WINAPI EnumChildWindows(HWND parent, WNDENUMPROC fn, LPARAM lParam) {
  Window* p = Win(parent);
  if (!p || !fn) return FALSE;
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
  for (HWND h : TopLevelWindows()) {
    Window* w = Win(h);
    if (!w) continue;
    if (cls) {
      if (IS_INTRESOURCE(cls) ? w->cls->atom != (ATOM)(uintptr_t)cls
                              : UpperName(w->cls->name.c_str()) != UpperName(cls))
        continue;
    }
    if (title && UpperName(w->text.c_str()) != UpperName(title)) continue;
    return h;
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Showing, moving, sizing

BOOL WINAPI ShowWindow(HWND hwnd, int cmd) {
  Window* w = Win(hwnd);
  if (!w || hwnd == US().desktop) return FALSE;
  bool wasVisible = (w->style & WS_VISIBLE) != 0;
  bool child = (w->style & WS_CHILD) != 0;
  UINT swp = SWP_NOZORDER | SWP_NOSIZE | SWP_NOMOVE;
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
        if (!(w->style & WS_MAXIMIZE) || !w->hasNormalRect) w->normalRect = w->wr;
        w->hasNormalRect = true;
        w->style = (w->style | WS_MINIMIZE) & ~WS_MAXIMIZE;
        target = IconRect(w);
        reshape = true;
      }
      swp = SWP_NOZORDER | SWP_SHOWWINDOW;
      if (cmd != SW_SHOWMINIMIZED || child) swp |= SWP_NOACTIVATE;
      break;
    case SW_SHOWMAXIMIZED:
      if (!(w->style & WS_MAXIMIZE)) {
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
        if (wasMin && w->hasNormalRect) w->iconPos = POINT{w->wr.left, w->wr.top};
        if (w->hasNormalRect) target = w->normalRect;
        reshape = true;
      }
      swp = SWP_SHOWWINDOW | ((cmd == SW_SHOWNOACTIVATE || child) ? SWP_NOACTIVATE | SWP_NOZORDER : 0);
      break;
    case SW_SHOW:
      swp |= SWP_SHOWWINDOW | (child ? SWP_NOACTIVATE : 0);
      break;
    case SW_SHOWNA:
    default:
      swp |= SWP_SHOWWINDOW | SWP_NOACTIVATE;
      break;
  }
  if (!wasVisible) {
    Send(hwnd, WM_SHOWWINDOW, TRUE, 0);
    if (!(w = Win(hwnd))) return FALSE;
  }
  if (reshape) {
    swp &= ~(SWP_NOMOVE | SWP_NOSIZE);
    swp |= SWP_FRAMECHANGED;
  }
  SetWindowPosImpl(w, HWND_TOP, target.left, target.top, target.right - target.left, target.bottom - target.top,
                   swp);
  if ((w = Win(hwnd)) && (cmd == SW_MINIMIZE || cmd == SW_SHOWMINNOACTIVE)) {
    UserState& s = US();
    if (s.input.focus && (s.input.focus == hwnd || IsChild(hwnd, s.input.focus))) SetFocus(0);
    if (cmd == SW_MINIMIZE && s.input.active == hwnd) ActivateAnother(hwnd);
  }
  if ((w = Win(hwnd)) && w->needSize && ReallyVisible(w)) {
    // First showing of a window that has not been told its size yet.
    w->needSize = false;
    RECT c = w->cr;
    int type = (w->style & WS_MINIMIZE) ? SIZE_MINIMIZED : (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
    Send(hwnd, WM_SIZE, (WPARAM)type, MAKELPARAM(c.right - c.left, c.bottom - c.top));
    if ((w = Win(hwnd))) Send(hwnd, WM_MOVE, 0, MAKELPARAM(w->cr.left, w->cr.top));
  }
  return wasVisible ? TRUE : FALSE;
}

void WINAPI MoveWindow(HWND hwnd, int x, int y, int cx, int cy, BOOL repaint) {
  Window* w = Win(hwnd);
  if (!w) return;
  SetWindowPosImpl(w, 0, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL WINAPI SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
  Window* w = Win(hwnd);
  if (!w) return FALSE;
  if (after == HWND_TOPMOST || after == HWND_NOTOPMOST) after = HWND_TOP;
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

void WINAPI CloseWindow(HWND hwnd) { ShowWindow(hwnd, SW_MINIMIZE); }

// ---------------------------------------------------------------------------
// Coordinates

void WINAPI GetClientRect(HWND hwnd, LPRECT rc) {
  if (!rc) return;
  Window* w = Win(hwnd);
  if (!w) {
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
  Window probe;
  probe.style = style;
  probe.exStyle = exStyle;
  probe.menu = menu ? 1 : 0;
  RECT big{0, 0, 1000, 1000};
  RECT c = DefaultClientRect(&probe, big);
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
    pts[i].x += o1.x - o2.x;
    pts[i].y += o1.y - o2.y;
  }
}

namespace w16::user {
HWND DeepestWindowAt(POINT pt, bool skipDisabledChildren) {
  Window* found = nullptr;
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
    if (found->style & WS_MINIMIZE) break;
    RECT cr = ScreenClientRect(found);
    if (!PtInRect(&cr, pt)) break;
    Window* next = nullptr;
    for (HWND h : found->children) {
      Window* c = Win(h);
      if (!c || !(c->style & WS_VISIBLE)) continue;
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

HWND WINAPI WindowFromPoint(POINT pt) { return DeepestWindowAt(pt, true); }

HWND WINAPI ChildWindowFromPoint(HWND parent, POINT pt) {
  Window* p = Win(parent);
  if (!p) return 0;
  RECT c{0, 0, p->cr.right - p->cr.left, p->cr.bottom - p->cr.top};
  if (parent != US().desktop && !PtInRect(&c, pt)) return 0;
  for (HWND h : p->children) {
    Window* w = Win(h);
    if (w && PtInRect(&w->wr, pt)) return h;
  }
  return parent;
}

// ---------------------------------------------------------------------------
// Texts

void WINAPI SetWindowText(HWND hwnd, LPCSTR text) { SendMessage(hwnd, WM_SETTEXT, 0, (LPARAM)(text ? text : "")); }

int WINAPI GetWindowText(HWND hwnd, LPSTR buf, int cch) {
  if (!buf || cch <= 0) return 0;
  buf[0] = '\0';
  return (int)SendMessage(hwnd, WM_GETTEXT, (WPARAM)cch, (LPARAM)buf);
}

int WINAPI GetWindowTextLength(HWND hwnd) { return (int)SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0); }

// ---------------------------------------------------------------------------
// Window words and longs

LONG WINAPI WndProcToLong(WNDPROC proc) {
  if (!proc) return 0;
  auto& t = w16::State<ProcTokens>().procs;
  for (size_t i = 0; i < t.size(); ++i)
    if (t[i] == proc) return kProcTokenBase + (LONG)i;
  t.push_back(proc);
  return kProcTokenBase + (LONG)(t.size() - 1);
}

WNDPROC WINAPI LongToWndProc(LONG v) {
  auto& t = w16::State<ProcTokens>().procs;
  if (v >= kProcTokenBase && v - kProcTokenBase < (LONG)t.size()) return t[v - kProcTokenBase];
  return nullptr;
}

LRESULT WINAPI CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  uintptr_t v = (uintptr_t)proc;
  if (v < 0x100000000ull)
    if (WNDPROC real = LongToWndProc((LONG)v)) proc = real;
  if (!proc || (uintptr_t)proc < 0x10000) return 0;
  return proc(hwnd, msg, wParam, lParam);
}

LRESULT WINAPI CallWindowProc(LONG proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  WNDPROC p = LongToWndProc(proc);
  return p ? p(hwnd, msg, wParam, lParam) : 0;
}

LONG WINAPI GetWindowLong(HWND hwnd, int off) {
  Window* w = Win(hwnd);
  if (!w) return 0;
  switch (off) {
    case GWL_WNDPROC: return WndProcToLong(w->proc);
    case GWL_STYLE: return (LONG)w->style;
    case GWL_EXSTYLE: return (LONG)w->exStyle;
  }
  return ExtraLong(w->extra, off);
}

LONG WINAPI SetWindowLong(HWND hwnd, int off, LONG v) {
  Window* w = Win(hwnd);
  if (!w) return 0;
  LONG old = GetWindowLong(hwnd, off);
  switch (off) {
    case GWL_WNDPROC:
      if (WNDPROC p = LongToWndProc(v)) w->proc = p;
      else return 0;
      return old;
    case GWL_STYLE:
      w->style = (DWORD)v;
      ++US().windowChanges;
      return old;
    case GWL_EXSTYLE: w->exStyle = (DWORD)v; return old;
  }
  if (off < 0 || off + 4 > (int)w->extra.size()) return 0;
  SetExtraLong(w->extra, off, v);
  return old;
}

LONG WINAPI SetWindowLong(HWND hwnd, int off, WNDPROC proc) {
  if (off != GWL_WNDPROC) return 0;
  return SetWindowLong(hwnd, off, WndProcToLong(proc));
}

WORD WINAPI GetWindowWord(HWND hwnd, int off) {
  Window* w = Win(hwnd);
  if (!w) return 0;
  switch (off) {
    case GWW_ID: return (w->style & WS_CHILD) ? w->id : w->menu;
    case GWW_HINSTANCE: return w->inst;
    case GWW_HWNDPARENT: return GetParent(hwnd);
  }
  return ExtraWord(w->extra, off);
}

WORD WINAPI SetWindowWord(HWND hwnd, int off, WORD v) {
  Window* w = Win(hwnd);
  if (!w) return 0;
  WORD old = GetWindowWord(hwnd, off);
  switch (off) {
    case GWW_ID:
      if (w->style & WS_CHILD) w->id = v;
      else w->menu = v;
      return old;
    case GWW_HINSTANCE: w->inst = v; return old;
    case GWW_HWNDPARENT:
      if (!(w->style & WS_CHILD)) w->owner = v;
      return old;
  }
  if (off < 0 || off + 2 > (int)w->extra.size()) return 0;
  SetExtraWord(w->extra, off, v);
  return old;
}

// ---------------------------------------------------------------------------
// Properties

HANDLE WINAPI GetProp(HWND hwnd, LPCSTR name) {
  Window* w = Win(hwnd);
  if (!w || !name) return 0;
  std::string k = NameKey(name);
  for (auto& p : w->props)
    if (p.first == k) return p.second;
  return 0;
}

BOOL WINAPI SetProp(HWND hwnd, LPCSTR name, HANDLE data) {
  Window* w = Win(hwnd);
  if (!w || !name) return FALSE;
  std::string k = NameKey(name);
  for (auto& p : w->props)
    if (p.first == k) {
      p.second = data;
      return TRUE;
    }
  w->props.emplace_back(k, data);
  return TRUE;
}

HANDLE WINAPI RemoveProp(HWND hwnd, LPCSTR name) {
  Window* w = Win(hwnd);
  if (!w || !name) return 0;
  std::string k = NameKey(name);
  for (auto it = w->props.begin(); it != w->props.end(); ++it)
    if (it->first == k) {
      HANDLE d = it->second;
      w->props.erase(it);
      return d;
    }
  return 0;
}
