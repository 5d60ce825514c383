// The table of libraries that LoadLibrary can load. Each entry names a
// module, its exported procedures and whether it may be loaded in the
// current context (SHELL.DLL is refused under --no-shell). KERNEL, USER and
// GDI are always there; the modules above the kernel register their own.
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

// The module of that name (upper case, no extension), or null.
const BuiltinModule* FindBuiltinModule(const char* name);
// Adds a module; `module` stays valid for the whole process. A second
// module of the same name is ignored.
void RegisterBuiltinModule(const BuiltinModule* module);

}  // namespace w16
