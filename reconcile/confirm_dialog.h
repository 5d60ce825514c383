// The confirm-replacement dialog "ConfirmWrite".
#pragma once
#include <windows.h>

#include "file_table.h"

// ConfirmReplacement results.
#define CONFIRM_CANCEL 0
#define CONFIRM_YES 1
#define CONFIRM_YESTOALL 2
#define CONFIRM_NO 3

BOOL CALLBACK CONFIRMWRITEDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Asks about the transfer of `entry` (locked by the caller for the whole
// dialog) in the modal dialog, owned by `owner`.
int ConfirmReplacement(HWND owner, FileEntry FAR* entry);

// "%ld bytes %02d-%s-%d %02d:%02d:%02d": size and packed date-time of one
// side, as the dialog shows them (text holds 64 bytes).
void FormatFileDetails(LPSTR text, LONG size, DWORD stamp);
