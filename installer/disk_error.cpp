// Turning a failed disk operation into one of the installer's messages.
#include "disk_error.h"

#include <dos.h>

#include "setlark.h"
#include "setlark_ids.h"
#include "text_resources.h"

namespace {

// Which texts fill a message's placeholders.
enum TextKind { TEXT_NONE, TEXT_DIR, TEXT_DRIVE, TEXT_FILE_DIR, TEXT_FILE_DRIVE };
struct ErrorRow {
  WORD code;     // DOS extended error code (any other: no message, result 2)
  WORD message;  // 0: no message
  TextKind texts;
  WORD style;   // MB_OK or MB_RETRYCANCEL
  WORD result;  // after OK or Cancel
};

const ErrorRow kErrors[] = {
    {DOSERR_FILENOTFOUND, IDS_NOFILE, TEXT_FILE_DRIVE, MB_OK, 2},
    {DOSERR_PATHNOTFOUND, IDS_NODIR, TEXT_DIR, MB_OK, 2},
    {DOSERR_TOOMANYOPEN, IDS_TOOMANYOPEN, TEXT_NONE, MB_OK, 2},
    {DOSERR_ACCESSDENIED, IDS_ACCESSDENIED, TEXT_FILE_DIR, MB_OK, 1},
    {DOSERR_INVALIDDRIVE, IDS_NODRIVE, TEXT_DRIVE, MB_OK, 2},
    {DOSERR_NOMOREFILES, 0, TEXT_NONE, MB_OK, 0},
    {DOSERR_WRITEPROTECT, IDS_WRITEPROTECT, TEXT_DRIVE, MB_RETRYCANCEL, 2},
    {DOSERR_NOTREADY, IDS_NODISK, TEXT_DRIVE, MB_RETRYCANCEL, 2},
    {DOSERR_DATA, IDS_NOACCESSDRIVE, TEXT_DRIVE, MB_RETRYCANCEL, 2},
    {DOSERR_SEEK, IDS_NOACCESSDRIVE, TEXT_DRIVE, MB_RETRYCANCEL, 2},
    {DOSERR_UNKNOWNMEDIA, IDS_NOACCESSDRIVE, TEXT_DRIVE, MB_RETRYCANCEL, 2},
    {DOSERR_SECTORNOTFOUND, IDS_NOACCESSDRIVE, TEXT_DRIVE, MB_RETRYCANCEL, 2},
    {DOSERR_WRITEFAULT, IDS_NOACCESSDRIVE, TEXT_DRIVE, MB_RETRYCANCEL, 2},
    {DOSERR_READFAULT, IDS_NOACCESSDRIVE, TEXT_DRIVE, MB_RETRYCANCEL, 2},
    {DOSERR_GENFAILURE, IDS_NOACCESSDRIVE, TEXT_DRIVE, MB_RETRYCANCEL, 2},
    {DOSERR_SHARING, IDS_SHARING, TEXT_DRIVE, MB_OK, 2},
    {DOSERR_CANNOTMAKE, IDS_NOMAKEDIR, TEXT_DRIVE, MB_OK, 2},
};

}  // namespace

WORD ExtendedError(WORD FAR* code) {
  *code = (WORD)dosexterr(0);
  return *code != 0;
}

WORD ReportInstallDiskError(HWND owner, LPCSTR directory, LPCSTR file) {
  WORD code;
  if (!ExtendedError(&code)) return 0;
  const ErrorRow* row = 0;
  for (const ErrorRow& r : kErrors)
    if (r.code == code) {
      row = &r;
      break;
    }
  if (!row) return 2;
  if (!row->message) return row->result;

  // The message box shortens its texts in place: it gets copies, so the
  // caller's paths stay as they were. Buffers hold 80 bytes, since a
  // shortened path can be a little longer than before.
  char szDrive[80] = {directory && *directory ? directory[0] : '\0', ':', 0};
  char szFirst[80] = "", szSecond[80] = "";
  switch (row->texts) {
    case TEXT_NONE: break;
    case TEXT_DIR: lstrcpyn(szFirst, directory ? directory : "", sizeof(szFirst)); break;
    case TEXT_DRIVE: lstrcpy(szFirst, szDrive); break;
    case TEXT_FILE_DIR:
      lstrcpyn(szFirst, file ? file : "", sizeof(szFirst));
      lstrcpyn(szSecond, directory ? directory : "", sizeof(szSecond));
      break;
    case TEXT_FILE_DRIVE:
      lstrcpyn(szFirst, file ? file : "", sizeof(szFirst));
      lstrcpy(szSecond, szDrive);
      break;
  }
  int button = MessageBoxFmt(owner, row->message, szFirst, szSecond, row->style);
  if (row->style == MB_RETRYCANCEL && button == IDRETRY) return 0;
  return row->result;
}
