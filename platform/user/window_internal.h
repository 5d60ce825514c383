// What the rest of the layer (dialogs, message boxes, automation, dumps)
// may see of the window manager: a read-only view of each window, the
// windows in z-order, the stack of modal loops and a modal message loop.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "win16/types.h"

namespace w16::user {

struct WindowView {
  HWND hwnd = 0;
  std::string className;
  std::string text;
  WORD id = 0;
  RECT screenRect{};  // the whole window, screen coordinates
  RECT clientRect{};  // the client area, screen coordinates
  DWORD style = 0, exStyle = 0;
  HWND parent = 0;    // 0 for top-level windows
  HWND owner = 0;
  std::vector<HWND> children;  // top of the z-order first
  bool visible = false;        // it and all its ancestors visible
  bool enabled = false;
  bool focus = false;
  bool active = false;
};

// False when hwnd is not a window.
bool GetWindowView(HWND hwnd, WindowView& out);
// Top-level windows, top of the z-order first.
std::vector<HWND> TopLevelWindows();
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
  std::function<int(HWND)> height;                       // pixels, 0 = no bar
  std::function<void(HWND, HDC, const RECT&)> draw;      // window DC, window-relative rect
  std::function<void(HWND, POINT)> click;                // screen point on the bar
  std::function<void(HWND, WPARAM key)> keyMenu;         // Alt or Alt+letter (SC_KEYMENU)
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
HWND TopModal();  // 0 when no modal loop runs

// How many times a control's text has changed so far. A new text may be
// painted a moment later (see DeferTextPaint): what reads texts rather
// than pixels looks here as well as at the screen's generation.
uint64_t TextChanges();

// Runs a message loop until `done` becomes true or `hwnd` is destroyed.
// `filter`, when given, sees every message first and returns true when it
// handled it (a dialog's keyboard interface). A WM_QUIT received ends the
// loop and is posted again for the outer loop. Returns false on WM_QUIT.
bool RunModalLoop(HWND hwnd, const bool& done, const std::function<bool(MSG&)>& filter = {});

}  // namespace w16::user
