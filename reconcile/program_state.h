// Program-wide state that the engine shares with the main window.
#pragma once
#include <windows.h>

#include "file_table.h"

// The working directory found at start-up (the roots' initial value, and
// the directory a run returns to when it ends). Start-up fills it.
extern char StartDir[MAX_ROOT];
