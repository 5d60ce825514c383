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
// Removing the key (or a key above it) takes all of it away again: the
// package, the type's lines (and mimeapps.list, when nothing else is left
// in it), the launcher of its own; with no package left, the MIME
// database's generated files too. Nothing is written with --no-shell or on
// Windows 3.00.
#include "host_assoc.h"

#include <dirent.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "base/codepage.h"
#include "base/context.h"
#include "base/profile_text.h"
#include "dos/fs.h"
#include "dos/host_errno.h"
#include "dos/services.h"
#include "mime_text.h"
#include "progman.h"

extern char** environ;

namespace w16::shell {

namespace {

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

// Hands the host file open on `fd` to `edit`: 0 or a DOS error code.
int EditFile(int fd, MimeAppsEdit& edit) {
  char buf[1 << 16];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return dos::HostErrorCode(errno, DOSERR_READFAULT);
    if (n == 0) return 0;
    edit.Text(std::string_view(buf, (size_t)n));
    if (edit.rc()) return edit.rc();
  }
}

// Puts the launcher `id` first for `type` in mimeapps.list (through a link
// to the file the link names); with an empty `id`, takes the type's lines
// out, and the file when nothing else is left in it. Only a regular file is
// read: a FIFO or a device in its place (which would wait or never end) and
// a file that cannot be read are left alone, and so is the file when
// anything fails.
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
  } else if (errno != ENOENT || id.empty()) {
    return false;
  }
  bool bare = false;
  int rc = dos::ReplaceHostFile(target, [&](int out) {
    MimeAppsEdit edit(type, id, [out](std::string_view t) { return dos::WriteHostBytes(out, t.data(), t.size()); });
    if (int r = in >= 0 ? EditFile(in, edit) : 0) return r;
    int r = edit.End();
    bare = edit.Bare();
    return r;
  });
  if (in >= 0) ::close(in);
  if (rc == 0 && id.empty() && bare) ::unlink(target.c_str());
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
  std::string text = "[Desktop Entry]\nType=Application\nName=" + AnsiToUtf8(program) + "\nComment=Opens " +
                     dos::Upper(ext) + " files\nExec=" + progman::LauncherExec(hostProgram, args) +
                     "\nTryExec=" + hostProgram + "\nNoDisplay=true\nTerminal=false\n";
  return progman::WriteDesktopFile(name, text) ? name : "";
}

// What update-mime-database generates beside the packages. With no
// package left the database describes nothing: its files go, and the
// directories once they are empty.
void RemoveMimeDatabase(const std::string& mimeDir, const std::string& type) {
  static const char* const kGenerated[] = {"XMLnamespaces", "aliases",   "generic-icons", "globs",
                                           "globs2",        "icons",     "magic",         "mime.cache",
                                           "subclasses",    "treemagic", "types",         "version"};
  for (const char* name : kGenerated) ::unlink((mimeDir + "/" + name).c_str());
  std::string media = type.substr(0, type.find('/'));
  ::unlink((mimeDir + "/" + type + ".xml").c_str());
  ::rmdir((mimeDir + "/" + media).c_str());
  ::rmdir((mimeDir + "/packages").c_str());
  ::rmdir(mimeDir.c_str());
}

// Whether the directory holds a MIME package (a file ending in .xml).
bool HoldsPackages(const std::string& dir) {
  DIR* d = ::opendir(dir.c_str());
  if (!d) return false;
  bool found = false;
  while (dirent* e = ::readdir(d)) {
    std::string name = e->d_name;
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".xml") == 0) found = true;
  }
  ::closedir(d);
  return found;
}

// The key removed is the association's command key or a key above it.
bool RemovesCommandKey(const std::vector<std::string>& path) {
  static const char* const kBelow[] = {"shell", "open", "command"};
  if (path.empty() || path.size() > 4) return false;
  for (size_t i = 1; i < path.size(); ++i)
    if (!profile::NamesEqual(path[i], kBelow[i - 1])) return false;
  return true;
}

}  // namespace

std::string MimeType(const std::string& ext) { return "application/x-win16-" + ext; }

std::string MimePackagePath(const std::string& ext) {
  return progman::DataHome() + "/mime/packages/win16-" + ext + ".xml";
}

void NoteRegistryRemoval(const std::vector<std::string>& path) {
  if (!RemovesCommandKey(path) || !HostAssociationsWanted()) return;
  std::string ext = AssociatedExtension({path[0], "shell", "open", "command"});
  if (ext.empty()) return;
  std::string mime = progman::DataHome() + "/mime";
  bool hadPackage = ::unlink(MimePackagePath(ext).c_str()) == 0;
  SetDefaultApplication(MimeType(ext), "");
  ::unlink((progman::LauncherDirectory() + "/win16-open-" + ext + ".desktop").c_str());
  if (!hadPackage) return;
  if (HoldsPackages(mime + "/packages"))
    UpdateMimeDatabase(mime);
  else
    RemoveMimeDatabase(mime, MimeType(ext));
}

void NoteRegistryValue(const std::vector<std::string>& path, const std::string& value) {
  std::string ext = AssociatedExtension(path);
  if (ext.empty() || !HostAssociationsWanted()) return;
  std::string launcher = LauncherFor(ext, value);
  if (launcher.empty()) return;
  std::string type = MimeType(ext);
  std::string mime = progman::DataHome() + "/mime";
  progman::MakeHostDirectories(mime + "/packages");
  if (!WriteHost(MimePackagePath(ext), MimePackage(type, ext))) return;
  SetDefaultApplication(type, launcher);
  UpdateMimeDatabase(mime);
}

}  // namespace w16::shell
