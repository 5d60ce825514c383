// The dialog manager: dialogs from templates, modal and modeless, the
// dialog's window procedure DefDlgProc, the keyboard interface of dialogs
// (IsDialogMessage) and the helpers on dialog items.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "kernel/ansi.h"
#include "kernel/arith.h"
#include "kernel/context.h"
#include "kernel/resource_data.h"
#include "kernel/trace.h"
#include "user/dialog_internal.h"
#include "user/user_state.h"
#include "user/window_internal.h"

namespace w16::user {

namespace {

struct Dialog {
  HWND hwnd = 0;
  DLGPROC proc = nullptr;
  bool modal = false;
  bool ended = false;
  int result = 0;
  WORD defId = 0;
  HFONT font = 0;  // made for the template's FONT; 0 for the system font
  int baseX = 8, baseY = 16;
  HWND focusSave = 0;  // the control that had the focus when the dialog was left
};

struct DialogState {
  // Shared so that a modal loop keeps its dialog's record while the dialog
  // procedure destroys the window under it.
  std::unordered_map<HWND, std::shared_ptr<Dialog>> dialogs;
  std::shared_ptr<Dialog> pending;  // being created: bound at WM_NCCREATE
  bool classRegistered = false;
};

DialogState& DS() { return State<DialogState>(); }

Dialog* Find(HWND hwnd) {
  if (!hwnd) return nullptr;
  auto& m = DS().dialogs;
  auto it = m.find(hwnd);
  return it == m.end() ? nullptr : it->second.get();
}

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
  if (tm.tmPitchAndFamily & 1) width = (LOWORD(GetTextExtent(hdc, kAlphabet, 52)) / 26 + 1) / 2;
  SelectObject(hdc, old);
  ReleaseDC(0, hdc);
  x = std::max(1, width);
  y = std::max(1, tm.tmHeight);
}

std::vector<HWND> Children(HWND dlg) {
  std::vector<HWND> out;
  for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) out.push_back(c);
  return out;
}

// The direct child of dlg that holds hwnd (hwnd itself, or an ancestor).
HWND ChildOf(HWND dlg, HWND hwnd) {
  while (hwnd && GetParent(hwnd) != dlg) {
    if (!(GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD)) return 0;
    hwnd = GetParent(hwnd);
  }
  return hwnd;
}

LONG StyleOf(HWND hwnd) { return GetWindowLong(hwnd, GWL_STYLE); }

// The control's own visibility counts, so that a dialog still hidden (while
// WM_INITDIALOG runs) has its tab stops.
bool TakesFocus(HWND hwnd) { return (GetWindowLong(hwnd, GWL_STYLE) & WS_VISIBLE) && IsWindowEnabled(hwnd); }

LRESULT DlgCode(HWND hwnd, MSG* m = nullptr) {
  return hwnd ? SendMessage(hwnd, WM_GETDLGCODE, 0, (LPARAM)m) : 0;
}

bool IsPushButton(HWND hwnd) { return (DlgCode(hwnd) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0; }

bool ShiftDown() { return GetKeyState(VK_SHIFT) < 0; }

// Gives a control the focus the way the dialog manager does: an edit
// control has its whole text selected.
void DlgSetFocus(HWND dlg, HWND ctl) {
  if (!ctl) return;
  if (DlgCode(ctl) & DLGC_HASSETSEL) SendMessage(ctl, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
  SetFocus(ctl);
  if (Dialog* d = Find(dlg)) d->focusSave = GetFocus() && IsChild(dlg, GetFocus()) ? GetFocus() : d->focusSave;
}

// Clicks a button as the mouse would (the button does what a click does
// and tells its parent).
void ClickButton(HWND ctl) {
  RECT r;
  GetClientRect(ctl, &r);
  LPARAM at = MAKELPARAM(r.right / 2, r.bottom / 2);
  SendMessage(ctl, WM_LBUTTONDOWN, MK_LBUTTON, at);
  if (IsWindow(ctl)) SendMessage(ctl, WM_LBUTTONUP, 0, at);
}

void SendCommand(HWND dlg, WORD id, HWND ctl) {
  SendMessage(dlg, WM_COMMAND, (WPARAM)id, MAKELPARAM(ctl, BN_CLICKED));
}

// Enter: the focused push button, else the default one, else IDOK.
void PressDefault(HWND dlg, HWND focusCtl) {
  if (focusCtl && IsPushButton(focusCtl) && IsWindowEnabled(focusCtl)) {
    SendCommand(dlg, GetWindowWord(focusCtl, GWW_ID), focusCtl);
    return;
  }
  LRESULT def = SendMessage(dlg, DM_GETDEFID, 0, 0);
  WORD id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : (WORD)IDOK;
  HWND ctl = GetDlgItem(dlg, id);
  if (ctl && !IsWindowEnabled(ctl)) return;
  SendCommand(dlg, id, ctl);
}

// Escape and Close: IDCANCEL, unless the Cancel button is disabled.
void PressCancel(HWND dlg, bool post) {
  HWND ctl = GetDlgItem(dlg, IDCANCEL);
  if (ctl && !IsWindowEnabled(ctl)) return;
  if (post)
    PostMessage(dlg, WM_COMMAND, IDCANCEL, MAKELPARAM(ctl, BN_CLICKED));
  else
    SendCommand(dlg, IDCANCEL, ctl);
}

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
    for (size_t k = 1; k < kids.size(); ++k) {
      HWND c = kids[(start + k) % kids.size()];
      if (TakesFocus(c) && !(DlgCode(c) & DLGC_STATIC)) {
        DlgSetFocus(dlg, c);
        return;
      }
    }
    return;
  }
  if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
    SendCommand(dlg, GetWindowWord(ctl, GWW_ID), ctl);
    return;
  }
  DlgSetFocus(dlg, ctl);
  if (IsWindow(ctl) && (code & DLGC_BUTTON)) ClickButton(ctl);
}

// Finds the control whose text underlines `ch`, searching on from the
// focused control so that pressing the key again reaches the next one.
bool Mnemonic(HWND dlg, BYTE ch, HWND focusCtl) {
  char want = AnsiUpperChar((char)ch);
  if ((BYTE)want <= ' ') return false;
  std::vector<HWND> kids = Children(dlg);
  if (kids.empty()) return false;
  auto it = std::find(kids.begin(), kids.end(), focusCtl);
  size_t start = it == kids.end() ? kids.size() - 1 : (size_t)(it - kids.begin());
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
  HWND focusCtl = ChildOf(dlg, GetFocus());
  switch (m.message) {
    case WM_KEYDOWN: {
      LRESULT code = DlgCode(m.hwnd, &m);
      if (code & DLGC_WANTMESSAGE) return false;
      switch (m.wParam) {
        case VK_TAB: {
          if (code & DLGC_WANTTAB) return false;
          HWND next = GetNextDlgTabItem(dlg, focusCtl, ShiftDown());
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
          for (int guard = 0; next && next != focusCtl && (DlgCode(next) & DLGC_STATIC) && guard < 256; ++guard)
            next = GetNextDlgGroupItem(dlg, next, back);
          if (next && next != focusCtl) {
            DlgSetFocus(dlg, next);
            if (IsWindow(next) && (DlgCode(next) & DLGC_RADIOBUTTON)) ClickButton(next);
          }
          return true;
        }
        case VK_RETURN:
          PressDefault(dlg, focusCtl);
          return true;
        case VK_ESCAPE:
          PressCancel(dlg, false);
          return true;
      }
      return false;
    }
    case WM_CHAR: {
      LRESULT code = DlgCode(m.hwnd, &m);
      if (code & (DLGC_WANTCHARS | DLGC_WANTMESSAGE)) return false;
      return Mnemonic(dlg, (BYTE)m.wParam, focusCtl);
    }
    case WM_SYSCHAR:
      return Mnemonic(dlg, (BYTE)m.wParam, focusCtl);
  }
  return false;
}

void EnsureClass() {
  DialogState& s = DS();
  if (s.classRegistered) return;
  s.classRegistered = true;
  WNDCLASS wc{};
  wc.style = CS_DBLCLKS | CS_SAVEBITS | CS_GLOBALCLASS;
  wc.lpfnWndProc = DefDlgProc;
  wc.cbWndExtra = DLGWINDOWEXTRA;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.lpszClassName = WC_DIALOG;
  RegisterClass(&wc);
}

// The brush and colours of the dialog's background, from its own
// WM_CTLCOLOR (which the dialog procedure may answer).
HBRUSH DialogBrush(HWND dlg, HDC hdc) {
  HBRUSH br = (HBRUSH)SendMessage(dlg, WM_CTLCOLOR, (WPARAM)hdc, MAKELPARAM(dlg, CTLCOLOR_DLG));
  return br ? br : DefaultControlColor(hdc, CTLCOLOR_DLG);
}

void RestoreFocus(HWND dlg, Dialog* d) {
  HWND f = GetFocus();
  if (f && (f == dlg || IsChild(dlg, f)) && f != dlg) return;
  HWND target = d->focusSave;
  if (!target || !IsChild(dlg, target) || !TakesFocus(target)) target = GetNextDlgTabItem(dlg, 0, FALSE);
  if (target) DlgSetFocus(dlg, target);
}

// A mouse message that reached the dialog because the control under the
// mouse (a group box, a label) lets it through: it goes on to the control
// beneath that one, as the mouse would reach it on Windows. True when a
// control took it.
bool ForwardMouse(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (GetCapture()) return false;
  POINT p{(short)LOWORD(lParam), (short)HIWORD(lParam)};
  POINT screen = p;
  ClientToScreen(dlg, &screen);
  bool under = false;  // a transparent control lies above
  for (HWND c : Children(dlg)) {
    if (!IsWindowVisible(c)) continue;
    RECT r;
    GetWindowRect(c, &r);
    if (!PtInRect(&r, screen)) continue;
    if (SendMessage(c, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)) == HTTRANSPARENT) {
      under = true;
      continue;
    }
    if (!under || !IsWindowEnabled(c)) return false;
    POINT q = screen;
    ScreenToClient(c, &q);
    SendMessage(c, msg, wParam, MAKELPARAM(q.x, q.y));
    return true;
  }
  return false;
}

// Messages whose result is what the dialog procedure returned.
bool ReturnsProcResult(UINT msg) {
  switch (msg) {
    case WM_CTLCOLOR:
    case WM_INITDIALOG:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
      return true;
  }
  return false;
}

HWND CreateFromTemplate(HINSTANCE inst, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param, bool modal) {
  const res::DialogTemplate* t = res::FindDialog(name);
  if (!t) return 0;
  if (owner && !IsWindow(owner)) owner = 0;
  EnsureClass();
  DialogState& s = DS();
  auto d = std::make_shared<Dialog>();
  d->proc = proc;
  d->modal = modal;

  // The font, and with it the dialog units.
  if (t->fontName && t->pointSize > 0) {
    int height = -MulDivRound(t->pointSize, 96, 72);
    // Dialog text is bold, as Windows 3.1 shows it.
    d->font = CreateFont(height, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH | FF_SWISS,
                         t->fontName);
  }
  FontUnits(d->font, d->baseX, d->baseY);
  auto mapX = [&](int v) { return MulDivRound(v, d->baseX, 4); };
  auto mapY = [&](int v) { return MulDivRound(v, d->baseY, 8); };

  DWORD style = t->style;
  DWORD exStyle = (style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0;
  RECT r{0, 0, mapX(t->cx), mapY(t->cy)};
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
    at.x = std::max(0, std::min(at.x, sw - w));
    at.y = std::max(0, std::min(at.y, sh - h));
  }
  const char* cls = t->className && *t->className ? t->className : WC_DIALOG;
  s.pending = d;
  HWND dlg = CreateWindowEx(exStyle, cls, t->caption, style & ~WS_VISIBLE, at.x, at.y, w, h, owner, 0, inst, nullptr);
  s.pending.reset();
  if (!dlg) {
    if (d->font) DeleteObject(d->font);
    return 0;
  }
  if (!Find(dlg)) {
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
    if (!d->defId && (it.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON && lstrcmpi(it.className, "BUTTON") == 0) d->defId = it.id;
  }

  HWND first = GetNextDlgTabItem(dlg, 0, FALSE);
  LRESULT focusIt = SendMessage(dlg, WM_INITDIALOG, (WPARAM)first, param);
  if (!IsWindow(dlg)) return 0;
  if (focusIt && first && IsWindow(first)) {
    d->focusSave = first;
    if (GetActiveWindow() == dlg) DlgSetFocus(dlg, first);
  }
  if (!modal && (style & WS_VISIBLE) && !d->ended) ShowWindow(dlg, SW_SHOWNORMAL);
  return dlg;
}

}  // namespace

void RegisterDialogClass() { EnsureClass(); }

// ---------------------------------------------------------------------------
// Shared with the controls

bool IsDialogWindow(HWND hwnd) { return Find(hwnd) != nullptr; }

void DialogFocusMoved(HWND dlg, HWND focus) {
  Dialog* d = Find(dlg);
  if (!d) return;
  HWND target = 0;
  if (focus && IsChild(dlg, focus) && IsPushButton(focus)) {
    target = focus;
  } else if (d->defId) {
    HWND def = GetDlgItem(dlg, d->defId);
    if (def && IsPushButton(def)) target = def;
  }
  for (HWND c : Children(dlg)) {
    if (!IsPushButton(c)) continue;
    UINT want = c == target ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    if ((UINT)(StyleOf(c) & BS_TYPEMASK) != want) SendMessage(c, BM_SETSTYLE, (WPARAM)want, TRUE);
  }
}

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

HBRUSH ControlColor(HWND ctl, HDC hdc, int type) {
  HWND parent = GetParent(ctl);
  HBRUSH br = parent ? (HBRUSH)SendMessage(parent, WM_CTLCOLOR, (WPARAM)hdc, MAKELPARAM(ctl, type)) : 0;
  return br ? br : DefaultControlColor(hdc, type);
}

HFONT ControlFont(HFONT set) { return set ? set : (HFONT)GetStockObject(SYSTEM_FONT); }

std::string WindowText(HWND hwnd) {
  int n = GetWindowTextLength(hwnd);
  if (n <= 0) return {};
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

LRESULT WINAPI DefDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  DialogState& s = DS();
  if (msg == WM_NCCREATE && s.pending && !Find(hwnd)) {
    s.pending->hwnd = hwnd;
    s.dialogs[hwnd] = s.pending;
  }
  std::shared_ptr<Dialog> keep;
  {
    auto it = s.dialogs.find(hwnd);
    if (it == s.dialogs.end()) return DefWindowProc(hwnd, msg, wParam, lParam);
    keep = it->second;
  }
  Dialog* d = keep.get();
  if (d->proc) {
    if (IsWindow(hwnd)) SetWindowLong(hwnd, DWL_MSGRESULT, 0);
    BOOL r = d->proc(hwnd, msg, wParam, lParam);
    if (msg == WM_NCDESTROY) {
      if (d->font) DeleteObject(d->font);
      d->font = 0;
      DS().dialogs.erase(hwnd);
      return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    if (r) {
      if (ReturnsProcResult(msg)) return r;
      return IsWindow(hwnd) ? GetWindowLong(hwnd, DWL_MSGRESULT) : 0;
    }
    if (!IsWindow(hwnd)) return 0;
  }
  switch (msg) {
    case WM_NCDESTROY:
      if (d->font) DeleteObject(d->font);
      d->font = 0;
      DS().dialogs.erase(hwnd);
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_ERASEBKGND: {
      HDC hdc = (HDC)wParam;
      RECT r;
      GetClientRect(hwnd, &r);
      FillRect(hdc, &r, DialogBrush(hwnd, hdc));
      return 1;
    }
    case WM_CTLCOLOR:
      return (LRESULT)DefaultControlColor((HDC)wParam, HIWORD(lParam));
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
      if (ForwardMouse(hwnd, msg, wParam, lParam)) return 0;
      break;
    case WM_CLOSE:
      // The system menu's Close (and Alt+F4) cancel the dialog.
      PressCancel(hwnd, true);
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND f = GetFocus();
        if (f && IsChild(hwnd, f)) d->focusSave = f;
      } else if (!IsIconic(hwnd)) {
        RestoreFocus(hwnd, d);
      }
      return 0;
    case WM_SETFOCUS:
      RestoreFocus(hwnd, d);
      return 0;
    case WM_CANCELMODE: {
      // Sent as the dialog is disabled (a dialog opened over it), just
      // before its focus is taken away: remembered for its return.
      HWND f = GetFocus();
      if (f && IsChild(hwnd, f)) d->focusSave = f;
      return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    case WM_NEXTDLGCTL: {
      HWND target;
      if (LOWORD(lParam))
        target = (HWND)wParam;
      else
        target = GetNextDlgTabItem(hwnd, ChildOf(hwnd, GetFocus()), wParam != 0);
      if (target && IsChild(hwnd, target)) DlgSetFocus(hwnd, target);
      return 0;
    }
    case DM_GETDEFID:
      return d->defId ? MAKELRESULT(d->defId, DC_HASDEFID) : 0;
    case DM_SETDEFID:
      d->defId = wParam;
      DialogFocusMoved(hwnd, GetFocus());
      return TRUE;
    case WM_SETFONT:
      return 0;
    case WM_GETFONT:
      return d->font;
    case WM_INITDIALOG:
      return FALSE;  // the dialog procedure did not ask for the focus
    case WM_COMMAND:
      return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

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
  HWND top = owner;
  while (top && (GetWindowLong(top, GWL_STYLE) & WS_CHILD)) top = GetParent(top);
  HWND dlg = CreateFromTemplate(hinst, name, owner, proc, param, true);
  if (!dlg) return -1;
  auto found = DS().dialogs.find(dlg);
  if (found == DS().dialogs.end()) return -1;
  std::shared_ptr<Dialog> d = found->second;
  bool disabled = false;
  if (top && IsWindowEnabled(top)) {
    EnableWindow(top, FALSE);
    disabled = true;
  }
  PushModal(dlg);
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

void WINAPI EndDialog(HWND hwnd, int result) {
  Dialog* d = Find(hwnd);
  if (!d) return;
  d->result = result;
  d->ended = true;
  if (!d->modal) ShowWindow(hwnd, SW_HIDE);
}

BOOL WINAPI IsDialogMessage(HWND dlg, MSG FAR* m) {
  if (!m || !dlg || !IsWindow(dlg)) return FALSE;
  if (m->hwnd != dlg && !IsChild(dlg, m->hwnd)) return FALSE;
  if (Dialog* d = Find(dlg)) {
    HWND f = GetFocus();
    if (f && IsChild(dlg, f)) d->focusSave = f;
  }
  if (DialogKey(dlg, *m)) return TRUE;
  TranslateMessage(m);
  DispatchMessage(m);
  return TRUE;
}

FARPROC WINAPI MakeProcInstance(FARPROC proc, HINSTANCE) { return proc; }

void WINAPI FreeProcInstance(FARPROC) {}

// ---------------------------------------------------------------------------
// Dialog items

HWND WINAPI GetDlgItem(HWND dlg, int id) {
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
    if (buf && cbMax > 0) buf[0] = '\0';
    return 0;
  }
  return GetWindowText(c, buf, cbMax);
}

void WINAPI SetDlgItemInt(HWND dlg, int id, UINT value, BOOL fSigned) {
  char buf[16];
  if (fSigned)
    std::snprintf(buf, sizeof buf, "%d", (int)(int16_t)value);
  else
    std::snprintf(buf, sizeof buf, "%u", (unsigned)value);
  SetDlgItemText(dlg, id, buf);
}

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
    if (value > 65535) return 0;
    ++i;
  }
  while (i < t.size() && t[i] == ' ') ++i;
  if (i != t.size()) return 0;
  if (negative) value = -value;
  if (fSigned ? (value < -32768 || value > 32767) : value > 65535) return 0;
  if (translated) *translated = TRUE;
  return (UINT)(value & 0xFFFF);
}

LRESULT WINAPI SendDlgItemMessage(HWND dlg, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND c = GetDlgItem(dlg, id);
  return c ? SendMessage(c, msg, wParam, lParam) : 0;
}

void WINAPI CheckDlgButton(HWND dlg, int id, UINT check) { SendDlgItemMessage(dlg, id, BM_SETCHECK, check, 0); }

UINT WINAPI IsDlgButtonChecked(HWND dlg, int id) { return (UINT)SendDlgItemMessage(dlg, id, BM_GETCHECK, 0, 0); }

void WINAPI CheckRadioButton(HWND dlg, int first, int last, int check) {
  for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    int id = GetWindowWord(c, GWW_ID);
    if (id >= first && id <= last) SendMessage(c, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
  }
}

HWND WINAPI GetNextDlgTabItem(HWND dlg, HWND ctl, BOOL previous) {
  std::vector<HWND> kids = Children(dlg);
  auto candidate = [](HWND c) { return TakesFocus(c) && (StyleOf(c) & WS_TABSTOP); };
  ctl = ChildOf(dlg, ctl);
  auto it = std::find(kids.begin(), kids.end(), ctl);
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
    HWND c = kids[previous ? (at + n - k) % n : (at + k) % n];
    if (candidate(c)) return c;
  }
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
  size_t n = end - first, pos = at - first;
  for (size_t k = 1; k < n; ++k) {
    HWND c = kids[first + (previous ? (pos + n - k) % n : (pos + k) % n)];
    if (TakesFocus(c)) return c;
  }
  return ctl;
}

void WINAPI MapDialogRect(HWND dlg, LPRECT rc) {
  if (!rc) return;
  int bx, by;
  if (Dialog* d = Find(dlg)) {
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
  return (DWORD)MAKELONG(bx, by);
}
