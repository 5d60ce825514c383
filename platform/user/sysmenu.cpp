// The system menu: Restore, Move, Size, Minimize, Maximize, Close and
// Switch To, each sending WM_SYSCOMMAND with its SC_ code. Every window with
// WS_SYSMENU gets its own copy on first use; the items that the window's
// style and state do not allow are grayed each time the menu opens.
#include <windows.h>

#include "menu_internal.h"
#include "user_state.h"

namespace w16::user::menu {

namespace {

struct SysItem {
  UINT id;
  const char* text;
};

// 0 marks a separator.
const SysItem kSystemItems[] = {
    {SC_RESTORE, "&Restore"},
    {SC_MOVE, "&Move"},
    {SC_SIZE, "&Size"},
    {SC_MINIMIZE, "Mi&nimize"},
    {SC_MAXIMIZE, "Ma&ximize"},
    {0, nullptr},
    {SC_CLOSE, "&Close\tAlt+F4"},
    {0, nullptr},
    {SC_TASKLIST, "S&witch To...\tCtrl+Esc"},
};

void SetGrayed(HMENU sys, UINT id, bool grayed) {
  EnableMenuItem(sys, id, MF_BYCOMMAND | (grayed ? MF_GRAYED : MF_ENABLED));
}

}  // namespace

HMENU SystemMenuOf(HWND hwnd, bool create) {
  Window* w = Win(hwnd);
  if (!w || !(w->style & WS_SYSMENU)) return 0;
  MenuState& s = MS();
  auto it = s.systemMenus.find(hwnd);
  if (it != s.systemMenus.end() && Get(it->second)) return it->second;
  if (!create) return 0;
  HMENU sys = NewMenu(true);
  Get(sys)->system = true;
  for (const SysItem& item : kSystemItems) {
    if (item.id)
      AppendMenu(sys, MF_STRING, item.id, item.text);
    else
      AppendMenu(sys, MF_SEPARATOR, 0, nullptr);
  }
  s.systemMenus[hwnd] = sys;
  UpdateSystemMenu(hwnd, sys);
  return sys;
}

void UpdateSystemMenu(HWND hwnd, HMENU sys) {
  Window* w = Win(hwnd);
  if (!w || !Get(sys)) return;
  DWORD st = w->style;
  bool minimized = (st & WS_MINIMIZE) != 0, maximized = (st & WS_MAXIMIZE) != 0;
  SetGrayed(sys, SC_RESTORE, !minimized && !maximized);
  SetGrayed(sys, SC_MOVE, maximized);
  SetGrayed(sys, SC_SIZE, !(st & WS_THICKFRAME) || minimized || maximized);
  SetGrayed(sys, SC_MINIMIZE, !(st & WS_MINIMIZEBOX) || minimized);
  SetGrayed(sys, SC_MAXIMIZE, !(st & WS_MAXIMIZEBOX) || maximized);
  SetGrayed(sys, SC_CLOSE, w->cls && (w->cls->style & CS_NOCLOSE));
}

RECT SystemBoxRect(HWND hwnd) {
  Window* w = Win(hwnd);
  if (!w || !(w->style & WS_SYSMENU)) return RECT{0, 0, 0, 0};
  if (w->style & WS_MINIMIZE) return RECT{0, 0, w->wr.right - w->wr.left, w->wr.bottom - w->wr.top};
  RECT c = CaptionRect(w);
  if (IsRectEmpty(&c)) return RECT{0, 0, 0, 0};
  return RECT{c.left, c.top, c.left + GetSystemMetrics(SM_CXSIZE), c.bottom};
}

}  // namespace w16::user::menu
