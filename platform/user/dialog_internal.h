// What the dialog manager and the BUTTON, STATIC and SCROLLBAR controls
// share: control colours and fonts, mnemonics, and the default push button's
// look that follows the focus.
#pragma once
#include <string>

#include "user/driver.h"
#include "win16/types.h"

namespace w16::user {

// Called by push buttons when the focus moves to or away from them:
// `focus` is the window that has (or is about to have) the focus. The
// focused push button gets the default look; when the focus is on another
// kind of control the dialog's default button gets it back.
void DialogFocusMoved(HWND dlg, HWND focus);

// Sends WM_CTLCOLOR to the control's parent (HDC in wParam, the control in
// LOWORD(lParam), the type in HIWORD(lParam)); when the parent gives no
// brush, the classic defaults are set on the DC (window text on the window
// colour, or for scroll bars the scroll bar colour) and their brush
// returned.
HBRUSH ControlColor(HWND ctl, HDC hdc, int type);
// The defaults above, for DefDlgProc's own WM_CTLCOLOR.
HBRUSH DefaultControlColor(HDC hdc, int type);

// The font a control draws with: the one set with WM_SETFONT, else the
// system font.
HFONT ControlFont(HFONT set);

// Where a control draws its text and the DrawText format it draws it with,
// for the layout check of dialogs: a STATIC's text (its client rectangle),
// a BUTTON's label (push buttons: inside the frame; check boxes and radio
// buttons: beside the mark; group boxes: along the top). `hdc` has the
// control's font selected. False for controls without such a text.
bool StaticTextLayout(HWND hwnd, RECT& area, UINT& format);
bool ButtonLabelLayout(HWND hwnd, HDC hdc, RECT& area, UINT& format);

// The window's text (GetWindowText).
std::string WindowText(HWND hwnd);

// The SCROLLBAR control's class, registered on first use.
void RegisterScrollBarClass();
void RegisterButtonClass();
void RegisterStaticClass();

}  // namespace w16::user
