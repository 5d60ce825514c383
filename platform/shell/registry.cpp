// The registration database of SHELL.DLL. The tree lives in
// C:\WINDOWS\REGDB.TXT (format in registry_db.h). Every call reads the file
// afresh and every change writes it back at once, so two programs sharing a
// prefix see each other's keys, and a failed write changes nothing. Open
// handles name a key by its path, so they stay valid across re-reads.
// A key deeper than kMaxKeyDepth levels cannot be made, and a change that
// would make the file larger than the profile reader reads fails with
// ERROR_OUTOFMEMORY (the database is full), so what is written can always
// be read again.
#include <shellapi.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "base/context.h"
#include "dos/services.h"
#include "host_assoc.h"
#include "registry_db.h"

namespace {

using w16::shell::RegKey;
using KeyPath = std::vector<std::string>;

const char kDatabasePath[] = "C:\\WINDOWS\\REGDB.TXT";
// Handles are kFirstHandle + slot, clear of HKEY_CLASSES_ROOT and of the
// small numbers programs use as error codes.
constexpr unsigned kFirstHandle = 0x100;

struct RegistryState {
  std::vector<std::optional<KeyPath>> open;  // by slot; nullopt = free
};

LONG Load(RegKey& root) {
  std::string text;
  int rc = w16::dos::ReadWholeFile(kDatabasePath, text);
  if (rc == 2 || rc == 3)
    text.clear();  // no database yet: empty
  else if (rc != 0)
    return ERROR_CANTREAD;
  w16::shell::ParseDatabase(text, root);
  return ERROR_SUCCESS;
}

LONG Save(const RegKey& root) {
  std::string text = w16::shell::FormatDatabase(root, w16::dos::kProfileLimit);
  if (text.empty()) return ERROR_OUTOFMEMORY;
  return w16::dos::WriteWholeFileAtomic(kDatabasePath, text) == 0 ? ERROR_SUCCESS : ERROR_CANTWRITE;
}

// The path of an open handle whose key still exists in `root`.
LONG Resolve(HKEY hkey, RegKey& root, KeyPath& path) {
  if (hkey == HKEY_CLASSES_ROOT) {
    path.clear();
    return ERROR_SUCCESS;
  }
  auto& open = w16::State<RegistryState>().open;
  if (hkey < kFirstHandle || hkey - kFirstHandle >= open.size() || !open[hkey - kFirstHandle]) return ERROR_BADKEY;
  path = *open[hkey - kFirstHandle];
  return w16::shell::FindKey(root, path) ? ERROR_SUCCESS : ERROR_BADKEY;
}

// The database, and the path of hkey's key followed by the sub-key's levels.
LONG Prepare(HKEY hkey, LPCSTR subKey, RegKey& root, KeyPath& path) {
  if (LONG rc = Load(root)) return rc;
  if (LONG rc = Resolve(hkey, root, path)) return rc;
  if (subKey)
    for (auto& level : w16::shell::SplitKeyPath(subKey)) path.push_back(std::move(level));
  return ERROR_SUCCESS;
}

LONG NewHandle(const KeyPath& path, HKEY* out) {
  auto& open = w16::State<RegistryState>().open;
  size_t slot = 0;
  while (slot < open.size() && open[slot]) ++slot;
  if (kFirstHandle + slot > 0xFFFF) return ERROR_OUTOFMEMORY;
  if (slot == open.size()) open.emplace_back();
  open[slot] = path;
  *out = (HKEY)(kFirstHandle + slot);
  return ERROR_SUCCESS;
}

}  // namespace

LONG WINAPI RegOpenKey(HKEY hkey, LPCSTR lpszSubKey, HKEY FAR* phkResult) {
  if (!phkResult) return ERROR_INVALID_PARAMETER;
  *phkResult = 0;
  RegKey root;
  KeyPath path;
  if (LONG rc = Prepare(hkey, lpszSubKey, root, path)) return rc;
  if (!w16::shell::FindKey(root, path)) return ERROR_BADKEY;
  return NewHandle(path, phkResult);
}

LONG WINAPI RegCreateKey(HKEY hkey, LPCSTR lpszSubKey, HKEY FAR* phkResult) {
  if (!phkResult) return ERROR_INVALID_PARAMETER;
  *phkResult = 0;
  RegKey root;
  KeyPath path;
  if (LONG rc = Prepare(hkey, lpszSubKey, root, path)) return rc;
  if (path.size() > w16::shell::kMaxKeyDepth) return ERROR_INVALID_PARAMETER;
  if (!w16::shell::FindKey(root, path)) {
    w16::shell::CreateKey(root, path);
    if (LONG rc = Save(root)) return rc;
  }
  return NewHandle(path, phkResult);
}

LONG WINAPI RegCloseKey(HKEY hkey) {
  if (hkey == HKEY_CLASSES_ROOT) return ERROR_SUCCESS;
  auto& open = w16::State<RegistryState>().open;
  if (hkey < kFirstHandle || hkey - kFirstHandle >= open.size() || !open[hkey - kFirstHandle]) return ERROR_BADKEY;
  open[hkey - kFirstHandle].reset();
  return ERROR_SUCCESS;
}

LONG WINAPI RegDeleteKey(HKEY hkey, LPCSTR lpszSubKey) {
  if (!lpszSubKey || w16::shell::SplitKeyPath(lpszSubKey).empty()) return ERROR_INVALID_PARAMETER;
  RegKey root;
  KeyPath path;
  if (LONG rc = Prepare(hkey, lpszSubKey, root, path)) return rc;
  if (!w16::shell::RemoveKey(root, path)) return ERROR_BADKEY;
  if (LONG rc = Save(root)) return rc;
  w16::shell::NoteRegistryRemoval(path);
  return ERROR_SUCCESS;
}

LONG WINAPI RegSetValue(HKEY hkey, LPCSTR lpszSubKey, DWORD fdwType, LPCSTR lpszValue, DWORD /*cbValue*/) {
  if (fdwType != REG_SZ || !lpszValue) return ERROR_INVALID_PARAMETER;
  RegKey root;
  KeyPath path;
  if (LONG rc = Prepare(hkey, lpszSubKey, root, path)) return rc;
  if (path.size() > w16::shell::kMaxKeyDepth) return ERROR_INVALID_PARAMETER;
  RegKey& key = w16::shell::CreateKey(root, path);
  key.value = lpszValue;
  if (LONG rc = Save(root)) return rc;
  w16::shell::NoteRegistryValue(path, key.value);
  return ERROR_SUCCESS;
}

LONG WINAPI RegQueryValue(HKEY hkey, LPCSTR lpszSubKey, LPSTR lpszValue, LONG FAR* lpcb) {
  if (!lpcb || (lpszValue && *lpcb <= 0)) return ERROR_INVALID_PARAMETER;
  RegKey root;
  KeyPath path;
  if (LONG rc = Prepare(hkey, lpszSubKey, root, path)) return rc;
  const RegKey* key = w16::shell::FindKey(root, path);
  if (!key) return ERROR_BADKEY;
  if (!lpszValue) {
    *lpcb = (LONG)key->value.size() + 1;
    return ERROR_SUCCESS;
  }
  size_t n = key->value.size() < (size_t)(*lpcb - 1) ? key->value.size() : (size_t)(*lpcb - 1);
  std::memcpy(lpszValue, key->value.data(), n);
  lpszValue[n] = '\0';
  *lpcb = (LONG)n + 1;
  return ERROR_SUCCESS;
}

LONG WINAPI RegEnumKey(HKEY hkey, DWORD iSubKey, LPSTR lpszBuffer, DWORD cbBuffer) {
  if (!lpszBuffer || cbBuffer == 0) return ERROR_INVALID_PARAMETER;
  RegKey root;
  KeyPath path;
  if (LONG rc = Prepare(hkey, nullptr, root, path)) return rc;
  const RegKey* key = w16::shell::FindKey(root, path);
  if (!key || iSubKey >= key->subKeys.size()) return ERROR_BADKEY;
  const std::string& name = key->subKeys[iSubKey]->name;
  size_t n = name.size() < (size_t)(cbBuffer - 1) ? name.size() : (size_t)(cbBuffer - 1);
  std::memcpy(lpszBuffer, name.data(), n);
  lpszBuffer[n] = '\0';
  return ERROR_SUCCESS;
}
