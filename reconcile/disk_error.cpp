// Turning a failed disk operation into a message.
#include "disk_error.h"

#include <dos.h>

#include "engine_ids.h"
#include "paths.h"
#include "text_resources.h"

namespace {

// How a code is reported: its message and buttons, and the result a Cancel
// or OK gives. A message of 0 shows nothing.
enum TextKind { TEXT_NONE, TEXT_DIR, TEXT_DRIVE, TEXT_FILE_DIR, TEXT_DRIVE_FILE };
// With a message of 0 no button is pressed, and the result is returned at once.
struct ErrorRow {
  WORD code;
  WORD message;
  TextKind texts;
  WORD style;
  WORD result;  // after OK or Cancel
};

// Each code has one row, so the order of the rows does not matter. Several drive faults share one
// message and one result: Cancel after DOSERR_SEEK, for example, gives the caller DOSERR_DATA.
const ErrorRow kErrors[] = {
    {DOSERR_FILENOTFOUND, IDS_DISKFULL, TEXT_DIR, MB_OK, DOSERR_FILENOTFOUND},
    {DOSERR_PATHNOTFOUND, 0, TEXT_NONE, MB_OK, 0},
    {DOSERR_TOOMANYOPEN, IDS_TOOMANYOPEN, TEXT_NONE, MB_OK, DOSERR_TOOMANYOPEN},
    {DOSERR_ACCESSDENIED, IDS_ACCESSDENIED, TEXT_FILE_DIR, MB_OK, DOSERR_ACCESSDENIED},
    {DOSERR_INVALIDDRIVE, IDS_NODRIVE, TEXT_DRIVE, MB_OK, DOSERR_INVALIDDRIVE},
    {DOSERR_NOMOREFILES, 0, TEXT_NONE, MB_OK, 0},
    {DOSERR_WRITEPROTECT, IDS_WRITEPROTECT, TEXT_DRIVE, MB_RETRYCANCEL, DOSERR_WRITEPROTECT},
    {DOSERR_NOTREADY, IDS_NODISK, TEXT_DRIVE, MB_RETRYCANCEL, DOSERR_NOTREADY},
    {DOSERR_DATA, IDS_NOACCESSDRIVE, TEXT_DRIVE, MB_RETRYCANCEL, DOSERR_DATA},
    {DOSERR_SEEK, IDS_NOACCESSDRIVE, TEXT_DRIVE, MB_RETRYCANCEL, DOSERR_DATA},
    {DOSERR_UNKNOWNMEDIA, IDS_NOACCESSDRIVE, TEXT_DRIVE, MB_RETRYCANCEL, DOSERR_DATA},
    {DOSERR_SECTORNOTFOUND, IDS_NOACCESSDRIVE, TEXT_DRIVE, MB_RETRYCANCEL, DOSERR_DATA},
    {DOSERR_WRITEFAULT, IDS_NOACCESSDRIVE, TEXT_DRIVE, MB_RETRYCANCEL, DOSERR_DATA},
    {DOSERR_READFAULT, IDS_NOACCESSDRIVE, TEXT_DRIVE, MB_RETRYCANCEL, DOSERR_DATA},
    {DOSERR_GENFAILURE, IDS_NOACCESSDRIVE, TEXT_DRIVE, MB_RETRYCANCEL, DOSERR_DATA},
    {DOSERR_FAILI24, IDS_NOACCESSDRIVE, TEXT_DRIVE, MB_RETRYCANCEL, DOSERR_DATA},
    {DOSERR_SHARING, IDS_SHARING, TEXT_DRIVE_FILE, MB_OK, DOSERR_SHARING},
    {DOSERR_CANNOTMAKE, IDS_NOMAKEDIR, TEXT_DRIVE, MB_OK, DOSERR_CANNOTMAKE},
};

// Returns 0 for a code without a row, so callers test the pointer before using it.
const ErrorRow* FindError(WORD code) {
  for (const ErrorRow& row : kErrors)
    if (row.code == code) return &row;
  return 0;
}

// These are the codes for which ReportDiskCode returns 0 without asking the user. The list must
// agree with the table: a new row with message 0 and result 0 belongs here too, or
// ReportRepeatedError would let its operation repeat endlessly.
BOOL IsSilent(WORD code) { return code == DOSERR_NONE || code == DOSERR_PATHNOTFOUND || code == DOSERR_NOMOREFILES; }

// DOS keeps the extended error of the latest failed call, so this has to run before other DOS
// calls can replace it.
WORD LastDosError(void) { return (WORD)dosexterr(0); }

}  // namespace

WORD ReportDiskCode(HWND owner, WORD code, WORD drive, LPCSTR directory, LPCSTR file) {
  if (code == DOSERR_NONE) return 0;
  const ErrorRow* row = FindError(code);
  // A code outside the table is handed back unchanged and no box appears.
  if (!row) return code;
  if (!row->message) return row->result;

  // The message box shortens and upper-cases its texts in place, so it
  // gets copies: the caller's paths stay as they were.
  char szDrive[PATH_BUFFER] = {(char)('A' + drive), 0};
  char szDir[PATH_BUFFER], szFile[PATH_BUFFER];
  // Both start empty because some text kinds fill only one of them, or neither.
  char szFirst[PATH_BUFFER] = "", szSecond[PATH_BUFFER] = "";
  // A null directory or file becomes an empty text, and a longer one is cut to PATH_BUFFER - 1
  // characters, so the unbounded copies below fit.
  lstrcpyn(szDir, directory ? directory : "", PATH_BUFFER);
  lstrcpyn(szFile, file ? file : "", PATH_BUFFER);
  switch (row->texts) {
    case TEXT_NONE: break;
    case TEXT_DIR: lstrcpy(szFirst, szDir); break;
    case TEXT_DRIVE: lstrcpy(szFirst, szDrive); break;
    case TEXT_FILE_DIR:
      lstrcpy(szFirst, szFile);
      lstrcpy(szSecond, szDir);
      break;
    case TEXT_DRIVE_FILE:
      lstrcpy(szFirst, szDrive);
      lstrcpy(szSecond, szFile);
      break;
  }
  int button = MessageBoxFmt(owner, row->message, szFirst, szSecond, 1, row->style);
  // Only Retry turns a reported error into 0.
  if (row->style == MB_RETRYCANCEL && button == IDRETRY) return 0;
  return row->result;
}

WORD ReportDiskError(HWND owner, WORD drive, LPCSTR directory, LPCSTR file) {
  return ReportDiskCode(owner, LastDosError(), drive, directory, file);
}

WORD ReportRepeatedError(HWND owner, WORD drive, LPCSTR directory, LPCSTR file) {
  // The code is read once, so the test and the report see the same error.
  WORD code = LastDosError();
  if (IsSilent(code)) return DOSERR_PATHNOTFOUND;
  return ReportDiskCode(owner, code, drive, directory, file);
}
