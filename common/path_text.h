// What both programs' path routines share: the size of a path buffer,
// appending to a path, finding a trailing separator and the tail of a path
// that fits a pixel width. Each program's JoinPath and FitPathToWidth
// (paths.h of its forms folder) are built on these.
#pragma once
#include <windows.h>

// The size of the programs' path buffers; every path routine keeps its
// result below it.
#define PATH_BUFFER 80

// Appends `part` to `dest` (PATH_BUFFER bytes), cutting what does not fit.
void AppendPathPart(LPSTR dest, LPCSTR part);

// Whether the text's last character is a "\" (found with the ANSI
// previous-character step, so that the trail byte of a double-byte character
// is not taken for one).
BOOL PathEndsWithSeparator(LPCSTR text);

// The drive of a path from its first letter (upper-cased, not checked):
// 0-based when base is 0 (A = 0, as _chdrive and GetDriveType count), 1-based
// when base is 1 (as getdfree counts).
WORD DriveNumber(LPCSTR path, WORD base);

// Width of `text` in the device context's current font, in pixels.
int PathTextWidth(HDC hdc, LPCSTR text);

// For a path wider than `width`: the longest tail, starting after a "\"
// (the first step skips the drive part), that is at most `width` - `marker`
// pixels wide, or the last component when none fits. 0 when the path fits
// or has no "\" to cut at.
LPSTR PathTailToFit(HDC hdc, WORD width, int marker, LPSTR path);
