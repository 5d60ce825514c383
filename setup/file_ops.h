// The script file dialog "FileOps" (Open, Save As and the wizard's File
// step), and the two checks its callers make on the chosen file.
#pragma once
#include <windows.h>

#include "file_table.h"
#include "script_state.h"

#define FILEOPS_CAPTION 40
#define FILEOPS_FILTER 13

// Handed to the "FileOps" dialog as its creation parameter.
typedef struct tagFileOpsRequest {
  char caption[FILEOPS_CAPTION];  // the dialog's title
  char filter[FILEOPS_FILTER];    // the files to list, "*.TDS"
  WORD helpContext;               // the Help button's topic
  char path[SCRIPT_PATH_SIZE];    // out: the chosen file's full path, lower-case
  char directory[MAX_ROOT];       // in: the directory to list first; out: the chosen file's
} FileOpsRequest;

// Result 1: the request's path and directory hold the choice; 2: cancelled.
BOOL CALLBACK FILEOPSDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// 1 when the file exists (it can be opened), 0 otherwise.
int ScriptFileExists(LPCSTR path);
// Asks whether the existing script file `path` may be overwritten: IDYES
// or IDNO. The path is left as it is.
int ConfirmOverwrite(HWND owner, LPCSTR path);
