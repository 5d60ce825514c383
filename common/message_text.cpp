// String-table texts, message formatting and the message pump.
#include "message_text.h"

#define RES_BUFFERS 3

static HINSTANCE hResInstance;
static char szResBuffers[RES_BUFFERS][MESSAGE_BUFFER];
static WORD wResIndex;

void InitTextResources(HINSTANCE hInstance) {
  hResInstance = hInstance;
  wResIndex = 0;
  for (int i = 0; i < RES_BUFFERS; i++) szResBuffers[i][0] = 0;
}

HINSTANCE ResInstance(void) { return hResInstance; }

LPSTR ResString(WORD number) {
  WORD used = wResIndex;
  if (!LoadString(hResInstance, number, szResBuffers[used], MESSAGE_BUFFER)) szResBuffers[used][0] = 0;
  wResIndex = (WORD)((wResIndex + 1) % RES_BUFFERS);
  return szResBuffers[used];
}

// The platform's formatter may produce up to WSPRINTF_MAX bytes, so the text
// is formatted into a buffer of that size first and then cut to `size`.
void FormatEntryText(LPSTR text, int size, WORD number, LPCSTR first, LPCSTR second) {
  char szFull[WSPRINTF_MAX];
  wsprintf(szFull, ResString(number), first, second);
  lstrcpyn(text, szFull, size);
}

void FormatMessageText(LPSTR message, WORD number, LPCSTR first, LPCSTR second) {
  FormatEntryText(message, MESSAGE_BUFFER, number, first, second);
}

int ShowMessageText(HWND owner, LPCSTR message, LPCSTR caption, WORD style) {
  return MessageBox(owner, message, caption, (UINT)(style | MB_ICONEXCLAMATION));
}

void DispatchPendingMessages(void) {
  MSG msg;
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}
