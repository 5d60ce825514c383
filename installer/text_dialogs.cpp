// The wizard's three panels that only show a text: the welcome, a message
// and a yes-or-no question.
#include <windows.h>

#include "setlark.h"
#include "setlark_ids.h"
#include "text_resources.h"

void FormatPanelText(LPSTR text, WORD number, LPCSTR first, LPCSTR second) {
  FormatEntryText(text, PANEL_BUFFER, number, first, second);
}

BOOL CALLBACK INTRODLGPROC(HWND hDlg, UINT msg, WPARAM wParam, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG: {
      char szText[PANEL_BUFFER];
      FormatPanelText(szText, IDS_WELCOME, InstallInfo.AppName, "");
      SetDlgItemText(hDlg, IDC_WZ_TEXT, szText);
      CentreDialog(hDlg);
      return TRUE;
    }
    case WM_COMMAND:
      if (wParam == IDOK || wParam == IDCANCEL) {
        EndDialog(hDlg, (int)wParam);
        return TRUE;
      }
      break;
  }
  return FALSE;
}

// The text to show is the creation parameter; only OK closes the panel,
// and the host's close request (a signal, the host window closed), which
// the panel, having no Close of its own, takes as OK: the message has been
// shown, and the run ends as it would.
BOOL CALLBACK MSGDLGPROC(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      SetDlgItemText(hDlg, IDC_WZ_TEXT, (LPCSTR)lParam);
      SetDlgItemText(hDlg, IDC_WZ_NOTE, MessageNote);
      CentreDialog(hDlg);
      return TRUE;
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) != SC_CLOSE) break;
      EndDialog(hDlg, IDOK);
      return TRUE;
    case WM_COMMAND:
      if (wParam == IDOK) {
        EndDialog(hDlg, IDOK);
        return TRUE;
      }
      break;
  }
  return FALSE;
}

// The question is the creation parameter; Yes ends with 1, No with 2.
BOOL CALLBACK QUERYDLGPROC(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      SetDlgItemText(hDlg, IDC_WZ_TEXT, (LPCSTR)lParam);
      CentreDialog(hDlg);
      return TRUE;
    case WM_COMMAND:
      if (wParam == IDOK || wParam == IDCANCEL) {
        EndDialog(hDlg, (int)wParam);
        return TRUE;
      }
      break;
  }
  return FALSE;
}
