// Drive and root-directory checks, and the drive services the engine and
// the setup dialogs share.
#pragma once
#include <windows.h>

#include "path_text.h"  // DriveNumber

// Makes `path` the current directory of its drive and that drive the
// current drive; FALSE when either fails.
BOOL ChangeToDirectory(LPCSTR path);
// The first phase of a run: both drives exist and both roots exist (a
// missing root is created when the user agrees); sets the root record's
// present flags. FALSE when the run is to end (reported already, or
// cancelled). The current drive and directories are left as they were.
BOOL CheckRoots(HWND dialog);
// Both roots are on the same drive (first letters equal, ignoring case).
BOOL SameDrive(void);
// The free bytes and the cluster size of each root's drive (side 1 gets
// side 0's when sameDrive is set). FALSE when a drive cannot be read and
// the user does not retry.
BOOL QueryFreeSpace(HWND dialog, BOOL sameDrive, LONG FAR* freeBytes, WORD FAR* clusterBytes);
