// Path joining and shortening a path to a pixel width (the programs'
// bitmaps are drawn by bitmaps.h).
#pragma once
#include <windows.h>

// The size of the programs' path buffers; every path routine here keeps its
// result below it.
#define PATH_BUFFER 80

#if COMMON_INSTALLER
// dest := dir, "\" (unless dir already ends with one), name (an 8.3 name;
// only its first 12 characters are used). dest holds PATH_BUFFER bytes; a
// longer result is cut.
void JoinPath(LPSTR dest, LPCSTR dir, LPCSTR name);
#else
// dest := base, middle and name, with a "\" added between two non-empty
// parts where neither side has one. dest holds PATH_BUFFER bytes; a longer
// result is cut.
void JoinPath(LPSTR dest, LPCSTR base, LPCSTR middle, LPCSTR name);
#endif

// Shortens the path in place, when it is wider than `width` pixels in the
// device context's font, by replacing leading directories with "\...\"
// (C:\A\B\C.TXT -> C:\...\B\C.TXT). The drive part and whole components are
// kept; the result may be a little wider than asked (the drive and the
// marker's first "\" are not counted) and up to four characters longer than
// the path. The buffer must hold PATH_BUFFER bytes.
void FitPathToWidth(HDC hdc, WORD width, LPSTR path);
