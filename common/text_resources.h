// String-table texts, the program's one formatted message box and the
// message pump that keeps the windows alive during long work. Both programs
// carry these routines; the installer's copy (COMMON_INSTALLER) has no
// upper-case flag in MessageBoxFmt and its own caption.
#pragma once
#include <windows.h>

// Remembers the program instance whose string table ResString reads and
// empties the three text buffers (the program calls it at start-up, so that
// every run starts with the rotation at the first buffer).
void InitTextResources(HINSTANCE hInstance);
// The instance InitTextResources remembered (for loading dialogs).
HINSTANCE ResInstance(void);

// Loads string-table entry `number` into the next of three 256-byte buffers
// (at most 255 characters) and returns that buffer. The text stays valid
// until three further calls have been made. An entry that does not exist
// yields an empty text.
LPSTR ResString(WORD number);

// Shortens both texts in place to 200 pixels (FitPathToWidth), upper-cases
// them in place when `upperCase` is non-zero, formats entry `number` with
// them and shows the result (at most 255 characters) in a message box with
// the program's caption and the exclamation icon added to `style`. Returns
// the button pressed. `owner` may be 0 (the box then has no owner). The text
// buffers must hold 80 bytes: a shortened path can be up to four characters
// longer than before.
#if COMMON_INSTALLER
int MessageBoxFmt(HWND owner, WORD number, LPSTR first, LPSTR second, WORD style);
#else
int MessageBoxFmt(HWND owner, WORD number, LPSTR first, LPSTR second, WORD upperCase, WORD style);
#endif

// Removes every message waiting in the queue, for all the program's windows,
// and passes each through TranslateMessage and DispatchMessage; returns when
// the queue is empty, without waiting.
void DispatchPendingMessages(void);
