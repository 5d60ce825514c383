// Tandrel's path joining and shortening a path to a pixel width.
#pragma once
#include <windows.h>

#include "path_text.h"

// dest := base, middle and name, with a "\" added between two non-empty
// parts where neither side has one. dest holds PATH_BUFFER bytes; a longer
// result is cut.
void JoinPath(LPSTR dest, LPCSTR base, LPCSTR middle, LPCSTR name);

// Shortens the path in place, when it is wider than `width` pixels in the
// device context's font, by replacing leading directories with "\...\"
// (C:\A\B\C.TXT -> C:\...\B\C.TXT). The drive part and whole components are
// kept; the result may be a little wider than asked (the drive and the
// marker's first "\" are not counted) and up to four characters longer than
// the path. The buffer must hold PATH_BUFFER bytes.
void FitPathToWidth(HDC hdc, WORD width, LPSTR path);
