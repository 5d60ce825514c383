// Setlark's path joining and shortening a path to a pixel width.
#pragma once
#include <windows.h>

#include "path_text.h"

// dest := dir, "\" (unless dir already ends with one, also when dir is
// empty), name (an 8.3 name; only its first 12 characters are used). dest
// holds PATH_BUFFER bytes; a longer result is cut.
void JoinPath(LPSTR dest, LPCSTR dir, LPCSTR name);

// Shortens the path in place, when it is wider than `width` pixels in the
// device context's font, by replacing leading directories with "\...\"
// after its first character and a colon (C:\A\B\C.TXT -> C:\...\B\C.TXT).
// The whole marker is counted against the width; the first character and
// the colon are not. The buffer must hold PATH_BUFFER bytes.
void FitPathToWidth(HDC hdc, WORD width, LPSTR path);
