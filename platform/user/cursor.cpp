// System metrics and colours, cursors and icons.
#include <windows.h>

#include <map>
#include <string>

#include "base/context.h"
#include "base/trace.h"
#include "input.h"
#include "kernel/resource_data.h"
#include "user/driver.h"
#include "user_state.h"

namespace w16::user {

namespace {

// Cursor and icon handles are small numbers built from a base, so there is no object behind them
// to free. A cursor is kCursorBase plus its place in kCursorIds: id 32514 stands at index 2 and
// gets handle 0x0E02. System icons take 0x0D00 to 0x0D04, and icons loaded by name start at
// 0x0D10.
constexpr HCURSOR kCursorBase = 0x0E00;
constexpr HICON kIconBase = 0x0D00;
// A handle encodes the position in this table, so reordering the entries changes what each handle
// value means.
const int kCursorIds[] = {32512, 32513, 32514, 32515, 32516, 32640, 32641, 32642, 32643, 32644, 32645};
constexpr int kCursorCount = sizeof kCursorIds / sizeof kCursorIds[0];
constexpr int kBuiltinIcons = 5;  // IDI_APPLICATION ... IDI_ASTERISK

// Icons loaded by name. Entries are appended and not removed, because a handle is an index into
// icons: removing one would make the later handles draw the wrong picture.
struct IconTable {
  std::map<std::string, HICON> byName;
  std::vector<w16::res::BitmapData> icons;  // program icons, handle kIconBase + 16 + index
};

// Turns a handle back into its system id. A handle outside the table gives 0, the same value
// SetCursor and ShowCursor pass to the driver for a hidden cursor.
int CursorIdc(HCURSOR h) {
  if (h >= kCursorBase && h < kCursorBase + kCursorCount) return kCursorIds[h - kCursorBase];
  return 0;
}

// The old pen and brush go back into the DC before the brush is deleted, since a brush must not be
// deleted while it is selected.
void FillEllipse(HDC hdc, int l, int t, int r, int b, COLORREF fill) {
  HBRUSH br = CreateSolidBrush(fill);
  HGDIOBJ oldB = SelectObject(hdc, br);
  HGDIOBJ oldP = SelectObject(hdc, GetStockObject(BLACK_PEN));
  Ellipse(hdc, l, t, r, b);
  SelectObject(hdc, oldP);
  SelectObject(hdc, oldB);
  DeleteObject(br);
}

// Centres text in a 32 x 32 icon whose corner is (x, y), in the font the caller has selected. Text
// 10 pixels wide starts at x + 16 - 5 = x + 11. The transparent mode keeps the shape's fill
// visible around the letters.
void CentredGlyph(HDC hdc, int x, int y, const char* s, COLORREF color) {
  SIZE sz{0, 0};
  GetTextExtentPoint(hdc, s, lstrlen(s), &sz);
  int oldMode = SetBkMode(hdc, TRANSPARENT);
  COLORREF oldColor = SetTextColor(hdc, color);
  TextOut(hdc, x + 16 - sz.cx / 2, y + 16 - sz.cy / 2, s, lstrlen(s));
  SetTextColor(hdc, oldColor);
  SetBkMode(hdc, oldMode);
}

// The system icons, drawn from shapes in the Windows 3.1 colours.
void DrawBuiltinIcon(HDC hdc, int x, int y, int which) {
  // The glyph icons rely on this font. The caller's own font comes back after the switch, so each
  // case has to leave with the system font selected.
  HGDIOBJ oldFont = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
  switch (which) {
    case 0: {  // application: a window with a caption
      RECT r{x + 2, y + 4, x + 30, y + 28};
      HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
      HBRUSH navy = CreateSolidBrush(RGB(0, 0, 128));
      FillRect(hdc, &r, white);
      FrameRect(hdc, &r, (HBRUSH)GetStockObject(BLACK_BRUSH));
      // The caption lies just inside the one-pixel frame: 26 pixels wide and 5 high.
      RECT cap{x + 3, y + 5, x + 29, y + 10};
      FillRect(hdc, &cap, navy);
      DeleteObject(white);
      DeleteObject(navy);
      break;
    }
    case 1: {  // hand: a red octagon, the stop sign, with a white "STOP"
      const POINT octagon[] = {{x + 10, y + 1},  {x + 21, y + 1},  {x + 30, y + 10}, {x + 30, y + 21},
                               {x + 21, y + 30}, {x + 10, y + 30}, {x + 1, y + 21},  {x + 1, y + 10}};
      HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
      HGDIOBJ oldB = SelectObject(hdc, red);
      HGDIOBJ oldP = SelectObject(hdc, GetStockObject(BLACK_PEN));
      Polygon(hdc, octagon, 8);
      SelectObject(hdc, oldP);
      SelectObject(hdc, oldB);
      DeleteObject(red);
      // A negative height asks for the character height, here 8 pixels, rather than the cell
      // height.
      HFONT small = CreateFont(-8, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH | FF_SWISS, "Helv");
      SelectObject(hdc, small);
      CentredGlyph(hdc, x, y, "STOP", RGB(255, 255, 255));
      // Takes the small font out of the DC so that it can be deleted.
      SelectObject(hdc, GetStockObject(SYSTEM_FONT));
      DeleteObject(small);
      break;
    }
    case 2:  // question
      FillEllipse(hdc, x + 1, y + 1, x + 31, y + 31, RGB(255, 255, 255));
      CentredGlyph(hdc, x, y, "?", RGB(0, 0, 255));
      break;
    case 3:  // exclamation
      FillEllipse(hdc, x + 1, y + 1, x + 31, y + 31, RGB(255, 255, 0));
      CentredGlyph(hdc, x, y, "!", RGB(0, 0, 0));
      break;
    case 4:  // asterisk (information)
      FillEllipse(hdc, x + 1, y + 1, x + 31, y + 31, RGB(255, 255, 255));
      CentredGlyph(hdc, x, y, "i", RGB(0, 0, 255));
      break;
  }
  SelectObject(hdc, oldFont);
}

}  // namespace

// Brushes are made on first use and kept in a cache that owns them, so callers must not delete
// what they get. They should not hold it across SetSysColors either, which deletes the brush of a
// colour it sets. An index out of range is answered with the window colour.
HBRUSH SysColorBrush(int index) {
  UserState& s = US();
  if (index < 0 || index > COLOR_BTNHIGHLIGHT) index = COLOR_WINDOW;
  if (s.painting.sysBrushes.empty()) s.painting.sysBrushes.assign(COLOR_BTNHIGHLIGHT + 1, 0);
  if (!s.painting.sysBrushes[index]) s.painting.sysBrushes[index] = CreateSolidBrush(s.painting.sysColors[index]);
  return s.painting.sysBrushes[index];
}

// A class background may be a colour index plus one instead of a brush handle: 6 means index 5,
// COLOR_WINDOW. Zero and real handles pass through unchanged.
HBRUSH RealBrush(HBRUSH hbr) {
  if (hbr >= 1 && hbr <= COLOR_BTNHIGHLIGHT + 1) return SysColorBrush(hbr - 1);
  return hbr;
}

// Draws a system icon from shapes, or a loaded one pixel by pixel. False, with nothing drawn, for
// a handle that belongs to neither.
bool DrawIconAt(HDC hdc, int x, int y, HICON icon) {
  if (icon >= kIconBase && icon < kIconBase + kBuiltinIcons) {
    DrawBuiltinIcon(hdc, x, y, icon - kIconBase);
    return true;
  }
  auto& t = State<IconTable>();
  // Handle 0x0D12 gives index 2. The unused handles 0x0D05 to 0x0D0F come out negative and are
  // refused below.
  int i = (int)icon - (kIconBase + 16);
  if (i < 0 || i >= (int)t.icons.size()) return false;
  const auto& b = t.icons[i];
  for (int row = 0; row < b.height; ++row)
    for (int col = 0; col < b.width; ++col) {
      int k = row * b.width + col;
      // A nonzero mask entry leaves the background showing. An icon without a mask is drawn in
      // full.
      if (b.mask && b.mask[k]) continue;
      uint32_t p = b.pixels[k];
      // The pixels hold red in the high byte, a COLORREF holds it in the low one: 0xFF8000 becomes
      // 0x0080FF.
      SetPixel(hdc, x + col, y + row, RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF));
    }
  return true;
}

}  // namespace w16::user

using namespace w16::user;

// The screen size comes from the options and the button swap from the input state; the other
// answers are fixed.
int WINAPI GetSystemMetrics(int i) {
  const w16::Options& o = w16::Ctx().options();
  switch (i) {
    case SM_CXSCREEN: return o.screenWidth;
    case SM_CYSCREEN: return o.screenHeight;
    case SM_CXVSCROLL: return 17;
    case SM_CYHSCROLL: return 17;
    case SM_CYCAPTION: return 20;
    case SM_CXBORDER: return 1;
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME: return 4;
    case SM_CYDLGFRAME: return 4;
    case SM_CYVTHUMB: return 17;
    case SM_CXHTHUMB: return 17;
    case SM_CXICON: return 32;
    case SM_CYICON: return 32;
    case SM_CXCURSOR: return 32;
    case SM_CYCURSOR: return 32;
    case SM_CYMENU: return 18;
    case SM_CXFULLSCREEN: return o.screenWidth;
    // The screen less the caption height of 20: a height of 480 gives 460.
    case SM_CYFULLSCREEN: return o.screenHeight - 20;
    case SM_CYKANJIWINDOW: return 0;
    case SM_MOUSEPRESENT: return 1;
    case SM_CYVSCROLL: return 17;
    case SM_CXHSCROLL: return 17;
    case SM_DEBUG: return 0;
    case SM_SWAPBUTTON: return US().input.swapButtons ? 1 : 0;
    case SM_CXMIN: return 100;
    case SM_CYMIN: return 27;
    case SM_CXSIZE: return 18;
    case SM_CYSIZE: return 18;
    case SM_CXFRAME: return 4;
    case SM_CYFRAME: return 4;
    case SM_CXMINTRACK: return 100;
    case SM_CYMINTRACK: return 27;
    case SM_CXDOUBLECLK: return 4;
    case SM_CYDOUBLECLK: return 4;
    case SM_CXICONSPACING: return 72;
    case SM_CYICONSPACING: return 72;
    case SM_MENUDROPALIGNMENT: return 0;
    case SM_PENWINDOWS: return 0;
    case SM_DBCSENABLED: return 0;
    case SM_CMOUSEBUTTONS: return 3;
  }
  W16_FIXME("GetSystemMetrics", "index %d is not known (0 returned)", i);
  return 0;
}

COLORREF WINAPI GetSysColor(int i) {
  if (i < 0 || i > COLOR_BTNHIGHLIGHT) return 0;
  return US().painting.sysColors[i];
}

// Pairs with an index out of range are skipped and the rest still take effect.
void WINAPI SetSysColors(int n, const int FAR* which, const COLORREF FAR* values) {
  UserState& s = US();
  if (!which || !values) return;
  for (int k = 0; k < n; ++k) {
    int i = which[k];
    if (i < 0 || i > COLOR_BTNHIGHLIGHT) continue;
    s.painting.sysColors[i] = values[k] & 0xFFFFFF;
    // The cached brush has the old colour. Clearing its slot makes SysColorBrush create a new one
    // on the next request. The size test covers a cache that has not been filled yet.
    if (i < (int)s.painting.sysBrushes.size() && s.painting.sysBrushes[i]) {
      DeleteObject(s.painting.sysBrushes[i]);
      s.painting.sysBrushes[i] = 0;
    }
  }
  // Sent after the whole list is stored, so a window that reads colours in its handler sees the
  // new set. The null window below then invalidates the whole screen.
  for (HWND h : TopLevelWindows()) SendMessage(h, WM_SYSCOLORCHANGE, 0, 0);
  InvalidateRect(0, nullptr, TRUE);
}

HCURSOR WINAPI LoadCursor(HINSTANCE hinst, LPCSTR name) {
  // Programs have no cursor resources of their own here: only the system
  // cursors load, and a program cursor is the classic failure 0.
  if (hinst || !IS_INTRESOURCE(name)) {
    if (hinst) W16_FIXME("LoadCursor", "a program's own cursor resources are not loaded");
    return 0;
  }
  int id = (int)(uintptr_t)name;
  for (int k = 0; k < kCursorCount; ++k)
    if (kCursorIds[k] == id) return (HCURSOR)(kCursorBase + k);
  return 0;
}

// The handle is stored even while the cursor is hidden, when the driver gets 0 instead of a shape,
// so that ShowCursor can bring the right one back.
HCURSOR WINAPI SetCursor(HCURSOR h) {
  UserState& s = US();
  HCURSOR old = s.input.cursor;
  s.input.cursor = h;
  if (h != old) w16::CurrentDriver().SetCursorShape(s.input.cursorCount >= 0 ? CursorIdc(h) : 0);
  return old;
}

HCURSOR WINAPI GetCursor(void) { return US().input.cursor; }

int WINAPI ShowCursor(BOOL show) {
  UserState& s = US();
  int before = s.input.cursorCount;
  s.input.cursorCount += show ? 1 : -1;
  // The cursor shows while the count is 0 or more, so the driver hears of a change just when the
  // count crosses between 0 and -1. Two hides from 0 give -2 with one call; the first show after
  // them gives -1 and no call.
  if ((before >= 0) != (s.input.cursorCount >= 0))
    w16::CurrentDriver().SetCursorShape(s.input.cursorCount >= 0 ? CursorIdc(s.input.cursor) : 0);
  return s.input.cursorCount;
}

void WINAPI GetCursorPos(POINT FAR* pt) {
  if (pt) *pt = US().input.cursorPos;
}

// The position is limited and then handed to InjectMouseMove, not written to the state here.
void WINAPI SetCursorPos(int x, int y) {
  UserState& s = US();
  const w16::Options& o = w16::Ctx().options();
  x = std::max(0, std::min(x, o.screenWidth - 1));
  y = std::max(0, std::min(y, o.screenHeight - 1));
  // The clip is applied after the screen limits and so has the last word. Its right and bottom
  // edges are exclusive: a clip from 10 to 20 holds x between 10 and 19.
  if (s.input.cursorClipped) {
    x = std::max((int)s.input.cursorClip.left, std::min(x, (int)s.input.cursorClip.right - 1));
    y = std::max((int)s.input.cursorClip.top, std::min(y, (int)s.input.cursorClip.bottom - 1));
  }
  InjectMouseMove(x, y);
}

void WINAPI ClipCursor(LPCRECT r) {
  UserState& s = US();
  // A null or empty rectangle lifts the clip.
  s.input.cursorClipped = r && !IsRectEmpty(r);
  if (s.input.cursorClipped) s.input.cursorClip = *r;
}

void WINAPI GetClipCursor(LPRECT r) {
  if (!r) return;
  UserState& s = US();
  const w16::Options& o = w16::Ctx().options();
  *r = s.input.cursorClipped ? s.input.cursorClip : RECT{0, 0, o.screenWidth, o.screenHeight};
}

BOOL WINAPI DestroyCursor(HCURSOR) { return TRUE; }

HICON WINAPI LoadIcon(HINSTANCE hinst, LPCSTR name) {
  if (!hinst) {
    if (!IS_INTRESOURCE(name)) return 0;
    int id = (int)(uintptr_t)name;
    if (id >= 32512 && id < 32512 + kBuiltinIcons) return (HICON)(kIconBase + (id - 32512));
    return 0;
  }
  // A numeric name is written as text, 12 as "#12", so that both kinds of name share one map.
  std::string key = IS_INTRESOURCE(name) ? "#" + std::to_string((unsigned)(uintptr_t)name) : std::string(name);
  auto& t = w16::State<IconTable>();
  // Loading the same name again gives the same handle and stores no second copy.
  if (auto it = t.byName.find(key); it != t.byName.end()) return it->second;
  w16::res::BitmapData b{};
  // A failure is not remembered, so the next call searches again.
  if (!w16::res::FindIcon(name, b) || !b.pixels || b.width <= 0 || b.height <= 0) return 0;
  t.icons.push_back(b);
  // Taken after the push: the first loaded icon gets 0x0D10, the second 0x0D11.
  HICON h = (HICON)(kIconBase + 16 + t.icons.size() - 1);
  t.byName[key] = h;
  return h;
}

BOOL WINAPI DrawIcon(HDC hdc, int x, int y, HICON icon) { return DrawIconAt(hdc, x, y, icon) ? TRUE : FALSE; }

// The icon stays in the table, because later loads of its name return the same handle.
BOOL WINAPI DestroyIcon(HICON) { return TRUE; }
