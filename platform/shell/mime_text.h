// The texts of the host's MIME files that associations write (see
// host_assoc.cpp): the MIME package that declares a type, and the edit of
// mimeapps.list that makes a launcher a type's default application.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace w16::shell {

// The extension of a key EXT\shell\open\command (its levels below
// HKEY_CLASSES_ROOT), lower case, or "" when the key is not one: letters
// and digits only (at most 8, with an optional leading "."), since it names
// a file and a glob.
std::string AssociatedExtension(const std::vector<std::string>& path);

// The MIME package (shared-mime-info XML) declaring `type` for *.ext, ext
// as AssociatedExtension gives it.
std::string MimePackage(const std::string& type, const std::string& ext);

// mimeapps.list edited as a stream, so that a file of any size is kept
// whole and only its longest line is ever held: in the first
// [Default Applications] and the first [Added Associations], the line of
// `type` gets `id` first, the list's other entries kept after it; a section
// without such a line gets one at its end (before its trailing blank
// lines); a section the file lacks is added at the file's end. Every other
// line is copied as it stands. The new text goes to `write` piece by piece;
// a non-zero result (a DOS error code) ends the edit with that code.
//
// With an empty `id` the edit removes instead: every line of `type` in
// those sections goes, and nothing is added; Bare() then says whether what
// is left holds nothing but those sections' headers and blank lines (the
// file as an association made it from nothing).
class MimeAppsEdit {
 public:
  using Writer = std::function<int(std::string_view)>;
  MimeAppsEdit(std::string type, std::string id, Writer write)
      : type_(std::move(type)), id_(std::move(id)), write_(std::move(write)) {}
  bool Bare() const { return bare_; }

  // The old file's next bytes, in pieces of any size.
  void Text(std::string_view chunk);
  // After the old file's end: 0 or the code of a failed write.
  int End();
  int rc() const { return rc_; }

 private:
  void Line(std::string_view line);
  void AddOurs();
  void FlushBlanks();
  void Put(std::string_view text);
  void Write();

  std::string type_, id_;
  Writer write_;
  int rc_ = 0;
  std::string partial_;  // a line not yet ended
  std::string out_;      // written in pieces
  std::string blanks_;   // blank lines held back, so that an added line goes before them
  bool seen_[2] = {}, wrote_ = false;
  bool inOurs_ = false, bare_ = true;  // removing: in one of the two sections; nothing else kept
  int active_ = -1;                    // the section being read that still lacks the type's line
};

}  // namespace w16::shell
