// The SPACE panel: what the files need on the destination drive, cluster
// by cluster, against what the drive has free.
#include <dos.h>
#include <windows.h>

#include "path_text.h"
#include "setlark.h"
#include "setlark_ids.h"
#include "text_resources.h"

#define SPACE_TIMER 1
#define SPACE_DELAY 1000
#define FIGURE_BUFFER 32  // the digits and commas of any long

// The sum of the sizes needs more than 32 bits (see ComputeSpace).
static_assert(sizeof(long) >= 8, "a long holds the sum of 20 sizes");

void FormatThousands(long value, LPSTR buffer, int size) {
  // The digits of the magnitude, computed unsigned so that the most
  // negative value has one too, and for the whole of a long: the figure
  // shown is the one compared.
  char szDigits[24];
  int digits = 0;
  unsigned long magnitude = value < 0 ? 0 - (unsigned long)value : (unsigned long)value;
  do {
    szDigits[digits++] = (char)('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude);
  for (int i = 0; i < size; i++) buffer[i] = 0;
  int out = 0;
  if (value < 0 && out < size - 1) buffer[out++] = '-';
  for (int i = digits; i-- > 0 && out < size - 1;) {
    buffer[out++] = szDigits[i];
    if (i > 0 && i % 3 == 0 && out < size - 1) buffer[out++] = ',';
  }
}

BOOL ComputeSpace(HWND owner, long FAR* available) {
  struct dfree df;
  for (;;) {
    getdfree((unsigned char)DriveNumber(InstallInfo.DestDir, 1), &df);
    if (df.df_sclus != 0xFFFF) break;
    if (ReportInstallDiskError(owner, InstallInfo.DestDir, "") != 0) return FALSE;
  }
  unsigned long cluster = (WORD)(df.df_bsec * df.df_sclus);
  // A 64 KB cluster does not fit 16 bits; it is not taken for none.
  if (cluster == 0) cluster = 0x10000UL;
  *available = (long)(cluster * (unsigned long)df.df_avail);
  long required = 0;
  // Every file takes its size rounded up to whole clusters, and one whole
  // cluster more when the size is an exact multiple (0 included). The
  // sizes fit 32 bits; their sum is taken in a long, which holds it for
  // any 20 of them, so that a large total cannot wrap to "enough".
  for (int i = 0; i < InstallInfo.NumSourceFiles; i++)
    required += (InstallInfo.FileSizes[i] / (long)cluster + 1) * (long)cluster;
  InstallInfo.SpaceRequired = required;
  return *available >= required;
}

static void ShowSpace(HWND hDlg) {
  char szFigure[FIGURE_BUFFER], szText[PANEL_BUFFER];
  // After a query that was given up no figure was obtained: "0" is shown.
  long available = 0;
  BOOL enough = ComputeSpace(hDlg, &available);
  SetDlgItemText(hDlg, IDC_SP_REQLABEL, ResString(IDS_SPACEREQUIRED));
  SetDlgItemText(hDlg, IDC_SP_AVAILLABEL, ResString(IDS_SPACEAVAILABLE));
  FormatThousands(InstallInfo.SpaceRequired, szFigure, sizeof(szFigure));
  SetDlgItemText(hDlg, IDC_SP_REQUIRED, szFigure);
  FormatThousands(available, szFigure, sizeof(szFigure));
  SetDlgItemText(hDlg, IDC_SP_AVAILABLE, szFigure);
  EnableWindow(GetDlgItem(hDlg, IDOK), TRUE);
  if (enough) {
    // Continue is the answer now: it takes the focus and is the default,
    // so that Enter goes on rather than cancelling the installation. The
    // verdict comes last, once the panel pumps no more messages of its own
    // (a key pressed while it pumped would pass the dialog by).
    SendMessage(hDlg, DM_SETDEFID, IDOK, 0);
    SendMessage(hDlg, WM_NEXTDLGCTL, (WPARAM)GetDlgItem(hDlg, IDOK), TRUE);
    DispatchPendingMessages();
    FormatPanelText(szText, IDS_SPACEENOUGH, InstallInfo.AppName, "");
    SetDlgItemText(hDlg, IDC_SP_RESULT, szText);
  } else {
    FormatPanelText(szText, IDS_SPACESHORT, InstallInfo.AppName, "");
    SetDlgItemText(hDlg, IDC_SP_RESULT, szText);
    SetDlgItemText(hDlg, IDCANCEL, "&Exit");
    EnableWindow(GetDlgItem(hDlg, IDOK), FALSE);
  }
}

BOOL CALLBACK SPACEDLGPROC(HWND hDlg, UINT msg, WPARAM wParam, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG:
      CentreDialog(hDlg);
      SetTimer(hDlg, SPACE_TIMER, SPACE_DELAY, NULL);
      return TRUE;
    case WM_TIMER:
      KillTimer(hDlg, SPACE_TIMER);
      PostMessage(hDlg, WM_COMMAND, IDM_WZ_START, 0);
      return TRUE;
    case WM_COMMAND:
      switch (wParam) {
        case IDM_WZ_START: ShowSpace(hDlg); return TRUE;
        case IDOK:
          // Continue stays shut while the space is short or not yet known.
          if (IsWindowEnabled(GetDlgItem(hDlg, IDOK))) EndDialog(hDlg, IDOK);
          return TRUE;
        case IDCANCEL: EndDialog(hDlg, IDCANCEL); return TRUE;
      }
      break;
  }
  return FALSE;
}
