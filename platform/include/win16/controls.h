// USER: the messages, notifications and styles of the BUTTON, STATIC and
// SCROLLBAR control classes. (The button styles BS_* live in user.h; the
// edit and list-box controls have headers of their own.)
//
// BUTTON
//  - Push buttons are drawn in the raised grey look with a black rounded
//    frame, twice as thick for the default push button; pressed, the face
//    sinks and the text moves one pixel down and right. The focused button
//    shows a dotted rectangle around its text; a disabled button shows its
//    text grey.
//  - A click is a press and a release of the left mouse button inside the
//    button (the button captures the mouse in between and shows the pressed
//    look only while the mouse is over it), the space bar (pressed look while
//    the key is down, the click on its release), or the button's mnemonic in
//    a dialog. A click of an auto check box toggles it (an auto 3-state box
//    goes unchecked, checked, indeterminate, unchecked), of an auto radio
//    button checks it and unchecks every other radio button of its group;
//    then the parent gets WM_COMMAND with the id in wParam, the button in
//    LOWORD(lParam) and BN_CLICKED in HIWORD(lParam).
//  - BM_SETSTATE(TRUE) shows the pressed look until BM_SETSTATE(FALSE).
//  - Check boxes and radio buttons are drawn on the brush the parent returns
//    for WM_CTLCOLOR with CTLCOLOR_BTN (the window colour by default).
//
// STATIC
//  - SS_LEFT, SS_CENTER and SS_RIGHT wrap their text at blanks to the width
//    of the control and break lines at CR (and CR LF, LF); SS_LEFTNOWORDWRAP
//    breaks at CR only; SS_SIMPLE shows one line. "&x" underlines x (and
//    makes x the control's mnemonic, which moves the focus to the next
//    control that takes it), "&&" shows "&", unless SS_NOPREFIX.
//  - SS_ICON shows the icon its text names ("#12" for a number, or a name),
//    and the control takes the icon's size.
//  - The rectangles and frames use the classic colours: black is the window
//    frame colour, grey the desktop colour, white the window colour.
//  - Setting the text repaints the control at once.
//
// SCROLLBAR
//  - SBS_HORZ or SBS_VERT; arrows, the page areas and the thumb as the
//    window scroll bars have them. The parent gets WM_HSCROLL or WM_VSCROLL
//    with the code in wParam, the position in LOWORD(lParam) (for
//    SB_THUMBTRACK and SB_THUMBPOSITION) and the control in HIWORD(lParam).
//    The control only reports: the parent sets the new position.
//  - The range starts as 0 to 0. SetScrollPos, SetScrollRange and their
//    Get forms with SB_CTL act on the control; so do the SBM_ messages.
#pragma once
#include "win16/types.h"

// ---------------------------------------------------------------------------
// BUTTON
#define BM_GETCHECK (WM_USER + 0)
#define BM_SETCHECK (WM_USER + 1)
#define BM_GETSTATE (WM_USER + 2)
#define BM_SETSTATE (WM_USER + 3)
// wParam: the new button style (BS_*); LOWORD(lParam) non-zero: repaint.
#define BM_SETSTYLE (WM_USER + 4)

// Check states (BM_GETCHECK, BM_SETCHECK, CheckDlgButton)
#define BST_UNCHECKED 0x0000
#define BST_CHECKED 0x0001
#define BST_INDETERMINATE 0x0002
// BM_GETSTATE adds these bits to the check state.
#define BST_PUSHED 0x0004
#define BST_FOCUS 0x0008

// Notifications (HIWORD(lParam) of WM_COMMAND)
#define BN_CLICKED 0
#define BN_PAINT 1
#define BN_HILITE 2
#define BN_UNHILITE 3
#define BN_DISABLE 4
#define BN_DOUBLECLICKED 5

// ---------------------------------------------------------------------------
// STATIC
#define SS_LEFT 0x00L
#define SS_CENTER 0x01L
#define SS_RIGHT 0x02L
#define SS_ICON 0x03L
#define SS_BLACKRECT 0x04L
#define SS_GRAYRECT 0x05L
#define SS_WHITERECT 0x06L
#define SS_BLACKFRAME 0x07L
#define SS_GRAYFRAME 0x08L
#define SS_WHITEFRAME 0x09L
#define SS_USERITEM 0x0AL
#define SS_SIMPLE 0x0BL
#define SS_LEFTNOWORDWRAP 0x0CL
#define SS_NOPREFIX 0x80L
#define SS_TYPEMASK 0x0FL  // the static type (SS_LEFT .. SS_LEFTNOWORDWRAP) of a style

// wParam: the icon (SS_ICON controls); returns the previous one.
#define STM_SETICON (WM_USER + 0)
#define STM_GETICON (WM_USER + 1)

// ---------------------------------------------------------------------------
// SCROLLBAR
#define SBS_HORZ 0x0000L
#define SBS_VERT 0x0001L
#define SBS_TOPALIGN 0x0002L
#define SBS_LEFTALIGN 0x0002L
#define SBS_BOTTOMALIGN 0x0004L
#define SBS_RIGHTALIGN 0x0004L
#define SBS_SIZEBOXTOPLEFTALIGN 0x0002L
#define SBS_SIZEBOXBOTTOMRIGHTALIGN 0x0004L
#define SBS_SIZEBOX 0x0008L

// wParam: the position, LOWORD(lParam) non-zero: repaint; returns the old
// position.
#define SBM_SETPOS 0x00E0
#define SBM_GETPOS 0x00E1
// wParam non-zero: repaint; lParam: MAKELONG(minimum, maximum), 16-bit
// signed values (SetScrollRange with SB_CTL sends it so). The position is
// kept inside the range. SBM_SETRANGEREDRAW always repaints.
#define SBM_SETRANGE 0x00E2
#define SBM_SETRANGEREDRAW 0x00E6
// Returns MAKELONG(minimum, maximum). A WPARAM cannot hold a pointer here,
// so when lParam is not 0 it points to two ints that receive them.
#define SBM_GETRANGE 0x00E3
// wParam: ESB_ flags.
#define SBM_ENABLE_ARROWS 0x00E4
