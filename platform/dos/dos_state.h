// The DOS services' per-context state: the backend, the current drive and
// directories, the handle table, open listings and the last error.
#pragma once
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "dos/fs.h"
#include "dos/services.h"

namespace w16::dos {

class MemoryFileSystem;

struct DosState {
  DosState();
  ~DosState();

  std::unique_ptr<FileSystem> fs;
  MemoryFileSystem* memory = nullptr;
  int currentDrive = 2;
  std::string currentDir[26];  // "DIR\SUB", upper case; "" at the root
  int lastError = 0;

  struct Handle {
    std::unique_ptr<File> file;
    std::string path;  // upper-case full DOS path
    std::string identity;
    int access = 0;
    int share = 0;
  };
  static constexpr int kFirstHandle = 5;  // 0-4 are the standard DOS devices
  static constexpr int kMaxHandles = 255;
  std::vector<std::unique_ptr<Handle>> handles;

  struct Search {
    uint32_t id = 0;
    std::vector<Entry> entries;
  };
  std::deque<Search> searches;
  uint32_t nextSearchId = 1;
};

DosState& Dos();

// Resolve, then the drive's readiness.
int Prepare(const char* text, Path& out, bool wild = false);
// The readiness of the drive of a path Resolve has accepted.
int PrepareResolved(const Path& p);
// Records a failure and passes the code on.
int Fail(int code);

}  // namespace w16::dos
