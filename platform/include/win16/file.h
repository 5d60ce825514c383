// Files by handle (OpenFile and the _l functions), the Windows and system
// directories, drive types and temporary file names.
#pragma once
#include "win16/types.h"

#define OFS_MAXPATHNAME 128

typedef struct tagOFSTRUCT {
  BYTE cBytes;                       // size of the structure
  BYTE fFixedDisk;                   // non-zero when the file is on a fixed disk
  UINT nErrCode;                     // DOS error code of a failure
  BYTE reserved[4];                  // the file's DOS date and time (low word date, high word time)
  char szPathName[OFS_MAXPATHNAME];  // full path of the file, upper case
} OFSTRUCT, *LPOFSTRUCT, *POFSTRUCT, NEAR* NPOFSTRUCT;

#define OF_READ 0x0000
#define OF_WRITE 0x0001
#define OF_READWRITE 0x0002
#define OF_SHARE_COMPAT 0x0000
#define OF_SHARE_EXCLUSIVE 0x0010
#define OF_SHARE_DENY_WRITE 0x0020
#define OF_SHARE_DENY_READ 0x0030
#define OF_SHARE_DENY_NONE 0x0040
#define OF_PARSE 0x0100
#define OF_DELETE 0x0200
#define OF_VERIFY 0x0400
#define OF_CANCEL 0x0800
#define OF_CREATE 0x1000
#define OF_PROMPT 0x2000
#define OF_EXIST 0x4000
#define OF_REOPEN 0x8000

// Opens, creates, deletes or tests a file and fills the OFSTRUCT. A bare
// name that is not in the current directory is also looked for in the
// Windows directory, the system directory and the program's directory
// (unless OF_CREATE). Returns the handle, a non-negative value for OF_EXIST,
// OF_DELETE and OF_PARSE, or HFILE_ERROR with nErrCode set.
HFILE WINAPI OpenFile(LPCSTR lpszFileName, OFSTRUCT* lpOpenBuff, UINT fuMode);

#define READ 0
#define WRITE 1
#define READ_WRITE 2

HFILE WINAPI _lopen(LPCSTR lpszFileName, int fnOpenMode);
// attr: 0 normal, 1 read-only, 2 hidden, 3 system. Creates or truncates the
// file and opens it for reading and writing.
HFILE WINAPI _lcreat(LPCSTR lpszFileName, int fnAttribute);
// Byte counts, or HFILE_ERROR as UINT (0xFFFF). _lwrite of 0 bytes cuts the
// file at the current position; a full disk writes fewer bytes.
UINT WINAPI _lread(HFILE hf, void* hpvBuffer, UINT cbBuffer);
UINT WINAPI _lwrite(HFILE hf, const void* hpvBuffer, UINT cbBuffer);
long WINAPI _hread(HFILE hf, void* hpvBuffer, long cbBuffer);
long WINAPI _hwrite(HFILE hf, const void* hpvBuffer, long cbBuffer);
// origin 0 start, 1 current position, 2 end; the new position or HFILE_ERROR.
LONG WINAPI _llseek(HFILE hf, LONG lOffset, int nOrigin);
HFILE WINAPI _lclose(HFILE hf);

// "C:\WINDOWS" and "C:\WINDOWS\SYSTEM". The length copied, or the size
// needed (with the terminating zero) when the buffer is too small.
UINT WINAPI GetWindowsDirectory(LPSTR lpszSysPath, UINT cbSysPath);
UINT WINAPI GetSystemDirectory(LPSTR lpszSysPath, UINT cbSysPath);

#define DRIVE_REMOVABLE 2
#define DRIVE_FIXED 3
#define DRIVE_REMOTE 4
// drive 0-based; 0 when the letter is not mapped. A drive whose host
// directory is missing counts as removable (a floppy drive without a disk).
UINT WINAPI GetDriveType(int nDrive);

#define TF_FORCEDRIVE 0x80
// Makes "~PRE" + 4 hex digits + ".TMP" in the Windows directory (or, with
// TF_FORCEDRIVE in bDriveLetter, the root of that drive). uUnique 0 creates
// a new empty file with a name not in use; otherwise the name is only formed.
// Returns the number used, 0 on failure. lpszTempFileName needs 144 bytes.
UINT WINAPI GetTempFileName(BYTE bDriveLetter, LPCSTR lpszPrefixString, UINT uUnique, LPSTR lpszTempFileName);
