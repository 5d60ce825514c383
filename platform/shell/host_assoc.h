// Associations of the registration database made known to the host's
// desktop (MIME type, default application); see host_assoc.cpp.
#pragma once
#include <string>
#include <vector>

namespace w16::shell {

// Called after the registration database stored `value` as the value of
// the key `path` (its levels below HKEY_CLASSES_ROOT). A key
// EXT\shell\open\command registers *.ext on the host, opened with the
// command's program.
void NoteRegistryValue(const std::vector<std::string>& path, const std::string& value);

// Called after the registration database removed the key `path`. When it
// was EXT\shell\open\command or a key above it, the host forgets *.ext
// again: its MIME package, the type's lines in mimeapps.list (the file
// goes when nothing else is left in it), the launcher of its own, and the
// MIME database's generated files once no package is left.
void NoteRegistryRemoval(const std::vector<std::string>& path);

// The MIME type and the host path of the MIME package of an extension as
// AssociatedExtension gives it.
std::string MimeType(const std::string& ext);
std::string MimePackagePath(const std::string& ext);

}  // namespace w16::shell
