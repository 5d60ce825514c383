// Turning a failed disk operation into a message.
#pragma once
#include <dos.h>
#include <windows.h>

// Reports the last failed DOS operation (its extended error code) with the
// message its code calls for, owned by `owner`. drive is 0-based; directory
// and file name what was involved (either may be empty); the texts are not
// changed. Returns 0 when the operation is to be repeated (the user chose
// Retry, or the code needs no message: none recorded, path not found, no
// more files), else the code to give up with.
WORD ReportDiskError(HWND owner, WORD drive, LPCSTR directory, LPCSTR file);
// The same for an explicit code.
WORD ReportDiskCode(HWND owner, WORD code, WORD drive, LPCSTR directory, LPCSTR file);

// For an operation that is repeated while the report returns 0: the same
// report, except that a failure without a message (no code recorded, path
// not found, no more files) would fail again the same way if repeated, so
// it gives up with DOSERR_PATHNOTFOUND instead of returning 0. Only Retry
// repeats an operation.
WORD ReportRepeatedError(HWND owner, WORD drive, LPCSTR directory, LPCSTR file);
