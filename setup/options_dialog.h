// The options dialog "Options", and the reset of the setup and the script
// state to their initial values.
#pragma once
#include <windows.h>

#include "file_table.h"

// Handed to the "Options" dialog as its creation parameter.
typedef struct tagOptionsRequest {
  WORD options[SETUP_OPTIONS];  // ConfirmCopies .. UpdateDir2; out: each 0 or 1
  WORD changed;                 // in: 0; out: 1 when OK changed an option
} OptionsRequest;

// Result 1: OK, the request holds the options; 0: Cancel, unchanged.
BOOL CALLBACK OPTIONSDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Setup := its initial values (both roots StartDir upper-cased, include mask
// "*.*", no exclude masks, options 0, 0, 0, 1, 1), the script state := no
// script (ScriptDir StartDir), the run totals zeroed. The file table itself
// is left alone.
void ResetSetup(void);
