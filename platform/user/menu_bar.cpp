// Menu layout and drawing in the Windows 3.1 look: the bar (white band,
// items side by side in the system font, wrapping onto more lines when the
// window is narrow, an MF_HELP item and those after it flush right, a black
// line below), and pop-ups (a black frame with a shadow, a check-mark
// column, the accelerator texts after a tab lined up on the left of a
// column of their own, separators as a line, grayed items in gray, the
// highlighted item inverted in the highlight colours, an arrow after a
// nested pop-up).
#include <windows.h>

#include <algorithm>

#include "base/context.h"
#include "menu_internal.h"
#include "user_state.h"

namespace w16::user::menu {

namespace {

constexpr int kBarPad = 8;        // blank on each side of a bar item's text
constexpr int kCheckColumn = 16;  // before the text of a pop-up item
constexpr int kRightColumn = 16;  // after it (the nested pop-up arrow)
constexpr int kAccelGap = 16;     // between the text and its accelerator text
constexpr int kShadow = 2;
constexpr const char* kPopupClass = "#32768";
constexpr UINT kRelayoutTimer = 0xFE10;

// A memory DC with the system font, for measuring.
struct MeasureDC {
  HDC hdc;
  HGDIOBJ old;
  MeasureDC() : hdc(CreateCompatibleDC(0)), old(SelectObject(hdc, GetStockObject(SYSTEM_FONT))) {}
  ~MeasureDC() {
    SelectObject(hdc, old);
    DeleteDC(hdc);
  }
  int Width(const std::string& text) const {
    RECT r{0, 0, 0, 0};
    if (text.empty()) return 0;
    DrawText(hdc, text.c_str(), (int)text.size(), &r, DT_CALCRECT | DT_SINGLELINE);
    return r.right - r.left;
  }
  int Height() const {
    TEXTMETRIC tm{};
    GetTextMetrics(hdc, &tm);
    return tm.tmHeight;
  }
};

void SplitTab(const std::string& text, std::string& left, std::string& right) {
  size_t tab = text.find('\t');
  left = text.substr(0, tab);
  right = tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

int BarItemHeight() { return GetSystemMetrics(SM_CYMENU); }

int PopupItemHeight(const MeasureDC& dc) { return std::max(dc.Height(), 14) + 2; }

// Lays out the bar items from (left, top) in rows `width` wide; returns
// the number of rows.
int LayoutBarItems(Menu* m, int left, int top, int width) {
  MeasureDC dc;
  const int h = BarItemHeight();
  int x = left, row = 0;
  size_t rowStart = 0;
  size_t help = m->items.size();
  for (size_t i = 0; i < m->items.size(); ++i) {
    Item& it = m->items[i];
    std::string text, accel;
    SplitTab(it.text, text, accel);
    int w = dc.Width(text) + 2 * kBarPad;
    bool newRow = (it.flags & (MF_MENUBARBREAK | MF_MENUBREAK)) && i > rowStart;
    if (!newRow && x > left && x + w > left + width) newRow = true;
    if (newRow) {
      ++row;
      x = left;
      rowStart = i;
      if (help < i) help = m->items.size();  // the flush-right group is on the last row only
    }
    it.rect = RECT{x, top + row * h, x + w, top + (row + 1) * h};
    x += w;
    if ((it.flags & MF_HELP) && help == m->items.size()) help = i;
  }
  if (help < m->items.size()) {
    int shift = left + width - m->items.back().rect.right;
    if (shift > 0)
      for (size_t i = help; i < m->items.size(); ++i) OffsetRect(&m->items[i].rect, shift, 0);
  }
  return row + 1;
}

void DrawMenuText(HDC hdc, const std::string& text, RECT r, UINT format, int colorIndex) {
  if (text.empty()) return;
  SetTextColor(hdc, US().painting.sysColors[colorIndex]);
  DrawText(hdc, text.c_str(), (int)text.size(), &r, format | DT_SINGLELINE | DT_VCENTER);
}

void DrawCheck(HDC hdc, const RECT& r, int colorIndex) {
  // A tick: down three steps, then up six, two pixels thick.
  int x = r.left + 3, y = (r.top + r.bottom) / 2 - 1;
  for (int i = 0; i < 9; ++i) {
    int cy = i < 3 ? y + i : y + 4 - i;
    RECT dot{x + i, cy, x + i + 1, cy + 2};
    FillSys(hdc, dot, colorIndex);
  }
}

void PaintPopup(HWND hwnd, HDC hdc) {
  Menu* m = Get(PopupWindowMenu(hwnd));
  if (!m) return;
  HGDIOBJ oldFont = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
  int oldMode = SetBkMode(hdc, TRANSPARENT);
  RECT box{0, 0, m->width, m->height};
  FillSys(hdc, box, COLOR_MENU);
  FrameRect(hdc, &box, SysColorBrush(COLOR_WINDOWFRAME));
  RECT right{m->width, kShadow, m->width + kShadow, m->height + kShadow};
  RECT bottom{kShadow, m->height, m->width, m->height + kShadow};
  FillSys(hdc, right, COLOR_BTNSHADOW);
  FillSys(hdc, bottom, COLOR_BTNSHADOW);
  for (const Item& it : m->items) {
    RECT r = it.rect;
    if (it.flags & MF_SEPARATOR) {
      int y = (r.top + r.bottom) / 2;
      RECT line{r.left, y, r.right, y + 1};
      FillSys(hdc, line, COLOR_MENUTEXT);
      continue;
    }
    bool hilite = (it.flags & MF_HILITE) != 0;
    if (hilite) FillSys(hdc, r, COLOR_HIGHLIGHT);
    int color = (it.flags & MF_GRAYED) ? COLOR_GRAYTEXT : hilite ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT;
    if (it.flags & MF_CHECKED) DrawCheck(hdc, RECT{r.left, r.top, r.left + kCheckColumn, r.bottom}, color);
    std::string text, accel;
    SplitTab(it.text, text, accel);
    RECT t{r.left + kCheckColumn, r.top, r.right - kRightColumn, r.bottom};
    DrawMenuText(hdc, text, t, DT_LEFT, color);
    t.left = r.left + m->accelLeft;
    DrawMenuText(hdc, accel, t, DT_LEFT, color);
    if (it.flags & MF_POPUP) DrawArrow(hdc, RECT{r.right - kRightColumn, r.top, r.right, r.bottom}, kArrowRight, color);
  }
  SetBkMode(hdc, oldMode);
  SelectObject(hdc, oldFont);
}

LRESULT CALLBACK PopupProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      PaintPopup(hwnd, hdc);
      EndPaint(hwnd, &ps);
      return 0;
    }
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

void RegisterPopupClass() {
  WNDCLASS wc{};
  if (GetClassInfo(0, kPopupClass, &wc)) return;
  wc.style = CS_SAVEBITS;
  wc.lpfnWndProc = PopupProc;
  wc.cbWndExtra = 2;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.lpszClassName = kPopupClass;
  RegisterClass(&wc);
}

}  // namespace

int LayoutBar(HWND hwnd) {
  Window* w = Win(hwnd);
  Menu* m = w ? Get(w->menu) : nullptr;
  if (!m) return 0;
  RECT bar = BarRect(hwnd);
  m->rows = LayoutBarItems(m, bar.left, bar.top, bar.right - bar.left);
  return m->rows * BarItemHeight() + 1;
}

RECT BarRect(HWND hwnd) {
  Window* w = Win(hwnd);
  if (!w) return RECT{0, 0, 0, 0};
  int f = FrameWidth(w);
  RECT c = CaptionRect(w);
  int top = IsRectEmpty(&c) ? f : c.bottom + 1;
  int width = w->wr.right - w->wr.left;
  Menu* m = Get(w->menu);
  int rows = m ? std::max(1, m->rows) : 1;
  return RECT{f, top, width - f, top + rows * BarItemHeight()};
}

void DrawBar(HWND hwnd, HDC hdc, const RECT& bar) {
  Window* w = Win(hwnd);
  Menu* m = w ? Get(w->menu) : nullptr;
  FillSys(hdc, bar, COLOR_MENU);
  RECT line{bar.left, bar.bottom, bar.right, bar.bottom + 1};
  FillSys(hdc, line, COLOR_WINDOWFRAME);
  if (!m) return;
  LayoutBarItems(m, bar.left, bar.top, bar.right - bar.left);
  RECT wr = ScreenWindowRect(w), cr = ScreenClientRect(w);
  if (cr.top - wr.top != bar.bottom + 1 && m->relaidWidth != bar.right - bar.left) {
    m->relaidWidth = bar.right - bar.left;
    // The window's new width changed the number of rows after its client
    // area was worked out (that happens before the window takes its new
    // rectangle): work it out again once this drawing is done.
    AddInternalTimer(
        hwnd, kRelayoutTimer, 0,
        [hwnd] {
          RemoveInternalTimer(hwnd, kRelayoutTimer);
          if (Window* ww = Win(hwnd))
            SetWindowPosImpl(ww, 0, 0, 0, 0, 0,
                             SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        },
        false);
  }
  HGDIOBJ oldFont = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
  int oldMode = SetBkMode(hdc, TRANSPARENT);
  for (const Item& it : m->items) {
    RECT r = it.rect;
    IntersectRect(&r, &r, &bar);
    if (IsRectEmpty(&r) || (it.flags & MF_SEPARATOR)) continue;
    bool hilite = (it.flags & MF_HILITE) != 0;
    if (hilite) FillSys(hdc, r, COLOR_HIGHLIGHT);
    int color = (it.flags & MF_GRAYED) ? COLOR_GRAYTEXT : hilite ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT;
    std::string text, accel;
    SplitTab(it.text, text, accel);
    DrawMenuText(hdc, text, r, DT_CENTER, color);
  }
  SetBkMode(hdc, oldMode);
  SelectObject(hdc, oldFont);
}

void RedrawBar(HWND hwnd) {
  Window* w = Win(hwnd);
  if (w && ReallyVisible(w)) DrawNonClient(w);
}

void LayoutPopup(Menu* m) {
  MeasureDC dc;
  const int itemH = PopupItemHeight(dc);
  int textW = 0, accelW = 0;
  for (const Item& it : m->items) {
    if (it.flags & MF_SEPARATOR) continue;
    std::string text, accel;
    SplitTab(it.text, text, accel);
    textW = std::max(textW, dc.Width(text));
    accelW = std::max(accelW, dc.Width(accel));
  }
  int inner = kCheckColumn + textW + (accelW ? kAccelGap + accelW : 0) + kRightColumn;
  m->accelLeft = kCheckColumn + textW + kAccelGap;
  int y = 1;
  for (Item& it : m->items) {
    int h = (it.flags & MF_SEPARATOR) ? itemH / 2 : itemH;
    it.rect = RECT{1, y, 1 + inner, y + h};
    y += h;
  }
  m->width = inner + 2;
  m->height = y + 1;
}

HWND ShowPopupWindow(HMENU hm, int x, int y, int avoid, HWND owner) {
  Menu* m = Get(hm);
  if (!m) return 0;
  RegisterPopupClass();
  LayoutPopup(m);
  const Options& o = Ctx().options();
  int W = m->width + kShadow, H = m->height + kShadow;
  if (x + W > o.screenWidth) x = o.screenWidth - W;
  if (x < 0) x = 0;
  if (y + H > o.screenHeight) y = y - avoid - H >= 0 ? y - avoid - H : std::max(0, o.screenHeight - H);
  HWND h = CreateWindowEx(0, kPopupClass, "", WS_POPUP, x, y, W, H, owner, 0, 0, nullptr);
  if (!h) return 0;
  SetWindowWord(h, 0, hm);
  ShowWindow(h, SW_SHOWNOACTIVATE);
  UpdateWindow(h);
  return h;
}

void RedrawPopup(HWND popupWindow) {
  if (!IsWindowVisible(popupWindow)) return;
  HDC hdc = GetDC(popupWindow);
  if (!hdc) return;
  PaintPopup(popupWindow, hdc);
  ReleaseDC(popupWindow, hdc);
}

HMENU PopupWindowMenu(HWND popupWindow) { return IsWindow(popupWindow) ? GetWindowWord(popupWindow, 0) : 0; }

}  // namespace w16::user::menu
