// USER: menus, the system menu and accelerator translation.
//
// A menu is a list of items: text items (an "&" marks the mnemonic, a tab
// separates the right-aligned accelerator text), separators and pop-ups.
// The menu bar of a top-level window and its pop-ups are drawn and tracked
// by the layer in the Windows 3.1 look, by mouse and keyboard (Alt or F10
// enters the bar, Alt+letter opens a pop-up, Alt+Space the system menu).
// While a menu is browsed its owner gets WM_INITMENU, WM_INITMENUPOPUP and
// WM_MENUSELECT with the Windows 3.1 packing:
//   WM_INITMENUPOPUP  wParam = the pop-up, LOWORD(lParam) = its position,
//                     HIWORD(lParam) = TRUE for the system menu
//   WM_MENUSELECT     wParam = the item's id (the pop-up's handle for a
//                     pop-up), LOWORD(lParam) = MF_* flags of the item with
//                     MF_HILITE, MF_MOUSESELECT and MF_SYSMENU as they apply,
//                     HIWORD(lParam) = the menu holding the item; when menu
//                     mode ends: wParam 0, LOWORD(lParam) 0xFFFF, HIWORD 0.
// A chosen item posts WM_COMMAND (id, lParam 0) or, from the system menu,
// WM_SYSCOMMAND (SC_ code) to the owner after the menu has closed.
#pragma once
#include "win16/types.h"

// Item flags and the flags of the menu functions
#define MF_INSERT 0x0000
#define MF_CHANGE 0x0080
#define MF_APPEND 0x0100
#define MF_DELETE 0x0200
#define MF_REMOVE 0x1000
#define MF_BYCOMMAND 0x0000
#define MF_BYPOSITION 0x0400
#define MF_SEPARATOR 0x0800
#define MF_ENABLED 0x0000
#define MF_GRAYED 0x0001
#define MF_DISABLED 0x0002
#define MF_UNCHECKED 0x0000
#define MF_CHECKED 0x0008
#define MF_USECHECKBITMAPS 0x0200
#define MF_STRING 0x0000
#define MF_BITMAP 0x0004
#define MF_OWNERDRAW 0x0100
#define MF_POPUP 0x0010
#define MF_MENUBARBREAK 0x0020
#define MF_MENUBREAK 0x0040
#define MF_UNHILITE 0x0000
#define MF_HILITE 0x0080
#define MF_SYSMENU 0x2000
#define MF_HELP 0x4000
#define MF_MOUSESELECT 0x8000
#define MF_END 0x0080

// TrackPopupMenu
#define TPM_LEFTBUTTON 0x0000
#define TPM_RIGHTBUTTON 0x0002
#define TPM_LEFTALIGN 0x0000
#define TPM_CENTERALIGN 0x0004
#define TPM_RIGHTALIGN 0x0008

// WM_ENTERIDLE wParam while a menu is browsed
#define MSGF_MENU 2

// Creation and destruction. DestroyMenu destroys the pop-ups too; a
// window's menu bar and system menu go with the window.
HMENU WINAPI CreateMenu(void);
HMENU WINAPI CreatePopupMenu(void);
BOOL WINAPI DestroyMenu(HMENU hmenu);
BOOL WINAPI IsMenu(HMENU hmenu);
// From the program's MENU resources; 0 when there is no such menu.
HMENU WINAPI LoadMenu(HINSTANCE hinst, LPCSTR lpszMenuName);

// The menu bar of a top-level window. SetMenu with 0 removes the bar (the
// old menu is not destroyed, as on Windows 3.1).
BOOL WINAPI SetMenu(HWND hwnd, HMENU hmenu);
HMENU WINAPI GetMenu(HWND hwnd);
void WINAPI DrawMenuBar(HWND hwnd);
// The window's own copy of the system menu (made on first use); with
// fRevert TRUE the copy is dropped for the standard one and 0 returned.
HMENU WINAPI GetSystemMenu(HWND hwnd, BOOL fRevert);
BOOL WINAPI HiliteMenuItem(HWND hwnd, HMENU hmenu, UINT idItem, UINT fuHilite);

// Items. Positions count from 0; MF_BYCOMMAND searches the pop-ups too.
// For MF_POPUP the id is the pop-up's handle.
BOOL WINAPI AppendMenu(HMENU hmenu, UINT fuFlags, UINT idNewItem, LPCSTR lpszNewItem);
// Position -1 (MF_BYPOSITION) appends.
BOOL WINAPI InsertMenu(HMENU hmenu, UINT idItem, UINT fuFlags, UINT idNewItem, LPCSTR lpszNewItem);
BOOL WINAPI ModifyMenu(HMENU hmenu, UINT idItem, UINT fuFlags, UINT idNewItem, LPCSTR lpszNewItem);
// DeleteMenu destroys a pop-up it removes; RemoveMenu leaves it alive.
BOOL WINAPI DeleteMenu(HMENU hmenu, UINT idItem, UINT fuFlags);
BOOL WINAPI RemoveMenu(HMENU hmenu, UINT idItem, UINT fuFlags);
// Both return the previous state (MF_GRAYED/MF_DISABLED bits, or
// MF_CHECKED) or -1 when there is no such item.
BOOL WINAPI EnableMenuItem(HMENU hmenu, UINT idEnableItem, UINT uEnable);
DWORD WINAPI CheckMenuItem(HMENU hmenu, UINT idCheckItem, UINT uCheck);
// The item's flags; for a pop-up the low byte holds the flags and the high
// byte the number of its items. (UINT)-1 when there is no such item.
UINT WINAPI GetMenuState(HMENU hmenu, UINT idItem, UINT fuFlags);
// Copies at most cchMax - 1 characters and a zero; returns the count.
int WINAPI GetMenuString(HMENU hmenu, UINT idItem, LPSTR lpsz, int cchMax, UINT fuFlags);
// The command id at a position: 0 for a separator, (UINT)-1 for a pop-up
// or a position past the end.
UINT WINAPI GetMenuItemID(HMENU hmenu, int pos);
int WINAPI GetMenuItemCount(HMENU hmenu);
HMENU WINAPI GetSubMenu(HMENU hmenu, int nPos);

// A floating pop-up at screen point (x, y), tracked until an item is
// chosen (its WM_COMMAND posted to hwnd) or the menu is closed.
BOOL WINAPI TrackPopupMenu(HMENU hmenu, UINT fuFlags, int x, int y, int nReserved, HWND hwnd, LPCRECT lprc);

// Turns a key message that matches an entry of the accelerator table into
// WM_COMMAND (HIWORD(lParam) = 1) or, for a system-menu command,
// WM_SYSCOMMAND, sent to hwnd; returns TRUE when it did. An entry whose
// command is a menu item sends WM_INITMENU and WM_INITMENUPOPUP first, as
// opening the menu would, and sends no command while that item is grayed or
// disabled or the window is minimized (the key is still taken).
int WINAPI TranslateAccelerator(HWND hwnd, HACCEL haccl, MSG FAR* lpmsg);
