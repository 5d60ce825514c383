// The state of the current script file and the program's own paths.
//
// Start-up fills ProgramDir and HelpPath; ResetSetup (options_dialog.h)
// puts the script state back to "no script". The main window, the script
// reader and the setup dialogs read and write these.
#pragma once
#include <windows.h>

#include "file_table.h"

#define SCRIPT_PATH_SIZE 80  // bytes of a script path, at most 79 characters

// Directory of the program file, lower-case, without a final "\" except
// for a drive root (c:\).
extern char ProgramDir[SCRIPT_PATH_SIZE];
// ProgramDir joined with "TAVRIN.HLP".
extern char HelpPath[SCRIPT_PATH_SIZE];
// Full path of the current script file, lower-case; empty without one.
extern char ScriptPath[SCRIPT_PATH_SIZE];
// The directory the script file dialog starts in.
extern char ScriptDir[MAX_ROOT];
// The setup has a script file (Save writes there without asking).
extern WORD ScriptNamed;
// A dialog changed the setup since it was last reset, loaded or saved.
extern WORD SetupModified;

// Asks the help system for topic `topic` of HelpPath, for `window`.
void ShowHelpTopic(HWND window, WORD topic);
