// The menu module's own state and the calls between its files (menu.cpp
// keeps the menus, menu_bar.cpp lays them out and draws them, menu_track.cpp
// browses them, sysmenu.cpp builds the system menu, movesize.cpp moves and
// sizes windows by keyboard and shows minimized windows' titles). The window
// manager calls the functions in the last block.
#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "win16/types.h"

namespace w16::user::menu {

struct Item {
  UINT flags = 0;    // MF_* as stored: GRAYED, DISABLED, CHECKED, POPUP, SEPARATOR, HELP, breaks, HILITE
  UINT id = 0;       // the command id; the pop-up's handle for MF_POPUP
  std::string text;  // ANSI, with "&" marks and an optional tab
  RECT rect{};       // laid out: window coordinates on a bar, client coordinates in a pop-up
};

struct Menu {
  HMENU handle = 0;
  bool popupKind = false;  // made by CreatePopupMenu (or a pop-up of a resource)
  bool system = false;     // a system menu
  std::vector<Item> items;
  int width = 0, height = 0;  // a pop-up's laid-out client size
  int accelLeft = 0;          // a pop-up's column of texts after a tab, from an item's left
  int rows = 1;               // a bar's rows
  int relaidWidth = -1;       // the bar width its window's frame was last worked out again for
};

struct Tracking;

struct MenuState {
  std::unordered_map<HMENU, std::unique_ptr<Menu>> menus;
  WORD nextHandle = 0x6000;
  std::unordered_map<HWND, HMENU> systemMenus;  // windows' own copies
  std::unordered_map<HWND, HWND> iconTitles;    // minimized window -> its title window
  bool hooksInstalled = false;
  bool syncingTitles = false;
  Tracking* tracking = nullptr;  // the menu being browsed, if any
};

MenuState& MS();
Menu* Get(HMENU h);
HMENU NewMenu(bool popupKind);
// The item that (item, flags) names: by position in `h`, or by command in
// `h` and its pop-ups (depth first). Sets the menu holding it and the index.
bool Locate(HMENU h, UINT item, UINT flags, Menu*& holder, int& index);
// The pop-up path to a command: each pop-up's parent menu and its index
// there, outermost first. False when the command is in none of them.
struct PathStep {
  HMENU parent;
  int index;
};
bool PathToCommand(HMENU h, UINT id, std::vector<PathStep>& path);
// The mnemonic of an item text (the character after a single "&"),
// upper-cased; 0 when none.
BYTE Mnemonic(const std::string& text);
// Sets the menu bar hooks of the window manager once per context.
void InstallHooks();

// The system menu (sysmenu.cpp): the window's copy, made on first use,
// and its item states brought up to date with the window's style.
HMENU SystemMenuOf(HWND hwnd, bool create);
void UpdateSystemMenu(HWND hwnd, HMENU sys);
RECT SystemBoxRect(HWND hwnd);  // window coordinates; empty without a box

// Layout and drawing (menu_bar.cpp).
int LayoutBar(HWND hwnd);  // lays out the window's bar items, returns the bar height (with its line)
RECT BarRect(HWND hwnd);   // window coordinates, without the line below
void DrawBar(HWND hwnd, HDC hdc, const RECT& bar);
void RedrawBar(HWND hwnd);
void LayoutPopup(Menu* m);
// A pop-up window for m with its top-left at screen (x, y), kept on the
// screen; `avoid` is the height to jump over when it must open upwards.
HWND ShowPopupWindow(HMENU m, int x, int y, int avoid, HWND owner);
void RedrawPopup(HWND popupWindow);
HMENU PopupWindowMenu(HWND popupWindow);

// Browsing (menu_track.cpp). `key`: 0 for Alt or F10, ' ' for the system
// menu, else a mnemonic character.
void KeyMenu(HWND hwnd, WPARAM key);
void ClickMenu(HWND hwnd, POINT screen);
bool TrackPopup(HMENU m, UINT flags, int x, int y, HWND owner);
bool IsTracking(HWND hwnd);

// The window manager's calls.
void LoadClassMenu(HWND hwnd);                                  // a new top-level window without a menu of its own
void WindowDestroyed(HWND hwnd);                                // its menu bar and system menu go with it
LRESULT MoveSizeCommand(HWND hwnd, WPARAM cmd, LPARAM lParam);  // SC_MOVE, SC_SIZE
void SyncIconTitle(HWND hwnd);  // after a top-level window moved, showed, hid, minimized

}  // namespace w16::user::menu
