// MessageBox: a modal pop-up window with an icon, the text and one to
// three push buttons, all drawn here (the box has a window class of its own,
// and so have its buttons, so that it needs nothing of the dialog manager).
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "base/ansi.h"
#include "base/codepage.h"
#include "base/context.h"
#include "dump.h"
#include "msgbox_internal.h"
#include "user/automation.h"
#include "user/driver.h"
#include "window_internal.h"

namespace w16::user {

namespace {

// Shows a modal message box and returns the id of the button that answered it. MessageBox keeps
// the whole box in a local Box and lists its address in the shared MsgBoxState, which is how the
// window procedures get from a window handle back to their data. Mouse clicks and keys reach
// BoxProc as WM_COMMAND or WM_CLOSE, or go straight to Finish, which records the answer and ends
// the modal loop. The address must be listed before the window is created and removed before
// MessageBox returns. The functions at the end choose buttons from a style, also for a box that
// nobody is there to answer.
constexpr char kBoxClass[] = "MsgBox";
constexpr char kButtonClass[] = "MsgBoxButton";

// The handle stays 0 until CreateWindow has returned, and ButtonOf skips such entries.
struct Button {
  HWND hwnd = 0;
  int id = 0;
  std::string label;  // with its "&"
  char mnemonic = 0;  // upper case; 0 when none
  // tracking lasts from mouse press to release; pushed tells whether the pointer is over the
  // button during that time, so a release outside does not click.
  bool tracking = false, pushed = false;
};

// The buttons vector must not grow or shrink once the windows exist: ButtonOf hands out pointers
// into it, and ButtonProc turns such a pointer back into an index.
struct Box {
  HWND hwnd = 0;
  UINT style = 0;
  std::string text, caption;
  std::vector<std::string> lines;
  std::vector<Button> buttons;
  int focus = 0;     // index of the button with the focus
  int escapeId = 0;  // what Escape and Close answer (0: they do nothing)
  int result = 0;
  bool done = false;
  bool answering = false;  // an unattended answer is on its way
  HICON icon = 0;
  int iconX = 0, iconY = 0;
  int textX = 0, textY = 0, lineHeight = 0;
};

// The pointers are not owned; each points to a local variable of a MessageBox call that is still
// running.
struct MsgBoxState {
  std::vector<Box*> boxes;  // open boxes, innermost last
};

Box* BoxOf(HWND hwnd) {
  for (Box* b : State<MsgBoxState>().boxes)
    if (b->hwnd == hwnd) return b;
  return nullptr;
}

Button* ButtonOf(HWND hwnd, Box** owner = nullptr) {
  for (Box* b : State<MsgBoxState>().boxes)
    for (Button& btn : b->buttons)
      if (btn.hwnd && btn.hwnd == hwnd) {
        if (owner) *owner = b;
        return &btn;
      }
  return nullptr;
}

// The first answer wins; a later click or key, arriving before the loop has ended, changes
// nothing.
void Finish(Box* box, int id) {
  if (box->done) return;
  box->result = id;
  box->done = true;
}

// ---------------------------------------------------------------------------
// Layout

// Splits the text at CR, CR LF and LF, and wraps lines wider than maxWidth
// at blanks (a word wider than the line is broken where it must be).
std::vector<std::string> WrapText(HDC hdc, const std::string& text, int maxWidth) {
  std::vector<std::string> paragraphs = w16::SplitLines(text);
  // GetTextExtent packs the width into the low word and the height into the high word.
  auto width = [hdc](const std::string& s) { return (int)LOWORD(GetTextExtent(hdc, s.c_str(), (int)s.size())); };
  std::vector<std::string> lines;
  for (const std::string& p : paragraphs) {
    std::string rest = p;
    while (width(rest) > maxWidth) {
      // The longest head that fits, cut at the last blank in it.
      size_t fit = 1;
      while (fit < rest.size() && width(rest.substr(0, fit + 1)) <= maxWidth) ++fit;
      // The search includes the character just after the fitting head, so a word that fits exactly
      // stays whole. With room for 5 characters of equal width, "hello world" gives fit 5, finds
      // the blank at index 5, and yields "hello" and "world".
      size_t cut = rest.rfind(' ', fit);
      // A blank at index 0 would cut off nothing. As fit is at least 1, each pass shortens the
      // rest and the loop ends, even if a single character is wider than the line.
      if (cut == std::string::npos || cut == 0) cut = fit;
      lines.push_back(rest.substr(0, cut));
      // The blanks at the break are dropped, so that the next line does not start indented.
      size_t next = cut;
      while (next < rest.size() && rest[next] == ' ') ++next;
      rest = rest.substr(next);
    }
    // An empty paragraph still gives one empty line, which keeps blank lines in the text.
    lines.push_back(rest);
  }
  return lines;
}

HICON IconFor(UINT style) {
  switch (style & MB_ICONMASK) {
    case MB_ICONHAND: return LoadIcon(0, IDI_HAND);
    case MB_ICONQUESTION: return LoadIcon(0, IDI_QUESTION);
    case MB_ICONEXCLAMATION: return LoadIcon(0, IDI_EXCLAMATION);
    case MB_ICONASTERISK: return LoadIcon(0, IDI_ASTERISK);
    default: return 0;
  }
}

// ---------------------------------------------------------------------------
// The buttons

void DrawButton(HWND hwnd, Box* box, Button* b) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hwnd, &ps);
  RECT r;
  GetClientRect(hwnd, &r);
  bool focused = GetFocus() == hwnd;
  // The default look goes with the focus, as in dialogs: the focused button
  // is the one Enter presses.
  bool isDefault = &box->buttons[(size_t)box->focus] == b;
  HBRUSH frame = (HBRUSH)GetStockObject(BLACK_BRUSH);
  FrameRect(hdc, &r, frame);
  RECT in = r;
  InflateRect(&in, -1, -1);
  // The second frame makes the border two pixels thick and the face one pixel smaller on each
  // side.
  if (isDefault) {
    FrameRect(hdc, &in, frame);
    InflateRect(&in, -1, -1);
  }
  HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
  FillRect(hdc, &in, face);
  DeleteObject(face);
  HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
  HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
  // A pushed button gets the shadow colour along its top and left and no lower edge, which makes
  // it look sunken.
  HPEN old = (HPEN)SelectObject(hdc, b->pushed ? shadow : light);
  MoveTo(hdc, in.left, in.bottom - 1);
  LineTo(hdc, in.left, in.top);
  LineTo(hdc, in.right, in.top);
  if (!b->pushed) {
    SelectObject(hdc, shadow);
    MoveTo(hdc, in.right - 1, in.top);
    LineTo(hdc, in.right - 1, in.bottom - 1);
    // LineTo leaves out its end point, so the line aims one pixel past the corner to paint the
    // corner itself.
    LineTo(hdc, in.left - 1, in.bottom - 1);
    MoveTo(hdc, in.right - 2, in.top + 1);
    LineTo(hdc, in.right - 2, in.bottom - 2);
    LineTo(hdc, in.left, in.bottom - 2);
  }
  // The pens can be deleted only after the old one is selected back into the device context.
  SelectObject(hdc, old);
  DeleteObject(light);
  DeleteObject(shadow);

  HFONT oldFont = (HFONT)SelectObject(hdc, GetStockObject(SYSTEM_FONT));
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, GetSysColor(IsWindowEnabled(hwnd) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  RECT text = in;
  // The label shifts with the press, and the focus rectangle below follows because it is computed
  // from the same rectangle.
  if (b->pushed) OffsetRect(&text, 1, 1);
  DrawText(hdc, b->label.c_str(), -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  if (focused) {
    SIZE sz;
    std::string shown = w16::WithoutPrefixes(b->label);
    GetTextExtentPoint(hdc, shown.c_str(), (int)shown.size(), &sz);
    RECT f;
    // Two pixels are left on each side of the label. For a face from 10 to 90 and a label 30 wide,
    // left is 100/2 - 30/2 - 2 = 33 and right is 67, around text at 35 to 65.
    f.left = (text.left + text.right - sz.cx) / 2 - 2;
    f.right = f.left + sz.cx + 4;
    f.top = (text.top + text.bottom - sz.cy) / 2 - 1;
    f.bottom = f.top + sz.cy + 2;
    DrawFocusRect(hdc, &f);
  }
  SelectObject(hdc, oldFont);
  EndPaint(hwnd, &ps);
}

// Sent, not posted, so the answer is already recorded when this returns. The button's handle
// travels in the low word of lParam and the notification code in the high word, where BoxProc
// reads it.
void PressButton(Box* box, const Button& b) {
  SendMessage(box->hwnd, WM_COMMAND, (WPARAM)b.id, MAKELPARAM(b.hwnd, BN_CLICKED));
}

// All buttons are repainted, since a focus change takes the thick frame from one button and gives
// it to another.
void RedrawButtons(Box* box) {
  for (Button& b : box->buttons)
    if (b.hwnd) InvalidateRect(b.hwnd, nullptr, TRUE);
}

LRESULT CALLBACK ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Box* box = nullptr;
  Button* b = ButtonOf(hwnd, &box);
  // Messages sent while CreateWindow is still running land here, because the button's handle is
  // not stored yet.
  if (!b) return DefWindowProc(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_PAINT: DrawButton(hwnd, box, b); return 0;
    // DrawButton covers the whole client area, so erasing first would only flicker.
    case WM_ERASEBKGND: return 1;
    case WM_SETFOCUS:
      box->focus = (int)(b - box->buttons.data());
      RedrawButtons(box);
      return 0;
    // box->focus is left alone, so the box remembers its button while inactive and WM_ACTIVATE can
    // give the focus back to it.
    case WM_KILLFOCUS: RedrawButtons(box); return 0;
    case WM_LBUTTONDOWN:
    // The class has CS_DBLCLKS, so the second press of a quick pair arrives as a double click; it
    // must count as an ordinary press.
    case WM_LBUTTONDBLCLK:
      SetFocus(hwnd);
      SetCapture(hwnd);
      b->tracking = b->pushed = true;
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_MOUSEMOVE:
      if (b->tracking) {
        RECT r;
        GetClientRect(hwnd, &r);
        // With the mouse captured, the pointer can be left of or above the button; the signed
        // casts keep those coordinates negative.
        POINT p{(int16_t)LOWORD(lParam), (int16_t)HIWORD(lParam)};
        bool inside = PtInRect(&r, p) != 0;
        if (inside != b->pushed) {
          b->pushed = inside;
          InvalidateRect(hwnd, nullptr, TRUE);
        }
      }
      return 0;
    case WM_LBUTTONUP:
      if (b->tracking) {
        // The state is saved, then cleared and the capture released before the click is sent, so
        // the box handles the answer with the mouse already free.
        bool click = b->pushed;
        b->tracking = b->pushed = false;
        ReleaseCapture();
        InvalidateRect(hwnd, nullptr, TRUE);
        if (click) PressButton(box, *b);
      }
      return 0;
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// ---------------------------------------------------------------------------
// The box

void PaintBox(HWND hwnd, Box* box) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hwnd, &ps);
  if (box->icon) DrawIcon(hdc, box->iconX, box->iconY, box->icon);
  HFONT old = (HFONT)SelectObject(hdc, GetStockObject(SYSTEM_FONT));
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
  int y = box->textY;
  for (const std::string& line : box->lines) {
    if (!line.empty()) TextOut(hdc, box->textX, y, line.c_str(), (int)line.size());
    y += box->lineHeight;
  }
  SelectObject(hdc, old);
  EndPaint(hwnd, &ps);
}

LRESULT CALLBACK BoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // This message comes before CreateWindowEx returns. Storing the handle here lets BoxOf find the
  // box for the rest of the creation messages.
  if (msg == WM_NCCREATE) {
    Box* created = static_cast<Box*>(reinterpret_cast<CREATESTRUCT*>(lParam)->lpCreateParams);
    if (created) created->hwnd = hwnd;
  }
  Box* box = BoxOf(hwnd);
  if (!box) return DefWindowProc(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_PAINT: PaintBox(hwnd, box); return 0;
    case WM_ACTIVATE:
      // Activation can come before the buttons have windows; the handle check skips it then, and
      // MessageBox sets the focus itself later.
      if (LOWORD(wParam) != WA_INACTIVE && !box->buttons.empty() && box->buttons[(size_t)box->focus].hwnd)
        SetFocus(box->buttons[(size_t)box->focus].hwnd);
      return 0;
    case WM_COMMAND:
      if (HIWORD(lParam) == BN_CLICKED) Finish(box, wParam);
      return 0;
    // Not passed to DefWindowProc, which would destroy the window while the modal loop runs;
    // MessageBox destroys it afterwards.
    case WM_CLOSE:
      // The system menu's Close and Alt+F4 answer as Escape does.
      if (box->escapeId) Finish(box, box->escapeId);
      return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

void RegisterClasses() {
  WNDCLASS wc{};
  if (!GetClassInfo(0, kBoxClass, &wc)) {
    wc = WNDCLASS{};
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = BoxProc;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszClassName = kBoxClass;
    RegisterClass(&wc);
  }
  if (!GetClassInfo(0, kButtonClass, &wc)) {
    // A successful GetClassInfo has filled wc with the box's class, so it is cleared before reuse.
    wc = WNDCLASS{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ButtonProc;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = kButtonClass;
    RegisterClass(&wc);
  }
}

// The keyboard interface, seen before the messages are dispatched.
bool BoxKey(Box* box, MSG& m) {
  // Messages for windows outside this box are left alone.
  if (m.hwnd != box->hwnd && !IsChild(box->hwnd, m.hwnd)) return false;
  int n = (int)box->buttons.size();
  auto moveFocus = [&](int step) {
    // Adding n keeps the index from going negative: from button 0 of 3, a step of -1 gives (0 - 1
    // + 3) % 3 = 2. Only the focus is moved here; WM_SETFOCUS in ButtonProc updates box->focus.
    int i = (box->focus + step + n) % n;
    SetFocus(box->buttons[(size_t)i].hwnd);
  };
  auto pressMnemonic = [&](char c) {
    c = (char)std::toupper((unsigned char)c);
    for (Button& b : box->buttons)
      if (b.mnemonic && b.mnemonic == c) {
        PressButton(box, b);
        return true;
      }
    return false;
  };
  switch (m.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      switch (m.wParam) {
        case VK_RETURN:
        case VK_SPACE: PressButton(box, box->buttons[(size_t)box->focus]); return true;
        case VK_ESCAPE:
          if (box->escapeId) Finish(box, box->escapeId);
          return true;
        case VK_TAB: moveFocus(GetKeyState(VK_SHIFT) < 0 ? -1 : 1); return true;
        case VK_LEFT:
        case VK_UP: moveFocus(-1); return true;
        case VK_RIGHT:
        case VK_DOWN: moveFocus(1); return true;
        // Only Alt+F4 arrives as WM_SYSKEYDOWN; plain F4 is not taken.
        case VK_F4:
          if (m.message == WM_SYSKEYDOWN) {
            SendMessage(box->hwnd, WM_CLOSE, 0, 0);
            return true;
          }
          return false;
      }
      // The virtual key codes of letters and digits equal their upper-case ASCII codes, so they
      // compare directly with the mnemonics, with or without Alt.
      if ((m.wParam >= 'A' && m.wParam <= 'Z') || (m.wParam >= '0' && m.wParam <= '9')) {
        pressMnemonic((char)m.wParam);
        return true;  // no character follows: the letter is the box's
      }
      return m.message == WM_SYSKEYDOWN;  // no menus while the box runs
    case WM_CHAR:
    case WM_SYSCHAR: pressMnemonic((char)m.wParam); return true;
  }
  return false;
}

// The --log line of an answered box.
void LogAnswer(const Box& box) {
  // Stays empty when the result matches no button of the box; the number is logged instead.
  std::string pressed;
  for (const Button& b : box.buttons)
    if (b.id == box.result) pressed = w16::WithoutPrefixes(b.label);
  w16::automation::LogLine("message box " + w16::dump::Quote(box.caption) + " " + w16::dump::Quote(box.text) + " -> " +
                           (pressed.empty() ? std::to_string(box.result) : pressed));
}

// The owner to disable must be a top-level window: disabling only a child would leave the rest of
// its window usable. Null comes back as null.
HWND TopLevel(HWND hwnd) {
  while (hwnd && (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD)) hwnd = GetParent(hwnd);
  return hwnd;
}

}  // namespace

}  // namespace w16::user

using namespace w16::user;

// Returns the id of the answer, or 0 when the window cannot be created. It does not return before
// the box is answered or the modal loop ends otherwise.
int WINAPI MessageBox(HWND hwndOwner, LPCSTR lpszText, LPCSTR lpszTitle, UINT fuStyle) {
  RegisterClasses();
  Box box;
  box.style = fuStyle;
  box.text = lpszText ? lpszText : "";
  // A null title is "Error", as on Windows.
  box.caption = lpszTitle ? lpszTitle : "Error";
  UINT type = fuStyle & MB_TYPEMASK;
  BoxButtons set = BoxButtonsOf(type);
  for (int i = 0; i < set.count; ++i) {
    Button b;
    b.id = set.ids[i];
    b.label = BoxButtonLabel(b.id);
    b.mnemonic = w16::MnemonicOf(b.label);
    box.buttons.push_back(b);
  }
  // The style holds the default button as a zero-based index in bits 8 to 11: MB_DEFBUTTON2 is
  // 0x100 and gives 1. An index beyond the set falls back to the first button.
  int def = (int)((fuStyle & MB_DEFMASK) >> 8);
  box.focus = def < set.count ? def : 0;
  for (int id : set.ids)
    if (id == IDCANCEL) box.escapeId = IDCANCEL;
  // Without a Cancel button, Yes/No escapes to No and a single OK to OK. Abort/Retry/Ignore keeps
  // 0, so Escape and Close do nothing there.
  if (!box.escapeId) box.escapeId = type == MB_YESNO ? IDNO : type == MB_OK ? IDOK : 0;
  // A driver that asks in its own way (the console at a terminal) answers
  // instead of a window.
  if (int answer = w16::CurrentDriver().AskMessageBox(box.caption, box.text, fuStyle)) {
    box.result = answer;
    LogAnswer(box);
    return answer;
  }
  box.icon = IconFor(fuStyle);

  // Measure with the system font, in which the box is drawn.
  HDC hdc = GetDC(0);
  HFONT oldFont = (HFONT)SelectObject(hdc, GetStockObject(SYSTEM_FONT));
  TEXTMETRIC tm;
  GetTextMetrics(hdc, &tm);
  int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
  int margin = tm.tmAveCharWidth * 2;
  int iconSize = box.icon ? GetSystemMetrics(SM_CXICON) : 0;
  int textLeft = margin + (box.icon ? iconSize + margin : 0);
  // The box takes about two thirds of the screen at most for its text, but at least ten
  // characters. With a 640-pixel screen, 8-pixel characters and a 32-pixel icon, margin is 16,
  // textLeft 64 and maxText 426 - 64 - 16 = 346.
  int maxText = std::max(screenW * 2 / 3 - textLeft - margin, tm.tmAveCharWidth * 10);
  box.lines = WrapText(hdc, box.text, maxText);
  int textW = 0;
  for (const std::string& l : box.lines)
    textW = std::max(textW, (int)LOWORD(GetTextExtent(hdc, l.c_str(), (int)l.size())));
  // All buttons share the width of the widest label plus three characters, and never less than
  // nine characters.
  int buttonW = tm.tmAveCharWidth * 9;
  for (const Button& b : box.buttons) {
    std::string shown = w16::WithoutPrefixes(b.label);
    buttonW =
        std::max(buttonW, (int)LOWORD(GetTextExtent(hdc, shown.c_str(), (int)shown.size())) + tm.tmAveCharWidth * 3);
  }
  int buttonH = tm.tmHeight + tm.tmHeight / 2 + 2;
  int gap = tm.tmAveCharWidth * 2;
  int captionW =
      (int)LOWORD(GetTextExtent(hdc, box.caption.c_str(), (int)box.caption.size())) + GetSystemMetrics(SM_CXSIZE) * 2;
  SelectObject(hdc, oldFont);
  ReleaseDC(0, hdc);

  box.lineHeight = tm.tmHeight;
  int textH = (int)box.lines.size() * tm.tmHeight;
  // Text and icon are centred against the taller of the two: one 16-pixel line beside a 32-pixel
  // icon starts 8 pixels below the margin.
  int bodyH = std::max(textH, iconSize);
  int rowW = set.count * buttonW + (set.count - 1) * gap;
  int clientW = std::max({textLeft + textW + margin, rowW + 2 * margin, captionW});
  int clientH = margin + bodyH + margin + buttonH + margin;
  box.iconX = margin;
  box.iconY = margin + (bodyH - iconSize) / 2;
  box.textX = textLeft;
  box.textY = margin + (bodyH - textH) / 2;

  DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  RECT outer{0, 0, clientW, clientH};
  // Turns the wanted client size into the outer size, so that the frame and caption do not eat
  // into the layout.
  AdjustWindowRectEx(&outer, style, FALSE, WS_EX_DLGMODALFRAME);
  int w = outer.right - outer.left, h = outer.bottom - outer.top;
  // A box larger than the screen starts at 0, which keeps its caption and system menu reachable.
  int x = std::max(0, (screenW - w) / 2), y = std::max(0, (screenH - h) / 2);

  HWND owner = TopLevel(hwndOwner);
  if (!IsWindow(owner)) owner = 0;
  std::vector<HWND> disabled;  // the windows this box disabled, enabled again at the end
  // Only windows enabled now are listed. One that was already disabled, for instance by an outer
  // box, must stay disabled when this box closes.
  if (owner && IsWindowEnabled(owner)) disabled.push_back(owner);
  // Collected before the box's own window exists, so the box cannot end up disabling itself.
  if (!owner && (fuStyle & MB_TASKMODAL))
    for (HWND top : TopLevelWindows())
      if (IsWindowEnabled(top)) disabled.push_back(top);

  auto& boxes = w16::State<MsgBoxState>().boxes;
  boxes.push_back(&box);
  HWND hwnd = CreateWindowEx(WS_EX_DLGMODALFRAME, kBoxClass, box.caption.c_str(), style, x, y, w, h, owner, 0, 0, &box);
  // Nothing has been disabled yet, so only the list entry has to be undone.
  if (!hwnd) {
    boxes.pop_back();
    return 0;
  }
  // The row is centred and sits one margin above the bottom. Two 72-pixel buttons with a 16-pixel
  // gap make 160; in a client width of 300 they start at 70 and 158.
  int bx = (clientW - rowW) / 2, by = clientH - margin - buttonH;
  for (size_t i = 0; i < box.buttons.size(); ++i) {
    // A reference, since the handle must be stored in the box's own entry for ButtonOf to find it.
    Button& b = box.buttons[i];
    DWORD bs = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ((int)i == box.focus ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    b.hwnd = CreateWindow(kButtonClass, b.label.c_str(), bs, bx + (int)i * (buttonW + gap), by, buttonW, buttonH, hwnd,
                          (HMENU)b.id, 0, nullptr);
  }
  for (HWND d : disabled) EnableWindow(d, FALSE);
  PushModal(hwnd);
  ShowWindow(hwnd, SW_SHOWNORMAL);
  if (box.buttons[(size_t)box.focus].hwnd) SetFocus(box.buttons[(size_t)box.focus].hwnd);

  bool quit = !RunModalLoop(hwnd, box.done, [&box](MSG& m) { return BoxKey(&box, m); });
  // The loop can end without an answer; the caller then gets what Escape would give, or else the
  // button with the focus.
  if (!box.done) box.result = box.escapeId ? box.escapeId : box.buttons[(size_t)box.focus].id;
  (void)quit;

  // The owner comes back before the box goes, so that it is the window
  // activated when the box disappears.
  for (HWND d : disabled)
    if (IsWindow(d)) EnableWindow(d, TRUE);
  PopModal();
  if (IsWindow(hwnd)) DestroyWindow(hwnd);
  // Removed only after DestroyWindow, so that messages sent during destruction still find the box,
  // and before this function's local Box goes away.
  boxes.erase(std::remove(boxes.begin(), boxes.end(), &box), boxes.end());
  if (owner && IsWindow(owner)) SetActiveWindow(owner);

  LogAnswer(box);
  return box.result;
}

namespace w16::user {

// Unused places hold 0, so callers must go by count. Unknown types give a single OK.
BoxButtons BoxButtonsOf(UINT style) {
  switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, IDCANCEL, 0}, 2};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, IDRETRY, IDIGNORE}, 3};
    case MB_YESNOCANCEL: return {{IDYES, IDNO, IDCANCEL}, 3};
    case MB_YESNO: return {{IDYES, IDNO, 0}, 2};
    case MB_RETRYCANCEL: return {{IDRETRY, IDCANCEL, 0}, 2};
    default: return {{IDOK, 0, 0}, 1};
  }
}

const char* BoxButtonLabel(int id) {
  switch (id) {
    case IDOK: return "OK";
    case IDCANCEL: return "Cancel";
    case IDABORT: return "&Abort";
    case IDRETRY: return "&Retry";
    case IDIGNORE: return "&Ignore";
    case IDYES: return "&Yes";
    case IDNO: return "&No";
    default: return "";
  }
}

// Follows the same rule as MessageBox: MB_YESNO with MB_DEFBUTTON3 gives index 2, which is not
// below count 2, so the answer is Yes.
int DefaultBoxButton(UINT style) {
  BoxButtons set = BoxButtonsOf(style);
  int def = (int)((style & MB_DEFMASK) >> 8);
  return set.ids[def < set.count ? def : 0];
}

// Never answers Retry, since with nobody there the same failure could bring the box back again and
// again. Retry/Cancel gives Cancel whatever its default; in Abort/Retry/Ignore only a default of
// Retry is changed, to Abort.
int UnattendedButton(UINT style) {
  int id = DefaultBoxButton(style);
  switch (style & MB_TYPEMASK) {
    case MB_RETRYCANCEL: return IDCANCEL;
    case MB_ABORTRETRYIGNORE: return id == IDRETRY ? IDABORT : id;
    default: return id;
  }
}

// Answers the innermost box if it has a Retry button, and returns true once the answer is posted,
// which is before the box closes.
bool AnswerRetryBoxUnattended() {
  auto& boxes = w16::State<MsgBoxState>().boxes;
  if (boxes.empty()) return false;
  Box* box = boxes.back();
  // The box must have its window and be the topmost modal one; a box already answered or with an
  // answer waiting in the queue is not answered twice.
  if (box->done || box->answering || !box->hwnd || TopModal() != box->hwnd) return false;
  int id = UnattendedButton(box->style);
  const Button* answer = nullptr;
  bool retry = false;
  for (const Button& b : box->buttons) {
    retry |= b.id == IDRETRY;
    if (b.id == id) answer = &b;
  }
  if (!retry || !answer) return false;
  box->answering = true;
  std::string text;
  // Joins the lines into one for the log: "a" and "b" become "a / b".
  for (const std::string& line : w16::SplitLines(box->text)) text += (text.empty() ? "" : " / ") + line;
  // The box's texts may come from files: their control characters are shown, not sent.
  std::fprintf(stderr, "win16: nobody to answer the message box \"%s\": %s -> %s\n",
               ShowControls(AnsiToUtf8(box->caption)).c_str(), ShowControls(AnsiToUtf8(text)).c_str(),
               w16::WithoutPrefixes(answer->label).c_str());
  std::fflush(stderr);
  // Posted in the form a button click has, so the box's own message loop picks it up and BoxProc
  // finishes the box as usual.
  PostMessage(box->hwnd, WM_COMMAND, (WPARAM)answer->id, MAKELPARAM(answer->hwnd, BN_CLICKED));
  return true;
}

}  // namespace w16::user

void WINAPI MessageBeep(UINT uAlert) {
  // No speaker here: the beep is only a sound, and nothing waits for it.
  (void)uAlert;
}
