// The LISTBOX control: a list of text items, sorted or in insertion order,
// with single, multiple or extended selection, its own vertical scroll
// bar, keyboard and mouse selection, type-ahead by first letter, and the
// LBN_ notifications to the parent.
//
// The control's state lives in one ListBox struct per window; the window
// procedure dispatches to small handlers.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/ansi.h"
#include "base/context.h"
#include "base/trace.h"
#include "dirlist.h"
#include "win16/dialog.h"
#include "win16/listbox.h"
#include "window_internal.h"

namespace w16::user {

namespace {

// Keeps every index within a positive signed 16-bit value; the message handlers read indexes from
// wParam as short, with -1 as a special value.
constexpr int kMaxItems = 32767;
constexpr int kTextMargin = 2;

// For an owner-drawn list without LBS_HASSTRINGS, text stays empty and data holds the value that
// was passed in place of a string.
struct Item {
  std::string text;
  LPARAM data = 0;
  bool selected = false;  // multiple and extended selection
};

// State of one control. items and the indexes into it must move together: Insert, Delete and Reset
// adjust cur, caret and anchor, then call Changed to bring top and caret into range.
struct ListBox {
  std::vector<Item> items;
  int cur = -1;    // single selection: the selected item
  int caret = 0;   // the item with the focus rectangle
  int anchor = 0;  // extended selection: where a Shift range starts
  int top = 0;
  int itemHeight = 16;
  HFONT font = 0;
  bool focused = false;
  bool tracking = false;
  // Taken from WS_VSCROLL at creation and kept, so that the bar can return after an empty range
  // has removed it.
  bool hasVBar = false;
  // Set while AdjustHeight resizes the window; it stops re-entry and keeps RememberHeight from
  // recording the shrunken height.
  bool adjusting = false;
  int askedHeight = 0;  // the window's height as created or last sized, before shrinking to whole rows
  int horizontalExtent = 0;
};

struct ListBoxes {
  std::unordered_map<HWND, std::unique_ptr<ListBox>> map;
};

// Null before WM_NCCREATE and after WM_NCDESTROY. Sending a message to the parent may destroy the
// control, so handlers look the state up again afterwards instead of keeping the old pointer.
ListBox* Find(HWND hwnd) {
  auto& m = w16::State<ListBoxes>().map;
  auto it = m.find(hwnd);
  return it == m.end() ? nullptr : it->second.get();
}

DWORD Style(HWND hwnd) { return (DWORD)GetWindowLong(hwnd, GWL_STYLE); }
bool IsMultiSel(HWND hwnd) { return (Style(hwnd) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
bool IsExtended(HWND hwnd) { return (Style(hwnd) & LBS_EXTENDEDSEL) != 0; }
bool KeepsStrings(HWND hwnd) {
  DWORD st = Style(hwnd);
  return !(st & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) || (st & LBS_HASSTRINGS);
}

// Packs the window handle into the low word of lParam and the code into the high word, with the
// control's id in wParam. Used directly for the focus and out-of-space codes, which are sent even
// without LBS_NOTIFY.
void Notify(HWND hwnd, int code) {
  HWND parent = GetParent(hwnd);
  if (!parent) return;
  SendMessage(parent, WM_COMMAND, (WPARAM)GetWindowWord(hwnd, GWW_ID), MAKELPARAM(hwnd, (WORD)code));
}

void NotifyIf(HWND hwnd, int code) {
  if (Style(hwnd) & LBS_NOTIFY) Notify(hwnd, code);
}

int Count(const ListBox& lb) { return (int)lb.items.size(); }
bool Valid(const ListBox& lb, int i) { return i >= 0 && i < Count(lb); }

// Counts whole rows only, and at least one, so paging and scrolling always have something to work
// with. A client height of 100 with 16-pixel rows gives 6.
int VisibleItems(HWND hwnd, const ListBox& lb) {
  RECT r;
  GetClientRect(hwnd, &r);
  return std::max(1, (int)(r.bottom - r.top) / lb.itemHeight);
}

// The largest top that still fills the box: 10 items with 6 visible give 4, and a list that fits
// gives 0.
int MaxTop(HWND hwnd, const ListBox& lb) { return std::max(0, Count(lb) - VisibleItems(hwnd, lb)); }

// Not clipped to the client area: an item above top gets a negative rectangle, one below the box a
// rectangle past its bottom.
RECT ItemRect(HWND hwnd, const ListBox& lb, int i) {
  RECT r;
  GetClientRect(hwnd, &r);
  r.top = (i - lb.top) * lb.itemHeight;
  r.bottom = r.top + lb.itemHeight;
  return r;
}

void InvalidateItem(HWND hwnd, const ListBox& lb, int i) {
  if (!Valid(lb, i)) return;
  RECT r = ItemRect(hwnd, lb, i);
  InvalidateRect(hwnd, &r, TRUE);
}

void UpdateScrollBar(HWND hwnd, ListBox& lb) {
  if (!lb.hasVBar) return;
  int maxTop = MaxTop(hwnd, lb);
  // The range is set without a redraw and the position then draws the bar once.
  if (maxTop > 0) {
    SetScrollRange(hwnd, SB_VERT, 0, maxTop, FALSE);
    EnableScrollBar(hwnd, SB_VERT, ESB_ENABLE_BOTH);
    SetScrollPos(hwnd, SB_VERT, lb.top, TRUE);
  } else if (Style(hwnd) & LBS_DISABLENOSCROLL) {
    // A range of 0 to 1 is not empty, so the bar stays in place and is only greyed.
    SetScrollRange(hwnd, SB_VERT, 0, 1, FALSE);
    SetScrollPos(hwnd, SB_VERT, 0, FALSE);
    EnableScrollBar(hwnd, SB_VERT, ESB_DISABLE_BOTH);
  } else {
    // Shown only when needed: an empty range takes the bar away.
    SetScrollRange(hwnd, SB_VERT, 0, 0, TRUE);
  }
}

// The single path for scrolling: it clamps, so callers may pass values outside the range, and does
// nothing when the position stays the same.
void SetTop(HWND hwnd, int top) {
  ListBox* lb = Find(hwnd);
  if (!lb) return;
  top = std::clamp(top, 0, MaxTop(hwnd, *lb));
  if (top == lb->top) return;
  lb->top = top;
  InvalidateRect(hwnd, nullptr, TRUE);
  UpdateScrollBar(hwnd, *lb);
}

// Scrolls no further than needed. With top 0 and 6 visible rows, showing item 8 sets top to 3,
// which makes it the last whole row.
void ShowItem(HWND hwnd, int i) {
  ListBox* lb = Find(hwnd);
  if (!lb || !Valid(*lb, i)) return;
  int vis = VisibleItems(hwnd, *lb);
  if (i < lb->top)
    SetTop(hwnd, i);
  else if (i >= lb->top + vis)
    SetTop(hwnd, i - vis + 1);
}

// To be called after the number of items, the row height or the window size changes. It bypasses
// SetTop because everything is repainted anyway, unless LBS_NOREDRAW is set.
void Changed(HWND hwnd) {
  ListBox* lb = Find(hwnd);
  if (!lb) return;
  lb->top = std::clamp(lb->top, 0, MaxTop(hwnd, *lb));
  lb->caret = std::clamp(lb->caret, 0, std::max(0, Count(*lb) - 1));
  UpdateScrollBar(hwnd, *lb);
  if (!(Style(hwnd) & LBS_NOREDRAW)) InvalidateRect(hwnd, nullptr, TRUE);
}

// ---------------------------------------------------------------------------
// Selection

void MoveCaret(HWND hwnd, ListBox& lb, int i) {
  if (i == lb.caret) return;
  // The focus rectangle is painted only while the control has the focus, so otherwise there is
  // nothing to redraw.
  if (lb.focused) {
    InvalidateItem(hwnd, lb, lb.caret);
    InvalidateItem(hwnd, lb, i);
  }
  lb.caret = i;
}

// Single selection: selects item i (-1 for none). True when it changed.
bool SelectOne(HWND hwnd, int i) {
  ListBox* lb = Find(hwnd);
  if (!lb) return false;
  // Clearing the selection with -1 leaves the caret where it was, so the keyboard can carry on
  // from there.
  if (i >= 0) MoveCaret(hwnd, *lb, i);
  if (i == lb->cur) return false;
  InvalidateItem(hwnd, *lb, lb->cur);
  lb->cur = i;
  InvalidateItem(hwnd, *lb, i);
  return true;
}

void SetItemSel(HWND hwnd, ListBox& lb, int i, bool on) {
  // Skipping items already in the wanted state keeps SelectRange from repainting the whole list
  // each time a drag moves by one item.
  if (!Valid(lb, i) || lb.items[(size_t)i].selected == on) return;
  lb.items[(size_t)i].selected = on;
  InvalidateItem(hwnd, lb, i);
}

// Extended selection: exactly the items from the anchor to i.
void SelectRange(HWND hwnd, ListBox& lb, int from, int to, bool clearOthers) {
  // The ends may come in either order, as a range can grow upwards from the anchor. Without
  // clearOthers the items outside the range keep their state.
  int a = std::min(from, to), b = std::max(from, to);
  for (int k = 0; k < Count(lb); ++k) {
    bool in = k >= a && k <= b;
    if (in)
      SetItemSel(hwnd, lb, k, true);
    else if (clearOthers)
      SetItemSel(hwnd, lb, k, false);
  }
}

bool IsSelected(HWND hwnd, const ListBox& lb, int i) {
  if (!Valid(lb, i)) return false;
  return IsMultiSel(hwnd) ? lb.items[(size_t)i].selected : lb.cur == i;
}

// The keyboard or the mouse moved to item i: select it as the style
// wants and tell the parent. shift/ctrl: the extended-selection keys.
void UserSelect(HWND hwnd, int i, bool shift, bool ctrl, bool notify) {
  ListBox* lb = Find(hwnd);
  if (!lb || !Valid(*lb, i)) return;
  bool changed = false;
  if (!IsMultiSel(hwnd)) {
    changed = SelectOne(hwnd, i);
  } else if (!IsExtended(hwnd)) {
    MoveCaret(hwnd, *lb, i);  // LBS_MULTIPLESEL: keys only move the caret
  } else {
    MoveCaret(hwnd, *lb, i);
    if (shift) {
      // The anchor stays put while Shift extends, so successive steps grow or shrink the same
      // range. With Ctrl as well, the selection outside the range is kept.
      SelectRange(hwnd, *lb, lb->anchor, i, !ctrl);
    } else if (!ctrl) {
      lb->anchor = i;
      SelectRange(hwnd, *lb, i, i, true);
    }
    changed = true;
  }
  ShowItem(hwnd, i);
  // Comes last because the parent may destroy the control while handling it. The mouse handlers
  // pass notify as false, since OnButtonUp reports the whole drag once.
  if (notify && changed) NotifyIf(hwnd, LBN_SELCHANGE);
}

// ---------------------------------------------------------------------------
// Items

std::string ItemString(HWND hwnd, LPARAM lParam) {
  // Without stored strings lParam is a plain value, not a pointer, and must not be read as text. A
  // null string becomes an empty item.
  if (!KeepsStrings(hwnd)) return std::string();
  const char* s = (const char*)lParam;
  return s ? s : "";
}

// Where LBS_SORT puts a new item: after every item that is not greater.
int SortedIndex(const ListBox& lb, const std::string& s) {
  // A binary search, so it relies on the list already being in this order. Equal items keep their
  // order of arrival: adding "b" to a, b, c gives index 2.
  auto it = std::upper_bound(lb.items.begin(), lb.items.end(), s, [](const std::string& v, const Item& item) {
    return w16::AnsiCompare(v.c_str(), item.text.c_str(), true) < 0;
  });
  return (int)(it - lb.items.begin());
}

LRESULT Insert(HWND hwnd, int index, LPARAM lParam) {
  ListBox* lb = Find(hwnd);
  if (!lb) return LB_ERR;
  if (Count(*lb) >= kMaxItems) {
    Notify(hwnd, LBN_ERRSPACE);
    return LB_ERRSPACE;
  }
  Item item;
  item.text = ItemString(hwnd, lParam);
  if (!KeepsStrings(hwnd)) item.data = lParam;
  // A negative index appends. An index equal to the count is also accepted; anything larger is
  // refused.
  if (index < 0) index = Count(*lb);
  if (index > Count(*lb)) return LB_ERR;
  lb->items.insert(lb->items.begin() + index, std::move(item));
  // The indexes at or behind the new item move with their items: with cur 1, an insertion at 0
  // makes it 2. No selection (-1) is never shifted, as index is at least 0 here.
  if (lb->cur >= index) ++lb->cur;
  // The caret and anchor of an empty list are already 0, so the first item must not push them to
  // 1; hence the test on the count.
  if (lb->caret >= index && Count(*lb) > 1) ++lb->caret;
  if (lb->anchor >= index && Count(*lb) > 1) ++lb->anchor;
  Changed(hwnd);
  return index;
}

LRESULT Delete(HWND hwnd, int index) {
  ListBox* lb = Find(hwnd);
  if (!lb || !Valid(*lb, index)) return LB_ERR;
  lb->items.erase(lb->items.begin() + index);
  // Deleting the selected item leaves no selection rather than selecting a neighbour. The caret
  // instead stays at the same index, on the item that moved up, and Changed pulls it back if the
  // last item went.
  if (lb->cur == index)
    lb->cur = -1;
  else if (lb->cur > index)
    --lb->cur;
  if (lb->caret > index) --lb->caret;
  if (lb->anchor > index) --lb->anchor;
  Changed(hwnd);
  // Returns the number of items left, not the index.
  return Count(*lb);
}

void Reset(HWND hwnd) {
  ListBox* lb = Find(hwnd);
  if (!lb) return;
  lb->items.clear();
  lb->cur = -1;
  lb->caret = lb->anchor = lb->top = 0;
  Changed(hwnd);
}

bool PrefixMatches(const std::string& item, const char* prefix) {
  size_t n = std::strlen(prefix);
  if (item.size() < n) return false;
  // Both sides are converted to upper case, so the match ignores case.
  for (size_t i = 0; i < n; ++i)
    if (w16::AnsiUpperChar(item[i]) != w16::AnsiUpperChar(prefix[i])) return false;
  return true;
}

// Searches the items after `start` (-1: from the first), wrapping round.
LRESULT FindString(const ListBox& lb, int start, const char* s, bool exact) {
  int n = Count(lb);
  if (!s || n == 0) return LB_ERR;
  // A start outside the list is treated as -1, a search from the first item.
  if (start < -1 || start >= n) start = -1;
  // The start item is tested last: with 4 items and start 2 the order is 3, 0, 1, 2. It can
  // therefore still be found when it is the only match.
  for (int k = 1; k <= n; ++k) {
    int i = (start + k) % n;
    const std::string& t = lb.items[(size_t)i].text;
    bool hit = exact ? w16::AnsiCompare(t.c_str(), s, true) == 0 : PrefixMatches(t, s);
    if (hit) return i;
  }
  return LB_ERR;
}

// ---------------------------------------------------------------------------
// Keyboard

void OnKeyDown(HWND hwnd, WPARAM vk) {
  ListBox* lb = Find(hwnd);
  if (!lb) return;
  if (Style(hwnd) & LBS_WANTKEYBOARDINPUT) {
    // The parent may take over the key: -2 means that it did everything, an index of 0 or more
    // selects that item, and -1 falls through to the default handling.
    LRESULT r = SendMessage(GetParent(hwnd), WM_VKEYTOITEM, vk, MAKELPARAM(hwnd, lb->caret));
    if (!(lb = Find(hwnd)) || r == -2) return;
    if (r >= 0) {
      UserSelect(hwnd, (int)r, false, false, true);
      return;
    }
  }
  if (Count(*lb) == 0) return;
  bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  // A single selection moves from the selected item; with nothing selected, or in the multiple
  // styles, the caret is the starting point.
  int from = IsMultiSel(hwnd) || lb->cur < 0 ? lb->caret : lb->cur;
  // One row less than a screenful, so that a row stays in view as context: 6 visible rows page by
  // 5.
  int page = std::max(1, VisibleItems(hwnd, *lb) - 1);
  int to = from;
  switch (vk) {
    case VK_UP: to = from - 1; break;
    // With nothing selected in a single-selection list, Down first selects the caret item itself
    // instead of skipping it.
    case VK_DOWN: to = (!IsMultiSel(hwnd) && lb->cur < 0) ? from : from + 1; break;
    case VK_PRIOR: to = from - page; break;
    case VK_NEXT: to = from + page; break;
    case VK_HOME: to = 0; break;
    case VK_END: to = Count(*lb) - 1; break;
    default: return;
  }
  // Stops at the ends instead of wrapping; a page step past the end lands on the last item.
  to = std::clamp(to, 0, Count(*lb) - 1);
  UserSelect(hwnd, to, shift, ctrl, true);
}

void OnChar(HWND hwnd, WPARAM ch) {
  ListBox* lb = Find(hwnd);
  if (!lb) return;
  if (Style(hwnd) & LBS_WANTKEYBOARDINPUT) {
    LRESULT r = SendMessage(GetParent(hwnd), WM_CHARTOITEM, ch, MAKELPARAM(hwnd, lb->caret));
    if (!(lb = Find(hwnd)) || r == -2) return;
    if (r >= 0) {
      UserSelect(hwnd, (int)r, false, false, true);
      return;
    }
  }
  if (ch == ' ' && IsMultiSel(hwnd) && Valid(*lb, lb->caret)) {
    // Space toggles the caret item (starts a new range in extended mode).
    bool on = !lb->items[(size_t)lb->caret].selected;
    // In extended mode plain Space selects only the caret item and makes it the anchor. With Ctrl
    // it toggles that item and leaves the rest alone.
    if (IsExtended(hwnd) && !(GetKeyState(VK_CONTROL) & 0x8000)) {
      lb->anchor = lb->caret;
      SelectRange(hwnd, *lb, lb->caret, lb->caret, true);
    } else {
      SetItemSel(hwnd, *lb, lb->caret, on);
    }
    NotifyIf(hwnd, LBN_SELCHANGE);
    return;
  }
  // Control characters such as Enter or Escape must not start a type-ahead search.
  if (ch < 0x20) return;
  // Type-ahead: the next item that begins with the letter, round the list.
  char prefix[2] = {(char)(BYTE)ch, 0};
  int from = IsMultiSel(hwnd) || lb->cur < 0 ? lb->caret : lb->cur;
  // With no selection the search starts at the first item. Otherwise it starts behind the current
  // one, so typing the same letter again steps through all its matches.
  if (!IsMultiSel(hwnd) && lb->cur < 0) from = -1;
  LRESULT i = FindString(*lb, from, prefix, false);
  if (i >= 0) UserSelect(hwnd, (int)i, false, false, true);
}

// ---------------------------------------------------------------------------
// Mouse

int ItemAt(const ListBox& lb, int y) {
  // Rounds down for points above the client area, which plain division would not: with 16-pixel
  // rows, y = -1 and y = -16 both give row -1, and -17 gives -2. The result may lie outside the
  // list, so callers must check or clamp it.
  int row = y >= 0 ? y / lb.itemHeight : -1 - (-y - 1) / lb.itemHeight;
  return lb.top + row;
}

void OnButtonDown(HWND hwnd, WPARAM keys, LPARAM lParam) {
  // Taking the focus sends messages that may change or destroy the control, so the state is looked
  // up only afterwards.
  if (GetFocus() != hwnd) SetFocus(hwnd);
  ListBox* lb = Find(hwnd);
  if (!lb) return;
  int i = ItemAt(*lb, (short)HIWORD(lParam));
  // A press below the last item changes nothing and starts no drag, so its release sends no
  // notification.
  if (!Valid(*lb, i)) return;
  bool shift = (keys & MK_SHIFT) != 0, ctrl = (keys & MK_CONTROL) != 0;
  if (IsMultiSel(hwnd) && !IsExtended(hwnd)) {
    MoveCaret(hwnd, *lb, i);
    // LBS_MULTIPLESEL: each click toggles its item, without needing Ctrl.
    SetItemSel(hwnd, *lb, i, !lb->items[(size_t)i].selected);
  } else if (IsExtended(hwnd) && ctrl && !shift) {
    MoveCaret(hwnd, *lb, i);
    // Ctrl+click also moves the anchor, so a later Shift range starts at the item just toggled.
    lb->anchor = i;
    SetItemSel(hwnd, *lb, i, !lb->items[(size_t)i].selected);
  } else {
    UserSelect(hwnd, i, shift, ctrl, false);
  }
  if (!(lb = Find(hwnd))) return;
  lb->tracking = true;
  SetCapture(hwnd);
}

void OnMouseMove(HWND hwnd, WPARAM keys, LPARAM lParam) {
  ListBox* lb = Find(hwnd);
  if (!lb || !lb->tracking || GetCapture() != hwnd || Count(*lb) == 0) return;
  // In LBS_MULTIPLESEL a click only toggles, so dragging across further items does nothing.
  if (IsMultiSel(hwnd) && !IsExtended(hwnd)) return;
  int y = (short)HIWORD(lParam);
  int i = std::clamp(ItemAt(*lb, y), 0, Count(*lb) - 1);
  // Dragging beyond the top or bottom scrolls one item at a time.
  int vis = VisibleItems(hwnd, *lb);
  // Allows one row beyond the visible ones, and ShowItem then scrolls to it. With top 4 and 6
  // visible rows, i is held between 3 and 10 however far away the mouse is.
  i = std::clamp(i, lb->top - 1, lb->top + vis);
  i = std::clamp(i, 0, Count(*lb) - 1);
  if (i == lb->caret) return;
  bool extendedDrag = IsExtended(hwnd);
  // An extended drag acts as if Shift were held: it selects from the anchor set at the press to
  // the item under the mouse. Ctrl keeps the items outside that range.
  UserSelect(hwnd, i, extendedDrag, extendedDrag && (keys & MK_CONTROL), false);
}

void OnButtonUp(HWND hwnd) {
  ListBox* lb = Find(hwnd);
  if (!lb || !lb->tracking) return;
  // Cleared before the capture is released, so that messages caused by the release find no drag in
  // progress.
  lb->tracking = false;
  if (GetCapture() == hwnd) ReleaseCapture();
  // The one selection notice for a press and its drag, sent even if the selection ended up as it
  // was.
  NotifyIf(hwnd, LBN_SELCHANGE);
}

void OnDoubleClick(HWND hwnd, LPARAM lParam) {
  ListBox* lb = Find(hwnd);
  if (!lb) return;
  int i = ItemAt(*lb, (short)HIWORD(lParam));
  if (!Valid(*lb, i)) return;
  // The first click has usually selected the item already, so the selection change is reported
  // only if this click really altered it. No drag starts here, and the release that follows
  // therefore sends nothing.
  if (!IsMultiSel(hwnd) && SelectOne(hwnd, i)) NotifyIf(hwnd, LBN_SELCHANGE);
  if (Find(hwnd)) NotifyIf(hwnd, LBN_DBLCLK);
}

// ---------------------------------------------------------------------------
// Painting

HBRUSH CtlColor(HWND hwnd, HDC hdc) {
  HWND parent = GetParent(hwnd);
  HBRUSH br = 0;
  if (parent) br = (HBRUSH)SendMessage(parent, WM_CTLCOLOR, (WPARAM)hdc, MAKELPARAM(hwnd, CTLCOLOR_LISTBOX));
  if (!br) br = (HBRUSH)DefWindowProc(hwnd, WM_CTLCOLOR, (WPARAM)hdc, MAKELPARAM(hwnd, CTLCOLOR_LISTBOX));
  return br;
}

void OnPaint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hwnd, &ps);
  if (!hdc) return;
  HBRUSH br = CtlColor(hwnd, hdc);
  // Looked up after CtlColor, which has sent a message to the parent. BeginPaint must be matched
  // by EndPaint even if the control is gone.
  ListBox* lb = Find(hwnd);
  if (!lb) {
    EndPaint(hwnd, &ps);
    return;
  }
  RECT client;
  GetClientRect(hwnd, &client);
  FillRect(hdc, &client, br);
  HFONT oldFont = lb->font ? (HFONT)SelectObject(hdc, lb->font) : 0;
  bool enabled = IsWindowEnabled(hwnd) != 0;
  // Read after CtlColor, to pick up a colour the parent has set, and before the loop, which
  // overwrites the text colour for each row.
  COLORREF text = enabled ? GetTextColor(hdc) : GetSysColor(COLOR_GRAYTEXT);
  HBRUSH highlight = CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT));
  SetBkMode(hdc, TRANSPARENT);
  bool tabs = (Style(hwnd) & LBS_USETABSTOPS) != 0;
  // One row more than the whole ones, to draw a partly visible last row.
  int vis = VisibleItems(hwnd, *lb) + 1;
  for (int i = lb->top; i < Count(*lb) && i < lb->top + vis; ++i) {
    RECT r = ItemRect(hwnd, *lb, i);
    bool sel = IsSelected(hwnd, *lb, i);
    if (sel) FillRect(hdc, &r, highlight);
    SetTextColor(hdc, sel ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text);
    const std::string& s = lb->items[(size_t)i].text;
    if (tabs)
      TabbedTextOut(hdc, r.left + kTextMargin, r.top, s.data(), (int)s.size(), 0, nullptr, r.left + kTextMargin);
    else
      TextOut(hdc, r.left + kTextMargin, r.top, s.data(), (int)s.size());
  }
  // Drawn after all the rows, so that no row background covers it.
  if (lb->focused && Valid(*lb, lb->caret)) {
    RECT r = ItemRect(hwnd, *lb, lb->caret);
    DrawFocusRect(hdc, &r);
  }
  DeleteObject(highlight);
  // The control's font is taken out of the device context before the context is given back.
  if (oldFont) SelectObject(hdc, oldFont);
  EndPaint(hwnd, &ps);
}

// ---------------------------------------------------------------------------
// Size and font

void LoadMetrics(HWND hwnd, ListBox& lb) {
  HDC hdc = GetDC(hwnd);
  if (!hdc) return;
  HFONT old = lb.font ? (HFONT)SelectObject(hdc, lb.font) : 0;
  TEXTMETRIC tm{};
  GetTextMetrics(hdc, &tm);
  // At least 1, because VisibleItems, ItemAt and AdjustHeight divide by it. If no device context
  // is available, the previous height stays.
  lb.itemHeight = std::max(1, tm.tmHeight);
  if (old) SelectObject(hdc, old);
  ReleaseDC(hwnd, hdc);
}

// Without LBS_NOINTEGRALHEIGHT the box shrinks to show whole items only,
// measured from the height it was given: a new font (a dialog's, set after
// creation) sizes it afresh rather than shrinking what the old one left.
void AdjustHeight(HWND hwnd) {
  ListBox* lb = Find(hwnd);
  if (!lb || lb->adjusting || (Style(hwnd) & LBS_NOINTEGRALHEIGHT)) return;
  RECT c, w;
  GetClientRect(hwnd, &c);
  GetWindowRect(hwnd, &w);
  int frame = (w.bottom - w.top) - (c.bottom - c.top);
  // The client height that the requested size would give. For 105 asked and a frame of 2 it is
  // 103; with 16-pixel rows 7 are left over, and the window becomes 98 high with 6 whole rows.
  int h = lb->askedHeight - frame;
  // A box no taller than one row is left alone, as shrinking could leave it with no visible row.
  int extra = h > lb->itemHeight ? h % lb->itemHeight : 0;
  int height = lb->askedHeight - extra;
  if (height == w.bottom - w.top) return;
  lb->adjusting = true;
  SetWindowPos(hwnd, 0, 0, 0, w.right - w.left, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // The resize sends messages, so the control may no longer exist when the call returns.
  if ((lb = Find(hwnd))) lb->adjusting = false;
}

// Records the height the owner asked for. AdjustHeight measures from it each time, so repeated
// font changes do not shrink the box step by step.
void RememberHeight(HWND hwnd, ListBox& lb) {
  if (lb.adjusting) return;
  RECT w;
  GetWindowRect(hwnd, &w);
  lb.askedHeight = w.bottom - w.top;
}

// Only computes the new top; SetTop clamps it, repaints and moves the thumb. This is why SB_BOTTOM
// can simply pass the item count.
void OnVScroll(HWND hwnd, WPARAM code, LPARAM lParam) {
  ListBox* lb = Find(hwnd);
  if (!lb) return;
  int page = std::max(1, VisibleItems(hwnd, *lb) - 1);
  switch (code) {
    case SB_LINEUP: SetTop(hwnd, lb->top - 1); break;
    case SB_LINEDOWN: SetTop(hwnd, lb->top + 1); break;
    case SB_PAGEUP: SetTop(hwnd, lb->top - page); break;
    case SB_PAGEDOWN: SetTop(hwnd, lb->top + page); break;
    case SB_TOP: SetTop(hwnd, 0); break;
    case SB_BOTTOM: SetTop(hwnd, Count(*lb)); break;
    case SB_THUMBTRACK:
    // The thumb position arrives in the low word of lParam; the code alone is in wParam.
    case SB_THUMBPOSITION: SetTop(hwnd, (short)LOWORD(lParam)); break;
  }
}

// ---------------------------------------------------------------------------
// Messages

LRESULT OnSelectionMessage(HWND hwnd, ListBox& lb, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Sign-extended, so that 0xFFFF arrives as -1.
  int index = (short)wParam;
  switch (msg) {
    case LB_SETCURSEL:
      if (IsMultiSel(hwnd)) return LB_ERR;
      if (index == -1) {
        SelectOne(hwnd, -1);
        return LB_ERR;  // as in Windows: clearing reports LB_ERR
      }
      if (!Valid(lb, index)) return LB_ERR;
      SelectOne(hwnd, index);
      ShowItem(hwnd, index);
      return index;
    case LB_GETCURSEL:
      // With multiple selection there is no single current item, and the caret index is returned
      // instead.
      if (IsMultiSel(hwnd)) return Count(lb) ? lb.caret : LB_ERR;
      return lb.cur;
    case LB_SETSEL: {
      if (!IsMultiSel(hwnd)) return LB_ERR;
      // Here the index is in lParam, and wParam says whether to select or deselect. An index of -1
      // applies to all items and leaves the caret alone.
      int i = (int)(short)LOWORD(lParam);
      if (i == -1) {
        for (int k = 0; k < Count(lb); ++k) SetItemSel(hwnd, lb, k, wParam != 0);
        return 0;
      }
      if (!Valid(lb, i)) return LB_ERR;
      SetItemSel(hwnd, lb, i, wParam != 0);
      MoveCaret(hwnd, lb, i);
      return 0;
    }
    case LB_GETSEL:
      if (!Valid(lb, index)) return LB_ERR;
      return IsSelected(hwnd, lb, index) ? 1 : 0;
    case LB_GETSELCOUNT: {
      if (!IsMultiSel(hwnd)) return LB_ERR;
      int n = 0;
      for (const Item& it : lb.items) n += it.selected;
      return n;
    }
    case LB_GETSELITEMS: {
      if (!IsMultiSel(hwnd)) return LB_ERR;
      int* out = (int*)lParam;
      int n = 0;
      // wParam is the capacity of the caller's array; the result is the number of indexes written,
      // in ascending order, and 0 for a null array.
      for (int k = 0; k < Count(lb) && n < (int)wParam && out; ++k)
        if (lb.items[(size_t)k].selected) out[n++] = k;
      return n;
    }
    case LB_SELITEMRANGE: {
      if (!IsMultiSel(hwnd)) return LB_ERR;
      int a = LOWORD(lParam), b = HIWORD(lParam);
      // The two ends may come in either order, and the part beyond the last item is ignored.
      for (int k = std::min(a, b); k <= std::max(a, b) && k < Count(lb); ++k) SetItemSel(hwnd, lb, k, wParam != 0);
      return 0;
    }
    case LB_SETCARETINDEX:
      if (!Valid(lb, index)) return LB_ERR;
      MoveCaret(hwnd, lb, index);
      ShowItem(hwnd, index);
      return 0;
    case LB_GETCARETINDEX: return Count(lb) ? lb.caret : LB_ERR;
  }
  return LB_ERR;
}

LRESULT CALLBACK ListBoxWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    // The state must exist before the default handling, since later messages find the control
    // through this map. It lives until WM_NCDESTROY.
    w16::State<ListBoxes>().map[hwnd] = std::make_unique<ListBox>();
    return DefWindowProc(hwnd, msg, wParam, lParam);
  }
  ListBox* lb = Find(hwnd);
  if (!lb) return DefWindowProc(hwnd, msg, wParam, lParam);
  int index = (short)wParam;
  switch (msg) {
    case WM_CREATE:
      if (Style(hwnd) & LBS_MULTICOLUMN) W16_FIXME("LISTBOX", "LBS_MULTICOLUMN: the items are shown in one column");
      lb->hasVBar = (Style(hwnd) & WS_VSCROLL) != 0;
      // The order matters: the requested height and the row height must both be known before
      // AdjustHeight can round to whole rows.
      RememberHeight(hwnd, *lb);
      LoadMetrics(hwnd, *lb);
      AdjustHeight(hwnd);
      if ((lb = Find(hwnd))) UpdateScrollBar(hwnd, *lb);
      return 0;
    // Frees the state, so lb must not be used after the erase; any message still to come goes to
    // the default procedure.
    case WM_NCDESTROY: w16::State<ListBoxes>().map.erase(hwnd); return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_PAINT: OnPaint(hwnd); return 0;
    case WM_ERASEBKGND: return 1;  // the paint fills the background with the WM_CTLCOLOR brush
    case WM_SIZE:
      RememberHeight(hwnd, *lb);
      Changed(hwnd);
      return 0;
    case WM_SETFONT:
      lb->font = (HFONT)wParam;
      // The row height follows from the new font, the window height from the row height, and the
      // scroll range from both, so the three steps must run in this order.
      LoadMetrics(hwnd, *lb);
      AdjustHeight(hwnd);
      Changed(hwnd);
      return 0;
    case WM_GETFONT: return (LRESULT)lb->font;
    case WM_SETFOCUS:
      lb->focused = true;
      InvalidateItem(hwnd, *lb, lb->caret);
      Notify(hwnd, LBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      lb->focused = false;
      // Losing the focus during a drag ends it without LBN_SELCHANGE.
      if (lb->tracking) {
        lb->tracking = false;
        if (GetCapture() == hwnd) ReleaseCapture();
      }
      // Removes the focus rectangle. It has to come before Notify, after which lb may no longer be
      // valid.
      InvalidateItem(hwnd, *lb, lb->caret);
      Notify(hwnd, LBN_KILLFOCUS);
      return 0;
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case WM_SETREDRAW:
      DefWindowProc(hwnd, msg, wParam, lParam);
      if (wParam) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    // Keeps the dialog manager from using arrow keys and characters for its own navigation.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN: OnKeyDown(hwnd, wParam); return 0;
    case WM_CHAR: OnChar(hwnd, wParam); return 0;
    case WM_LBUTTONDOWN: OnButtonDown(hwnd, wParam, lParam); return 0;
    case WM_LBUTTONDBLCLK: OnDoubleClick(hwnd, lParam); return 0;
    case WM_MOUSEMOVE: OnMouseMove(hwnd, wParam, lParam); return 0;
    case WM_LBUTTONUP: OnButtonUp(hwnd); return 0;
    case WM_CANCELMODE:
      if (lb->tracking) {
        lb->tracking = false;
        if (GetCapture() == hwnd) ReleaseCapture();
      }
      return 0;
    case WM_VSCROLL: OnVScroll(hwnd, wParam, lParam); return 0;

    case LB_ADDSTRING: {
      // -1 makes Insert append. Sorting needs text to compare, so LBS_SORT has no effect on a list
      // that stores only values.
      int at = (Style(hwnd) & LBS_SORT) && KeepsStrings(hwnd) ? SortedIndex(*lb, ItemString(hwnd, lParam)) : -1;
      return Insert(hwnd, at, lParam);
    }
    // Puts the item exactly at index, even with LBS_SORT; -1 appends.
    case LB_INSERTSTRING: return Insert(hwnd, index, lParam);
    case LB_DELETESTRING: return Delete(hwnd, index);
    case LB_RESETCONTENT: Reset(hwnd); return 0;
    case LB_GETCOUNT: return Count(*lb);
    case LB_GETTEXT: {
      if (!Valid(*lb, index) || !lParam) return LB_ERR;
      const Item& it = lb->items[(size_t)index];
      if (!KeepsStrings(hwnd)) {
        // Without stored strings the caller's buffer receives the item's 32-bit value instead of
        // text, and the returned length is 4.
        DWORD data = (DWORD)it.data;
        std::memcpy((void*)lParam, &data, sizeof data);
        return (LRESULT)sizeof data;
      }
      // Copies the terminating zero as well, so the buffer needs one byte more than LB_GETTEXTLEN
      // reports; the returned length leaves it out.
      std::memcpy((char*)lParam, it.text.c_str(), it.text.size() + 1);
      return (LRESULT)it.text.size();
    }
    case LB_GETTEXTLEN:
      if (!Valid(*lb, index)) return LB_ERR;
      return KeepsStrings(hwnd) ? (LRESULT)lb->items[(size_t)index].text.size() : (LRESULT)sizeof(DWORD);
    case LB_FINDSTRING: return FindString(*lb, index, (const char*)lParam, false);
    case LB_FINDSTRINGEXACT: return FindString(*lb, index, (const char*)lParam, true);
    case LB_SELECTSTRING: {
      LRESULT i = FindString(*lb, index, (const char*)lParam, false);
      if (i < 0) return LB_ERR;
      if (IsMultiSel(hwnd)) {
        // In the multiple styles the match is added to the selection, and items already selected
        // stay so.
        SetItemSel(hwnd, *lb, (int)i, true);
        MoveCaret(hwnd, *lb, (int)i);
      } else {
        SelectOne(hwnd, (int)i);
      }
      ShowItem(hwnd, (int)i);
      return i;
    }
    case LB_SETTOPINDEX:
      if (!Valid(*lb, index)) return LB_ERR;
      // SetTop may stop earlier than asked: with 10 items and 6 visible, index 8 gives top 4.
      SetTop(hwnd, index);
      return 0;
    case LB_GETTOPINDEX: return lb->top;
    case LB_GETITEMDATA:
      if (!Valid(*lb, index)) return LB_ERR;
      return lb->items[(size_t)index].data;
    case LB_SETITEMDATA:
      if (!Valid(*lb, index)) return LB_ERR;
      // In a list without strings this replaces the item's value itself, which LB_GETTEXT also
      // returns.
      lb->items[(size_t)index].data = lParam;
      return 0;
    case LB_GETITEMRECT:
      if (!Valid(*lb, index) || !lParam) return LB_ERR;
      *(RECT*)lParam = ItemRect(hwnd, *lb, index);
      return 1;
    case LB_GETITEMHEIGHT: return lb->itemHeight;
    case LB_SETITEMHEIGHT:
      // Zero is refused because the row height is used as a divisor.
      if (LOWORD(lParam) == 0 || LOWORD(lParam) > 255) return LB_ERR;
      lb->itemHeight = LOWORD(lParam);
      Changed(hwnd);
      return 0;
    case LB_SETHORIZONTALEXTENT: lb->horizontalExtent = (int)wParam; return 0;
    case LB_GETHORIZONTALEXTENT: return lb->horizontalExtent;
    case LB_DIR: return w16::FillDirList(hwnd, (const char*)lParam, wParam);
    case LB_SETCURSEL:
    case LB_GETCURSEL:
    case LB_SETSEL:
    case LB_GETSEL:
    case LB_GETSELCOUNT:
    case LB_GETSELITEMS:
    case LB_SELITEMRANGE:
    case LB_SETCARETINDEX:
    case LB_GETCARETINDEX: return OnSelectionMessage(hwnd, *lb, msg, wParam, lParam);
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

// Has to run before the first list box is created. CS_DBLCLKS is needed for OnDoubleClick: without
// it the second press would arrive as another WM_LBUTTONDOWN. CS_GLOBALCLASS makes the class
// available to every module.
void RegisterListBoxClass() {
  WNDCLASS wc{};
  wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
  wc.lpfnWndProc = ListBoxWndProc;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.lpszClassName = "LISTBOX";
  RegisterClass(&wc);
}

}  // namespace w16::user
