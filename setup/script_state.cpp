// The state of the current script file and the program's own paths.
#include "script_state.h"

char ProgramDir[SCRIPT_PATH_SIZE];
char HelpPath[SCRIPT_PATH_SIZE];
char ScriptPath[SCRIPT_PATH_SIZE];
char ScriptDir[MAX_ROOT];
WORD ScriptNamed;
WORD SetupModified;

void ShowHelpTopic(HWND window, WORD topic) { WinHelp(window, HelpPath, HELP_CONTEXT, (LPARAM)topic); }
