/*
 * Supplies the start and end functions that ProgramHost runs around each engine test, plus helpers
 * that put the engine's shared table and settings into a known state. ResetSetup empties table 0,
 * clears the root's present flags and rewrites the global Setup, so RootsPresent has to come after
 * it. EntryNamed and EntryNames walk table 0 directly and hold a record locked just long enough to
 * copy from it.
 */
#include "harness.h"

#include "copy.h"
#include "program_state.h"
#include "run_dialog.h"
#include "text_resources.h"

namespace enginetest {
namespace {

bool StartEngine(HINSTANCE inst) {
  InitTextResources(inst);
  if (!CreateFileTable() || !AllocCopyBuffer()) return false;
  lstrcpy(StartDir, "C:\\");
  InitSetupRecord(&::Setup, StartDir);
  return true;
}

void EndEngine() {
  DestroyFileTable(0);
  FreeCopyBuffer();
}

}  // namespace

EngineHost::EngineHost(bool memory, std::vector<std::pair<char, std::string>> drives)
    : ProgramHost({StartEngine, EndEngine}, memory, std::move(drives)) {}

void EngineHost::ResetSetup(const std::string& dir1, const std::string& dir2) {
  Now([dir1, dir2] {
    ClearFileTable(0);
    DirRecord FAR* dir = LockDir(0, Files.root);
    dir->present[0] = dir->present[1] = 0;
    UnlockRecord(Files.root);
    InitSetupRecord(&::Setup, "C:\\");
    // lstrcpyn counts the terminator, so a root longer than MAX_ROOT - 1 characters is cut.
    lstrcpyn(::Setup.RecDir1, dir1.c_str(), MAX_ROOT);
    lstrcpyn(::Setup.RecDir2, dir2.c_str(), MAX_ROOT);
  });
}

void EngineHost::UseTwoRoots() {
  Now([] {
    Fs().AddDrive('D', {});
    Fs().AddDrive('E', {});
    Fs().AddDirectory("D:\\ONE");
    Fs().AddDirectory("E:\\TWO");
  });
  ResetSetup("D:\\ONE", "E:\\TWO");
}

void EngineHost::RootsPresent() {
  Now([] {
    DirRecord FAR* dir = LockDir(0, Files.root);
    dir->present[0] = dir->present[1] = 1;
    UnlockRecord(Files.root);
    RunCancelled = 0;
  });
}

FileEntry EntryNamed(const std::string& name) {
  FileEntry out{};
  for (HANDLE h = GetEntryAt(0, 0); h; h = NextFileEntry(0, h)) {
    FileEntry FAR* e = LockEntry(0, h);
    // The match is case-sensitive and the walk goes on after it, so of two equal names the later
    // one would win.
    if (name == e->name) out = *e;
    UnlockRecord(h);
  }
  return out;
}

std::vector<std::string> EntryNames() {
  std::vector<std::string> out;
  for (HANDLE h = GetEntryAt(0, 0); h; h = NextFileEntry(0, h)) {
    FileEntry FAR* e = LockEntry(0, h);
    out.push_back(e->name);
    UnlockRecord(h);
  }
  return out;
}

}  // namespace enginetest
