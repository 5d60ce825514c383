// The confirm-replacement dialog "ConfirmWrite".
#include "confirm_dialog.h"

#include "bitmaps.h"
#include "engine_ids.h"
#include "paths.h"
#include "text_resources.h"

// The entry on show, kept here because WM_PAINT does not carry it. OnConfirmInit sets it, and it
// is usable only while the caller holds its lock, so one dialog can be open at a time.
static FileEntry FAR* ConfirmEntry;

// The year shows with two digits for 1980-1999 ("01-Mar-94") and with four
// from 2000 on ("01-Feb-2024"): years since 1900 would read "124".
void FormatFileDetails(LPSTR text, LONG size, DWORD stamp) {
  // The high word packs year, month and day in 7, 4 and 5 bits; the low word packs hours, minutes
  // and two-second units in 5, 6 and 5, so a stored 29 shows as 58 seconds.
  WORD date = HIWORD(stamp), time = LOWORD(stamp);
  char szMonth[8];
  lstrcpyn(szMonth, ResString((WORD)(IDS_MONTH_BASE + ((date >> 5) & 0x0F))), sizeof(szMonth));
  // The stored year counts from 1980: 14 gives 94, while 44 gives 124 and then 2024.
  int year = (date >> 9) + 80;
  if (year >= 100) year += 1900;
  wsprintf(text, "%ld bytes %02d-%s-%d %02d:%02d:%02d", size, date & 0x1F, szMonth, year, time >> 11,
           (time >> 5) & 0x3F, (time & 0x1F) * 2);
}

// Control `id` := the side's root joined with the name, upper-cased and
// shortened to `width` in the paint context.
static void ShowSidePath(HWND dialog, HDC hdc, int id, WORD side, WORD width) {
  char szPath[PATH_BUFFER];
  JoinPath(szPath, side ? Setup.RecDir2 : Setup.RecDir1, "", ConfirmEntry->name);
  AnsiUpper(szPath);
  FitPathToWidth(hdc, width, szPath);
  SetDlgItemText(dialog, id, szPath);
}

static void OnConfirmInit(HWND dialog, FileEntry FAR* entry) {
  ConfirmEntry = entry;
  // The sign only tells which side is written, so the title depends on the kind of transfer alone.
  int magnitude = entry->direction < 0 ? -entry->direction : entry->direction;
  SetWindowText(dialog, ResString((WORD)(IDS_CONFIRM_BASE + magnitude)));
  if (magnitude == 2) {
    SetDlgItemText(dialog, IDC_CW_LABELSOURCE, ResString(IDS_COPYFILELABEL));
    SetDlgItemText(dialog, IDC_CW_LABELTARGET, ResString(IDS_TOFILELABEL));
  }
}

static void OnConfirmPaint(HWND dialog) {
  PAINTSTRUCT ps;
  RECT rc;
  char szDetails[64];
  HDC hdc = BeginPaint(dialog, &ps);
  GetClientRect(GetDlgItem(dialog, IDC_CW_SOURCE), &rc);
  // The source control's width is used to shorten both paths.
  WORD width = (WORD)rc.right;
  // The picture is made on grey; the dialog's own background shows there.
  DrawBitmapClear(hdc, 15, 25, BMP_REDQUERY, RGB(192, 192, 192));
  WORD source = SourceSide(ConfirmEntry->direction), target = TargetSide(ConfirmEntry->direction);
  ShowSidePath(dialog, hdc, IDC_CW_SOURCE, source, width);
  ShowSidePath(dialog, hdc, IDC_CW_TARGET, target, width);
  FormatFileDetails(szDetails, ConfirmEntry->size[source], ConfirmEntry->stamp[source]);
  SetDlgItemText(dialog, IDC_CW_SOURCEINFO, szDetails);
  szDetails[0] = 0;
  // Only an update has an older target to describe; for a copy the empty text clears the line.
  if (ConfirmEntry->direction == DIR_UPDATE1 || ConfirmEntry->direction == DIR_UPDATE2)
    FormatFileDetails(szDetails, ConfirmEntry->size[target], ConfirmEntry->stamp[target]);
  SetDlgItemText(dialog, IDC_CW_TARGETINFO, szDetails);
  EndPaint(dialog, &ps);
}

BOOL CALLBACK CONFIRMWRITEDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: OnConfirmInit(dialog, (FileEntry FAR*)lParam); return TRUE;
    case WM_PAINT: OnConfirmPaint(dialog); return TRUE;
    case WM_COMMAND:
      switch (wParam) {
        case IDOK: EndDialog(dialog, CONFIRM_YES); return TRUE;
        case IDC_CW_YESTOALL: EndDialog(dialog, CONFIRM_YESTOALL); return TRUE;
        case IDC_CW_NO: EndDialog(dialog, CONFIRM_NO); return TRUE;
        case IDCANCEL: EndDialog(dialog, CONFIRM_CANCEL); return TRUE;
      }
      return FALSE;
  }
  return FALSE;
}

int ConfirmReplacement(HWND owner, FileEntry FAR* entry) {
  int result = DialogBoxParam(ResInstance(), "ConfirmWrite", owner, CONFIRMWRITEDLGPROC, (LPARAM)entry);
  // DialogBoxParam returns a negative value when the dialog cannot be created. Treating that as
  // Cancel makes the copy phase stop instead of replacing a file without an answer.
  return result < 0 ? CONFIRM_CANCEL : result;
}
