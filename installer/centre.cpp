// Placing the installer's panels over the backdrop.
#include "setlark.h"

void CentreDialog(HWND dialog) {
  RECT rc;
  GetWindowRect(dialog, &rc);
  int width = rc.right - rc.left, height = rc.bottom - rc.top;
  int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
  int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2 + 20;
  MoveWindow(dialog, x, y, width, height, TRUE);
}
