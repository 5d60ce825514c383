// Setlark's formatted message box.
#include "text_resources.h"

#include "paths.h"

// Shortens both texts in the caller's own buffers, measured in the owner's device context, then
// formats and shows them as one message.
int MessageBoxFmt(HWND owner, WORD number, LPSTR first, LPSTR second, WORD style) {
  char szMessage[MESSAGE_BUFFER];
  HDC hdc = GetDC(owner);
  FitPathToWidth(hdc, MESSAGE_FIT_WIDTH, first);
  FitPathToWidth(hdc, MESSAGE_FIT_WIDTH, second);
  ReleaseDC(owner, hdc);
  FormatMessageText(szMessage, number, first, second);
  return ShowMessageText(owner, szMessage, "Setlark", style);
}
