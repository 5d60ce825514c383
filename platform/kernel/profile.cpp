// Profile (INI) files over the DOS services: every call reads the whole file,
// and every write replaces it atomically. The text rules are in
// profile_text.cpp.
#include <windows.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "base/context.h"
#include "base/profile_text.h"
#include "dos/services.h"

namespace {

constexpr int kFileNotFound = 2;

// A bare file name lives in the Windows directory; a name with a drive or a
// directory is the DOS layer's to resolve. Empty when the name is unusable.
std::string ProfilePath(LPCSTR fileName) {
  std::string name = fileName && *fileName ? fileName : "WIN.INI";
  if (name.find_first_of("\\/:") == std::string::npos) name = "C:\\WINDOWS\\" + name;
  return w16::dos::FullPath(name);
}

// A profile larger than the limit is neither read nor written (its values
// read as their defaults); the host user is told once per file.
struct ProfileWarnings {
  std::set<std::string> told;
};

void WarnTooLarge(const std::string& path) {
  if (!w16::State<ProfileWarnings>().told.insert(path).second) return;
  std::string program = w16::Ctx().options().programName;
  for (char& c : program) c = (char)std::tolower((unsigned char)c);
  std::fprintf(stderr, "%s: %s is larger than 16 MiB: not read as a profile file\n", program.c_str(), path.c_str());
}

// 0 (the text read, empty for a missing file) or the DOS code of a file
// that exists but cannot be read.
int ReadProfile(const std::string& path, std::string& text) {
  text.clear();
  if (path.empty()) return 3;
  int rc = w16::dos::ReadWholeFile(path, text, w16::dos::kProfileLimit);
  if (rc == kFileNotFound) {
    text.clear();
    return 0;
  }
  if (rc == w16::dos::kFileTooLarge) WarnTooLarge(path);
  return rc;
}

int CopyText(const std::string& s, LPSTR buf, int size) {
  size_t n = s.size() < (size_t)(size - 1) ? s.size() : (size_t)(size - 1);
  std::memcpy(buf, s.data(), n);
  buf[n] = '\0';
  return (int)n;
}

// Each item and a NUL, then a second NUL; a list that does not fit is cut
// so the buffer still ends with two NULs, and the result is then size - 2.
int CopyList(const std::vector<std::string>& items, LPSTR buf, int size) {
  if (size < 2) {
    buf[0] = '\0';
    return 0;
  }
  size_t cap = (size_t)size, pos = 0;
  for (const auto& item : items) {
    if (pos + item.size() + 2 > cap) {
      std::memcpy(buf + pos, item.data(), cap - 2 - pos);
      buf[cap - 2] = '\0';
      buf[cap - 1] = '\0';
      return size - 2;
    }
    std::memcpy(buf + pos, item.data(), item.size());
    pos += item.size();
    buf[pos++] = '\0';
  }
  buf[pos] = '\0';
  if (pos == 0 && cap > 1) buf[1] = '\0';
  return (int)pos;
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

int WINAPI GetPrivateProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault, LPSTR lpszReturnBuffer,
                                   int cbReturnBuffer, LPCSTR lpszFilename) {
  if (!lpszReturnBuffer || cbReturnBuffer <= 0) return 0;
  std::string text;
  if (ReadProfile(ProfilePath(lpszFilename), text) != 0) text.clear();
  if (!lpszSection) return CopyList(w16::profile::SectionNames(text), lpszReturnBuffer, cbReturnBuffer);
  if (!lpszEntry) {
    std::vector<std::string> keys;
    w16::profile::SectionKeys(text, lpszSection, keys);
    return CopyList(keys, lpszReturnBuffer, cbReturnBuffer);
  }
  std::string value;
  if (!w16::profile::FindValue(text, lpszSection, lpszEntry, value)) value = lpszDefault ? lpszDefault : "";
  return CopyText(value, lpszReturnBuffer, cbReturnBuffer);
}

UINT WINAPI GetPrivateProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault, LPCSTR lpszFilename) {
  if (!lpszSection || !lpszEntry) return (UINT)nDefault;
  std::string text, value;
  if (ReadProfile(ProfilePath(lpszFilename), text) != 0 ||
      !w16::profile::FindValue(text, lpszSection, lpszEntry, value))
    return (UINT)nDefault;
  size_t i = 0;
  bool negative = false;
  if (i < value.size() && (value[i] == '+' || value[i] == '-')) negative = value[i++] == '-';
  if (i >= value.size() || value[i] < '0' || value[i] > '9') return (UINT)nDefault;
  uint32_t n = 0;  // only the low 16 bits count, so wrapping is harmless
  for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) n = n * 10 + (uint32_t)(value[i] - '0');
  return (UINT)(negative ? 0u - n : n);
}

BOOL WINAPI WritePrivateProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszString, LPCSTR lpszFilename) {
  // All three null asks Windows to flush its cache; there is none here.
  if (!lpszSection) return FALSE;
  std::string_view section = lpszSection;
  if (HasLineBreak(section) || section.find(']') != std::string_view::npos) return FALSE;
  if (lpszEntry) {
    std::string_view key = w16::profile::TrimBlanks(lpszEntry);
    if (HasLineBreak(key) || key.find('=') != std::string_view::npos ||
        (!key.empty() && (key[0] == '[' || key[0] == ';')))
      return FALSE;
  }
  std::string path = ProfilePath(lpszFilename);
  std::string text;
  if (ReadProfile(path, text) != 0) return FALSE;  // never replace a file we could not read
  std::string updated;
  if (!lpszEntry) {
    updated = w16::profile::DeleteSection(text, section);
  } else if (!lpszString) {
    updated = w16::profile::DeleteKey(text, section, lpszEntry);
  } else {
    std::string_view value = lpszString;
    value = value.substr(0, value.find_first_of("\r\n"));
    updated = w16::profile::SetValue(text, section, lpszEntry, value);
  }
  // A removal that finds nothing changes nothing, and creates no file.
  if (updated == text && (!lpszEntry || !lpszString)) return TRUE;
  return w16::dos::WriteWholeFileAtomic(path, updated) == 0 ? TRUE : FALSE;
}

int WINAPI GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault, LPSTR lpszReturnBuffer,
                            int cbReturnBuffer) {
  return GetPrivateProfileString(lpszSection, lpszEntry, lpszDefault, lpszReturnBuffer, cbReturnBuffer, "WIN.INI");
}

UINT WINAPI GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault) {
  return GetPrivateProfileInt(lpszSection, lpszEntry, nDefault, "WIN.INI");
}

BOOL WINAPI WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszString) {
  return WritePrivateProfileString(lpszSection, lpszEntry, lpszString, "WIN.INI");
}
