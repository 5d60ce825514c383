// Directory listings in list boxes, as LB_DIR and DlgDirList make them.
#pragma once
#include <string>
#include <vector>

#include "win16/types.h"

namespace w16 {

// The items of a directory listing, in the order they are listed, chosen by
// DDL_ flags:
// - files matching `pattern`, in lower case ("readme.txt"); normal files
//   unless DDL_EXCLUSIVE, plus those with DDL_READONLY, DDL_HIDDEN,
//   DDL_SYSTEM or DDL_ARCHIVE; with DDL_EXCLUSIVE only files having one of
//   the attributes asked for;
// - with DDL_DIRECTORY every subdirectory, whatever the pattern, as
//   "[name]": "[..]" below a root first, then those DOS lists (hidden and
//   system ones only when asked for), then the host directories whose names
//   are not DOS names ("[long directory name]");
// - with DDL_DRIVES every drive as "[-c-]".
// `dir` is the directory part of a DOS path as given: empty for the current
// directory, or ending in "\", "/" or ":" ("C:\DATA\", "..\", "D:").
// False when the directory or drive cannot be listed.
bool ListDirectory(const std::string& dir, const std::string& pattern, UINT ddlFlags, std::vector<std::string>& items);

// The directory part of a DOS path (as ListDirectory takes it) as a path
// the DOS services take: "" is ".", "C:" is "C:.", "C:\DATA\" is
// "C:\DATA"; a root stays as it is.
std::string DosDirText(std::string dir);

// Adds to a list box (with LB_ADDSTRING, so a sorted list box sorts them)
// the items ListDirectory gives for a DOS path with a file pattern.
// An empty path means "*.*"; one that names a directory, or ends
// in "\" or ":", lists that directory's "*.*".
// Returns the index of the last item added (0 when none was), LB_ERR (-1)
// when the directory or drive does not exist or the pattern is
// malformed, LB_ERRSPACE (-2) when the list box is full.
int FillDirList(HWND listbox, const char* path, UINT ddlFlags);

}  // namespace w16
