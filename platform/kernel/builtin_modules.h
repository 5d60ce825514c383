// The table of libraries that LoadLibrary can load. Each entry names a
// module, its exported procedures and whether it may be loaded in the
// current context (SHELL.DLL is refused under --no-shell).
#pragma once
#include "win16/types.h"

namespace w16 {

struct BuiltinExport {
  const char* name;
  FARPROC proc;
};

struct BuiltinModule {
  const char* name;              // module name without extension, upper case
  const BuiltinExport* exports;  // ends with {nullptr, nullptr}
  bool (*available)();           // nullptr: always available
};

// Ends with an entry whose name is nullptr.
const BuiltinModule* BuiltinModules();

}  // namespace w16
