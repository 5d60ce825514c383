// The text logic of profile (INI) files, apart from any file I/O: reading a
// value, listing keys and sections, and producing the new text of a file
// after a write. The profile functions of the layer read the whole file,
// call these and write the result back.
//
// The format, as Windows 3.1 reads it:
// - Lines end with CR LF, LF or a lone CR. A NUL byte ends the useful text
//   of its line. Any line may be as long as it likes.
// - A line whose first non-blank character is "[" starts a section; the name
//   runs to the next "]" (or the line's end), blanks around it ignored.
// - A line whose first non-blank character is ";" is a comment.
// - Other lines inside a section are entries `key=value` split at the first
//   "="; blanks (space, tab) around the key and around the value are
//   ignored. Lines without "=", and entries before the first section, are
//   ignored.
// - Section and key names match regardless of case (code page 1252 letters).
// - The first matching section, and in it the first matching key, wins.
// - A value enclosed in one pair of matching double or single quotes is
//   read without them ("\"a b\"" reads as "a b"), so that blanks at its
//   ends can be kept.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace w16::profile {

// Equal regardless of case, code page 1252.
bool NamesEqual(std::string_view a, std::string_view b);
// The name in the one case in which NamesEqual compares it, for sets and
// maps of names.
std::string FoldedName(std::string_view name);
// Without the blanks (space, tab) at both ends.
std::string_view TrimBlanks(std::string_view s);

// The value of `key` in `section`; false when either is missing.
bool FindValue(std::string_view text, std::string_view section, std::string_view key, std::string& value);
// The keys of the first section called `section`, in file order, each once
// (spelled as at its first appearance); entries with an empty key are left
// out. False when there is no such section.
bool SectionKeys(std::string_view text, std::string_view section, std::vector<std::string>& keys);
// The keys of the first section called `section` with their values, as
// SectionKeys lists them and FindValue reads them, in one pass.
bool SectionEntries(std::string_view text, std::string_view section,
                    std::vector<std::pair<std::string, std::string>>& entries);
// The names of all sections, in file order, each once; empty names left out.
std::vector<std::string> SectionNames(std::string_view text);

// New texts after a change. Every line that the change does not touch is
// kept byte for byte, line end included; lines that are written get CR LF.
//
// Sets `key` in the first section called `section`: an existing entry keeps
// everything up to its "=" and gets the new value; a new entry goes after
// the last non-blank line of the section; a new section goes at the end of
// the text, after a blank line.
std::string SetValue(std::string_view text, std::string_view section, std::string_view key, std::string_view value);
// Removes every entry `key` of the first section called `section`.
std::string DeleteKey(std::string_view text, std::string_view section, std::string_view key);
// Removes every section called `section`, header and lines, up to the next
// section header; one at the end of the text takes the blank lines before
// it along, so that deleting a section SetValue added restores the text.
std::string DeleteSection(std::string_view text, std::string_view section);

}  // namespace w16::profile
