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
#include <cstdio>
#include <cstdlib>

#include "dos/dos_internal.h"
#include "dos/fs.h"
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

std::string ReadHost(const std::string& path) {
  std::string text;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buf[8192];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0 && text.size() < dos::kProfileLimit) text.append(buf, n);
    std::fclose(f);
  }
  return text;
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

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t i = 0; i < text.size();) {
    size_t j = text.find('\n', i);
    if (j == std::string::npos) j = text.size();
    lines.push_back(text.substr(i, j - i));
    i = j + 1;
  }
  return lines;
}

std::string Trimmed(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// `type=id;` first in the list of `section`, the list's other entries kept
// after it; every other line stays as it is.
void PutFirst(std::vector<std::string>& lines, const std::string& section, const std::string& type,
              const std::string& id) {
  size_t header = lines.size(), end = lines.size();
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string t = Trimmed(lines[i]);
    if (t.empty() || t[0] != '[') continue;
    if (header < lines.size()) {
      end = i;
      break;
    }
    if (t == "[" + section + "]") header = i;
  }
  if (header == lines.size()) {
    while (!lines.empty() && Trimmed(lines.back()).empty()) lines.pop_back();
    if (!lines.empty()) lines.push_back("");
    lines.push_back("[" + section + "]");
    lines.push_back(type + "=" + id + ";");
    return;
  }
  for (size_t i = header + 1; i < end; ++i) {
    size_t eq = lines[i].find('=');
    if (eq == std::string::npos || Trimmed(lines[i].substr(0, eq)) != type) continue;
    std::string list = id + ";", rest = lines[i].substr(eq + 1);
    for (size_t a = 0; a < rest.size();) {
      size_t b = rest.find(';', a);
      if (b == std::string::npos) b = rest.size();
      std::string entry = Trimmed(rest.substr(a, b - a));
      if (!entry.empty() && entry != id) list += entry + ";";
      a = b + 1;
    }
    lines[i] = type + "=" + list;
    return;
  }
  size_t at = end;
  while (at > header + 1 && Trimmed(lines[at - 1]).empty()) --at;
  lines.insert(lines.begin() + (long)at, type + "=" + id + ";");
}

bool SetDefaultApplication(const std::string& type, const std::string& id) {
  std::string path = progman::LauncherDirectory() + "/mimeapps.list";
  std::vector<std::string> lines = Lines(ReadHost(path));
  PutFirst(lines, "Default Applications", type, id);
  PutFirst(lines, "Added Associations", type, id);
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return WriteHost(path, text);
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
