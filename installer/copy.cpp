// The COPY step: every listed file is read from its underscore name in the
// source directory, expanded into a work file beside its destination, given
// the source's date and time and only then renamed to its own name, while
// the backdrop's bar shows the bytes written against the space the files
// need.
#include <dos.h>
#include <lzexpand.h>
#include <win16/hostexec.h>
#include <win16/hostwork.h>

#include "paths.h"
#include "setlark.h"
#include "setlark_ids.h"
#include "text_resources.h"

#define COPY_BLOCK 1024
#define COPY_TIMER 1
#define WORK_TRIES 0x1000

static LONG BytesCopied;    // every byte written by the step so far
static WORD CopyCancelled;  // set by Cancel; seen before the next file
static WORD CopyStopped;    // set by a close request from the host: stop now
static WORD Copying;        // the files are being copied (inside IDM_STEP_START)
static WORD TimerCount;     // the dialog's timer events so far
static WORD WorkSeed;       // the number of the next work file name tried

// The name under which a listed file lies in the source directory: its
// last character replaced by "_" (SAMPLE.EXE -> SAMPLE.EX_).
static void MakeCompressedName(LPSTR name) {
  int len = lstrlen(name);
  if (len > 0) name[len - 1] = '_';
}

// Programs installed on the host need its execute permission as well: the
// DOS programs by their extension, and the application's own program (the
// part of AppExecName before its arguments) whatever its name, since on the
// host it may be a script.
static BOOL IsProgramName(LPCSTR name) {
  int len = lstrlen(name);
  if (len >= 4) {
    LPCSTR ext = name + len - 4;
    if (lstrcmpi(ext, ".EXE") == 0 || lstrcmpi(ext, ".COM") == 0 || lstrcmpi(ext, ".BAT") == 0) return TRUE;
  }
  char szProgram[sizeof(InstallInfo.AppExecName)];
  lstrcpyn(szProgram, InstallInfo.AppExecName, ProgramNameLength(InstallInfo.AppExecName) + 1);
  return szProgram[0] && lstrcmpi(szProgram, name) == 0;
}

// Shows `percent` on the backdrop's bar and in the panel's own text (below
// the part of the panel that shows, so only the console prints it).
static void ShowPercentage(HWND owner, WORD percent) {
  char szPercent[8];
  wsprintf(szPercent, "%u%%", (UINT)percent);
  SetDlgItemText(owner, IDC_CP_PERCENT, szPercent);
  SendMessage(DisplayWindow, WM_COMMAND, WZ_PROGRESS, MAKELONG(percent, 0));
}

// Tells the backdrop how far the copy has come: the bytes written against
// SpaceRequired. The product is taken in 64 bits, so that installs above
// 21 MB (where bytes x 100 leaves 32 bits) still show the right figure; a
// requirement of 0 counts as done.
static void ReportProgress(HWND owner, LONG bytes) {
  LONG percent = 100;
  if (InstallInfo.SpaceRequired > 0) percent = (LONG)((long long)bytes * 100 / InstallInfo.SpaceRequired);
  ShowPercentage(owner, LOWORD(percent));
}

// One of the transfer's messages, naming `text` (a copy: the message box
// shortens its texts in place).
static void ShowCopyMessage(HWND owner, WORD number, LPCSTR text) {
  char szFirst[PATH_BUFFER], szSecond[PATH_BUFFER] = "";
  lstrcpyn(szFirst, text, sizeof(szFirst));
  MessageBoxFmt(owner, number, szFirst, szSecond, MB_OK);
}

// What CopyInstallFile and the transfer end with.
#define FILE_FAILED 0  // the user has been told
#define FILE_DONE 1
#define FILE_STOPPED 2  // a close request: nothing more is done, nothing said

// The paths of one file's copy.
typedef struct tagCOPYPATHS {
  char source[PATH_BUFFER];  // the underscore name in SourceDir
  char dest[PATH_BUFFER];    // the listed name in DestDir
  char work[PATH_BUFFER];    // the work file beside it, until it takes dest's name
  LPCSTR name;               // the listed name
  long size;                 // the size the information file lists
} COPYPATHS;

// Expands everything from `expand` into `dest`. A read error shows the
// message of its LZERROR code; a write that stores fewer bytes than it was
// given means the destination is full (DOS reports no error for that). A
// file that gives more or fewer bytes than the information file lists is
// damaged: the listed size is what the space check counted on, and what a
// good distribution holds.
static WORD TransferFile(HWND owner, HFILE expand, HFILE dest, const COPYPATHS FAR* paths, LONG FAR* bytes) {
  BYTE buffer[COPY_BLOCK];
  long fileBytes = 0;
  int n;
  do {
    n = LZRead(expand, buffer, COPY_BLOCK);
    if (n < 0) {
      // LZERROR_BADINHANDLE (-1) to LZERROR_UNKNOWNALG (-8) have their own
      // texts; any other code gets the general one. A stream that cannot be
      // read to its end is the source's fault, and the message names it.
      WORD message = n >= LZERROR_UNKNOWNALG ? (WORD)(IDS_LZERRORBASE - n) : IDS_LZINITFAILED;
      ShowCopyMessage(owner, message, message == IDS_LZCORRUPT ? paths->source : paths->dest);
      return FILE_FAILED;
    }
    if (n > paths->size - fileBytes) {
      ShowCopyMessage(owner, IDS_LZCORRUPT, paths->source);
      return FILE_FAILED;
    }
    UINT written;
    while ((written = _lwrite(dest, buffer, (UINT)n)) == (UINT)HFILE_ERROR)
      if (ReportInstallDiskError(owner, InstallInfo.DestDir, paths->name)) return FILE_FAILED;
    if (written != (UINT)n) {
      ShowCopyMessage(owner, IDS_LZNOROOM, paths->dest);
      return FILE_FAILED;
    }
    fileBytes += n;
    *bytes += n;
    ReportProgress(owner, *bytes);
    DispatchPendingMessages();
    if (CopyStopped) return FILE_STOPPED;
  } while (n == COPY_BLOCK);
  if (fileBytes != paths->size) {
    ShowCopyMessage(owner, IDS_LZCORRUPT, paths->source);
    return FILE_FAILED;
  }
  return FILE_DONE;
}

// Removes a work file of ours, read-only or not; failures are ignored.
static void RemoveWorkFile(LPCSTR path) {
  _dos_setfileattr(path, _A_NORMAL);
  _unlink(path);
  SetHostWorkFile(path, FALSE);
}

// The work files' names: "~SLKnnnn.TMP" for a new file's content and
// "~SLKnnnn.OLD" for an earlier version moved aside.
static BOOL IsWorkFileName(LPCSTR name) {
  char szName[13];
  if (lstrlen(name) != 12) return FALSE;
  lstrcpy(szName, name);
  AnsiUpper(szName);
  if (szName[0] != '~' || szName[1] != 'S' || szName[2] != 'L' || szName[3] != 'K') return FALSE;
  return lstrcmp(szName + 8, ".TMP") == 0 || lstrcmp(szName + 8, ".OLD") == 0;
}

// A name "~SLKnnnn.ext" in DestDir that names no file yet.
static BOOL MakeWorkName(LPSTR path, LPCSTR ext) {
  char szName[13];
  unsigned attr;
  for (WORD tries = 0; tries < WORK_TRIES; tries++) {
    wsprintf(szName, "~SLK%04X.%s", WorkSeed++, ext);
    JoinPath(path, InstallInfo.DestDir, szName);
    if (_dos_getfileattr(path, &attr) != 0) return TRUE;
  }
  return FALSE;
}

// Removes what an earlier install that was killed left in DestDir. A work
// file that a process has open belongs to an install still going on
// elsewhere: deleting it fails with a sharing violation, and it stays.
static void RemoveStaleWorkFiles(void) {
  char szSpec[PATH_BUFFER], szPath[PATH_BUFFER];
  JoinPath(szSpec, InstallInfo.DestDir, "~SLK????.???");
  struct find_t found;
  for (unsigned rc = _dos_findfirst(szSpec, _A_NORMAL | _A_RDONLY, &found); rc == 0; rc = _dos_findnext(&found)) {
    if (!IsWorkFileName(found.name)) continue;
    JoinPath(szPath, InstallInfo.DestDir, found.name);
    if (_unlink(szPath) != 0 && dosexterr(0) == DOSERR_ACCESSDENIED) RemoveWorkFile(szPath);
  }
}

// An earlier version of the file must be one the installer may replace: it
// is opened for writing (and not changed), so that a read-only file or one
// in use is reported now, as creating it afresh would report it, before
// anything is written.
static BOOL CheckReplaceable(HWND owner, const COPYPATHS FAR* paths) {
  unsigned attr;
  if (_dos_getfileattr(paths->dest, &attr) != 0) return TRUE;
  OFSTRUCT of;
  HFILE file;
  while ((file = OpenFile(paths->dest, &of, OF_WRITE)) == HFILE_ERROR)
    if (ReportInstallDiskError(owner, InstallInfo.DestDir, paths->name)) return FALSE;
  _lclose(file);
  return TRUE;
}

// The finished work file takes the listed name. An earlier version is first
// moved aside and put back if the new file cannot take its name; it is
// removed only once the new file is in place. (The earlier version may be
// the source itself, when the distribution is installed into its own
// directory: it has been read to its end by now.)
static BOOL PutInPlace(HWND owner, const COPYPATHS FAR* paths) {
  char szOld[PATH_BUFFER];
  unsigned attr;
  BOOL replacing = _dos_getfileattr(paths->dest, &attr) == 0;
  if (replacing) {
    if (!MakeWorkName(szOld, "OLD")) {
      ShowCopyMessage(owner, IDS_LZNOROOM, paths->dest);
      return FALSE;
    }
    while (_rename(paths->dest, szOld) != 0)
      if (ReportInstallDiskError(owner, InstallInfo.DestDir, paths->name)) return FALSE;
  }
  while (_rename(paths->work, paths->dest) != 0)
    if (ReportInstallDiskError(owner, InstallInfo.DestDir, paths->name)) {
      if (replacing) _rename(szOld, paths->dest);
      return FALSE;
    }
  SetHostWorkFile(paths->work, FALSE);
  if (replacing) RemoveWorkFile(szOld);
  return TRUE;
}

// Expands the source into the work file and stamps it; FILE_DONE when the
// work file is whole and carries the source's date and time.
static WORD FillWorkFile(HWND owner, const COPYPATHS FAR* paths, LONG FAR* bytes) {
  OFSTRUCT ofSource, ofDest;
  char szCompressed[13];
  lstrcpyn(szCompressed, paths->name, sizeof(szCompressed));
  MakeCompressedName(szCompressed);

  HFILE source;
  while ((source = OpenFile(paths->source, &ofSource, OF_READ)) == HFILE_ERROR)
    if (ReportInstallDiskError(owner, InstallInfo.SourceDir, szCompressed)) return FILE_FAILED;
  HFILE dest;
  while ((dest = LZOpenFile(paths->work, &ofDest, OF_CREATE)) < 0)
    if (ReportInstallDiskError(owner, InstallInfo.DestDir, paths->name)) {
      _lclose(source);
      return FILE_FAILED;
    }
  SetHostWorkFile(paths->work, TRUE);

  HFILE expand = LZInit(source);
  if (expand < 0) {
    ShowCopyMessage(owner, IDS_LZINITFAILED, paths->name);
    LZClose(source);
    LZClose(dest);
    return FILE_FAILED;
  }
  WORD result = TransferFile(owner, expand, dest, paths, bytes);
  // Closing the expansion handle closes the source file too.
  LZClose(expand);
  LZClose(dest);
  if (result != FILE_DONE) return result;

  // The date and time go on only once every byte is there.
  if (!CopyFileTime(owner, paths->source, paths->work, szCompressed)) return FILE_FAILED;
  if (IsProgramName(paths->name)) SetHostExecutable(paths->work);
  return CopyStopped ? FILE_STOPPED : FILE_DONE;
}

// Copies file `index` through a work file beside its destination, which
// takes the listed name only once it is whole and stamped: a failure, a
// Cancel or a signal leaves no part of a file under a real name, and an
// earlier version of it stays as it was.
static WORD CopyThroughWorkFile(HWND owner, int index, LONG FAR* bytes) {
  COPYPATHS paths;
  paths.name = InstallInfo.FileNames[index];
  paths.size = InstallInfo.FileSizes[index];
  JoinPath(paths.source, InstallInfo.SourceDir, paths.name);
  MakeCompressedName(paths.source);
  JoinPath(paths.dest, InstallInfo.DestDir, paths.name);
  SetDlgItemText(owner, IDC_CP_FILE, paths.name);
  DispatchPendingMessages();
  if (CopyStopped) return FILE_STOPPED;

  if (!CheckReplaceable(owner, &paths)) return FILE_FAILED;
  if (!MakeWorkName(paths.work, "TMP")) {
    ShowCopyMessage(owner, IDS_LZNOROOM, paths.dest);
    return FILE_FAILED;
  }
  WORD result = FillWorkFile(owner, &paths, bytes);
  if (result == FILE_DONE && !PutInPlace(owner, &paths)) result = FILE_FAILED;
  if (result != FILE_DONE) RemoveWorkFile(paths.work);
  return result;
}

WORD CopyInstallFile(HWND owner, int index, LONG FAR* bytes) {
  return CopyThroughWorkFile(owner, index, bytes) == FILE_DONE;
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
// boundary after Cancel (also when Cancel came during the last file), with
// COPY_FAILED when a file fails, and with COPY_STOPPED at once on a close
// request.
// After the last file the bar shows 100 % for two seconds.
static void CopyAllFiles(HWND hDlg) {
  Copying = 1;
  RemoveStaleWorkFiles();
  ShowPercentage(hDlg, 0);
  WORD result = FILE_DONE;
  for (int i = 0; i < InstallInfo.NumSourceFiles && result == FILE_DONE && !CopyCancelled; i++) {
    result = CopyThroughWorkFile(hDlg, i, &BytesCopied);
    if (result == FILE_DONE) RecordFile(i);
  }
  Copying = 0;
  if (CopyStopped || result == FILE_STOPPED) {
    EndDialog(hDlg, COPY_STOPPED);
  } else if (result == FILE_FAILED) {
    EndDialog(hDlg, COPY_FAILED);
  } else if (CopyCancelled) {
    EndDialog(hDlg, IDCANCEL);
  } else {
    ShowPercentage(hDlg, 100);
    DispatchPendingMessages();
    SetTimer(hDlg, COPY_TIMER, 2000, NULL);
  }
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
      CopyCancelled = CopyStopped = Copying = 0;
      TimerCount = 0;
      WorkSeed = (WORD)GetTickCount();
      PlaceCopyDialog(hDlg);
      SetTimer(hDlg, COPY_TIMER, 1000, NULL);
      return TRUE;
    case WM_TIMER:
      KillTimer(hDlg, COPY_TIMER);
      PostMessage(hDlg, WM_COMMAND, TimerCount == 0 ? IDM_STEP_START : IDOK, 0);
      TimerCount++;
      return TRUE;
    case WM_SYSCOMMAND:
      // The panel has no Close of its own: this is the host asking the
      // program to end (a signal, the host window closed). The copy stops
      // after the block it is writing; outside the copy, at once.
      if ((wParam & 0xFFF0) != SC_CLOSE) break;
      CopyStopped = CopyCancelled = 1;
      if (!Copying) {
        KillTimer(hDlg, COPY_TIMER);
        EndDialog(hDlg, COPY_STOPPED);
      }
      return TRUE;
    case WM_COMMAND:
      switch (wParam) {
        case IDM_STEP_START: CopyAllFiles(hDlg); return TRUE;
        case IDOK:
          // Cancel during the two seconds at 100 % still stops the install
          // before its icon and association are made.
          EndDialog(hDlg, CopyCancelled ? IDCANCEL : IDOK);
          return TRUE;
        case IDCANCEL: CopyCancelled = 1; return TRUE;
      }
      break;
  }
  return FALSE;
}
