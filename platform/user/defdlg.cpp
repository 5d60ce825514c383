// DefDlgProc, the window procedure of dialogs: it calls the dialog
// procedure first and does the rest of what a dialog does itself (its
// background, the focus it keeps while inactive, Close as Cancel, the
// default push button, mouse messages passed on to the control beneath).
#include <windows.h>

#include <memory>

#include "dialog_internal.h"
#include "dialog_record.h"

namespace w16::user {

namespace {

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
    case WM_QUERYDRAGICON: return true;
  }
  return false;
}

}  // namespace

}  // namespace w16::user

using namespace w16::user;

LRESULT WINAPI DefDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  DialogRecords& s = Dialogs();
  if (msg == WM_NCCREATE && s.pending && !DialogOf(hwnd)) {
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
    if (msg != WM_NCDESTROY) {  // the end of the record comes below, whatever the procedure said
      if (r) {
        if (ReturnsProcResult(msg)) return r;
        return IsWindow(hwnd) ? GetWindowLong(hwnd, DWL_MSGRESULT) : 0;
      }
      if (!IsWindow(hwnd)) return 0;
    }
  }
  switch (msg) {
    case WM_NCDESTROY: ForgetDialog(hwnd); return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_ERASEBKGND: {
      HDC hdc = (HDC)wParam;
      RECT r;
      GetClientRect(hwnd, &r);
      FillRect(hdc, &r, DialogBrush(hwnd, hdc));
      return 1;
    }
    case WM_CTLCOLOR: return (LRESULT)DefaultControlColor((HDC)wParam, HIWORD(lParam));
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
    case WM_SETFOCUS: RestoreFocus(hwnd, d); return 0;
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
    case DM_GETDEFID: return d->defId ? MAKELRESULT(d->defId, DC_HASDEFID) : 0;
    case DM_SETDEFID:
      d->defId = wParam;
      DialogFocusMoved(hwnd, GetFocus());
      return TRUE;
    case WM_SETFONT: return 0;
    case WM_GETFONT: return d->font;
    case WM_INITDIALOG: return FALSE;  // the dialog procedure did not ask for the focus
    case WM_COMMAND: return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}
