// The copy phase: planned copies and updates are carried out.
#pragma once
#include <windows.h>

#include "file_table.h"

#define COPY_BUFFER_SIZE 16384

// The one copy buffer of the program: start-up allocates it (zero-filled),
// exit frees it. FALSE when there is no memory for it.
BOOL AllocCopyBuffer(void);
void FreeCopyBuffer(void);

// Handles every entry with status 5 or 6. 1 when every entry has been
// handled, 0 when the phase stopped (cancel, a serious disk error, Cancel in
// the confirm dialog, a memory failure); the entries it did not reach are
// then marked not done.
WORD CopyPhase(HWND dialog);

// The names of the copy's work files, "~TDRnnnn.TMP" (the new content) and
// "~TDRnnnn.OLD" (the older copy, moved aside): never listed, compared or
// copied. The copy phase removes stale ones from the directories it may
// write to before it starts.
BOOL IsWorkFileName(LPCSTR name);
// What the scan tells the copy phase about work files, so that it need not
// list a directory again to find none: the scan begins (with the include
// masks in place), and it has met one on `side`.
void ScanBeginsWorkFiles(void);
void ScanMetWorkFile(WORD side);

// Copies the file of `entry` from side `source` to the other side, with the
// source's date-time and attributes. The new content goes to a temporary
// file in the target directory, which takes the target's place only once it
// is complete; a failure leaves the target as it was and no temporary file.
// 0 on success, else the ReportDiskError result of the step that failed.
WORD CopyFile(HWND dialog, WORD source, FileEntry FAR* entry, char dirs[2][MAX_ROOT]);
