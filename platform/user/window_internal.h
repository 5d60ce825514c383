// What the rest of the layer (dialogs, message boxes, automation, dumps)
// may see of the window manager beyond user/driver.h: every window, the
// windows in z-order, the stack of modal loops and a modal message loop.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "user/driver.h"
#include "win16/types.h"

namespace w16::user {

// Every window depth first: each top-level window in z-order, then its
// children (depth 1), their children (depth 2) and so on.
void EnumAllWindows(const std::function<void(HWND hwnd, int depth)>& fn);
// The deepest visible window under a screen point (0 over the desktop).
HWND DeepestWindowAt(POINT screen, bool skipDisabledChildren);
bool HasProc(HWND hwnd, WNDPROC proc);

// The layer's own window classes ("BUTTON", "EDIT", ...) register lazily:
// the first time a program names one (in CreateWindow or GetClassInfo) its
// registrar in builtin_classes.cpp registers it with RegisterClass.
typedef void (*ClassRegistrar)();
struct BuiltinClass {
  const char* name;
  ClassRegistrar registrar;
};
// Ends with an entry whose name is nullptr.
const BuiltinClass* BuiltinClasses();

// The menu bar of a top-level window with a menu is drawn and handled by
// the menu module through these hooks (until set, the bar is a plain band).
struct MenuBarHooks {
  std::function<int(HWND)> height;                   // pixels, 0 = no bar
  std::function<void(HWND, HDC, const RECT&)> draw;  // window DC, window-relative rect
  std::function<void(HWND, POINT)> click;            // screen point on the bar
  std::function<void(HWND, WPARAM key)> keyMenu;     // Alt or Alt+letter (SC_KEYMENU)
};
void SetMenuBarHooks(MenuBarHooks hooks);

// SetScrollPos and friends with SB_CTL send these to the control (a window
// of the SCROLLBAR class answers them): SetPos wParam = pos, lParam = redraw,
// returns the old position; GetPos returns the position; SetRange wParam =
// redraw, lParam = MAKELONG(min, max); GetRange returns MAKELONG(min, max);
// EnableArrows wParam = ESB_* flags.
constexpr UINT kSbmSetPos = 0x00E0;
constexpr UINT kSbmGetPos = 0x00E1;
constexpr UINT kSbmSetRange = 0x00E2;
constexpr UINT kSbmGetRange = 0x00E3;
constexpr UINT kSbmEnableArrows = 0x00E4;

// Modal loops (dialog boxes, message boxes). The top one is what
// automation calls the active window.
void PushModal(HWND hwnd);
void PopModal();

// Runs a message loop until `done` becomes true or `hwnd` is destroyed.
// `filter`, when given, sees every message first and returns true when it
// handled it (a dialog's keyboard interface). A WM_QUIT received ends the
// loop and is posted again for the outer loop. Returns false on WM_QUIT.
bool RunModalLoop(HWND hwnd, const bool& done, const std::function<bool(MSG&)>& filter = {});

}  // namespace w16::user
