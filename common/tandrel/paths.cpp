// Tandrel's path joining and shortening.
#include "paths.h"

// Appends `part` with a separator where neither side has one.
static void JoinPart(LPSTR dest, LPCSTR part) {
  if (*part == 0) return;
  if (*dest != 0 && !PathEndsWithSeparator(dest) && *part != '\\') AppendPathPart(dest, "\\");
  AppendPathPart(dest, part);
}

void JoinPath(LPSTR dest, LPCSTR base, LPCSTR middle, LPCSTR name) {
  lstrcpyn(dest, base, PATH_BUFFER);
  JoinPart(dest, middle);
  JoinPart(dest, name);
}

// The drive part (two characters) and the whole marker "\...\" go before the
// tail; the marker's first "\" is not counted against the width.
void FitPathToWidth(HDC hdc, WORD width, LPSTR path) {
  char szWork[PATH_BUFFER];
  if (width == 0 || *path == 0) return;
  LPSTR tail = PathTailToFit(hdc, width, PathTextWidth(hdc, "...\\"), path);
  if (!tail) return;
  lstrcpyn(szWork, path, 3);
  AppendPathPart(szWork, "\\...\\");
  AppendPathPart(szWork, tail);
  lstrcpy(path, szWork);
}
