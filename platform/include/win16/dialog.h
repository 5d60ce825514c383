// USER: the dialog manager and the directory lists of dialogs.
//
// Dialogs are made from the DIALOG templates of the program's resources.
// The template's coordinates are dialog units of its FONT (or of the system
// font without one): a horizontal unit is a quarter of the font's average
// character width, a vertical unit an eighth of its height. The dialog font
// is created bold, as dialogs show it, and every control is sent WM_SETFONT
// with it. Pop-up dialogs are placed relative to the owner's client area
// (DS_ABSALIGN: the screen) and kept on the screen; DS_MODALFRAME gives the
// thick dialog frame; the template's size is the size of the client area.
//
// The dialog's window procedure is DefDlgProc, which calls the dialog
// procedure first: when that returns FALSE DefDlgProc does the default
// work; when it returns TRUE the message's result is DWL_MSGRESULT, except
// for WM_CTLCOLOR, WM_INITDIALOG, WM_COMPAREITEM, WM_VKEYTOITEM,
// WM_CHARTOITEM and WM_QUERYDRAGICON, whose result is what it returned.
//
// WM_INITDIALOG carries the control that gets the focus (the first enabled,
// visible WS_TABSTOP control) in wParam and the creation parameter in
// lParam; when the dialog procedure returns TRUE that control gets the
// focus (an edit control has its text selected).
//
// The keyboard (IsDialogMessage, which modal dialogs use by themselves):
//  - Tab and Shift+Tab move over the WS_TABSTOP controls, the arrow keys
//    within a group (a control with WS_GROUP starts one); a radio button
//    reached by an arrow key is clicked. Controls that ask for these keys
//    (WM_GETDLGCODE) get them instead.
//  - Enter sends WM_COMMAND for the focused push button, else for the
//    default push button (DM_GETDEFID), else for IDOK. Escape, and Close in
//    the system menu (WM_CLOSE), send WM_COMMAND for IDCANCEL. A default or
//    Cancel button that exists but is disabled makes the key do nothing.
//  - Alt+letter, and a plain letter where the focused control takes no
//    characters, find the control whose text underlines that letter: a push
//    button is clicked, a check box or radio button gets the focus and is
//    clicked, a static text or group box gives the focus to the next control
//    that takes it. Repeated, the search goes on from the focused control.
// The default look follows the focus: the focused push button looks like
// the default one; when the focus is on another kind of control the default
// button (DM_SETDEFID) has the look again.
//
// DialogBox disables the owner's top-level window while the dialog runs and
// enables and activates it again after. It returns the EndDialog value, -1
// when the dialog cannot be made (no template, a control class unknown),
// and IDCANCEL when the program is ended (WM_QUIT) while the dialog runs.
#pragma once
#include "win16/types.h"

// Dialog styles
#define DS_ABSALIGN 0x01L
#define DS_SYSMODAL 0x02L
#define DS_LOCALEDIT 0x20L
#define DS_SETFONT 0x40L
#define DS_MODALFRAME 0x80L
#define DS_NOIDLEMSG 0x100L

// Dialog messages
#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
// HIWORD of a DM_GETDEFID result that holds an id.
#define DC_HASDEFID 0x534B

// WM_GETDLGCODE results
#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
#define DLGC_WANTMESSAGE 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

// The dialog window's extra bytes (GetWindowLong/SetWindowLong).
#define DWL_MSGRESULT 0
#define DWL_DLGPROC 4
#define DWL_USER 8
#define DLGWINDOWEXTRA 30

// The dialog class.
#define WC_DIALOG "#32770"

// DlgDirList flags
#ifndef DDL_EXCLUSIVE
#define DDL_READWRITE 0x0000
#define DDL_READONLY 0x0001
#define DDL_HIDDEN 0x0002
#define DDL_SYSTEM 0x0004
#define DDL_DIRECTORY 0x0010
#define DDL_ARCHIVE 0x0020
#define DDL_POSTMSGS 0x2000
#define DDL_DRIVES 0x4000
#define DDL_EXCLUSIVE 0x8000
#endif

int WINAPI DialogBox(HINSTANCE hinst, LPCSTR lpszTemplate, HWND hwndOwner, DLGPROC dlgprc);
int WINAPI DialogBoxParam(HINSTANCE hinst, LPCSTR lpszTemplate, HWND hwndOwner, DLGPROC dlgprc, LPARAM lParamInit);
// Modeless: shown when the template has WS_VISIBLE; the program passes its
// messages through IsDialogMessage and ends it with DestroyWindow.
HWND WINAPI CreateDialog(HINSTANCE hinst, LPCSTR lpszTemplate, HWND hwndOwner, DLGPROC dlgprc);
HWND WINAPI CreateDialogParam(HINSTANCE hinst, LPCSTR lpszTemplate, HWND hwndOwner, DLGPROC dlgprc, LPARAM lParamInit);
// Ends a modal dialog once its procedure returns; a modeless dialog is
// hidden.
void WINAPI EndDialog(HWND hwndDlg, int nResult);
// TRUE when the message belongs to the dialog (it or one of its controls)
// and has been handled, translated and dispatched.
BOOL WINAPI IsDialogMessage(HWND hwndDlg, MSG FAR* lpmsg);
LRESULT WINAPI DefDlgProc(HWND hwndDlg, UINT msg, WPARAM wParam, LPARAM lParam);

// Procedure instances are the procedures themselves. Besides the classic
// FARPROC form, any procedure can be passed as it is and comes back with its
// own type, so that no cast between function types is needed:
//   DLGPROC lpProc = MakeProcInstance(AboutDlgProc, hInst);
FARPROC WINAPI MakeProcInstance(FARPROC lpProc, HINSTANCE hinst);
void WINAPI FreeProcInstance(FARPROC lpProc);
template <class Proc>
inline Proc MakeProcInstance(Proc lpProc, HINSTANCE) {
  return lpProc;
}
template <class Proc>
inline void FreeProcInstance(Proc) {}

HWND WINAPI GetDlgItem(HWND hwndDlg, int idControl);
int WINAPI GetDlgCtrlID(HWND hwndCtl);
void WINAPI SetDlgItemText(HWND hwndDlg, int idControl, LPCSTR lpsz);
int WINAPI GetDlgItemText(HWND hwndDlg, int idControl, LPSTR lpsz, int cbMax);
void WINAPI SetDlgItemInt(HWND hwndDlg, int idControl, UINT uValue, BOOL fSigned);
// Blanks around the number are allowed, a "-" only when fSigned; anything
// else, or a number out of the 16-bit range, gives 0 and *lpfTranslated
// FALSE.
UINT WINAPI GetDlgItemInt(HWND hwndDlg, int idControl, BOOL FAR* lpfTranslated, BOOL fSigned);
// 0 when the control does not exist.
LRESULT WINAPI SendDlgItemMessage(HWND hwndDlg, int idControl, UINT uMsg, WPARAM wParam, LPARAM lParam);
void WINAPI CheckDlgButton(HWND hwndDlg, int idButton, UINT uCheck);
UINT WINAPI IsDlgButtonChecked(HWND hwndDlg, int idButton);
// Checks idCheck and unchecks every other button whose id lies in
// idFirst..idLast.
void WINAPI CheckRadioButton(HWND hwndDlg, int idFirst, int idLast, int idCheck);
// The next (or previous) visible, enabled control with WS_TABSTOP, wrapping
// around; with a null hwndCtl the first (or last) one. hwndCtl itself when
// there is no other.
HWND WINAPI GetNextDlgTabItem(HWND hwndDlg, HWND hwndCtl, BOOL fPrevious);
// The same within hwndCtl's group.
HWND WINAPI GetNextDlgGroupItem(HWND hwndDlg, HWND hwndCtl, BOOL fPrevious);
void WINAPI MapDialogRect(HWND hwndDlg, LPRECT lprc);
// LOWORD: the system font's average character width, HIWORD: its height.
DWORD WINAPI GetDialogBaseUnits(void);

// Fills list box idListBox of the dialog from a path pattern such as
// "C:\DATA\*.TXT" (a directory alone, or an empty or null pattern,
// means "*.*" in it) and returns non-zero; 0, changing nothing, when the
// directory cannot be listed. Items, all in lower case: the files whose
// attributes uFileType admits (files without attributes always, unless
// DDL_EXCLUSIVE; with DDL_EXCLUSIVE only files having one of the attributes
// asked for; hidden and system files only when asked for), then with
// DDL_DIRECTORY "[..]" (except at a root) and "[name]" for each
// subdirectory (host directories whose names are longer than DOS names are
// listed too), then with DDL_DRIVES "[-c-]" for every drive. The listed
// directory becomes the current drive and directory, static control
// idStaticPath (when not 0) shows it in lower case ("c:\data"), and the
// caller's pattern keeps only its file part ("*.TXT").
// DDL_POSTMSGS is accepted; the list box is filled at once all the same.
int WINAPI DlgDirList(HWND hwndDlg, LPSTR lpszPath, int idListBox, int idStaticPath, UINT uFileType);
// Copies the selected item of list box idListBox into lpszPath (at most 80
// bytes with the terminating zero): a file name as it is, a directory
// without its brackets and with "\" after it ("sub\", "..\"), a drive as
// "c:". Returns non-zero for a directory or a drive. Without a selection
// the buffer is left unchanged and the result is FALSE.
BOOL WINAPI DlgDirSelect(HWND hwndDlg, LPSTR lpszPath, int idListBox);
