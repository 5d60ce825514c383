// The two directory bars in the top band: "Dir 1: " and "Dir 2: " followed
// by the roots, lower-cased and shortened to the bar's width.
#include <windows.h>

#include "paths.h"
#include "text_resources.h"
#include "views.h"

// Side 0 for the bar with child id 2, side 1 for id 3.
static WORD BarSide(HWND hwnd) { return GetWindowWord(hwnd, GWW_ID) == ID_DIRBAR2 ? 1 : 0; }

static void OnPaint(HWND hwnd) {
  PAINTSTRUCT ps;
  RECT client;
  WORD side = BarSide(hwnd);
  LPSTR root = side ? Setup.RecDir2 : Setup.RecDir1;
  // The fitted path can be four characters longer than the root, and the
  // label comes in front of it: both buffers leave room for that.
  char path[PATH_BUFFER];
  char text[PATH_BUFFER + 16];
  HDC hdc = BeginPaint(hwnd, &ps);
  GetClientRect(hwnd, &client);
  AnsiLower(root);
  lstrcpyn(path, root, MAX_ROOT);
  FitPathToWidth(hdc, (WORD)client.right, path);
  wsprintf(text, ResString(side ? IDS_DIRBAR2 : IDS_DIRBAR1), (LPSTR)path);
  SetBkMode(hdc, TRANSPARENT);
  DrawText(hdc, text, -1, &client, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOCLIP);
  EndPaint(hwnd, &ps);
}

LRESULT CALLBACK DIRBARWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: OnPaint(hwnd); return 0;
    case WM_LBUTTONDBLCLK: PostMessage(GetParent(hwnd), WM_COMMAND, 105 + GetWindowWord(hwnd, GWW_ID), 0); return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}
