// The in-memory file system (see memory_fs.h).
#include "memory_fs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/clock.h"

namespace w16::dos {

// One entry of a drive's tree, a file or a directory. Parents own their children through
// shared_ptr, and an open MemoryFile holds a second reference, so a node can outlive its place in
// the tree. The logical length is `size`; `content` holds only the bytes that were really stored,
// so a file of a given size costs no memory until it is written. Code that hands out the bytes
// must therefore fill up to `size` with zeros, as Read and ReadFile do.
struct MemoryFileSystem::Node {
  bool dir = false;
  std::string content;  // may be shorter than size: the rest reads as zeros
  uint32_t size = 0;
  uint16_t date = 0, time = 0;
  unsigned attrib = 0;
  bool inUse = false;
  bool executable = false;  // marked by SetHostExecutable
  int openCount = 0;
  // Kept per node so that a cut, a delete or a replacement knows how many clusters to give back.
  unsigned clusters = 0;  // clusters taken from the drive's free count
  std::map<std::string, std::shared_ptr<Node>> children;
};

// A drive letter's settings and its tree. The root is a plain member, not a child of anything,
// which is why Lookup reports it with a null parent.
struct MemoryFileSystem::Drive {
  DriveConfig config;
  Node root;
  unsigned ClusterBytes() const { return config.bytesPerSector * config.sectorsPerCluster; }
  // Rounds up to whole clusters: with 512-byte sectors and 4 sectors per cluster, 3000 bytes give
  // (3000 + 2047) / 2048 = 2. An empty file takes none, and a geometry of zero gives 0 instead of
  // dividing by zero.
  unsigned ClustersFor(uint64_t bytes) const {
    unsigned cb = ClusterBytes();
    return cb ? (unsigned)((bytes + cb - 1) / cb) : 0;
  }
};

namespace {

void StampNow(uint16_t& date, uint16_t& time) {
  struct tm now = w16::clock::LocalNow();
  // DOS dates count years from 1980, so an earlier clock cannot be packed and leaves both words
  // zero.
  if (now.tm_year + 1900 < 1980) {
    date = time = 0;
  } else {
    date = PackDate(now.tm_year + 1900, now.tm_mon + 1, now.tm_mday);
    time = PackTime(now.tm_hour, now.tm_min, now.tm_sec);
  }
}

// The address tells nodes apart while they live. MemoryFile::Identity and IdentityOf both use this
// form, so an open handle can be matched with a path by comparing strings.
std::string NodeIdentity(const void* node) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "mem:%p", node);
  return buf;
}

// True when `path` is `prefix` or lies under it; an empty prefix takes in every path. The match
// must end at a separator: "C:\DIR\A" is below "C:\DIR", but "C:\DIRX" is not. A prefix such as
// "C:\" already ends with one, so nothing more is asked of the next character.
bool Below(const std::string& path, const std::string& prefix) {
  if (prefix.empty() || path == prefix) return true;
  if (path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0) return false;
  return prefix.back() == '\\' || path[prefix.size()] == '\\';
}

}  // namespace

// An open file. It keeps its node alive; the drive outlives every handle
// because handles are closed before the file system goes away.
class MemoryFileSystem::MemoryFile : public File {
 public:
  // Counts the open on the node; Release takes it back exactly once, through Close or the
  // destructor. While the count is above zero, Delete, Rename and Replace refuse the file with a
  // sharing error.
  MemoryFile(MemoryFileSystem* fs, int drive, std::shared_ptr<Node> node, int access, std::string path)
      : fs_(fs), drive_(drive), node_(std::move(node)), access_(access), path_(std::move(path)) {
    ++node_->openCount;
  }
  ~MemoryFile() override {
    // After Close the node is already null, so the count is not lowered a second time.
    if (node_) Release();
  }

  // Reading at or past the end succeeds with `got` 0. Access 1 is write only and is refused.
  int Read(void* buf, unsigned n, unsigned& got) override {
    got = 0;
    if (int rc = fs_->Fault(Op::Read, path_)) return rc;
    if (access_ == 1) return DOSERR_ACCESSDENIED;
    if (pos_ >= node_->size) return 0;
    uint64_t avail = node_->size - pos_;
    unsigned take = (unsigned)std::min<uint64_t>(n, avail);
    char* out = static_cast<char*>(buf);
    for (unsigned i = 0; i < take; ++i) {
      uint64_t at = pos_ + i;
      // Past the stored bytes but within `size` the file reads as zeros.
      out[i] = at < node_->content.size() ? node_->content[at] : '\0';
    }
    pos_ += take;
    got = take;
    return 0;
  }

  // A full disk is no error here: the call returns 0 and `put` tells how much was stored, possibly
  // nothing. Callers must compare `put` with `n`.
  int Write(const void* buf, unsigned n, unsigned& put) override {
    put = 0;
    if (int rc = fs_->Fault(Op::Write, path_)) return rc;
    if (access_ == 0) return DOSERR_ACCESSDENIED;
    Drive* d = fs_->DriveOf(drive_);
    if (!d) return DOSERR_NOTREADY;
    if (int rc = fs_->CheckWritable(drive_)) return rc;
    if (n == 0) {  // cut at the position (or extend to it)
      Resize(*d, pos_);
      written_ = true;
      return 0;
    }
    uint64_t end = std::max<uint64_t>(node_->size, pos_ + n);
    unsigned need = d->ClustersFor(end);
    // Clusters the file already owns count as available, since writing over them needs no new
    // space.
    unsigned have = node_->clusters + d->config.freeClusters;
    if (need > have) {
      // Clips the write to the space that can be had. With 2048-byte clusters, a 3000-byte file
      // owning 2 clusters and none free, writing 2000 bytes at 3000 needs 3 clusters; the limit is
      // 2 * 2048 = 4096, so 1096 bytes are written.
      uint64_t limit = (uint64_t)have * d->ClusterBytes();
      n = pos_ >= limit ? 0 : (unsigned)std::min<uint64_t>(n, limit - pos_);
    }
    if (n == 0) return 0;
    // Resize takes the clusters and sets the new size, but does not lengthen `content`.
    // Materialize must follow before the copy, or the memcpy would run past the stored bytes; it
    // also fills a gap left by seeking beyond the end with zeros.
    if (pos_ + n > node_->size) Resize(*d, pos_ + n);
    Materialize(pos_ + n);
    std::memcpy(&node_->content[pos_], buf, n);
    pos_ += n;
    put = n;
    written_ = true;
    return 0;
  }

  // Origins are 0 for the start, 1 for the position and 2 for the end. Positions past the end are
  // accepted and change nothing in the file until a write. On an error the old position stays.
  int Seek(int64_t offset, int origin, int64_t& pos) override {
    if (int rc = fs_->Fault(Op::Seek, path_)) return rc;
    int64_t base = origin == 0 ? 0 : origin == 1 ? (int64_t)pos_ : (int64_t)node_->size;
    if (origin < 0 || origin > 2) return DOSERR_INVALIDFUNCTION;
    int64_t np = base + offset;
    if (np < 0) return DOSERR_NEGATIVESEEK;
    pos_ = (uint64_t)np;
    pos = np;
    return 0;
  }

  int GetTime(uint16_t& date, uint16_t& time) override {
    if (int rc = fs_->Fault(Op::GetFTime, path_)) return rc;
    date = node_->date;
    time = node_->time;
    return 0;
  }
  int SetTime(uint16_t date, uint16_t time) override {
    if (int rc = fs_->Fault(Op::SetFTime, path_)) return rc;
    if (int rc = fs_->CheckWritable(drive_)) return rc;
    node_->date = date;
    node_->time = time;
    // Otherwise Release would stamp the current time over the one just set. A write after this
    // call marks the file again, and the close then stamps it.
    written_ = false;  // the time set now is the one the file keeps
    return 0;
  }
  // An injected fault fails the close after the file is closed.
  int Close() override {
    // A second Close is an invalid handle. The read, write, seek and time methods use the node
    // without this test, so they must not be called after Close.
    if (!node_) return DOSERR_INVALIDHANDLE;
    int fault = fs_->Fault(Op::Close, path_);
    // The fault was fetched beforehand because its code is only returned, never acted on: the open
    // count drops even when the close reports failure.
    Release();
    return fault;
  }
  std::string Identity() const override { return NodeIdentity(node_.get()); }

 private:
  // The date and the archive bit change here, once for the whole time the file was open, and not
  // at each write. Until then GetTime and directory listings show the old stamp.
  void Release() {
    if (written_) {
      StampNow(node_->date, node_->time);
      node_->attrib |= _A_ARCH;
    }
    --node_->openCount;
    node_.reset();
  }
  void Materialize(uint64_t upTo) {
    if (node_->content.size() < upTo) node_->content.resize(upTo, '\0');
  }
  // Moves clusters between the file and the drive's free count to match the new size. Growing a
  // file from 3000 to 5000 bytes with 2048-byte clusters goes from 2 to 3 and takes one; cutting
  // it to 1000 gives back all but one.
  void Resize(Drive& d, uint64_t size) {
    unsigned need = d.ClustersFor(size);
    if (need > node_->clusters) {
      unsigned more = std::min(need - node_->clusters, d.config.freeClusters);
      d.config.freeClusters -= more;
      node_->clusters += more;
    } else {
      d.config.freeClusters += node_->clusters - need;
      node_->clusters = need;
    }
    node_->size = (uint32_t)size;
    // Bytes beyond a cut are dropped, so if the file grows again that range reads as zeros and not
    // as old data.
    if (node_->content.size() > size) node_->content.resize(size);
  }

  MemoryFileSystem* fs_;
  int drive_;
  std::shared_ptr<Node> node_;
  int access_;
  std::string path_;
  uint64_t pos_ = 0;
  bool written_ = false;
};

MemoryFileSystem::MemoryFileSystem() {
  AddDrive('C', DriveConfig{});
  AddDirectory("C:\\WINDOWS\\SYSTEM");
}

// Defined here because Drive is a complete type only in this file, and destroying the map of
// drives needs that.
MemoryFileSystem::~MemoryFileSystem() = default;

// Adding a letter that exists replaces the drive with an empty tree. Characters outside A to Z are
// ignored.
void MemoryFileSystem::AddDrive(char letter, const DriveConfig& config) {
  int d = UpperChar((unsigned char)letter) - 'A';
  if (d < 0 || d >= 26) return;
  auto drive = std::make_unique<Drive>();
  drive->config = config;
  drive->root.dir = true;
  drive->root.attrib = _A_SUBDIR;
  drives_[d] = std::move(drive);
}

void MemoryFileSystem::RemoveDrive(char letter) { drives_.erase(UpperChar((unsigned char)letter) - 'A'); }

// Null for a drive number that is not mapped, including the negative ones that odd letters produce
// in the callers, so these need no range check of their own.
MemoryFileSystem::Drive* MemoryFileSystem::DriveOf(int drive) const {
  auto it = drives_.find(drive);
  return it == drives_.end() ? nullptr : it->second.get();
}

void MemoryFileSystem::SetFreeClusters(char letter, unsigned clusters) {
  if (Drive* d = DriveOf(UpperChar((unsigned char)letter) - 'A')) d->config.freeClusters = clusters;
}

unsigned MemoryFileSystem::FreeClusters(char letter) const {
  Drive* d = DriveOf(UpperChar((unsigned char)letter) - 'A');
  return d ? d->config.freeClusters : 0;
}

void MemoryFileSystem::SetDiskPresent(char letter, bool present) {
  if (Drive* d = DriveOf(UpperChar((unsigned char)letter) - 'A')) d->config.diskPresent = present;
}

void MemoryFileSystem::SetWriteProtected(char letter, bool writeProtected) {
  if (Drive* d = DriveOf(UpperChar((unsigned char)letter) - 'A')) d->config.writeProtected = writeProtected;
}

// Splits a full path with a drive letter; both slashes separate and empty parts vanish, so
// "C:\A\\B/" gives A and B, and "C:" gives the root with no parts. Current directories play no
// role, and names are not yet in 8.3 form.
bool MemoryFileSystem::ParseTestPath(const std::string& path, Path& out) const {
  if (path.size() < 2 || path[1] != ':') return false;
  out.drive = UpperChar((unsigned char)path[0]) - 'A';
  if (out.drive < 0 || out.drive >= 26) return false;
  out.parts.clear();
  std::string part;
  // Runs one step past the last character so that the final part is stored too.
  for (size_t i = 2; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '\\' || path[i] == '/') {
      if (!part.empty()) out.parts.push_back(part);
      part.clear();
    } else {
      part += path[i];
    }
  }
  return true;
}

// Walks down from the root and creates what is missing, every part but the last as a directory. An
// existing directory is reused when a directory is asked for, while an existing file as the last
// part is replaced by a fresh node. Null when a file stands where a directory is needed, or a
// directory where the file should go.
MemoryFileSystem::Node* MemoryFileSystem::MakeNode(const std::string& path, bool dir) {
  Path p;
  if (!ParseTestPath(path, p)) return nullptr;
  Drive* d = DriveOf(p.drive);
  if (!d) return nullptr;
  Node* cur = &d->root;
  for (size_t i = 0; i < p.parts.size(); ++i) {
    std::string name = Make83(p.parts[i]);
    if (name.empty()) return nullptr;
    bool last = i + 1 == p.parts.size();
    auto it = cur->children.find(name);
    if (it == cur->children.end() || (last && !dir)) {
      if (it != cur->children.end() && it->second->dir) return nullptr;
      auto n = std::make_shared<Node>();
      n->dir = dir || !last;
      n->attrib = n->dir ? _A_SUBDIR : _A_NORMAL;
      // A fixed stamp, so that entries made this way do not depend on the clock.
      n->date = PackDate(1995, 6, 15);
      n->time = PackTime(12, 0, 0);
      it = cur->children.insert_or_assign(name, std::move(n)).first;
    } else if (!it->second->dir) {
      return nullptr;
    }
    cur = it->second.get();
  }
  return cur;
}

bool MemoryFileSystem::AddDirectory(const std::string& path) { return MakeNode(path, true) != nullptr; }

bool MemoryFileSystem::AddFile(const std::string& path, const std::string& content, uint16_t date, uint16_t time,
                               unsigned attrib) {
  Node* n = PlaceFile(path, (uint32_t)content.size(), date, time, attrib);
  if (n) n->content = content;
  return n != nullptr;
}

bool MemoryFileSystem::AddFileOfSize(const std::string& path, uint32_t size, uint16_t date, uint16_t time,
                                     unsigned attrib) {
  return PlaceFile(path, size, date, time, attrib) != nullptr;
}

// Sets up a file without storing bytes; AddFile puts its content in afterwards, while
// AddFileOfSize leaves it to read as zeros. The node's cluster count is set, but the drive's free
// count stays as configured.
MemoryFileSystem::Node* MemoryFileSystem::PlaceFile(const std::string& path, uint32_t size, uint16_t date,
                                                    uint16_t time, unsigned attrib) {
  Node* n = MakeNode(path, false);
  if (!n) return nullptr;
  n->size = size;
  n->date = date;
  n->time = time;
  // Only these four bits are kept, so a file cannot carry the directory or volume label bit.
  n->attrib = attrib & (_A_RDONLY | _A_HIDDEN | _A_SYSTEM | _A_ARCH);
  if (Drive* d = DriveOf(UpperChar((unsigned char)path[0]) - 'A')) n->clusters = d->ClustersFor(size);
  return n;
}

// Goes through Lookup directly and not through Fault, so the queries built on it neither use up
// fault rules nor raise the operation counts. With no disk in the drive it finds nothing.
MemoryFileSystem::Node* MemoryFileSystem::FindTestNode(const std::string& path) const {
  Path p;
  if (!ParseTestPath(path, p)) return nullptr;
  Node *parent = nullptr, *node = nullptr;
  std::string name;
  if (Lookup(p, parent, node, name) != 0) return nullptr;
  return node;
}

bool MemoryFileSystem::SetInUse(const std::string& path, bool inUse) {
  Node* n = FindTestNode(path);
  if (!n || n->dir) return false;
  n->inUse = inUse;
  return true;
}

bool MemoryFileSystem::Exists(const std::string& path) const { return FindTestNode(path) != nullptr; }

bool MemoryFileSystem::ReadFile(const std::string& path, std::string& content) const {
  Node* n = FindTestNode(path);
  if (!n || n->dir) return false;
  content = n->content;
  // Pads to the logical size when fewer bytes are stored.
  content.resize(n->size, '\0');
  return true;
}

bool MemoryFileSystem::GetEntry(const std::string& path, Entry& entry) const {
  Node* n = FindTestNode(path);
  if (!n) return false;
  Path p;
  ParseTestPath(path, p);
  // The root has no name of its own.
  entry.name = p.parts.empty() ? std::string() : Make83(p.parts.back());
  entry.attrib = n->attrib;
  entry.date = n->date;
  entry.time = n->time;
  entry.size = n->dir ? 0 : n->size;
  return true;
}

// The rule covers the path and everything below it. With `skip` 2 and `count` 1, the first two
// matching operations pass, the third fails with `code`, and the rule is then gone.
void MemoryFileSystem::InjectFault(Op op, const std::string& path, int code, int count, int skip) {
  faults_.push_back(FaultRule{op, Upper(path), code, count, skip});
}

unsigned long MemoryFileSystem::Operations(Op op) const {
  auto it = operations_.find(op);
  return it == operations_.end() ? 0 : it->second;
}

void MemoryFileSystem::ClearFaults() { faults_.clear(); }

// Called at the start of each operation, before any other check, so an injected code wins over the
// real result and failed attempts are counted as well. Rules are tried in the order they were
// added, and the first one ready to fire decides.
int MemoryFileSystem::Fault(Op op, const std::string& dosPath) {
  ++operations_[op];
  std::string up = Upper(dosPath);
  for (auto it = faults_.begin(); it != faults_.end(); ++it) {
    if (it->op != op || !Below(up, it->path)) continue;
    // A rule that is still skipping uses up one step and lets later rules have their turn.
    if (it->skip > 0) {
      --it->skip;
      continue;
    }
    // Copied first, because erasing the rule invalidates the iterator.
    int code = it->code;
    if (--it->count <= 0) faults_.erase(it);
    return code;
  }
  return 0;
}

bool MemoryFileSystem::Mapped(int drive) { return DriveOf(drive) != nullptr; }

int MemoryFileSystem::Ready(int drive) {
  Drive* d = DriveOf(drive);
  if (!d) return DOSERR_INVALIDDRIVE;
  return d->config.diskPresent ? 0 : DOSERR_NOTREADY;
}

bool MemoryFileSystem::Removable(int drive) {
  Drive* d = DriveOf(drive);
  return d && d->config.removable;
}

// The order decides the code: an unmapped drive, then a missing disk, then write protection.
int MemoryFileSystem::CheckWritable(int drive) const {
  Drive* d = DriveOf(drive);
  if (!d) return DOSERR_INVALIDDRIVE;
  if (!d->config.diskPresent) return DOSERR_NOTREADY;
  return d->config.writeProtected ? DOSERR_WRITEPROTECT : 0;
}

// Finds the last part of a path and its directory. A missing last part is not an error: the result
// is 0 with `node` null and `parent` and `name` set, which is what creating needs. For the root,
// `node` is set and `parent` is null. A missing or non-directory part on the way is
// DOSERR_PATHNOTFOUND, with both pointers null.
int MemoryFileSystem::Lookup(const Path& path, Node*& parent, Node*& node, std::string& name) const {
  parent = node = nullptr;
  name.clear();
  Drive* d = DriveOf(path.drive);
  if (!d) return DOSERR_INVALIDDRIVE;
  if (!d->config.diskPresent) return DOSERR_NOTREADY;
  Node* cur = &d->root;
  if (path.parts.empty()) {
    node = cur;
    return 0;
  }
  for (size_t i = 0; i + 1 < path.parts.size(); ++i) {
    auto it = cur->children.find(Make83(path.parts[i]));
    if (it == cur->children.end() || !it->second->dir) return DOSERR_PATHNOTFOUND;
    cur = it->second.get();
  }
  name = Make83(path.parts.back());
  if (name.empty()) return DOSERR_PATHNOTFOUND;
  parent = cur;
  auto it = cur->children.find(name);
  if (it != cur->children.end()) node = it->second.get();
  return 0;
}

// Entering a directory and reading attributes both ask for the entry.
int MemoryFileSystem::Stat(const Path& path, Entry& out) {
  // Two operations are counted for one call, and a rule for either makes it fail; when the first
  // fails, the second is not counted.
  std::string text = PathText(path);
  if (int rc = Fault(Op::GetAttr, text)) return rc;
  if (int rc = Fault(Op::ChDir, text)) return rc;
  Node *parent, *node;
  std::string name;
  if (int rc = Lookup(path, parent, node, name)) return rc;
  if (!node) return DOSERR_FILENOTFOUND;
  out.name = name;
  out.attrib = node->attrib;
  out.date = node->date;
  out.time = node->time;
  out.size = node->dir ? 0 : node->size;
  return 0;
}

// Entries come in the name order of the map. The root works like any other directory; a file or a
// missing name is DOSERR_PATHNOTFOUND.
int MemoryFileSystem::List(const Path& dir, std::vector<Entry>& out) {
  out.clear();
  if (int rc = Fault(Op::Find, PathText(dir))) return rc;
  Node *parent, *node;
  std::string name;
  if (int rc = Lookup(dir, parent, node, name)) return rc;
  if (!node || !node->dir) return DOSERR_PATHNOTFOUND;
  for (const auto& [childName, child] : node->children) {
    Entry e;
    e.name = childName;
    e.attrib = child->attrib;
    e.date = child->date;
    e.time = child->time;
    e.size = child->dir ? 0 : child->size;
    out.push_back(e);
  }
  return 0;
}

int MemoryFileSystem::Open(const Path& path, const OpenRequest& req, std::unique_ptr<File>& out) {
  Op op = req.disposition == Disposition::OpenExisting ? Op::Open : Op::Create;
  if (int rc = Fault(op, PathText(path))) return rc;
  Node *parent, *node;
  std::string name;
  if (int rc = Lookup(path, parent, node, name)) return rc;
  if (!parent) return DOSERR_ACCESSDENIED;  // the root itself
  Drive* d = DriveOf(path.drive);
  bool creating = req.disposition != Disposition::OpenExisting;
  if (node) {
    if (node->dir) return DOSERR_ACCESSDENIED;
    if (req.disposition == Disposition::CreateNew) return DOSERR_FILEEXISTS;
    // A file marked in use can still be opened, but only for reading and without denying others.
    if (node->inUse && (req.share == SH_DENYRW || req.access != 0 || creating)) return DOSERR_SHARING;
    if ((creating || req.access != 0) && (node->attrib & _A_RDONLY)) return DOSERR_ACCESSDENIED;
  } else if (!creating) {
    return DOSERR_FILENOTFOUND;
  }
  // Must come before the slot is taken: indexing the map adds an empty pointer for a new name, and
  // leaving after that would keep a null child in the directory.
  if (creating || req.access != 0)
    if (int rc = CheckWritable(path.drive)) return rc;
  // Lookup gives only a raw pointer; the handle needs the shared one from the map.
  std::shared_ptr<Node>& slot = parent->children[name];
  if (!node) {
    // The new slot is already counted here, hence > where MakeDir uses >=. With 2 root entries
    // allowed and 2 present, the slot makes 3 and is taken out again.
    if (parent == &d->root && d->root.children.size() > d->config.rootEntries) {
      d->root.children.erase(name);
      return DOSERR_CANNOTMAKE;
    }
    slot = std::make_shared<Node>();
    slot->attrib = _A_ARCH | (req.attrib & (_A_RDONLY | _A_HIDDEN | _A_SYSTEM));
    StampNow(slot->date, slot->time);
  } else if (creating) {
    // The existing node is emptied in place, so its identity and its executable mark stay, and
    // handles already open on it see the empty file.
    d->config.freeClusters += slot->clusters;
    slot->clusters = 0;
    slot->size = 0;
    slot->content.clear();
    slot->attrib = _A_ARCH | (req.attrib & (_A_RDONLY | _A_HIDDEN | _A_SYSTEM));
    StampNow(slot->date, slot->time);
  }
  // A created file is opened for reading and writing whatever access was asked for.
  out = std::make_unique<MemoryFile>(this, path.drive, slot, creating ? 2 : req.access, PathText(path));
  return 0;
}

int MemoryFileSystem::MakeDir(const Path& path) {
  if (int rc = Fault(Op::MkDir, PathText(path))) return rc;
  Node *parent, *node;
  std::string name;
  if (int rc = Lookup(path, parent, node, name)) return rc;
  // The root and any existing name, file or directory, are refused alike.
  if (!parent || node) return DOSERR_ACCESSDENIED;
  if (int rc = CheckWritable(path.drive)) return rc;
  Drive* d = DriveOf(path.drive);
  if (parent == &d->root && d->root.children.size() >= d->config.rootEntries) return DOSERR_CANNOTMAKE;
  auto n = std::make_shared<Node>();
  n->dir = true;
  n->attrib = _A_SUBDIR;
  StampNow(n->date, n->time);
  parent->children[name] = std::move(n);
  return 0;
}

int MemoryFileSystem::RemoveDir(const Path& path) {
  if (int rc = Fault(Op::RmDir, PathText(path))) return rc;
  Node *parent, *node;
  std::string name;
  if (int rc = Lookup(path, parent, node, name)) return rc;
  if (!parent) return DOSERR_CURRENTDIR;  // the root cannot be removed
  if (!node || !node->dir) return DOSERR_PATHNOTFOUND;
  // Only an empty directory goes, so no file's clusters are lost with it.
  if (!node->children.empty()) return DOSERR_ACCESSDENIED;
  if (int rc = CheckWritable(path.drive)) return rc;
  parent->children.erase(name);
  return 0;
}

int MemoryFileSystem::Delete(const Path& path) {
  if (int rc = Fault(Op::Delete, PathText(path))) return rc;
  Node *parent, *node;
  std::string name;
  if (int rc = Lookup(path, parent, node, name)) return rc;
  if (!node || !parent) return DOSERR_FILENOTFOUND;
  if (node->dir || (node->attrib & _A_RDONLY)) return DOSERR_ACCESSDENIED;
  if (node->inUse || node->openCount > 0) return DOSERR_SHARING;
  if (int rc = CheckWritable(path.drive)) return rc;
  // Must precede the erase, which can destroy the node.
  DriveOf(path.drive)->config.freeClusters += node->clusters;
  parent->children.erase(name);
  return 0;
}

int MemoryFileSystem::Rename(const Path& from, const Path& to) {
  if (int rc = Fault(Op::Rename, PathText(from))) return rc;
  Node *fromParent, *node, *toParent, *target;
  std::string fromName, toName;
  if (int rc = Lookup(from, fromParent, node, fromName)) return rc;
  if (!node || !fromParent) return DOSERR_FILENOTFOUND;
  if (int rc = Lookup(to, toParent, target, toName)) return rc;
  if (!toParent) return DOSERR_ACCESSDENIED;
  // Renaming to the same entry, for example with only the case changed, succeeds without doing
  // anything; any other existing target is refused.
  if (target) return target == node ? 0 : 5;
  if (node->inUse || node->openCount > 0) return DOSERR_SHARING;
  if (int rc = CheckWritable(from.drive)) return rc;
  // Moving C:\A to C:\A\B would cut the node from the tree and hang it inside itself, out of reach
  // and never freed. A target with no more parts than the source cannot lie below it, so the
  // comparison is skipped.
  if (node->dir && to.parts.size() > from.parts.size()) {  // a directory cannot move below itself
    bool inside = true;
    for (size_t i = 0; i < from.parts.size() && inside; ++i) inside = Make83(from.parts[i]) == Make83(to.parts[i]);
    if (inside) return DOSERR_ACCESSDENIED;
  }
  // Holds the node while it is in neither map; without this reference the erase would destroy it.
  std::shared_ptr<Node> keep = fromParent->children[fromName];
  fromParent->children.erase(fromName);
  toParent->children[toName] = std::move(keep);
  return 0;
}

// Unlike Rename, an existing file is overwritten, provided it is not read-only, in use or open.
// The source must be a file and closed too. Faults are matched against the target path, not the
// source.
int MemoryFileSystem::Replace(const Path& from, const Path& to) {
  // Replacing a file whole creates it anew (WriteWholeFileAtomic).
  if (int rc = Fault(Op::Create, PathText(to))) return rc;
  Node *fromParent, *node, *toParent, *target;
  std::string fromName, toName;
  if (int rc = Lookup(from, fromParent, node, fromName)) return rc;
  if (!node || !fromParent || node->dir) return DOSERR_FILENOTFOUND;
  if (int rc = Lookup(to, toParent, target, toName)) return rc;
  if (!toParent) return DOSERR_ACCESSDENIED;
  if (target == node) return 0;
  if (target) {
    if (target->dir || (target->attrib & _A_RDONLY)) return DOSERR_ACCESSDENIED;
    if (target->inUse || target->openCount > 0) return DOSERR_SHARING;
  }
  if (node->inUse || node->openCount > 0) return DOSERR_SHARING;
  if (int rc = CheckWritable(from.drive)) return rc;
  // Has to happen before the assignment below, which drops the map's reference to the old target
  // and may free it.
  if (target) DriveOf(to.drive)->config.freeClusters += target->clusters;
  std::shared_ptr<Node> keep = fromParent->children[fromName];
  fromParent->children.erase(fromName);
  toParent->children[toName] = std::move(keep);
  return 0;
}

// Empty for a directory, a missing file or a failed lookup. It is not counted as an operation.
std::string MemoryFileSystem::IdentityOf(const Path& path) {
  Node *parent, *node;
  std::string name;
  if (Lookup(path, parent, node, name) || !node || node->dir) return std::string();
  return NodeIdentity(node);
}

int MemoryFileSystem::SetAttr(const Path& path, unsigned attrib) {
  if (int rc = Fault(Op::SetAttr, PathText(path))) return rc;
  Node *parent, *node;
  std::string name;
  if (int rc = Lookup(path, parent, node, name)) return rc;
  if (!node || !parent) return DOSERR_FILENOTFOUND;
  // A request with the label or directory bit is refused whole, not masked.
  if (attrib & (_A_VOLID | _A_SUBDIR)) return DOSERR_ACCESSDENIED;
  if (int rc = CheckWritable(path.drive)) return rc;
  if (node->dir) return DOSERR_ACCESSDENIED;
  node->attrib = attrib & (_A_RDONLY | _A_HIDDEN | _A_SYSTEM | _A_ARCH);
  return 0;
}

int MemoryFileSystem::MakeExecutable(const Path& path) {
  // Shares its operation with SetAttr, so the same fault rules and the same counter apply.
  if (int rc = Fault(Op::SetAttr, PathText(path))) return rc;
  Node *parent, *node;
  std::string name;
  if (int rc = Lookup(path, parent, node, name)) return rc;
  if (!node || !parent) return 2;
  if (node->dir) return 5;
  node->executable = true;
  return 0;
}

bool MemoryFileSystem::IsExecutable(const std::string& path) const {
  Node* n = FindTestNode(path);
  return n && n->executable;
}

int MemoryFileSystem::FreeSpace(int drive, DiskFree& out) {
  // Builds the root path for the fault rules: drive 2 becomes "C:\", which a rule for "C:" or
  // "C:\" covers but one for a deeper directory does not.
  if (int rc = Fault(Op::GetDfree, std::string(1, (char)('A' + drive)) + ":\\")) return rc;
  Drive* d = DriveOf(drive);
  if (!d) return DOSERR_INVALIDDRIVE;
  if (!d->config.diskPresent) return DOSERR_NOTREADY;
  out.avail = d->config.freeClusters;
  out.total = d->config.totalClusters;
  out.bytesPerSector = d->config.bytesPerSector;
  out.sectorsPerCluster = d->config.sectorsPerCluster;
  return 0;
}

}  // namespace w16::dos
