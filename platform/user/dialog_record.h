// The dialog manager's record of each dialog, kept by its window, and the
// helpers that the dialog manager (dialog.cpp) and the dialog's default
// window procedure (defdlg.cpp) share.
#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include "win16/types.h"

namespace w16::user {

struct Dialog {
  HWND hwnd = 0;
  DLGPROC proc = nullptr;
  bool modal = false;
  bool ended = false;
  int result = 0;
  WORD defId = 0;
  // The shown button that has the default look while the focus is on no
  // push button, when the default id names none (a hidden button).
  HWND shownDefault = 0;
  HFONT font = 0;  // made for the template's FONT; 0 for the system font
  int baseX = 8, baseY = 16;
  HWND focusSave = 0;  // the control that had the focus when the dialog was left
};

struct DialogRecords {
  // Shared so that a modal loop keeps its dialog's record while the dialog
  // procedure destroys the window under it.
  std::unordered_map<HWND, std::shared_ptr<Dialog>> dialogs;
  std::shared_ptr<Dialog> pending;  // being created: bound to its window at WM_NCCREATE
  bool classRegistered = false;
};

DialogRecords& Dialogs();
// The record of a dialog window; null for any other window.
Dialog* DialogOf(HWND hwnd);
// The one end of a record, at the dialog window's WM_NCDESTROY: its font is
// deleted and the record dropped (a modal loop that holds it keeps it).
void ForgetDialog(HWND hwnd);

// The dialog's controls, top of the z-order first.
std::vector<HWND> Children(HWND dlg);
// The direct child of dlg that holds hwnd (hwnd itself, or an ancestor).
HWND ChildOf(HWND dlg, HWND hwnd);
// The control's own visibility counts, so that a dialog still hidden (while
// WM_INITDIALOG runs) has its tab stops.
bool TakesFocus(HWND hwnd);
// Gives a control the focus the way the dialog manager does: an edit
// control has its whole text selected.
void DlgSetFocus(HWND dlg, HWND ctl);
// Escape and Close: IDCANCEL (posted, or sent), unless the Cancel button is
// disabled.
void PressCancel(HWND dlg, bool post);

}  // namespace w16::user
