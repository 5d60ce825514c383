// TranslateAccelerator: key messages that match an accelerator table entry
// become commands, as Windows 3.1 does it. An entry whose command is an item
// of the window's menu behaves like choosing the item: WM_INITMENU and
// WM_INITMENUPOPUP go first (so the program may update the item), and a
// grayed or disabled item, or a minimized window, gets no command.
#include <windows.h>

#include "kernel/resource_data.h"
#include "menu_internal.h"
#include "user_state.h"

namespace w16::user::menu {

namespace {

bool ItemEnabled(HMENU h, UINT cmd) {
  Menu* holder = nullptr;
  int index = 0;
  if (!Locate(h, cmd, MF_BYCOMMAND, holder, index)) return false;
  return !(holder->items[index].flags & (MF_GRAYED | MF_DISABLED));
}

void Execute(HWND hwnd, UINT cmd) {
  Window* w = Win(hwnd);
  bool iconic = w && (w->style & WS_MINIMIZE);
  Menu* holder = nullptr;
  int index = 0;
  if (HMENU sys = cmd >= 0xF000 ? SystemMenuOf(hwnd, true) : 0; sys && Locate(sys, cmd, MF_BYCOMMAND, holder, index)) {
    UpdateSystemMenu(hwnd, sys);
    Send(hwnd, WM_INITMENU, (WPARAM)sys, 0);
    Send(hwnd, WM_INITMENUPOPUP, (WPARAM)sys, MAKELPARAM(0, 1));
    if (ItemEnabled(sys, cmd)) Send(hwnd, WM_SYSCOMMAND, (WPARAM)cmd, 0);
    return;
  }
  HMENU bar = w && !(w->style & WS_CHILD) ? w->menu : 0;
  std::vector<PathStep> path;
  if (Get(bar) && PathToCommand(bar, cmd, path)) {
    if (iconic) return;
    Send(hwnd, WM_INITMENU, (WPARAM)bar, 0);
    for (const PathStep& step : path)
      if (HMENU popup = GetSubMenu(step.parent, step.index))
        Send(hwnd, WM_INITMENUPOPUP, (WPARAM)popup, MAKELPARAM(step.index, 0));
    if (IsWindow(hwnd) && ItemEnabled(bar, cmd)) Send(hwnd, WM_COMMAND, (WPARAM)cmd, MAKELPARAM(0, 1));
    return;
  }
  Send(hwnd, WM_COMMAND, (WPARAM)cmd, MAKELPARAM(0, 1));
}

}  // namespace

}  // namespace w16::user::menu

namespace {

// True when `target` belongs to `hwnd`'s window: it is `hwnd`, a child of
// it, or inside a window that `hwnd` owns (its dialogs). The keys of other
// top-level windows (the help window, which is a program of its own on
// Windows) are not the program's accelerators.
bool ForWindowOf(HWND hwnd, HWND target) {
  HWND top = target;
  while (top && (GetWindowLong(top, GWL_STYLE) & WS_CHILD)) top = GetParent(top);
  for (HWND w = top; w; w = GetWindow(w, GW_OWNER))
    if (w == hwnd) return true;
  return !top;
}

}  // namespace

int WINAPI TranslateAccelerator(HWND hwnd, HACCEL haccel, MSG FAR* msg) {
  const w16::res::AccelTable* table = w16::res::AccelFromHandle(haccel);
  if (!table || !msg || !IsWindow(hwnd) || !IsWindowEnabled(hwnd)) return FALSE;
  UINT m = msg->message;
  bool keyMsg = m == WM_KEYDOWN || m == WM_SYSKEYDOWN;
  bool charMsg = m == WM_CHAR || m == WM_SYSCHAR;
  if (!keyMsg && !charMsg) return FALSE;
  if (!ForWindowOf(hwnd, msg->hwnd)) return FALSE;
  bool alt = (msg->lParam & (1L << 29)) != 0;
  bool shift = GetKeyState(VK_SHIFT) < 0;
  bool ctrl = GetKeyState(VK_CONTROL) < 0;
  for (int i = 0; i < table->count; ++i) {
    const w16::res::AccelEntry& e = table->entries[i];
    if (e.key != msg->wParam) continue;
    if (e.fVirt & FVIRTKEY) {
      if (!keyMsg || ((e.fVirt & FSHIFT) != 0) != shift || ((e.fVirt & FCONTROL) != 0) != ctrl ||
          ((e.fVirt & FALT) != 0) != alt)
        continue;
    } else if (!charMsg || ((e.fVirt & FALT) != 0) != alt) {
      continue;
    }
    w16::user::menu::Execute(hwnd, e.cmd);
    return TRUE;
  }
  return FALSE;
}
