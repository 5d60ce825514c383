// The COPY step: every listed file is read from its underscore name in the
// source directory, expanded, written under its own name in the destination
// and given the source's date and time, while the backdrop's bar shows the
// bytes written against the space the files need.
#include <dos.h>
#include <lzexpand.h>
#include <win16/hostexec.h>

#include "paths.h"
#include "setlark.h"
#include "setlark_ids.h"
#include "text_resources.h"

#define COPY_BLOCK 1024
#define COPY_TIMER 1

static LONG BytesCopied;   // every byte written by the step so far
static WORD CopyCancelled;  // set by Cancel; seen before the next file
static WORD TimerCount;     // the dialog's timer events so far

// The name under which a listed file lies in the source directory: its
// last character replaced by "_" (SAMPLE.EXE -> SAMPLE.EX_).
static void MakeCompressedName(LPSTR name) {
  int len = lstrlen(name);
  if (len > 0) name[len - 1] = '_';
}

// Programs installed on the host need its execute permission as well.
static BOOL IsProgramName(LPCSTR name) {
  int len = lstrlen(name);
  if (len < 4) return FALSE;
  LPCSTR ext = name + len - 4;
  return lstrcmpi(ext, ".EXE") == 0 || lstrcmpi(ext, ".COM") == 0 || lstrcmpi(ext, ".BAT") == 0;
}

static void SendProgress(WORD percent) { SendMessage(DisplayWindow, WM_COMMAND, WZ_PROGRESS, MAKELONG(percent, 0)); }

// Tells the backdrop how far the copy has come: the bytes written against
// SpaceRequired. The product is taken in 64 bits, so that installs above
// 21 MB (where bytes x 100 leaves 32 bits) still show the right figure; a
// requirement of 0 counts as done.
static void ReportProgress(LONG bytes) {
  LONG percent = 100;
  if (InstallInfo.SpaceRequired > 0) percent = (LONG)((long long)bytes * 100 / InstallInfo.SpaceRequired);
  SendProgress(LOWORD(percent));
}

// One of the transfer's messages, naming `text` (a copy: the message box
// shortens its texts in place).
static void ShowCopyMessage(HWND owner, WORD number, LPCSTR text) {
  char szFirst[PATH_BUFFER], szSecond[PATH_BUFFER] = "";
  lstrcpyn(szFirst, text, sizeof(szFirst));
  MessageBoxFmt(owner, number, szFirst, szSecond, MB_OK);
}

// Expands everything from `expand` into `dest`. A read error shows the
// message of its LZERROR code; a write that stores fewer bytes than it was
// given means the destination is full (DOS reports no error for that).
static WORD TransferFile(HWND owner, HFILE expand, HFILE dest, LPCSTR destPath, LPCSTR name, LONG FAR* bytes) {
  BYTE buffer[COPY_BLOCK];
  int n;
  do {
    n = LZRead(expand, buffer, COPY_BLOCK);
    if (n < 0) {
      // LZERROR_BADINHANDLE (-1) to LZERROR_UNKNOWNALG (-8) have their own
      // texts; any other code gets the general one.
      WORD message = n >= LZERROR_UNKNOWNALG ? (WORD)(IDS_LZERRORBASE - n) : IDS_LZINITFAILED;
      ShowCopyMessage(owner, message, destPath);
      return 0;
    }
    UINT written;
    while ((written = _lwrite(dest, buffer, (UINT)n)) == (UINT)HFILE_ERROR)
      if (ReportInstallDiskError(owner, InstallInfo.DestDir, name)) return 0;
    if (written != (UINT)n) {
      ShowCopyMessage(owner, IDS_LZNOROOM, destPath);
      return 0;
    }
    *bytes += n;
    ReportProgress(*bytes);
    DispatchPendingMessages();
  } while (n == COPY_BLOCK);
  return 1;
}

WORD CopyInstallFile(HWND owner, int index, LONG FAR* bytes) {
  char szSource[PATH_BUFFER], szDest[PATH_BUFFER], szCompressed[13];
  OFSTRUCT ofSource, ofDest;
  LPCSTR name = InstallInfo.FileNames[index];

  JoinPath(szSource, InstallInfo.SourceDir, name);
  MakeCompressedName(szSource);
  JoinPath(szDest, InstallInfo.DestDir, name);
  lstrcpyn(szCompressed, name, sizeof(szCompressed));
  MakeCompressedName(szCompressed);
  DispatchPendingMessages();

  HFILE source;
  while ((source = OpenFile(szSource, &ofSource, OF_READ)) == HFILE_ERROR)
    if (ReportInstallDiskError(owner, InstallInfo.SourceDir, szCompressed)) return 0;
  HFILE dest;
  while ((dest = LZOpenFile(szDest, &ofDest, OF_CREATE)) < 0)
    if (ReportInstallDiskError(owner, InstallInfo.DestDir, name)) {
      _lclose(source);
      return 0;
    }

  HFILE expand = LZInit(source);
  if (expand < 0) {
    ShowCopyMessage(owner, IDS_LZINITFAILED, name);
    LZClose(source);
    LZClose(dest);
    return 0;
  }
  WORD result = TransferFile(owner, expand, dest, szDest, name, bytes);
  // Closing the expansion handle closes the source file too.
  LZClose(expand);
  LZClose(dest);

  if (!CopyFileTime(owner, szSource, szDest, szCompressed)) return 0;
  if (result && IsProgramName(name)) SetHostExecutable(szDest);
  return result;
}

WORD CopyFileTime(HWND owner, LPCSTR source, LPCSTR dest, LPCSTR compressed) {
  OFSTRUCT of;
  unsigned date, time;
  HFILE file;

  while ((file = OpenFile(source, &of, OF_READ)) == HFILE_ERROR)
    if (ReportInstallDiskError(owner, source, compressed)) return 0;
  while (_dos_getftime(file, &date, &time) != 0)
    if (ReportInstallDiskError(owner, source, compressed)) {
      _lclose(file);
      return 0;
    }
  _lclose(file);

  while ((file = OpenFile(dest, &of, OF_READ)) == HFILE_ERROR)
    if (ReportInstallDiskError(owner, dest, compressed)) return 0;
  while (_dos_setftime(file, date, time) != 0)
    if (ReportInstallDiskError(owner, dest, compressed)) {
      _lclose(file);
      return 0;
    }
  _lclose(file);
  return 1;
}

// Copies every listed file; the dialog ends with 2 at the first file
// boundary after Cancel and with 99 when a file fails. After the last file
// the bar shows 100 % for two seconds.
static void CopyAllFiles(HWND hDlg) {
  SendProgress(0);
  for (int i = 0; i < InstallInfo.NumSourceFiles; i++) {
    if (CopyCancelled) {
      EndDialog(hDlg, 2);
      return;
    }
    if (!CopyInstallFile(hDlg, i, &BytesCopied)) {
      EndDialog(hDlg, 99);
      return;
    }
  }
  SendProgress(100);
  DispatchPendingMessages();
  SetTimer(hDlg, COPY_TIMER, 2000, NULL);
}

// Only the Cancel button shows, below the progress panel: the dialog keeps
// the left edge of its centred template and sits 180 pixels lower.
static void PlaceCopyDialog(HWND hDlg) {
  RECT rc;
  GetWindowRect(hDlg, &rc);
  int x = (GetSystemMetrics(SM_CXSCREEN) - (rc.right - rc.left)) / 2;
  int y = (GetSystemMetrics(SM_CYSCREEN) - (rc.bottom - rc.top)) / 2 + 180;
  MoveWindow(hDlg, x, y, 230, 40, TRUE);
}

BOOL CALLBACK COPYDLGPROC(HWND hDlg, UINT msg, WPARAM wParam, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG:
      // The step runs once per run; a new dialog starts from nothing.
      BytesCopied = 0;
      CopyCancelled = 0;
      TimerCount = 0;
      PlaceCopyDialog(hDlg);
      SetTimer(hDlg, COPY_TIMER, 1000, NULL);
      return TRUE;
    case WM_TIMER:
      KillTimer(hDlg, COPY_TIMER);
      PostMessage(hDlg, WM_COMMAND, TimerCount == 0 ? IDM_STEP_START : IDOK, 0);
      TimerCount++;
      return TRUE;
    case WM_COMMAND:
      switch (wParam) {
        case IDM_STEP_START:
          CopyAllFiles(hDlg);
          return TRUE;
        case IDOK:
          EndDialog(hDlg, 1);
          return TRUE;
        case IDCANCEL:
          CopyCancelled = 1;
          return TRUE;
      }
      break;
  }
  return FALSE;
}
