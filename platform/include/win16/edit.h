// The EDIT control: styles, messages and notifications.
//
// Single-line and multi-line (ES_MULTILINE) edit controls as Windows 3.1
// has them. Points where Windows 3.1 leaves room, decided as a user would
// expect:
// - The text limit (EM_LIMITTEXT) applies to what the user types or pastes
//   and to EM_REPLACESEL; WM_SETTEXT is never cut. The default limit is
//   30,000 characters; EM_LIMITTEXT 0 sets it to 65,535.
// - ES_UPPERCASE, ES_LOWERCASE and ES_OEMCONVERT convert every text that
//   enters the control, WM_SETTEXT included, so the field always shows one
//   case (and, with ES_OEMCONVERT, only characters the OEM set holds).
// - A single-line control takes pasted or replaced text up to its first
//   line break.
// - In a multi-line control CR LF, a lone CR and a lone LF all end a line.
// - Undo is one level deep, as in Windows: EM_UNDO after EM_UNDO redoes.
// - EM_SETSEL takes its positions packed as MAKELONG(start, end); a start
//   of -1 removes the selection, 0 and -1 select all. The caret goes to
//   the end position, so a selection may run backwards.
#pragma once
#include "win16/types.h"
#include "win16/user.h"

// Styles
#define ES_LEFT 0x0000L
#define ES_CENTER 0x0001L
#define ES_RIGHT 0x0002L
#define ES_MULTILINE 0x0004L
#define ES_UPPERCASE 0x0008L
#define ES_LOWERCASE 0x0010L
#define ES_PASSWORD 0x0020L
#define ES_AUTOVSCROLL 0x0040L
#define ES_AUTOHSCROLL 0x0080L
#define ES_NOHIDESEL 0x0100L
#define ES_OEMCONVERT 0x0400L
#define ES_READONLY 0x0800L
#define ES_WANTRETURN 0x1000L

// Messages
#define EM_GETSEL (WM_USER + 0)
#define EM_SETSEL (WM_USER + 1)
#define EM_GETRECT (WM_USER + 2)
#define EM_SETRECT (WM_USER + 3)
#define EM_SETRECTNP (WM_USER + 4)
#define EM_SCROLL (WM_USER + 5)
#define EM_LINESCROLL (WM_USER + 6)
#define EM_GETMODIFY (WM_USER + 8)
#define EM_SETMODIFY (WM_USER + 9)
#define EM_GETLINECOUNT (WM_USER + 10)
#define EM_LINEINDEX (WM_USER + 11)
#define EM_SETHANDLE (WM_USER + 12)
#define EM_GETHANDLE (WM_USER + 13)
#define EM_GETTHUMB (WM_USER + 14)
#define EM_LINELENGTH (WM_USER + 17)
#define EM_REPLACESEL (WM_USER + 18)
#define EM_SETFONT (WM_USER + 19)
#define EM_GETLINE (WM_USER + 20)
#define EM_LIMITTEXT (WM_USER + 21)
#define EM_CANUNDO (WM_USER + 22)
#define EM_UNDO (WM_USER + 23)
#define EM_FMTLINES (WM_USER + 24)
#define EM_LINEFROMCHAR (WM_USER + 25)
#define EM_SETWORDBREAK (WM_USER + 26)
#define EM_SETTABSTOPS (WM_USER + 27)
#define EM_SETPASSWORDCHAR (WM_USER + 28)
#define EM_EMPTYUNDOBUFFER (WM_USER + 29)
#define EM_GETFIRSTVISIBLELINE (WM_USER + 30)
#define EM_SETREADONLY (WM_USER + 31)
#define EM_SETWORDBREAKPROC (WM_USER + 32)
#define EM_GETWORDBREAKPROC (WM_USER + 33)
#define EM_GETPASSWORDCHAR (WM_USER + 34)

// Notifications (HIWORD(lParam) of WM_COMMAND)
#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200
#define EN_CHANGE 0x0300
#define EN_UPDATE 0x0400
#define EN_ERRSPACE 0x0500
#define EN_MAXTEXT 0x0501
#define EN_HSCROLL 0x0601
#define EN_VSCROLL 0x0602
