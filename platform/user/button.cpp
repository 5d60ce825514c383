// The BUTTON control: push buttons, check boxes, radio buttons and group
// boxes, drawn in the Windows 3.1 look.
#include <windows.h>

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "base/context.h"
#include "dialog_internal.h"
#include "window_internal.h"

namespace w16::user {

namespace {

// Runs the window procedure of the BUTTON class, keeping one Button record for each window, made
// on WM_NCCREATE, looked up by handle and erased on WM_NCDESTROY. The kind of button is not stored
// in the record but read from the window style whenever it matters. Mouse and key messages change
// the record through SetPushed and SetCheck, which repaint at once, and a completed press ends in
// Click, which updates the automatic kinds and then tells the parent. OnPaint picks a painter by
// kind, and LabelArea gives the painters and ButtonLabelLayout the same text position.
constexpr char kClass[] = "BUTTON";
constexpr int kBoxSize = 13;  // the check box and radio button mark
constexpr int kTextGap = 4;   // between the mark and the text

struct Button {
  HFONT font = 0;
  // Holds BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE (0 to 2); SetCheck keeps it in that
  // range.
  int check = BST_UNCHECKED;
  bool pushed = false;  // the pressed look (BM_SETSTATE)
  bool focused = false;
  bool tracking = false;  // the mouse went down on it and is captured
  // The space bar is down and its release will click. Losing the focus or a cancel clears it, so
  // the release then does nothing.
  bool spaceDown = false;
};

struct ButtonState {
  // Each record is allocated on its own, so a pointer from Find stays good while other buttons
  // come and go, until this window's WM_NCDESTROY.
  std::unordered_map<HWND, std::unique_ptr<Button>> buttons;
};

Button* Find(HWND hwnd) {
  auto& m = State<ButtonState>().buttons;
  auto it = m.find(hwnd);
  return it == m.end() ? nullptr : it->second.get();
}

// Read afresh on each call because BM_SETSTYLE can turn one kind into another during the window's
// life.
UINT TypeOf(HWND hwnd) { return (UINT)(GetWindowLong(hwnd, GWL_STYLE) & BS_TYPEMASK); }

bool IsPush(UINT type) { return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON; }
bool IsRadio(UINT type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }
bool IsCheckBox(UINT type) {
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
}
bool IsThreeState(UINT type) { return type == BS_3STATE || type == BS_AUTO3STATE; }

// UpdateWindow paints before this returns, so callers must store the new state first.
void Repaint(HWND hwnd) {
  InvalidateRect(hwnd, nullptr, TRUE);
  UpdateWindow(hwnd);
}

void Notify(HWND hwnd, WORD code) {
  HWND parent = GetParent(hwnd);
  // The Win16 layout: the control's id in wParam, the window handle in the low word of lParam and
  // the notification code in the high word.
  if (parent) SendMessage(parent, WM_COMMAND, (WPARAM)GetWindowWord(hwnd, GWW_ID), MAKELPARAM(hwnd, code));
}

void SetPushed(HWND hwnd, Button* b, bool on) {
  // Mouse moves call this again and again; leaving early when nothing changes avoids a repaint for
  // each of them.
  if (b->pushed == on) return;
  b->pushed = on;
  Repaint(hwnd);
}

void SetCheck(HWND hwnd, Button* b, int value) {
  UINT type = TypeOf(hwnd);
  if (!IsCheckBox(type) && !IsRadio(type)) return;
  // Any nonzero value is brought into range: 2 or more becomes BST_INDETERMINATE on a three-state
  // box, and everything else becomes BST_CHECKED, so 2 sent to a plain check box checks it.
  if (value != BST_UNCHECKED)
    value = IsThreeState(type) && value >= BST_INDETERMINATE ? BST_INDETERMINATE : BST_CHECKED;
  if (b->check == value) return;
  b->check = value;
  Repaint(hwnd);
}

// A click: the automatic kinds change their state, then the parent hears
// of it. The parent may destroy the button, so nothing is touched after.
void Click(HWND hwnd, Button* b) {
  UINT type = TypeOf(hwnd);
  switch (type) {
    case BS_AUTOCHECKBOX: SetCheck(hwnd, b, b->check ? BST_UNCHECKED : BST_CHECKED); break;
    // Steps 0, 1, 2 and back to 0: unchecked, checked, indeterminate, unchecked.
    case BS_AUTO3STATE: SetCheck(hwnd, b, (b->check + 1) % 3); break;
    case BS_AUTORADIOBUTTON: {
      HWND parent = GetParent(hwnd);
      SetCheck(hwnd, b, BST_CHECKED);
      // Every other radio button of the group goes out.
      for (HWND h = GetNextDlgGroupItem(parent, hwnd, FALSE); h && h != hwnd;
           h = GetNextDlgGroupItem(parent, h, FALSE)) {
        char cls[16] = "";
        GetClassName(h, cls, sizeof cls);
        // Group members may be other controls, so both class and kind are tested. BM_SETCHECK ends
        // in SetCheck, which does not notify, so the parent gets BN_CLICKED only for the button
        // that was clicked.
        if (lstrcmpi(cls, kClass) == 0 && IsRadio(TypeOf(h))) SendMessage(h, BM_SETCHECK, BST_UNCHECKED, 0);
      }
      break;
    }
    default: break;
  }
  Notify(hwnd, BN_CLICKED);
}

// ---------------------------------------------------------------------------
// Drawing

void DrawLine(HDC hdc, int x0, int y0, int x1, int y1) {
  MoveTo(hdc, x0, y0);
  LineTo(hdc, x1, y1);
}

// The text with its "&" underline; returns the rectangle the text covers.
RECT DrawLabel(HDC hdc, HWND hwnd, const std::string& text, RECT area, UINT format) {
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, GetSysColor(IsWindowEnabled(hwnd) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  RECT calc = area;
  // Measures with the alignment flags removed, so the result starts at the area's top left corner
  // and only its width and height are used. The position is then worked out by hand: a text 40
  // wide centred in an area from 0 to 100 gives 30 to 70.
  DrawText(hdc, text.c_str(), (int)text.size(), &calc, (format & ~(DT_CENTER | DT_RIGHT | DT_VCENTER)) | DT_CALCRECT);
  int w = calc.right - calc.left, h = calc.bottom - calc.top;
  RECT shown;
  if (format & DT_CENTER)
    shown.left = area.left + (area.right - area.left - w) / 2;
  else if (format & DT_RIGHT)
    shown.left = area.right - w;
  else
    shown.left = area.left;
  shown.top = (format & DT_VCENTER) ? area.top + (area.bottom - area.top - h) / 2 : area.top;
  shown.right = shown.left + w;
  shown.bottom = shown.top + h;
  // Drawn with the full format in the whole area, not in the measured rectangle, which only serves
  // the caller for placing the focus frame.
  if (!text.empty()) DrawText(hdc, text.c_str(), (int)text.size(), &area, format);
  return shown;
}

void DrawFocus(HDC hdc, RECT around, const RECT& limit) {
  // Leaves two pixels beside the text and one above and below, then cuts the frame to the limit so
  // that a long label cannot push it over the button's border.
  InflateRect(&around, 2, 1);
  IntersectRect(&around, &around, &limit);
  if (!IsRectEmpty(&around)) DrawFocusRect(hdc, &around);
}

// The face of a push button: inside its black frame (and the default
// button's second frame).
RECT PushFace(HWND hwnd, const RECT& r) {
  int frame = TypeOf(hwnd) == BS_DEFPUSHBUTTON ? 2 : 1;
  RECT in = r;
  InflateRect(&in, -frame, -frame);
  return in;
}

// The mark of a check box or radio button: centred on the left edge, or
// the right one with BS_LEFTTEXT.
RECT MarkBox(HWND hwnd, const RECT& r) {
  bool leftText = (GetWindowLong(hwnd, GWL_STYLE) & BS_LEFTTEXT) != 0;
  // A window lower than 13 pixels shrinks the mark to its height. At height 20 the mark keeps 13
  // and starts at (20 - 13) / 2 = 3, so it covers rows 3 to 15.
  int size = std::min(kBoxSize, (int)(r.bottom - r.top));
  int top = r.top + (r.bottom - r.top - size) / 2;
  RECT box{leftText ? r.right - size : r.left, top, 0, top + size};
  box.right = box.left + size;
  return box;
}

// Where a button's label is drawn (client rectangle `r`, the button's font
// selected in `hdc`) and the DrawText format it is drawn with.
RECT LabelArea(HWND hwnd, HDC hdc, const RECT& r, UINT& format) {
  UINT type = TypeOf(hwnd);
  if (type == BS_GROUPBOX) {
    TEXTMETRIC tm;
    GetTextMetrics(hdc, &tm);
    format = DT_LEFT | DT_SINGLELINE;
    // The title starts 8 pixels in and takes one text line at the top; PaintGroupBox runs its
    // frame through the middle of that line.
    return RECT{r.left + 8, r.top, r.right - 8, r.top + tm.tmHeight};
  }
  if (IsPush(type) || type == BS_USERBUTTON || type == BS_OWNERDRAW) {
    format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    return PushFace(hwnd, r);
  }
  format = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
  // The text takes what the mark leaves. With a full-size mark on the left edge at 0, it starts at
  // 13 + 4 = 17; with BS_LEFTTEXT in a window 100 wide, the mark starts at 87 and the text ends at
  // 83.
  RECT box = MarkBox(hwnd, r), text = r;
  if (GetWindowLong(hwnd, GWL_STYLE) & BS_LEFTTEXT)
    text.right = box.left - kTextGap;
  else
    text.left = box.right + kTextGap;
  return text;
}

void PaintPush(HWND hwnd, HDC hdc, Button* b, const RECT& r, HBRUSH bg) {
  bool isDefault = TypeOf(hwnd) == BS_DEFPUSHBUTTON;
  FillRect(hdc, &r, bg);  // the corners outside the rounded frame
  HPEN black = (HPEN)GetStockObject(BLACK_PEN);
  HPEN old = (HPEN)SelectObject(hdc, black);
  // The black frame, without its corner pixels.
  DrawLine(hdc, r.left + 1, r.top, r.right - 1, r.top);
  DrawLine(hdc, r.left + 1, r.bottom - 1, r.right - 1, r.bottom - 1);
  DrawLine(hdc, r.left, r.top + 1, r.left, r.bottom - 1);
  DrawLine(hdc, r.right - 1, r.top + 1, r.right - 1, r.bottom - 1);
  RECT in = r;
  InflateRect(&in, -1, -1);
  if (isDefault) {
    HBRUSH frame = (HBRUSH)GetStockObject(BLACK_BRUSH);
    FrameRect(hdc, &in, frame);
    InflateRect(&in, -1, -1);
  }
  HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
  FillRect(hdc, &in, face);
  DeleteObject(face);
  HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
  HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
  // A pushed button has a single shadow line along its left and top edges; a raised one has two
  // rings, light at the left and top and shadow at the right and bottom.
  if (b->pushed) {
    SelectObject(hdc, shadow);
    DrawLine(hdc, in.left, in.bottom - 1, in.left, in.top);
    LineTo(hdc, in.right, in.top);
  } else {
    SelectObject(hdc, light);
    // The light lines stop short of the last row and column, which belong to the shadow lines
    // drawn next. The second pair repeats the shape one pixel further in.
    DrawLine(hdc, in.left, in.bottom - 2, in.left, in.top);
    LineTo(hdc, in.right - 1, in.top);
    DrawLine(hdc, in.left + 1, in.bottom - 3, in.left + 1, in.top + 1);
    LineTo(hdc, in.right - 2, in.top + 1);
    SelectObject(hdc, shadow);
    DrawLine(hdc, in.right - 1, in.top, in.right - 1, in.bottom - 1);
    // The end point lies one pixel left of the face because LineTo does not draw it; the line
    // itself still reaches the leftmost column.
    LineTo(hdc, in.left - 1, in.bottom - 1);
    DrawLine(hdc, in.right - 2, in.top + 1, in.right - 2, in.bottom - 2);
    LineTo(hdc, in.left, in.bottom - 2);
  }
  // The old pen goes back first, since a pen must not be deleted while it is selected in a device
  // context.
  SelectObject(hdc, old);
  DeleteObject(light);
  DeleteObject(shadow);

  UINT format;
  RECT text = LabelArea(hwnd, hdc, r, format);
  // The label moves one pixel right and down with the press, and the focus frame follows because
  // it is placed around the returned rectangle.
  if (b->pushed) OffsetRect(&text, 1, 1);
  RECT shown = DrawLabel(hdc, hwnd, WindowText(hwnd), text, format);
  if (b->focused) DrawFocus(hdc, shown, in);
}

void PaintMark(HDC hdc, HWND hwnd, Button* b, RECT box, bool radio) {
  HPEN black = (HPEN)GetStockObject(BLACK_PEN);
  HPEN oldPen = (HPEN)SelectObject(hdc, black);
  HBRUSH white = (HBRUSH)GetStockObject(WHITE_BRUSH);
  HBRUSH oldBrush = (HBRUSH)SelectObject(hdc, white);
  bool enabled = IsWindowEnabled(hwnd) != 0;
  if (radio) {
    Ellipse(hdc, box.left, box.top, box.right, box.bottom);
    if (b->pushed) {
      // With no brush the second ellipse only adds an inner ring, which thickens the outline while
      // the button is held down.
      SelectObject(hdc, GetStockObject(NULL_BRUSH));
      Ellipse(hdc, box.left + 1, box.top + 1, box.right - 1, box.bottom - 1);
    }
    if (b->check) {
      HBRUSH dot = (HBRUSH)GetStockObject(enabled ? BLACK_BRUSH : GRAY_BRUSH);
      SelectObject(hdc, dot);
      SelectObject(hdc, GetStockObject(NULL_PEN));
      // The null pen draws no outline and so loses the outermost pixel at the right and bottom;
      // insetting those sides by 2 instead of 3 keeps the dot centred.
      Ellipse(hdc, box.left + 3, box.top + 3, box.right - 2, box.bottom - 2);
    }
  } else {
    Rectangle(hdc, box.left, box.top, box.right, box.bottom);
    if (b->pushed) {
      RECT in = box;
      InflateRect(&in, -1, -1);
      FrameRect(hdc, &in, (HBRUSH)GetStockObject(BLACK_BRUSH));
    }
    RECT in = box;
    // The inside begins after the frame, which is two pixels thick while pushed and one otherwise,
    // so the fill or cross never covers it.
    InflateRect(&in, b->pushed ? -2 : -1, b->pushed ? -2 : -1);
    if (b->check == BST_INDETERMINATE) {
      FillRect(hdc, &in, (HBRUSH)GetStockObject(GRAY_BRUSH));
    } else if (b->check == BST_CHECKED) {
      // The cross of the Windows 3.1 check box.
      HPEN pen = CreatePen(PS_SOLID, 1, enabled ? RGB(0, 0, 0) : GetSysColor(COLOR_GRAYTEXT));
      SelectObject(hdc, pen);
      // Both diagonals name an end point one step outside, which LineTo leaves undrawn. For a 13
      // pixel box at 0 the inside is 1 to 12, and the lines run from 1,1 to 11,11 and from 11,1 to
      // 1,11.
      DrawLine(hdc, in.left, in.top, in.right, in.bottom);
      DrawLine(hdc, in.right - 1, in.top, in.left - 1, in.bottom);
      // Takes the cross pen out of the device context so that it can be deleted.
      SelectObject(hdc, black);
      DeleteObject(pen);
    }
  }
  SelectObject(hdc, oldBrush);
  SelectObject(hdc, oldPen);
}

void PaintCheck(HWND hwnd, HDC hdc, Button* b, const RECT& r, HBRUSH bg, bool radio) {
  FillRect(hdc, &r, bg);
  PaintMark(hdc, hwnd, b, MarkBox(hwnd, r), radio);
  UINT format;
  RECT text = LabelArea(hwnd, hdc, r, format);
  RECT shown = DrawLabel(hdc, hwnd, WindowText(hwnd), text, format);
  if (b->focused) DrawFocus(hdc, shown, r);
}

void PaintGroupBox(HWND hwnd, HDC hdc, const RECT& r, HBRUSH bg) {
  TEXTMETRIC tm;
  GetTextMetrics(hdc, &tm);
  std::string text = WindowText(hwnd);
  // The box's area is its own to fill, except where the controls inside it
  // (its siblings) lie, so they show through and whatever was beneath the
  // dialog does not.
  int saved = SaveDC(hdc);
  for (HWND sib = GetWindow(GetParent(hwnd), GW_CHILD); sib; sib = GetWindow(sib, GW_HWNDNEXT)) {
    if (sib == hwnd || !IsWindowVisible(sib)) continue;
    RECT sr;
    GetWindowRect(sib, &sr);
    POINT tl{sr.left, sr.top}, br{sr.right, sr.bottom};
    // Window rectangles are in screen coordinates, while the clip region here needs the group
    // box's own client coordinates.
    ScreenToClient(hwnd, &tl);
    ScreenToClient(hwnd, &br);
    ExcludeClipRect(hdc, tl.x, tl.y, br.x, br.y);
  }
  FillRect(hdc, &r, bg);
  RestoreDC(hdc, saved);
  // The top edge runs through the middle of the title line: with a text height of 16 it lies at
  // row 8.
  RECT frame{r.left, r.top + tm.tmHeight / 2, r.right, r.bottom};
  HBRUSH line = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
  FrameRect(hdc, &frame, line);
  DeleteObject(line);
  if (!text.empty()) {
    UINT format;
    RECT area = LabelArea(hwnd, hdc, r, format);
    RECT calc = area;
    DrawText(hdc, text.c_str(), (int)text.size(), &calc, format | DT_CALCRECT);
    // Clears a gap in the frame two pixels wider than the title on each side, but not past the
    // title area's right end. A title 40 wide starting at 8 clears 6 to 50.
    RECT behind{calc.left - 2, area.top, std::min(calc.right + 2, (int)area.right), area.bottom};
    FillRect(hdc, &behind, bg);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(IsWindowEnabled(hwnd) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    DrawText(hdc, text.c_str(), (int)text.size(), &area, format);
  }
}

void OnPaint(HWND hwnd, Button* b) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hwnd, &ps);
  RECT r;
  GetClientRect(hwnd, &r);
  // Selected before any painter runs, because LabelArea and the text measuring use the font that
  // is in the device context.
  HFONT oldFont = (HFONT)SelectObject(hdc, ControlFont(b->font));
  HBRUSH bg = ControlColor(hwnd, hdc, CTLCOLOR_BTN);
  UINT type = TypeOf(hwnd);
  if (IsPush(type) || type == BS_USERBUTTON || type == BS_OWNERDRAW)
    PaintPush(hwnd, hdc, b, r, bg);
  else if (type == BS_GROUPBOX)
    PaintGroupBox(hwnd, hdc, r, bg);
  else
    PaintCheck(hwnd, hdc, b, r, bg, IsRadio(type));
  SelectObject(hdc, oldFont);
  EndPaint(hwnd, &ps);
}

// ---------------------------------------------------------------------------
// Input

void OnButtonDown(HWND hwnd, Button* b) {
  if (TypeOf(hwnd) == BS_GROUPBOX) return;
  if (GetFocus() != hwnd) SetFocus(hwnd);
  // SetFocus sends messages to other code, which may destroy this button; the record is looked up
  // again before it is touched.
  if (!Find(hwnd)) return;
  SetCapture(hwnd);
  b->tracking = true;
  SetPushed(hwnd, b, true);
}

void OnMouseMove(HWND hwnd, Button* b, LPARAM lParam) {
  if (!b->tracking) return;
  RECT r;
  GetClientRect(hwnd, &r);
  // The coordinates are signed: with the mouse captured they can lie left of or above the window,
  // where 0xFFFB must read as -5 and not as 65531.
  POINT p{(short)LOWORD(lParam), (short)HIWORD(lParam)};
  // Dragging off the button lifts it and dragging back presses it again, while tracking goes on
  // until the mouse button is released.
  SetPushed(hwnd, b, PtInRect(&r, p) != 0);
}

void OnButtonUp(HWND hwnd, Button* b, LPARAM lParam) {
  if (!b->tracking) return;
  // Cleared before the capture is released, so that messages arriving in between no longer find a
  // press in progress.
  b->tracking = false;
  if (GetCapture() == hwnd) ReleaseCapture();
  RECT r;
  GetClientRect(hwnd, &r);
  POINT p{(short)LOWORD(lParam), (short)HIWORD(lParam)};
  bool inside = PtInRect(&r, p) != 0;
  SetPushed(hwnd, b, false);
  // Click comes last since the record may be gone when it returns. A release outside the button
  // ends the press without a click.
  if (inside) Click(hwnd, b);
}

// Ends a mouse or space bar press without clicking, when the window is disabled or gets
// WM_CANCELMODE. The capture is released only if this button still holds it.
void CancelTracking(HWND hwnd, Button* b) {
  if (b->tracking && GetCapture() == hwnd) ReleaseCapture();
  b->tracking = b->spaceDown = false;
  SetPushed(hwnd, b, false);
}

// Answers WM_GETDLGCODE, from which a dialog learns what kind of button this is, such as whether
// it is the default push button.
LRESULT DlgCode(HWND hwnd) {
  UINT type = TypeOf(hwnd);
  if (type == BS_GROUPBOX) return DLGC_STATIC;
  if (IsRadio(type)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
  if (type == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
  if (type == BS_PUSHBUTTON) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
  return DLGC_BUTTON;
}

void TellDialog(HWND hwnd, HWND focus) {
  HWND parent = GetParent(hwnd);
  if (parent && IsDialogWindow(parent)) DialogFocusMoved(parent, focus);
}

LRESULT CALLBACK ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) State<ButtonState>().buttons[hwnd] = std::make_unique<Button>();
  Button* b = Find(hwnd);
  // Messages that come before WM_NCCREATE or after WM_NCDESTROY find no record and get default
  // handling.
  if (!b) return DefWindowProc(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_NCDESTROY: State<ButtonState>().buttons.erase(hwnd); return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_NCHITTEST:
      // A group box lets the mouse through to what lies inside it.
      if (TypeOf(hwnd) == BS_GROUPBOX) return HTTRANSPARENT;
      break;
    case WM_GETDLGCODE: return DlgCode(hwnd);
    // Claims the background as erased because each painter fills the client area itself, which
    // avoids a flicker between the two steps.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: OnPaint(hwnd, b); return 0;
    case WM_SETFONT:
      b->font = (HFONT)wParam;
      if (LOWORD(lParam)) Repaint(hwnd);
      return 0;
    case WM_GETFONT: return b->font;
    case WM_SETTEXT: {
      // The default procedure stores the text, so it must run before the repaint that shows it.
      LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
      Repaint(hwnd);
      return r;
    }
    case WM_ENABLE:
      if (!wParam) CancelTracking(hwnd, b);
      Repaint(hwnd);
      return 0;
    case WM_SETFOCUS:
      b->focused = true;
      Repaint(hwnd);
      TellDialog(hwnd, hwnd);
      return 0;
    case WM_KILLFOCUS:
      b->focused = false;
      if (b->spaceDown) {
        b->spaceDown = false;
        // Set directly rather than through SetPushed, because the repaint below is needed anyway
        // and would otherwise happen twice.
        b->pushed = false;
      }
      Repaint(hwnd);
      // When the focus leaves, wParam names the window that receives it, and that is what the
      // dialog is told.
      TellDialog(hwnd, (HWND)wParam);
      return 0;
    case WM_LBUTTONDOWN:
    // The class has CS_DBLCLKS, so a quick second press arrives as a double click; treating it as
    // a press makes each of two fast clicks count.
    case WM_LBUTTONDBLCLK: OnButtonDown(hwnd, b); return 0;
    case WM_MOUSEMOVE: OnMouseMove(hwnd, b, lParam); return 0;
    case WM_LBUTTONUP: OnButtonUp(hwnd, b, lParam); return 0;
    case WM_CANCELMODE: CancelTracking(hwnd, b); return 0;
    case WM_KEYDOWN:
      if (wParam == VK_SPACE && TypeOf(hwnd) != BS_GROUPBOX) {
        // Holding the key repeats WM_KEYDOWN, and only the first one presses the button. A press
        // already begun with the mouse is left alone.
        if (!b->spaceDown && !b->tracking) {
          b->spaceDown = true;
          SetPushed(hwnd, b, true);
        }
        return 0;
      }
      break;
    case WM_KEYUP:
      if (wParam == VK_SPACE && b->spaceDown) {
        b->spaceDown = false;
        SetPushed(hwnd, b, false);
        Click(hwnd, b);
        return 0;
      }
      break;
    case WM_CHAR:
      if (wParam == ' ') return 0;  // the key itself clicks
      break;
    case BM_GETCHECK: return b->check;
    case BM_SETCHECK: SetCheck(hwnd, b, (int)wParam); return 0;
    // The check value fills the low two bits and the flags lie above them: checked with the focus
    // is 1 + 8 = 9.
    case BM_GETSTATE: return b->check | (b->pushed ? BST_PUSHED : 0) | (b->focused ? BST_FOCUS : 0);
    case BM_SETSTATE: SetPushed(hwnd, b, wParam != 0); return 0;
    case BM_SETSTYLE: {
      LONG style = GetWindowLong(hwnd, GWL_STYLE);
      // Only the low byte of the style is replaced, so visibility, tab stop and the other window
      // styles stay. BS_LEFTTEXT lies in that byte, so a sender that wants to keep it must pass it
      // again.
      LONG wanted = (style & ~0xFFL) | (LONG)(wParam & 0xFF);
      if (wanted != style) {
        SetWindowLong(hwnd, GWL_STYLE, wanted);
        if (LOWORD(lParam)) Repaint(hwnd);
      }
      return 0;
    }
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

void RegisterButtonClass() {
  // Called by the class provider when a program first names the class
  // (GetClassInfo here would ask the provider again).
  WNDCLASS wc{};
  wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
  wc.lpfnWndProc = ButtonProc;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.lpszClassName = kClass;
  RegisterClass(&wc);
}

// Gives other code the label position the painters use, without the one pixel shift of a pushed
// button. The caller must have selected the button's font in `hdc`; on false, `area` and `format`
// are left unset.
bool ButtonLabelLayout(HWND hwnd, HDC hdc, RECT& area, UINT& format) {
  UINT type = TypeOf(hwnd);
  if (type == BS_OWNERDRAW || type == BS_USERBUTTON) return false;
  RECT r;
  GetClientRect(hwnd, &r);
  area = LabelArea(hwnd, hdc, r, format);
  return true;
}

}  // namespace w16::user
