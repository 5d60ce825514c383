// The directory scan: the files of both roots that match the include masks
// go into the file table.
#pragma once
#include <windows.h>

// Lists both roots into the file table. FALSE when cancelled, on a memory
// failure, at the file limit, or on a listing error the user did not retry
// (each reported already, except cancel).
BOOL ScanRoots(HWND dialog);
