// A host extension: the files on the host's desktop that the layer keeps
// for Program Manager's items and the registration database's
// associations.
//
// The layer writes a launcher for every Program Manager item and, for a key
// EXT\shell\open\command, a MIME package that makes *.EXT a type of its own
// with that launcher as its default application (a line of the type in
// mimeapps.list). Deleting the item (DeleteItem, DeleteGroup) and deleting
// the key (RegDeleteKey) remove them again. A program that keeps a record
// of what it installed (an installer) asks here which host files those
// are, so that its record can name them. It is not part of <windows.h>: a
// program includes it by name.
#pragma once
#include "win16/types.h"

// The host path of the launcher of the item lpszCaption in the group
// lpszGroup, into lpszHost (ANSI text). Returns its length, or 0 when the
// item has no launcher or cbHost is too small.
UINT WINAPI GetHostLauncherPath(LPCSTR lpszGroup, LPCSTR lpszCaption, LPSTR lpszHost, UINT cbHost);

// The host path of the MIME package of the extension lpszExt (without its
// full stop) into lpszPackage and its MIME type ("application/x-win16-smp",
// the type's key in mimeapps.list) into lpszType. Returns the package
// path's length, or 0 when the extension has no package or a buffer is too
// small.
UINT WINAPI GetHostAssociationFiles(LPCSTR lpszExt, LPSTR lpszPackage, UINT cbPackage, LPSTR lpszType, UINT cbType);
