// Resources: string tables, accelerator tables and the raw resource
// functions. The program's resources are compiled into it at build time;
// the instance handle passed to these functions names the program, and the
// layer looks only in the program's own resources.
#pragma once
#include "win16/types.h"

#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_ACCELERATOR MAKEINTRESOURCE(9)
#define RT_RCDATA MAKEINTRESOURCE(10)

// Copies string `uID` into `lpBuffer`, at most cbBuffer - 1 characters and
// a terminating zero, and returns the number of characters copied. A
// missing string returns 0 with lpBuffer[0] = 0 (when cbBuffer > 0).
int WINAPI LoadString(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cbBuffer);

// Finds a resource by name (string, "#123" or MAKEINTRESOURCE) and type.
// RT_DIALOG, RT_MENU, RT_ACCELERATOR, RT_BITMAP, RT_ICON and RT_RCDATA can
// be found; other types return 0. LockResource on an RCDATA resource gives
// its bytes; on the other types it gives the layer's compiled template for
// it (not the binary layout of Windows 3.1, which no program here parses).
HRSRC WINAPI FindResource(HINSTANCE hInstance, LPCSTR lpName, LPCSTR lpType);
HGLOBAL WINAPI LoadResource(HINSTANCE hInstance, HRSRC hResInfo);
void FAR* WINAPI LockResource(HGLOBAL hResData);
BOOL WINAPI UnlockResource(HGLOBAL hResData);
BOOL WINAPI FreeResource(HGLOBAL hResData);
DWORD WINAPI SizeofResource(HINSTANCE hInstance, HRSRC hResInfo);

// Accelerator tables.
#define FVIRTKEY 0x01
#define FNOINVERT 0x02
#define FSHIFT 0x04
#define FCONTROL 0x08
#define FALT 0x10

typedef struct tagACCEL {
  BYTE fVirt;
  WORD key;
  WORD cmd;
} ACCEL;

// Returns the handle of the named accelerator table (the same handle each
// time for the same table), or 0 when there is none.
HACCEL WINAPI LoadAccelerators(HINSTANCE hInstance, LPCSTR lpTableName);
