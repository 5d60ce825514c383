// A host extension: the DOS path of a host path, and the host path of a
// DOS path.
//
// A user on the host knows its paths ("/srv/apps/hello"); a DOS program
// that takes a directory from the user calls this for a text that starts
// with "/", so that such a path means what the user meant. It is not part
// of <windows.h>: a program includes it by name.
#pragma once
#include "win16/types.h"

// Puts the DOS path of the absolute host path lpszHost (ANSI text, as the
// program holds it) into lpszDos: on the mapped drive whose host directory
// holds it most closely (Z:, the host's root, holds every path), with the
// 8.3 alias of a host name that has no 8.3 form. The path need not exist.
// Returns its length, or 0 when no drive holds it or cbDos is too small.
UINT WINAPI HostPathToDosPath(LPCSTR lpszHost, LPSTR lpszDos, UINT cbDos);

// The other way: puts the host path of the DOS path lpszDos into lpszHost
// (ANSI), so that a program can tell the user where a file or directory
// lies on the host. The path need not exist. Returns its length, or 0 when
// the path names no mapped drive, has no host file (a memory file system),
// holds a character that ANSI cannot show, or cbHost is too small.
UINT WINAPI DosPathToHostPath(LPCSTR lpszDos, LPSTR lpszHost, UINT cbHost);
