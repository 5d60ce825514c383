// Basic types of the Windows 3.1 programming interface, as the programs see
// them. Widths follow Windows 3.1 where the programs can observe them: WORD,
// UINT and WPARAM are 16-bit unsigned, LONG and DWORD 32-bit, handles 16-bit
// values with 0 meaning none. LPARAM and LRESULT are pointer-sized so that a
// pointer fits; MAKELONG, LOWORD and HIWORD work on their low 32 bits.
#pragma once
#include <cstddef>
#include <cstdint>

#define FAR
#define NEAR
#define PASCAL
#define CDECL
#define WINAPI
#define CALLBACK
#define EXPORT
#define _export
#define _far
#define _near
#define _pascal
#define far
#define near
#define pascal

// A signed int, so functions declared BOOL can return more than TRUE and FALSE: EnableMenuItem
// reports a missing item as -1.
typedef int BOOL;
typedef unsigned char BYTE;
typedef uint16_t WORD;
// Being 16 bits wide, it is promoted to int in comparisons: (UINT)-1 is 65535 and does not compare
// equal to -1.
typedef uint16_t UINT;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef uint16_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef char CHAR;
typedef char* LPSTR;
typedef char* PSTR;
typedef char* NPSTR;
typedef const char* LPCSTR;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef BYTE* LPBYTE;
typedef WORD* LPWORD;
typedef DWORD* LPDWORD;
typedef LONG* LPLONG;
typedef int* LPINT;
typedef BOOL* LPBOOL;
typedef void VOID;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
#ifndef NULL
#define NULL nullptr
#endif

// The types made from HANDLE below are all the same WORD to the compiler, so an HPEN passed as an
// HWND compiles without an error.
typedef WORD HANDLE;
typedef HANDLE HWND;
typedef HANDLE HINSTANCE;
typedef HANDLE HMODULE;
typedef HANDLE HTASK;
typedef HANDLE HGLOBAL;
typedef HANDLE HLOCAL;
typedef HANDLE GLOBALHANDLE;
typedef HANDLE LOCALHANDLE;
typedef HANDLE HDC;
typedef HANDLE HGDIOBJ;
typedef HANDLE HPEN;
typedef HANDLE HBRUSH;
typedef HANDLE HFONT;
typedef HANDLE HBITMAP;
typedef HANDLE HRGN;
typedef HANDLE HPALETTE;
typedef HANDLE HMENU;
typedef HANDLE HICON;
typedef HANDLE HCURSOR;
typedef HANDLE HACCEL;
typedef HANDLE HRSRC;
typedef HANDLE HKEY;
typedef int HFILE;
typedef WORD ATOM;
typedef DWORD COLORREF;
typedef UINT* LPUINT;

#define HFILE_ERROR ((HFILE)-1)

typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef BOOL(CALLBACK* DLGPROC)(HWND, UINT, WPARAM, LPARAM);
typedef void(CALLBACK* TIMERPROC)(HWND, UINT, UINT, DWORD);
// Declared without parameters, so a procedure that takes arguments must be cast to its real type
// before the call.
typedef int(CALLBACK* FARPROC)();

#define MAKEWORD(lo, hi) ((WORD)(((BYTE)(lo)) | (((WORD)((BYTE)(hi))) << 8)))
// Both halves are cut to 16 bits first: MAKELONG(0x5678, 0x1234) is 0x12345678. A high word of
// 0x8000 or more gives a negative LONG, which MAKELPARAM sign-extends where pointers are wider;
// LOWORD and HIWORD drop those upper bits again.
#define MAKELONG(lo, hi) ((LONG)(((WORD)(lo)) | (((DWORD)((WORD)(hi))) << 16)))
#define MAKELPARAM(lo, hi) ((LPARAM)MAKELONG(lo, hi))
#define MAKELRESULT(lo, hi) ((LRESULT)MAKELONG(lo, hi))
#define LOWORD(l) ((WORD)((DWORD)(uintptr_t)(l)&0xFFFF))
#define HIWORD(l) ((WORD)(((DWORD)(uintptr_t)(l) >> 16) & 0xFFFF))
#define LOBYTE(w) ((BYTE)((w)&0xFF))
#define HIBYTE(w) ((BYTE)(((WORD)(w) >> 8) & 0xFF))
// The number itself becomes the pointer value, so test with IS_INTRESOURCE before reading through
// such a pointer.
#define MAKEINTRESOURCE(i) ((LPCSTR)(uintptr_t)((WORD)(i)))
// Also true for a null pointer; code that treats null differently must test for it separately.
#define IS_INTRESOURCE(p) (((uintptr_t)(p) >> 16) == 0)
#define MAKEINTATOM(i) ((LPCSTR)(uintptr_t)((WORD)(i)))

typedef struct tagPOINT {
  int x;
  int y;
} POINT, *LPPOINT, *PPOINT, NEAR* NPPOINT;
typedef struct tagRECT {
  int left;
  int top;
  int right;
  int bottom;
} RECT, *LPRECT, *PRECT, NEAR* NPRECT;
typedef const RECT* LPCRECT;
typedef struct tagSIZE {
  int cx;
  int cy;
} SIZE, *LPSIZE;

typedef struct tagMSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
} MSG, *LPMSG, *PMSG, NEAR* NPMSG;

#define MAKEPOINT(l) (*((POINT*)&(l)))
