// The registry of compiled resource modules and the classic loaders over it.
#include <windows.h>

#include <strings.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "base/context.h"
#include "kernel/resource_data.h"

namespace w16::res {
namespace {

// Compiled resources are part of the executable and are registered by
// static initialisers, before any context exists, so this registry is
// process-wide; it holds only pointers to constant data.
struct Registry {
  // Guards the list only; CurrentModule returns its pointer after letting go of the lock, so a
  // module must outlive its users.
  std::mutex lock;
  std::vector<const Module*> modules;
};

Registry& TheRegistry() {
  // Built on first call, so a static initialiser in another source file can register a module
  // whatever order the initialisers run in.
  static Registry r;
  return r;
}

// Handles handed out in the current context. FindResource returns
// index + 1 of `found`; LoadResource returns the same number with
// kLoadedTag set, so the two kinds are told apart; LoadAccelerators returns
// index + 1 of `accels`.
constexpr WORD kLoadedTag = 0x4000;

struct FoundResource {
  // Also the identity of the resource: FindResource compares this address to reuse a handle.
  const void* data;
  DWORD size;
};

struct ResourceState {
  std::vector<FoundResource> found;
  std::vector<const AccelTable*> accels;
};

template <class T>
const T* FindNamed(const T* items, int count, LPCSTR query) {
  // The first match in table order wins; a null query matches nothing.
  for (int i = 0; i < count; ++i)
    if (NameMatches(items[i].name, items[i].nameId, query)) return &items[i];
  return nullptr;
}

const NamedBitmap* FindNamedBitmap(bool icon, LPCSTR name) {
  const Module* m = CurrentModule();
  if (!m) return nullptr;
  return icon ? FindNamed(m->icons, m->iconCount, name) : FindNamed(m->bitmaps, m->bitmapCount, name);
}

const FoundResource* FoundFromHandle(WORD h) {
  auto& st = State<ResourceState>();
  // Handles start at 1, so 0 can mean "not found". A handle that still carries kLoadedTag is above
  // any index and fails here.
  if (h == 0 || h > st.found.size()) return nullptr;
  return &st.found[h - 1];
}

}  // namespace

void RegisterModule(const Module* m) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> g(r.lock);
  r.modules.push_back(m);
}

void UnregisterModule(const Module* m) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> g(r.lock);
  // Removes every entry with this pointer, and does nothing if there is none.
  r.modules.erase(std::remove(r.modules.begin(), r.modules.end(), m), r.modules.end());
}

const Module* CurrentModule() {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> g(r.lock);
  if (r.modules.empty()) return nullptr;
  if (Context* c = Context::Current()) {
    const std::string& program = c->options().programName;
    // Searched from the back, so of two modules with the same name the one registered last is
    // used.
    for (auto it = r.modules.rbegin(); it != r.modules.rend(); ++it)
      if ((*it)->name && strcasecmp((*it)->name, program.c_str()) == 0) return *it;
  }
  return r.modules.back();
}

bool NameMatches(const char* name, WORD nameId, LPCSTR query) {
  if (!query) return false;
  // Tested before query[0] is read, because a MAKEINTRESOURCE value is no readable address. A
  // resource that has a name does not answer to a number.
  if (IS_INTRESOURCE(query)) return !name && nameId == (WORD)(uintptr_t)query;
  if (query[0] == '#') {
    char* end = nullptr;
    unsigned long v = std::strtoul(query + 1, &end, 10);
    // "#123" passes as 123; "#", "#12x" and "#70000" match nothing, not even a resource whose name
    // is spelled that way.
    if (end == query + 1 || *end || v > 0xFFFF) return false;
    return !name && nameId == v;
  }
  return name && strcasecmp(name, query) == 0;
}

const DialogTemplate* FindDialog(LPCSTR name) {
  const Module* m = CurrentModule();
  return m ? FindNamed(m->dialogs, m->dialogCount, name) : nullptr;
}

const MenuTemplate* FindMenu(LPCSTR name) {
  const Module* m = CurrentModule();
  return m ? FindNamed(m->menus, m->menuCount, name) : nullptr;
}

const AccelTable* FindAccelerators(LPCSTR name) {
  const Module* m = CurrentModule();
  return m ? FindNamed(m->accelerators, m->acceleratorCount, name) : nullptr;
}

const RawData* FindRcData(LPCSTR name) {
  const Module* m = CurrentModule();
  return m ? FindNamed(m->rcdata, m->rcdataCount, name) : nullptr;
}

bool FindBitmap(LPCSTR name, BitmapData& out) {
  const NamedBitmap* b = FindNamedBitmap(false, name);
  // Copies the small struct only; the pixels still belong to the module. On a miss `out` keeps its
  // old content.
  if (b) out = b->data;
  return b != nullptr;
}

bool FindIcon(LPCSTR name, BitmapData& out) {
  const NamedBitmap* b = FindNamedBitmap(true, name);
  if (b) out = b->data;
  return b != nullptr;
}

const char* FindString(UINT id) {
  const Module* m = CurrentModule();
  if (!m) return nullptr;
  const StringEntry* end = m->strings + m->stringCount;
  // The binary search relies on the strings being sorted by id. It stops at the first id not below
  // the one wanted, so equality is checked afterwards: with ids 1, 5, 9 a search for 6 lands on 9
  // and gives null.
  const StringEntry* it = std::lower_bound(m->strings, end, id, [](const StringEntry& e, UINT v) { return e.id < v; });
  return it != end && it->id == id ? it->text : nullptr;
}

const AccelTable* AccelFromHandle(HACCEL h) {
  auto& st = State<ResourceState>();
  if (h == 0 || h > st.accels.size()) return nullptr;
  return st.accels[h - 1];
}

}  // namespace w16::res

using namespace w16::res;

int WINAPI LoadString(HINSTANCE, UINT uID, LPSTR lpBuffer, int cbBuffer) {
  if (!lpBuffer || cbBuffer <= 0) return 0;
  const char* s = FindString(uID);
  if (!s) {
    lpBuffer[0] = 0;
    return 0;
  }
  // Keeps one byte for the NUL: "Hello!" with cbBuffer 5 becomes "Hell" and returns 4.
  int n = (int)std::min(std::strlen(s), (size_t)(cbBuffer - 1));
  std::memcpy(lpBuffer, s, n);
  lpBuffer[n] = 0;
  return n;
}

HRSRC WINAPI FindResource(HINSTANCE, LPCSTR lpName, LPCSTR lpType) {
  // Only numeric types are known; a type given as a string finds nothing.
  if (!lpType || !IS_INTRESOURCE(lpType)) return 0;
  FoundResource f{nullptr, 0};
  switch ((WORD)(uintptr_t)lpType) {
    case 2:  // RT_BITMAP
    case 3:  // RT_ICON
      if (const NamedBitmap* b = FindNamedBitmap(lpType == RT_ICON, lpName)) f = {&b->data, sizeof(BitmapData)};
      break;
    case 4:  // RT_MENU
      if (const MenuTemplate* t = FindMenu(lpName)) f = {t, sizeof(MenuTemplate)};
      break;
    case 5:  // RT_DIALOG
      if (const DialogTemplate* t = FindDialog(lpName)) f = {t, sizeof(DialogTemplate)};
      break;
    case 9:  // RT_ACCELERATOR
      if (const AccelTable* t = FindAccelerators(lpName)) f = {t, sizeof(AccelTable)};
      break;
    case 10:  // RT_RCDATA
      // RCDATA hands out its raw bytes, whereas the other types hand out the address of their
      // struct from resource_data.h.
      if (const RawData* d = FindRcData(lpName)) f = {d->bytes, (DWORD)d->size};
      break;
    default: break;
  }
  if (!f.data) return 0;
  auto& st = w16::State<ResourceState>();
  // Finding the same resource again gives the same handle, so the list grows only with distinct
  // resources.
  for (size_t i = 0; i < st.found.size(); ++i)
    if (st.found[i].data == f.data) return (HRSRC)(i + 1);
  // Keeps handles at 0x3FFF or below, so that an index never runs into the kLoadedTag bit.
  if (st.found.size() + 1 >= kLoadedTag) return 0;
  st.found.push_back(f);
  return (HRSRC)st.found.size();
}

HGLOBAL WINAPI LoadResource(HINSTANCE, HRSRC hResInfo) {
  // Loads nothing, only marks the handle: 5 becomes 0x4005.
  return FoundFromHandle(hResInfo) ? (HGLOBAL)(hResInfo | kLoadedTag) : 0;
}

void FAR* WINAPI LockResource(HGLOBAL hResData) {
  // Refuses a handle straight from FindResource; it has to go through LoadResource first.
  if (!(hResData & kLoadedTag)) return nullptr;
  const FoundResource* f = FoundFromHandle(hResData & ~kLoadedTag);
  // The data is constant; the classic signature hands out a plain pointer.
  return f ? const_cast<void*>(f->data) : nullptr;
}

BOOL WINAPI UnlockResource(HGLOBAL hResData) {
  (void)hResData;
  return FALSE;  // as GlobalUnlock: the block is not locked any more
}

// Releases nothing, so the handle can still be locked afterwards; an unknown or untagged handle
// gives TRUE.
BOOL WINAPI FreeResource(HGLOBAL hResData) {
  // Compiled resources are never discarded: FALSE means success here.
  return (hResData & kLoadedTag) && FoundFromHandle(hResData & ~kLoadedTag) ? FALSE : TRUE;
}

// Takes the handle from FindResource, not the tagged one. For RCDATA the size is the byte count,
// for other types the size of the struct.
DWORD WINAPI SizeofResource(HINSTANCE, HRSRC hResInfo) {
  const FoundResource* f = FoundFromHandle(hResInfo);
  return f ? f->size : 0;
}

HACCEL WINAPI LoadAccelerators(HINSTANCE, LPCSTR lpTableName) {
  const AccelTable* t = FindAccelerators(lpTableName);
  if (!t) return 0;
  auto& st = w16::State<ResourceState>();
  // These handles index a list of their own, so the same number may also stand for a FindResource
  // result. Loading a table again returns its earlier handle.
  for (size_t i = 0; i < st.accels.size(); ++i)
    if (st.accels[i] == t) return (HACCEL)(i + 1);
  st.accels.push_back(t);
  return (HACCEL)st.accels.size();
}
