// The non-client area in the Windows 3.1 look: borders and frames, the
// caption with its system-menu box and minimize and maximize boxes, the
// menu bar band; hit-testing; moving and sizing with the mouse; the basic
// system commands.
#include <windows.h>

#include <algorithm>

#include "base/context.h"
#include "base/trace.h"
#include "menu_internal.h"
#include "user_state.h"

namespace w16::user {

namespace {

// Works out where the frame, caption, boxes and menu band of a window lie from its style bits and
// rectangle, and lets drawing, hit-testing and the client size share that geometry. FrameWidth,
// CaptionRect, MenuBarRect and Boxes are the common base, so a change there moves the picture and
// the mouse zones together. A press goes from NcHitTest through NcLButtonDown to a tracker kept in
// US().input.tracker, whose callbacks move or size the window or send WM_SYSCOMMAND, which
// SysCommand carries out. The trackers hold the HWND and look the window up at each event, since
// it may be destroyed in between.
constexpr int kBar = 18;  // caption bar height and caption box width (SM_CYSIZE)

COLORREF Sys(int i) { return US().painting.sysColors[i]; }

// The right and bottom coordinates are exclusive, so a line one pixel thick needs x1 = x0 + 1 or
// y1 = y0 + 1; equal coordinates draw nothing, because FillSys skips empty rectangles.
void Line(HDC hdc, int x0, int y0, int x1, int y1, int colorIndex) {
  RECT r{x0, y0, x1, y1};
  FillSys(hdc, r, colorIndex);
}

bool HasThickFrame(const Window* w) { return (w->style & WS_THICKFRAME) != 0; }

// WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so the comparison accepts a dialog frame
// without the border bit. A captioned window therefore gets the dialog frame only through
// WS_EX_DLGMODALFRAME, and a thick frame wins over both.
bool HasDlgFrame(const Window* w) {
  return !HasThickFrame(w) && ((w->exStyle & WS_EX_DLGMODALFRAME) || (w->style & WS_CAPTION) == WS_DLGFRAME);
}

struct CaptionBoxes {
  RECT sys{}, min{}, max{}, text{};
  bool hasSys = false, hasMin = false, hasMax = false;
};

// Places the boxes from the outside in, each followed by a one-pixel gap where DrawCaption puts
// the separator. A caption from x = 4 to 196 with all three boxes gives the system box 4..22,
// maximize 178..196, minimize 159..177 and text 23..158.
CaptionBoxes Boxes(const Window* w) {
  CaptionBoxes b;
  RECT c = CaptionRect(w);
  b.text = c;
  if (IsRectEmpty(&c)) return b;
  if (w->style & WS_SYSMENU) {
    b.hasSys = true;
    b.sys = RECT{c.left, c.top, c.left + kBar, c.bottom};
    b.text.left = b.sys.right + 1;
  }
  int right = c.right;
  if (w->style & WS_MAXIMIZEBOX) {
    b.hasMax = true;
    b.max = RECT{right - kBar, c.top, right, c.bottom};
    right -= kBar + 1;
  }
  if (w->style & WS_MINIMIZEBOX) {
    b.hasMin = true;
    b.min = RECT{right - kBar, c.top, right, c.bottom};
    right -= kBar + 1;
  }
  // In a very narrow caption the boxes meet; the text rectangle then becomes empty instead of
  // inverted, and DrawCaption leaves the text out.
  b.text.right = std::max(b.text.left, right);
  return b;
}

// Expects a point that already lies on the frame, as NcHitTest ensures; the last return takes
// whatever is left as the right edge. Corners reach along the edges by the caption metric: with a
// corner of 20 and W = 200, x = 185 on the top edge gives HTTOPRIGHT.
int SizingHit(const Window* w, int x, int y, int W, int H) {
  const int corner = GetSystemMetrics(SM_CYCAPTION);
  bool left = x < corner, right = x >= W - corner, top = y < corner, bottom = y >= H - corner;
  int f = FrameWidth(w);
  if (y < f) return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
  if (y >= H - f) return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
  if (x < f) return top ? HTTOPLEFT : bottom ? HTBOTTOMLEFT : HTLEFT;
  return top ? HTTOPRIGHT : bottom ? HTBOTTOMRIGHT : HTRIGHT;
}

void DrawFrame(Window* w, HDC hdc, int W, int H, bool active) {
  int f = FrameWidth(w);
  if (f <= 0) return;
  RECT all{0, 0, W, H};
  FrameRect(hdc, &all, SysColorBrush(COLOR_WINDOWFRAME));
  if (f == 1) return;
  int fill = HasThickFrame(w) ? (active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER)
                              : (active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
  // Rings 1 to f - 2 take the fill colour between two dark outlines. With f = 4, ring 0 is dark,
  // rings 1 and 2 are filled and ring 3 is the dark inner line.
  for (int i = 1; i < f - 1; ++i) {
    RECT r{i, i, W - i, H - i};
    FrameRect(hdc, &r, SysColorBrush(fill));
  }
  RECT inner{f - 1, f - 1, W - f + 1, H - f + 1};
  FrameRect(hdc, &inner, SysColorBrush(COLOR_WINDOWFRAME));
  if (HasThickFrame(w)) {
    // The notches that mark the corner sizing zones.
    int c = GetSystemMetrics(SM_CYCAPTION) - 1;
    // The notches sit on the corner pixel nearest the middle of the edge, c on the left and W - c
    // - 1 on the right. SizingHit uses the same metric, so both must change together or the marks
    // no longer show where the corners begin.
    Line(hdc, c, 0, c + 1, f, COLOR_WINDOWFRAME);
    Line(hdc, W - c - 1, 0, W - c, f, COLOR_WINDOWFRAME);
    Line(hdc, c, H - f, c + 1, H, COLOR_WINDOWFRAME);
    Line(hdc, W - c - 1, H - f, W - c, H, COLOR_WINDOWFRAME);
    Line(hdc, 0, c, f, c + 1, COLOR_WINDOWFRAME);
    Line(hdc, W - f, c, W, c + 1, COLOR_WINDOWFRAME);
    Line(hdc, 0, H - c - 1, f, H - c, COLOR_WINDOWFRAME);
    Line(hdc, W - f, H - c - 1, W, H - c, COLOR_WINDOWFRAME);
  }
}

void DrawSysBox(HDC hdc, const RECT& r) {
  FillSys(hdc, r, COLOR_BTNFACE);
  int cy = (r.top + r.bottom) / 2;
  // The shadow is the bar moved one pixel right and down. It has to be drawn first, so that the
  // bar covers all of it but its right column and bottom row.
  RECT shadow{r.left + 4, cy - 1, r.right - 2, cy + 3};
  FillSys(hdc, shadow, COLOR_BTNSHADOW);
  RECT bar{r.left + 3, cy - 2, r.right - 3, cy + 2};
  FillSys(hdc, bar, COLOR_BTNHIGHLIGHT);
  FrameRect(hdc, &bar, SysColorBrush(COLOR_WINDOWFRAME));
}

void DrawCaption(Window* w, HDC hdc, bool active) {
  RECT c = CaptionRect(w);
  if (IsRectEmpty(&c)) return;
  CaptionBoxes b = Boxes(w);
  FillSys(hdc, c, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
  // This line lies just below the caption rectangle. It is the extra pixel in the kBar + 1 that
  // MenuBarRect and DefaultClientRect add for a caption.
  Line(hdc, c.left, c.bottom, c.right, c.bottom + 1, COLOR_WINDOWFRAME);
  if (b.hasSys) {
    DrawSysBox(hdc, b.sys);
    Line(hdc, b.sys.right, c.top, b.sys.right + 1, c.bottom, COLOR_WINDOWFRAME);
  }
  if (b.hasMax) {
    Line(hdc, b.max.left - 1, c.top, b.max.left, c.bottom, COLOR_WINDOWFRAME);
    DrawRaisedBox(hdc, b.max);
    if (w->style & WS_MAXIMIZE) {
      RECT up = b.max, down = b.max;
      // A maximized window shows a double arrow for restore. The two halves overlap by two rows to
      // bring the arrows closer: a box from 4 to 22 gives an upper part 4..14 and a lower part
      // 12..22.
      up.bottom = (b.max.top + b.max.bottom) / 2 + 1;
      down.top = up.bottom - 2;
      DrawArrow(hdc, up, kArrowUp, COLOR_BTNTEXT);
      DrawArrow(hdc, down, kArrowDown, COLOR_BTNTEXT);
    } else {
      DrawArrow(hdc, b.max, kArrowUp, COLOR_BTNTEXT);
    }
  }
  if (b.hasMin) {
    Line(hdc, b.min.left - 1, c.top, b.min.left, c.bottom, COLOR_WINDOWFRAME);
    DrawRaisedBox(hdc, b.min);
    DrawArrow(hdc, b.min, kArrowDown, COLOR_BTNTEXT);
  }
  if (!w->text.empty() && !IsRectEmpty(&b.text)) {
    HGDIOBJ oldFont = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    int oldMode = SetBkMode(hdc, TRANSPARENT);
    COLORREF oldColor = SetTextColor(hdc, Sys(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    RECT t = b.text;
    // DT_NOPREFIX prints an ampersand in the title as it is instead of underlining the next
    // letter.
    DrawText(hdc, w->text.c_str(), (int)w->text.size(), &t, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // The same DC goes on to the menu drawing hook and the scroll bars, so colour, mode and font
    // are put back.
    SetTextColor(hdc, oldColor);
    SetBkMode(hdc, oldMode);
    SelectObject(hdc, oldFont);
  }
}

// The height from MenuBarHeight includes the dark line under the bar, but this rectangle leaves it
// out (h - 1). DrawNonClient draws the line at the bottom, and NcHitTest adds it back.
RECT MenuBarRect(const Window* w) {
  int h = MenuBarHeight(w);
  if (!h) return RECT{0, 0, 0, 0};
  int f = FrameWidth(w);
  int W = w->wr.right - w->wr.left;
  int top = f + (HasCaption(w) ? kBar + 1 : 0);
  return RECT{f, top, W - f, top + h - 1};
}

// A press on a caption box: the command goes when the button is released
// over the same box.
void TrackBox(Window* w, int hit, UINT command) {
  auto t = std::make_unique<Tracker>();
  HWND h = w->hwnd;
  t->hwnd = h;
  // The point is in screen coordinates and is hit-tested afresh, against the window as it is at
  // release. Letting go elsewhere sends nothing, which is how the user backs out of a press.
  t->up = [h, hit, command](int x, int y) {
    Window* ww = Win(h);
    if (ww && NcHitTest(ww, POINT{x, y}) == hit) Send(h, WM_SYSCOMMAND, command, MAKELPARAM(x, y));
  };
  US().input.tracker = std::move(t);
}

void TrackMove(Window* w, POINT start) {
  if (w->style & WS_MAXIMIZE) return;
  auto t = std::make_unique<Tracker>();
  HWND h = w->hwnd;
  RECT r0 = w->wr;
  t->hwnd = h;
  // Each position is worked out from the rectangle and the point at the press, not from the last
  // step, so rounding or refused moves do not add up. Pressing at x = 100 and dragging to 130
  // takes a left edge of 50 to 80.
  t->move = [h, r0, start](int x, int y) {
    if (Window* ww = Win(h))
      SetWindowPosImpl(ww, 0, r0.left + x - start.x, r0.top + y - start.y, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  };
  // A dragged icon records where it was dropped in iconPos; a window that is not minimized leaves
  // that field alone.
  t->up = [h](int, int) {
    if (Window* ww = Win(h); ww && (ww->style & WS_MINIMIZE)) ww->iconPos = POINT{ww->wr.left, ww->wr.top};
  };
  US().input.tracker = std::move(t);
}

void TrackSize(Window* w, int hit, POINT start) {
  auto t = std::make_unique<Tracker>();
  HWND h = w->hwnd;
  RECT r0 = w->wr;
  t->hwnd = h;
  t->move = [h, r0, start, hit](int x, int y) {
    Window* ww = Win(h);
    if (!ww) return;
    // The limits are asked for on each mouse move, so a program that answers WM_GETMINMAXINFO
    // differently during the drag is followed.
    MINMAXINFO mmi;
    GetMinMaxInfo(ww, mmi);
    int dx = x - start.x, dy = y - start.y;
    RECT r = r0;
    bool left = hit == HTLEFT || hit == HTTOPLEFT || hit == HTBOTTOMLEFT;
    bool right = hit == HTRIGHT || hit == HTTOPRIGHT || hit == HTBOTTOMRIGHT;
    bool top = hit == HTTOP || hit == HTTOPLEFT || hit == HTTOPRIGHT;
    bool bottom = hit == HTBOTTOM || hit == HTBOTTOMLEFT || hit == HTBOTTOMRIGHT;
    auto clampW = [&](int v) {
      // std::clamp needs a lower bound no greater than the upper one. The program may have set a
      // maximum below the minimum, and then the minimum wins.
      return std::clamp(v, (int)mmi.ptMinTrackSize.x, std::max((int)mmi.ptMinTrackSize.x, (int)mmi.ptMaxTrackSize.x));
    };
    auto clampH = [&](int v) {
      return std::clamp(v, (int)mmi.ptMinTrackSize.y, std::max((int)mmi.ptMinTrackSize.y, (int)mmi.ptMaxTrackSize.y));
    };
    if (right) r.right = r.left + clampW(r0.right - r0.left + dx);
    // The clamped size is measured from the opposite edge, which keeps that edge still when the
    // limit is reached. With edges at 100 and 300 and a minimum of 120, dragging the left edge by
    // 100 gives width 120 and left = 180, not 200.
    if (left) r.left = r.right - clampW(r0.right - r0.left - dx);
    if (bottom) r.bottom = r.top + clampH(r0.bottom - r0.top + dy);
    if (top) r.top = r.bottom - clampH(r0.bottom - r0.top - dy);
    SetWindowPosImpl(ww, 0, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
  };
  US().input.tracker = std::move(t);
}

}  // namespace

// The hooks replace the plain menu band with a real menu. Each one is tested before it is called,
// so an unset hook leads to the default band and metric, or to no action on clicks and keys.
void SetMenuBarHooks(MenuBarHooks hooks) { US().menuHooks = std::move(hooks); }

void FillSys(HDC hdc, const RECT& r, int colorIndex) {
  if (IsRectEmpty(&r)) return;
  FillRect(hdc, &r, SysColorBrush(colorIndex));
}

// The highlight is one pixel wide and the shadow two. The highlight stops one pixel short of the
// far corners, which belong to the shadow lines drawn after it.
void DrawRaisedBox(HDC hdc, const RECT& r) {
  FillSys(hdc, r, COLOR_BTNFACE);
  Line(hdc, r.left, r.top, r.right - 1, r.top + 1, COLOR_BTNHIGHLIGHT);
  Line(hdc, r.left, r.top, r.left + 1, r.bottom - 1, COLOR_BTNHIGHLIGHT);
  Line(hdc, r.left, r.bottom - 1, r.right, r.bottom, COLOR_BTNSHADOW);
  Line(hdc, r.right - 1, r.top, r.right, r.bottom, COLOR_BTNSHADOW);
  Line(hdc, r.left + 1, r.bottom - 2, r.right - 1, r.bottom - 1, COLOR_BTNSHADOW);
  Line(hdc, r.right - 2, r.top + 1, r.right - 1, r.bottom - 1, COLOR_BTNSHADOW);
}

// Builds the triangle from strips that widen by two pixels per step, starting at the tip. An 18 by
// 18 box gives size 4 and strips 1, 3, 5 and 7 pixels long; tiny boxes still get two strips.
void DrawArrow(HDC hdc, const RECT& box, ArrowDir dir, int colorIndex) {
  int w = box.right - box.left, h = box.bottom - box.top;
  int size = std::max(2, std::min(w, h) / 4);  // rows of the triangle
  int cx = box.left + w / 2, cy = box.top + h / 2;
  for (int i = 0; i < size; ++i) {
    RECT r;
    switch (dir) {
      case kArrowUp: r = RECT{cx - i, cy - size / 2 + i, cx + i + 1, cy - size / 2 + i + 1}; break;
      case kArrowDown: r = RECT{cx - i, cy + size / 2 - i, cx + i + 1, cy + size / 2 - i + 1}; break;
      case kArrowLeft: r = RECT{cx - size / 2 + i, cy - i, cx - size / 2 + i + 1, cy + i + 1}; break;
      default: r = RECT{cx + size / 2 - i, cy - i, cx + size / 2 - i + 1, cy + i + 1}; break;
    }
    FillSys(hdc, r, colorIndex);
  }
}

// Both bits of WS_CAPTION must be set, since one alone means a plain border or a dialog frame. A
// minimized window counts as having no caption, whatever its style says.
bool HasCaption(const Window* w) { return (w->style & WS_CAPTION) == WS_CAPTION && !(w->style & WS_MINIMIZE); }

// The order decides which frame wins when several style bits are set: thick, then dialog, then a
// thin border. The horizontal metric serves all four sides.
int FrameWidth(const Window* w) {
  if (w->style & WS_MINIMIZE) return 0;
  if (HasThickFrame(w)) return GetSystemMetrics(SM_CXFRAME);
  if (HasDlgFrame(w)) return GetSystemMetrics(SM_CXDLGFRAME);
  if (w->style & WS_BORDER) return GetSystemMetrics(SM_CXBORDER);
  return 0;
}

// With a frame, a scroll bar shares one line with it, so DefaultClientRect takes one pixel less
// from the client area.
int ScrollBarOverlap(const Window* w) { return FrameWidth(w) > 0 ? 1 : 0; }

int MenuBarHeight(const Window* w) {
  if ((w->style & WS_CHILD) || !w->menu || (w->style & WS_MINIMIZE)) return 0;
  UserState& s = US();
  // The hook needs a window handle. While hwnd is still zero the standard metric stands in, with
  // one pixel added for the line below the bar.
  if (s.menuHooks.height && w->hwnd) return s.menuHooks.height(w->hwnd);
  return GetSystemMetrics(SM_CYMENU) + 1;
}

RECT CaptionRect(const Window* w) {
  if (!HasCaption(w)) return RECT{0, 0, 0, 0};
  int f = FrameWidth(w);
  int W = w->wr.right - w->wr.left;
  return RECT{f, f, W - f, f + kBar};
}

// Works on the rectangle passed in, not on w->wr, so a size can be tried before the window has it.
// A 200 by 100 rectangle at the origin, with a frame of 4, a caption and no menu or scroll bars,
// gives 4, 23, 196, 96.
RECT DefaultClientRect(const Window* w, const RECT& r) {
  if (w->style & WS_MINIMIZE) return r;
  RECT c = r;
  int f = FrameWidth(w);
  InflateRect(&c, -f, -f);
  if (HasCaption(w)) c.top += kBar + 1;
  c.top += MenuBarHeight(w);
  if (w->style & WS_VSCROLL) c.right -= GetSystemMetrics(SM_CXVSCROLL) - ScrollBarOverlap(w);
  if (w->style & WS_HSCROLL) c.bottom -= GetSystemMetrics(SM_CYHSCROLL) - ScrollBarOverlap(w);
  // A window smaller than its own frame and bars ends up with an empty client area, not one of
  // negative size.
  if (c.right < c.left) c.right = c.left;
  if (c.bottom < c.top) c.bottom = c.top;
  return c;
}

void GetMinMaxInfo(Window* w, MINMAXINFO& mmi) {
  const Options& o = Ctx().options();
  // FrameWidth is 0 for a minimized window, so a thick frame is measured directly; otherwise
  // maximizing from an icon would use the wrong size.
  int f = HasThickFrame(w) ? GetSystemMetrics(SM_CXFRAME) : FrameWidth(w);
  mmi = MINMAXINFO{};
  mmi.ptReserved = POINT{w->wr.left, w->wr.top};
  // A maximized window is larger than the screen by its frame on every side. On a 640 by 480
  // screen with a frame of 4 it is 648 by 488, placed at -4, -4, so the frame falls outside.
  mmi.ptMaxSize = POINT{o.screenWidth + 2 * f, o.screenHeight + 2 * f};
  mmi.ptMaxPosition = POINT{-f, -f};
  mmi.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
  mmi.ptMaxTrackSize = POINT{o.screenWidth + 2 * f, o.screenHeight + 2 * f};
  // The defaults are filled in before the message goes out, so the program needs to change only
  // the fields it cares about.
  if (w->hwnd) Send(w->hwnd, WM_GETMINMAXINFO, 0, (LPARAM)&mmi);
}

void DrawNonClient(Window* w) {
  if (!w || !ReallyVisible(w) || (w->style & WS_MINIMIZE)) return;
  HWND h = w->hwnd;
  HDC hdc = GetWindowDC(h);
  if (!hdc) return;
  RECT wr = ScreenWindowRect(w), cr = ScreenClientRect(w);
  // The window DC has its origin at the window's corner, so the client rectangle is shifted to
  // match. Cutting it out keeps the frame drawing off the program's own picture.
  ExcludeClipRect(hdc, cr.left - wr.left, cr.top - wr.top, cr.right - wr.left, cr.bottom - wr.top);
  int W = wr.right - wr.left, H = wr.bottom - wr.top;
  bool active = w->ncActive;
  DrawFrame(w, hdc, W, H, active);
  DrawCaption(w, hdc, active);
  RECT mb = MenuBarRect(w);
  if (!IsRectEmpty(&mb)) {
    UserState& s = US();
    if (s.menuHooks.draw) {
      s.menuHooks.draw(h, hdc, mb);
    } else {
      FillSys(hdc, mb, COLOR_MENU);
      Line(hdc, mb.left, mb.bottom, mb.right, mb.bottom + 1, COLOR_WINDOWFRAME);
    }
  }
  // The menu hook may run code that destroys the window, so it is looked up again before the
  // scroll bars are drawn. The DC is released either way.
  if ((w = Win(h))) DrawScrollBars(w, hdc);
  ReleaseDC(h, hdc);
}

// Takes a screen point and tests from the outside in, so the frame wins where a scroll bar
// overlaps it by a line. CaptionRect, MenuBarRect and ScrollBarRect are relative to the window and
// take lp; the client rectangle is on the screen and takes pt.
int NcHitTest(Window* w, POINT pt) {
  RECT wr = ScreenWindowRect(w);
  if (!PtInRect(&wr, pt)) return HTNOWHERE;
  if (w->style & WS_MINIMIZE) return HTCAPTION;
  int x = pt.x - wr.left, y = pt.y - wr.top;
  int W = wr.right - wr.left, H = wr.bottom - wr.top;
  int f = FrameWidth(w);
  if (x < f || y < f || x >= W - f || y >= H - f) {
    // The frame of a maximized window answers HTBORDER, which starts no sizing in NcLButtonDown.
    if (HasThickFrame(w) && !(w->style & WS_MAXIMIZE)) return SizingHit(w, x, y, W, H);
    return HTBORDER;
  }
  POINT lp{x, y};
  if (HasCaption(w)) {
    CaptionBoxes b = Boxes(w);
    RECT c = CaptionRect(w);
    c.bottom += 1;
    if (PtInRect(&c, lp)) {
      if (b.hasSys && PtInRect(&b.sys, lp)) return HTSYSMENU;
      if (b.hasMax && PtInRect(&b.max, lp)) return HTMAXBUTTON;
      if (b.hasMin && PtInRect(&b.min, lp)) return HTMINBUTTON;
      return HTCAPTION;
    }
  }
  RECT mb = MenuBarRect(w);
  // Adds the line below the bar. A window without a menu has an all-zero rectangle, which stays
  // empty because its width is still 0.
  mb.bottom += 1;
  if (!IsRectEmpty(&mb) && PtInRect(&mb, lp)) return HTMENU;
  RECT cr = ScreenClientRect(w);
  if (PtInRect(&cr, pt)) return HTCLIENT;
  RECT v = ScrollBarRect(w, SB_VERT), hz = ScrollBarRect(w, SB_HORZ);
  if (PtInRect(&v, lp)) return HTVSCROLL;
  if (PtInRect(&hz, lp)) return HTHSCROLL;
  return HTNOWHERE;
}

LRESULT NcLButtonDown(Window* w, int hit, POINT pt) {
  switch (hit) {
    case HTCAPTION: TrackMove(w, pt); return 0;
    case HTMINBUTTON: TrackBox(w, hit, SC_MINIMIZE); return 0;
    // The command is chosen at the press, from the state the window has then.
    case HTMAXBUTTON: TrackBox(w, hit, (w->style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE); return 0;
    case HTVSCROLL: return ScrollBarButtonDown(w, SB_VERT, pt);
    case HTHSCROLL: return ScrollBarButtonDown(w, SB_HORZ, pt);
    case HTMENU:
    case HTSYSMENU:
      if (US().menuHooks.click) US().menuHooks.click(w->hwnd, pt);
      return 0;
  }
  // HTBORDER lies outside the range of sizing codes, so a press on a fixed border does nothing.
  if (hit >= HTSIZEFIRST && hit <= HTSIZELAST && HasThickFrame(w)) TrackSize(w, hit, pt);
  return 0;
}

LRESULT NcLButtonDblClk(Window* w, int hit, POINT pt) {
  HWND h = w->hwnd;
  // This comes before the switch because NcHitTest calls all of an icon a caption, and the caption
  // case would maximize the window or do nothing.
  if (w->style & WS_MINIMIZE) return Send(h, WM_SYSCOMMAND, SC_RESTORE, MAKELPARAM(pt.x, pt.y));
  switch (hit) {
    case HTSYSMENU: return Send(h, WM_SYSCOMMAND, SC_CLOSE, MAKELPARAM(pt.x, pt.y));
    case HTCAPTION:
      if (w->style & WS_MAXIMIZEBOX)
        return Send(h, WM_SYSCOMMAND, (w->style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE, MAKELPARAM(pt.x, pt.y));
      return 0;
  }
  // Elsewhere a double click is a second press.
  return NcLButtonDown(w, hit, pt);
}

LRESULT SysCommand(Window* w, WPARAM cmd, LPARAM lParam) {
  HWND h = w->hwnd;
  // Windows keeps the low four bits of a system command for its own use, so they are masked off
  // for the comparison. MoveSizeCommand still gets the full value.
  switch (cmd & 0xFFF0) {
    case SC_CLOSE:
      if (w->cls && (w->cls->style & CS_NOCLOSE)) return 0;
      return Send(h, WM_CLOSE, 0, 0);
    case SC_MINIMIZE: ShowWindow(h, SW_MINIMIZE); return 0;
    case SC_MAXIMIZE: ShowWindow(h, SW_SHOWMAXIMIZED); return 0;
    case SC_RESTORE: ShowWindow(h, SW_RESTORE); return 0;
    case SC_KEYMENU:
      if (US().menuHooks.keyMenu) US().menuHooks.keyMenu(h, (WPARAM)LOWORD(lParam));
      return 0;
    case SC_MOVE:
    case SC_SIZE: return menu::MoveSizeCommand(h, cmd, lParam);
  }
  W16_FIXME("DefWindowProc", "WM_SYSCOMMAND 0x%04X is not carried out", (unsigned)(cmd & 0xFFF0));
  return 0;
}

}  // namespace w16::user
