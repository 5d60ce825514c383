// OpenFile and the _l file functions over the DOS services, the Windows and
// system directories, drive types and temporary file names.
#include <dos.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "base/clock.h"
#include "base/trace.h"
#include "dos/fs.h"
#include "dos/services.h"

namespace {

const char kWindowsDir[] = "C:\\WINDOWS";
const char kSystemDir[] = "C:\\WINDOWS\\SYSTEM";

// True for files only; a directory of that name does not count.
bool Exists(const std::string& path) {
  unsigned attr = 0;
  int saved = w16::dos::LastError();
  bool ok = _dos_getfileattr(path.c_str(), &attr) == 0 && !(attr & _A_SUBDIR);
  w16::dos::SetLastError(saved);  // looking along the search path is not a failure
  return ok;
}

// A drive alone is enough to make a name not bare: "C:A.TXT" is not searched for.
bool IsBareName(const std::string& name) { return name.find_first_of("\\/:") == std::string::npos; }

// Where OpenFile finds a bare name: the current directory, the Windows
// directory, the system directory, the program's directory.
std::string SearchFile(const std::string& name) {
  // When nothing is found the name comes back unchanged, which OpenFile takes as "keep the path
  // already resolved".
  if (Exists(name)) return name;
  char module[144];
  GetModuleFileName(0, module, sizeof module);
  std::string programDir = module;
  size_t slash = programDir.rfind('\\');
  programDir = slash == std::string::npos ? std::string() : programDir.substr(0, slash);
  for (const std::string& dir : {std::string(kWindowsDir), std::string(kSystemDir), programDir}) {
    // Without this test an empty directory would give "\NAME", a file in the root of the current
    // drive.
    if (dir.empty()) continue;
    std::string candidate = dir + "\\" + name;
    if (Exists(candidate)) return candidate;
  }
  return name;
}

// On success returns the length without the NUL, otherwise the size needed with it, leaving the
// buffer alone. "C:\WINDOWS" has 10 characters: size 11 copies it and returns 10, size 10 returns
// 11.
UINT CopyDir(const char* text, LPSTR out, UINT size) {
  UINT len = (UINT)std::strlen(text);
  if (!out || size <= len) return len + 1;
  std::memcpy(out, text, len + 1);
  return len;
}

}  // namespace

HFILE WINAPI OpenFile(LPCSTR lpszFileName, OFSTRUCT* of, UINT fuMode) {
  if (!of) return HFILE_ERROR;
  // The date and time stamp left in the structure by an earlier open, against which OF_VERIFY
  // checks the file.
  BYTE oldStamp[4];
  std::memcpy(oldStamp, of->reserved, 4);
  // OF_REOPEN takes the name from the structure and ignores lpszFileName. It is copied because
  // szPathName is rewritten below, and strnlen stops at the field's end if there is no NUL.
  std::string name = (fuMode & OF_REOPEN) ? std::string(of->szPathName, strnlen(of->szPathName, OFS_MAXPATHNAME))
                                          : std::string(lpszFileName ? lpszFileName : "");
  of->cBytes = (BYTE)sizeof(OFSTRUCT);
  of->nErrCode = 0;
  if (fuMode & (OF_PROMPT | OF_CANCEL))
    W16_FIXME("OpenFile", "OF_PROMPT and OF_CANCEL: no dialog box asks for the file");
  // Every failure from here on goes through this, so nErrCode and the DOS last error agree.
  auto fail = [&](unsigned code) {
    of->nErrCode = (UINT)code;
    w16::dos::SetLastError((int)code);
    return HFILE_ERROR;
  };
  w16::dos::Path p;
  if (int rc = w16::dos::Resolve(name.c_str(), p)) return fail((unsigned)rc);
  // A bare name is looked for along the search path; the path resolved
  // here is the one every later step uses.
  if (IsBareName(name) && !(fuMode & (OF_CREATE | OF_PARSE | OF_DELETE))) {
    std::string found = SearchFile(name);
    w16::dos::Path there;
    if (found != name && w16::dos::Resolve(found.c_str(), there) == 0) p = there;
  }
  std::string full = w16::dos::Upper(w16::dos::PathText(p));
  // Leaves room for the NUL that strcpy adds; a longer path would overrun szPathName.
  if (full.size() >= OFS_MAXPATHNAME) return fail(3);
  std::strcpy(of->szPathName, full.c_str());
  of->fFixedDisk = w16::dos::DriveKind(p.drive) == DRIVE_FIXED;
  // OF_PARSE ends here with the path and drive kind filled in and no file opened; the 0 is not a
  // handle.
  if (fuMode & OF_PARSE) return 0;
  if (fuMode & OF_DELETE) {
    if (_unlink(full.c_str()) != 0) return fail((unsigned)w16::dos::LastError());
    return 1;
  }
  int h = -1;
  bool create = (fuMode & OF_CREATE) != 0;
  w16::dos::OpenRequest req;
  // A created file is opened for reading and writing whatever access the mode asks for; otherwise
  // the low two bits decide.
  req.access = create ? 2 : (int)(fuMode & 0x03);
  req.share = (int)(fuMode & 0x70);
  if (create) req.disposition = w16::dos::Disposition::CreateAlways;
  req.probe = (fuMode & OF_EXIST) != 0;
  unsigned rc = w16::dos::OpenHandle(create ? w16::dos::Op::Create : w16::dos::Op::Open, full.c_str(), req, &h, &p);
  if (rc) return fail(rc);
  unsigned date = 0, time = 0;
  _dos_getftime(h, &date, &time);
  // Date first, then time, each low byte first: a date of 0x1A2B is stored as 2B 1A.
  BYTE stamp[4] = {(BYTE)(date & 0xFF), (BYTE)(date >> 8), (BYTE)(time & 0xFF), (BYTE)(time >> 8)};
  // A changed file is closed again and reported as error 2, and the structure keeps its old stamp.
  if ((fuMode & OF_VERIFY) && std::memcmp(stamp, oldStamp, 4) != 0) {
    _dos_close(h);
    return fail(2);
  }
  std::memcpy(of->reserved, stamp, 4);
  if (fuMode & OF_EXIST) {
    _dos_close(h);  // a test only: the file is closed again at once
    // This number no longer names an open file; it only tells the caller that the open succeeded.
    return h;
  }
  return h;
}

HFILE WINAPI _lopen(LPCSTR lpszFileName, int fnOpenMode) {
  int h = -1;
  // The mask keeps the access bits (0x03) and the sharing bits (0x70) and drops the rest of the
  // mode.
  if (_dos_open(lpszFileName, (unsigned)fnOpenMode & 0x73, &h)) return HFILE_ERROR;
  return h;
}

HFILE WINAPI _lcreat(LPCSTR lpszFileName, int fnAttribute) {
  int h = -1;
  if (_dos_creat(lpszFileName, (unsigned)fnAttribute & (_A_RDONLY | _A_HIDDEN | _A_SYSTEM), &h)) return HFILE_ERROR;
  return h;
}

UINT WINAPI _lread(HFILE hf, void* hpvBuffer, UINT cbBuffer) {
  unsigned got = 0;
  // Failure reaches the caller as 0xFFFF, so compare with (UINT)HFILE_ERROR, not with the int -1.
  if (_dos_read(hf, hpvBuffer, cbBuffer, &got)) return (UINT)HFILE_ERROR;
  return (UINT)got;
}

UINT WINAPI _lwrite(HFILE hf, const void* hpvBuffer, UINT cbBuffer) {
  unsigned put = 0;
  if (_dos_write(hf, hpvBuffer, cbBuffer, &put)) return (UINT)HFILE_ERROR;
  return (UINT)put;
}

long WINAPI _hread(HFILE hf, void* hpvBuffer, long cbBuffer) {
  // A negative count would turn into a huge one in the cast to unsigned below.
  if (cbBuffer < 0) return HFILE_ERROR;
  unsigned got = 0;
  if (_dos_read(hf, hpvBuffer, (unsigned)cbBuffer, &got)) return HFILE_ERROR;
  return (long)got;
}

long WINAPI _hwrite(HFILE hf, const void* hpvBuffer, long cbBuffer) {
  if (cbBuffer < 0) return HFILE_ERROR;
  unsigned put = 0;
  if (_dos_write(hf, hpvBuffer, (unsigned)cbBuffer, &put)) return HFILE_ERROR;
  return (long)put;
}

LONG WINAPI _llseek(HFILE hf, LONG lOffset, int nOrigin) {
  long pos = _dos_seek(hf, lOffset, nOrigin);
  // LONG has 32 bits, so a position above 0x7FFFFFFF would come out negative; it is reported as an
  // error instead.
  if (pos < 0 || pos > 0x7FFFFFFFL) return HFILE_ERROR;
  return (LONG)pos;
}

HFILE WINAPI _lclose(HFILE hf) { return _dos_close(hf) ? HFILE_ERROR : 0; }

UINT WINAPI GetWindowsDirectory(LPSTR lpszSysPath, UINT cbSysPath) {
  return CopyDir(kWindowsDir, lpszSysPath, cbSysPath);
}

UINT WINAPI GetSystemDirectory(LPSTR lpszSysPath, UINT cbSysPath) {
  return CopyDir(kSystemDir, lpszSysPath, cbSysPath);
}

UINT WINAPI GetDriveType(int nDrive) { return (UINT)w16::dos::DriveKind(nDrive); }

// A non-zero uUnique only builds a name, without creating or checking a file: prefix "abcd" with
// 0x1F gives "C:\WINDOWS\~ABC001F.TMP". With 0 a free number is searched for and an empty file is
// left behind to hold the name.
UINT WINAPI GetTempFileName(BYTE bDriveLetter, LPCSTR lpszPrefixString, UINT uUnique, LPSTR lpszTempFileName) {
  if (!lpszTempFileName) return 0;
  std::string dir = kWindowsDir;
  // The low seven bits are the drive letter, used only with this flag; the file then goes in that
  // drive's root, otherwise in the Windows directory.
  if (bDriveLetter & TF_FORCEDRIVE) {
    char letter = (char)w16::dos::UpperChar((unsigned char)(bDriveLetter & 0x7F));
    if (letter < 'A' || letter > 'Z') return 0;
    dir = std::string(1, letter) + ":";
  }
  std::string prefix = w16::dos::Upper(lpszPrefixString ? std::string(lpszPrefixString).substr(0, 3) : "");
  auto form = [&](unsigned n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04X.TMP", n & 0xFFFF);
    return dir + "\\~" + prefix + buf;
  };
  std::string path;
  if (uUnique != 0) {
    path = form(uUnique);
  } else {
    // Setting the lowest bit keeps the start from being 0, which is the result for failure.
    unsigned start = (w16::clock::TickCount() & 0xFFFF) | 1;
    unsigned n = start;
    for (;;) {
      path = form(n);
      int h = -1;
      unsigned rc = _dos_creatnew(path.c_str(), _A_NORMAL, &h);
      if (rc == 0) {
        _dos_close(h);
        uUnique = (UINT)n;
        break;
      }
      n = (n + 1) & 0xFFFF;
      // Error 80 means the name is taken and the next number is worth trying; any other error,
      // such as a missing directory, would only repeat.
      if (rc != 80 || n == start) return 0;
      if (n == 0) n = 1;
    }
  }
  std::string full = w16::dos::FullPath(path);
  if (full.empty()) return 0;
  // The caller's buffer must hold 144 bytes even for a short path, since strncpy fills the rest
  // with zeros.
  std::strncpy(lpszTempFileName, full.c_str(), 143);
  lpszTempFileName[143] = '\0';
  return uUnique;
}
