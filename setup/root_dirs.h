// The root directory dialog "RootDirs", the form of a root, and the
// resolution of a typed name against a base directory.
#pragma once
#include <windows.h>

#include "file_table.h"

// Handed to the "RootDirs" dialog as its creation parameter.
typedef struct tagRootDirsRequest {
  char root[MAX_ROOT];  // in: the current root (lower-cased in place); out: the new root
  WORD directoryOne;    // 1 for Directory 1, 0 for Directory 2
  WORD changed;         // in: 0; out: 1 when OK gave a different root
} RootDirsRequest;

// Result 1: OK, the request's root holds the new root; 2: cancelled.
BOOL CALLBACK ROOTDIRSDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// 0 when `text` has the form of a root (a letter, ":", "\", no blank or
// other forbidden character, no two backslashes in a row), otherwise the
// string-table entry that says what is wrong: 126, 127 or 143.
WORD ValidateDirectoryName(LPCSTR text);

// result := the full path that `text` names, taken against the full
// directory `base` ("\x" on base's drive, "a:x" in drive A's current
// directory, "..\x" above base, "x" inside base). result holds
// SCRIPT_PATH_SIZE bytes; FALSE (result empty) when the path would be
// longer than that holds.
BOOL ResolvePath(LPSTR result, LPCSTR text, LPCSTR base);
