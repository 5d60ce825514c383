// Directory listings in list boxes, as LB_DIR and DlgDirList make them.
#pragma once
#include "win16/types.h"

namespace w16 {

// Adds to a list box (with LB_ADDSTRING, so a sorted list box sorts them)
// the entries that a DOS path with a file pattern names, chosen by DDL_ flags:
// - files matching the pattern, in lower case ("readme.txt"); normal
//   files unless DDL_EXCLUSIVE, plus those with DDL_READONLY, DDL_HIDDEN,
//   DDL_SYSTEM or DDL_ARCHIVE; with DDL_EXCLUSIVE only files having one of
//   the attributes asked for;
// - with DDL_DIRECTORY every subdirectory, whatever the pattern, as
//   "[name]", and "[..]" below a root;
// - with DDL_DRIVES every drive as "[-c-]".
// An empty path means "*.*"; one that names a directory, or ends
// in "\" or ":", lists that directory's "*.*".
// Returns the index of the last item added (0 when none was), LB_ERR (-1)
// when the directory or drive does not exist or the pattern is
// malformed, LB_ERRSPACE (-2) when the list box is full.
int FillDirList(HWND listbox, const char* path, UINT ddlFlags);

}  // namespace w16
