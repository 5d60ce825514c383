// Browsing a menu: the menu loop that runs while the user is in a window's
// menu bar, its system menu or a floating pop-up. The loop reads the
// program's messages like any modal loop (so painting, timers and the
// automation steps go on) and takes the keyboard and the mouse for itself:
//
//   keys   Left/Right move along the bar (the system menu is its first
//          entry) and, with a pop-up open, open the neighbour's pop-up;
//          Down/Up open a pop-up or move in it, skipping separators and
//          wrapping; Enter chooses; Escape closes one level; Alt or F10
//          leaves; a mnemonic letter chooses its item (unknown letters ask
//          the owner with WM_MENUCHAR, then beep).
//   mouse  pressing a bar entry opens its pop-up, moving along the bar
//          switches pop-ups, releasing over an item chooses it, pressing
//          outside every menu closes them all; a second press on the open
//          system menu's box within the double-click time closes the window.
//
// Grayed and disabled items are highlighted but never chosen.
#include <windows.h>

#include <algorithm>

#include "base/ansi.h"
#include "base/context.h"
#include "menu_internal.h"
#include "user_state.h"

namespace w16::user::menu {

namespace {

// One open pop-up. Level 0 hangs from a bar entry, the system menu box or a floating position, and
// each later level is nested in the one before it. sel is -1 while nothing is highlighted.
struct Level {
  HMENU menu = 0;
  HWND wnd = 0;
  int sel = -1;
  bool system = false;
};

struct RingEntry {
  bool system;
  int index;  // bar item index
};

}  // namespace

struct Tracking {
  HWND owner = 0;
  HMENU bar = 0;
  HMENU sys = 0;
  bool floating = false;
  bool rightButton = false;
  // The system menu comes first if there is one, then the bar items without the separators. A
  // position here can therefore differ from the bar's item index: behind a system menu, bar item 0
  // is at position 1.
  std::vector<RingEntry> ring;
  int ringSel = -1;
  std::vector<Level> levels;
  bool done = false;
  bool altDown = false;
  bool closeOnUp = false;
  enum { kNone, kCommand, kSysCommand } result = kNone;
  UINT cmd = 0;
  DWORD sysPressTime = 0;
  bool sysPressed = false;
};

namespace {

constexpr UINT kSelectMask = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR | MF_MENUBARBREAK |
                             MF_MENUBREAK | MF_HELP | MF_BITMAP | MF_OWNERDRAW;

// The pointer goes into the menu's item vector and is good only until the items change, which the
// owner can do whenever it is sent a message.
Item* ItemAt(HMENU h, int index) {
  Menu* m = Get(h);
  if (!m || index < 0 || index >= (int)m->items.size()) return nullptr;
  return &m->items[index];
}

bool Choosable(const Item& it) { return !(it.flags & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR)); }

void SendSelect(Tracking& t, const Item& it, HMENU holder, bool system, bool mouse) {
  UINT flags = it.flags & kSelectMask;
  if (!(it.flags & MF_SEPARATOR)) flags |= MF_HILITE;
  if (system) flags |= MF_SYSMENU;
  if (mouse) flags |= MF_MOUSESELECT;
  Send(t.owner, WM_MENUSELECT, (WPARAM)it.id, MAKELPARAM(flags, holder));
}

// Inverting is a toggle: two calls without a redraw between them would cancel out, so SetRingSel
// calls RedrawBar first.
void InvertSystemBox(HWND hwnd) {
  Window* w = Win(hwnd);
  if (!w || !ReallyVisible(w) || (w->style & WS_MINIMIZE)) return;
  RECT box = SystemBoxRect(hwnd);
  HDC hdc = GetWindowDC(hwnd);
  if (!hdc) return;
  InvertRect(hdc, &box);
  ReleaseDC(hwnd, hdc);
}

void SetHilite(HMENU h, int index, bool on) {
  if (Item* it = ItemAt(h, index)) it->flags = on ? (it->flags | MF_HILITE) : (it->flags & ~MF_HILITE);
}

// Closes the pop-ups from level `keep` on.
void CloseLevels(Tracking& t, size_t keep) {
  while (t.levels.size() > keep) {
    // The level leaves the list before its window is destroyed, so messages sent meanwhile find
    // only the levels that stay. IsWindow covers a pop-up window that is already gone.
    Level lv = t.levels.back();
    t.levels.pop_back();
    SetHilite(lv.menu, lv.sel, false);
    if (IsWindow(lv.wnd)) DestroyWindow(lv.wnd);
  }
}

// Tells the owner again what is highlighted at the deepest level (after a
// pop-up closed).
void Renotify(Tracking& t) {
  if (!t.levels.empty()) {
    Level& lv = t.levels.back();
    if (Item* it = ItemAt(lv.menu, lv.sel)) SendSelect(t, *it, lv.menu, lv.system, false);
    return;
  }
  if (t.ringSel < 0) return;
  const RingEntry& e = t.ring[t.ringSel];
  if (e.system) {
    Send(t.owner, WM_MENUSELECT, (WPARAM)t.sys, MAKELPARAM(MF_POPUP | MF_HILITE | MF_SYSMENU, t.sys));
  } else if (Item* it = ItemAt(t.bar, e.index)) {
    SendSelect(t, *it, t.bar, false, false);
  }
}

// Closes the old entry's pop-ups but opens none; callers follow with OpenRing when they want one.
// The current index and -1 change nothing.
void SetRingSel(Tracking& t, int index, bool mouse) {
  if (index == t.ringSel || index < 0 || index >= (int)t.ring.size()) return;
  CloseLevels(t, 0);
  if (t.ringSel >= 0 && !t.ring[t.ringSel].system) SetHilite(t.bar, t.ring[t.ringSel].index, false);
  t.ringSel = index;
  const RingEntry& e = t.ring[index];
  if (!e.system) SetHilite(t.bar, e.index, true);
  RedrawBar(t.owner);
  if (e.system) {
    InvertSystemBox(t.owner);
    Send(t.owner, WM_MENUSELECT, (WPARAM)t.sys,
         MAKELPARAM(MF_POPUP | MF_HILITE | MF_SYSMENU | (mouse ? MF_MOUSESELECT : 0), t.sys));
  } else if (Item* it = ItemAt(t.bar, e.index)) {
    SendSelect(t, *it, t.bar, false, mouse);
  }
}

void SelectInLevel(Tracking& t, size_t level, int index, bool mouse) {
  if (level >= t.levels.size()) return;
  CloseLevels(t, level + 1);
  Level& lv = t.levels[level];
  // Deeper pop-ups are closed by now even when the selection stays the same, but the owner gets no
  // repeated WM_MENUSELECT.
  if (lv.sel == index) return;
  SetHilite(lv.menu, lv.sel, false);
  lv.sel = ItemAt(lv.menu, index) ? index : -1;
  SetHilite(lv.menu, lv.sel, true);
  RedrawPopup(lv.wnd);
  if (Item* it = ItemAt(lv.menu, lv.sel)) SendSelect(t, *it, lv.menu, lv.system, mouse);
}

// The next item from `from` that is not a separator, stepping by `dir`
// and wrapping; -1 when there is none.
int NextSelectable(HMENU h, int from, int dir) {
  Menu* m = Get(h);
  if (!m || m->items.empty()) return -1;
  int n = (int)m->items.size();
  int i = from;
  for (int step = 0; step < n; ++step) {
    // A negative start enters at the first or last item, depending on the direction. Otherwise it
    // wraps: with five items, 4 going down leads to 0, and 0 going up leads to 4. After n steps
    // the search is back at its start, so a lone item finds itself.
    i = i < 0 ? (dir > 0 ? 0 : n - 1) : (i + dir + n) % n;
    if (!(m->items[i].flags & MF_SEPARATOR)) return i;
  }
  return -1;
}

void OpenPopupLevel(Tracking& t, HMENU popup, int indexInParent, bool system, int x, int y, int avoid, int selectDir) {
  if (system) UpdateSystemMenu(t.owner, popup);
  Send(t.owner, WM_INITMENUPOPUP, (WPARAM)popup, MAKELPARAM(indexInParent, system ? 1 : 0));
  // The owner may change or destroy the menu, or close its window, while handling
  // WM_INITMENUPOPUP. Both are checked again, and the layout is done only afterwards, in
  // ShowPopupWindow.
  if (!Get(popup) || !IsWindow(t.owner)) return;
  HWND wnd = ShowPopupWindow(popup, x, y, avoid, t.owner);
  if (!wnd) return;
  t.levels.push_back(Level{popup, wnd, -1, system});
  if (selectDir) SelectInLevel(t, t.levels.size() - 1, NextSelectable(popup, -1, selectDir), false);
}

// Opens the pop-up of the highlighted bar entry; selectDir 1 highlights its
// first item, -1 its last, 0 none (the mouse's way).
bool OpenRing(Tracking& t, int selectDir) {
  // An open pop-up is left alone; when entries are switched, SetRingSel has already closed the old
  // one.
  if (t.ringSel < 0 || !t.levels.empty()) return false;
  const RingEntry& e = t.ring[t.ringSel];
  RECT wr;
  GetWindowRect(t.owner, &wr);
  if (e.system) {
    RECT box = SystemBoxRect(t.owner);
    OffsetRect(&box, wr.left, wr.top);
    bool iconic = IsIconic(t.owner);
    OpenPopupLevel(t, t.sys, 0, true, box.left, iconic ? box.bottom : box.bottom + 1, box.bottom - box.top, selectDir);
    return true;
  }
  Item* it = ItemAt(t.bar, e.index);
  if (!it || !(it->flags & MF_POPUP) || (it->flags & (MF_GRAYED | MF_DISABLED))) return false;
  RECT r = it->rect;
  OffsetRect(&r, wr.left, wr.top);
  // For an item from y 40 to 60 on the screen, the pop-up opens at 61 with 21 to jump over. If it
  // must open upwards it ends at 61 - 21 = 40, the item's top.
  OpenPopupLevel(t, (HMENU)it->id, e.index, false, r.left, r.bottom + 1, r.bottom - r.top + 1, selectDir);
  return true;
}

void OpenNested(Tracking& t, size_t level, int selectDir) {
  Level lv = t.levels[level];
  Item* it = ItemAt(lv.menu, lv.sel);
  if (!it || !(it->flags & MF_POPUP) || !Choosable(*it)) return;
  CloseLevels(t, level + 1);
  RECT wr;
  GetWindowRect(lv.wnd, &wr);
  // Items start at y 1 inside a pop-up, so opening one pixel higher lines the nested menu's first
  // item up with the item it belongs to.
  OpenPopupLevel(t, (HMENU)it->id, lv.sel, false, wr.left + it->rect.right - 2, wr.top + it->rect.top - 1, 0,
                 selectDir);
}

// Only records the choice. Loop closes the pop-ups and then posts it, as WM_SYSCOMMAND when system
// is set and as WM_COMMAND otherwise.
void Finish(Tracking& t, bool system, UINT cmd) {
  t.result = system ? Tracking::kSysCommand : Tracking::kCommand;
  t.cmd = cmd;
  t.done = true;
}

void Choose(Tracking& t, size_t level, int index) {
  if (level >= t.levels.size()) return;
  Item* it = ItemAt(t.levels[level].menu, index);
  if (!it || !Choosable(*it)) return;
  if (it->flags & MF_POPUP) {
    OpenNested(t, level, 1);
    return;
  }
  Finish(t, t.levels[level].system, it->id);
}

void ChooseRing(Tracking& t) {
  if (t.ringSel < 0) return;
  const RingEntry& e = t.ring[t.ringSel];
  if (e.system) {
    OpenRing(t, 1);
    return;
  }
  Item* it = ItemAt(t.bar, e.index);
  if (!it) return;
  // OpenRing itself turns down a grayed pop-up entry, so only plain items need the Choosable test
  // here.
  if (it->flags & MF_POPUP)
    OpenRing(t, 1);
  else if (Choosable(*it))
    Finish(t, false, it->id);
}

int RingIndexOfSystem(const Tracking& t) {
  for (size_t i = 0; i < t.ring.size(); ++i)
    if (t.ring[i].system) return (int)i;
  return -1;
}

void MoveOnRing(Tracking& t, int dir) {
  if (t.ring.empty()) return;
  // Has to be read before SetRingSel, which closes the pop-ups.
  bool wasOpen = !t.levels.empty();
  int n = (int)t.ring.size();
  // Adding n keeps the sum from going negative: with four entries, moving left from 0 gives (0 - 1
  // + 4) % 4 = 3. With a single entry nothing changes and its pop-up stays open.
  SetRingSel(t, ((t.ringSel < 0 ? 0 : t.ringSel) + dir + n) % n, false);
  if (wasOpen) OpenRing(t, 1);
}

void Escape(Tracking& t) {
  // A floating menu has no bar to fall back on, so closing its only pop-up ends it. From a bar's
  // pop-up, Escape returns to the highlighted entry.
  if (t.levels.empty() || (t.floating && t.levels.size() == 1)) {
    t.done = true;
    return;
  }
  CloseLevels(t, t.levels.size() - 1);
  Renotify(t);
}

// A mnemonic (or WM_MENUCHAR's answer) picks an item.
void OnChar(Tracking& t, BYTE ch) {
  // Space goes to the system menu unless that is already open or the menu floats; then it is
  // looked up like any other character.
  if (ch == ' ' && !t.floating && t.sys && (t.levels.empty() || !t.levels[0].system)) {
    SetRingSel(t, RingIndexOfSystem(t), false);
    OpenRing(t, 1);
    return;
  }
  BYTE want = (BYTE)AnsiUpperChar((char)ch);
  bool onBar = t.levels.empty();
  HMENU menu = onBar ? t.bar : t.levels.back().menu;
  int found = -1;
  if (Menu* m = Get(menu))
    for (size_t i = 0; i < m->items.size() && found < 0; ++i)
      if (!(m->items[i].flags & MF_SEPARATOR) && Mnemonic(m->items[i].text) == want) found = (int)i;
  if (found < 0) {
    UINT flags = onBar ? 0 : (MF_POPUP | (t.levels.back().system ? MF_SYSMENU : 0));
    LRESULT r = Send(t.owner, WM_MENUCHAR, (WPARAM)ch, MAKELPARAM(flags, menu));
    // The high word of the answer decides: 1 closes the menu, 2 picks the item in the low word,
    // and anything else beeps, as does an index out of range.
    if (HIWORD(r) == 1) {
      t.done = true;
      return;
    }
    if (HIWORD(r) != 2 || !ItemAt(menu, LOWORD(r))) {
      MessageBeep(0);
      return;
    }
    found = LOWORD(r);
  }
  // On the bar, found is an item index while SetRingSel wants a ring position, so the matching
  // entry is searched for.
  if (onBar) {
    for (size_t i = 0; i < t.ring.size(); ++i)
      if (!t.ring[i].system && t.ring[i].index == found) SetRingSel(t, (int)i, false);
    ChooseRing(t);
  } else {
    size_t level = t.levels.size() - 1;
    SelectInLevel(t, level, found, false);
    Choose(t, level, found);
  }
}

void OnKey(Tracking& t, MSG& m) {
  UINT vk = m.wParam;
  // Another key in between means that Alt was not tapped by itself, so its release must not leave
  // the menu.
  if (vk != VK_MENU) t.altDown = false;
  switch (vk) {
    case VK_MENU:
      // Bit 30 is set on auto-repeat, so an Alt still held from before the menu opened does not
      // count as a new press.
      if (!(m.lParam & (1L << 30))) t.altDown = true;
      return;
    case VK_F10: t.done = true; return;
    case VK_ESCAPE: Escape(t); return;
    case VK_LEFT:
      if (t.levels.size() >= 2) {
        CloseLevels(t, t.levels.size() - 1);
        Renotify(t);
      } else if (!t.floating) {
        MoveOnRing(t, -1);
      }
      return;
    case VK_RIGHT:
      if (!t.levels.empty()) {
        Level& lv = t.levels.back();
        Item* it = ItemAt(lv.menu, lv.sel);
        if (it && (it->flags & MF_POPUP) && Choosable(*it)) {
          OpenNested(t, t.levels.size() - 1, 1);
          return;
        }
      }
      if (!t.floating) MoveOnRing(t, 1);
      return;
    case VK_UP:
    case VK_DOWN: {
      int dir = vk == VK_DOWN ? 1 : -1;
      // With no pop-up open, Down opens one on its first item and Up on its last.
      if (t.levels.empty()) {
        OpenRing(t, dir);
        return;
      }
      size_t level = t.levels.size() - 1;
      SelectInLevel(t, level, NextSelectable(t.levels[level].menu, t.levels[level].sel, dir), false);
      return;
    }
    case VK_RETURN:
      if (t.levels.empty())
        ChooseRing(t);
      else
        Choose(t, t.levels.size() - 1, t.levels.back().sel);
      return;
  }
  // Keys handled above have returned, so only the rest is translated; their characters come back
  // through Filter to OnChar. Translating Enter or Escape too would have them looked up there as
  // mnemonics.
  TranslateMessage(&m);
}

struct Hit {
  int level = -1;  // a pop-up level, or -1
  int index = -1;  // item in it (-1 on its frame)
  int ring = -1;   // a bar entry, or -1
};

Hit HitTest(Tracking& t, POINT pt) {
  Hit h;
  // Deepest level first, because a nested pop-up overlaps its parent and lies on top of it.
  for (int l = (int)t.levels.size() - 1; l >= 0; --l) {
    RECT wr;
    GetWindowRect(t.levels[l].wnd, &wr);
    if (!PtInRect(&wr, pt)) continue;
    h.level = l;
    POINT c{pt.x - wr.left, pt.y - wr.top};
    if (Menu* m = Get(t.levels[l].menu))
      for (size_t i = 0; i < m->items.size(); ++i)
        if (PtInRect(&m->items[i].rect, c)) h.index = (int)i;
    return h;
  }
  if (t.floating) return h;
  RECT wr;
  GetWindowRect(t.owner, &wr);
  POINT c{pt.x - wr.left, pt.y - wr.top};
  for (size_t i = 0; i < t.ring.size(); ++i) {
    RECT r{0, 0, 0, 0};
    if (t.ring[i].system)
      r = SystemBoxRect(t.owner);
    else if (Item* it = ItemAt(t.bar, t.ring[i].index))
      r = it->rect;
    if (PtInRect(&r, c)) h.ring = (int)i;
  }
  return h;
}

// Double-click messages count as presses, since the second press of a quick pair can arrive as one
// and OnPress does its own timing. The right button counts only with TPM_RIGHTBUTTON.
bool IsPress(const Tracking& t, UINT msg) {
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK: return true;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONDBLCLK: return t.rightButton;
  }
  return false;
}

bool IsRelease(const Tracking& t, UINT msg) {
  if (msg == WM_LBUTTONUP || msg == WM_NCLBUTTONUP) return true;
  return t.rightButton && (msg == WM_RBUTTONUP || msg == WM_NCRBUTTONUP);
}

void OnMouseMove(Tracking& t, const Hit& h, bool buttonDown) {
  if (h.level >= 0) {
    if (h.index < 0) return;
    SelectInLevel(t, (size_t)h.level, h.index, true);
    Item* it = ItemAt(t.levels[h.level].menu, h.index);
    if (it && (it->flags & MF_POPUP) && (size_t)h.level + 1 == t.levels.size()) OpenNested(t, (size_t)h.level, 0);
    return;
  }
  // Merely passing over the bar does nothing; an entry opens only while a pop-up is already open
  // or a button is held.
  if (h.ring >= 0 && h.ring != t.ringSel && (!t.levels.empty() || buttonDown)) {
    SetRingSel(t, h.ring, true);
    OpenRing(t, 0);
  }
}

void OnPress(Tracking& t, const Hit& h, DWORD time) {
  t.closeOnUp = false;
  if (h.level >= 0) {
    if (h.index >= 0) SelectInLevel(t, (size_t)h.level, h.index, true);
    return;
  }
  if (h.ring < 0) {
    t.done = true;  // a press outside every menu closes them
    return;
  }
  bool system = t.ring[h.ring].system;
  if (h.ring == t.ringSel && !t.levels.empty()) {
    // The unsigned difference stays right when the message clock wraps. With a double-click time
    // of 500 ms, presses at 1000 and 1400 close the window, while presses at 1000 and 1600 only
    // set closeOnUp.
    if (system && t.sysPressed && time - t.sysPressTime <= GetDoubleClickTime()) {
      Finish(t, true, SC_CLOSE);
      return;
    }
    t.closeOnUp = true;
  } else {
    SetRingSel(t, h.ring, true);
    OpenRing(t, 0);
  }
  t.sysPressed = system;
  t.sysPressTime = time;
}

void OnRelease(Tracking& t, const Hit& h) {
  // Read and cleared at once, so a press affects only the next release. The release after
  // ClickMenu's opening press finds it false, and the pop-up stays open.
  bool closeOnUp = t.closeOnUp;
  t.closeOnUp = false;
  if (h.level >= 0) {
    Item* it = ItemAt(t.levels[h.level].menu, h.index);
    if (it && !(it->flags & MF_POPUP)) Choose(t, (size_t)h.level, h.index);
    return;
  }
  if (h.ring < 0 || h.ring != t.ringSel) return;
  const RingEntry& e = t.ring[h.ring];
  Item* it = e.system ? nullptr : ItemAt(t.bar, e.index);
  if (it && !(it->flags & MF_POPUP))
    ChooseRing(t);
  else if (closeOnUp)
    t.done = true;
}

bool Filter(Tracking& t, MSG& m) {
  switch (m.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: OnKey(t, m); return true;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      if (m.wParam == VK_MENU && t.altDown) t.done = true;
      return true;
    case WM_CHAR:
    case WM_SYSCHAR: OnChar(t, (BYTE)m.wParam); return true;
  }
  bool client = m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST;
  bool nc = m.message >= WM_NCMOUSEMOVE && m.message <= WM_NCMBUTTONDBLCLK;
  if (!client && !nc) return false;
  Hit h = HitTest(t, m.pt);
  // wParam holds the buttons only in client mouse messages; in non-client ones it is a hit-test
  // code, so those count as no button held.
  if (m.message == WM_MOUSEMOVE || m.message == WM_NCMOUSEMOVE)
    OnMouseMove(t, h, client && (m.wParam & (MK_LBUTTON | (t.rightButton ? MK_RBUTTON : 0))));
  else if (IsPress(t, m.message))
    OnPress(t, h, m.time);
  else if (IsRelease(t, m.message))
    OnRelease(t, h);
  return true;
}

void BuildRing(Tracking& t) {
  if (t.sys) t.ring.push_back(RingEntry{true, 0});
  if (Menu* m = Get(t.bar))
    for (size_t i = 0; i < m->items.size(); ++i)
      if (!(m->items[i].flags & MF_SEPARATOR)) t.ring.push_back(RingEntry{false, (int)i});
}

Tracking MakeTracking(HWND hwnd) {
  Tracking t;
  t.owner = hwnd;
  Window* w = Win(hwnd);
  // Child and minimized windows, and those without a menu, get no bar but may still have a system
  // menu. If the ring stays empty, KeyMenu returns without entering menu mode.
  if (w && !(w->style & WS_CHILD) && Get(w->menu) && !(w->style & WS_MINIMIZE)) t.bar = w->menu;
  t.sys = SystemMenuOf(hwnd, true);
  BuildRing(t);
  return t;
}

// Enters menu mode: the mouse is the menu's and the owner may prepare it.
void Begin(Tracking& t, HMENU initMenu) {
  // The address is kept, so t must already be in its final place; MakeTracking returns its value
  // and leaves this step to Begin. Loop has to follow, since it clears the pointer and releases
  // the mouse.
  MS().tracking = &t;
  SetCapture(t.owner);
  Send(t.owner, WM_INITMENU, (WPARAM)initMenu, 0);
}

// Runs the menu loop until the menu closes; then tells the owner that menu
// mode ended and sends the chosen command on its way.
void Loop(Tracking& t) {
  if (IsWindow(t.owner)) RunModalLoop(t.owner, t.done, [&t](MSG& m) { return Filter(t, m); });
  CloseLevels(t, 0);
  if (t.ringSel >= 0 && !t.ring[t.ringSel].system) SetHilite(t.bar, t.ring[t.ringSel].index, false);
  bool hadRing = t.ringSel >= 0;
  t.ringSel = -1;
  // Cleared before the messages below, so that IsTracking no longer blocks a menu opened while
  // they are handled.
  MS().tracking = nullptr;
  if (GetCapture() == t.owner) ReleaseCapture();
  if (!IsWindow(t.owner)) return;
  if (hadRing) RedrawBar(t.owner);
  Send(t.owner, WM_MENUSELECT, 0, MAKELPARAM(0xFFFF, 0));
  // Posted rather than sent, so the command waits in the message queue instead of running inside
  // this function.
  if (t.result != Tracking::kNone)
    PostMessage(t.owner, t.result == Tracking::kSysCommand ? WM_SYSCOMMAND : WM_COMMAND, (WPARAM)t.cmd, 0);
}

}  // namespace

// A zero hwnd asks whether a menu is being browsed in whichever window. Without any menu state the
// answer is false.
bool IsTracking(HWND hwnd) {
  MenuState* s = Ctx().find<MenuState>();
  return s && s->tracking && (!hwnd || s->tracking->owner == hwnd);
}

void KeyMenu(HWND hwnd, WPARAM key) {
  Window* w = Win(hwnd);
  if (!w || IsTracking(0) || !(w->style & WS_VISIBLE) || (w->style & WS_DISABLED)) return;
  Tracking t = MakeTracking(hwnd);
  if (t.ring.empty()) return;
  int sysIndex = RingIndexOfSystem(t);
  // A minimized window has no bar entries in its ring, so every key leads to the system menu.
  if ((w->style & WS_MINIMIZE) && key != ' ') key = ' ';
  if (key == ' ') {
    if (sysIndex < 0) {
      MessageBeep(0);
      return;
    }
    Begin(t, t.sys);
    SetRingSel(t, sysIndex, false);
    OpenRing(t, 1);
  } else if (key == 0) {
    Begin(t, t.bar ? t.bar : t.sys);
    // The first bar entry is highlighted but not opened. With a system menu sysIndex is 0 and
    // position 1 is taken; without one it is -1 and position 0 is taken. If the bar has no
    // entries, position 0 is the system menu.
    SetRingSel(t, t.bar && (int)t.ring.size() > sysIndex + 1 ? sysIndex + 1 : 0, false);
  } else {
    BYTE want = (BYTE)AnsiUpperChar((char)key);
    int found = -1;
    for (size_t i = 0; i < t.ring.size() && found < 0; ++i)
      if (!t.ring[i].system) {
        Item* it = ItemAt(t.bar, t.ring[i].index);
        if (it && Mnemonic(it->text) == want) found = (int)i;
      }
    if (found < 0 && t.bar) {
      LRESULT r = Send(hwnd, WM_MENUCHAR, key, MAKELPARAM(0, t.bar));
      if (HIWORD(r) == 2)
        for (size_t i = 0; i < t.ring.size(); ++i)
          if (!t.ring[i].system && t.ring[i].index == LOWORD(r)) found = (int)i;
    }
    // Begin has not run yet, so an unknown letter only beeps and the owner gets no WM_INITMENU.
    if (found < 0) {
      MessageBeep(0);
      return;
    }
    Begin(t, t.bar);
    SetRingSel(t, found, false);
    ChooseRing(t);
  }
  Loop(t);
}

void ClickMenu(HWND hwnd, POINT pt) {
  Window* w = Win(hwnd);
  if (!w || (w->style & WS_CHILD) || IsTracking(0)) return;
  Tracking t = MakeTracking(hwnd);
  Hit h = HitTest(t, pt);
  if (h.ring < 0) return;
  bool system = t.ring[h.ring].system;
  Begin(t, system ? t.sys : t.bar);
  SetRingSel(t, h.ring, true);
  OpenRing(t, 0);
  // The opening press counts as the first half of a double click on the system box, which OnPress
  // can then complete.
  t.sysPressed = system;
  t.sysPressTime = GetMessageTime();
  Loop(t);
}

bool TrackPopup(HMENU m, UINT flags, int x, int y, HWND owner) {
  if (IsTracking(0) || !Get(m) || !IsWindow(owner)) return false;
  Tracking t;
  t.owner = owner;
  t.floating = true;
  t.rightButton = (flags & TPM_RIGHTBUTTON) != 0;
  Begin(t, m);
  Send(owner, WM_INITMENUPOPUP, (WPARAM)m, MAKELPARAM(0, 0));
  // Looked up again because the owner may have destroyed the menu during the two messages before.
  // Then levels stays empty and done is set below.
  if (Menu* menu = Get(m)) {
    // The width is needed before the window is placed: with x 200 and width 120, a centred menu
    // starts at 140 and a right-aligned one at 80.
    LayoutPopup(menu);
    if (flags & TPM_CENTERALIGN)
      x -= menu->width / 2;
    else if (flags & TPM_RIGHTALIGN)
      x -= menu->width;
    if (HWND wnd = ShowPopupWindow(m, x, y, 0, owner)) t.levels.push_back(Level{m, wnd, -1, false});
  }
  if (t.levels.empty()) t.done = true;
  // Runs even when no pop-up could be shown, since Loop is what undoes Begin.
  Loop(t);
  return true;
}

}  // namespace w16::user::menu
