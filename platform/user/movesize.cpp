// Moving and sizing a window from its system menu (SC_MOVE, SC_SIZE), and
// the titles of minimized windows.
//
// Move and Size show the window's outline (an inverted frame on the screen)
// and let the arrow keys move it, 8 pixels a press: for Move the whole
// outline, for Size one edge per direction, the first press of a direction
// choosing which edge (Left the left edge, Right the right one, Up the top,
// Down the bottom) and the next presses moving it. The mouse moves the
// outline too. Enter or a mouse press puts the window where the outline is;
// Escape leaves it where it was. Sizes keep within the window's tracking
// limits (WM_GETMINMAXINFO).
//
// A minimized top-level window shows as its icon with its title in a small
// band below it, on the desktop; a double click on the icon or the title
// restores the window.
#include <windows.h>

#include <algorithm>

#include "base/context.h"
#include "menu_internal.h"
#include "user_state.h"

namespace w16::user::menu {

namespace {

constexpr int kStep = 8;
constexpr const char* kTitleClass = "#32772";

struct Outline {
  gdi::Region touched;  // every strip drawn, repainted at the end
  int thickness = 4;

  void Xor(const RECT& r) {
    HDC hdc = GetDC(0);
    if (!hdc) return;
    int t = std::min({thickness, (int)(r.right - r.left) / 2, (int)(r.bottom - r.top) / 2});
    if (t <= 0) {
      ReleaseDC(0, hdc);
      return;
    }
    RECT strips[4] = {
        {r.left, r.top, r.right, r.top + t},
        {r.left, r.bottom - t, r.right, r.bottom},
        {r.left, r.top + t, r.left + t, r.bottom - t},
        {r.right - t, r.top + t, r.right, r.bottom - t},
    };
    for (const RECT& s : strips) {
      PatBlt(hdc, s.left, s.top, s.right - s.left, s.bottom - s.top, DSTINVERT);
      touched.unite(s);
    }
    ReleaseDC(0, hdc);
  }
};

struct MoveSize {
  HWND hwnd = 0;
  bool sizing = false;
  RECT r{};
  int horz = 0, vert = 0;  // the edges being sized: -1 left/top, 1 right/bottom, 0 none yet
  POINT mouse{0, 0};
  bool done = false, accepted = false;
  Outline outline;
};

void Clamp(MoveSize& ms, RECT& r) {
  Window* w = Win(ms.hwnd);
  if (!w || !ms.sizing) return;
  MINMAXINFO mmi;
  GetMinMaxInfo(w, mmi);
  int minW = mmi.ptMinTrackSize.x, maxW = std::max(minW, (int)mmi.ptMaxTrackSize.x);
  int minH = mmi.ptMinTrackSize.y, maxH = std::max(minH, (int)mmi.ptMaxTrackSize.y);
  int cw = std::clamp((int)(r.right - r.left), minW, maxW), ch = std::clamp((int)(r.bottom - r.top), minH, maxH);
  if (ms.horz < 0)
    r.left = r.right - cw;
  else
    r.right = r.left + cw;
  if (ms.vert < 0)
    r.top = r.bottom - ch;
  else
    r.bottom = r.top + ch;
}

void MoveOutline(MoveSize& ms, int dx, int dy) {
  RECT r = ms.r;
  if (!ms.sizing) {
    OffsetRect(&r, dx, dy);
  } else {
    if (ms.horz < 0) r.left += dx;
    if (ms.horz > 0) r.right += dx;
    if (ms.vert < 0) r.top += dy;
    if (ms.vert > 0) r.bottom += dy;
    Clamp(ms, r);
  }
  if (EqualRect(&r, &ms.r)) return;
  ms.outline.Xor(ms.r);
  ms.r = r;
  ms.outline.Xor(ms.r);
}

void OnArrow(MoveSize& ms, UINT vk) {
  int dx = vk == VK_LEFT ? -kStep : vk == VK_RIGHT ? kStep : 0;
  int dy = vk == VK_UP ? -kStep : vk == VK_DOWN ? kStep : 0;
  if (ms.sizing) {
    // The first press of a direction picks the edge.
    if (dx && !ms.horz) {
      ms.horz = dx < 0 ? -1 : 1;
      return;
    }
    if (dy && !ms.vert) {
      ms.vert = dy < 0 ? -1 : 1;
      return;
    }
  }
  MoveOutline(ms, dx, dy);
}

bool Filter(MoveSize& ms, MSG& m) {
  switch (m.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      switch (m.wParam) {
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN: OnArrow(ms, m.wParam); break;
        case VK_RETURN: ms.accepted = ms.done = true; break;
        case VK_ESCAPE: ms.done = true; break;
      }
      return true;
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_CHAR:
    case WM_SYSCHAR: return true;
    case WM_MOUSEMOVE:
      MoveOutline(ms, m.pt.x - ms.mouse.x, m.pt.y - ms.mouse.y);
      ms.mouse = m.pt;
      return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: ms.accepted = ms.done = true; return true;
  }
  return m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST;
}

constexpr int kTitlePad = 3;  // blank on each side of an icon title's text

// The icon titles' font: 8-point "Helv".
HFONT IconTitleFont() {
  return CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH | FF_SWISS, "Helv");
}

LRESULT CALLBACK TitleProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND icon = GetWindow(hwnd, GW_OWNER);
  switch (msg) {
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_ACTIVATE:
      // The title is never the active window: its icon is.
      if (LOWORD(wParam) != WA_INACTIVE && icon) PostMessage(hwnd, WM_USER, 0, 0);
      return 0;
    case WM_USER:
      if (icon && GetActiveWindow() == hwnd) SetActiveWindow(icon);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (icon) Send(icon, WM_SYSCOMMAND, SC_RESTORE, 0);
      return 0;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      RECT r;
      GetClientRect(hwnd, &r);
      bool active = icon && GetActiveWindow() == icon;
      FillSys(hdc, r, active ? COLOR_ACTIVECAPTION : COLOR_BACKGROUND);
      char text[256] = "";
      int n = icon ? GetWindowText(icon, text, sizeof text) : 0;
      HFONT font = IconTitleFont();
      HGDIOBJ oldFont = SelectObject(hdc, font);
      SetBkMode(hdc, TRANSPARENT);
      SetTextColor(hdc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_WINDOWTEXT));
      InflateRect(&r, -kTitlePad, 0);
      r.top += 1;
      DrawText(hdc, text, n, &r, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
      SelectObject(hdc, oldFont);
      DeleteObject(font);
      EndPaint(hwnd, &ps);
      return 0;
    }
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Where the title of the minimized window `w` goes: centred below the
// icon, wrapped to the icon spacing, and kept on the screen.
RECT TitleRect(Window* w) {
  char text[256] = "";
  int n = GetWindowText(w->hwnd, text, sizeof text);
  HDC dc = CreateCompatibleDC(0);
  HFONT font = IconTitleFont();
  HGDIOBJ old = SelectObject(dc, font);
  RECT t{0, 0, GetSystemMetrics(SM_CXICONSPACING) - 2 * kTitlePad, 0};
  DrawText(dc, text, n, &t, DT_CALCRECT | DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
  SelectObject(dc, old);
  DeleteObject(font);
  DeleteDC(dc);
  int width = t.right + 2 * kTitlePad, height = t.bottom + 2;
  int left = (w->wr.left + w->wr.right) / 2 - width / 2, top = w->wr.bottom + 2;
  // The icon row leaves room for two lines; more are cut at the screen's
  // edge rather than drawn over the icon.
  left = std::clamp(left, 0, std::max(0, GetSystemMetrics(SM_CXSCREEN) - width));
  height = std::max(1, std::min(height, GetSystemMetrics(SM_CYSCREEN) - top));
  return RECT{left, top, left + width, top + height};
}

}  // namespace

LRESULT MoveSizeCommand(HWND hwnd, WPARAM cmd, LPARAM) {
  Window* w = Win(hwnd);
  if (!w || !IsTopLevel(w) || !ReallyVisible(w)) return 0;
  bool sizing = (cmd & 0xFFF0) == SC_SIZE;
  DWORD st = w->style;
  if (st & WS_MAXIMIZE) return 0;
  if (sizing && (!(st & WS_THICKFRAME) || (st & WS_MINIMIZE))) return 0;
  MoveSize ms;
  ms.hwnd = hwnd;
  ms.sizing = sizing;
  ms.r = w->wr;
  ms.mouse = US().input.cursorPos;
  ms.outline.thickness = GetSystemMetrics(SM_CXFRAME);
  SetCapture(hwnd);
  SetCursor(LoadCursor(0, IDC_SIZE));
  ms.outline.Xor(ms.r);
  RunModalLoop(hwnd, ms.done, [&ms](MSG& m) { return Filter(ms, m); });
  ms.outline.Xor(ms.r);
  if (GetCapture() == hwnd) ReleaseCapture();
  // Inverting twice gives the pixels back but not what the screen text
  // knew of them: what lay under the outline is painted again.
  InvalidateScreen(ms.outline.touched);
  if (!ms.accepted || !(w = Win(hwnd))) return 0;
  RECT r = ms.r;
  if (w->style & WS_MINIMIZE) {
    SetWindowPos(hwnd, 0, r.left, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if ((w = Win(hwnd))) w->iconPos = POINT{w->wr.left, w->wr.top};
  } else {
    SetWindowPos(hwnd, 0, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | (sizing ? 0 : SWP_NOSIZE));
  }
  return 0;
}

void SyncIconTitle(HWND hwnd) {
  MenuState& s = MS();
  Window* w = Win(hwnd);
  if (s.syncingTitles || !w || !IsTopLevel(w) || (w->cls && w->cls->name == kTitleClass)) return;
  s.syncingTitles = true;
  bool want = (w->style & WS_MINIMIZE) && ReallyVisible(w) && !w->destroying;
  auto it = s.iconTitles.find(hwnd);
  HWND title = it != s.iconTitles.end() && IsWindow(it->second) ? it->second : 0;
  if (!want) {
    if (title) DestroyWindow(title);
    s.iconTitles.erase(hwnd);
  } else {
    RECT r = TitleRect(w);
    if (!title) {
      WNDCLASS wc{};
      if (!GetClassInfo(0, kTitleClass, &wc)) {
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = TitleProc;
        wc.hCursor = LoadCursor(0, IDC_ARROW);
        wc.lpszClassName = kTitleClass;
        RegisterClass(&wc);
      }
      title = CreateWindowEx(0, kTitleClass, "", WS_POPUP, r.left, r.top, r.right - r.left, r.bottom - r.top, hwnd, 0,
                             0, nullptr);
      if (title) {
        s.iconTitles[hwnd] = title;
        SetWindowPos(title, hwnd, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
      }
    } else {
      SetWindowPos(title, 0, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
      InvalidateRect(title, nullptr, TRUE);
    }
  }
  s.syncingTitles = false;
}

}  // namespace w16::user::menu
