// Tandrel's bitmap table and drawing by slot.
#include "bitmaps.h"

// Slots become handles through one checked lookup, and the shared handle routines do the drawing.
HBITMAP BitmapTable[BITMAP_SLOTS];

// WORD is unsigned, so one comparison bounds the index: slot 15 gives 0 instead of reading past
// the table.
static HBITMAP BitmapOf(WORD slot) { return slot < BITMAP_SLOTS ? BitmapTable[slot] : 0; }

HDC OpenBitmapDC(HDC target, WORD slot, HBITMAP FAR* previous, POINT FAR* size, POINT FAR* origin) {
  return OpenBitmapHandleDC(target, BitmapOf(slot), previous, size, origin);
}

void DrawBitmap(HDC hdc, int x, int y, WORD slot) { DrawBitmapHandle(hdc, x, y, BitmapOf(slot)); }

void DrawBitmapClear(HDC hdc, int x, int y, WORD slot, COLORREF clear) {
  DrawBitmapHandleClear(hdc, x, y, BitmapOf(slot), clear);
}
