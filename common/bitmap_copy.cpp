// Copying a loaded bitmap to a device context.
#include "bitmap_copy.h"

// Wraps a bitmap in a memory device context and copies it from there. The caller owns that
// context: it selects the previous bitmap back, then deletes the context, as DrawBitmapHandle
// does.
HDC OpenBitmapHandleDC(HDC target, HBITMAP hbm, HBITMAP FAR* previous, POINT FAR* size, POINT FAR* origin) {
  BITMAP bm;
  HDC hdcMem = CreateCompatibleDC(target);
  if (!hdcMem) return 0;
  *previous = (HBITMAP)SelectObject(hdcMem, hbm);
  SetMapMode(hdcMem, GetMapMode(target));
  // A null or unreadable bitmap counts as 0 by 0, yet the context is still returned.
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
