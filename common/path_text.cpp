// The path routines both programs share.
#include "path_text.h"

void AppendPathPart(LPSTR dest, LPCSTR part) {
  int len = lstrlen(dest);
  if (len < PATH_BUFFER - 1) lstrcpyn(dest + len, part, PATH_BUFFER - len);
}

BOOL PathEndsWithSeparator(LPCSTR text) {
  int len = lstrlen(text);
  if (len == 0) return FALSE;
  LPCSTR last = AnsiPrev(text, text + len);
  return *last == '\\' && last + 1 == text + len;
}

WORD DriveNumber(LPCSTR path, WORD base) {
  char letter = path[0];
  AnsiUpperBuff(&letter, 1);
  return (WORD)((BYTE)letter - 'A' + base);
}

int PathTextWidth(HDC hdc, LPCSTR text) { return (int)LOWORD(GetTextExtent(hdc, text, lstrlen(text))); }

// The text after the next "\" at or after `from`, or 0 when there is none.
static LPSTR PastNextSeparator(LPSTR from) {
  for (LPSTR p = from; *p; p = AnsiNext(p))
    if (*p == '\\') return p + 1;
  return 0;
}

LPSTR PathTailToFit(HDC hdc, WORD width, int marker, LPSTR path) {
  if (PathTextWidth(hdc, path) <= (int)width) return 0;
  // Cut whole leading components until the tail fits beside the marker. A
  // path without any "\" has nothing to cut and is left as it is; when even
  // the last component is too wide, the tail stops at that component.
  LPSTR tail = PastNextSeparator(path);
  if (!tail) return 0;
  for (;;) {
    if (PathTextWidth(hdc, tail) <= (int)width - marker) break;
    LPSTR next = PastNextSeparator(tail);
    if (!next) break;
    tail = next;
  }
  return tail;
}
