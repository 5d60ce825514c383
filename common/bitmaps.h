// Drawing the program's loaded bitmaps.
#pragma once
#include <windows.h>

#if !COMMON_INSTALLER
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
typedef WORD BITMAPREF;  // a slot of BitmapTable
#else
typedef HBITMAP BITMAPREF;  // the installer keeps no table
#endif

// Prepares bitmap `bmp` for copying to `target`: returns a memory device
// context with the bitmap selected and the target's mapping mode, the
// bitmap that was selected before (to put back), and the bitmap's size and
// origin in the target's logical units. 0 when the context cannot be made.
HDC OpenBitmapDC(HDC target, BITMAPREF bmp, HBITMAP FAR* previous, POINT FAR* size, POINT FAR* origin);

// Copies the whole bitmap to (x, y), in logical units of `hdc`.
void DrawBitmap(HDC hdc, int x, int y, BITMAPREF bmp);
