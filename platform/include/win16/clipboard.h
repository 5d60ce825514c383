// The clipboard.
//
// One clipboard per context. Data handed to SetClipboardData belongs to the
// clipboard from then on: global memory blocks (allocate them with
// GMEM_MOVEABLE | GMEM_DDESHARE, as Windows asks) are freed, and bitmaps
// and palettes deleted, when the clipboard is emptied or the format is set
// again. A null handle announces delayed rendering: the owner is sent
// WM_RENDERFORMAT when the data is asked for (nothing comes back once the
// owner is gone).
//
// CF_OEMTEXT is offered whenever CF_TEXT is there (and the other way round),
// converted between the ANSI and OEM character sets on request.
//
// Decided where Windows 3.1 leaves room: OpenClipboard fails only while
// another window has the clipboard open; the window that has it open may
// open it again. Every other call that needs the clipboard open fails
// (returns 0) when the calling task has not opened it.
#pragma once
#include "win16/types.h"

#define CF_TEXT 1
#define CF_BITMAP 2
#define CF_METAFILEPICT 3
#define CF_SYLK 4
#define CF_DIF 5
#define CF_TIFF 6
#define CF_OEMTEXT 7
#define CF_DIB 8
#define CF_PALETTE 9
#define CF_PENDATA 10
#define CF_RIFF 11
#define CF_WAVE 12
#define CF_OWNERDISPLAY 0x0080
#define CF_DSPTEXT 0x0081
#define CF_DSPBITMAP 0x0082
#define CF_DSPMETAFILEPICT 0x0083
#define CF_PRIVATEFIRST 0x0200
#define CF_PRIVATELAST 0x02FF
#define CF_GDIOBJFIRST 0x0300
#define CF_GDIOBJLAST 0x03FF

BOOL WINAPI OpenClipboard(HWND hwnd);
BOOL WINAPI CloseClipboard(void);
BOOL WINAPI EmptyClipboard(void);
HANDLE WINAPI SetClipboardData(UINT uFormat, HANDLE hData);
HANDLE WINAPI GetClipboardData(UINT uFormat);
BOOL WINAPI IsClipboardFormatAvailable(UINT uFormat);
int WINAPI CountClipboardFormats(void);
// The format after uFormat (0: the first); 0 after the last. Needs the
// clipboard open.
UINT WINAPI EnumClipboardFormats(UINT uFormat);
// The first of the listed formats that the clipboard holds, 0 when it is
// empty, -1 when it holds only other formats.
int WINAPI GetPriorityClipboardFormat(UINT FAR* lpuPriorityList, int cEntries);
HWND WINAPI GetClipboardOwner(void);
HWND WINAPI GetOpenClipboardWindow(void);
// Registered formats share the numbers of global atoms (0xC000-0xFFFF).
UINT WINAPI RegisterClipboardFormat(LPCSTR lpszFormatName);
int WINAPI GetClipboardFormatName(UINT uFormat, LPSTR lpszFormatName, int cchMaxCount);
// The viewer chain: the newest viewer is told of every change with
// WM_DRAWCLIPBOARD and passes it on to the viewer it replaced.
HWND WINAPI SetClipboardViewer(HWND hwnd);
HWND WINAPI GetClipboardViewer(void);
BOOL WINAPI ChangeClipboardChain(HWND hwndRemove, HWND hwndNext);
