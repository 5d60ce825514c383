// The About box "AboutTavrin": the logo with the program's name, version,
// author and disclaimer over it.
#include <windows.h>

#include "bitmaps.h"
#include "views.h"

// The plain panel of the logo, on which the texts stand: their background
// is that panel's colour, so they show as part of the picture.
static HBRUSH PanelBrush;

static COLORREF PanelColour(HWND dialog) {
  HDC hdc = GetDC(dialog);
  BOOL mono = GetDeviceCaps(hdc, NUMCOLORS) == 2;
  ReleaseDC(dialog, hdc);
  return mono ? RGB(0xFF, 0xFF, 0xFF) : RGB(0xFF, 0xFF, 0xE0);
}

// Centres the box over its owner (the main window), kept on the screen.
static void CentreOverOwner(HWND dialog) {
  RECT box, owner;
  HWND ownerWindow = GetWindow(dialog, GW_OWNER);
  GetWindowRect(dialog, &box);
  if (ownerWindow)
    GetWindowRect(ownerWindow, &owner);
  else
    SetRect(&owner, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  int w = box.right - box.left, h = box.bottom - box.top;
  int x = owner.left + (owner.right - owner.left - w) / 2;
  int y = owner.top + (owner.bottom - owner.top - h) / 2;
  if (x + w > GetSystemMetrics(SM_CXSCREEN)) x = GetSystemMetrics(SM_CXSCREEN) - w;
  if (y + h > GetSystemMetrics(SM_CYSCREEN)) y = GetSystemMetrics(SM_CYSCREEN) - h;
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  SetWindowPos(dialog, 0, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CALLBACK ABOUTDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      CentreOverOwner(dialog);
      PanelBrush = CreateSolidBrush(PanelColour(dialog));
      return TRUE;
    case WM_DESTROY:
      if (PanelBrush) DeleteObject(PanelBrush);
      PanelBrush = 0;
      break;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(dialog, &ps);
      // The box is a little smaller than the picture, which is centred on
      // it so that its frame shows as wide on each side.
      RECT rc;
      BITMAP bm;
      GetClientRect(dialog, &rc);
      if (!BitmapTable[BMP_LOGO] || !GetObject(BitmapTable[BMP_LOGO], sizeof(bm), &bm)) bm.bmWidth = bm.bmHeight = 0;
      DrawBitmap(hdc, (rc.right - bm.bmWidth) / 2, (rc.bottom - bm.bmHeight) / 2, BMP_LOGO);
      EndPaint(dialog, &ps);
      return TRUE;
    }
    case WM_CTLCOLOR:
      if (HIWORD(lParam) == CTLCOLOR_STATIC && PanelBrush) {
        SetBkMode((HDC)wParam, TRANSPARENT);
        return (BOOL)PanelBrush;
      }
      break;
    case WM_COMMAND:
      if (wParam == IDOK || wParam == IDCANCEL) {
        EndDialog(dialog, 0);
        return TRUE;
      }
      break;
  }
  return FALSE;
}
