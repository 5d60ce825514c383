// A host extension to the DOS services: marking a file as a host program.
//
// A DOS file has no "executable" attribute; DOS runs a file because of its
// name. On the host a program needs the execute permission as well, so a
// program that installs .EXE, .COM or .BAT files calls this for each of
// them. It is not part of <windows.h>: a program includes it by name.
//
// On host drives the file gets an execute bit for each of owner, group and
// others that may read it (as "chmod +x" does under a umask of 022). On the
// memory file system of tests the mark is only recorded
// (MemoryFileSystem::IsExecutable).
#pragma once
#include "win16/types.h"

// 0 when the file is marked (or was already), else the DOS error code, which
// is also recorded for dosexterr: 2 or 3 when the file is missing, 5 when
// the host refuses, 15 or 21 for a bad drive.
UINT WINAPI SetHostExecutable(LPCSTR lpszPath);
