// Window classes: registration and lookup (the layer's own classes
// register on first use), class words and longs, and the extra bytes that
// classes and windows carry.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/ansi.h"
#include "base/trace.h"
#include "user_state.h"
#include "window_internal.h"

namespace w16::user {

// Works byte by byte with the ANSI case table, so names differing only in case give the same key.
// A null pointer gives an empty string.
std::string UpperName(const char* s) {
  std::string out;
  for (; s && *s; ++s) out += w16::AnsiUpperChar(*s);
  return out;
}

// A class or property name: a string, or an atom given as MAKEINTATOM.
std::string NameKey(LPCSTR name) {
  if (!name) return "";
  // An atom becomes its number in decimal, so atom 100 gives the key "#100".
  if (IS_INTRESOURCE(name)) return "#" + std::to_string((unsigned)(uintptr_t)name);
  return UpperName(name);
}

namespace {

std::shared_ptr<WndClass> FindClass(LPCSTR name) {
  std::string key = NameKey(name);
  for (auto& c : US().classes) {
    // Atoms are compared by number and strings without regard to case; the key matters only for
    // strings.
    if (IS_INTRESOURCE(name) ? c->atom == (ATOM)(uintptr_t)name : UpperName(c->name.c_str()) == key) return c;
  }
  return nullptr;
}

}  // namespace

std::shared_ptr<WndClass> FindOrProvideClass(LPCSTR name) {
  if (auto c = FindClass(name)) return c;
  // An atom exists only once its class is registered, so there is no name by which to find a
  // built-in class for it.
  if (IS_INTRESOURCE(name)) return nullptr;
  std::string key = UpperName(name);
  for (const BuiltinClass* b = BuiltinClasses(); b->name; ++b)
    if (UpperName(b->name) == key) {
      // The registrar adds the class to the list, and the second lookup fetches it. If
      // registration failed, the result is still nullptr.
      b->registrar();
      return FindClass(name);
    }
  for (const char* system : {"COMBOBOX", "MDICLIENT"})
    if (key == system) W16_FIXME("CreateWindow", "the system class %s is not provided", system);
  return nullptr;
}

// The low byte comes first: bytes 0x34 0x12 read as 0x1234. Both bytes must fit, so with four
// extra bytes the last valid offset is 2; anything outside reads as 0.
WORD ExtraWord(const std::vector<uint8_t>& v, int off) {
  if (off < 0 || off + 2 > (int)v.size()) return 0;
  return (WORD)(v[off] | (v[off + 1] << 8));
}
// Does not check the offset, so the caller must do so first, as SetClassWord does.
void SetExtraWord(std::vector<uint8_t>& v, int off, WORD x) {
  v[off] = (uint8_t)x;
  v[off + 1] = (uint8_t)(x >> 8);
}
LONG ExtraLong(const std::vector<uint8_t>& v, int off) {
  if (off < 0 || off + 4 > (int)v.size()) return 0;
  // The bytes are widened to unsigned before shifting, because a top byte of 0x80 or more would
  // not fit a signed int when moved up 24 bits.
  return (LONG)((uint32_t)v[off] | ((uint32_t)v[off + 1] << 8) | ((uint32_t)v[off + 2] << 16) |
                ((uint32_t)v[off + 3] << 24));
}
// Stores the low byte first, so 0x12345678 becomes 78 56 34 12. The caller must have checked that
// all four bytes fit.
void SetExtraLong(std::vector<uint8_t>& v, int off, LONG x) {
  for (int i = 0; i < 4; ++i) v[off + i] = (uint8_t)((uint32_t)x >> (8 * i));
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
  // Negative counts become 0, since they later serve as sizes of the extra byte arrays.
  c->cbClsExtra = std::max(0, wc->cbClsExtra);
  c->cbWndExtra = std::max(0, wc->cbWndExtra);
  c->inst = wc->hInstance;
  c->icon = wc->hIcon;
  c->cursor = wc->hCursor;
  c->background = wc->hbrBackground;
  if (wc->lpszMenuName) {
    c->hasMenuName = true;
    // A menu given by number is kept as text, so resource 12 is stored as "#12".
    c->menuName = IS_INTRESOURCE(wc->lpszMenuName) ? "#" + std::to_string((unsigned)(uintptr_t)wc->lpszMenuName)
                                                   : std::string(wc->lpszMenuName);
  }
  c->extra.assign(c->cbClsExtra, 0);
  // Atoms are handed out by counting up, and UnregisterClass does not give one back.
  c->atom = s.nextAtom++;
  s.classes.push_back(c);
  return c->atom;
}

BOOL WINAPI UnregisterClass(LPCSTR name, HINSTANCE) {
  UserState& s = US();
  auto c = FindClass(name);
  // The count is raised in CreateWindowEx and lowered in FreeTree, so a class cannot be
  // unregistered while a window of it exists. The instance argument plays no part.
  if (!c || c->windows > 0) return FALSE;
  s.classes.erase(std::remove(s.classes.begin(), s.classes.end(), c), s.classes.end());
  return TRUE;
}

BOOL WINAPI GetClassInfo(HINSTANCE, LPCSTR name, WNDCLASS FAR* wc) {
  // Asking about a built-in class registers it, even when wc is null and the call then fails.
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
  // Both name pointers lead into the class's own strings, so they hold only as long as the class
  // does. A menu given by number comes back as its "#" text.
  wc->lpszMenuName = c->hasMenuName ? c->menuName.c_str() : nullptr;
  wc->lpszClassName = c->name.c_str();
  return TRUE;
}

int WINAPI GetClassName(HWND hwnd, LPSTR buf, int cch) {
  Window* w = Win(hwnd);
  if (!w || !buf || cch <= 0) return 0;
  // One byte is kept for the terminator: "BUTTON" with cch 5 gives "BUTT" and returns 4.
  int n = std::min<int>((int)w->cls->name.size(), cch - 1);
  std::memcpy(buf, w->cls->name.data(), n);
  buf[n] = '\0';
  return n;
}

WORD WINAPI GetClassWord(HWND hwnd, int off) {
  Window* w = Win(hwnd);
  if (!w) return 0;
  WndClass& c = *w->cls;
  // The GCW_ constants are negative, so they cannot clash with offsets into the extra bytes, which
  // start at 0.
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
  // The class object is shared by its windows, so a change made through one window holds for the
  // others too.
  WndClass& c = *w->cls;
  WORD old = GetClassWord(hwnd, off);
  switch (off) {
    case GCW_HBRBACKGROUND: c.background = v; return old;
    case GCW_HCURSOR: c.cursor = v; return old;
    case GCW_HICON: c.icon = v; return old;
    case GCW_HMODULE: c.inst = v; return old;
    case GCW_STYLE: c.style = v; return old;
    // The sizes and the atom are fixed at registration; trying to set them changes nothing and
    // returns 0.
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
    // CreateWindowEx copies the procedure into each new window, so this affects windows made later
    // and leaves existing ones as they are. A value that yields no procedure is ignored, but the
    // old one is still returned.
    if (WNDPROC p = LongToWndProc(v)) w->cls->proc = p;
    return old;
  }
  // SetExtraLong writes without checking, so this test guards the array. With four extra bytes
  // only offset 0 passes.
  if (off < 0 || off + 4 > (int)w->cls->extra.size()) return 0;
  LONG old = ExtraLong(w->cls->extra, off);
  SetExtraLong(w->cls->extra, off, v);
  return old;
}
