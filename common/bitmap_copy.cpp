// Copying a loaded bitmap to a device context.
#include "bitmap_copy.h"

// Both drawing routines blit from a memory context that OpenBitmapHandleDC prepares, using the
// size and origin it converts to the target's logical units. The caller owns that context and must
// select the previous bitmap back before deleting it. The clear-colour variant adds a monochrome
// mask and three raster operations.
HDC OpenBitmapHandleDC(HDC target, HBITMAP hbm, HBITMAP FAR* previous, POINT FAR* size, POINT FAR* origin) {
  BITMAP bm;
  HDC hdcMem = CreateCompatibleDC(target);
  if (!hdcMem) return 0;
  *previous = (HBITMAP)SelectObject(hdcMem, hbm);
  SetMapMode(hdcMem, GetMapMode(target));
  // A null or unreadable bitmap gets size zero.
  if (!hbm || !GetObject(hbm, sizeof(bm), &bm)) bm.bmWidth = bm.bmHeight = 0;
  size->x = bm.bmWidth;
  size->y = bm.bmHeight;
  DPtoLP(target, size, 1);
  origin->x = 0;
  origin->y = 0;
  DPtoLP(target, origin, 1);
  return hdcMem;
}

void DrawBitmapHandle(HDC hdc, int x, int y, HBITMAP hbm) {
  HBITMAP hbmOld;
  POINT size, origin;
  HDC hdcMem = OpenBitmapHandleDC(hdc, hbm, &hbmOld, &size, &origin);
  if (!hdcMem) return;
  BitBlt(hdc, x, y, size.x, size.y, hdcMem, origin.x, origin.y, SRCCOPY);
  SelectObject(hdcMem, hbmOld);
  DeleteDC(hdcMem);
}

void DrawBitmapHandleClear(HDC hdc, int x, int y, HBITMAP hbm, COLORREF clear) {
  HBITMAP hbmOld;
  POINT size, origin;
  HDC hdcMem = OpenBitmapHandleDC(hdc, hbm, &hbmOld, &size, &origin);
  if (!hdcMem) return;
  BITMAP bm;
  if (!GetObject(hbm, sizeof(bm), &bm)) bm.bmWidth = bm.bmHeight = 0;
  HDC hdcMask = CreateCompatibleDC(hdc);
  HBITMAP mask = CreateBitmap(bm.bmWidth, bm.bmHeight, 1, 1, NULL);
  if (hdcMask && mask) {
    // The mask is white where the picture has the clear colour.
    HBITMAP maskOld = (HBITMAP)SelectObject(hdcMask, mask);
    SetMapMode(hdcMask, GetMapMode(hdc));
    COLORREF oldBk = SetBkColor(hdcMem, clear);
    // Blitting colour to monochrome turns pixels matching the source's background colour white and
    // the others black.
    BitBlt(hdcMask, origin.x, origin.y, size.x, size.y, hdcMem, origin.x, origin.y, SRCCOPY);
    SetBkColor(hdcMem, oldBk);
    // ((screen ^ picture) & mask) ^ picture: the screen where the mask is
    // white, the picture elsewhere.
    COLORREF oldText = SetTextColor(hdc, RGB(0, 0, 0));
    // Mask bits expand to these colours: black clears under SRCAND, white preserves.
    oldBk = SetBkColor(hdc, RGB(255, 255, 255));
    // For screen 0x0F and picture 0x33, the XOR gives 0x3C. A white mask keeps it, and the last
    // XOR restores 0x0F; a black mask gives 0, then 0x33.
    BitBlt(hdc, x, y, size.x, size.y, hdcMem, origin.x, origin.y, SRCINVERT);
    BitBlt(hdc, x, y, size.x, size.y, hdcMask, origin.x, origin.y, SRCAND);
    BitBlt(hdc, x, y, size.x, size.y, hdcMem, origin.x, origin.y, SRCINVERT);
    SetBkColor(hdc, oldBk);
    SetTextColor(hdc, oldText);
    // Frees the mask from its context so that it can be deleted below.
    SelectObject(hdcMask, maskOld);
  } else {
    // Without a mask the picture is copied whole, clear colour included.
    BitBlt(hdc, x, y, size.x, size.y, hdcMem, origin.x, origin.y, SRCCOPY);
  }
  if (mask) DeleteObject(mask);
  if (hdcMask) DeleteDC(hdcMask);
  SelectObject(hdcMem, hbmOld);
  DeleteDC(hdcMem);
}
