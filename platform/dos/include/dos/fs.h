// The file-system interface under the DOS services. The services resolve a
// DOS path (drive, current directory, "." and "..") into a Path and hand it
// to the backend of the context: the host backend (real directories) or the
// memory backend (tests). Backends return 0 or a DOS extended error code.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace w16::dos {

// The kinds of operation, for fault injection in the memory backend.
enum class Op {
  Open,
  Create,
  Read,
  Write,
  Seek,
  Close,
  Find,
  MkDir,
  RmDir,
  ChDir,
  GetCurDir,
  GetDfree,
  GetFTime,
  SetFTime,
  GetAttr,
  SetAttr,
  Delete,
  Rename
};

// A resolved absolute path: drive 0-25 and the components below its root,
// as the program wrote them (any case, no "." or "..").
struct Path {
  int drive = 0;
  std::vector<std::string> parts;
};
// "C:\DIR\FILE" as written; "C:\" for the root.
std::string PathText(const Path& p);

// One directory entry as the DOS services report it.
struct Entry {
  std::string name;  // the 8.3 name, upper case
  unsigned attrib = 0;
  uint16_t date = 0, time = 0;
  uint32_t size = 0;
};

struct DiskFree {
  unsigned avail = 0, total = 0, bytesPerSector = 0, sectorsPerCluster = 0;
};

enum class Disposition { OpenExisting, CreateAlways, CreateNew };

struct OpenRequest {
  int access = 0;  // 0 read, 1 write, 2 read and write
  int share = 0;   // SH_COMPAT, SH_DENYRW (exclusive), SH_DENYWR, SH_DENYRD, SH_DENYNO (dos.h)
  Disposition disposition = Disposition::OpenExisting;
  unsigned attrib = 0;  // for created files
  // Opened only to be closed again at once (OpenFile's OF_EXIST): nothing
  // else will see it open, so the host backend marks it for nobody.
  bool probe = false;
};

class File {
 public:
  virtual ~File() = default;
  virtual int Read(void* buf, unsigned n, unsigned& got) = 0;
  // Stores fewer bytes when the disk is full (no error); n == 0 cuts the
  // file at the current position.
  virtual int Write(const void* buf, unsigned n, unsigned& put) = 0;
  virtual int Seek(int64_t offset, int origin, int64_t& pos) = 0;
  virtual int GetTime(uint16_t& date, uint16_t& time) = 0;
  virtual int SetTime(uint16_t date, uint16_t time) = 0;
  virtual int Close() = 0;
  // Equal for two handles on the same file.
  virtual std::string Identity() const = 0;
  // The host permission bits (0777) the file had when it was opened; false
  // where files have none (the memory backend).
  virtual bool HostMode(unsigned& mode) {
    (void)mode;
    return false;
  }
  // Gives the file those bits where the host can keep them.
  virtual void SetHostMode(unsigned mode) { (void)mode; }
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual bool Mapped(int drive) = 0;
  // 0 when the drive can be used, else DOSERR_INVALIDDRIVE or DOSERR_NOTREADY.
  virtual int Ready(int drive) = 0;
  virtual bool Removable(int drive) = 0;
  // The entry a path names (a file or a directory; the root is a directory).
  virtual int Stat(const Path& path, Entry& out) = 0;
  // Every entry of a directory that has a valid 8.3 name, upper case,
  // without "." and "..", in a stable order.
  virtual int List(const Path& dir, std::vector<Entry>& out) = 0;
  virtual int Open(const Path& path, const OpenRequest& req, std::unique_ptr<File>& out) = 0;
  virtual int MakeDir(const Path& path) = 0;
  virtual int RemoveDir(const Path& path) = 0;
  virtual int Delete(const Path& path) = 0;
  virtual int Rename(const Path& from, const Path& to) = 0;
  // Renames `from` over an existing `to` in one step (same directory).
  virtual int Replace(const Path& from, const Path& to) = 0;
  // Equal to File::Identity of a handle on the same file; empty when the
  // path names no file.
  virtual std::string IdentityOf(const Path& path) = 0;
  virtual int SetAttr(const Path& path, unsigned attrib) = 0;
  // Gives the file the host's execute permission (SetHostExecutable); a
  // backend without host permissions accepts it and changes nothing.
  virtual int MakeExecutable(const Path& /*path*/) { return 0; }
  virtual int FreeSpace(int drive, DiskFree& out) = 0;
  // The host path of a DOS path (host backend only).
  virtual bool HostPath(const Path&, std::string&) { return false; }
  // The DOS path of a host path (host backend only).
  virtual bool DosPathOf(const std::string&, Path&) { return false; }
};

// Date-time packing.
inline uint16_t PackDate(int year, int month, int day) { return (uint16_t)(((year - 1980) << 9) | (month << 5) | day); }
inline uint16_t PackTime(int hour, int minute, int second) {
  return (uint16_t)((hour << 11) | (minute << 5) | (second / 2));
}
// Host time (seconds since 1970) to DOS local date-time, clamped to
// 1980-01-01 00:00:00 (packed as 0, 0 below it) .. 2107-12-31 23:59:58.
void HostTimeToDos(int64_t t, uint16_t& date, uint16_t& time);
// DOS local date-time to host time.
int64_t DosTimeToHost(uint16_t date, uint16_t time);

// Name helpers (code page 1252). UpperChar is the DOS file-name casing
// (DosUpperChar in base/ansi.h, where the rule is written down).
unsigned char UpperChar(unsigned char c);
std::string Upper(const std::string& s);
// True for a valid 8.3 name: 1-8 characters, optionally a full stop and 1-3
// characters, none of them forbidden in DOS names.
bool IsValid83(const std::string& ansi);
// The name DOS would store for `name`: upper case, base cut to 8 and the
// extension to 3 characters. Empty when no valid name results.
std::string Make83(const std::string& name);
// The 11-character FCB form ("NAME    EXT") of a pattern or name, with "*"
// spread into "?"s.
std::string FcbForm(const std::string& name);
// DOS wildcard matching of an 8.3 name against a pattern.
bool MatchPattern(const std::string& pattern, const std::string& name);

std::unique_ptr<FileSystem> MakeHostFileSystem();

}  // namespace w16::dos
