// Profile (INI) files: private profile files and WIN.INI.
//
// Reading: section and key names match regardless of case; blanks around
// keys and values are ignored; lines starting with ";" are comments; a
// missing file, section or key gives the default; the first matching
// section and key win; a value in one pair of double or single quotes is
// returned without them. The value is cut to the buffer: at most
// cbReturnBuffer - 1 characters and a NUL; the result is the number of
// characters copied.
//
// A null key lists the keys of the section: each key followed by a NUL,
// the list ended by a second NUL. A null section lists the section names
// the same way. When the list does not fit, it is cut so that the buffer
// still ends with two NULs and the result is cbReturnBuffer - 2. A missing
// file or section gives an empty list (result 0), not the default.
//
// Writing creates the file, the section and the key as needed, replaces a
// value where it stands and keeps every other line byte for byte. A null
// key removes the whole section, a null value removes the key. Lines
// written get CR LF, and every write replaces the file atomically, so a
// failed write leaves the old file as it was. The result is FALSE when the
// file cannot be read (other than not existing) or written.
//
// Where the classic functions would write a file they could not read back
// properly, these refuse or cut instead:
// - a section name holding "]", or a section or key name holding a line
//   break, is refused (FALSE), as is a key starting with "[" or ";" or
//   holding "=";
// - a value is cut at its first line break, so it cannot add lines.
//
// A file name without a drive or directory names a file in the Windows
// directory (C:\WINDOWS); any other name is taken relative to the current
// drive and directory. A null file name means WIN.INI.
#pragma once
#include "win16/types.h"

int WINAPI GetPrivateProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault, LPSTR lpszReturnBuffer,
                                   int cbReturnBuffer, LPCSTR lpszFilename);
// The leading decimal number of the value, after an optional "+" or "-";
// digits after the first other character are ignored ("12abc" is 12). A
// missing key, an empty value or one that does not start with a number
// gives nDefault. The result is unsigned, as on Windows 3.1: a negative
// value comes back as its 16-bit two's complement ("-1" gives 0xFFFF,
// which is -1 again when stored in a 16-bit int), and larger numbers keep
// their low 16 bits.
UINT WINAPI GetPrivateProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault, LPCSTR lpszFilename);
BOOL WINAPI WritePrivateProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszString, LPCSTR lpszFilename);

// The same for WIN.INI in the Windows directory.
int WINAPI GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault, LPSTR lpszReturnBuffer,
                            int cbReturnBuffer);
UINT WINAPI GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault);
BOOL WINAPI WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszString);
