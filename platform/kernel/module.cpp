// Version, error mode and loading of the layer's built-in libraries.
#include <windows.h>

#include <strings.h>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "base/context.h"
#include "base/trace.h"
#include "kernel/builtin_modules.h"

namespace {

// Serves library loading from a table of built-in modules, with no file read. A path is cut to its
// upper-case base name and looked up, and the first load gives the module a slot in a list kept
// with the current context. The slot's index plus 32 is the handle that later calls turn back into
// the module. Slots are not removed when a count reaches 0: the handle merely stops resolving,
// other handles keep their index, and loading the module again revives the same handle.
struct ModuleState {
  UINT errorMode = 0;
  // Loaded libraries: index + 32 is the instance handle, so every valid
  // handle is at least 32 as on Windows 3.1.
  struct Loaded {
    const w16::BuiltinModule* module;
    int count;
  };
  std::vector<Loaded> loaded;
};

// "c:\windows\system\shell.dll" -> "SHELL".
std::string ModuleBaseName(const char* path) {
  const char* base = path;
  for (const char* p = path; *p; ++p)
    if (*p == '\\' || *p == '/' || *p == ':') base = p + 1;
  std::string name;
  for (const char* p = base; *p && *p != '.'; ++p) name += (char)std::toupper((unsigned char)*p);
  return name;
}

const w16::BuiltinModule* FindModule(const std::string& name) { return w16::FindBuiltinModule(name.c_str()); }

ModuleState::Loaded* Lookup(HINSTANCE h) {
  auto& st = w16::State<ModuleState>();
  // The test against 32 comes first, so the subtraction cannot go negative. The pointer returned
  // lasts only until LoadLibrary adds a slot, which may move the vector.
  if (h < 32 || (size_t)(h - 32) >= st.loaded.size()) return nullptr;
  auto& l = st.loaded[h - 32];
  return l.count > 0 ? &l : nullptr;
}

}  // namespace

// The low word is the Windows version from the options, the high word DOS 5.0: winver 0x0A03 gives
// 0x05000A03.
DWORD WINAPI GetVersion(void) { return 0x05000000u | (w16::Ctx().options().winver & 0xFFFF); }

UINT WINAPI SetErrorMode(UINT fuErrorMode) {
  auto& st = w16::State<ModuleState>();
  UINT old = st.errorMode;
  st.errorMode = fuErrorMode;
  return old;
}

HINSTANCE WINAPI LoadLibrary(LPCSTR lpszLibFileName) {
  if (!lpszLibFileName || !*lpszLibFileName) return 2;
  const w16::BuiltinModule* m = FindModule(ModuleBaseName(lpszLibFileName));
  if (!m || (m->available && !m->available())) return 2;  // file not found
  auto& st = w16::State<ModuleState>();
  for (size_t i = 0; i < st.loaded.size(); ++i) {
    // Slots with count 0 match too, so a module never gets a second slot.
    if (st.loaded[i].module == m) {
      ++st.loaded[i].count;
      return (HINSTANCE)(i + 32);
    }
  }
  st.loaded.push_back({m, 1});
  return (HINSTANCE)(st.loaded.size() - 1 + 32);
}

void WINAPI FreeLibrary(HINSTANCE hinst) {
  // Lookup gives null once the count is 0, so surplus calls cannot take it below zero.
  if (auto* l = Lookup(hinst)) --l->count;
}

HMODULE WINAPI GetModuleHandle(LPCSTR lpszModuleName) {
  if (!lpszModuleName) return 0;
  const w16::BuiltinModule* m = FindModule(ModuleBaseName(lpszModuleName));
  auto& st = w16::State<ModuleState>();
  for (size_t i = 0; i < st.loaded.size(); ++i)
    if (st.loaded[i].module == m && st.loaded[i].count > 0) return (HMODULE)(i + 32);
  return 0;
}

FARPROC WINAPI GetProcAddress(HINSTANCE hinst, LPCSTR lpszProcName) {
  auto* l = Lookup(hinst);
  if (!l || !lpszProcName) return nullptr;
  // Must come before the name comparison, since an ordinal is a number in the pointer and cannot
  // be read as a string.
  if (IS_INTRESOURCE(lpszProcName)) {  // no ordinals in our tables
    W16_FIXME("GetProcAddress", "%s: exports are not found by ordinal (#%u)", l->module->name,
              (unsigned)(uintptr_t)lpszProcName);
    return nullptr;
  }
  for (const w16::BuiltinExport* e = l->module->exports; e->name; ++e)
    if (strcasecmp(e->name, lpszProcName) == 0) return e->proc;  // exported names are matched without case
  W16_FIXME("GetProcAddress", "%s does not export %s", l->module->name, lpszProcName);
  return nullptr;
}
