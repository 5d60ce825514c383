// Tandrel's script files: any file is checked and loaded, its questions
// and messages answered as nobody at a terminal answers them; the setup
// read keeps the record's limits, and a setup that loads is saved and
// loads back the same.
#include <dos.h>

#include <cstring>
#include <string>

#include "base/profile_text.h"
#include "dos/memory_fs.h"
#include "dos/services.h"
#include "fuzz.h"
#include "script_file.h"
#include "tandrel_context.h"

namespace {

// The limits of a setup record: zero-terminated roots, 0 to 20 masks of
// each kind, each a non-empty upper-case mask of at most 12 characters.
void CheckLimits(const SetupRecord& s) {
  if (!std::memchr(s.RecDir1, 0, MAX_ROOT) || !std::memchr(s.RecDir2, 0, MAX_ROOT)) __builtin_trap();
  for (int list = 0; list < 2; ++list) {
    short count = list ? s.ExcludeCount : s.IncludeCount;
    const char(*masks)[MASK_SIZE] = list ? s.ExcludeMasks : s.IncludeMasks;
    if (count < 0 || count > MAX_MASKS) __builtin_trap();
    for (short i = 0; i < count; ++i) {
      size_t n = strnlen(masks[i], MASK_SIZE);
      if (n == 0 || n >= MASK_SIZE) __builtin_trap();
      for (size_t j = 0; j < n; ++j)
        if (masks[i][j] >= 'a' && masks[i][j] <= 'z') __builtin_trap();
    }
  }
}

std::string Joined(const char (*masks)[MASK_SIZE], short count) {
  std::string text;
  for (short i = 0; i < count; ++i) text += (i ? "," : "") + std::string(masks[i]);
  return text;
}

// Whether `b`, loaded from the save of `a`, is the same setup. A value
// read in quotes may keep blanks (tabs in a mask) at its ends, which the
// value written without quotes loses; and an empty include list is written
// as an empty value, which reads as the default list "*.*" (the format has
// no other way to say it).
bool SameSetup(const SetupRecord& a, const SetupRecord& b) {
  auto trimmed = [](const std::string& v) { return std::string(w16::profile::TrimBlanks(v)); };
  std::string include = trimmed(Joined(a.IncludeMasks, a.IncludeCount));
  return trimmed(a.RecDir1) == b.RecDir1 && trimmed(a.RecDir2) == b.RecDir2 &&
         std::memcmp(SetupOptions(&a), SetupOptions(&b), SETUP_OPTIONS * sizeof(WORD)) == 0 &&
         (include.empty() ? "*.*" : include) == Joined(b.IncludeMasks, b.IncludeCount) &&
         trimmed(Joined(a.ExcludeMasks, a.ExcludeCount)) == Joined(b.ExcludeMasks, b.ExcludeCount);
}

int Load(const char* path) {
  ResetSetup();
  lstrcpy(ScriptPath, path);
  lstrcpy(ScriptDir, "C:\\HOME");
  return LoadScript(0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::StartTandrel();
  w16::dos::MemoryFileSystem& fs = *w16::dos::MemoryFs();
  fs.AddFile("C:\\S.TDS", fuzz::Text(data, size));
  CheckScriptFile(0, "c:\\s.tds");
  int loaded = Load("c:\\s.tds");
  CheckLimits(Setup);
  if (!loaded) return 0;
  SetupRecord first = Setup;
  // Removed as a program removes it, so that its space is the drive's again.
  _unlink("C:\\OUT.TDS");
  if (!SaveSetup("c:\\out.tds")) __builtin_trap();
  if (Load("c:\\out.tds") != 1 || !SameSetup(first, Setup)) __builtin_trap();
  return 0;
}
