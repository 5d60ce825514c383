// String-table texts, the formatted message box and the message pump.
#include "text_resources.h"

#include "paths.h"

#if COMMON_INSTALLER
static const char szCaption[] = "Setlark";
#else
static const char szCaption[] = "Tandrel";
#endif

#define RES_BUFFERS 3
#define RES_BUFSIZE 256
#define FIT_WIDTH 200

static HINSTANCE hResInstance;
static char szResBuffers[RES_BUFFERS][RES_BUFSIZE];
static WORD wResIndex;

void InitTextResources(HINSTANCE hInstance) {
  hResInstance = hInstance;
  wResIndex = 0;
  for (int i = 0; i < RES_BUFFERS; i++) szResBuffers[i][0] = 0;
}

HINSTANCE ResInstance(void) { return hResInstance; }

LPSTR ResString(WORD number) {
  WORD used = wResIndex;
  if (!LoadString(hResInstance, number, szResBuffers[used], RES_BUFSIZE)) szResBuffers[used][0] = 0;
  wResIndex = (WORD)((wResIndex + 1) % RES_BUFFERS);
  return szResBuffers[used];
}

// Formats entry `number` with the two texts into `message` (RES_BUFSIZE
// bytes). The platform's formatter may produce up to WSPRINTF_MAX bytes, so
// the text is formatted into a buffer of that size first and then cut to
// the 255 characters a message holds.
static void FormatMessageText(LPSTR message, WORD number, LPCSTR first, LPCSTR second) {
  char szFull[WSPRINTF_MAX];
  wsprintf(szFull, ResString(number), first, second);
  lstrcpyn(message, szFull, RES_BUFSIZE);
}

static void FitMessageTexts(HWND owner, LPSTR first, LPSTR second) {
  HDC hdc = GetDC(owner);
  FitPathToWidth(hdc, FIT_WIDTH, first);
  FitPathToWidth(hdc, FIT_WIDTH, second);
  ReleaseDC(owner, hdc);
}

#if COMMON_INSTALLER
int MessageBoxFmt(HWND owner, WORD number, LPSTR first, LPSTR second, WORD style) {
  char szMessage[RES_BUFSIZE];
  FitMessageTexts(owner, first, second);
  FormatMessageText(szMessage, number, first, second);
  return MessageBox(owner, szMessage, szCaption, (UINT)(style | MB_ICONEXCLAMATION));
}
#else
int MessageBoxFmt(HWND owner, WORD number, LPSTR first, LPSTR second, WORD upperCase, WORD style) {
  char szMessage[RES_BUFSIZE];
  FitMessageTexts(owner, first, second);
  if (upperCase) {
    AnsiUpper(first);
    AnsiUpper(second);
  }
  FormatMessageText(szMessage, number, first, second);
  return MessageBox(owner, szMessage, szCaption, (UINT)(style | MB_ICONEXCLAMATION));
}
#endif

void DispatchPendingMessages(void) {
  MSG msg;
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}
