// Module, version and library services.
#pragma once
#include "win16/types.h"

// The program's entry point, which every program defines.
int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpszCmdLine, int nCmdShow);

// Low byte: major version (3); high byte: minor version (10, or 0 with
// --winver=3.00). The high word holds the DOS version 5.0 as 0x0500.
DWORD WINAPI GetVersion(void);

// Sends a text to the debugging output: here a line "debug: TEXT" in the
// --log file (nothing without one).
void WINAPI OutputDebugString(LPCSTR lpszOutputString);

#define SEM_FAILCRITICALERRORS 0x0001
#define SEM_NOGPFAULTERRORBOX 0x0002
#define SEM_NOOPENFILEERRORBOX 0x8000
UINT WINAPI SetErrorMode(UINT fuErrorMode);

// Built-in modules only: a result below 32 is an error code
// (2 = file not found), as on Windows 3.1.
HINSTANCE WINAPI LoadLibrary(LPCSTR lpszLibFileName);
void WINAPI FreeLibrary(HINSTANCE hinst);
FARPROC WINAPI GetProcAddress(HINSTANCE hinst, LPCSTR lpszProcName);
HMODULE WINAPI GetModuleHandle(LPCSTR lpszModuleName);

// The executable's path as a DOS path on the drive that maps its host
// directory.
int WINAPI GetModuleFileName(HINSTANCE hinst, LPSTR lpszFileName, int cbFileName);
