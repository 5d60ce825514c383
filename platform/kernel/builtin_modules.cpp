/*
 * Keeps the list of built-in modules, which starts with KERNEL, USER and GDI, grows by
 * registration and is searched by exact, case-sensitive name, with one lock around both.
 */
#include "kernel/builtin_modules.h"

#include <cstring>
#include <mutex>
#include <vector>

namespace w16 {

namespace {

const BuiltinExport kNone[] = {{nullptr, nullptr}};
const BuiltinModule kKernel = {"KERNEL", kNone, nullptr};
const BuiltinModule kUser = {"USER", kNone, nullptr};
const BuiltinModule kGdi = {"GDI", kNone, nullptr};

// Registration happens at start-up, look-ups on any program's thread.
struct Registered {
  std::mutex lock;
  std::vector<const BuiltinModule*> modules{&kKernel, &kUser, &kGdi};
};

// Made on the first call, so registration from another file's static initializer finds the list
// ready.
Registered& Modules() {
  static Registered r;
  return r;
}

}  // namespace

const BuiltinModule* FindBuiltinModule(const char* name) {
  Registered& r = Modules();
  std::lock_guard<std::mutex> hold(r.lock);
  for (const BuiltinModule* m : r.modules)
    if (std::strcmp(m->name, name) == 0) return m;
  return nullptr;
}

// The first module with a name stays. Only the pointer is stored, so the module must outlive the
// list.
void RegisterBuiltinModule(const BuiltinModule* module) {
  Registered& r = Modules();
  std::lock_guard<std::mutex> hold(r.lock);
  for (const BuiltinModule* m : r.modules)
    if (std::strcmp(m->name, module->name) == 0) return;
  r.modules.push_back(module);
}

}  // namespace w16
