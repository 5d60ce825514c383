#include "kernel/builtin_modules.h"

namespace w16 {

// Modules that live elsewhere in the layer add their export tables here.
const BuiltinModule* BuiltinModules() {
  static const BuiltinExport kNone[] = {{nullptr, nullptr}};
  static const BuiltinModule kModules[] = {
      {"KERNEL", kNone, nullptr},
      {"USER", kNone, nullptr},
      {"GDI", kNone, nullptr},
      {nullptr, nullptr, nullptr},
  };
  return kModules;
}

}  // namespace w16
