// The DOS services' interface to the rest of the layer.
#pragma once
#include <string>

namespace w16::dos {

// Whole-file helpers over the current backend (profile files, the
// registration database, help files, Program Manager): 0 or a DOS error code.
int ReadWholeFile(const std::string& dosPath, std::string& out);
// Writes a temporary file in the same directory and renames it over the
// target, so a failure never leaves half a file.
int WriteWholeFileAtomic(const std::string& dosPath, const std::string& data);

// Host path to DOS path on the drive with the longest matching host
// directory; false when no drive maps it or a name is not representable.
bool HostPathToDos(const std::string& hostPath, std::string& dosPath);
// DOS path to host path (host backend only; existing components get their
// host case, new ones lower case).
bool DosPathToHost(const std::string& dosPath, std::string& hostPath);
// "C:\DIR\FILE.EXT": the current drive and directory applied, "." and ".."
// removed, upper case. Empty when the path is malformed or the drive unmapped.
std::string FullPath(const std::string& dosPath);

void SetLastError(int code);
int LastError();

// 0 unmapped, 2 removable (or a mapped directory that is missing), 3 fixed.
int DriveKind(int drive);

class MemoryFileSystem;
// Non-null when the context runs over the memory backend
// (Options::memoryFileSystem).
MemoryFileSystem* MemoryFs();

}  // namespace w16::dos
