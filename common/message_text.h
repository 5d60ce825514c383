// String-table texts, the formatting of a message from an entry and two
// texts, and the message pump that keeps the windows alive during long work.
// Both programs share this code; each program's own message box
// (text_resources.h of its forms folder) is built on it.
#pragma once
#include <windows.h>

// The size of a message: a finished message is at most 255 characters.
#define MESSAGE_BUFFER 256
// The width, in pixels, to which a message box shortens its texts.
#define MESSAGE_FIT_WIDTH 200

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

// Formats entry `number` with the two texts into `text` (`size` bytes),
// cutting what does not fit.
void FormatEntryText(LPSTR text, int size, WORD number, LPCSTR first, LPCSTR second);
// The same into `message` (MESSAGE_BUFFER bytes): at most 255 characters.
void FormatMessageText(LPSTR message, WORD number, LPCSTR first, LPCSTR second);

// Shows `message` in a modal message box owned by `owner` (may be 0) with
// `caption` and the exclamation icon added to `style`; returns the button.
int ShowMessageText(HWND owner, LPCSTR message, LPCSTR caption, WORD style);

// Removes every message waiting in the queue, for all the program's windows,
// and passes each through TranslateMessage and DispatchMessage; returns when
// the queue is empty, without waiting.
void DispatchPendingMessages(void);
