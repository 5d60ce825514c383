// The registration database of SHELL.DLL. Programs either call these
// directly or, as Windows 3.1 programs that must also run on 3.0 do, load
// "SHELL.DLL" with LoadLibrary and look them up with GetProcAddress; under
// --no-shell the library cannot be loaded.
//
// The database is a tree of keys below HKEY_CLASSES_ROOT; each key has a
// name, a text value (empty until set) and sub-keys. Key names match
// regardless of case and keep the case they were created with; a sub-key
// path separates levels with "\", and empty levels ("a\\b", a leading "\")
// are skipped. It is kept in C:\WINDOWS\REGDB.TXT, one line per key, and
// every change is written to it at once, atomically.
//
// Results:
// - RegCreateKey creates every missing level of the path and opens the
//   last; RegOpenKey opens an existing key only (ERROR_BADKEY otherwise).
//   A null or empty sub-key opens the given key again. The new handle is
//   stored in *phkResult (0 on failure).
// - RegSetValue sets the value of the sub-key (created when missing; a null
//   or empty sub-key means the key itself). Only REG_SZ is accepted. The
//   value is the whole zero-terminated text; cbValue is not used, as on
//   Windows 3.1.
// - RegQueryValue copies the value of the sub-key (which must exist) into
//   the buffer, cut to *lpcb - 1 characters and a NUL, and sets *lpcb to the
//   number of bytes stored, NUL included (the length + 1 when the value fits).
//   With a null buffer it only sets *lpcb to the length + 1. A key without
//   a value gives "".
// - RegDeleteKey removes the sub-key with its value and all its sub-keys; a
//   null or empty sub-key is refused (ERROR_INVALID_PARAMETER).
// - RegEnumKey copies the name of the iSubKey-th sub-key (in the order of
//   creation), cut to the buffer; past the last it gives ERROR_BADKEY.
// - An unknown handle, or one whose key has since been deleted, gives
//   ERROR_BADKEY. A database file that exists but cannot be read gives
//   ERROR_CANTREAD and is never overwritten; a failed write ERROR_CANTWRITE,
//   with the database unchanged.
#pragma once
#include "win16/types.h"

#define HKEY_CLASSES_ROOT ((HKEY)1)

#define ERROR_SUCCESS 0L
#define ERROR_BADDB 1L
#define ERROR_BADKEY 2L
#define ERROR_CANTOPEN 3L
#define ERROR_CANTREAD 4L
#define ERROR_CANTWRITE 5L
#define ERROR_OUTOFMEMORY 6L
#define ERROR_INVALID_PARAMETER 7L
#define ERROR_ACCESS_DENIED 8L

#define REG_SZ 1

typedef HKEY FAR* PHKEY;

LONG WINAPI RegOpenKey(HKEY hkey, LPCSTR lpszSubKey, HKEY FAR* phkResult);
LONG WINAPI RegCreateKey(HKEY hkey, LPCSTR lpszSubKey, HKEY FAR* phkResult);
LONG WINAPI RegCloseKey(HKEY hkey);
LONG WINAPI RegDeleteKey(HKEY hkey, LPCSTR lpszSubKey);
LONG WINAPI RegSetValue(HKEY hkey, LPCSTR lpszSubKey, DWORD fdwType, LPCSTR lpszValue, DWORD cbValue);
LONG WINAPI RegQueryValue(HKEY hkey, LPCSTR lpszSubKey, LPSTR lpszValue, LONG FAR* lpcb);
LONG WINAPI RegEnumKey(HKEY hkey, DWORD iSubKey, LPSTR lpszBuffer, DWORD cbBuffer);
