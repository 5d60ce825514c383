// The "FileInfo" dialog: what the file table knows about one file, side by
// side for the two directories.
#include <windows.h>

#include "engine_ids.h"
#include "paths.h"
#include "text_resources.h"
#include "views.h"

// The request of the open dialog (one at a time: it is modal).
static FileInfoRequest FAR* Request;

void SizeAndDate(LPSTR text, LONG size, DWORD stamp) {
  WORD date = HIWORD(stamp), time = LOWORD(stamp);
  int month = (date >> 5) & 0x0F;
  char sizeText[24];
  wsprintf(sizeText, "%ld bytes ", size);
  // A stamp from before 1980 is packed as date 0, which has no month.
  LPSTR monthName = month >= 1 && month <= 12 ? ResString(IDS_MONTH_BASE + month) : (LPSTR) "???";
  wsprintf(text, "%s%02d-%s-%d %02d:%02d:%02d", (LPSTR)sizeText, date & 0x1F, monthName, 1980 + (date >> 9), time >> 11,
           (time >> 5) & 0x3F, 2 * (time & 0x1F));
}

static int ClientWidth(HWND dialog, int id) {
  RECT r;
  GetClientRect(GetDlgItem(dialog, id), &r);
  return r.right;
}

static void FillFields(HWND dialog, HDC hdc) {
  DirRecord FAR* dir = LockDir(dialog, Request->dir);
  if (!dir) return;
  FileEntry FAR* entry = LockEntry(dialog, Request->entry);
  if (!entry) {
    UnlockRecord(Request->dir);
    return;
  }
  char text[PATH_BUFFER];
  SetDlgItemText(dialog, IDC_FI_NAME, entry->name);
  for (WORD side = 0; side < 2; side++) {
    JoinPath(text, side ? Setup.RecDir2 : Setup.RecDir1, dir->path, "");
    AnsiLower(text);
    FitPathToWidth(hdc, (WORD)ClientWidth(dialog, IDC_FI_DIR1 + side), text);
    SetDlgItemText(dialog, IDC_FI_DIR1 + side, text);
  }
  for (WORD side = 0; side < 2; side++) {
    // The direction says which side lacks the file, until the copy has
    // put it there; an entry that was never seen on a side counts as
    // absent there too.
    BOOL copied = entry->status == FS_COPIED;
    BOOL absent = (entry->direction == (side ? DIR_COPYTO2 : DIR_COPYTO1) && !copied) || !entry->present[side];
    if (absent)
      lstrcpy(text, "(not present)");
    else
      SizeAndDate(text, entry->size[side], entry->stamp[side]);
    SetDlgItemText(dialog, IDC_FI_INFO1 + side, text);
  }
  StatusText(text, entry);
  SetDlgItemText(dialog, IDC_FI_STATUS, text);
  UnlockRecord(Request->dir);
  UnlockRecord(Request->entry);
}

BOOL CALLBACK FILEINFODLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: Request = (FileInfoRequest FAR*)lParam; return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(dialog, &ps);
      if (Request) FillFields(dialog, hdc);
      EndPaint(dialog, &ps);
      return TRUE;
    }
    case WM_COMMAND:
      if (wParam == IDOK || wParam == IDCANCEL) {
        EndDialog(dialog, wParam);
        Request = NULL;
        return TRUE;
      }
      break;
  }
  return FALSE;
}
