// The in-memory file system that tests run the DOS services over
// (Options::memoryFileSystem). Drives have chosen letters, cluster sizes and
// free clusters; files have chosen content or size, date-time and
// attributes; drives can be removable (with or without a disk) or
// write-protected; files can be marked in use by another program; and
// operations can be made to fail with chosen DOS codes.
//
// Paths given to the test functions are full DOS paths ("C:\DIR\FILE.EXT",
// any case). Names are stored as DOS stores them: 8.3, upper case.
//
// Cluster accounting: files put in place by the test functions are taken to
// be on the disk already and leave the free count as the test set it; files
// written through the services take clusters as they grow and give them back
// when cut, replaced or deleted. A write that needs more clusters than are
// free stores what fits and reports no error.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <dos.h>

#include "dos/fs.h"

namespace w16::dos {

class MemoryFileSystem : public FileSystem {
 public:
  struct DriveConfig {
    unsigned bytesPerSector = 512;
    unsigned sectorsPerCluster = 8;
    unsigned totalClusters = 20000;
    unsigned freeClusters = 10000;
    unsigned rootEntries = 512;  // entries the root directory holds (82 beyond)
    bool removable = false;
    bool diskPresent = true;
    bool writeProtected = false;
  };

  // Starts with drive C: (the defaults above) holding \WINDOWS and
  // \WINDOWS\SYSTEM.
  MemoryFileSystem();
  ~MemoryFileSystem() override;

  // Adds or replaces a drive (empty).
  void AddDrive(char letter, const DriveConfig& config);
  void RemoveDrive(char letter);
  void SetFreeClusters(char letter, unsigned clusters);
  unsigned FreeClusters(char letter) const;
  void SetDiskPresent(char letter, bool present);
  void SetWriteProtected(char letter, bool writeProtected);

  // Creates a directory and its missing parents.
  bool AddDirectory(const std::string& path);
  // Creates or replaces a file (parents created). attrib may hold
  // _A_RDONLY, _A_HIDDEN, _A_SYSTEM, _A_ARCH.
  bool AddFile(const std::string& path, const std::string& content, uint16_t date = PackDate(1995, 6, 15),
               uint16_t time = PackTime(12, 0, 0), unsigned attrib = _A_ARCH);
  // A file of `size` bytes that read as zeros.
  bool AddFileOfSize(const std::string& path, uint32_t size, uint16_t date = PackDate(1995, 6, 15),
                     uint16_t time = PackTime(12, 0, 0), unsigned attrib = _A_ARCH);
  // Another program holds the file open: exclusive opens, opens for writing,
  // deleting and renaming it fail with 32.
  bool SetInUse(const std::string& path, bool inUse = true);
  bool Exists(const std::string& path) const;
  // Content of a file (zeros for the part given only as a size).
  bool ReadFile(const std::string& path, std::string& content) const;
  bool GetEntry(const std::string& path, Entry& entry) const;
  // Whether SetHostExecutable has marked the file.
  bool IsExecutable(const std::string& path) const;

  // The next `count` operations of kind `op` whose path is `path` or lies
  // below it ("" = any path) fail with `code`. For operations on an open
  // file the path is the file's; for drive operations (getdfree, getcurdir)
  // it is the drive's root, "C:\". With `skip`, that many matching
  // operations go through first (a fault in the middle of a run of writes).
  // Each kind fails where the backend does that work: Open and Create in
  // Open, by its disposition (Create also in Replace, a file written whole);
  // Find in List (_dos_findfirst takes a listing whole); GetAttr and ChDir
  // in Stat; GetDfree in FreeSpace; the open-file kinds in the file's own
  // calls (a failed Close still closes). GetCurDir has no backend call and
  // is asked for by getcurdir itself.
  void InjectFault(Op op, const std::string& path, int code, int count = 1, int skip = 0);
  void ClearFaults();
  // How many operations of kind `op` have been asked of this file system so
  // far (each one passes through Fault), to tell a few look-ups from
  // thousands.
  unsigned long Operations(Op op) const;

  // FileSystem.
  bool Mapped(int drive) override;
  int Ready(int drive) override;
  bool Removable(int drive) override;
  int Stat(const Path& path, Entry& out) override;
  int List(const Path& dir, std::vector<Entry>& out) override;
  int Open(const Path& path, const OpenRequest& req, std::unique_ptr<File>& out) override;
  int MakeDir(const Path& path) override;
  int RemoveDir(const Path& path) override;
  int Delete(const Path& path) override;
  int Rename(const Path& from, const Path& to) override;
  int Replace(const Path& from, const Path& to) override;
  std::string IdentityOf(const Path& path) override;
  int SetAttr(const Path& path, unsigned attrib) override;
  int MakeExecutable(const Path& path) override;
  int FreeSpace(int drive, DiskFree& out) override;
  // Counts an operation of kind `op` on `dosPath`; 0, or the code of the
  // injected fault it is to fail with now.
  int Fault(Op op, const std::string& dosPath);

  struct Node;
  struct Drive;

 private:
  class MemoryFile;
  Drive* DriveOf(int drive) const;
  bool ParseTestPath(const std::string& path, Path& out) const;
  // The node and its parent directory; 0, 2 or 3.
  int Lookup(const Path& path, Node*& parent, Node*& node, std::string& name) const;
  int CheckWritable(int drive) const;
  Node* MakeNode(const std::string& path, bool dir);
  Node* PlaceFile(const std::string& path, uint32_t size, uint16_t date, uint16_t time, unsigned attrib);
  Node* FindTestNode(const std::string& path) const;

  std::map<int, std::unique_ptr<Drive>> drives_;
  struct FaultRule {
    Op op;
    std::string path;
    int code;
    int count;
    int skip;
  };
  std::vector<FaultRule> faults_;
  std::map<Op, unsigned long> operations_;
};

}  // namespace w16::dos
