// The DOS run-time services of dos.h over the context's backend.
#include <dos.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "base/clock.h"
#include "dos/services.h"
#include "dos_state.h"
#include "memory_fs.h"

using namespace w16::dos;

namespace {

// Attributes that keep an entry out of a listing unless the search asks for them; _dos_findfirst
// masks with these. The read-only and archive bits are not among them and so never hide a file.
constexpr unsigned kSpecialAttribs = _A_HIDDEN | _A_SYSTEM | _A_SUBDIR;
// A search that is not followed to its end keeps its listing in the context, so the number kept is
// bounded and _dos_findfirst drops the oldest to make room.
constexpr size_t kMaxSearches = 64;

unsigned Ok() { return 0; }

// Handle numbers are table indexes offset by kFirstHandle. Numbers outside the table and slots
// already closed both give null. The table keeps ownership, so the pointer is good only until
// _dos_close resets the slot.
DosState::Handle* FindHandle(int h) {
  DosState& st = Dos();
  int i = h - DosState::kFirstHandle;
  if (i < 0 || (size_t)i >= st.handles.size() || !st.handles[i]) return nullptr;
  return st.handles[i].get();
}

// The identity of the file `p` names, for ShareConflict; none is needed
// (nor looked up) while this context has no file open.
std::string IdentityForSharing(const Path& p) {
  // The loop only asks whether any slot is in use: it returns at the first open handle. Otherwise
  // the result is empty, which ShareConflict takes as no conflict.
  for (const auto& h : Dos().handles)
    if (h) return Dos().fs->IdentityOf(p);
  return std::string();
}

// Whether a new open of a file conflicts with the handles this context
// already has on it, by their access and share modes.
bool ShareConflict(const std::string& identity, int access, int share) {
  if (identity.empty()) return false;
  // Access is 0 for reading, 1 for writing and 2 for both, so 2 counts in both tests.
  auto reads = [](int a) { return a == 0 || a == 2; };
  auto writes = [](int a) { return a == 1 || a == 2; };
  for (const auto& h : Dos().handles) {
    if (!h || h->identity != identity) continue;
    // Deny-all on either side conflicts whatever the access. The other checks run both ways: the
    // old handle's share mode against the new access, then the new share mode against the old
    // access. With a file held open for reading under SH_DENYWR, a second open for reading under
    // SH_DENYNO passes, but one with access 1 or 2 is refused.
    if (share == SH_DENYRW || h->share == SH_DENYRW) return true;
    if (h->share == SH_DENYWR && writes(access)) return true;
    if (h->share == SH_DENYRD && reads(access)) return true;
    if (share == SH_DENYWR && writes(h->access)) return true;
    if (share == SH_DENYRD && reads(h->access)) return true;
  }
  return false;
}

}  // namespace

// Opens and creations both come through here: the path is prepared, a slot found, sharing checked,
// the backend asked, and the handle registered last, so a failure at any step leaves no half-made
// handle. With `resolved` given, `path` is not read.
unsigned w16::dos::OpenHandle(Op op, const char* path, const OpenRequest& req, int* handle, const Path* resolved) {
  // An open names one of the five share modes; a creation's is not checked.
  if (op == Op::Open && req.share > SH_DENYNO) return Fail(DOSERR_INVALIDACCESS);
  if (handle) *handle = -1;
  DosState& st = Dos();
  Path p;
  if (resolved) p = *resolved;
  if (int rc = resolved ? PrepareResolved(p) : Prepare(path, p)) return Fail(rc);
  if (req.access < 0 || req.access > 2) return Fail(DOSERR_INVALIDACCESS);
  int slot = -1;
  // The lowest free slot is taken, so the number of a closed handle is soon given out again.
  for (size_t i = 0; i < st.handles.size(); ++i)
    if (!st.handles[i]) {
      slot = (int)i;
      break;
    }
  if (slot < 0) {
    if (st.handles.size() >= (size_t)(DosState::kMaxHandles - DosState::kFirstHandle)) return Fail(DOSERR_TOOMANYOPEN);
    slot = (int)st.handles.size();
    // If a later step fails this slot stays empty; FindHandle treats it as no handle and the next
    // open can take it.
    st.handles.emplace_back();
  }
  std::string identity = IdentityForSharing(p);
  // A creation counts as reading and writing, whatever access the request names. The same value is
  // kept in the handle for later conflict checks.
  int access = req.disposition == Disposition::OpenExisting ? req.access : 2;
  // This has to come before the backend's Open, which for a creation may replace the content of a
  // file that another handle is still using.
  if (ShareConflict(identity, access, req.share)) return Fail(DOSERR_SHARING);
  std::unique_ptr<File> file;
  if (int rc = st.fs->Open(p, req, file)) return Fail(rc);
  auto h = std::make_unique<DosState::Handle>();
  // Taken from the opened file, because the earlier identity is empty when no other handle was
  // open. It must be read before `file` is moved from on the next statement.
  h->identity = file->Identity();
  h->file = std::move(file);
  h->path = Upper(PathText(p));
  h->access = access;
  h->share = req.share;
  st.handles[slot] = std::move(h);
  if (handle) *handle = slot + DosState::kFirstHandle;
  return Ok();
}

namespace {

// Turns a DOS code into the 0 or -1 of the C-style calls; the code itself goes to Fail, and
// callers get it from dosexterr.
int DosResult(int rc) {
  if (rc == 0) return 0;
  Fail(rc);
  return -1;
}

// Leaves `reserved` alone, since that holds the search's id and position. The name is cut to leave
// room for the terminating zero.
void FillFind(struct find_t* f, const Entry& e) {
  f->attrib = (char)e.attrib;
  f->wr_time = e.time;
  f->wr_date = e.date;
  f->size = e.size;
  std::memset(f->name, 0, sizeof f->name);
  std::strncpy(f->name, e.name.c_str(), sizeof f->name - 1);
}

// Stored byte by byte, lowest first, so the char array needs no alignment: 0x1234 becomes 34 12 00
// 00.
void PutWord32(char* at, uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = (char)((v >> (8 * i)) & 0xFF);
}
uint32_t GetWord32(const char* at) {
  uint32_t v = 0;
  // Without the cast to unsigned char, a byte such as 0xF0 would be sign-extended where char is
  // signed and set all the higher bits.
  for (int i = 0; i < 4; ++i) v |= (uint32_t)(unsigned char)at[i] << (8 * i);
  return v;
}

// Hands out the next entry of a listing; 18 at its end.
unsigned NextFound(struct find_t* f) {
  DosState& st = Dos();
  // The caller's block holds just the search id and, four bytes on, the next index; the entries
  // stay in the context. A copied find_t therefore keeps its own position in the same listing.
  uint32_t id = GetWord32(f->reserved);
  uint32_t index = GetWord32(f->reserved + 4);
  for (auto it = st.searches.begin(); it != st.searches.end(); ++it) {
    if (it->id != id) continue;
    if (index >= it->entries.size()) {
      // The listing is freed when its end is reported. Later calls with this id find no search and
      // get the same 18 from the end of the function.
      st.searches.erase(it);
      return Fail(DOSERR_NOMOREFILES);
    }
    FillFind(f, it->entries[index]);
    PutWord32(f->reserved + 4, index + 1);
    return Ok();
  }
  return Fail(DOSERR_NOMOREFILES);
}

}  // namespace

unsigned _dos_findfirst(const char* path, unsigned attrib, struct find_t* f) {
  if (!f) return Fail(DOSERR_INVALIDPARAMETER);
  // Clearing the block also sets its search id to 0, which no search has, so _dos_findnext after a
  // failed first call ends with 18.
  std::memset(f, 0, sizeof *f);
  DosState& st = Dos();
  Path p;
  if (int rc = Prepare(path, p, true)) return Fail(rc);
  // No volume labels exist, and a listing without a pattern has nothing to
  // match; a search that finds nothing ends with 18, never 2, so that a
  // caller sees an empty listing rather than an error.
  if (p.parts.empty() || attrib == _A_VOLID) return Fail(DOSERR_NOMOREFILES);
  std::string pattern = p.parts.back();
  Path dir = p;
  dir.parts.pop_back();
  std::vector<Entry> all;
  // The directory is read once, here. Files created or deleted later do not change what
  // _dos_findnext hands out.
  if (int rc = st.fs->List(dir, all)) return Fail(rc);
  DosState::Search s;
  s.id = st.nextSearchId++;
  // Skips 0 when the counter wraps, as 0 marks a block without a search.
  if (s.id == 0) s.id = st.nextSearchId++;
  // The root has no dot entries; other directories show them only when subdirectories are asked
  // for. Both carry the date and time of the directory itself, and are left out if Stat fails.
  if (!dir.parts.empty() && (attrib & _A_SUBDIR)) {
    Entry self;
    if (st.fs->Stat(dir, self) == 0) {
      for (const char* dot : {".", ".."}) {
        if (!MatchPattern(pattern, dot)) continue;
        self.name = dot;
        self.attrib = _A_SUBDIR;
        self.size = 0;
        s.entries.push_back(self);
      }
    }
  }
  // The matching entries are kept in the listing itself, which the
  // search then takes over, rather than copied one by one.
  std::erase_if(all, [&](const Entry& e) {
    // An entry goes if it has a special attribute that was not asked for. A hidden directory
    // searched with _A_SUBDIR alone still has _A_HIDDEN left after the mask, so it is dropped.
    return (e.attrib & kSpecialAttribs & ~attrib) != 0 || !MatchPattern(pattern, e.name);
  });
  // The dot entries, if there are any, stay ahead of the rest.
  if (s.entries.empty())
    s.entries = std::move(all);
  else
    s.entries.insert(s.entries.end(), std::make_move_iterator(all.begin()), std::make_move_iterator(all.end()));
  if (s.entries.empty()) return Fail(DOSERR_NOMOREFILES);
  if (st.searches.size() >= kMaxSearches) st.searches.pop_front();
  PutWord32(f->reserved, s.id);
  PutWord32(f->reserved + 4, 0);
  st.searches.push_back(std::move(s));
  // The listing is not empty here, so this hands out entry 0 and leaves the index at 1.
  return NextFound(f);
}

unsigned _dos_findnext(struct find_t* f) {
  if (!f) return Fail(DOSERR_INVALIDPARAMETER);
  return NextFound(f);
}

int getdisk(void) { return Dos().currentDrive; }

// Drives count from 0 here, so 2 is C:. An unusable drive changes nothing and the result is 26
// either way; a caller learns whether the change took effect from getdisk.
int setdisk(int drive) {
  DosState& st = Dos();
  if (drive >= 0 && drive < 26 && st.fs->Mapped(drive)) st.currentDrive = drive;
  return 26;
}

int getcurdir(int drive, char* dir) {
  DosState& st = Dos();
  // Here 0 means the current drive and 1 is A:, one more than the numbering of getdisk: 3 gives
  // index 2, C:.
  int d = drive == 0 ? st.currentDrive : drive - 1;
  if (d < 0 || d >= 26 || !st.fs->Mapped(d)) return DosResult(DOSERR_INVALIDDRIVE);
  // DOS answers from its own table of current directories without reading
  // the drive, so a drive without a disk still tells its directory; what
  // fails there is entering it.
  // Nothing here reaches the backend, so the memory backend's injected
  // faults for this operation are asked for directly.
  if (st.memory)
    if (int rc = st.memory->Fault(Op::GetCurDir, std::string(1, (char)('A' + d)) + ":\\")) return DosResult(rc);
  if (dir) {
    const std::string& cur = st.currentDir[d];
    // At most 63 characters and a zero are written, so the caller's buffer needs 64 bytes. The
    // text has neither drive nor leading backslash, and is empty for the root.
    size_t n = cur.size() < 63 ? cur.size() : 63;
    std::memcpy(dir, cur.data(), n);
    dir[n] = '\0';
  }
  return 0;
}

int _chdir(const char* path) {
  DosState& st = Dos();
  Path p;
  if (int rc = Prepare(path, p)) return DosResult(rc);
  if (!p.parts.empty()) {
    Entry e;
    int rc = st.fs->Stat(p, e);
    // A missing last part and a name that is a file both become "path not found", since the path
    // names no directory.
    if (rc == DOSERR_FILENOTFOUND || (rc == 0 && !(e.attrib & _A_SUBDIR))) rc = DOSERR_PATHNOTFOUND;
    if (rc) return DosResult(rc);
  }
  // Cuts the "C:\" off: "C:\WINDOWS\SYSTEM" is kept as "WINDOWS\SYSTEM" and the root as an empty
  // string. Only the directory of the path's own drive changes, not the current drive.
  std::string text = PathText(p).substr(3);
  // Longer text would not fit what getcurdir can return.
  if (text.size() > 63) return DosResult(DOSERR_PATHNOTFOUND);
  st.currentDir[p.drive] = Upper(text);
  return 0;
}

int _mkdir(const char* path) {
  Path p;
  if (int rc = Prepare(path, p)) return DosResult(rc);
  if (p.parts.empty()) return DosResult(DOSERR_ACCESSDENIED);
  return DosResult(Dos().fs->MakeDir(p));
}

int _rmdir(const char* path) {
  DosState& st = Dos();
  Path p;
  if (int rc = Prepare(path, p)) return DosResult(rc);
  if (p.parts.empty()) return DosResult(DOSERR_CURRENTDIR);
  // A drive's current directory cannot be removed.
  if (Upper(PathText(p).substr(3)) == st.currentDir[p.drive]) return DosResult(DOSERR_CURRENTDIR);
  return DosResult(st.fs->RemoveDir(p));
}

int _unlink(const char* path) {
  Path p;
  if (int rc = Prepare(path, p)) return DosResult(rc);
  if (p.parts.empty()) return DosResult(DOSERR_ACCESSDENIED);
  std::string identity = IdentityForSharing(p);
  // Deleting is checked like an open for writing that denies everything, so any handle this
  // context has on the file refuses it.
  if (ShareConflict(identity, 2, SH_DENYRW)) return DosResult(DOSERR_SHARING);
  return DosResult(Dos().fs->Delete(p));
}

int _rename(const char* oldpath, const char* newpath) {
  Path from, to;
  if (int rc = Prepare(oldpath, from)) return DosResult(rc);
  if (int rc = Resolve(newpath, to)) return DosResult(rc);
  if (to.drive != from.drive) return DosResult(DOSERR_NOTSAMEDEVICE);
  if (from.parts.empty() || to.parts.empty()) return DosResult(DOSERR_ACCESSDENIED);
  return DosResult(Dos().fs->Rename(from, to));
}

void getdfree(unsigned char drive, struct dfree* d) {
  if (!d) return;
  DosState& st = Dos();
  int n = drive == 0 ? st.currentDrive : drive - 1;
  // The function returns nothing, so the failure values are set first: a caller sees 0xFFFF in
  // df_sclus and gets the code from dosexterr.
  d->df_avail = d->df_total = d->df_bsec = 0;
  d->df_sclus = 0xFFFF;
  int rc = DOSERR_INVALIDDRIVE;
  if (n >= 0 && n < 26 && st.fs->Mapped(n)) rc = st.fs->Ready(n);
  DiskFree f;
  if (rc == 0) rc = st.fs->FreeSpace(n, f);
  if (rc) {
    Fail(rc);
    return;
  }
  d->df_avail = f.avail;
  d->df_total = f.total;
  d->df_bsec = f.bytesPerSector;
  d->df_sclus = f.sectorsPerCluster;
}

unsigned _dos_creat(const char* path, unsigned attrib, int* handle) {
  OpenRequest req;
  req.access = 2;
  req.disposition = Disposition::CreateAlways;
  // Other bits, such as _A_SUBDIR, are dropped and never reach the backend.
  req.attrib = attrib & (_A_RDONLY | _A_HIDDEN | _A_SYSTEM);
  return OpenHandle(Op::Create, path, req, handle);
}

unsigned _dos_creatnew(const char* path, unsigned attrib, int* handle) {
  OpenRequest req;
  req.access = 2;
  req.disposition = Disposition::CreateNew;
  req.attrib = attrib & (_A_RDONLY | _A_HIDDEN | _A_SYSTEM);
  return OpenHandle(Op::Create, path, req, handle);
}

unsigned _dos_open(const char* path, unsigned mode, int* handle) {
  OpenRequest req;
  // The two low bits can also give 3, which OpenHandle refuses.
  req.access = (int)(mode & 3);
  req.share = (int)(mode & SH_MASK);
  return OpenHandle(Op::Open, path, req, handle);
}

unsigned _dos_read(int h, void* buf, unsigned n, unsigned* nread) {
  if (nread) *nread = 0;
  DosState::Handle* hd = FindHandle(h);
  if (!hd) return Fail(DOSERR_INVALIDHANDLE);
  if (!buf && n) return Fail(DOSERR_INVALIDPARAMETER);
  unsigned got = 0;
  if (int rc = hd->file->Read(buf, n, got)) return Fail(rc);
  if (nread) *nread = got;
  return Ok();
}

unsigned _dos_write(int h, const void* buf, unsigned n, unsigned* nwritten) {
  if (nwritten) *nwritten = 0;
  DosState::Handle* hd = FindHandle(h);
  if (!hd) return Fail(DOSERR_INVALIDHANDLE);
  if (!buf && n) return Fail(DOSERR_INVALIDPARAMETER);
  unsigned put = 0;
  if (int rc = hd->file->Write(buf, n, put)) return Fail(rc);
  // Fewer bytes than asked with a result of 0 means the disk is full, so callers must compare the
  // count as well as the result.
  if (nwritten) *nwritten = put;
  return Ok();
}

unsigned _dos_close(int h) {
  DosState& st = Dos();
  DosState::Handle* hd = FindHandle(h);
  if (!hd) return Fail(DOSERR_INVALIDHANDLE);
  // The handle is freed even when closing fails.
  int rc = hd->file->Close();
  // This destroys the handle that `hd` points to, so the result of Close is taken first.
  st.handles[h - DosState::kFirstHandle].reset();
  return rc ? Fail(rc) : Ok();
}

long _dos_seek(int h, long offset, int origin) {
  DosState::Handle* hd = FindHandle(h);
  // The comma expression records the code through Fail and then yields -1, the failure value of
  // this call.
  if (!hd) return (Fail(DOSERR_INVALIDHANDLE), -1L);
  if (origin < 0 || origin > 2) return (Fail(DOSERR_INVALIDFUNCTION), -1L);
  int64_t pos = 0;
  if (int rc = hd->file->Seek(offset, origin, pos)) return (Fail(rc), -1L);
  return (long)pos;
}

unsigned _dos_getftime(int h, unsigned* date, unsigned* time) {
  DosState::Handle* hd = FindHandle(h);
  if (!hd) return Fail(DOSERR_INVALIDHANDLE);
  uint16_t d = 0, t = 0;
  if (int rc = hd->file->GetTime(d, t)) return Fail(rc);
  if (date) *date = d;
  if (time) *time = t;
  return Ok();
}

unsigned _dos_setftime(int h, unsigned date, unsigned time) {
  DosState::Handle* hd = FindHandle(h);
  if (!hd) return Fail(DOSERR_INVALIDHANDLE);
  if (int rc = hd->file->SetTime((uint16_t)date, (uint16_t)time)) return Fail(rc);
  return Ok();
}

unsigned _dos_getfileattr(const char* path, unsigned* attr) {
  Path p;
  if (int rc = Prepare(path, p)) return Fail(rc);
  Entry e;
  // The root has no directory entry to look up, so it is answered here as a plain directory.
  if (p.parts.empty()) {
    e.attrib = _A_SUBDIR;
  } else if (int rc = Dos().fs->Stat(p, e)) {
    return Fail(rc);
  }
  if (attr) *attr = e.attrib;
  return Ok();
}

unsigned _dos_setfileattr(const char* path, unsigned attr) {
  Path p;
  if (int rc = Prepare(path, p)) return Fail(rc);
  if (p.parts.empty()) return Fail(DOSERR_ACCESSDENIED);
  if (int rc = Dos().fs->SetAttr(p, attr)) return Fail(rc);
  return Ok();
}

int dosexterr(struct DOSERROR* e) {
  // Reading the code does not clear it, so repeated calls give the same answer until another
  // result is recorded.
  int code = Dos().lastError;
  if (e) {
    // Class, suggested action and locus as DOS reports them.
    int eclass = 13, action = 4, locus = 1;
    // Codes without a case keep the values set above, 13, 4 and 1. A sharing violation, for
    // example, gives class 10, action 2 and locus 2.
    switch (code) {
      case DOSERR_NONE: eclass = action = locus = 0; break;
      case DOSERR_FILENOTFOUND:
      case DOSERR_PATHNOTFOUND:
      case DOSERR_INVALIDDRIVE:
      case DOSERR_NOMOREFILES:
        eclass = 8;
        action = 3;
        locus = 2;
        break;
      case DOSERR_TOOMANYOPEN:
      case DOSERR_CANNOTMAKE:
        eclass = 1;
        action = 4;
        locus = 1;
        break;
      case DOSERR_ACCESSDENIED:
        eclass = 3;
        action = 3;
        locus = 2;
        break;
      case DOSERR_WRITEPROTECT:
      case DOSERR_NOTREADY:
        eclass = 11;
        action = 7;
        locus = 2;
        break;
      case DOSERR_WRITEFAULT:
      case DOSERR_READFAULT:
      case DOSERR_GENFAILURE:
        eclass = 11;
        action = 4;
        locus = 2;
        break;
      case DOSERR_SHARING:
      case DOSERR_LOCK:
        eclass = 10;
        action = 2;
        locus = 2;
        break;
      case DOSERR_FILEEXISTS:
        eclass = 12;
        action = 3;
        locus = 2;
        break;
      default: break;
    }
    e->exterror = code;
    e->eclass = (char)eclass;
    e->action = (char)action;
    e->locus = (char)locus;
  }
  return code;
}

void _dos_getdate(struct dosdate_t* d) {
  if (!d) return;
  struct tm now = w16::clock::LocalNow();
  d->day = (unsigned char)now.tm_mday;
  d->month = (unsigned char)(now.tm_mon + 1);
  d->year = (unsigned short)(now.tm_year + 1900);
  d->dayofweek = (unsigned char)now.tm_wday;
}

void _dos_gettime(struct dostime_t* t) {
  if (!t) return;
  int ms = 0;
  struct tm now = w16::clock::LocalNow(&ms);
  t->hour = (unsigned char)now.tm_hour;
  t->minute = (unsigned char)now.tm_min;
  // A leap second (60) is reported as 59.
  t->second = (unsigned char)(now.tm_sec > 59 ? 59 : now.tm_sec);
  // Milliseconds are cut to hundredths: 987 gives 98.
  t->hsecond = (unsigned char)(ms / 10);
}

namespace w16::dos {

// Reads in blocks until a read returns nothing. `out` is empty after every failure, and the handle
// is closed on each way out.
int ReadWholeFile(const std::string& dosPath, std::string& out, size_t limit) {
  out.clear();
  int h = -1;
  if (unsigned rc = _dos_open(dosPath.c_str(), O_RDONLY | SH_DENYNO, &h)) return (int)rc;
  char buf[32768];
  for (;;) {
    unsigned got = 0;
    if (unsigned rc = _dos_read(h, buf, sizeof buf, &got)) {
      _dos_close(h);
      out.clear();
      return (int)rc;
    }
    if (got == 0) break;
    // Checked before appending, so `out` never grows past the limit. A file of exactly `limit`
    // bytes is accepted.
    if (out.size() + got > limit) {
      _dos_close(h);
      out.clear();
      return kFileTooLarge;
    }
    out.append(buf, got);
  }
  _dos_close(h);
  return 0;
}

// Where the backend gives a host path, the host file is replaced directly. Otherwise the data goes
// to a temporary file that takes the target's place only once it is completely written and closed,
// so a failure before that leaves the old file as it was.
int WriteWholeFileAtomic(const std::string& dosPath, const std::string& data) {
  DosState& st = Dos();
  Path target;
  if (int rc = Prepare(dosPath.c_str(), target)) return Fail(rc);
  if (target.parts.empty()) return Fail(DOSERR_ACCESSDENIED);
  std::string host, linked;
  if (st.fs->HostPath(target, host) && FollowLinks(host, linked)) {
    int rc = ReplaceHostFile(linked, data);
    return rc ? Fail(rc) : 0;
  }
  // The temporary file differs from the target only in its last part, so both lie in the same
  // directory.
  Path temp = target;
  int h = -1;
  unsigned rc = DOSERR_FILEEXISTS;
  // Only a name already taken leads to another try; any other error ends the loop. After 65536
  // taken names the "file exists" code is returned.
  for (unsigned n = 0; rc == DOSERR_FILEEXISTS && n < 0x10000; ++n) {
    char name[16];
    // The process id spreads the starting points, so programs running at once seldom try the same
    // names. Process 1 starts at 7919, "~W161EEF.TMP", and goes on to 1EF0; the mask keeps four
    // digits, so the name stays 8.3.
    std::snprintf(name, sizeof name, "~W16%04X.TMP", (n + (unsigned)::getpid() * 7919u) & 0xFFFF);
    temp.parts.back() = name;
    rc = _dos_creatnew(PathText(temp).c_str(), 0, &h);
  }
  if (rc) return (int)rc;
  std::string tempText = PathText(temp);
  size_t done = 0;
  while (done < data.size()) {
    // 70000 bytes go out as 32768, 32768 and 4464.
    unsigned chunk = (unsigned)std::min<size_t>(data.size() - done, 32768);
    unsigned put = 0;
    rc = _dos_write(h, data.data() + done, chunk, &put);
    if (rc == 0 && put < chunk) rc = (unsigned)Fail(DOSERR_DISKFULL);  // the disk is full: keep the old file
    if (rc) {
      // The close must come first: _unlink refuses a file on which this context still has a
      // handle.
      _dos_close(h);
      _unlink(tempText.c_str());
      return (int)rc;
    }
    done += put;
  }
  // Closing can still report an error, so it is checked before the old file is given up. The
  // handle is gone even then, and the temporary file can be deleted.
  if ((rc = _dos_close(h)) != 0) {
    _unlink(tempText.c_str());
    return (int)rc;
  }
  if (int r = st.fs->Replace(temp, target)) {
    _unlink(tempText.c_str());
    // Recorded after the _unlink, so that the last error is the reason the replacement failed and
    // not a result of the clean-up.
    return Fail(r);
  }
  return 0;
}

}  // namespace w16::dos
