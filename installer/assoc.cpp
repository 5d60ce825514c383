// The ASSOC step: offers to associate the information file's extension
// with the installed program, in the registration database (Windows 3.10
// and later, through SHELL.DLL loaded at run time) and in WIN.INI.
#include <shellapi.h>

#include "setlark.h"
#include "setlark_ids.h"
#include "text_resources.h"

#define ASSOC_BUFFER 100

// EXT\shell\open\command = "PROGRAM %1". The library is released and the
// key closed on every path.
static WORD RegisterInDatabase(void) {
  SHELLREGISTRY reg;
  if (!OpenShellRegistry(&reg)) return 0;
  WORD result = 0;
  char szBuffer[ASSOC_BUFFER];
  HKEY key = 0;
  wsprintf(szBuffer, "%s\\shell\\open", (LPSTR)InstallInfo.SetupAssoc);
  if (reg.createKey(HKEY_CLASSES_ROOT, szBuffer, &key) == ERROR_SUCCESS) {
    wsprintf(szBuffer, "%s %%1", (LPSTR)InstallInfo.ProgramPath);
    LONG set = reg.setValue(key, "command", REG_SZ, szBuffer, (DWORD)lstrlen(szBuffer));
    LONG closed = reg.closeKey(key);
    result = set == ERROR_SUCCESS && closed == ERROR_SUCCESS;
  }
  CloseShellRegistry(&reg);
  return result;
}

WORD RegisterAssociation(void) {
  RecordAssociation();
  if (WindowsVersion >= 0x030A && !RegisterInDatabase()) return 0;
  char szValue[ASSOC_BUFFER];
  wsprintf(szValue, "%s ^.%s", (LPSTR)InstallInfo.ProgramPath, (LPSTR)InstallInfo.SetupAssoc);
  WriteProfileString(ResString(IDS_EXTENSIONS), InstallInfo.SetupAssoc, szValue);
  RecordHostAssociation();
  return 1;
}

BOOL CALLBACK ASSOCDLGPROC(HWND hDlg, UINT msg, WPARAM wParam, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG: {
      // With a five-letter extension and a 39-character name the offer
      // takes 206 bytes: the buffer is the formatter's full size.
      char szOffer[WSPRINTF_MAX];
      wsprintf(szOffer, ResString(IDS_ASSOCOFFER), (LPSTR)InstallInfo.SetupAssoc, (LPSTR)InstallInfo.AppName);
      SetDlgItemText(hDlg, IDC_AS_OFFER, szOffer);
      SetDlgItemText(hDlg, IDC_AS_QUESTION, ResString(IDS_ASSOCQUESTION));
      CentreDialog(hDlg);
      return TRUE;
    }
    case WM_COMMAND:
      switch (wParam) {
        case IDOK: EndDialog(hDlg, RegisterAssociation() ? IDOK : ASSOC_FAILED); return TRUE;
        case IDC_AS_NO: EndDialog(hDlg, 1); return TRUE;
        case IDCANCEL: EndDialog(hDlg, 2); return TRUE;
      }
      break;
  }
  return FALSE;
}
