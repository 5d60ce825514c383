// The record-script wizard "RecordScript".
#include "record_script.h"

#include "bitmaps.h"
#include "checks.h"
#include "file_masks.h"
#include "file_ops.h"
#include "file_table.h"
#include "options_dialog.h"
#include "program_state.h"
#include "root_dirs.h"
#include "script_file.h"
#include "script_state.h"
#include "setup_ids.h"
#include "text_resources.h"

// Builds a setup in a private state record, step by step, and writes it to a script file. The
// directory, mask and options steps copy values into a request, run a modal dialog on it and take
// the values back only when it returns 1. The global setup only supplies the starting directories.
// Steps may be taken in any order, but OK closes the wizard only after a save that no later
// setting step has followed.
#define MARK_NEEDED 0
#define MARK_OPTIONAL 1
#define MARK_DONE 2
#define STEPS 7

// The step buttons, in their order on the dialog, and the mark each shows
// until its step is done.
static const int StepButtons[STEPS] = {IDC_RS_FILE,    IDC_RS_DIR1,    IDC_RS_DIR2, IDC_RS_INCLUDE,
                                       IDC_RS_EXCLUDE, IDC_RS_OPTIONS, IDC_RS_SAVE};
static const WORD DefaultMarks[STEPS] = {MARK_NEEDED,   MARK_NEEDED,   MARK_NEEDED, MARK_OPTIONAL,
                                         MARK_OPTIONAL, MARK_OPTIONAL, MARK_NEEDED};
// Indexes into StepButtons and DefaultMarks. The second directory and the exclude list are reached
// by adding 1 to STEP_DIR1 and STEP_INCLUDE, so each pair must stay adjacent in both tables.
#define STEP_FILE 0
#define STEP_DIR1 1
#define STEP_INCLUDE 3
#define STEP_OPTIONS 5
#define STEP_SAVE 6

// Cleared at each start of the wizard. The requests live here because the step dialogs receive
// their addresses and write results into them.
static struct tagWizardState {
  SetupRecord setup;
  char scriptPath[SCRIPT_PATH_SIZE];
  char directory[MAX_ROOT];
  // 1 only after the File step has ended with an accepted file; scriptPath is used for saving only
  // then.
  WORD fileNamed;
  WORD unsaved;
  WORD marks[STEPS];
  FileOpsRequest fileRequest;
  RootDirsRequest rootRequest;
  FileMasksRequest masksRequest;
  OptionsRequest optionsRequest;
} Wizard;

static void DrawMark(HWND dialog, HDC hdc, int step) {
  RECT rc;
  GetWindowRect(GetDlgItem(dialog, StepButtons[step]), &rc);
  // Converts just the rectangle's first point, so left and top become client coordinates while
  // right and bottom remain screen coordinates.
  ScreenToClient(dialog, (LPPOINT)&rc);
  // The mark's value is added to the first bitmap number, so the three mark bitmaps must be
  // numbered in the order needed, optional, done.
  DrawBitmap(hdc, rc.left - 25, rc.top + 6, (WORD)(BMP_CROSSMARK + Wizard.marks[step]));
}

static void SetMark(HWND dialog, int step, BOOL done) {
  // A step that is not done falls back to its own default: a cancelled options step shows optional
  // again, a cancelled directory step shows needed.
  Wizard.marks[step] = done ? MARK_DONE : DefaultMarks[step];
  HDC hdc = GetDC(dialog);
  DrawMark(dialog, hdc, step);
  ReleaseDC(dialog, hdc);
}

static void OnRecordInit(void) {
  Wizard = {};
  for (int i = 0; i < STEPS; i++) Wizard.marks[i] = DefaultMarks[i];
  lstrcpyn(Wizard.setup.RecDir1, Setup.RecDir1, MAX_ROOT);
  lstrcpyn(Wizard.setup.RecDir2, Setup.RecDir2, MAX_ROOT);
  lstrcpyn(Wizard.directory, ScriptDir, MAX_ROOT);
  lstrcpy(Wizard.setup.IncludeMasks[0], "*.*");
  Wizard.setup.IncludeCount = 1;
  Wizard.setup.ExcludeCount = 0;
  Wizard.setup.UpdateDir1 = 1;
  Wizard.setup.UpdateDir2 = 1;
}

static void OnRecordPaint(HWND dialog) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(dialog, &ps);
  for (int i = 0; i < STEPS; i++) DrawMark(dialog, hdc, i);
  EndPaint(dialog, &ps);
}

// The File step; it comes back while the user declines to overwrite the
// file chosen.
static void OnFileStep(HWND dialog) {
  for (;;) {
    // Cleared before the dialog opens, so cancelling also drops a file chosen earlier, and Save
    // will ask for one again.
    Wizard.fileNamed = 0;
    FileOpsRequest FAR* request = &Wizard.fileRequest;
    lstrcpyn(request->caption, ResString(IDS_RECORDSCRIPT), FILEOPS_CAPTION);
    lstrcpy(request->filter, "*.TDS");
    request->helpContext = HELPID_SAVESCRIPT;
    // Wizard.directory changes only after the loop, so a declined overwrite starts again from the
    // last accepted directory.
    lstrcpy(request->directory, Wizard.directory);
    // Any result other than 1 counts as a cancel, including a dialog that could not be created.
    if (DialogBoxParam(ResInstance(), "FileOps", dialog, FILEOPSDLGPROC, (LPARAM)request) != 1) {
      SetMark(dialog, STEP_FILE, FALSE);
      return;
    }
    if (!ScriptFileExists(request->path) || ConfirmOverwrite(dialog, request->path) != IDNO) break;
  }
  lstrcpy(Wizard.scriptPath, Wizard.fileRequest.path);
  lstrcpy(Wizard.directory, Wizard.fileRequest.directory);
  Wizard.fileNamed = 1;
  SetMark(dialog, STEP_FILE, TRUE);
}

// A directory, mask or options step that ended with OK: its mark is done
// and the setup is to be saved again.
static void SettingChanged(HWND dialog, int step) {
  SetMark(dialog, step, TRUE);
  // Set after every OK, even when the dialog left the request's changed flag at 0.
  Wizard.unsaved = 1;
  SetMark(dialog, STEP_SAVE, FALSE);
}

static void OnRootStep(HWND dialog, WORD side) {
  RootDirsRequest FAR* request = &Wizard.rootRequest;
  // Points into Wizard.setup, so copying the result back through it updates the setup directly.
  LPSTR root = side ? Wizard.setup.RecDir2 : Wizard.setup.RecDir1;
  lstrcpy(request->root, root);
  request->directoryOne = side == 0;
  request->changed = 0;
  if (DialogBoxParam(ResInstance(), "RootDirs", dialog, ROOTDIRSDLGPROC, (LPARAM)request) == 1) {
    lstrcpy(root, request->root);
    SettingChanged(dialog, STEP_DIR1 + side);
  } else {
    SetMark(dialog, STEP_DIR1 + side, FALSE);
  }
}

static void OnMasksStep(HWND dialog, WORD list) {
  FileMasksRequest FAR* request = &Wizard.masksRequest;
  char(*masks)[MASK_SIZE] = list ? Wizard.setup.ExcludeMasks : Wizard.setup.IncludeMasks;
  short FAR* count = list ? &Wizard.setup.ExcludeCount : &Wizard.setup.IncludeCount;
  // Copies all the slots, not just the used ones. Unused slots must therefore hold terminated
  // strings, which the clearing in OnRecordInit provides.
  for (int i = 0; i < MAX_MASKS; i++) lstrcpy(request->masks[i], masks[i]);
  request->count = *count;
  request->include = list == 0;
  request->changed = 0;
  if (DialogBoxParam(ResInstance(), "FileMasks", dialog, FILEMASKSDLGPROC, (LPARAM)request) == 1) {
    for (int i = 0; i < MAX_MASKS; i++) lstrcpy(masks[i], request->masks[i]);
    *count = request->count;
    SettingChanged(dialog, STEP_INCLUDE + list);
  } else {
    SetMark(dialog, STEP_INCLUDE + list, FALSE);
  }
}

static void OnOptionsStep(HWND dialog) {
  OptionsRequest FAR* request = &Wizard.optionsRequest;
  WORD FAR* options = SetupOptions(&Wizard.setup);
  for (int i = 0; i < SETUP_OPTIONS; i++) request->options[i] = options[i];
  request->changed = 0;
  if (DialogBoxParam(ResInstance(), "Options", dialog, OPTIONSDLGPROC, (LPARAM)request) == 1) {
    for (int i = 0; i < SETUP_OPTIONS; i++) options[i] = request->options[i];
    SettingChanged(dialog, STEP_OPTIONS);
  } else {
    SetMark(dialog, STEP_OPTIONS, FALSE);
  }
}

static void OnSaveStep(HWND dialog) {
  if (!Wizard.fileNamed) OnFileStep(dialog);
  // Checked again because the File step just run may have been cancelled.
  if (!Wizard.fileNamed) {
    SetMark(dialog, STEP_SAVE, FALSE);
    return;
  }
  if (!SaveScript(Wizard.scriptPath, SetupOptions(&Wizard.setup), Wizard.setup.RecDir1, Wizard.setup.RecDir2,
                  Wizard.setup.IncludeCount, Wizard.setup.ExcludeCount, Wizard.setup.IncludeMasks,
                  Wizard.setup.ExcludeMasks)) {
    ReportSaveFailure(dialog, Wizard.scriptPath);
    SetMark(dialog, STEP_SAVE, FALSE);
    return;
  }
  SetMark(dialog, STEP_SAVE, TRUE);
  Wizard.unsaved = 0;
}

// OK closes the wizard only when every needed step shows done, a file is
// named and nothing is left unsaved.
static void OnRecordOK(HWND dialog) {
  // With the default marks this requires steps 0, 1, 2 and 6; the optional steps 3 to 5 never hold
  // up closing.
  for (int i = 0; i < STEPS; i++)
    if (DefaultMarks[i] == MARK_NEEDED && Wizard.marks[i] != MARK_DONE) return;
  if (!Wizard.fileNamed || Wizard.unsaved) return;
  ChangeToDirectory(StartDir);
  EndDialog(dialog, 1);
}

BOOL CALLBACK RECORDSCRIPTDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  (void)lParam;
  switch (message) {
    case WM_INITDIALOG: OnRecordInit(); return TRUE;
    case WM_PAINT: OnRecordPaint(dialog); return TRUE;
    case WM_COMMAND:
      switch (wParam) {
        case IDC_RS_FILE: OnFileStep(dialog); return TRUE;
        case IDC_RS_DIR1:
        // The difference becomes side 0 or 1, which relies on IDC_RS_DIR2 being IDC_RS_DIR1 + 1.
        // The mask buttons below depend on the same numbering.
        case IDC_RS_DIR2: OnRootStep(dialog, (WORD)(wParam - IDC_RS_DIR1)); return TRUE;
        case IDC_RS_INCLUDE:
        case IDC_RS_EXCLUDE: OnMasksStep(dialog, (WORD)(wParam - IDC_RS_INCLUDE)); return TRUE;
        case IDC_RS_OPTIONS: OnOptionsStep(dialog); return TRUE;
        case IDC_RS_SAVE: OnSaveStep(dialog); return TRUE;
        case IDOK: OnRecordOK(dialog); return TRUE;
        case IDCANCEL:
          // Listing directories in the file dialog can change the current directory, and
          // cancelling that dialog does not restore it, so the wizard does so on leaving.
          ChangeToDirectory(StartDir);
          EndDialog(dialog, 2);
          return TRUE;
        case IDC_RS_HELP: ShowHelpTopic(dialog, HELPID_RECORDSCRIPT); return TRUE;
      }
      return FALSE;
  }
  return FALSE;
}
