// The comparison: direction and status of every entry, and the space plan.
#pragma once
#include <windows.h>

#include "file_table.h"

// CompareEntries results.
#define COMPARE_GO 0
#define COMPARE_STOPPED 1  // cancelled, or the user declined for lack of space
#define COMPARE_FAILED 2   // memory failure, or a drive's free space unreadable

WORD CompareEntries(HWND dialog, const DateWindow FAR* dates);

// Whether an exclude mask matches an 8.3 name: base and extension are
// matched apart; "?" is any one character, "*" the rest of the part (at
// least one character); neither matches the end of a part.
BOOL MaskMatches(LPCSTR mask, LPCSTR name);
