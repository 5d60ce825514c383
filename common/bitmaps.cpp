// Drawing the program's loaded bitmaps.
#include "bitmaps.h"

#if !COMMON_INSTALLER
// Draws bitmaps named by table slot or, in the installer build, by handle. BitmapOf hides that
// difference, so OpenBitmapDC and DrawBitmap are the same code in both builds.
HBITMAP BitmapTable[BITMAP_SLOTS];

// BITMAPREF is unsigned here, so one upper check suffices: slot 15 yields 0.
static HBITMAP BitmapOf(BITMAPREF slot) { return slot < BITMAP_SLOTS ? BitmapTable[slot] : 0; }
#else
static HBITMAP BitmapOf(BITMAPREF bmp) { return bmp; }
#endif

HDC OpenBitmapDC(HDC target, BITMAPREF bmp, HBITMAP FAR* previous, POINT FAR* size, POINT FAR* origin) {
  HBITMAP hbm = BitmapOf(bmp);
  BITMAP bm;
  HDC hdcMem = CreateCompatibleDC(target);
  if (!hdcMem) return 0;
  *previous = (HBITMAP)SelectObject(hdcMem, hbm);
  SetMapMode(hdcMem, GetMapMode(target));
  if (!hbm || !GetObject(hbm, sizeof(bm), &bm)) bm.bmWidth = bm.bmHeight = 0;
  size->x = bm.bmWidth;
  size->y = bm.bmHeight;
  DPtoLP(target, size, 1);
  origin->x = 0;
  origin->y = 0;
  DPtoLP(target, origin, 1);
  return hdcMem;
}

void DrawBitmap(HDC hdc, int x, int y, BITMAPREF bmp) {
  HBITMAP hbmOld;
  POINT size, origin;
  HDC hdcMem = OpenBitmapDC(hdc, bmp, &hbmOld, &size, &origin);
  if (!hdcMem) return;
  BitBlt(hdc, x, y, size.x, size.y, hdcMem, origin.x, origin.y, SRCCOPY);
  // The bitmap must be deselected before the context goes, so that its owner can delete it later.
  SelectObject(hdcMem, hbmOld);
  DeleteDC(hdcMem);
}
