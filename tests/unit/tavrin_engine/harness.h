// The engine's tests run on the shared host program, started the way
// Tandrel starts the engine (text resources, file table, copy buffer,
// start-up directory).
#pragma once
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "file_table.h"
#include "tavrin_harness.h"

namespace enginetest {

using tavrintest::Logged;

class EngineHost : public tavrintest::ProgramHost {
 public:
  explicit EngineHost(bool memory = true, std::vector<std::pair<char, std::string>> drives = {});

  // A fresh table and settings for roots dir1 and dir2.
  void ResetSetup(const std::string& dir1, const std::string& dir2);
  // Drives D: and E: with the roots D:\ONE and E:\TWO, and a fresh table
  // and settings for them.
  void UseTwoRoots();
  // Marks both roots present and clears a cancel, as a run does before it
  // scans.
  void RootsPresent();
};

// The entry named `name` in the table, copied (present on neither side when
// there is none).
FileEntry EntryNamed(const std::string& name);
// Every entry's name in list order.
std::vector<std::string> EntryNames();

}  // namespace enginetest
