// The options dialog "Options", and the setup reset.
#include "options_dialog.h"

#include "program_state.h"
#include "script_state.h"
#include "setup_ids.h"

// Lets the user edit a set of on/off options in a modal dialog, and separately puts the setup and
// script state back to their starting values. The dialog's init handler must run first, because it
// keeps the request pointer that OK compares against and writes through.
static OptionsRequest FAR* OptionsReq;
static WORD DialogOptions[SETUP_OPTIONS];

static void OnOptionsInit(HWND dialog, OptionsRequest FAR* request) {
  OptionsReq = request;
  for (int i = 0; i < SETUP_OPTIONS; i++) {
    DialogOptions[i] = request->options[i];
    CheckDlgButton(dialog, IDC_OPT_FIRST + i, DialogOptions[i] != 0);
  }
}

static void OnOptionsOK(HWND dialog) {
  BOOL differ = FALSE;
  for (int i = 0; i < SETUP_OPTIONS; i++) {
    DialogOptions[i] = IsDlgButtonChecked(dialog, IDC_OPT_FIRST + i) ? 1 : 0;
    // The check box gives 0 or 1, so an option that came in as 2 and stays checked becomes 1,
    // counts as different and is written back as 1.
    if (DialogOptions[i] != OptionsReq->options[i]) differ = TRUE;
  }
  if (differ) {
    OptionsReq->changed = 1;
    for (int i = 0; i < SETUP_OPTIONS; i++) OptionsReq->options[i] = DialogOptions[i];
  }
  EndDialog(dialog, 1);
}

BOOL CALLBACK OPTIONSDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: OnOptionsInit(dialog, (OptionsRequest FAR*)lParam); return TRUE;
    case WM_COMMAND:
      switch (wParam) {
        case IDOK: OnOptionsOK(dialog); return TRUE;
        case IDCANCEL: EndDialog(dialog, 0); return TRUE;
        case IDC_OPT_HELP: ShowHelpTopic(dialog, HELPID_OPTIONS); return TRUE;
      }
      return FALSE;
  }
  return FALSE;
}

void ResetSetup(void) {
  // Runs before the roots are filled in, so that the upper-cased copies of StartDir are what
  // remains in the record.
  InitSetupRecord(&Setup, StartDir);
  // The roots are StartDir with only its letters a to z upper-cased.
  lstrcpyn(Setup.RecDir1, StartDir, MAX_ROOT);
  for (LPSTR p = Setup.RecDir1; *p; p++)
    if (*p >= 'a' && *p <= 'z') *p = (char)(*p - 'a' + 'A');
  lstrcpy(Setup.RecDir2, Setup.RecDir1);
  SetupModified = 0;
  ScriptNamed = 0;
  for (int i = 0; i < SCRIPT_PATH_SIZE; i++) ScriptPath[i] = 0;
  lstrcpyn(ScriptDir, StartDir, MAX_ROOT);
  Files.totals = RunTotals{};
}
