// Tandrel's loaded bitmaps and drawing them by slot.
#pragma once
#include <windows.h>

#include "bitmap_copy.h"

// The loaded bitmaps, by slot; start-up loads them, exit deletes them.
#define BITMAP_SLOTS 15
enum BitmapSlot {
  BMP_UPTODATE = 0,
  BMP_COPIEDL = 1,
  BMP_COPIEDR = 2,
  BMP_EXCLUDED = 3,
  BMP_COPYERR = 4,
  BMP_TOTFILES = 6,
  BMP_STATUS = 7,  // "Status", or "MonoStat" on a monochrome display
  BMP_TOTCOPY = 8,
  BMP_REDQUERY = 9,
  BMP_CROSSMARK = 10,
  BMP_OPTIONAL = 11,
  BMP_TICKMARK = 12,
  BMP_LOGO = 13  // "zbologoc", or "zbologom" on a monochrome display
};
extern HBITMAP BitmapTable[BITMAP_SLOTS];

// Prepares the bitmap of `slot` for copying to `target` (see
// OpenBitmapHandleDC); a slot out of range has no bitmap.
HDC OpenBitmapDC(HDC target, WORD slot, HBITMAP FAR* previous, POINT FAR* size, POINT FAR* origin);

// Copies the whole bitmap of `slot` to (x, y), in logical units of `hdc`.
void DrawBitmap(HDC hdc, int x, int y, WORD slot);

// The same, its pixels of the colour `clear` left out (DrawBitmapHandleClear).
void DrawBitmapClear(HDC hdc, int x, int y, WORD slot, COLORREF clear);
