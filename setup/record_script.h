// The record-script wizard "RecordScript": a new script file made step by
// step on a setup of the wizard's own.
#pragma once
#include <windows.h>

// Run modally without a creation parameter; ends with 1 (OK) or 2
// (Cancel). Setup and the script state are never changed (the masks
// dialog's SetupModified aside).
BOOL CALLBACK RECORDSCRIPTDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
