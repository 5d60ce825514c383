// Menus: handles, items and their states, menus from resources, a window's
// menu bar. Layout and drawing are in menu_bar.cpp, browsing in
// menu_track.cpp, the system menu in sysmenu.cpp.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "base/ansi.h"
#include "base/context.h"
#include "kernel/resource_data.h"
#include "menu_internal.h"
#include "user_state.h"
#include "window_internal.h"

namespace w16::user::menu {

MenuState& MS() { return State<MenuState>(); }

// The pointer belongs to the map and stays good until DestroyTree erases that handle; adding other
// menus does not move it. Zero, unknown and destroyed handles give null.
Menu* Get(HMENU h) {
  if (!h) return nullptr;
  auto& menus = MS().menus;
  auto it = menus.find(h);
  return it == menus.end() ? nullptr : it->second.get();
}

HMENU NewMenu(bool popupKind) {
  InstallHooks();
  MenuState& s = MS();
  // The counter is a WORD, so after 0xFFFF it wraps to 0 and is put back to 0x6000 here. The loop
  // then steps over live handles: with 0x6000 and 0x6001 in use, the next is 0x6002.
  if (s.nextHandle < 0x6000) s.nextHandle = 0x6000;
  while (s.menus.count(s.nextHandle)) ++s.nextHandle;
  HMENU h = s.nextHandle++;
  auto m = std::make_unique<Menu>();
  m->handle = h;
  m->popupKind = popupKind;
  s.menus[h] = std::move(m);
  return h;
}

// holder and index are written only on success. By command, a pop-up item is entered but never
// matched itself, and separators are skipped because their id is 0. With a File pop-up holding
// commands 1 and 2, looking up 2 from the bar gives File's menu and index 1.
bool Locate(HMENU h, UINT item, UINT flags, Menu*& holder, int& index) {
  Menu* m = Get(h);
  if (!m) return false;
  if (flags & MF_BYPOSITION) {
    if (item >= m->items.size()) return false;
    holder = m;
    index = (int)item;
    return true;
  }
  for (size_t i = 0; i < m->items.size(); ++i) {
    const Item& it = m->items[i];
    if (it.flags & MF_POPUP) {
      if (Locate((HMENU)it.id, item, flags, holder, index)) return true;
    } else if (!(it.flags & MF_SEPARATOR) && it.id == item) {
      holder = m;
      index = (int)i;
      return true;
    }
  }
  return false;
}

// A step is pushed before going into a pop-up and popped when the command is not below it, so a
// failed search leaves path as it was. A command directly in h adds no step.
bool PathToCommand(HMENU h, UINT id, std::vector<PathStep>& path) {
  Menu* m = Get(h);
  if (!m) return false;
  for (size_t i = 0; i < m->items.size(); ++i) {
    const Item& it = m->items[i];
    if (it.flags & MF_POPUP) {
      path.push_back(PathStep{h, (int)i});
      if (PathToCommand((HMENU)it.id, id, path)) return true;
      path.pop_back();
    } else if (!(it.flags & MF_SEPARATOR) && it.id == id) {
      return true;
    }
  }
  return false;
}

BYTE Mnemonic(const std::string& text) { return (BYTE)MnemonicOf(text); }

namespace {

// The flags an item keeps; the function flags (MF_BYPOSITION, MF_CHANGE...)
// are not part of it.
constexpr UINT kItemFlags = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_MENUBARBREAK | MF_MENUBREAK |
                            MF_SEPARATOR | MF_HELP | MF_HILITE | MF_BITMAP | MF_OWNERDRAW;

void DestroyTree(HMENU h) {
  Menu* m = Get(h);
  if (!m) return;
  std::vector<HMENU> kids;
  for (const Item& it : m->items)
    if (it.flags & MF_POPUP) kids.push_back((HMENU)it.id);
  // The pop-up handles were copied first because erase frees the menu that m points to. Erasing
  // before descending also ends the recursion if the same handle comes up again.
  MS().menus.erase(h);
  for (HMENU k : kids) DestroyTree(k);
}

Item MakeItem(UINT flags, UINT id, LPCSTR text) {
  Item it;
  it.flags = flags & kItemFlags & ~MF_HILITE;
  it.id = id;
  // A separator keeps no id, text, check mark or gray state, and no MF_POPUP, so lookups by
  // command and DestroyTree pass it by.
  if (flags & MF_SEPARATOR) {
    it.id = 0;
    it.flags &= MF_SEPARATOR | MF_MENUBARBREAK | MF_MENUBREAK | MF_HELP;
  } else if (text && !IS_INTRESOURCE(text) && !(flags & (MF_BITMAP | MF_OWNERDRAW))) {
    it.text = text;
  }
  return it;
}

bool ValidPopup(UINT flags, UINT id) { return !(flags & MF_POPUP) || Get((HMENU)id) != nullptr; }

HMENU BuildFromTemplate(const res::MenuItem* items, int count, bool popupKind) {
  HMENU h = NewMenu(popupKind);
  for (int i = 0; i < count; ++i) {
    const res::MenuItem& src = items[i];
    UINT flags = src.flags;
    UINT id = src.id;
    // Pop-ups are built depth first, and the handle of the finished one takes the place of the
    // item's id. A template without items still gives a valid, empty menu.
    if (flags & MF_POPUP) id = BuildFromTemplate(src.popup, src.popupCount, true);
    Get(h)->items.push_back(MakeItem(flags, id, src.text));
  }
  return h;
}

void FrameChanged(HWND hwnd) {
  if (Window* w = Win(hwnd))
    SetWindowPosImpl(w, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

}  // namespace

void InstallHooks() {
  MenuState& s = MS();
  if (s.hooksInstalled) return;
  s.hooksInstalled = true;
  MenuBarHooks hooks;
  hooks.height = [](HWND hwnd) { return LayoutBar(hwnd); };
  hooks.draw = [](HWND hwnd, HDC hdc, const RECT& bar) { DrawBar(hwnd, hdc, bar); };
  hooks.click = [](HWND hwnd, POINT pt) { ClickMenu(hwnd, pt); };
  hooks.keyMenu = [](HWND hwnd, WPARAM key) { KeyMenu(hwnd, key); };
  SetMenuBarHooks(std::move(hooks));
}

void LoadClassMenu(HWND hwnd) {
  InstallHooks();
  Window* w = Win(hwnd);
  if (!w || (w->style & WS_CHILD) || w->menu || !w->cls || !w->cls->hasMenuName) return;
  HMENU m = LoadMenu(w->inst, w->cls->menuName.c_str());
  // The window is looked up again after LoadMenu, in case it went away meanwhile. A missing
  // resource gives 0, which leaves the window without a bar.
  if ((w = Win(hwnd))) w->menu = m;
}

void WindowDestroyed(HWND hwnd) {
  MenuState* s = Ctx().find<MenuState>();
  if (!s) return;
  // In Windows a child window's menu value is its control id, so only windows without WS_CHILD
  // have a bar to free. SetMenu, GetMenu and DestroyMenu make the same distinction.
  if (Window* w = Win(hwnd); w && !(w->style & WS_CHILD) && w->menu) {
    DestroyTree(w->menu);
    w->menu = 0;
  }
  auto it = s->systemMenus.find(hwnd);
  if (it != s->systemMenus.end()) {
    DestroyTree(it->second);
    s->systemMenus.erase(it);
  }
  s->iconTitles.erase(hwnd);
}

}  // namespace w16::user::menu

using namespace w16::user;
using namespace w16::user::menu;

HMENU WINAPI CreateMenu(void) { return NewMenu(false); }

HMENU WINAPI CreatePopupMenu(void) { return NewMenu(true); }

// Top-level windows that have this menu as their bar lose it before the tree goes, so none of them
// keeps the dead handle. Nested pop-ups are destroyed too; the window frames are not worked out
// again here.
BOOL WINAPI DestroyMenu(HMENU hmenu) {
  if (!Get(hmenu)) return FALSE;
  // A menu still shown as a window's bar stays with the window.
  for (auto& [h, w] : US().windows)
    if (!(w->style & WS_CHILD) && w->menu == hmenu) w->menu = 0;
  DestroyTree(hmenu);
  return TRUE;
}

BOOL WINAPI IsMenu(HMENU hmenu) { return Get(hmenu) ? TRUE : FALSE; }

HMENU WINAPI LoadMenu(HINSTANCE, LPCSTR name) {
  const w16::res::MenuTemplate* t = w16::res::FindMenu(name);
  if (!t) return 0;
  return BuildFromTemplate(t->items, t->itemCount, false);
}

// The previous menu is only detached, not destroyed, so the program still has to free it. Zero
// takes the bar away.
BOOL WINAPI SetMenu(HWND hwnd, HMENU hmenu) {
  Window* w = Win(hwnd);
  if (!w || (w->style & WS_CHILD)) return FALSE;
  if (hmenu && !Get(hmenu)) return FALSE;
  InstallHooks();
  w->menu = hmenu;
  FrameChanged(hwnd);
  return TRUE;
}

HMENU WINAPI GetMenu(HWND hwnd) {
  Window* w = Win(hwnd);
  if (!w || (w->style & WS_CHILD)) return 0;
  return w->menu;
}

void WINAPI DrawMenuBar(HWND hwnd) {
  Window* w = Win(hwnd);
  if (!w || (w->style & WS_CHILD) || !w->menu) return;
  // The bar may have changed height: the client area is worked out again.
  FrameChanged(hwnd);
  if ((w = Win(hwnd)) && ReallyVisible(w)) DrawNonClient(w);
}

BOOL WINAPI AppendMenu(HMENU hmenu, UINT flags, UINT id, LPCSTR text) {
  Menu* m = Get(hmenu);
  if (!m || !ValidPopup(flags, id)) return FALSE;
  m->items.push_back(MakeItem(flags, id, text));
  return TRUE;
}

BOOL WINAPI InsertMenu(HMENU hmenu, UINT item, UINT flags, UINT id, LPCSTR text) {
  Menu* m = Get(hmenu);
  if (!m || !ValidPopup(flags, id)) return FALSE;
  // Positions at or past the end append instead of failing: in a menu of three items, 3, 7 and -1
  // all add a fourth, while 1 inserts before the second.
  if ((flags & MF_BYPOSITION) && (item == (UINT)-1 || item >= m->items.size())) {
    m->items.push_back(MakeItem(flags, id, text));
    return TRUE;
  }
  Menu* holder = nullptr;
  int index = 0;
  // By command the match may lie in a nested pop-up, so the new item goes into holder, which need
  // not be hmenu's own menu.
  if (!Locate(hmenu, item, flags, holder, index)) return FALSE;
  holder->items.insert(holder->items.begin() + index, MakeItem(flags, id, text));
  return TRUE;
}

BOOL WINAPI ModifyMenu(HMENU hmenu, UINT item, UINT flags, UINT id, LPCSTR text) {
  Menu* holder = nullptr;
  int index = 0;
  if (!Locate(hmenu, item, flags, holder, index) || !ValidPopup(flags, id)) return FALSE;
  Item& it = holder->items[index];
  // MakeItem strips the highlight, so it is saved and put back: an item changed while the user is
  // on it stays highlighted. The other state comes from flags, so a check mark is lost unless
  // passed again.
  UINT hilite = it.flags & MF_HILITE;
  // A pop-up replaced by something else is not destroyed (as RemoveMenu).
  it = MakeItem(flags, id, text);
  it.flags |= hilite;
  return TRUE;
}

namespace {

BOOL TakeOut(HMENU hmenu, UINT item, UINT flags, bool destroyPopup) {
  Menu* holder = nullptr;
  int index = 0;
  if (!Locate(hmenu, item, flags, holder, index)) return FALSE;
  Item it = holder->items[index];
  holder->items.erase(holder->items.begin() + index);
  // The item was copied because erase destroys it. DestroyMenu, unlike DestroyTree, also clears
  // the bar of a window that uses the pop-up.
  if (destroyPopup && (it.flags & MF_POPUP)) DestroyMenu((HMENU)it.id);
  return TRUE;
}

}  // namespace

BOOL WINAPI DeleteMenu(HMENU hmenu, UINT item, UINT flags) { return TakeOut(hmenu, item, flags, true); }

BOOL WINAPI RemoveMenu(HMENU hmenu, UINT item, UINT flags) { return TakeOut(hmenu, item, flags, false); }

// enable carries both the lookup mode for Locate and the new state. MF_ENABLED is 0, so it simply
// clears both bits. The old bits are returned, such as 1 for a grayed item, or -1 when nothing
// matches.
BOOL WINAPI EnableMenuItem(HMENU hmenu, UINT item, UINT enable) {
  Menu* holder = nullptr;
  int index = 0;
  if (!Locate(hmenu, item, enable, holder, index)) return -1;
  Item& it = holder->items[index];
  UINT old = it.flags & (MF_GRAYED | MF_DISABLED);
  it.flags = (it.flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
  return (BOOL)old;
}

DWORD WINAPI CheckMenuItem(HMENU hmenu, UINT item, UINT check) {
  Menu* holder = nullptr;
  int index = 0;
  if (!Locate(hmenu, item, check, holder, index)) return (DWORD)-1;
  Item& it = holder->items[index];
  UINT old = it.flags & MF_CHECKED;
  it.flags = (it.flags & ~MF_CHECKED) | (check & MF_CHECKED);
  return old;
}

UINT WINAPI GetMenuState(HMENU hmenu, UINT item, UINT flags) {
  Menu* holder = nullptr;
  int index = 0;
  if (!Locate(hmenu, item, flags, holder, index)) return (UINT)-1;
  const Item& it = holder->items[index];
  UINT state = it.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_MENUBARBREAK | MF_MENUBREAK |
                           MF_SEPARATOR | MF_HILITE | MF_BITMAP | MF_OWNERDRAW | MF_HELP);
  if (it.flags & MF_POPUP) {
    Menu* sub = Get((HMENU)it.id);
    int n = sub ? (int)sub->items.size() : 0;
    // The low byte is the state and the high byte the item count: a plain pop-up (0x10) with five
    // items gives 0x0510. Flags above 0xFF are cut off, and a count of 256 reads as 0.
    return (UINT)(((n & 0xFF) << 8) | (state & 0xFF));
  }
  return state;
}

int WINAPI GetMenuString(HMENU hmenu, UINT item, LPSTR buf, int cchMax, UINT flags) {
  Menu* holder = nullptr;
  int index = 0;
  if (!Locate(hmenu, item, flags, holder, index)) return 0;
  const std::string& t = holder->items[index].text;
  // Without a usable buffer the full length is returned. Otherwise at most cchMax - 1 characters
  // are copied and terminated: "&Open" with cchMax 4 gives "&Op" and returns 3.
  if (!buf || cchMax <= 0) return (int)t.size();
  int n = std::min<int>((int)t.size(), cchMax - 1);
  std::memcpy(buf, t.data(), (size_t)n);
  buf[n] = '\0';
  return n;
}

UINT WINAPI GetMenuItemID(HMENU hmenu, int pos) {
  Menu* m = Get(hmenu);
  if (!m || pos < 0 || pos >= (int)m->items.size()) return (UINT)-1;
  const Item& it = m->items[pos];
  if (it.flags & MF_POPUP) return (UINT)-1;
  return it.id;
}

int WINAPI GetMenuItemCount(HMENU hmenu) {
  Menu* m = Get(hmenu);
  return m ? (int)m->items.size() : -1;
}

HMENU WINAPI GetSubMenu(HMENU hmenu, int pos) {
  Menu* m = Get(hmenu);
  if (!m || pos < 0 || pos >= (int)m->items.size()) return 0;
  const Item& it = m->items[pos];
  return (it.flags & MF_POPUP) ? (HMENU)it.id : 0;
}

// Unlike Locate, this searches only hmenu itself, and when ids repeat the last match is taken.
// Highlights on other items are left as they are.
BOOL WINAPI HiliteMenuItem(HWND hwnd, HMENU hmenu, UINT item, UINT hilite) {
  Menu* m = Get(hmenu);
  if (!m) return FALSE;
  int index = -1;
  if (hilite & MF_BYPOSITION) {
    if (item < m->items.size()) index = (int)item;
  } else {
    for (size_t i = 0; i < m->items.size(); ++i)
      if (!(m->items[i].flags & (MF_POPUP | MF_SEPARATOR)) && m->items[i].id == item) index = (int)i;
  }
  if (index < 0) return FALSE;
  Item& it = m->items[index];
  it.flags = (it.flags & ~MF_HILITE) | (hilite & MF_HILITE);
  if (Window* w = Win(hwnd); w && w->menu == hmenu) RedrawBar(hwnd);
  return TRUE;
}

HMENU WINAPI GetSystemMenu(HWND hwnd, BOOL revert) {
  Window* w = Win(hwnd);
  if (!w) return 0;
  MenuState& s = MS();
  if (revert) {
    auto it = s.systemMenus.find(hwnd);
    if (it != s.systemMenus.end()) {
      // DestroyMenu does not touch systemMenus, so the iterator is still good for the erase. The
      // next call without revert gets its menu from SystemMenuOf.
      DestroyMenu(it->second);
      s.systemMenus.erase(it);
    }
    return 0;
  }
  return SystemMenuOf(hwnd, true);
}

BOOL WINAPI TrackPopupMenu(HMENU hmenu, UINT flags, int x, int y, int, HWND hwnd, LPCRECT) {
  if (!Get(hmenu) || !Win(hwnd)) return FALSE;
  return TrackPopup(hmenu, flags, x, y, hwnd) ? TRUE : FALSE;
}
