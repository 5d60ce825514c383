// Setlark's bitmap drawing: the installer keeps no bitmap table and names
// the bitmap itself.
#pragma once
#include <windows.h>

#include "bitmap_copy.h"

// Prepares `hbm` for copying to `target` (see OpenBitmapHandleDC).
inline HDC OpenBitmapDC(HDC target, HBITMAP hbm, HBITMAP FAR* previous, POINT FAR* size, POINT FAR* origin) {
  return OpenBitmapHandleDC(target, hbm, previous, size, origin);
}

// Copies the whole of `hbm` to (x, y), in logical units of `hdc`.
inline void DrawBitmap(HDC hdc, int x, int y, HBITMAP hbm) { DrawBitmapHandle(hdc, x, y, hbm); }
