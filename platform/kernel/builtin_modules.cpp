#include "kernel/builtin_modules.h"

#include <shellapi.h>

#include "kernel/context.h"

namespace w16 {

namespace {

// Every exported procedure is handed out as a FARPROC, as GetProcAddress
// returns it; the caller casts it back to the procedure's real type.
template <class F>
FARPROC Export(F* proc) {
  return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(proc));
}

bool ShellAvailable() { return !Ctx().options().noShell; }

}  // namespace

// Modules that live elsewhere in the layer add their export tables here.
const BuiltinModule* BuiltinModules() {
  static const BuiltinExport kNone[] = {{nullptr, nullptr}};
  static const BuiltinExport kShell[] = {
      {"RegOpenKey", Export(&RegOpenKey)},     {"RegCreateKey", Export(&RegCreateKey)},
      {"RegCloseKey", Export(&RegCloseKey)},   {"RegDeleteKey", Export(&RegDeleteKey)},
      {"RegSetValue", Export(&RegSetValue)},   {"RegQueryValue", Export(&RegQueryValue)},
      {"RegEnumKey", Export(&RegEnumKey)},     {nullptr, nullptr},
  };
  static const BuiltinModule kModules[] = {
      {"KERNEL", kNone, nullptr},
      {"USER", kNone, nullptr},
      {"GDI", kNone, nullptr},
      {"SHELL", kShell, &ShellAvailable},
      {nullptr, nullptr, nullptr},
  };
  return kModules;
}

}  // namespace w16
