// The dialog manager: dialogs from templates, modal and modeless, the
// keyboard interface of dialogs (IsDialogMessage) and the helpers on dialog
// items. The dialog's window procedure, DefDlgProc, is in defdlg.cpp.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "base/ansi.h"
#include "base/arith.h"
#include "base/context.h"
#include "base/trace.h"
#include "dialog_internal.h"
#include "dialog_record.h"
#include "kernel/resource_data.h"
#include "user_state.h"
#include "window_internal.h"

namespace w16::user {

namespace {

// The base units of a font as the dialog manager of Windows 3.1 took them:
// the cell height, and for a variable pitch the average width of the
// alphabet in the realized font, rounded (8 x 16 for the VGA system font,
// 7 x 13 for the bold 8-point "Helv" of dialogs); a fixed pitch has its
// average width.
void FontUnits(HFONT font, int& x, int& y) {
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  HDC hdc = GetDC(0);
  HFONT old = (HFONT)SelectObject(hdc, font ? font : GetStockObject(SYSTEM_FONT));
  TEXTMETRIC tm{};
  GetTextMetrics(hdc, &tm);
  int width = tm.tmAveCharWidth;
  // Despite the name TMPF_FIXED_PITCH, this bit is set for a variable pitch. The 52 letters
  // divided by 26 give twice the average width, and adding 1 before halving rounds it: an extent
  // of 364 gives 14, then 15 / 2 = 7.
  if (tm.tmPitchAndFamily & 1) width = (LOWORD(GetTextExtent(hdc, kAlphabet, 52)) / 26 + 1) / 2;
  SelectObject(hdc, old);
  ReleaseDC(0, hdc);
  // At least 1, so that dialog units cannot shrink a control to nothing.
  x = std::max(1, width);
  y = std::max(1, tm.tmHeight);
}

LONG StyleOf(HWND hwnd) { return GetWindowLong(hwnd, GWL_STYLE); }

// The control gets the message in question, if there is one, and can answer for that key alone. No
// window gives 0, so the flag tests on the result fail quietly.
LRESULT DlgCode(HWND hwnd, MSG* m = nullptr) { return hwnd ? SendMessage(hwnd, WM_GETDLGCODE, 0, (LPARAM)m) : 0; }

bool IsPushButton(HWND hwnd) { return (DlgCode(hwnd) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0; }

// GetKeyState sets the high bit of a short for a key that is down, which makes it negative.
bool ShiftDown() { return GetKeyState(VK_SHIFT) < 0; }

// Clicks a button as the mouse would (the button does what a click does
// and tells its parent).
void ClickButton(HWND ctl) {
  RECT r;
  GetClientRect(ctl, &r);
  LPARAM at = MAKELPARAM(r.right / 2, r.bottom / 2);
  SendMessage(ctl, WM_LBUTTONDOWN, MK_LBUTTON, at);
  // The press may already have destroyed the button, so it is tested before the release is sent.
  if (IsWindow(ctl)) SendMessage(ctl, WM_LBUTTONUP, 0, at);
}

// Control handle in the low word and notification in the high word, the 16-bit layout of
// WM_COMMAND.
void SendCommand(HWND dlg, WORD id, HWND ctl) { SendMessage(dlg, WM_COMMAND, (WPARAM)id, MAKELPARAM(ctl, BN_CLICKED)); }

// Enter: the focused push button, else the default one, else IDOK.
void PressDefault(HWND dlg, HWND focusCtl) {
  // A focused button that is disabled does not count; Enter then goes to the default one.
  if (focusCtl && IsPushButton(focusCtl) && IsWindowEnabled(focusCtl)) {
    SendCommand(dlg, GetWindowWord(focusCtl, GWW_ID), focusCtl);
    return;
  }
  LRESULT def = SendMessage(dlg, DM_GETDEFID, 0, 0);
  WORD id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : (WORD)IDOK;
  HWND ctl = GetDlgItem(dlg, id);
  // A disabled default button swallows Enter. With no such control at all the command is still
  // sent, with a zero handle, so a dialog without an OK button can react to it.
  if (ctl && !IsWindowEnabled(ctl)) return;
  SendCommand(dlg, id, ctl);
}

// Tells whether an ampersand in the control's text marks a mnemonic. Statics do so just in the
// text styles and without SS_NOPREFIX; buttons do; for other controls, such as edit fields, the
// text is content.
bool HasTextMnemonic(HWND ctl, LRESULT code) {
  if (code & DLGC_STATIC) {
    char cls[16] = "";
    GetClassName(ctl, cls, sizeof cls);
    if (lstrcmpi(cls, "STATIC") == 0) {
      LONG s = StyleOf(ctl);
      UINT type = (UINT)(s & SS_TYPEMASK);
      if (s & SS_NOPREFIX) return false;
      return type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP;
    }
    return true;  // a group box
  }
  return (code & DLGC_BUTTON) != 0;
}

// What a mnemonic does to the control that carries it.
void ActivateMnemonic(HWND dlg, HWND ctl, LRESULT code) {
  if (code & DLGC_STATIC) {
    // A label: the focus goes to the next control that can take it.
    std::vector<HWND> kids = Children(dlg);
    auto it = std::find(kids.begin(), kids.end(), ctl);
    size_t start = it == kids.end() ? 0 : (size_t)(it - kids.begin());
    // Starts behind the label, wraps round and stops before reaching it again. With children
    // label, edit, OK and the label at index 0, the edit at index 1 is tried first.
    for (size_t k = 1; k < kids.size(); ++k) {
      HWND c = kids[(start + k) % kids.size()];
      if (TakesFocus(c) && !(DlgCode(c) & DLGC_STATIC)) {
        DlgSetFocus(dlg, c);
        return;
      }
    }
    return;
  }
  // A push button gets its command directly and the focus stays where it was.
  if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
    SendCommand(dlg, GetWindowWord(ctl, GWW_ID), ctl);
    return;
  }
  DlgSetFocus(dlg, ctl);
  // Check boxes and radio buttons are focused and then clicked. Moving the focus runs program code
  // that may destroy the control, hence the test.
  if (IsWindow(ctl) && (code & DLGC_BUTTON)) ClickButton(ctl);
}

// Finds the control whose text underlines `ch`, searching on from the
// focused control so that pressing the key again reaches the next one.
bool Mnemonic(HWND dlg, BYTE ch, HWND focusCtl) {
  char want = AnsiUpperChar((char)ch);
  // The byte cast keeps characters from 128 up from counting as negative and being refused along
  // with the control characters and the space.
  if ((BYTE)want <= ' ') return false;
  std::vector<HWND> kids = Children(dlg);
  if (kids.empty()) return false;
  auto it = std::find(kids.begin(), kids.end(), focusCtl);
  // Without a focused child the start is the last index, so the first step wraps to child 0.
  size_t start = it == kids.end() ? kids.size() - 1 : (size_t)(it - kids.begin());
  // Runs up to the full count, so the focused control itself is tried last and a sole match still
  // works.
  for (size_t k = 1; k <= kids.size(); ++k) {
    HWND c = kids[(start + k) % kids.size()];
    if (!TakesFocus(c)) continue;
    LRESULT code = DlgCode(c);
    if (!HasTextMnemonic(c, code)) continue;
    if (MnemonicOf(WindowText(c)) != want) continue;
    ActivateMnemonic(dlg, c, code);
    return true;
  }
  return false;
}

// The dialog keyboard. True when the message was used up.
bool DialogKey(HWND dlg, MSG& m) {
  // The focus may lie in a window inside a control; the search below needs the direct child of the
  // dialog that contains it.
  HWND focusCtl = ChildOf(dlg, GetFocus());
  switch (m.message) {
    case WM_KEYDOWN: {
      // The window the message is for is asked, which may be one nested inside focusCtl. False
      // hands the key back to IsDialogMessage, which translates and dispatches it as usual.
      LRESULT code = DlgCode(m.hwnd, &m);
      if (code & DLGC_WANTMESSAGE) return false;
      switch (m.wParam) {
        case VK_TAB: {
          if (code & DLGC_WANTTAB) return false;
          HWND next = GetNextDlgTabItem(dlg, focusCtl, ShiftDown());
          // With a single tab stop the search returns that same control; leaving it alone avoids
          // selecting its text again.
          if (next && next != GetFocus()) DlgSetFocus(dlg, next);
          return true;
        }
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
          if (code & DLGC_WANTARROWS) return false;
          if (!focusCtl) return true;
          bool back = m.wParam == VK_LEFT || m.wParam == VK_UP;
          // Labels in the group are passed over: they cannot take the focus.
          HWND next = GetNextDlgGroupItem(dlg, focusCtl, back);
          // The limit ends a walk that would not come back to focusCtl, for instance when focusCtl
          // has been disabled and the remaining items of the group are labels.
          for (int guard = 0; next && next != focusCtl && (DlgCode(next) & DLGC_STATIC) && guard < 256; ++guard)
            next = GetNextDlgGroupItem(dlg, next, back);
          if (next && next != focusCtl) {
            DlgSetFocus(dlg, next);
            // Arrow keys move the choice along with the focus in a group of radio buttons.
            if (IsWindow(next) && (DlgCode(next) & DLGC_RADIOBUTTON)) ClickButton(next);
          }
          return true;
        }
        case VK_RETURN: PressDefault(dlg, focusCtl); return true;
        // Sent at once, while Close from the system menu posts the same command.
        case VK_ESCAPE: PressCancel(dlg, false); return true;
      }
      return false;
    }
    case WM_CHAR: {
      LRESULT code = DlgCode(m.hwnd, &m);
      // A control that takes characters, such as an edit field, keeps plain letters. Alt with a
      // letter comes as WM_SYSCHAR below and works from there too.
      if (code & (DLGC_WANTCHARS | DLGC_WANTMESSAGE)) return false;
      return Mnemonic(dlg, (BYTE)m.wParam, focusCtl);
    }
    case WM_SYSCHAR: return Mnemonic(dlg, (BYTE)m.wParam, focusCtl);
  }
  return false;
}

// Registers the class once; later calls return at the flag.
void EnsureClass() {
  DialogRecords& s = Dialogs();
  if (s.classRegistered) return;
  s.classRegistered = true;
  WNDCLASS wc{};
  wc.style = CS_DBLCLKS | CS_SAVEBITS | CS_GLOBALCLASS;
  wc.lpfnWndProc = DefDlgProc;
  // DefDlgProc keeps the message result at DWL_MSGRESULT, which lies in these extra bytes.
  wc.cbWndExtra = DLGWINDOWEXTRA;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.lpszClassName = WC_DIALOG;
  RegisterClass(&wc);
}

// Builds the window and its controls from the template and runs WM_INITDIALOG. Gives 0 when the
// template is not found, when the window or a control cannot be made, or when the dialog is
// destroyed during WM_INITDIALOG. A modal dialog comes back hidden, to be shown by DialogBoxParam.
HWND CreateFromTemplate(HINSTANCE inst, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param, bool modal) {
  const res::DialogTemplate* t = res::FindDialog(name);
  if (!t) return 0;
  if (owner && !IsWindow(owner)) owner = 0;
  EnsureClass();
  DialogRecords& s = Dialogs();
  auto d = std::make_shared<Dialog>();
  d->proc = proc;
  d->modal = modal;

  // The font, and with it the dialog units.
  if (t->fontName && t->pointSize > 0) {
    // Points to pixels at 96 per inch: 8 points make 8 * 96 / 72, about 11 pixels. The minus sign
    // asks for the character height rather than the cell height.
    int height = -MulDivRound(t->pointSize, 96, 72);
    // Dialog text is bold, as Windows 3.1 shows it.
    d->font =
        CreateFont(height, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH | FF_SWISS, t->fontName);
  }
  FontUnits(d->font, d->baseX, d->baseY);
  // Four horizontal units make one base width and eight vertical units one base height: with a 7 x
  // 13 base, 40 units across are 70 pixels and 16 down are 26.
  auto mapX = [&](int v) { return MulDivRound(v, d->baseX, 4); };
  auto mapY = [&](int v) { return MulDivRound(v, d->baseY, 8); };

  DWORD style = t->style;
  DWORD exStyle = (style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0;
  RECT r{0, 0, mapX(t->cx), mapY(t->cy)};
  // The template gives the client size. Growing the rectangle for the frame makes left and top
  // zero or negative, which is why they are added to the position below.
  AdjustWindowRectEx(&r, style, FALSE, exStyle);
  int w = r.right - r.left, h = r.bottom - r.top;
  // The client area's corner lies at the template's position, in the
  // owner's client area (the screen with DS_ABSALIGN or without an owner).
  POINT at{mapX(t->x) + r.left, mapY(t->y) + r.top};
  if (style & WS_CHILD) {
    at = POINT{mapX(t->x), mapY(t->y)};
  } else {
    if (owner && !(style & DS_ABSALIGN)) {
      POINT o{mapX(t->x), mapY(t->y)};
      ClientToScreen(owner, &o);
      at = POINT{o.x + r.left, o.y + r.top};
    }
    // Kept on the screen.
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    // The lower limit is applied last, so a dialog larger than the screen keeps its top left
    // corner visible: width 700 on 640 gives min(x, -60), then 0.
    at.x = std::max(0, std::min(at.x, sw - w));
    at.y = std::max(0, std::min(at.y, sh - h));
  }
  const char* cls = t->className && *t->className ? t->className : WC_DIALOG;
  // Messages arrive before CreateWindowEx returns the handle. DefDlgProc finds the record here at
  // WM_NCCREATE and files it under the new window. It is cleared right after, so that a later
  // window does not pick it up.
  s.pending = d;
  // Kept hidden until the controls exist and WM_INITDIALOG has run.
  HWND dlg = CreateWindowEx(exStyle, cls, t->caption, style & ~WS_VISIBLE, at.x, at.y, w, h, owner, 0, inst, nullptr);
  s.pending.reset();
  if (!dlg) {
    // If the window got as far as having its record and was then destroyed, ForgetDialog has
    // already deleted the font and set it to 0, so it is not deleted twice.
    if (d->font) DeleteObject(d->font);
    return 0;
  }
  // A template with its own class may have a procedure that does not pass WM_NCCREATE to
  // DefDlgProc; its record is filed here.
  if (!DialogOf(dlg)) {
    d->hwnd = dlg;
    s.dialogs[dlg] = d;
  }
  if (d->font) SendMessage(dlg, WM_SETFONT, (WPARAM)d->font, FALSE);

  for (int i = 0; i < t->itemCount; ++i) {
    const res::DialogItem& it = t->items[i];
    HWND c = CreateWindowEx(0, it.className, it.text, it.style | WS_CHILD, mapX(it.x), mapY(it.y), mapX(it.cx),
                            mapY(it.cy), dlg, (HMENU)it.id, inst, nullptr);
    if (!c) {
      // As on Windows, a control that cannot be made fails the dialog.
      W16_TRACE("dialog", "cannot create control %u of class \"%s\"", (unsigned)it.id, it.className);
      DestroyWindow(dlg);
      return 0;
    }
    if (d->font) SendMessage(c, WM_SETFONT, (WPARAM)d->font, FALSE);
    if ((it.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON && lstrcmpi(it.className, "BUTTON") == 0) {
      // The first default button in the template gives the default id. The first visible one is
      // also remembered, for DialogFocusMoved to fall back on.
      if (!d->defId) d->defId = it.id;
      if (!d->shownDefault && (it.style & WS_VISIBLE)) d->shownDefault = c;
    }
  }

  HWND first = GetNextDlgTabItem(dlg, 0, FALSE);
  LRESULT focusIt = SendMessage(dlg, WM_INITDIALOG, (WPARAM)first, param);
  if (!IsWindow(dlg)) return 0;
  // A zero answer means the dialog procedure has dealt with the focus itself.
  if (focusIt && first && IsWindow(first)) {
    // Remembered even when the dialog is not active yet, as with one still hidden; DefDlgProc then
    // restores the focus from here on activation.
    d->focusSave = first;
    if (GetActiveWindow() == dlg) DlgSetFocus(dlg, first);
  }
  // The procedure may have called EndDialog already, in which case the dialog stays hidden.
  if (!modal && (style & WS_VISIBLE) && !d->ended) ShowWindow(dlg, SW_SHOWNORMAL);
  return dlg;
}

}  // namespace

void RegisterDialogClass() { EnsureClass(); }

// ---------------------------------------------------------------------------
// Shared with the dialog's window procedure (defdlg.cpp)

DialogRecords& Dialogs() { return State<DialogRecords>(); }

// The pointer is borrowed from the map and ends with ForgetDialog unless someone else shares the
// record. Code that sends messages while using it should hold the shared_ptr, as DefDlgProc and
// DialogBoxParam do.
Dialog* DialogOf(HWND hwnd) {
  if (!hwnd) return nullptr;
  auto& m = Dialogs().dialogs;
  auto it = m.find(hwnd);
  return it == m.end() ? nullptr : it->second.get();
}

void ForgetDialog(HWND hwnd) {
  auto& m = Dialogs().dialogs;
  auto it = m.find(hwnd);
  if (it == m.end()) return;
  if (it->second->font) DeleteObject(it->second->font);
  // Zeroed because others may still hold the record, and CreateFromTemplate deletes a font it
  // finds there after a failure.
  it->second->font = 0;
  m.erase(it);
}

// A copy of the child list, in the order that Tab follows. Callers can send messages while walking
// it, though a handle in it may have died by then.
std::vector<HWND> Children(HWND dlg) {
  std::vector<HWND> out;
  for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) out.push_back(c);
  return out;
}

// Climbs from a nested window to the direct child of the dialog. Gives 0 on reaching a window
// without WS_CHILD, since GetParent would go on from there to an owner.
HWND ChildOf(HWND dlg, HWND hwnd) {
  while (hwnd && GetParent(hwnd) != dlg) {
    if (!(GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD)) return 0;
    hwnd = GetParent(hwnd);
  }
  return hwnd;
}

// Looks at the control's own visible bit and not at its parents, so it works while the dialog is
// still hidden.
bool TakesFocus(HWND hwnd) { return (GetWindowLong(hwnd, GWL_STYLE) & WS_VISIBLE) && IsWindowEnabled(hwnd); }

void DlgSetFocus(HWND dlg, HWND ctl) {
  if (!ctl) return;
  // Edit fields get their whole text selected, so that typing replaces it.
  if (DlgCode(ctl) & DLGC_HASSETSEL) SendMessage(ctl, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
  SetFocus(ctl);
  // The focus is read back, since handlers may have moved it elsewhere. When it has left the
  // dialog the earlier memory is kept.
  if (Dialog* d = DialogOf(dlg)) d->focusSave = GetFocus() && IsChild(dlg, GetFocus()) ? GetFocus() : d->focusSave;
}

// Does nothing when the Cancel button is disabled. Without such a button the command still goes
// out, with a zero handle. Posting lets the caller return before the dialog reacts.
void PressCancel(HWND dlg, bool post) {
  HWND ctl = GetDlgItem(dlg, IDCANCEL);
  if (ctl && !IsWindowEnabled(ctl)) return;
  if (post)
    PostMessage(dlg, WM_COMMAND, IDCANCEL, MAKELPARAM(ctl, BN_CLICKED));
  else
    SendCommand(dlg, IDCANCEL, ctl);
}

// ---------------------------------------------------------------------------
// Shared with the controls

bool IsDialogWindow(HWND hwnd) { return DialogOf(hwnd) != nullptr; }

void DialogFocusMoved(HWND dlg, HWND focus) {
  Dialog* d = DialogOf(dlg);
  if (!d) return;
  // The focused push button shows as the default; with the focus elsewhere
  // the default id's button does, or, when that one is not shown, the
  // shown button that had the default look.
  auto shown = [dlg](HWND c) { return c && IsChild(dlg, c) && IsPushButton(c) && (StyleOf(c) & WS_VISIBLE); };
  HWND target = 0;
  if (focus && IsChild(dlg, focus) && IsPushButton(focus)) {
    target = focus;
  } else {
    HWND def = d->defId ? GetDlgItem(dlg, d->defId) : 0;
    if (shown(def))
      target = d->shownDefault = def;
    else if (shown(d->shownDefault))
      target = d->shownDefault;
    else if (def && IsPushButton(def))
      target = def;
  }
  for (HWND c : Children(dlg)) {
    // Check boxes, radio buttons and group boxes keep their type bits; rewriting them would turn
    // them into push buttons.
    if (!IsPushButton(c)) continue;
    UINT want = c == target ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    // Buttons that already look right get no message and so no needless redraw.
    if ((UINT)(StyleOf(c) & BS_TYPEMASK) != want) SendMessage(c, BM_SETSTYLE, (WPARAM)want, TRUE);
  }
}

// Sets the text colours in the DC and returns a brush that belongs to the system colour cache, so
// callers must not delete it.
HBRUSH DefaultControlColor(HDC hdc, int type) {
  if (type == CTLCOLOR_SCROLLBAR) {
    SetBkColor(hdc, RGB(255, 255, 255));
    SetTextColor(hdc, RGB(0, 0, 0));
    return SysColorBrush(COLOR_SCROLLBAR);
  }
  SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(hdc, GetSysColor(COLOR_WINDOW));
  return SysColorBrush(COLOR_WINDOW);
}

// The parent may choose the colours through WM_CTLCOLOR; a zero answer, or no parent, gives the
// defaults.
HBRUSH ControlColor(HWND ctl, HDC hdc, int type) {
  HWND parent = GetParent(ctl);
  HBRUSH br = parent ? (HBRUSH)SendMessage(parent, WM_CTLCOLOR, (WPARAM)hdc, MAKELPARAM(ctl, type)) : 0;
  return br ? br : DefaultControlColor(hdc, type);
}

HFONT ControlFont(HFONT set) { return set ? set : (HFONT)GetStockObject(SYSTEM_FONT); }

std::string WindowText(HWND hwnd) {
  int n = GetWindowTextLength(hwnd);
  if (n <= 0) return {};
  // One byte more for the terminator, cut off again by the resize. The text may have changed
  // between the two calls, so the count is held within 0 to n.
  std::string s((size_t)n + 1, '\0');
  int got = GetWindowText(hwnd, s.data(), n + 1);
  s.resize((size_t)std::clamp(got, 0, n));
  return s;
}

}  // namespace w16::user

using namespace w16::user;
using w16::MulDivRound;

// ---------------------------------------------------------------------------
// Dialogs

HWND WINAPI CreateDialog(HINSTANCE hinst, LPCSTR name, HWND owner, DLGPROC proc) {
  return CreateDialogParam(hinst, name, owner, proc, 0);
}

HWND WINAPI CreateDialogParam(HINSTANCE hinst, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) {
  return CreateFromTemplate(hinst, name, owner, proc, param, false);
}

int WINAPI DialogBox(HINSTANCE hinst, LPCSTR name, HWND owner, DLGPROC proc) {
  return DialogBoxParam(hinst, name, owner, proc, 0);
}

int WINAPI DialogBoxParam(HINSTANCE hinst, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) {
  if (owner && !IsWindow(owner)) owner = 0;
  // Climbs to the owner's top-level window, because that is the one to disable, not the child
  // control the program may have named.
  HWND top = owner;
  while (top && (GetWindowLong(top, GWL_STYLE) & WS_CHILD)) top = GetParent(top);
  HWND dlg = CreateFromTemplate(hinst, name, owner, proc, param, true);
  if (!dlg) return -1;
  auto found = Dialogs().dialogs.find(dlg);
  if (found == Dialogs().dialogs.end()) return -1;
  // Shares the record, so that ended and result can still be read after the window's destruction
  // has removed it from the map.
  std::shared_ptr<Dialog> d = found->second;
  bool disabled = false;
  // An owner that was already disabled, say by an outer dialog, is left so at the end; otherwise
  // closing this dialog would wake it too early.
  if (top && IsWindowEnabled(top)) {
    EnableWindow(top, FALSE);
    disabled = true;
  }
  PushModal(dlg);
  // EndDialog during WM_INITDIALOG ends the dialog before it has been seen.
  if (!d->ended && IsWindow(dlg)) {
    ShowWindow(dlg, SW_SHOWNORMAL);
    if (IsWindow(dlg)) UpdateWindow(dlg);
  }
  RunModalLoop(dlg, d->ended, [dlg](MSG& m) { return IsDialogMessage(dlg, &m) != 0; });
  // Ended by the program's end (WM_QUIT) or a destroyed window: a cancel.
  int result = d->ended ? d->result : IDCANCEL;
  // The owner comes back before the dialog goes, so that it is the window
  // activated when the dialog disappears.
  if (disabled && IsWindow(top)) EnableWindow(top, TRUE);
  PopModal();
  if (IsWindow(dlg)) DestroyWindow(dlg);
  if (top && IsWindow(top)) SetActiveWindow(top);
  return result;
}

// Records the result and marks the end but destroys nothing. DialogBoxParam removes a modal dialog
// after its loop; a modeless one is just hidden here.
void WINAPI EndDialog(HWND hwnd, int result) {
  Dialog* d = DialogOf(hwnd);
  if (!d) return;
  d->result = result;
  d->ended = true;
  if (!d->modal) ShowWindow(hwnd, SW_HIDE);
}

// TRUE means the message has been dealt with, dispatching included, so the caller must not
// dispatch it again. FALSE is for messages of windows outside the dialog.
BOOL WINAPI IsDialogMessage(HWND dlg, MSG FAR* m) {
  if (!m || !dlg || !IsWindow(dlg)) return FALSE;
  if (m->hwnd != dlg && !IsChild(dlg, m->hwnd)) return FALSE;
  if (Dialog* d = DialogOf(dlg)) {
    // Saved before the key is handled, so a dialog that loses the focus through it knows where to
    // return.
    HWND f = GetFocus();
    if (f && IsChild(dlg, f)) d->focusSave = f;
  }
  if (DialogKey(dlg, *m)) return TRUE;
  TranslateMessage(m);
  DispatchMessage(m);
  return TRUE;
}

// The procedure itself is returned, so there is nothing for FreeProcInstance to free.
FARPROC WINAPI MakeProcInstance(FARPROC proc, HINSTANCE) { return proc; }

void WINAPI FreeProcInstance(FARPROC) {}

// ---------------------------------------------------------------------------
// Dialog items

HWND WINAPI GetDlgItem(HWND dlg, int id) {
  // Looks at direct children and returns the first with the id. Ids compare as 16 bits, so -1
  // finds a control whose id is 0xFFFF.
  for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (GetWindowWord(c, GWW_ID) == (WORD)id) return c;
  return 0;
}

int WINAPI GetDlgCtrlID(HWND hwnd) { return IsWindow(hwnd) ? (int)GetWindowWord(hwnd, GWW_ID) : 0; }

void WINAPI SetDlgItemText(HWND dlg, int id, LPCSTR text) {
  if (HWND c = GetDlgItem(dlg, id)) SetWindowText(c, text);
}

int WINAPI GetDlgItemText(HWND dlg, int id, LPSTR buf, int cbMax) {
  HWND c = GetDlgItem(dlg, id);
  if (!c) {
    // Leaves an empty string rather than whatever the caller's buffer held.
    if (buf && cbMax > 0) buf[0] = '\0';
    return 0;
  }
  return GetWindowText(c, buf, cbMax);
}

void WINAPI SetDlgItemInt(HWND dlg, int id, UINT value, BOOL fSigned) {
  char buf[16];
  // The signed form goes through 16 bits: 65535 is written as "-1", and as "65535" when unsigned.
  if (fSigned)
    std::snprintf(buf, sizeof buf, "%d", (int)(int16_t)value);
  else
    std::snprintf(buf, sizeof buf, "%u", (unsigned)value);
  SetDlgItemText(dlg, id, buf);
}

// The whole text must be a number, with spaces allowed around it and a minus sign just in the
// signed form. Failure returns 0, which the translated flag tells apart from a real zero.
UINT WINAPI GetDlgItemInt(HWND dlg, int id, BOOL FAR* translated, BOOL fSigned) {
  if (translated) *translated = FALSE;
  HWND c = GetDlgItem(dlg, id);
  if (!c) return 0;
  std::string t = WindowText(c);
  size_t i = 0;
  while (i < t.size() && t[i] == ' ') ++i;
  bool negative = false;
  if (fSigned && i < t.size() && t[i] == '-') {
    negative = true;
    ++i;
  }
  if (i >= t.size() || t[i] < '0' || t[i] > '9') return 0;
  long value = 0;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
    value = value * 10 + (t[i] - '0');
    // Tested after each digit, so a long string of digits stops here before the sum can overflow.
    if (value > 65535) return 0;
    ++i;
  }
  while (i < t.size() && t[i] == ' ') ++i;
  if (i != t.size()) return 0;
  if (negative) value = -value;
  // As signed, "-32768" passes and "32768" fails; as unsigned "32768" passes too.
  if (fSigned ? (value < -32768 || value > 32767) : value > 65535) return 0;
  if (translated) *translated = TRUE;
  // A negative value comes back as its 16-bit pattern: -1 gives 65535.
  return (UINT)(value & 0xFFFF);
}

LRESULT WINAPI SendDlgItemMessage(HWND dlg, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
  // A missing control answers 0, so IsDlgButtonChecked reports it as unchecked.
  HWND c = GetDlgItem(dlg, id);
  return c ? SendMessage(c, msg, wParam, lParam) : 0;
}

void WINAPI CheckDlgButton(HWND dlg, int id, UINT check) { SendDlgItemMessage(dlg, id, BM_SETCHECK, check, 0); }

UINT WINAPI IsDlgButtonChecked(HWND dlg, int id) { return (UINT)SendDlgItemMessage(dlg, id, BM_GETCHECK, 0, 0); }

void WINAPI CheckRadioButton(HWND dlg, int first, int last, int check) {
  for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    int id = GetWindowWord(c, GWW_ID);
    // Controls are chosen by id and not by group. A check value outside first to last clears the
    // whole range.
    if (id >= first && id <= last) SendMessage(c, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
  }
}

HWND WINAPI GetNextDlgTabItem(HWND dlg, HWND ctl, BOOL previous) {
  std::vector<HWND> kids = Children(dlg);
  auto candidate = [](HWND c) { return TakesFocus(c) && (StyleOf(c) & WS_TABSTOP); };
  ctl = ChildOf(dlg, ctl);
  auto it = std::find(kids.begin(), kids.end(), ctl);
  // With no starting control the search begins at the end it would come from: the first candidate
  // going forward, the last going back.
  if (!ctl || it == kids.end()) {
    if (previous) {
      for (auto r = kids.rbegin(); r != kids.rend(); ++r)
        if (candidate(*r)) return *r;
    } else {
      for (HWND c : kids)
        if (candidate(c)) return c;
    }
    return ctl;
  }
  size_t n = kids.size(), at = (size_t)(it - kids.begin());
  for (size_t k = 1; k < n; ++k) {
    // Adding n keeps the index from going below zero: with 4 children, one step back from 0 is (0
    // + 4 - 1) % 4 = 3.
    HWND c = kids[previous ? (at + n - k) % n : (at + k) % n];
    if (candidate(c)) return c;
  }
  // With no other candidate the starting control is returned, whether or not it is one itself.
  return ctl;
}

HWND WINAPI GetNextDlgGroupItem(HWND dlg, HWND ctl, BOOL previous) {
  std::vector<HWND> kids = Children(dlg);
  ctl = ChildOf(dlg, ctl);
  auto it = std::find(kids.begin(), kids.end(), ctl);
  if (!ctl || it == kids.end()) return ctl;
  size_t at = (size_t)(it - kids.begin());
  // The group runs from the control with WS_GROUP at or before ctl up to the
  // next control with WS_GROUP.
  size_t first = at;
  while (first > 0 && !(StyleOf(kids[first]) & WS_GROUP)) --first;
  size_t end = at + 1;
  while (end < kids.size() && !(StyleOf(kids[end]) & WS_GROUP)) ++end;
  // Positions count within the group, so the walk wraps inside it: for children 2 to 4, one step
  // on from 4 is (2 + 1) % 3 = 0, child 2.
  size_t n = end - first, pos = at - first;
  for (size_t k = 1; k < n; ++k) {
    HWND c = kids[first + (previous ? (pos + n - k) % n : (pos + k) % n)];
    // Hidden and disabled items are passed over, but an enabled label is not; DialogKey skips
    // those itself.
    if (TakesFocus(c)) return c;
  }
  return ctl;
}

void WINAPI MapDialogRect(HWND dlg, LPRECT rc) {
  if (!rc) return;
  int bx, by;
  // A dialog uses the units of its own font, a window without a record those of the system font.
  if (Dialog* d = DialogOf(dlg)) {
    bx = d->baseX;
    by = d->baseY;
  } else {
    FontUnits(0, bx, by);
  }
  rc->left = MulDivRound(rc->left, bx, 4);
  rc->right = MulDivRound(rc->right, bx, 4);
  rc->top = MulDivRound(rc->top, by, 8);
  rc->bottom = MulDivRound(rc->bottom, by, 8);
}

DWORD WINAPI GetDialogBaseUnits(void) {
  int bx, by;
  FontUnits(0, bx, by);
  // Width in the low word and height in the high word: 8 x 16 gives 0x00100008.
  return (DWORD)MAKELONG(bx, by);
}
