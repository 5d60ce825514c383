#include "mime_text.h"

#include <cctype>

#include "base/profile_text.h"
#include "dos/fs.h"

namespace w16::shell {

namespace {

constexpr std::string_view kSections[2] = {"Default Applications", "Added Associations"};
// Blank lines held back beyond this many bytes are written at once (the
// added line then follows them), so that no run of them is held whole.
constexpr size_t kMostHeld = 1 << 20;
constexpr size_t kPiece = 1 << 16;

std::string_view Trimmed(std::string_view s) {
  size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
  return a == std::string_view::npos ? std::string_view() : s.substr(a, b - a + 1);
}

}  // namespace

std::string AssociatedExtension(const std::vector<std::string>& path) {
  if (path.size() != 4 || !profile::NamesEqual(path[1], "shell") || !profile::NamesEqual(path[2], "open") ||
      !profile::NamesEqual(path[3], "command"))
    return "";
  std::string ext = path[0];
  if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
  if (ext.empty() || ext.size() > 8) return "";
  for (char& c : ext) {
    if (!std::isalnum((unsigned char)c)) return "";
    c = (char)std::tolower((unsigned char)c);
  }
  return ext;
}

std::string MimePackage(const std::string& type, const std::string& ext) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!-- Written by the win16 layer for an association of its registration database. -->\n"
         "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
         "  <mime-type type=\"" +
         type +
         "\">\n"
         "    <comment>" +
         dos::Upper(ext) +
         " file</comment>\n"
         "    <glob pattern=\"*." +
         ext +
         "\"/>\n"
         "  </mime-type>\n"
         "</mime-info>\n";
}

void MimeAppsEdit::Text(std::string_view chunk) {
  for (size_t nl; !rc_ && (nl = chunk.find('\n')) != std::string_view::npos; chunk.remove_prefix(nl + 1)) {
    if (partial_.empty()) {
      Line(chunk.substr(0, nl));
    } else {
      partial_.append(chunk.substr(0, nl));
      Line(partial_);
      partial_.clear();
    }
  }
  if (!rc_) partial_.append(chunk);
}

int MimeAppsEdit::End() {
  if (!partial_.empty()) Line(partial_);  // a last line without a line feed
  partial_.clear();
  if (active_ >= 0) AddOurs();
  if (id_.empty()) {
    FlushBlanks();
    Write();
    return rc_;
  }
  if (!seen_[0] || !seen_[1]) blanks_.clear();  // the new sections follow one blank line
  FlushBlanks();
  for (int s = 0; s < 2; ++s) {
    if (seen_[s]) continue;
    if (wrote_) Put("\n");
    Put("[" + std::string(kSections[s]) + "]\n" + type_ + "=" + id_ + ";\n");
  }
  Write();
  return rc_;
}

void MimeAppsEdit::Line(std::string_view line) {
  std::string_view t = Trimmed(line);
  if (t.empty()) {
    blanks_.append(line).append("\n");
    if (blanks_.size() > kMostHeld) FlushBlanks();
    return;
  }
  if (t[0] == '[') {  // a section ends where the next starts
    if (active_ >= 0) AddOurs();
    FlushBlanks();
    inOurs_ = false;
    for (int s = 0; s < 2; ++s)
      if (t.size() == kSections[s].size() + 2 && t.back() == ']' && t.substr(1, kSections[s].size()) == kSections[s]) {
        inOurs_ = true;
        if (seen_[s] || id_.empty()) continue;
        seen_[s] = true;
        active_ = s;
      }
    bare_ = bare_ && inOurs_;
    Put(line);
    Put("\n");
    return;
  }
  size_t eq = line.find('=');
  bool ofType = eq != std::string_view::npos && Trimmed(line.substr(0, eq)) == type_;
  if (id_.empty() && inOurs_ && ofType) return;  // removed; blank lines before it stay held
  FlushBlanks();
  bare_ = false;
  if (active_ >= 0 && ofType) {
    std::string list = type_ + "=" + id_ + ";";
    std::string_view rest = line.substr(eq + 1);
    for (size_t a = 0; a < rest.size();) {
      size_t b = rest.find(';', a);
      if (b == std::string_view::npos) b = rest.size();
      std::string_view entry = Trimmed(rest.substr(a, b - a));
      if (!entry.empty() && entry != id_) list.append(entry).append(";");
      a = b + 1;
    }
    Put(list);
    Put("\n");
    active_ = -1;
    return;
  }
  Put(line);
  Put("\n");
}

void MimeAppsEdit::AddOurs() {
  Put(type_ + "=" + id_ + ";\n");
  active_ = -1;
}

void MimeAppsEdit::FlushBlanks() {
  Put(blanks_);
  blanks_.clear();
}

void MimeAppsEdit::Put(std::string_view text) {
  if (text.empty() || rc_) return;
  wrote_ = true;
  out_.append(text);
  if (out_.size() >= kPiece) Write();
}

void MimeAppsEdit::Write() {
  if (!rc_ && !out_.empty()) rc_ = write_(out_);
  out_.clear();
}

}  // namespace w16::shell
