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
  WORD code;     // DOS extended error code
  WORD message;  // 0: no message
  TextKind texts;
  WORD style;    // MB_OK or MB_RETRYCANCEL
  WORD result;   // after OK or Cancel
};

const ErrorRow kErrors[] = {
    {2, IDS_NOFILE, TEXT_FILE_DRIVE, MB_OK, 2},           // file not found
    {3, IDS_NODIR, TEXT_DIR, MB_OK, 2},                   // path not found
    {4, IDS_TOOMANYOPEN, TEXT_NONE, MB_OK, 2},            // too many open files
    {5, IDS_ACCESSDENIED, TEXT_FILE_DIR, MB_OK, 1},       // access denied
    {15, IDS_NODRIVE, TEXT_DRIVE, MB_OK, 2},              // invalid drive
    {18, 0, TEXT_NONE, MB_OK, 0},                         // no more files
    {19, IDS_WRITEPROTECT, TEXT_DRIVE, MB_RETRYCANCEL, 2},  // write-protected disk
    {21, IDS_NODISK, TEXT_DRIVE, MB_RETRYCANCEL, 2},        // drive not ready
    {23, IDS_NOACCESSDRIVE, TEXT_DRIVE, MB_RETRYCANCEL, 2},  // data error
    {25, IDS_NOACCESSDRIVE, TEXT_DRIVE, MB_RETRYCANCEL, 2},  // seek error
    {26, IDS_NOACCESSDRIVE, TEXT_DRIVE, MB_RETRYCANCEL, 2},  // unknown media
    {27, IDS_NOACCESSDRIVE, TEXT_DRIVE, MB_RETRYCANCEL, 2},  // sector not found
    {29, IDS_NOACCESSDRIVE, TEXT_DRIVE, MB_RETRYCANCEL, 2},  // write fault
    {30, IDS_NOACCESSDRIVE, TEXT_DRIVE, MB_RETRYCANCEL, 2},  // read fault
    {31, IDS_NOACCESSDRIVE, TEXT_DRIVE, MB_RETRYCANCEL, 2},  // general failure
    {32, IDS_SHARING, TEXT_DRIVE, MB_OK, 2},              // sharing violation
    {82, IDS_NOMAKEDIR, TEXT_DRIVE, MB_OK, 2},            // cannot make directory entry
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
    if (r.code == code) row = &r;
  if (!row) return 2;
  if (!row->message) return row->result;

  // The message box shortens its texts in place: it gets copies, so the
  // caller's paths stay as they were. Buffers hold 80 bytes, since a
  // shortened path can be a little longer than before.
  char szDrive[80] = {directory && *directory ? directory[0] : '\0', ':', 0};
  char szFirst[80] = "", szSecond[80] = "";
  switch (row->texts) {
    case TEXT_NONE:
      break;
    case TEXT_DIR:
      lstrcpyn(szFirst, directory ? directory : "", sizeof(szFirst));
      break;
    case TEXT_DRIVE:
      lstrcpy(szFirst, szDrive);
      break;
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
