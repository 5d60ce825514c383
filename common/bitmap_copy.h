// Copying a loaded bitmap to a device context, shared by both programs; each
// program's OpenBitmapDC and DrawBitmap (bitmaps.h of its forms folder) name
// the bitmap their own way.
#pragma once
#include <windows.h>

// Prepares `hbm` for copying to `target`: returns a memory device context
// with the bitmap selected and the target's mapping mode, the bitmap that was
// selected before (to put back), and the bitmap's size and origin in the
// target's logical units. 0 when the context cannot be made.
HDC OpenBitmapHandleDC(HDC target, HBITMAP hbm, HBITMAP FAR* previous, POINT FAR* size, POINT FAR* origin);

// Copies the whole of `hbm` to (x, y), in logical units of `hdc`.
void DrawBitmapHandle(HDC hdc, int x, int y, HBITMAP hbm);

// Copies `hbm` to (x, y) as DrawBitmapHandle does, except its pixels of the
// colour `clear`, where what was there before stays: a picture made on one
// background drawn on another.
void DrawBitmapHandleClear(HDC hdc, int x, int y, HBITMAP hbm, COLORREF clear);
