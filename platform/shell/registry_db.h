// The registration database as a tree in memory, and its text form.
//
// The file holds one line per key, parents before their sub-keys:
//   \.tds = Tandrel.Script
//   \Tandrel.Script\shell\open\command = C:\TANDREL\TAVRIN.EXE %1
// The key path starts with "\" and separates levels with "\"; it ends at the
// first "=", and one blank on each side of that "=" belongs to the
// separator. The value runs to the line end, so it may hold "=" and keeps
// its blanks. Bytes the line format cannot hold are written as "^" and two
// hexadecimal digits: in names "^", "=", "\\" and control characters, in values
// "^" and control characters (so CR and LF). Lines that do not start with
// "\" (the heading comment, damaged lines) are skipped when reading. A
// value of the root itself, rare as it is, is the line "\ = value".
#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace w16::shell {

struct RegKey {
  std::string name;
  std::string value;
  std::vector<std::unique_ptr<RegKey>> subKeys;  // in order of creation
};

// The deepest key, in levels below the root. The databases of the
// platform's programs are small trees (an extension, a class, shell, a verb,
// command: five levels).
constexpr size_t kMaxKeyDepth = 16;

// The levels of a sub-key path, empty levels skipped.
std::vector<std::string> SplitKeyPath(std::string_view path);

// The key at `path` below `from` (regardless of case), or nullptr.
RegKey* FindKey(RegKey& from, const std::vector<std::string>& path);
// The key at `path`, creating every missing level.
RegKey& CreateKey(RegKey& from, const std::vector<std::string>& path);
// Removes the key at `path` (not empty) with everything below it; false
// when there is no such key.
bool RemoveKey(RegKey& from, const std::vector<std::string>& path);

// The whole tree as file text; "" when that text would be longer than
// `limit` bytes (the text is given up as soon as it passes the limit).
std::string FormatDatabase(const RegKey& root, size_t limit = std::string::npos);
// Reads a file text into `root` (which is cleared first). A line naming a
// key deeper than kMaxKeyDepth levels is skipped, as damaged lines are.
void ParseDatabase(std::string_view text, RegKey& root);

}  // namespace w16::shell
