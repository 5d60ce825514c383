// The help system: WinHelp and the help window.
//
// WinHelp shows topics of a help file in the layer's help window, a
// top-level window of its own (one per program; every call reuses it). The
// help file is plain text in the ANSI code page (see "Help files" in the
// README): a line "@topic N Title" starts topic N, the lines after it up to
// the next "@topic" are its text, and a first line "@title Text" before any
// topic gives the window's caption, "Text Help" (else "Help - FILE.HLP").
//
// The window shows the topic's title, its text wrapped to the window (with
// a scroll bar when it is longer than the window), and the buttons Index
// (the list of every topic's title, in file order; a double-click or Enter
// shows the topic) and Back (the view shown before; disabled when there is
// none). Alt+I and Alt+B press them; the arrow and page keys scroll.
//
// The file name is a DOS path. A file that is missing, cannot be read, or
// holds no topic gets a message box of the help window's own ("Cannot find
// the help file C:\APP\APP.HLP." and the like), owned by hwnd, and WinHelp
// returns FALSE.
//
// Commands (dwData in brackets):
//   HELP_CONTEXT [topic number]  that topic; a number the file does not
//                                hold shows the index instead.
//   HELP_CONTEXTPOPUP [number]   the same, in the help window.
//   HELP_INDEX, HELP_CONTENTS    the index.
//   HELP_KEY [LPCSTR keyword]    the first topic whose title contains the
//                                keyword (case ignored), else the index.
//   HELP_PARTIALKEY [LPCSTR]     the same; an empty keyword shows the index.
//   HELP_FORCEFILE               the index, unless the window already shows
//                                that file.
//   HELP_HELPONHELP              the layer's own topics on using help.
//   HELP_SETINDEX, HELP_SETCONTENTS  accepted (TRUE) and without effect:
//                                the index is always the list of topics.
//   HELP_QUIT                    closes the help window; TRUE.
// Any other command returns FALSE. dwData is pointer-sized so that the
// keyword commands can pass a pointer; topic numbers pass as they are.
#pragma once
#include "win16/types.h"

#define HELP_CONTEXT 0x0001
#define HELP_QUIT 0x0002
#define HELP_INDEX 0x0003
#define HELP_CONTENTS 0x0003
#define HELP_HELPONHELP 0x0004
#define HELP_SETINDEX 0x0005
#define HELP_SETCONTENTS 0x0005
#define HELP_CONTEXTPOPUP 0x0008
#define HELP_FORCEFILE 0x0009
#define HELP_KEY 0x0101
#define HELP_COMMAND 0x0102
#define HELP_PARTIALKEY 0x0105
#define HELP_MULTIKEY 0x0201
#define HELP_SETWINPOS 0x0203

BOOL WINAPI WinHelp(HWND hwnd, LPCSTR lpszHelpFile, UINT fuCommand, LPARAM dwData);
