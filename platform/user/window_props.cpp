// What a window holds for its program: its text, window words and longs
// (with window procedures given out as tokens), and properties.
#include <windows.h>

#include <vector>

#include "base/context.h"
#include "user_state.h"

namespace w16::user {

namespace {

// A token is this base plus the procedure's index in the table, so the third one registered is
// known as 0x57000002.
constexpr LONG kProcTokenBase = 0x57000000;

// Tokens are indexes into this list, so it may only grow at the end. Erasing or reordering entries
// would make tokens already given out name other procedures.
struct ProcTokens {
  std::vector<WNDPROC> procs;
};

}  // namespace

}  // namespace w16::user

using namespace w16::user;
namespace gdi = w16::gdi;

// ---------------------------------------------------------------------------
// Texts

void WINAPI SetWindowText(HWND hwnd, LPCSTR text) { SendMessage(hwnd, WM_SETTEXT, 0, (LPARAM)(text ? text : "")); }

int WINAPI GetWindowText(HWND hwnd, LPSTR buf, int cch) {
  if (!buf || cch <= 0) return 0;
  // Terminated before the send, so a window procedure that ignores WM_GETTEXT still leaves the
  // caller an empty string.
  buf[0] = '\0';
  return (int)SendMessage(hwnd, WM_GETTEXT, (WPARAM)cch, (LPARAM)buf);
}

int WINAPI GetWindowTextLength(HWND hwnd) { return (int)SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0); }

// ---------------------------------------------------------------------------
// Window words and longs

LONG WINAPI WndProcToLong(WNDPROC proc) {
  if (!proc) return 0;
  auto& t = w16::State<ProcTokens>().procs;
  // A procedure seen before gets its old token back, which keeps tokens comparable and the table
  // short.
  for (size_t i = 0; i < t.size(); ++i)
    if (t[i] == proc) return kProcTokenBase + (LONG)i;
  t.push_back(proc);
  return kProcTokenBase + (LONG)(t.size() - 1);
}

WNDPROC WINAPI LongToWndProc(LONG v) {
  auto& t = w16::State<ProcTokens>().procs;
  // The lower bound is tested first, so the subtraction cannot overflow for a negative v.
  if (v >= kProcTokenBase && v - kProcTokenBase < (LONG)t.size()) return t[v - kProcTokenBase];
  return nullptr;
}

LRESULT WINAPI CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  uintptr_t v = (uintptr_t)proc;
  // Only a value that fits 32 bits can be a token. Cutting a longer pointer down to a LONG could
  // hit a token by chance.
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
  // Read before any store, because the result is the previous value; for GWL_WNDPROC that is a
  // token which CallWindowProc accepts.
  LONG old = GetWindowLong(hwnd, off);
  switch (off) {
    case GWL_WNDPROC:
      // A value that is no known token leaves the procedure unchanged and returns 0.
      if (WNDPROC p = LongToWndProc(v))
        w->proc = p;
      else
        return 0;
      return old;
    case GWL_STYLE:
      w->style = (DWORD)v;
      ++US().windowChanges;
      return old;
    case GWL_EXSTYLE: w->exStyle = (DWORD)v; return old;
  }
  // All four bytes must lie inside the extra bytes: with 8 of them, offsets 0 to 4 are accepted
  // and 5 is refused.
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
    // One index serves two fields: a child window has an id there, any other window its menu.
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
      if (w->style & WS_CHILD)
        w->id = v;
      else
        w->menu = v;
      return old;
    case GWW_HINSTANCE: w->inst = v; return old;
    case GWW_HWNDPARENT:
      // Only the owner can be changed here; for a child the call just returns the parent, and
      // SetParent does the relinking.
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
  // Replacing in place keeps one entry per key, which lets GetProp and RemoveProp stop at the
  // first match.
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
      // Copied out before the erase, which destroys the entry. The handle itself is not freed but
      // goes back to the caller.
      HANDLE d = it->second;
      w->props.erase(it);
      return d;
    }
  return 0;
}
