// The filename masks dialog "FileMasks", for the include or the exclude
// list.
#pragma once
#include <windows.h>

#include "file_table.h"

// Handed to the "FileMasks" dialog as its creation parameter.
typedef struct tagFileMasksRequest {
  char masks[MAX_MASKS][MASK_SIZE];  // in: the current list; out: the edited list
  short count;                       // masks used, 0 to 20
  WORD include;                      // 1 for the include list, 0 for the exclude list
  WORD changed;                      // in: 0; out: 1 when OK gave a different list
} FileMasksRequest;

// Result 1: OK, the request holds the edited list (in the list box's
// order); 0: Cancel, unchanged. Adding or deleting a mask sets
// SetupModified at once, whatever the result.
BOOL CALLBACK FILEMASKSDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
