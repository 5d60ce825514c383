// The DOS services' interface to the rest of the layer.
#pragma once
#include <cstddef>
#include <functional>
#include <string>

#include "dos/fs.h"

namespace w16::dos {

// Whole-file helpers over the current backend (profile files, the
// registration database, help files, Program Manager): 0 or a DOS error code.
// A file longer than `limit` bytes is not read: kFileTooLarge ("insufficient
// memory", as DOS says when a file cannot be loaded), `out` empty.
constexpr size_t kProfileLimit = 16u << 20;  // profiles and the registration database
constexpr int kFileTooLarge = 8;
int ReadWholeFile(const std::string& dosPath, std::string& out, size_t limit = kProfileLimit);
// Writes a temporary file in the same directory and renames it over the
// target, so a failure never leaves half a file.
// When the file is a symbolic link, the file the link names is replaced
// (the temporary file beside it), so the link stays.
int WriteWholeFileAtomic(const std::string& dosPath, const std::string& data);

// True when the host path is a symbolic link; `target` is then the host path
// of the file it finally names (which need not exist).
bool FollowLinks(const std::string& hostPath, std::string& target);
// Replaces a host file atomically with a temporary file in its directory,
// keeping its permission bits: 0 or a DOS error code.
int ReplaceHostFile(const std::string& hostPath, const std::string& data);
// The same for a file too large to hold whole: `fill` writes the new
// content to the temporary file's descriptor and returns 0 or a DOS error
// code; on an error the file stays as it was.
int ReplaceHostFile(const std::string& hostPath, const std::function<int(int fd)>& fill);
// Writes all `size` bytes to a host descriptor: 0 or a DOS error code
// (DOSERR_DISKFULL when the disk takes no more).
int WriteHostBytes(int fd, const char* data, size_t size);

// Host path to DOS path on the drive with the longest matching host
// directory; false when no drive maps it or a name is not representable.
bool HostPathToDos(const std::string& hostPath, std::string& dosPath);
// DOS path to host path (host backend only; existing components get their
// host case, new ones lower case).
bool DosPathToHost(const std::string& dosPath, std::string& hostPath);
// "C:\DIR\FILE.EXT": the current drive and directory applied, "." and ".."
// removed, upper case. Empty when the path is malformed or the drive unmapped.
std::string FullPath(const std::string& dosPath);

// Resolves a DOS path against the current drive and directory. Wildcards
// are allowed in the last part when `wild`. 0, 3 or 15.
int Resolve(const char* text, Path& out, bool wild = false);
// Opens or creates a file into the handle table (`op` Open or Create);
// 0 or the DOS code, which is recorded. `resolved`: `path` as Resolve
// made it, so that it is not resolved again.
unsigned OpenHandle(Op op, const char* path, const OpenRequest& req, int* handle, const Path* resolved = nullptr);

void SetLastError(int code);
int LastError();

// 0 unmapped, 2 removable (or a mapped directory that is missing), 3 fixed.
int DriveKind(int drive);

class MemoryFileSystem;
// Non-null when the context runs over the memory backend
// (Options::memoryFileSystem).
MemoryFileSystem* MemoryFs();

}  // namespace w16::dos
