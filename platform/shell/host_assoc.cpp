// Associations reach the host: a registration-database key
// EXT\shell\open\command makes files *.ext a MIME type of their own on the
// host, whose default application is a launcher that runs the command.
//
// Files written (all under $XDG_DATA_HOME, else ~/.local/share):
// - mime/packages/win16-ext.xml: the type application/x-win16-ext with the
//   glob *.ext (glob matching is case-insensitive, so *.EXT too); one file
//   per extension, owned by the layer, replaced on every registration;
// - applications/mimeapps.list: in [Default Applications] and
//   [Added Associations], the line of that type gets the launcher first;
//   every other line and every other application's entry stays as it was;
//   the file is edited as a stream, whatever its size, and only when it is
//   a regular file (a FIFO or a device in its place is left alone);
// - the launcher: the Program Manager item's own when an item runs the
//   command's program with the command's arguments, else
//   applications/win16-open-ext.desktop (not shown in menus);
// then update-mime-database runs on the mime directory when it is on PATH.
// Nothing is written with --no-shell or on Windows 3.00.
#include "shell/host_assoc.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "dos/dos_internal.h"
#include "dos/fs.h"
#include "dos/host_errno.h"
#include "kernel/codepage.h"
#include "kernel/context.h"
#include "kernel/profile_text.h"
#include "shell/progman.h"

extern char** environ;

namespace w16::shell {

namespace {

// The extension of a key EXT\shell\open\command, lower case, or "" when
// the key is not one: letters and digits only (at most 8, with an optional
// leading "."), since it names a file and a glob.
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

bool HostAssociationsWanted() {
  const Options& o = Ctx().options();
  unsigned major = o.winver & 0xFF, minor = (o.winver >> 8) & 0xFF;
  return !o.noShell && !o.memoryFileSystem && (major > 3 || (major == 3 && minor >= 10));
}

// Writes a host file atomically; a link keeps being a link.
bool WriteHost(const std::string& path, const std::string& text) {
  std::string target;
  if (!dos::FollowLinks(path, target)) target = path;
  return dos::ReplaceHostFile(target, text) == 0;
}

std::string MimePackage(const std::string& type, const std::string& ext) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!-- Written by the win16 layer for an association of its registration database. -->\n"
         "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
         "  <mime-type type=\"" + type + "\">\n"
         "    <comment>" + dos::Upper(ext) + " file</comment>\n"
         "    <glob pattern=\"*." + ext + "\"/>\n"
         "  </mime-type>\n"
         "</mime-info>\n";
}

std::string_view Trimmed(std::string_view s) {
  size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
  return a == std::string_view::npos ? std::string_view() : s.substr(a, b - a + 1);
}

// mimeapps.list edited as a stream, a line at a time, so that a file of any
// size is kept whole and only its longest line is ever held: in the first
// [Default Applications] and the first [Added Associations], the line of
// `type` gets `id` first, the list's other entries kept after it; a section
// without such a line gets one at its end (before its trailing blank
// lines); a section the file lacks is added at the file's end. Every other
// line is copied as it stands.
class MimeAppsEdit {
 public:
  MimeAppsEdit(const std::string& type, const std::string& id, int fd) : type_(type), id_(id), fd_(fd) {}

  // One line of the old file, without its line feed.
  void Line(std::string_view line) {
    std::string_view t = Trimmed(line);
    if (t.empty()) {  // held back, so that an added line goes before it
      blanks_.append(line).append("\n");
      if (blanks_.size() > kMostHeld) FlushBlanks();
      return;
    }
    if (t[0] == '[') {
      if (active_ >= 0) AddOurs();
      FlushBlanks();
      for (int s = 0; s < 2; ++s)
        if (!seen_[s] && t.size() == kSections[s].size() + 2 && t.substr(1, t.size() - 2) == kSections[s]) {
          seen_[s] = true;
          active_ = s;
        }
      Put(line);
      Put("\n");
      return;
    }
    FlushBlanks();
    size_t eq = line.find('=');
    if (active_ >= 0 && eq != std::string_view::npos && Trimmed(line.substr(0, eq)) == type_) {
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

  // After the last line: 0 or the DOS error code of a failed write.
  int End() {
    if (active_ >= 0) AddOurs();
    bool missing = !seen_[0] || !seen_[1];
    if (missing) blanks_.clear();  // the new sections follow one blank line
    FlushBlanks();
    for (int s = 0; s < 2; ++s) {
      if (seen_[s]) continue;
      if (wrote_) Put("\n");
      Put("[" + std::string(kSections[s]) + "]\n" + type_ + "=" + id_ + ";\n");
    }
    Write();
    return rc_;
  }

  int rc() const { return rc_; }

 private:
  static constexpr size_t kMostHeld = 1 << 20, kChunk = 1 << 16;
  static constexpr std::string_view kSections[2] = {"Default Applications", "Added Associations"};

  void AddOurs() {
    Put(type_ + "=" + id_ + ";\n");
    active_ = -1;
  }
  void FlushBlanks() {
    Put(blanks_);
    blanks_.clear();
  }
  void Put(std::string_view text) {
    if (text.empty() || rc_) return;
    wrote_ = true;
    out_.append(text);
    if (out_.size() >= kChunk) Write();
  }
  void Write() {
    if (!rc_) rc_ = dos::WriteHostBytes(fd_, out_.data(), out_.size());
    out_.clear();
  }

  const std::string& type_;
  const std::string& id_;
  int fd_;
  int rc_ = 0;
  std::string out_, blanks_;
  bool seen_[2] = {}, wrote_ = false;
  int active_ = -1;  // the section being read that still lacks the type's line
};

// Hands the lines of the host file open on `fd` to `edit`: 0 or a DOS error
// code.
int EditLines(int fd, MimeAppsEdit& edit) {
  std::string partial;
  char buf[1 << 16];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return dos::HostErrorCode(errno, DOSERR_READFAULT);
    if (n == 0) break;
    std::string_view chunk(buf, (size_t)n);
    for (size_t nl; (nl = chunk.find('\n')) != std::string_view::npos; chunk.remove_prefix(nl + 1)) {
      if (partial.empty()) {
        edit.Line(chunk.substr(0, nl));
      } else {
        partial.append(chunk.substr(0, nl));
        edit.Line(partial);
        partial.clear();
      }
    }
    partial.append(chunk);
    if (edit.rc()) return edit.rc();
  }
  if (!partial.empty()) edit.Line(partial);
  return 0;
}

// Puts the launcher `id` first for `type` in mimeapps.list (through a link
// to the file the link names). Only a regular file is read: a FIFO or a
// device in its place (which would wait or never end) and a file that
// cannot be read are left alone, and so is the file when anything fails.
bool SetDefaultApplication(const std::string& type, const std::string& id) {
  std::string path = progman::LauncherDirectory() + "/mimeapps.list", target;
  if (!dos::FollowLinks(path, target)) target = path;
  int in = -1;
  struct stat st;
  if (::stat(target.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return false;
    in = ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (in < 0) return false;
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(in);
      return false;
    }
  } else if (errno != ENOENT) {
    return false;
  }
  int rc = dos::ReplaceHostFile(target, [&](int out) {
    MimeAppsEdit edit(type, id, out);
    if (int r = in >= 0 ? EditLines(in, edit) : 0) return r;
    return edit.End();
  });
  if (in >= 0) ::close(in);
  return rc == 0;
}

std::string FindOnPath(const std::string& name) {
  const char* env = std::getenv("PATH");
  std::string path = env ? env : "/usr/bin:/bin";
  for (size_t i = 0; i <= path.size();) {
    size_t j = path.find(':', i);
    if (j == std::string::npos) j = path.size();
    std::string candidate = (j > i ? path.substr(i, j - i) : ".") + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    i = j + 1;
  }
  return "";
}

// Runs update-mime-database DIR (when there is one) and waits for it; its
// output goes nowhere, as it is not the program's.
void UpdateMimeDatabase(const std::string& mimeDir) {
  std::string tool = FindOnPath("update-mime-database");
  if (tool.empty()) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv = {const_cast<char*>(tool.c_str()), const_cast<char*>(mimeDir.c_str()), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  posix_spawn_file_actions_destroy(&actions);
}

// The launcher that opens files with `command` (a DOS command line whose
// "%1" is the file): the item's own launcher when an item runs the command
// without its "%1" at the end, else one of its own. "" when the program is
// not on a host drive or cannot run on the host.
std::string LauncherFor(const std::string& ext, const std::string& command) {
  std::vector<std::string> words = progman::CommandWords(command);
  if (words.empty()) return "";
  std::string hostProgram;
  if (!dos::DosPathToHost(dos::FullPath(words[0]), hostProgram) || progman::CannotRunOnHost(hostProgram)) return "";
  bool endsWithFile = words.size() >= 2 && words.back() == "%1";
  bool hasFile = false;
  for (const std::string& w : words) hasFile = hasFile || w == "%1";
  if (endsWithFile) {
    std::string item;
    for (size_t i = 0; i + 1 < words.size(); ++i) item += (i ? " " : "") + words[i];
    std::string name = progman::LauncherForCommand(item);
    if (!name.empty()) return name;
  }
  std::vector<std::string> args(words.begin() + 1, words.end());
  if (!hasFile) args.push_back("%1");
  std::string program = words[0].substr(words[0].find_last_of("\\:") + 1);
  std::string name = "win16-open-" + ext + ".desktop";
  std::string text = "[Desktop Entry]\nType=Application\nName=" + AnsiToUtf8(program) + "\nComment=Opens " + dos::Upper(ext) +
                     " files\nExec=" + progman::LauncherExec(hostProgram, args) + "\nTryExec=" + hostProgram +
                     "\nNoDisplay=true\nTerminal=false\n";
  return progman::WriteDesktopFile(name, text) ? name : "";
}

}  // namespace

void NoteRegistryValue(const std::vector<std::string>& path, const std::string& value) {
  std::string ext = AssociatedExtension(path);
  if (ext.empty() || !HostAssociationsWanted()) return;
  std::string launcher = LauncherFor(ext, value);
  if (launcher.empty()) return;
  std::string type = "application/x-win16-" + ext;
  std::string mime = progman::DataHome() + "/mime";
  progman::MakeHostDirectories(mime + "/packages");
  if (!WriteHost(mime + "/packages/win16-" + ext + ".xml", MimePackage(type, ext))) return;
  SetDefaultApplication(type, launcher);
  UpdateMimeDatabase(mime);
}

}  // namespace w16::shell
