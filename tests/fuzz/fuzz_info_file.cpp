// Setlark's information file: any text is read into the record without
// fault, every text field stays terminated inside its width, and a file
// that is accepted (the target writes the CheckSum the text calls for)
// holds only values that are safe where they go.
#include <windows.h>

#include <cstring>

#include "dos/memory_fs.h"
#include "dos/services.h"
#include "fuzz.h"
#include "fuzz_context.h"
#include "setlark.h"

namespace {

const char kPath[] = "C:\\WINDOWS\\SETLARK.INF";

#define TERMINATED(field) (::memchr((field), 0, sizeof(field)) != nullptr)

WORD Crc(const char* text) { return Crc16((const BYTE*)text, (WORD)std::strlen(text)); }

// The CheckSum of what the reader took from the file: its texts as read,
// the four kept only as numbers read again as texts.
WORD SumOf(const INSTALLINFO& info) {
  char text[80];
  WORD sum = CHECKSUM_ADDEND;
  auto raw = [&](const char* key, const char* def) {
    GetPrivateProfileString("Setlark", key, def, text, sizeof text, kPath);
    sum += Crc(text);
  };
  raw("VersionNumber", "-1");
  sum += Crc(info.DestDir) + Crc(info.AppName) + Crc(info.AppExecName);
  raw("NumSourceFiles", "-1");
  for (int i = 0; i < info.NumSourceFiles; i++) {
    wsprintf(text, "%ld", info.FileSizes[i]);
    sum += Crc(info.FileNames[i]) + Crc(text);
  }
  raw("PMoption", "-1");
  sum +=
      Crc(info.GroupName) + Crc(info.GroupPath) + Crc(info.GroupCaption) + Crc(info.SetupAssoc) + Crc(info.ReadMeFile);
  raw("ReadMeCheckSum", "0");
  return sum;
}

void CheckRecord(const INSTALLINFO& info) {
  if (!TERMINATED(info.AppName) || !TERMINATED(info.AppExecName) || !TERMINATED(info.DestDir) ||
      !TERMINATED(info.GroupName) || !TERMINATED(info.GroupPath) || !TERMINATED(info.GroupCaption) ||
      !TERMINATED(info.ReadMeFile) || !TERMINATED(info.SetupAssoc) || info.NumSourceFiles > MAX_INSTALL_FILES)
    __builtin_trap();
  for (int i = 0; i < info.NumSourceFiles; i++)
    if (!TERMINATED(info.FileNames[i])) __builtin_trap();
}

// What an accepted file may hold.
void CheckAccepted(const INSTALLINFO& info) {
  for (int i = 0; i < info.NumSourceFiles; i++)
    if (!IsPlainFileName(info.FileNames[i])) __builtin_trap();
  char program[13];
  int n = ProgramNameLength(info.AppExecName);
  if (n > 12) __builtin_trap();
  lstrcpyn(program, info.AppExecName, n + 1);
  if (!IsPlainFileName(program)) __builtin_trap();
  for (const char* p = info.AppExecName; *p; p++)
    if ((BYTE)*p < ' ' || *p == 0x7F) __builtin_trap();
  if (info.ReadMeFile[0] && !IsPlainFileName(info.ReadMeFile)) __builtin_trap();
  for (const char* p = info.SetupAssoc; *p; p++)
    if ((BYTE)*p <= ' ' || *p == 0x7F || std::strchr("\\[]=;", *p)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::MemoryContext();
  w16::dos::MemoryFs()->AddFile(kPath, fuzz::Text(data, size));
  if (CheckInfoVersion(kPath) != 3) return 0;
  INSTALLINFO info{};
  std::strcpy(info.InfoPath, kPath);
  if (ReadInstallInfo(&info)) CheckAccepted(info);
  CheckRecord(info);
  // The same file with the CheckSum it calls for: the reader's other
  // checks alone decide.
  char sum[8];
  wsprintf(sum, "%u", (unsigned)SumOf(info));
  WritePrivateProfileString("Setlark", "CheckSum", sum, kPath);
  INSTALLINFO again{};
  std::strcpy(again.InfoPath, kPath);
  if (ReadInstallInfo(&again)) CheckAccepted(again);
  CheckRecord(again);
  return 0;
}
