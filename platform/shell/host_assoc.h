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

}  // namespace w16::shell
