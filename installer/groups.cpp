// The Program Manager steps: whether and where the application gets an
// icon (PROGGROUP, WHICHGROUP, NEWGROUP), and the DDE conversation that
// creates the group and the icon after the copy (UPDATEPM).
#include <dde.h>

#include "paths.h"
#include "setlark.h"
#include "setlark_ids.h"
#include "text_resources.h"

#define GROUP_LIST_SIZE 1024
#define WG_TIMER 1
#define PM_TIMER 1
#define SETLARK_PATH 144  // the longest DOS path of Setlark itself, and its NUL

static const char szProgman[] = "PROGMAN";

// --- the conversation ---------------------------------------------------------

void InitiateProgman(HWND hDlg, PMCONV* conv) {
  conv->server = 0;
  conv->initiating = TRUE;
  ATOM atom = GlobalAddAtom(szProgman);
  SendMessage((HWND)0xFFFF, WM_DDE_INITIATE, (WPARAM)hDlg, MAKELONG(atom, atom));
  GlobalDeleteAtom(atom);
  conv->initiating = FALSE;
}

BOOL OnInitiateAck(HWND hDlg, PMCONV* conv, WPARAM wParam, LPARAM lParam) {
  if (!conv->initiating) return FALSE;
  GlobalDeleteAtom(LOWORD(lParam));
  GlobalDeleteAtom(HIWORD(lParam));
  if (!conv->server)
    conv->server = (HWND)wParam;
  else
    PostMessage((HWND)wParam, WM_DDE_TERMINATE, (WPARAM)hDlg, 0);
  return TRUE;
}

void TerminateProgman(HWND hDlg, PMCONV* conv) {
  if (conv->server) PostMessage(conv->server, WM_DDE_TERMINATE, (WPARAM)hDlg, 0);
  conv->server = 0;
}

// Message 27 in a stop box whose caption names the application.
static void ShowNoProgman(HWND hDlg) {
  StepFailed = 1;
  char szCaption[WSPRINTF_MAX];
  wsprintf(szCaption, ResString(IDS_TASKCAPTION), (LPSTR)InstallInfo.AppName);
  MessageBox(hDlg, ResString(IDS_NOPROGMAN), szCaption, MB_ICONSTOP);
}

// --- the group file -------------------------------------------------------------

// A group file is Program Manager's own file: a plain name ending in .GRP in
// the Windows directory, given bare (SAMPLE.GRP) or with that directory in
// front (C:\WINDOWS\SAMPLE.GRP). Anywhere else the group's lines would go
// into a user's text, a program or a system file. Fills `full` (PATH_BUFFER
// bytes) with the file's full path and returns 0, or returns the number of
// the message that says what is wrong. An empty text stays empty: Program
// Manager then names the group's file itself.
static WORD CheckGroupFile(LPCSTR text, LPSTR full) {
  char szWinDir[PATH_BUFFER];
  GetWindowsDirectory(szWinDir, sizeof(szWinDir));
  full[0] = 0;
  if (!text[0]) return 0;
  LPCSTR name = text;
  for (LPCSTR p = text; *p; p = AnsiNext(p))
    if (*p == '\\' || *p == '/' || *p == ':') name = p + 1;
  if (name != text) {
    // What stands before the name, without its last separator.
    char szDir[PATH_BUFFER];
    int length = (int)(name - text) - 1;
    if (length >= (int)sizeof(szDir)) return IDS_GROUPFILEDIR;
    lstrcpyn(szDir, text, length + 1);
    if (lstrcmpi(szDir, szWinDir) != 0) return IDS_GROUPFILEDIR;
  }
  LPCSTR ext = name;
  while (*ext && *ext != '.') ext++;
  if (!IsPlainFileName(name) || lstrcmpi(ext, ".GRP") != 0) return IDS_GROUPFILENAME;
  JoinPath(full, szWinDir, name);
  AnsiUpper(full);
  return 0;
}

// Message `number` about the group file `path`, beside the Windows directory.
static void ShowGroupFileMessage(HWND hDlg, WORD number, LPCSTR path) {
  char szPath[sizeof(InstallInfo.GroupPath)], szWinDir[sizeof(InstallInfo.GroupPath)];
  lstrcpyn(szPath, path, sizeof(szPath));
  GetWindowsDirectory(szWinDir, sizeof(szWinDir));
  MessageBoxFmt(hDlg, number, szPath, szWinDir, MB_OK);
}

// --- PROGGROUP ------------------------------------------------------------------

BOOL CALLBACK PROGGROUPDLGPROC(HWND hDlg, UINT msg, WPARAM wParam, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG:
      // An unknown choice in the information file leaves all three clear.
      if (InstallInfo.PMoption >= IDC_PG_NONE && InstallInfo.PMoption <= IDC_PG_NEW)
        CheckRadioButton(hDlg, IDC_PG_NONE, IDC_PG_NEW, InstallInfo.PMoption);
      CentreDialog(hDlg);
      return TRUE;
    case WM_COMMAND:
      switch (wParam) {
        case IDC_PG_NONE:
        case IDC_PG_EXISTING:
        case IDC_PG_NEW:
          CheckRadioButton(hDlg, IDC_PG_NONE, IDC_PG_NEW, wParam);
          InstallInfo.PMoption = (BYTE)wParam;
          return TRUE;
        case IDOK:
        case IDCANCEL: EndDialog(hDlg, wParam); return TRUE;
      }
      break;
  }
  return FALSE;
}

// --- NEWGROUP -------------------------------------------------------------------

// Continue: a group file that cannot be one is refused with a message
// saying why, and the panel stays open with the field selected.
static void OnNewGroupContinue(HWND hDlg) {
  char szPath[sizeof(InstallInfo.GroupPath)], szFull[PATH_BUFFER];
  GetDlgItemText(hDlg, IDC_NG_PATH, szPath, 80);
  AnsiUpper(szPath);
  if (WORD problem = CheckGroupFile(szPath, szFull)) {
    ShowGroupFileMessage(hDlg, problem, szPath);
    HWND field = GetDlgItem(hDlg, IDC_NG_PATH);
    SetFocus(field);
    SendMessage(field, EM_SETSEL, 0, MAKELONG(0, -1));
    return;
  }
  GetDlgItemText(hDlg, IDC_NG_NAME, InstallInfo.GroupName, 30);
  lstrcpy(InstallInfo.GroupPath, szPath);
  EndDialog(hDlg, 1);
}

BOOL CALLBACK NEWGROUPDLGPROC(HWND hDlg, UINT msg, WPARAM wParam, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG:
      SendDlgItemMessage(hDlg, IDC_NG_NAME, EM_LIMITTEXT, 30, 0);
      SetDlgItemText(hDlg, IDC_NG_NAME, InstallInfo.GroupName);
      SendDlgItemMessage(hDlg, IDC_NG_PATH, EM_LIMITTEXT, 80, 0);
      SetDlgItemText(hDlg, IDC_NG_PATH, InstallInfo.GroupPath);
      CentreDialog(hDlg);
      return TRUE;
    case WM_COMMAND:
      switch (wParam) {
        case IDOK: OnNewGroupContinue(hDlg); return TRUE;
        case IDCANCEL: EndDialog(hDlg, 2); return TRUE;
      }
      break;
  }
  return FALSE;
}

// --- WHICHGROUP -----------------------------------------------------------------

static PMCONV GroupListConv;

// Asks the server for its group list; the answer comes as WM_DDE_DATA.
static void RequestGroupList(HWND hDlg) {
  ATOM item = GlobalAddAtom(szProgman);
  if (!GroupListConv.server ||
      !PostMessage(GroupListConv.server, WM_DDE_REQUEST, (WPARAM)hDlg, MAKELONG(CF_TEXT, item))) {
    GlobalDeleteAtom(item);
    GroupListConv.server = 0;
    ShowNoProgman(hDlg);
    PostMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
  }
  // Posted, the atom belongs to the server.
}

// The group list: one group a line (CR LF), after the block's status and
// format words. Each line goes into the sorted list box.
static void FillGroupList(HWND hDlg, HGLOBAL data) {
  char szList[GROUP_LIST_SIZE];
  szList[0] = 0;
  if (LPSTR block = (LPSTR)GlobalLock(data)) {
    lstrcpyn(szList, block + DDE_VALUE_OFFSET, sizeof(szList));
    GlobalUnlock(data);
  }
  GlobalFree(data);

  HWND list = GetDlgItem(hDlg, IDC_WG_LIST);
  LPSTR line = szList;
  while (*line) {
    LPSTR end = line;
    while (*end && *end != '\n') end++;
    BOOL more = *end == '\n';
    *end = 0;
    if (end > line && end[-1] == '\r') end[-1] = 0;
    SendMessage(list, LB_ADDSTRING, 0, (LPARAM)line);
    line = more ? end + 1 : end;
  }
}

static void EndWhichGroup(HWND hDlg, WORD result) {
  HWND list = GetDlgItem(hDlg, IDC_WG_LIST);
  LRESULT sel = SendMessage(list, LB_GETCURSEL, 0, 0);
  // Nothing selected (an empty list) keeps the information file's group;
  // a longer name is cut to the field.
  char szItem[GROUP_LIST_SIZE];
  if (sel != LB_ERR && SendMessage(list, LB_GETTEXTLEN, (WPARAM)sel, 0) < (LRESULT)sizeof(szItem)) {
    SendMessage(list, LB_GETTEXT, (WPARAM)sel, (LPARAM)szItem);
    lstrcpyn(InstallInfo.GroupName, szItem, sizeof(InstallInfo.GroupName));
  }
  TerminateProgman(hDlg, &GroupListConv);
  EndDialog(hDlg, result);
}

BOOL CALLBACK WHICHGROUPDLGPROC(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      GroupListConv.server = 0;
      GroupListConv.initiating = FALSE;
      CentreDialog(hDlg);
      PostMessage(hDlg, WM_COMMAND, IDM_PM_INITIATE, 0);
      return TRUE;
    case WM_DDE_ACK:
      // A negative answer to the request: the item atom comes back.
      if (!OnInitiateAck(hDlg, &GroupListConv, wParam, lParam)) GlobalDeleteAtom(HIWORD(lParam));
      return TRUE;
    case WM_DDE_DATA:
      // No acknowledgement is asked for, so the item atom is ours to delete.
      FillGroupList(hDlg, (HGLOBAL)LOWORD(lParam));
      GlobalDeleteAtom(HIWORD(lParam));
      SetTimer(hDlg, WG_TIMER, 10, NULL);
      return TRUE;
    case WM_DDE_TERMINATE:
      if ((HWND)wParam == GroupListConv.server) {
        GroupListConv.server = 0;
        PostMessage((HWND)wParam, WM_DDE_TERMINATE, (WPARAM)hDlg, 0);
      }
      return TRUE;
    case WM_TIMER:
      KillTimer(hDlg, WG_TIMER);
      PostMessage(GetDlgItem(hDlg, IDC_WG_LIST), LB_SETCURSEL, 0, 0);
      SetFocus(GetDlgItem(hDlg, IDC_WG_LIST));
      return TRUE;
    case WM_COMMAND:
      switch (wParam) {
        case IDM_PM_INITIATE:
          InitiateProgman(hDlg, &GroupListConv);
          PostMessage(hDlg, WM_COMMAND, IDM_STEP_START, 0);
          return TRUE;
        case IDM_STEP_START: RequestGroupList(hDlg); return TRUE;
        case IDC_WG_LIST:
          if (HIWORD(lParam) == LBN_DBLCLK) SendMessage(hDlg, WM_COMMAND, IDOK, 0);
          return TRUE;
        case IDOK:
        case IDCANCEL: EndWhichGroup(hDlg, (WORD)wParam); return TRUE;
      }
      break;
  }
  return FALSE;
}

// --- UPDATEPM -------------------------------------------------------------------

static PMCONV CommandConv;
static HWND ClosingServer;   // the server that the terminate went to
static WORD CommandResult;   // the dialog's result once the server has let go
static BOOL CommandRefused;  // a command came back with a negative acknowledgement

// The dialog's end. A command that Program Manager refused (a group file
// that is another group's, a full group) is told to the user here, and
// the step counts as failed; the installation goes on.
static void EndUpdatePM(HWND hDlg) {
  KillTimer(hDlg, PM_TIMER);
  ClosingServer = 0;  // a late answer while the message is up ends nothing twice
  if (CommandResult == IDOK && CommandRefused) {
    char szGroup[sizeof(InstallInfo.GroupPath)], szApp[sizeof(InstallInfo.GroupPath)];
    lstrcpyn(szGroup, InstallInfo.GroupName, sizeof(szGroup));
    lstrcpyn(szApp, InstallInfo.AppName, sizeof(szApp));
    MessageBoxFmt(hDlg, IDS_GROUPREFUSED, szGroup, szApp, MB_OK);
    StepFailed = 1;
  }
  EndDialog(hDlg, CommandResult);
}

// Characters that the server reads as the syntax of a command: an argument
// that holds one is sent in double quotes (a quote inside doubled), so that
// a group name or a caption stays one argument and can never end the
// command or start another. Other arguments go as they are.
static BOOL NeedsQuotes(LPCSTR arg) {
  for (; *arg; arg++)
    if (*arg == ',' || *arg == '(' || *arg == ')' || *arg == '[' || *arg == ']' || *arg == '"') return TRUE;
  return FALSE;
}

static int ArgumentLength(LPCSTR arg) {
  if (!NeedsQuotes(arg)) return lstrlen(arg);
  int n = 2;
  for (; *arg; arg++) n += *arg == '"' ? 2 : 1;
  return n;
}

static LPSTR AppendArgument(LPSTR out, LPCSTR arg) {
  if (!NeedsQuotes(arg)) {
    lstrcpy(out, arg);
    return out + lstrlen(arg);
  }
  *out++ = '"';
  for (; *arg; arg++) {
    if (*arg == '"') *out++ = '"';
    *out++ = *arg;
  }
  *out++ = '"';
  *out = 0;
  return out;
}

void PostProgmanCommand(HWND server, HWND hDlg, LPCSTR const* parts, int count) {
  DWORD size = 1;
  for (int i = 0; i < count; i++) size += (DWORD)((i & 1) ? ArgumentLength(parts[i]) : lstrlen(parts[i]));
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size);
  if (!block) return;
  LPSTR out = (LPSTR)GlobalLock(block);
  if (!out) {
    GlobalFree(block);
    return;
  }
  *out = 0;
  for (int i = 0; i < count; i++) {
    if (i & 1) {
      out = AppendArgument(out, parts[i]);
    } else {
      lstrcpy(out, parts[i]);
      out += lstrlen(parts[i]);
    }
  }
  GlobalUnlock(block);
  if (!PostMessage(server, WM_DDE_EXECUTE, (WPARAM)hDlg, MAKELONG(0, block))) GlobalFree(block);
}

static void PostCommand(HWND hDlg, LPCSTR const* parts, int count) {
  PostProgmanCommand(CommandConv.server, hDlg, parts, count);
}

// CreateGroup opens a group that exists already, so the same three
// commands serve an existing group and a new one.
static void SendGroupCommands(HWND hDlg) {
  if (!CommandConv.server) {
    // Nobody to tell: the user hears it and completes the group himself;
    // the files are installed, so the installation goes on.
    ShowNoProgman(hDlg);
    PostMessage(hDlg, WM_COMMAND, IDOK, 0);
    return;
  }
  // The group file goes with its full path, so that a bare name means the
  // Windows directory to any server. One that the NEWGROUP panel would
  // refuse (the information file's, when no panel asked) is not sent: an
  // existing group opens as ever, and a new one gets a file that Program
  // Manager names in the Windows directory.
  char szGroupFile[PATH_BUFFER];
  if (CheckGroupFile(InstallInfo.GroupPath, szGroupFile))
    ShowGroupFileMessage(hDlg, IDS_GROUPFILEPROPOSED, InstallInfo.GroupPath);
  LPCSTR create[] = {"[CreateGroup(", InstallInfo.GroupName, ",", szGroupFile, ")]"};
  LPCSTR createNamed[] = {"[CreateGroup(", InstallInfo.GroupName, ")]"};
  LPCSTR show[] = {"[ShowGroup(", InstallInfo.GroupName, ",1)]"};
  LPCSTR add[] = {"[AddItem(", InstallInfo.ProgramPath, ", ", InstallInfo.GroupCaption, ")]"};
  // The item that removes the application again: this Setlark with
  // --uninstall and the application's name. A program path that does not
  // fit (it would name another file) gives no such item.
  char szRemove[SETLARK_PATH + sizeof(InstallInfo.AppName) + 16] = "", szRemoveCaption[MESSAGE_BUFFER];
  int length = GetModuleFileName(AppInstance, szRemove, SETLARK_PATH);
  lstrcat(szRemove, " --uninstall ");
  lstrcat(szRemove, InstallInfo.AppName);
  UninstallCaption(szRemoveCaption, sizeof(szRemoveCaption));
  LPCSTR addRemove[] = {"[AddItem(", szRemove, ", ", szRemoveCaption, ")]"};
  if (szGroupFile[0])
    PostCommand(hDlg, create, 5);
  else
    PostCommand(hDlg, createNamed, 3);
  PostCommand(hDlg, show, 3);
  PostCommand(hDlg, add, 5);
  if (length > 0 && length < SETLARK_PATH - 1) PostCommand(hDlg, addRemove, 5);
  PostMessage(hDlg, WM_COMMAND, IDOK, 0);
}

BOOL CALLBACK UPDATEPMDLGPROC(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      CommandConv.server = 0;
      CommandConv.initiating = FALSE;
      ClosingServer = 0;
      CommandRefused = FALSE;
      CentreDialog(hDlg);
      PostMessage(hDlg, WM_COMMAND, IDM_PM_INITIATE, 0);
      return TRUE;
    case WM_DDE_ACK:
      // The answer to a command: its block comes back to be freed. A
      // rejected command leaves the group incomplete, which the user is
      // told when the conversation ends and the exit status tells.
      if (!OnInitiateAck(hDlg, &CommandConv, wParam, lParam)) {
        if (!(LOWORD(lParam) & DDE_FACK)) CommandRefused = TRUE;
        GlobalFree((HGLOBAL)HIWORD(lParam));
      }
      return TRUE;
    case WM_DDE_TERMINATE:
      if ((HWND)wParam == ClosingServer) {
        // The server has answered every command before this.
        EndUpdatePM(hDlg);
      } else if ((HWND)wParam == CommandConv.server) {
        CommandConv.server = 0;
        PostMessage((HWND)wParam, WM_DDE_TERMINATE, (WPARAM)hDlg, 0);
      }
      return TRUE;
    case WM_TIMER:
      // A server that never answers the terminate does not hold the wizard.
      EndUpdatePM(hDlg);
      return TRUE;
    case WM_COMMAND:
      switch (wParam) {
        case IDM_PM_INITIATE:
          InitiateProgman(hDlg, &CommandConv);
          PostMessage(hDlg, WM_COMMAND, IDM_STEP_START, 0);
          DispatchPendingMessages();
          return TRUE;
        case IDM_STEP_START: SendGroupCommands(hDlg); return TRUE;
        case IDOK:
        case IDCANCEL:
          // The dialog ends when the server answers the terminate, which it
          // does after it has answered (and given back) every command.
          CommandResult = (WORD)wParam;
          ClosingServer = CommandConv.server;
          if (!ClosingServer) {
            EndUpdatePM(hDlg);
            return TRUE;
          }
          TerminateProgman(hDlg, &CommandConv);
          SetTimer(hDlg, PM_TIMER, 2000, NULL);
          return TRUE;
      }
      break;
  }
  return FALSE;
}
