// The setup tests run on the shared host program, started the way Tandrel
// starts (text resources, file table, the setup reset, the wizard's marks).
#pragma once
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "file_table.h"
#include "tavrin_harness.h"

namespace setuptest {

using tavrintest::ItemText;
using tavrintest::ListItems;
using tavrintest::Logged;

class SetupHost : public tavrintest::ProgramHost {
 public:
  // On the memory file system, or with the host directories `drives`.
  explicit SetupHost(bool memory = true, std::vector<std::pair<char, std::string>> drives = {});
};

}  // namespace setuptest
