// The command line: the one script file that a start names.
#pragma once
#include <windows.h>

// Makes the one word of `line` (blanks separate words; the line is split in
// place) the current script file: ScriptPath := the word resolved against
// ScriptDir, lower-cased. 1 when that file exists and CheckScriptFile
// accepts it; 0 otherwise, after any message (97 for more than one word,
// 119 for a missing file or a name too long for a path), with ScriptPath
// empty. An empty line gives 0 without a message.
int ProcessCommandLine(HWND owner, LPSTR line);
