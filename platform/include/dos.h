// The DOS run-time services of the platform: directory listings, drives and
// current directories, files by handle, attributes, date-times, free space
// and the extended error code. Every failed service records its DOS extended
// error code, which dosexterr returns until the next failure.
//
// Handles returned here and the HFILE handles of OpenFile, _lopen and
// _lcreat come from one table; either family of calls works on either.
#pragma once
#include <stdint.h>

// DOS extended error codes: what dosexterr returns and the _dos_* services
// return on failure.
#define DOSERR_NONE 0
#define DOSERR_INVALIDFUNCTION 1
#define DOSERR_FILENOTFOUND 2
#define DOSERR_PATHNOTFOUND 3
#define DOSERR_TOOMANYOPEN 4
#define DOSERR_ACCESSDENIED 5
#define DOSERR_INVALIDHANDLE 6
#define DOSERR_INVALIDACCESS 12
#define DOSERR_INVALIDDRIVE 15
#define DOSERR_CURRENTDIR 16     // removing a current directory
#define DOSERR_NOTSAMEDEVICE 17  // renaming across drives
#define DOSERR_NOMOREFILES 18
#define DOSERR_WRITEPROTECT 19
#define DOSERR_NOTREADY 21
#define DOSERR_DATA 23  // data error (CRC)
#define DOSERR_SEEK 25
#define DOSERR_UNKNOWNMEDIA 26
#define DOSERR_SECTORNOTFOUND 27
#define DOSERR_WRITEFAULT 29
#define DOSERR_READFAULT 30
#define DOSERR_GENFAILURE 31
#define DOSERR_SHARING 32
#define DOSERR_LOCK 33
#define DOSERR_DISKFULL 39  // a handle write that could not store everything
#define DOSERR_FILEEXISTS 80
#define DOSERR_CANNOTMAKE 82  // no room for a directory entry
#define DOSERR_FAILI24 83     // the critical-error handler failed the call
#define DOSERR_INVALIDPARAMETER 87
#define DOSERR_NEGATIVESEEK 131

// File attribute bits.
#define _A_NORMAL 0x00
#define _A_RDONLY 0x01
#define _A_HIDDEN 0x02
#define _A_SYSTEM 0x04
#define _A_VOLID 0x08
#define _A_SUBDIR 0x10
#define _A_ARCH 0x20

// Access modes for _dos_open: O_RDONLY 0, O_WRONLY 1, O_RDWR 2 (the host's
// values are the same).
#include <fcntl.h>

// Share modes for _dos_open (combined with the access mode).
#define SH_COMPAT 0x00
#define SH_DENYRW 0x10
#define SH_DENYWR 0x20
#define SH_DENYRD 0x30
#define SH_DENYNO 0x40
#define SH_MASK 0x70  // the share bits of a mode

// Origins for _dos_seek.
#define DOS_SEEK_SET 0
#define DOS_SEEK_CUR 1
#define DOS_SEEK_END 2

struct find_t {
  char reserved[21];  // the state of the listing; do not change between calls
  char attrib;
  unsigned short wr_time;
  unsigned short wr_date;
  uint32_t size;
  char name[13];
};

// Lists the entries that match `path` (a path whose last part may hold the
// wildcards * and ?, matched as DOS does: "*.*" also matches names without an
// extension). attrib 0 lists ordinary files; _A_HIDDEN, _A_SYSTEM and
// _A_SUBDIR add those entries. Returns 0, or DOSERR_NOMOREFILES when nothing
// (more) matches, DOSERR_PATHNOTFOUND when the directory is missing,
// DOSERR_INVALIDDRIVE or DOSERR_NOTREADY for a bad drive.
unsigned _dos_findfirst(const char* path, unsigned attrib, struct find_t* f);
unsigned _dos_findnext(struct find_t* f);

int getdisk(void);       // current drive, 0-based (A = 0)
int setdisk(int drive);  // selects a drive (0-based) if it exists; returns the number of drives (26)
// The current directory of a drive (1-based, 0 = current) without the drive
// and the leading "\" ("" at the root) into dir (64 bytes). 0, or -1.
int getcurdir(int drive, char* dir);
// Changes the current directory of the path's drive (not the current
// drive). 0, or -1.
int _chdir(const char* path);
int _mkdir(const char* path);
int _rmdir(const char* path);
int _unlink(const char* path);
int _rename(const char* oldpath, const char* newpath);  // same drive only

struct dfree {
  unsigned df_avail;  // available clusters
  unsigned df_total;  // total clusters
  unsigned df_bsec;   // bytes per sector
  unsigned df_sclus;  // sectors per cluster; 0xFFFF on failure
};
void getdfree(unsigned char drive, struct dfree* d);  // drive 1-based, 0 = current

unsigned _dos_creat(const char* path, unsigned attrib, int* handle);     // create or truncate
unsigned _dos_creatnew(const char* path, unsigned attrib, int* handle);  // DOSERR_FILEEXISTS if it exists
unsigned _dos_open(const char* path, unsigned mode, int* handle);
unsigned _dos_read(int h, void* buf, unsigned n, unsigned* nread);
// A full disk stores fewer bytes than asked and reports no error. Writing 0
// bytes cuts the file at the current position.
unsigned _dos_write(int h, const void* buf, unsigned n, unsigned* nwritten);
unsigned _dos_close(int h);
long _dos_seek(int h, long offset, int origin);  // the new position, or -1
unsigned _dos_getftime(int h, unsigned* date, unsigned* time);
unsigned _dos_setftime(int h, unsigned date, unsigned time);
unsigned _dos_getfileattr(const char* path, unsigned* attr);
unsigned _dos_setfileattr(const char* path, unsigned attr);

struct DOSERROR {
  int exterror;
  char eclass;
  char action;
  char locus;
};
// The extended error code of the last failure (0 when none yet); fills e
// (with the classic class, action and locus) when it is not null.
int dosexterr(struct DOSERROR* e);

struct dosdate_t {
  unsigned char day, month;
  unsigned short year;
  unsigned char dayofweek;  // 0 = Sunday
};
struct dostime_t {
  unsigned char hour, minute, second, hsecond;
};
void _dos_getdate(struct dosdate_t* d);
void _dos_gettime(struct dostime_t* t);
