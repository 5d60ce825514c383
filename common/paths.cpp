// Path joining and shortening a path to a pixel width.
#include "paths.h"

// Appends `part` to `dest` (PATH_BUFFER bytes), cutting what does not fit.
static void AppendPart(LPSTR dest, LPCSTR part) {
  int len = lstrlen(dest);
  if (len < PATH_BUFFER - 1) lstrcpyn(dest + len, part, PATH_BUFFER - len);
}

static BOOL EndsWithSeparator(LPCSTR text) {
  int len = lstrlen(text);
  if (len == 0) return FALSE;
  LPCSTR last = AnsiPrev(text, text + len);
  return *last == '\\' && last + 1 == text + len;
}

#if COMMON_INSTALLER
void JoinPath(LPSTR dest, LPCSTR dir, LPCSTR name) {
  char szName[13];
  lstrcpyn(szName, name, sizeof(szName));
  lstrcpyn(dest, dir, PATH_BUFFER);
  if (!EndsWithSeparator(dest)) AppendPart(dest, "\\");
  AppendPart(dest, szName);
}
#else
// Appends `part` with a separator where neither side has one.
static void JoinPart(LPSTR dest, LPCSTR part) {
  if (*part == 0) return;
  if (*dest != 0 && !EndsWithSeparator(dest) && *part != '\\') AppendPart(dest, "\\");
  AppendPart(dest, part);
}

void JoinPath(LPSTR dest, LPCSTR base, LPCSTR middle, LPCSTR name) {
  lstrcpyn(dest, base, PATH_BUFFER);
  JoinPart(dest, middle);
  JoinPart(dest, name);
}
#endif

static int TextWidth(HDC hdc, LPCSTR text) {
  return (int)LOWORD(GetTextExtent(hdc, text, lstrlen(text)));
}

// The text after the next "\" at or after `from`, or 0 when there is none.
static LPSTR PastNextSeparator(LPSTR from) {
  for (LPSTR p = from; *p; p = AnsiNext(p))
    if (*p == '\\') return p + 1;
  return 0;
}

void FitPathToWidth(HDC hdc, WORD width, LPSTR path) {
  char szWork[PATH_BUFFER];
  if (width == 0 || *path == 0) return;
#if COMMON_INSTALLER
  int marker = TextWidth(hdc, "\\...\\");
#else
  int marker = TextWidth(hdc, "...\\");
#endif
  if (TextWidth(hdc, path) <= (int)width) return;

  // Cut whole leading components until the tail fits beside the marker. A
  // path without any "\" has nothing to cut and is left as it is; when even
  // the last component is too wide, the tail stops at that component.
  LPSTR tail = PastNextSeparator(path);
  if (!tail) return;
  for (;;) {
    if (TextWidth(hdc, tail) <= (int)width - marker) break;
    LPSTR next = PastNextSeparator(tail);
    if (!next) break;
    tail = next;
  }

#if COMMON_INSTALLER
  szWork[0] = path[0];
  szWork[1] = 0;
  AppendPart(szWork, ":\\...\\");
#else
  lstrcpyn(szWork, path, 3);
  AppendPart(szWork, "\\...\\");
#endif
  AppendPart(szWork, tail);
  lstrcpy(path, szWork);
}
