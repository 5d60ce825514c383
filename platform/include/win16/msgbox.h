// USER: message boxes and the warning beep.
//
// MessageBox shows a modal window, centred on the screen and sized to its
// text: a carriage return (or CR LF, or LF) breaks a line and a line too long
// for two thirds of the screen is wrapped at blanks. The owner (which may be
// null) is disabled while the box runs and enabled and activated again after.
// It returns the id of the button pressed (IDOK ... IDNO), or 0 when the box
// cannot be made.
//
// Keyboard: Enter presses the button that has the focus (at first the
// default button); Escape presses Cancel, or No where there is no Cancel
// (MB_YESNO), or OK in an MB_OK box; an Abort/Retry/Ignore box, which has
// neither, ignores Escape. Tab and Shift+Tab, and the arrow keys, move the
// focus between the buttons; Space presses the focused button; a button's
// underlined letter (alone or with Alt) presses it. The mouse presses a
// button when released over the button it went down on.
//
// MB_SYSTEMMODAL and MB_TASKMODAL boxes behave as application-modal ones:
// each program is alone on its desktop. Every box shown (caption, text and
// the button that answered it) is written to the --log file.
#pragma once
#include "win16/types.h"

#define MB_OK 0x0000
#define MB_OKCANCEL 0x0001
#define MB_ABORTRETRYIGNORE 0x0002
#define MB_YESNOCANCEL 0x0003
#define MB_YESNO 0x0004
#define MB_RETRYCANCEL 0x0005
#define MB_TYPEMASK 0x000F

#define MB_ICONHAND 0x0010
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONQUESTION 0x0020
#define MB_ICONEXCLAMATION 0x0030
#define MB_ICONASTERISK 0x0040
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_ICONMASK 0x00F0

#define MB_DEFBUTTON1 0x0000
#define MB_DEFBUTTON2 0x0100
#define MB_DEFBUTTON3 0x0200
#define MB_DEFMASK 0x0F00

#define MB_APPLMODAL 0x0000
#define MB_SYSTEMMODAL 0x1000
#define MB_TASKMODAL 0x2000
#define MB_MODEMASK 0x3000
#define MB_NOFOCUS 0x8000
#define MB_MISCMASK 0xC000

int WINAPI MessageBox(HWND hwndOwner, LPCSTR lpszText, LPCSTR lpszTitle, UINT fuStyle);
// The beep is a sound only; without a speaker (headless) it does nothing.
void WINAPI MessageBeep(UINT uAlert);
