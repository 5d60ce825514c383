// Per-context state of the DOS services and path resolution.
#include "dos_state.h"

#include <dos.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "base/context.h"
#include "dos/services.h"
#include "memory_fs.h"

namespace w16::dos {

namespace {

bool BadPathChar(unsigned char c) { return c < 0x20 || c == '"' || c == '<' || c == '>' || c == '|'; }

std::string JoinParts(const std::vector<std::string>& parts, size_t from = 0) {
  std::string s;
  for (size_t i = from; i < parts.size(); ++i) {
    if (i > from) s += '\\';
    s += parts[i];
  }
  return s;
}

}  // namespace

DosState::DosState() {
  if (Ctx().options().memoryFileSystem) {
    auto mem = std::make_unique<MemoryFileSystem>();
    memory = mem.get();
    fs = std::move(mem);
    currentDrive = 2;
    return;
  }
  fs = MakeHostFileSystem();
  // Start where the host process stands, on the drive that maps the longest
  // part of the working directory; the root of C: when none does or the
  // directory is too deep for a DOS current directory.
  char cwd[PATH_MAX];
  Path p;
  if (::getcwd(cwd, sizeof cwd) && fs->DosPathOf(cwd, p)) {
    std::string dir = Upper(JoinParts(p.parts));
    if (dir.size() <= 63) {
      currentDrive = p.drive;
      currentDir[p.drive] = dir;
    } else {
      currentDrive = p.drive;
    }
  }
}

DosState::~DosState() {
  handles.clear();  // close files before the backend goes away
  fs.reset();
}

DosState& Dos() { return State<DosState>(); }

int Fail(int code) {
  Dos().lastError = code;
  return code;
}

int Resolve(const char* text, Path& out, bool wild) {
  DosState& st = Dos();
  out.drive = st.currentDrive;
  out.parts.clear();
  if (!text || !*text) return DOSERR_PATHNOTFOUND;
  std::string s = text;
  size_t i = 0;
  int drive = st.currentDrive;
  if (s.size() >= 2 && s[1] == ':') {
    unsigned char c = UpperChar((unsigned char)s[0]);
    if (c < 'A' || c > 'Z') return DOSERR_INVALIDDRIVE;
    drive = c - 'A';
    i = 2;
  }
  out.drive = drive;
  if (!st.fs->Mapped(drive)) return DOSERR_INVALIDDRIVE;
  out.parts.clear();
  if (i < s.size() && (s[i] == '\\' || s[i] == '/')) {
    ++i;
  } else {
    const std::string& cur = st.currentDir[drive];
    for (size_t k = 0; k < cur.size();) {
      size_t end = std::min(cur.find('\\', k), cur.size());
      if (end > k) out.parts.push_back(cur.substr(k, end - k));
      k = end + 1;
    }
  }
  for (size_t k = i; k <= s.size();) {
    size_t end = std::min(s.find_first_of("\\/", k), s.size());
    std::string c = s.substr(k, end - k);
    bool last = end == s.size();
    k = end + 1;
    if (c.empty()) continue;  // doubled, or a trailing "\"
    if (c == ".") continue;
    if (c == "..") {
      if (out.parts.empty()) return DOSERR_PATHNOTFOUND;
      out.parts.pop_back();
      continue;
    }
    if (c.size() > 255) return DOSERR_PATHNOTFOUND;
    for (unsigned char ch : c) {
      if (BadPathChar(ch)) return DOSERR_PATHNOTFOUND;
      if ((ch == '*' || ch == '?') && !(wild && last)) return DOSERR_PATHNOTFOUND;
    }
    out.parts.push_back(std::move(c));
  }
  // The length of PathText(out): "C:\" and the parts with a "\" between.
  size_t length = 3;
  for (const std::string& part : out.parts) length += part.size() + 1;
  if (length - (out.parts.empty() ? 0 : 1) > 127) return DOSERR_PATHNOTFOUND;
  return 0;
}

int Prepare(const char* text, Path& out, bool wild) {
  DosState& st = Dos();
  int rc = Resolve(text, out, wild);
  if (rc == 15) return rc;
  // A drive that is not ready fails every operation, whatever the path.
  if (int ready = st.fs->Ready(out.drive)) return ready;
  return rc;
}

int PrepareResolved(const Path& p) { return Dos().fs->Ready(p.drive); }

// The interface for the rest of the layer.

void SetLastError(int code) { Dos().lastError = code; }
int LastError() { return Dos().lastError; }

MemoryFileSystem* MemoryFs() { return Dos().memory; }

std::string FullPath(const std::string& dosPath) {
  Path p;
  if (Resolve(dosPath.c_str(), p, true)) return std::string();
  return Upper(PathText(p));
}

bool HostPathToDos(const std::string& hostPath, std::string& dosPath) {
  Path p;
  if (!Dos().fs->DosPathOf(hostPath, p)) return false;
  dosPath = Upper(PathText(p));
  return true;
}

bool DosPathToHost(const std::string& dosPath, std::string& hostPath) {
  Path p;
  if (Resolve(dosPath.c_str(), p)) return false;
  return Dos().fs->HostPath(p, hostPath);
}

int DriveKind(int drive) {
  DosState& st = Dos();
  if (drive < 0 || drive >= 26 || !st.fs->Mapped(drive)) return 0;
  if (st.fs->Removable(drive) || st.fs->Ready(drive) != 0) return 2;
  return DOSERR_PATHNOTFOUND;
}

}  // namespace w16::dos
