// KERNEL services: global and local memory handles, atoms, ANSI strings and
// wsprintf.
#pragma once
#include <cstdarg>

#include "win16/types.h"

// ---------------------------------------------------------------------------
// Global memory
//
// Handles are 16-bit values, never 0 for a live block, private to the
// current context. A moveable block has a lock count (GlobalLock adds one,
// GlobalUnlock takes one away); a fixed block is always "locked" in place and
// reports a lock count of 0. Memory handed out is always zeroed, with or
// without GMEM_ZEROINIT, so no program ever sees stale data.
//
// GlobalReAlloc keeps the content. A block moves to new memory only when it
// is moveable and unlocked, or when the caller passes GMEM_MOVEABLE; a
// pointer obtained from GlobalLock before such a move is no longer valid.
// Otherwise a block that cannot grow in place is not reallocated and the
// result is 0. GlobalSize gives the size last asked for. One block holds at
// most 16 MB less 64 KB, as under 386 enhanced mode. GlobalFree frees a
// block even while it is locked; pointers into it die with it.
// ---------------------------------------------------------------------------

#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_NOCOMPACT 0x0010
#define GMEM_NODISCARD 0x0020
#define GMEM_ZEROINIT 0x0040
#define GMEM_MODIFY 0x0080
#define GMEM_DISCARDABLE 0x0100
#define GMEM_NOT_BANKED 0x1000
#define GMEM_LOWER GMEM_NOT_BANKED
#define GMEM_SHARE 0x2000
#define GMEM_DDESHARE 0x2000
#define GMEM_NOTIFY 0x4000
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

// GlobalFlags: the lock count in the low byte, plus these bits.
#define GMEM_DISCARDED 0x4000
#define GMEM_LOCKCOUNT 0x00FF
// GlobalFlags of a handle that names no block (a value no live block shows).
#define GMEM_INVALID_HANDLE 0x8000

HGLOBAL WINAPI GlobalAlloc(UINT fuAlloc, DWORD cbAlloc);
HGLOBAL WINAPI GlobalReAlloc(HGLOBAL hglb, DWORD cbNewSize, UINT fuAlloc);
// 0 when freed; the handle itself when it names no block.
HGLOBAL WINAPI GlobalFree(HGLOBAL hglb);
// NULL for a bad or discarded handle.
LPVOID WINAPI GlobalLock(HGLOBAL hglb);
// Non-zero while the block stays locked.
BOOL WINAPI GlobalUnlock(HGLOBAL hglb);
DWORD WINAPI GlobalSize(HGLOBAL hglb);
UINT WINAPI GlobalFlags(HGLOBAL hglb);
// The block that holds a pointer (anywhere inside it): the handle in both
// words, as Windows 3.1 gives handle and selector; 0 when no block holds it.
DWORD WINAPI GlobalHandle(LPCVOID lpMem);
#define GlobalPtrHandle(lp) ((HGLOBAL)LOWORD(GlobalHandle(lp)))
// Memory is not compacted; returns the largest block that can be allocated.
DWORD WINAPI GlobalCompact(DWORD dwMinFree);
#define GlobalDiscard(h) GlobalReAlloc((h), 0L, GMEM_MOVEABLE)
#define GlobalAllocPtr(flags, cb) (GlobalLock(GlobalAlloc((flags), (cb))))
#define GlobalLockPtr(lp) ((BOOL)(GlobalLock(GlobalPtrHandle(lp)) != NULL))
#define GlobalUnlockPtr(lp) GlobalUnlock(GlobalPtrHandle(lp))
#define GlobalFreePtr(lp) (GlobalUnlockPtr(lp), (BOOL)(GlobalFree(GlobalPtrHandle(lp)) == 0))

// ---------------------------------------------------------------------------
// Local memory: the same rules, in a table of its own; sizes are 16-bit.
// A handle is never a pointer, not even for LMEM_FIXED: reach the memory
// with LocalLock. The heap itself is not limited to 64 KB in total.
// ---------------------------------------------------------------------------

#define LMEM_FIXED 0x0000
#define LMEM_MOVEABLE 0x0002
#define LMEM_NOCOMPACT 0x0010
#define LMEM_NODISCARD 0x0020
#define LMEM_ZEROINIT 0x0040
#define LMEM_MODIFY 0x0080
#define LMEM_DISCARDABLE 0x0F00
#define LMEM_DISCARDED 0x4000
#define LMEM_LOCKCOUNT 0x00FF
#define LMEM_INVALID_HANDLE 0x8000
#define LHND (LMEM_MOVEABLE | LMEM_ZEROINIT)
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)
#define NONZEROLHND (LMEM_MOVEABLE)
#define NONZEROLPTR (LMEM_FIXED)

HLOCAL WINAPI LocalAlloc(UINT fuAllocFlags, UINT fuAlloc);
HLOCAL WINAPI LocalReAlloc(HLOCAL hloc, UINT fuNewSize, UINT fuFlags);
HLOCAL WINAPI LocalFree(HLOCAL hloc);
LPVOID WINAPI LocalLock(HLOCAL hloc);
BOOL WINAPI LocalUnlock(HLOCAL hloc);
UINT WINAPI LocalSize(HLOCAL hloc);
UINT WINAPI LocalFlags(HLOCAL hloc);
HLOCAL WINAPI LocalHandle(LPCVOID pMem);
UINT WINAPI LocalCompact(UINT uMinFree);
#define LocalDiscard(h) LocalReAlloc((h), 0, LMEM_MOVEABLE)

// ---------------------------------------------------------------------------
// Atoms
//
// String atoms are 0xC000-0xFFFF, matched without regard to case and
// reference counted; a name holds at most 255 characters. "#123" and
// MAKEINTATOM(123) are the integer atom 123 (1-0xBFFF), which needs no table
// entry. Delete returns 0 on success and the atom on failure.
// ---------------------------------------------------------------------------

#define MAXINTATOM 0xC000

ATOM WINAPI GlobalAddAtom(LPCSTR lpszString);
ATOM WINAPI GlobalFindAtom(LPCSTR lpszString);
ATOM WINAPI GlobalDeleteAtom(ATOM atm);
UINT WINAPI GlobalGetAtomName(ATOM atom, LPSTR lpszBuffer, int cbBuffer);

BOOL WINAPI InitAtomTable(int cTableEntries);
ATOM WINAPI AddAtom(LPCSTR lpszString);
ATOM WINAPI FindAtom(LPCSTR lpszString);
ATOM WINAPI DeleteAtom(ATOM atm);
UINT WINAPI GetAtomName(ATOM atom, LPSTR lpszBuffer, int cbBuffer);

// ---------------------------------------------------------------------------
// ANSI strings (code page 1252)
//
// lstrcmp orders as a dictionary does: control characters, then blanks,
// punctuation and symbols, then digits, then letters; an accented letter
// sorts beside its base letter (the accent matters only between otherwise
// equal texts) and case matters last, lower case first. lstrcmpi ignores
// case only. Both return -1, 0 or 1. A NULL string counts as "".
//
// Casing follows the Windows 3.1 character set: A-Z and the accented
// capitals 0xC0-0xDE (except 0xD7, the multiplication sign) pair with their
// small letters 0x20 above; 0xDF (sharp s) and 0xFF (y with diaeresis) have
// no capital and stay; the characters 0x80-0x9F are not cased.
// ---------------------------------------------------------------------------

int WINAPI lstrcmp(LPCSTR lpszString1, LPCSTR lpszString2);
int WINAPI lstrcmpi(LPCSTR lpszString1, LPCSTR lpszString2);
// A NULL destination is returned as is; a NULL source copies "".
LPSTR WINAPI lstrcpy(LPSTR lpszString1, LPCSTR lpszString2);
// Copies at most cChars - 1 characters and always terminates (cChars > 0).
LPSTR WINAPI lstrcpyn(LPSTR lpszString1, LPCSTR lpszString2, int cChars);
LPSTR WINAPI lstrcat(LPSTR lpszString1, LPCSTR lpszString2);
int WINAPI lstrlen(LPCSTR lpszString);

// A pointer whose value is below 0x10000 is one character in its low byte;
// the result is then the converted character in the same form. Otherwise the
// string is converted in place and returned.
LPSTR WINAPI AnsiUpper(LPSTR lpszString);
LPSTR WINAPI AnsiLower(LPSTR lpszString);
// Converts exactly cbLength bytes (0 converts nothing) and returns the count.
UINT WINAPI AnsiUpperBuff(LPSTR lpszString, UINT cbLength);
UINT WINAPI AnsiLowerBuff(LPSTR lpszString, UINT cbLength);
// Single-byte code page: the next character (the same pointer at the
// terminator) and the previous one (the start itself at the start).
LPSTR WINAPI AnsiNext(LPCSTR lpchCurrentChar);
LPSTR WINAPI AnsiPrev(LPCSTR lpchStart, LPCSTR lpchCurrentChar);

BOOL WINAPI IsCharAlpha(char chTest);
BOOL WINAPI IsCharAlphaNumeric(char chTest);
BOOL WINAPI IsCharUpper(char chTest);
BOOL WINAPI IsCharLower(char chTest);

// ANSI (code page 1252) <-> OEM (code page 437, the DOS character set).
// ASCII passes unchanged; other characters map to the same character in
// the other set, or to the closest one (the letter without its accent),
// or to '?' (ANSI to OEM); line-drawing characters become '+', '-' or '|'
// and other OEM characters without an ANSI form '_'. The source and
// destination may be the same buffer. AnsiToOem and OemToAnsi return -1.
int WINAPI AnsiToOem(LPCSTR lpszWindowsStr, LPSTR lpszOemStr);
int WINAPI OemToAnsi(LPCSTR lpszOemStr, LPSTR lpszWindowsStr);
void WINAPI AnsiToOemBuff(LPCSTR lpszWindowsStr, LPSTR lpszOemStr, UINT cbWindowsStr);
void WINAPI OemToAnsiBuff(LPCSTR lpszOemStr, LPSTR lpszWindowsStr, UINT cbOemStr);

// ---------------------------------------------------------------------------
// wsprintf
//
// Conversions %s %c %d %i %u %x %X, with the size prefix l (32-bit LONG or
// DWORD; without it the value is a 16-bit int or UINT as on Windows 3.1),
// the flags '-', '0' and '#' (0x prefix), a width and a precision (minimum
// digits for numbers, maximum characters for %s); %% writes '%'. A NULL %s
// prints "(null)"; %c of 0 prints nothing. An unknown conversion letter is
// copied. The output, terminator included, holds at most 1024 bytes;
// returns its length.
// ---------------------------------------------------------------------------

#define WSPRINTF_MAX 1024

int CDECL wsprintf(LPSTR lpszOutput, LPCSTR lpszFormat, ...);
int WINAPI wvsprintf(LPSTR lpszOutput, LPCSTR lpszFormat, va_list lpvArgList);
