#include "shell/install.h"

#include <shellapi.h>

#include "base/context.h"
#include "kernel/builtin_modules.h"
#include "progman.h"

namespace w16::shell {

namespace {

// Every exported procedure is handed out as a FARPROC, as GetProcAddress
// returns it; the caller casts it back to the procedure's real type.
template <class F>
FARPROC Export(F* proc) {
  return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(proc));
}

bool ShellAvailable() { return !Ctx().options().noShell; }

}  // namespace

void Install() {
  static const BuiltinExport kShell[] = {
      {"RegOpenKey", Export(&RegOpenKey)},   {"RegCreateKey", Export(&RegCreateKey)},
      {"RegCloseKey", Export(&RegCloseKey)}, {"RegDeleteKey", Export(&RegDeleteKey)},
      {"RegSetValue", Export(&RegSetValue)}, {"RegQueryValue", Export(&RegQueryValue)},
      {"RegEnumKey", Export(&RegEnumKey)},   {nullptr, nullptr},
  };
  static const BuiltinModule kModule = {"SHELL", kShell, &ShellAvailable};
  RegisterBuiltinModule(&kModule);
  progman::RegisterServer();
}

}  // namespace w16::shell
