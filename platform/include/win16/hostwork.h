// A host extension to the DOS services: work files that an abrupt end of
// the process must not leave behind.
//
// A program that writes a file under a temporary name and renames it into
// place once it is whole removes the temporary file itself when it stops
// normally or is asked to close. A second close signal (SIGINT, SIGTERM or
// SIGHUP while the first is still being handled) ends the process at once,
// before the program can do so: the files marked here are then removed by
// the layer just before the process ends. It is not part of <windows.h>: a
// program includes it by name.
#pragma once
#include "win16/types.h"

// Marks the file (fWork TRUE) or forgets it again (FALSE, also after it was
// renamed or deleted). At most 8 files are marked at a time. 0, or the DOS
// error code (also recorded for dosexterr): 3 for a path that has no host
// file (it cannot be resolved, or it lies on the memory file system of
// tests, which keeps nothing to remove), 4 when 8 files are marked already.
UINT WINAPI SetHostWorkFile(LPCSTR lpszPath, BOOL fWork);
