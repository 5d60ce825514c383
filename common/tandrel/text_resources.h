// Tandrel's one formatted message box, with the string-table texts and the
// message pump that both programs share (message_text.h).
#pragma once
#include <windows.h>

#include "message_text.h"

// "Tandrel": the caption of the program's windows and of its message boxes.
extern const char szProgramCaption[];

// Shortens both texts in place to 200 pixels (FitPathToWidth), upper-cases
// them in place when `upperCase` is non-zero, formats entry `number` with
// them and shows the result (at most 255 characters) in a message box with
// the caption "Tandrel" and the exclamation icon added to `style`. Returns
// the button pressed. `owner` may be 0 (the box then has no owner). The text
// buffers must hold 80 bytes: a shortened path can be up to four characters
// longer than before.
int MessageBoxFmt(HWND owner, WORD number, LPSTR first, LPSTR second, WORD upperCase, WORD style);
