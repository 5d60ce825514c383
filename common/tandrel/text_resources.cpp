// Tandrel's formatted message box.
#include "text_resources.h"

#include "paths.h"

// Shows a formatted message about two texts, which are shortened and optionally upper-cased in the
// caller's own buffers.
const char szProgramCaption[] = "Tandrel";

int MessageBoxFmt(HWND owner, WORD number, LPSTR first, LPSTR second, WORD upperCase, WORD style) {
  char szMessage[MESSAGE_BUFFER];
  HDC hdc = GetDC(owner);
  FitPathToWidth(hdc, MESSAGE_FIT_WIDTH, first);
  FitPathToWidth(hdc, MESSAGE_FIT_WIDTH, second);
  ReleaseDC(owner, hdc);
  // Runs after the fitting, so widths were measured in the texts' original case.
  if (upperCase) {
    AnsiUpper(first);
    AnsiUpper(second);
  }
  FormatMessageText(szMessage, number, first, second);
  return ShowMessageText(owner, szMessage, szProgramCaption, style);
}
