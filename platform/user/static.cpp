// The STATIC control: texts, icons, rectangles and frames.
#include <windows.h>

#include <memory>
#include <unordered_map>

#include "base/context.h"
#include "base/trace.h"
#include "dialog_internal.h"
#include "user_state.h"

namespace w16::user {

namespace {

// Shows a text, an icon or a plain shape in a child window, chosen by the type bits of its style.
// StaticProc keeps a font and an icon handle per window from WM_NCCREATE to WM_NCDESTROY, while
// the text stays with the window itself. OnPaint picks the drawing routine; text changes are
// handed to DeferTextPaint, other types repaint at once. StaticTextLayout gives the area and
// format that painting uses to code outside the control.
constexpr char kClass[] = "STATIC";

struct Static {
  HFONT font = 0;
  HICON icon = 0;
};

struct StaticState {
  std::unordered_map<HWND, std::unique_ptr<Static>> statics;
};

Static* Find(HWND hwnd) {
  auto& m = State<StaticState>().statics;
  auto it = m.find(hwnd);
  return it == m.end() ? nullptr : it->second.get();
}

UINT TypeOf(HWND hwnd) { return (UINT)(GetWindowLong(hwnd, GWL_STYLE) & SS_TYPEMASK); }

bool IsText(UINT type) {
  return type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP;
}

// The icon a text names: "#12" is icon 12, anything else a name.
HICON IconNamed(HWND hwnd, const std::string& text) {
  if (text.empty()) return 0;
  HINSTANCE inst = GetWindowWord(hwnd, GWW_HINSTANCE);
  if (text[0] == '#') {
    int id = 0;
    // Reads digits up to the first other character: "#12" goes 1, then 1 * 10 + 2 = 12.
    for (size_t i = 1; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) id = id * 10 + (text[i] - '0');
    return LoadIcon(inst, MAKEINTRESOURCE(id));
  }
  return LoadIcon(inst, text.c_str());
}

// Stores the handle and resizes the window to the system icon size, keeping its place and z-order.
// A null icon leaves the size alone but still repaints, which clears the old picture. The replaced
// icon is not destroyed here; STM_SETICON hands it back to the sender.
void SetIcon(HWND hwnd, Static* s, HICON icon) {
  s->icon = icon;
  if (icon)
    SetWindowPos(hwnd, 0, 0, 0, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(hwnd, nullptr, TRUE);
}

UINT TextFormat(UINT type, DWORD style) {
  UINT f = DT_EXPANDTABS;
  switch (type) {
    case SS_CENTER: f |= DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: f |= DT_RIGHT | DT_WORDBREAK; break;
    // Assigns instead of adding, so tabs are not expanded for this type.
    case SS_SIMPLE: f = DT_LEFT | DT_SINGLELINE; break;
    // Without DT_WORDBREAK, lines end only at the line breaks in the text.
    case SS_LEFTNOWORDWRAP: f |= DT_LEFT; break;
    default: f |= DT_LEFT | DT_WORDBREAK; break;
  }
  // An ampersand is then drawn as itself instead of underlining the next letter.
  if (style & SS_NOPREFIX) f |= DT_NOPREFIX;
  return f;
}

void PaintText(HWND hwnd, HDC hdc, Static* s, const RECT& r, UINT type) {
  HFONT old = (HFONT)SelectObject(hdc, ControlFont(s->font));
  HBRUSH bg = ControlColor(hwnd, hdc, CTLCOLOR_STATIC);
  FillRect(hdc, &r, bg);
  // Comes after ControlColor, so the grey replaces any text colour set there.
  if (!IsWindowEnabled(hwnd)) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
  SetBkMode(hdc, TRANSPARENT);
  std::string text = WindowText(hwnd);
  RECT area = r;
  if (!text.empty())
    DrawText(hdc, text.c_str(), (int)text.size(), &area, TextFormat(type, (DWORD)GetWindowLong(hwnd, GWL_STYLE)));
  // The old font goes back before the display context is released in OnPaint.
  SelectObject(hdc, old);
}

void PaintShape(HDC hdc, const RECT& r, UINT type) {
  int colour = COLOR_WINDOWFRAME;
  if (type == SS_GRAYRECT || type == SS_GRAYFRAME) colour = COLOR_BACKGROUND;
  if (type == SS_WHITERECT || type == SS_WHITEFRAME) colour = COLOR_WINDOW;
  HBRUSH br = CreateSolidBrush(GetSysColor(colour));
  // The SS_ values run from the three filled rectangles to the three frames, so one comparison
  // separates them. OnPaint lets only these six through.
  if (type >= SS_BLACKFRAME)
    FrameRect(hdc, &r, br);
  else
    FillRect(hdc, &r, br);
  DeleteObject(br);
}

void OnPaint(HWND hwnd, Static* s) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hwnd, &ps);
  RECT r;
  GetClientRect(hwnd, &r);
  UINT type = TypeOf(hwnd);
  if (IsText(type)) {
    PaintText(hwnd, hdc, s, r, type);
  } else if (type == SS_ICON) {
    FillRect(hdc, &r, ControlColor(hwnd, hdc, CTLCOLOR_STATIC));
    if (s->icon) DrawIcon(hdc, 0, 0, s->icon);
  } else if (type >= SS_BLACKRECT && type <= SS_WHITEFRAME) {
    PaintShape(hdc, r, type);
  } else {
    // Even a type that is not drawn passes through BeginPaint and EndPaint; otherwise its update
    // region would stay and WM_PAINT would keep coming.
    W16_FIXME("STATIC", "style 0x%X is not drawn", type);
  }
  EndPaint(hwnd, &ps);
}

LRESULT CALLBACK StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Has to precede the lookup below, or this first message would find no entry and skip the
  // control's own handling.
  if (msg == WM_NCCREATE) State<StaticState>().statics[hwnd] = std::make_unique<Static>();
  Static* s = Find(hwnd);
  if (!s) return DefWindowProc(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_CREATE:
      if (TypeOf(hwnd) == SS_ICON) {
        const CREATESTRUCT* cs = (const CREATESTRUCT*)lParam;
        // The name may be an integer resource value instead of a pointer; reading it as a string
        // would fail, so it counts as empty and gives no icon.
        std::string name = cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName) ? cs->lpszName : "";
        SetIcon(hwnd, s, IconNamed(hwnd, name));
      }
      return 0;
    case WM_NCDESTROY:
      State<StaticState>().statics.erase(hwnd);
      // Takes the window off the list of texts waiting to be painted, which would otherwise keep a
      // dead handle.
      ForgetTextPaint(hwnd);
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_NCHITTEST:
      // Clicks on a label go to what lies behind it, as on Windows.
      return HTTRANSPARENT;
    case WM_GETDLGCODE: return DLGC_STATIC;
    // Text and icon painting fill the background themselves, so nothing is erased beforehand.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: OnPaint(hwnd, s); return 0;
    case WM_SETFONT:
      s->font = (HFONT)wParam;
      if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT: return s->font;
    case WM_SETTEXT: {
      // A text set again as it stands changes no pixel: a progress label
      // that programs set for every file is then not drawn again.
      const char* text = (const char*)lParam;
      // Compared before DefWindowProc stores the new text; afterwards the two would always match.
      // A null text counts as empty.
      bool same = IsText(TypeOf(hwnd)) && WindowText(hwnd) == (text ? text : "");
      LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
      if (same) return r;
      // For an icon control the text names the icon, so a new text loads another one.
      if (TypeOf(hwnd) == SS_ICON) SetIcon(hwnd, s, IconNamed(hwnd, WindowText(hwnd)));
      // Programs change progress texts in the middle of long work, without
      // waiting for messages: the new text is painted as soon as anyone
      // could see it.
      if (IsText(TypeOf(hwnd))) {
        DeferTextPaint(hwnd);
      } else {
        InvalidateRect(hwnd, nullptr, TRUE);
        UpdateWindow(hwnd);
      }
      return r;
    }
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case STM_SETICON: {
      // Read before SetIcon overwrites it, since the sender gets the previous icon back.
      HICON old = s->icon;
      SetIcon(hwnd, s, (HICON)wParam);
      return old;
    }
    case STM_GETICON: return s->icon;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

void RegisterStaticClass() {
  WNDCLASS wc{};
  wc.style = CS_GLOBALCLASS;
  wc.lpfnWndProc = StaticProc;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.lpszClassName = kClass;
  RegisterClass(&wc);
}

// Returns false for icons and shapes and leaves area and format untouched. For texts the format
// comes from the same TextFormat that PaintText uses, so measurements agree with what is drawn.
bool StaticTextLayout(HWND hwnd, RECT& area, UINT& format) {
  UINT type = TypeOf(hwnd);
  if (!IsText(type)) return false;
  GetClientRect(hwnd, &area);
  format = TextFormat(type, (DWORD)GetWindowLong(hwnd, GWL_STYLE));
  return true;
}

}  // namespace w16::user
