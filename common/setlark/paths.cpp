// Setlark's path joining and shortening.
#include "paths.h"

// Assembles paths in fixed-size buffers; shortening builds its result in a local buffer and copies
// it back over the caller's path.
void JoinPath(LPSTR dest, LPCSTR dir, LPCSTR name) {
  char szName[13];
  lstrcpyn(szName, name, sizeof(szName));
  lstrcpyn(dest, dir, PATH_BUFFER);
  if (!PathEndsWithSeparator(dest)) AppendPathPart(dest, "\\");
  AppendPathPart(dest, szName);
}

void FitPathToWidth(HDC hdc, WORD width, LPSTR path) {
  char szWork[PATH_BUFFER];
  if (width == 0 || *path == 0) return;
  LPSTR tail = PathTailToFit(hdc, width, PathTextWidth(hdc, "\\...\\"), path);
  if (!tail) return;
  // With tail B\C.TXT, C:\A\B\C.TXT becomes C:\...\B\C.TXT; the colon is supplied here, not
  // copied.
  szWork[0] = path[0];
  szWork[1] = 0;
  AppendPathPart(szWork, ":\\...\\");
  AppendPathPart(szWork, tail);
  lstrcpy(path, szWork);
}
