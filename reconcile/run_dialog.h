// The reconcile run: its progress dialog "DoRec" drives the four phases.
#pragma once
#include <windows.h>

#include "file_table.h"

// Set once the user has asked to cancel the run; each phase looks at it
// right after every DispatchPendingMessages call.
extern WORD RunCancelled;

// The dialog procedure of "DoRec"; its creation parameter points to the
// DateWindow. Ends with 1 when the copy phase ran to its end, else 2.
BOOL CALLBACK DORECDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Runs one reconcile run in the modal "DoRec" dialog owned by `owner` and
// returns its result (1 or 2). The caller has cleared the table first.
int ReconcileRun(HWND owner, DateWindow FAR* dates);

// Shows `path`, lower-cased and shortened to the control's client width
// (measured in the dialog's device context), in control `id` of the run's
// dialog.
void ShowFittedPath(HWND dialog, int id, LPCSTR path);
