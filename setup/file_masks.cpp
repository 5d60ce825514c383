// The filename masks dialog "FileMasks".
#include "file_masks.h"

#include "paths.h"
#include "script_file.h"
#include "script_state.h"
#include "setup_ids.h"
#include "text_resources.h"

static FileMasksRequest FAR* MasksReq;
static FileMasksRequest DialogMasks;  // the private copy

static void OnFileMasksInit(HWND dialog, FileMasksRequest FAR* request) {
  MasksReq = request;
  DialogMasks = *request;
  if (DialogMasks.count < 0) DialogMasks.count = 0;
  if (DialogMasks.count > MAX_MASKS) DialogMasks.count = MAX_MASKS;
  if (!request->include) SetWindowText(dialog, ResString(IDS_SETEXCLUDEMASKS));
  SendDlgItemMessage(dialog, IDC_FM_MASK, EM_LIMITTEXT, MASK_SIZE - 1, 0);
  for (short i = 0; i < DialogMasks.count; i++) {
    DialogMasks.masks[i][MASK_SIZE - 1] = 0;
    SendDlgItemMessage(dialog, IDC_FM_LIST, LB_ADDSTRING, 0, (LPARAM)(LPSTR)DialogMasks.masks[i]);
  }
}

// Whether the list box already holds exactly `mask`.
static BOOL MaskListed(HWND dialog, LPCSTR mask) {
  char szItem[MASK_SIZE];
  LRESULT items = SendDlgItemMessage(dialog, IDC_FM_LIST, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < items; i++) {
    if (SendDlgItemMessage(dialog, IDC_FM_LIST, LB_GETTEXTLEN, (WPARAM)i, 0) >= MASK_SIZE) continue;
    SendDlgItemMessage(dialog, IDC_FM_LIST, LB_GETTEXT, (WPARAM)i, (LPARAM)(LPSTR)szItem);
    if (lstrcmp(szItem, mask) == 0) return TRUE;
  }
  return FALSE;
}

// Adds the typed mask to the list box, unless it is empty, invalid (after
// its message), one too many (after IDS_TOOMANYMASKS) or listed already.
static void AddTypedMask(HWND dialog) {
  // Read more than a mask holds, so that a longer text is refused by the
  // file-name rule instead of being cut to a different mask.
  char szMask[PATH_BUFFER];
  HWND edit = GetDlgItem(dialog, IDC_FM_MASK);
  GetDlgItemText(dialog, IDC_FM_MASK, szMask, sizeof(szMask));
  AnsiUpper(szMask);
  if (!szMask[0] || !ValidateFileName(dialog, szMask)) {
    SetFocus(edit);
    return;
  }
  if (DialogMasks.count >= MAX_MASKS) {
    char szKind[PATH_BUFFER];
    char szLimit[PATH_BUFFER];
    lstrcpyn(szKind, ResString(DialogMasks.include ? IDS_INCLUDE : IDS_EXCLUDE), sizeof(szKind));
    wsprintf(szLimit, "%d", MAX_MASKS);
    MessageBoxFmt(dialog, IDS_TOOMANYMASKS, szKind, szLimit, 0, MB_OK);
    SetFocus(edit);
    return;
  }
  if (MaskListed(dialog, szMask)) return;
  SetupModified = 1;
  SendDlgItemMessage(dialog, IDC_FM_LIST, LB_ADDSTRING, 0, (LPARAM)(LPSTR)szMask);
  DialogMasks.count++;
  SetFocus(edit);
}

static void DeleteSelectedMask(HWND dialog) {
  LRESULT selected = SendDlgItemMessage(dialog, IDC_FM_LIST, LB_GETCURSEL, 0, 0);
  if (selected >= 0) {
    SendDlgItemMessage(dialog, IDC_FM_LIST, LB_DELETESTRING, (WPARAM)selected, 0);
    SetupModified = 1;
    DialogMasks.count--;
  }
  SendDlgItemMessage(dialog, IDC_FM_LIST, LB_SETCURSEL, 0, 0);
  SetFocus(GetDlgItem(dialog, IDC_FM_LIST));
}

static void SetMask(LPSTR slot, LPCSTR mask) {
  for (int j = 0; j < MASK_SIZE; j++) slot[j] = 0;
  lstrcpyn(slot, mask, MASK_SIZE);
}

// The list box's entries, in its order, into the private copy.
static void TakeListedMasks(HWND dialog) {
  LRESULT items = SendDlgItemMessage(dialog, IDC_FM_LIST, LB_GETCOUNT, 0, 0);
  short count = 0;
  for (LRESULT i = 0; i < items && count < MAX_MASKS; i++) {
    char szItem[MASK_SIZE] = "";
    if (SendDlgItemMessage(dialog, IDC_FM_LIST, LB_GETTEXTLEN, (WPARAM)i, 0) >= MASK_SIZE) continue;
    SendDlgItemMessage(dialog, IDC_FM_LIST, LB_GETTEXT, (WPARAM)i, (LPARAM)(LPSTR)szItem);
    SetMask(DialogMasks.masks[count++], szItem);
  }
  DialogMasks.count = count;
}

// The lists are the same when they hold the same masks in the same order;
// what an unused slot or the bytes after a mask's end hold does not count.
static BOOL SameMasks(const FileMasksRequest FAR* a, const FileMasksRequest FAR* b) {
  if (a->count != b->count) return FALSE;
  for (short i = 0; i < a->count; i++)
    if (lstrcmp(a->masks[i], b->masks[i]) != 0) return FALSE;
  return TRUE;
}

static void OnFileMasksOK(HWND dialog) {
  AddTypedMask(dialog);
  if (DialogMasks.include && DialogMasks.count == 0) {
    SetMask(DialogMasks.masks[0], "*.*");
    DialogMasks.count = 1;
  } else {
    TakeListedMasks(dialog);
  }
  if (!SameMasks(&DialogMasks, MasksReq)) {
    DialogMasks.changed = 1;
    *MasksReq = DialogMasks;
  }
  EndDialog(dialog, 1);
}

BOOL CALLBACK FILEMASKSDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: OnFileMasksInit(dialog, (FileMasksRequest FAR*)lParam); return TRUE;
    case WM_COMMAND:
      switch (wParam) {
        case IDC_FM_ADD: AddTypedMask(dialog); return TRUE;
        case IDC_FM_DELETE: DeleteSelectedMask(dialog); return TRUE;
        case IDC_FM_DELALL:
          SendDlgItemMessage(dialog, IDC_FM_LIST, LB_RESETCONTENT, 0, 0);
          DialogMasks.count = 0;
          return TRUE;
        case IDOK: OnFileMasksOK(dialog); return TRUE;
        case IDCANCEL: EndDialog(dialog, 0); return TRUE;
        case IDC_FM_HELP: ShowHelpTopic(dialog, HELPID_FILEMASKS); return TRUE;
      }
      return FALSE;
  }
  return FALSE;
}
