#include "progman.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>

#include <dos.h>
#include <windows.h>

#include "base/codepage.h"
#include "base/context.h"
#include "base/profile_text.h"
#include "base/trace.h"
#include "dos/fs.h"
#include "dos/services.h"
#include "program_icon.h"
#include "user/hooks.h"
#include "win16/dde.h"

namespace w16::progman {

namespace {

const char kIni[] = "C:\\WINDOWS\\PROGMAN.INI";
const char kClass[] = "Progman";

// The group is kept by name, not as a GroupRef, and AddItem looks it up again each time. When the
// name no longer matches a listed group, AddItem fails instead of writing to a stale file.
struct ProgmanState {
  HWND server = 0;
  std::string currentGroup;  // the group AddItem adds to
};

bool EqualNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper((unsigned char)a[i]) != std::toupper((unsigned char)b[i])) return false;
  return true;
}

std::string Trim(const std::string& s) { return std::string(profile::TrimBlanks(s)); }

// A profile file's text, read once for all the values a command needs
// (reading it per value made listing n groups cost n readings of the file).
std::string IniText(const std::string& dosPath) {
  std::string text;
  // A failed read gives an empty text, so a missing file looks the same as one without sections
  // and the lookups on it find nothing.
  if (dos::ReadWholeFile(dosPath, text) != 0) text.clear();
  return text;
}

// A missing key and a key with an empty value both give "", and callers treat the two alike.
std::string Value(const std::string& text, const char* section, const std::string& key) {
  std::string v;
  return profile::FindValue(text, section, key, v) ? v : "";
}

std::vector<std::string> Keys(const std::string& text, const char* section) {
  std::vector<std::string> keys;
  profile::SectionKeys(text, section, keys);
  return keys;
}

struct GroupRef {
  std::string key;   // "Group3"
  std::string file;  // "C:\WINDOWS\MAIN.GRP"
  std::string name;  // "Main"
};

// Lists the groups in the order of the [Groups] entries. The display name is stored only in the
// group file, so each file is read once here; an entry whose file is gone or has no Name is left
// out, which hides it from FindGroup, GroupNames and LauncherForCommand.
std::vector<GroupRef> Groups() {
  std::vector<GroupRef> out;
  std::vector<std::pair<std::string, std::string>> entries;
  profile::SectionEntries(IniText(kIni), "Groups", entries);
  for (auto& [key, file] : entries) {
    GroupRef g;
    g.key = key;
    g.file = file;
    if (!g.file.empty()) g.name = Value(IniText(g.file), "Group", "Name");
    if (!g.file.empty() && !g.name.empty()) out.push_back(g);
  }
  return out;
}

// The first group with the name wins, case ignored. out is written only on success.
bool FindGroup(const std::string& name, GroupRef& out) {
  for (const GroupRef& g : Groups())
    if (EqualNoCase(g.name, name)) {
      out = g;
      return true;
    }
  return false;
}

bool FileExists(const std::string& dosPath) {
  unsigned attrib = 0;
  return _dos_getfileattr(dosPath.c_str(), &attrib) == 0;
}

// An unused 8.3 group file name in the Windows directory made from the
// group's name: its letters and digits, then digits to make it unique.
std::string NewGroupFile(const std::string& name) {
  // "Main Tools" gives MAINTOOL.GRP; when that is taken, MAINTOO1.GRP, and from the tenth try on
  // MAINTO10.GRP. The digits replace the end of a long base so that the stem stays within 8
  // characters, while a short one just grows: MAIN becomes MAIN1. A name without letters or digits
  // uses GROUP, and after 999 numbered tries the result is "", which makes CreateGroup fail.
  std::string base;
  for (char c : name)
    if (std::isalnum((unsigned char)c) && base.size() < 8) base += (char)std::toupper((unsigned char)c);
  if (base.empty()) base = "GROUP";
  for (int n = 0; n < 1000; ++n) {
    std::string stem = base;
    if (n > 0) {
      std::string digits = std::to_string(n);
      stem = base.substr(0, 8 - digits.size()) + digits;
    }
    std::string path = "C:\\WINDOWS\\" + stem + ".GRP";
    if (!FileExists(path)) return path;
  }
  return "";
}

// Takes the lowest free number: with Group1 and Group3 in use the result is Group2. It looks at
// the raw keys, not at Groups(), because an entry that Groups() leaves out still owns its key and
// would be overwritten. Keys are upper-cased first, so "group2" also counts as used.
std::string NewGroupKey() {
  std::set<std::string> used;
  for (std::string k : Keys(IniText(kIni), "Groups")) {
    for (char& c : k) c = (char)std::toupper((unsigned char)c);
    used.insert(k);
  }
  for (size_t n = 1;; ++n)
    if (!used.count("GROUP" + std::to_string(n))) return "Group" + std::to_string(n);
}

// --- launchers --------------------------------------------------------------

std::string Slug(const std::string& s) {
  // Each run of other characters becomes one "-", with none at either end: "Main: Tools!" gives
  // "main-tools". The result holds no "/" or ".", so it cannot leave the launcher directory. A
  // text with nothing usable gives "item".
  std::string out;
  for (unsigned char c : s) {
    if (std::isalnum(c))
      out += (char)std::tolower(c);
    else if (!out.empty() && out.back() != '-')
      out += '-';
  }
  while (!out.empty() && out.back() == '-') out.pop_back();
  return out.empty() ? "item" : out;
}

// A name as its slug spells it back: words in title case, one blank apart.
std::string TitleCase(const std::string& slug) {
  std::string out;
  for (char c : slug) {
    if (c == '-')
      out += ' ';
    else
      out += out.empty() || out.back() == ' ' ? (char)std::toupper((unsigned char)c) : c;
  }
  return out;
}

// A launcher's file name is made of the slugs of the group's name and the
// caption. A slug keeps letters and digits only, so captions that differ
// in punctuation or case ("Sample Editor", "Sample-Editor") would share one
// file; every name that its slug does not spell back gets a checksum of the
// exact group name and caption too, so that each item has a launcher of its
// own while the usual names ("Sample Tools", "Sample Editor") keep theirs.
std::string LauncherName(const std::string& group, const std::string& caption) {
  std::string g = Slug(group), c = Slug(caption), name = "win16-" + g + "-" + c;
  if (TitleCase(g) != group || TitleCase(c) != caption) {
    uint32_t h = 2166136261u;  // FNV-1a
    for (unsigned char b : group + '\0' + caption) h = (h ^ b) * 16777619u;
    char hex[10];
    std::snprintf(hex, sizeof hex, "_%08x", (unsigned)h);
    name += hex;
  }
  return name + ".desktop";
}

// A value of a desktop entry: one line, no control characters.
std::string OneLine(const std::string& s) {
  std::string clean;
  for (unsigned char c : s) clean += (c < 0x20 || c == 0x7F) ? ' ' : (char)c;
  return clean;
}

// A program's text (ANSI) as a desktop entry's value, in UTF-8.
std::string EntryValue(const std::string& ansi) { return AnsiToUtf8(OneLine(ansi)); }

// One argument of an Exec line, quoted only when it is empty or holds a
// character the desktop entry rules reserve (readers that take the first
// word as the program, as xdg-mime does, then find a plain path): inside the
// quotes '"', '`', '$' and '\' are escaped with '\'; then the line itself is
// a string value, in which '\' is escaped once more, and '%' is doubled for
// the field codes.
std::string ExecArgument(const std::string& utf8) {
  if (!utf8.empty() && utf8.find_first_of(" \t\n\"'\\><~|&;$*?#()`") == std::string::npos) {
    std::string plain;
    for (char c : utf8) plain += c == '%' ? "%%" : std::string(1, c);
    return plain;
  }
  std::string q = "\"";
  for (char c : utf8) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') q += '\\';
    if (c == '%') q += '%';
    q += c;
  }
  q += '"';
  std::string out;
  for (char c : q) {
    if (c == '\\') out += '\\';
    out += c;
  }
  return out;
}

// The command with its program as a full DOS path, for comparing commands.
std::string Normalized(const std::string& command) {
  // Only the program word is resolved; arguments are kept as written and joined by single blanks,
  // so commands that differ just in spacing compare equal while arguments differing in case do
  // not. When no full path can be made, the upper-cased word stands in.
  std::vector<std::string> w = CommandWords(command);
  if (w.empty()) return "";
  std::string full = dos::FullPath(w[0]);
  std::string out = full.empty() ? dos::Upper(w[0]) : full;
  for (size_t i = 1; i < w.size(); ++i) out += " " + w[i];
  return out;
}

// The picture file of launcher `name`, beside the launchers.
std::string IconFile(const std::string& name) {
  return DataHome() + "/icons/" + name.substr(0, name.rfind('.')) + ".xpm";
}

// A launcher's Icon: the icon the item's program carries, written as a
// picture beside the launchers; a program without one (a script, another
// program) shows the desktop's picture of a program.
std::string LauncherIcon(const std::string& name, const std::string& hostProgram) {
  std::string path = IconFile(name);
  ProgramIcon icon;
  if (ReadProgramIcon(hostProgram, icon)) {
    MakeHostDirectories(DataHome() + "/icons");
    std::string tmp = path + ".tmp";
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << IconXpm(icon);
    out.close();
    if (out && std::rename(tmp.c_str(), path.c_str()) == 0) return path;
    ::unlink(tmp.c_str());
  }
  ::unlink(path.c_str());
  return "application-x-executable";
}

// The item's command is a DOS command line: the program's path, then its
// arguments. The launcher runs the program's host file with this layer's
// prefix, so the installed program finds its drives again, and ends with
// %f, so that a file opened with it (an association, "Open With") is handed
// on; the program sees it as a DOS path (host paths on the command line are
// turned into DOS paths). TryExec names the same file, so menus leave the
// item out while it is not executable on the host. Items whose program is
// not on a host drive (the memory file system of tests), or cannot run on
// the host, get no launcher.
void WriteLauncher(const std::string& group, const std::string& caption, const std::string& command,
                   const std::string& defDir) {
  std::vector<std::string> words = CommandWords(command);
  if (words.empty()) return;
  std::string hostProgram;
  if (!dos::DosPathToHost(dos::FullPath(words[0]), hostProgram) || CannotRunOnHost(hostProgram)) return;
  words.erase(words.begin());
  words.push_back("%1");
  std::string name = LauncherName(group, caption);
  std::string text = "[Desktop Entry]\nType=Application\nName=" + EntryValue(caption) +
                     "\nComment=" + EntryValue("Starts " + caption + " from the Program Manager group " + group) +
                     "\nExec=" + LauncherExec(hostProgram, words) + "\nTryExec=" + OneLine(hostProgram) +
                     "\nIcon=" + OneLine(LauncherIcon(name, hostProgram)) + "\n";
  std::string hostDir;
  if (!defDir.empty() && dos::DosPathToHost(dos::FullPath(defDir), hostDir)) text += "Path=" + hostDir + "\n";
  text += "Terminal=false\nCategories=Utility;\n";
  WriteDesktopFile(name, text);
}

// An item's section number: a count read from a group file, which may be
// damaged or wrapped by an older writer; anything past the limit is full.
size_t ItemCount(const std::string& groupText) {
  std::string v = Value(groupText, "Group", "Items");
  size_t n = 0;
  // Reading stops at the first character that is no digit, so "12x" counts as 12 and an empty
  // value as 0. The limit is tested after each digit, so a long run of digits returns before n
  // could overflow.
  for (char c : v) {
    if (c < '0' || c > '9') break;
    n = n * 10 + (size_t)(c - '0');
    if (n > kMaxItems) return kMaxItems + 1;
  }
  return n;
}

std::string ItemSection(size_t n) { return "Item" + std::to_string(n); }

bool IsItemSection(const std::string& section) { return dos::Upper(section).rfind("ITEM", 0) == 0; }

// The section of the group's item with this caption and command (its
// program compared as a full DOS path), or "".
std::string SameItem(const std::string& groupText, const std::string& caption, const std::string& command) {
  std::string wanted = Normalized(command);
  for (const std::string& section : profile::SectionNames(groupText))
    if (IsItemSection(section) && Value(groupText, section.c_str(), "Caption") == Trim(caption) &&
        Normalized(Value(groupText, section.c_str(), "Command")) == wanted)
      return section;
  return "";
}

// --- commands ---------------------------------------------------------------

// A group file named without a drive or directory lives in the Windows
// directory, as profile files do (not in the current directory).
std::string GroupFilePath(const std::string& given) {
  if (given.find_first_of("\\/:") == std::string::npos) return dos::FullPath("C:\\WINDOWS\\" + given);
  return dos::FullPath(given);
}

// Whether PROGMAN.INI lists `file` (a full path) as a group's file.
bool ListedGroupFile(const std::string& file) {
  std::vector<std::pair<std::string, std::string>> entries;
  profile::SectionEntries(IniText(kIni), "Groups", entries);
  for (const auto& entry : entries)
    if (!entry.second.empty() && GroupFilePath(entry.second) == file) return true;
  return false;
}

// A new group gets the file it is given, or one named after it. An existing
// file may become its file only when it is a group file (a [Group] section
// with a name) that no listed group uses, which keeps its items: a user's
// text, a program or another group's file is never turned into a group.
// A refused group leaves no group current, so a following AddItem fails
// rather than filling the group before.
bool CreateGroup(const std::vector<std::string>& a) {
  if (a.empty() || a[0].empty()) return false;
  auto& st = State<ProgmanState>();
  st.currentGroup.clear();
  GroupRef g;
  if (FindGroup(a[0], g)) {  // an existing group is only made current
    st.currentGroup = g.name;
    return true;
  }
  std::string file = a.size() > 1 && !a[1].empty() ? GroupFilePath(a[1]) : NewGroupFile(a[0]);
  if (file.empty()) return false;
  std::string text;
  int rc = dos::ReadWholeFile(file, text);
  if (rc != 0 && rc != DOSERR_FILENOTFOUND) return false;
  bool exists = rc == 0;
  if (exists && (Value(text, "Group", "Name").empty() || ListedGroupFile(file))) return false;
  if (!WritePrivateProfileString("Group", "Name", a[0].c_str(), file.c_str()) ||
      (Value(text, "Group", "Items").empty() && !WritePrivateProfileString("Group", "Items", "0", file.c_str())) ||
      !WritePrivateProfileString("Groups", NewGroupKey().c_str(), file.c_str(), kIni))
    return false;
  st.currentGroup = a[0];
  return true;
}

bool ShowGroup(const std::vector<std::string>& a) {
  GroupRef g;
  if (a.empty() || !FindGroup(a[0], g)) return false;
  State<ProgmanState>().currentGroup = g.name;
  return true;
}

// A full group refuses AddItem (the server's negative acknowledgement), and
// an item is added under the first section number that no item uses, so a
// damaged count never makes it overwrite another item.
bool AddItem(const std::vector<std::string>& a) {
  GroupRef g;
  auto& st = State<ProgmanState>();
  if (a.empty() || Trim(a[0]).empty() || !FindGroup(st.currentGroup, g)) return false;
  std::string command = Trim(a[0]);
  std::string caption = a.size() > 1 ? a[1] : "";
  if (caption.empty()) {  // the program's name without directory and extension
    std::string prog = command.substr(0, command.find(' '));
    size_t slash = prog.find_last_of("\\:");
    caption = slash == std::string::npos ? prog : prog.substr(slash + 1);
    caption = caption.substr(0, caption.find('.'));
  }
  std::string groupText = IniText(g.file);
  // The item again (a reinstall): the same caption and command replace it.
  std::string section = SameItem(groupText, caption, command);
  bool replacing = !section.empty();
  size_t n = 0;
  if (!replacing) {
    std::set<std::string> sections;
    for (const std::string& name : profile::SectionNames(groupText)) sections.insert(profile::FoldedName(name));
    n = ItemCount(groupText) + 1;
    while (n <= kMaxItems && sections.count(profile::FoldedName(ItemSection(n)))) ++n;
    if (n > kMaxItems) return false;
    section = ItemSection(n);
  }
  static const char* const kFields[] = {"Command", "Caption", "IconPath", "IconIndex", "X",
                                        "Y",       "DefDir",  "HotKey",   "Minimize"};
  std::vector<std::string> values(a.begin(), a.end());
  values.resize(9);
  values[0] = command;
  values[1] = caption;
  // A replaced item keeps none of its old fields that the new one leaves out.
  for (int i = 0; i < 9; ++i)
    if ((!values[i].empty() || replacing) &&
        !WritePrivateProfileString(section.c_str(), kFields[i], values[i].empty() ? nullptr : values[i].c_str(),
                                   g.file.c_str()))
      return false;
  if (!replacing && !WritePrivateProfileString("Group", "Items", std::to_string(n).c_str(), g.file.c_str()))
    return false;
  WriteLauncher(g.name, caption, command, values[6]);
  return true;
}

// The launcher of an item and its picture go with the item.
void RemoveLauncher(const std::string& group, const std::string& caption) {
  ::unlink((LauncherDirectory() + "/" + LauncherName(group, caption)).c_str());
  ::unlink(IconFile(LauncherName(group, caption)).c_str());
}

// Removes the current group's item with this caption, and its launcher.
// The group's count falls to its last item that is left, so that a group
// whose last items are removed again is as it was before they came.
bool DeleteItem(const std::vector<std::string>& a) {
  GroupRef g;
  if (a.empty() || Trim(a[0]).empty() || !FindGroup(State<ProgmanState>().currentGroup, g)) return false;
  std::string groupText = IniText(g.file), found;
  size_t last = 0;
  bool shared = false;  // another item of that caption keeps the launcher
  for (const std::string& section : profile::SectionNames(groupText)) {
    if (!IsItemSection(section)) continue;
    bool same = Value(groupText, section.c_str(), "Caption") == Trim(a[0]);
    if (same && found.empty()) {
      found = section;
      continue;
    }
    shared = shared || same;
    size_t n = std::strtoul(section.c_str() + 4, nullptr, 10);
    if (n <= kMaxItems && n > last) last = n;
  }
  if (found.empty()) return false;
  if (!WritePrivateProfileString(found.c_str(), nullptr, nullptr, g.file.c_str())) return false;
  if (last < ItemCount(groupText) &&
      !WritePrivateProfileString("Group", "Items", std::to_string(last).c_str(), g.file.c_str()))
    return false;
  if (!shared) RemoveLauncher(g.name, Trim(a[0]));
  return true;
}

bool DeleteGroup(const std::vector<std::string>& a) {
  GroupRef g;
  if (a.empty() || !FindGroup(a[0], g)) return false;
  std::string groupText = IniText(g.file);
  for (const std::string& section : profile::SectionNames(groupText)) {
    std::string caption = Value(groupText, section.c_str(), "Caption");
    if (!caption.empty() && IsItemSection(section)) RemoveLauncher(g.name, caption);
  }
  if (!WritePrivateProfileString("Groups", g.key.c_str(), nullptr, kIni)) return false;
  _unlink(g.file.c_str());
  auto& st = State<ProgmanState>();
  if (EqualNoCase(st.currentGroup, g.name)) st.currentGroup.clear();
  return true;
}

// --- the DDE window -----------------------------------------------------------

std::string AtomText(ATOM a) {
  char buf[256] = "";
  GlobalGetAtomName(a, buf, sizeof buf);
  return buf;
}

// Builds the answer to a request: one group name per line, ended by CR LF, with a closing zero
// byte. Gives 0 when there is no memory, which the caller turns into a negative acknowledgement.
HGLOBAL GroupListData() {
  std::string text;
  for (const std::string& n : GroupNames()) text += n + "\r\n";
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, DDE_VALUE_OFFSET + text.size() + 1);
  if (!h) return 0;
  BYTE* p = (BYTE*)GlobalLock(h);
  DDEDATA* d = (DDEDATA*)p;
  d->fResponse = 1;
  // fRelease tells the client to free the block after reading it, so the server must not touch the
  // handle once the message is posted.
  d->fRelease = 1;
  d->cfFormat = CF_TEXT;
  std::memcpy(p + DDE_VALUE_OFFSET, text.c_str(), text.size() + 1);
  GlobalUnlock(h);
  return h;
}

bool ExecuteText(const std::string& text) {
  std::vector<Command> cmds;
  // The whole text is parsed before anything runs, so a syntax error in the last command keeps the
  // first from taking effect. A command that fails while running stops the rest, but what earlier
  // ones did stays done.
  if (!ParseCommands(text, cmds)) return false;
  for (const Command& c : cmds)
    if (!Execute(c)) return false;
  return true;
}

LRESULT CALLBACK ServerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND client = (HWND)wParam;
  switch (msg) {
    case WM_DDE_INITIATE: {
      ATOM app = LOWORD(lParam), topic = HIWORD(lParam);
      bool appOk = !app || EqualNoCase(AtomText(app), "PROGMAN");
      bool topicOk = !topic || EqualNoCase(AtomText(topic), "PROGMAN");
      if (appOk && topicOk && !Ctx().options().noProgman)
        SendMessage(client, WM_DDE_ACK, hwnd, MAKELONG(GlobalAddAtom("PROGMAN"), GlobalAddAtom("PROGMAN")));
      return 0;
    }
    case WM_DDE_REQUEST: {
      ATOM item = HIWORD(lParam);
      if (LOWORD(lParam) == CF_TEXT && EqualNoCase(AtomText(item), "PROGMAN")) {
        HGLOBAL data = GroupListData();
        if (data && PostMessage(client, WM_DDE_DATA, hwnd, MAKELONG(data, item))) return 0;
        if (data) GlobalFree(data);
      }
      PostMessage(client, WM_DDE_ACK, hwnd, MAKELONG(0, item));  // negative acknowledgement
      return 0;
    }
    case WM_DDE_EXECUTE: {
      HGLOBAL hCommands = HIWORD(lParam);
      bool ok = false;
      if (const char* p = (const char*)GlobalLock(hCommands)) {
        DWORD size = GlobalSize(hCommands);
        ok = ExecuteText(std::string(p, strnlen(p, size)));
        GlobalUnlock(hCommands);
      }
      PostMessage(client, WM_DDE_ACK, hwnd, MAKELONG(ok ? DDE_FACK : 0, hCommands));
      return 0;
    }
    case WM_DDE_ACK:  // acknowledgement of our data: the client keeps the atom
      return 0;
    case WM_DDE_TERMINATE: PostMessage(client, WM_DDE_TERMINATE, hwnd, 0); return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

std::string DataHome() {
  // An empty variable counts as unset, for HOME as well.
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return x;
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : "/tmp") + "/.local/share";
}

std::string LauncherDirectory() { return DataHome() + "/applications"; }

// Splits at blanks and tabs only; runs of them give no empty words, and quotes have no special
// meaning.
std::vector<std::string> CommandWords(const std::string& command) {
  std::vector<std::string> words;
  for (size_t i = 0; i < command.size();) {
    size_t j = command.find_first_of(" \t", i);
    if (j == std::string::npos) j = command.size();
    if (j > i) words.push_back(command.substr(i, j - i));
    i = j + 1;
  }
  return words;
}

// For "/a/b" this makes "/a" and then "/a/b"; starting at 1 skips the root. Results are ignored
// since a directory that exists already also reports an error. A real failure shows when the
// caller writes its file.
void MakeHostDirectories(const std::string& path) {
  for (size_t i = 1; i <= path.size(); ++i)
    if (i == path.size() || path[i] == '/') ::mkdir(path.substr(0, i).c_str(), 0755);
}

bool CannotRunOnHost(const std::string& hostProgram) {
  // O_NONBLOCK keeps the open from hanging when the path names a FIFO.
  int fd = ::open(hostProgram.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  // A file that cannot be opened is not ruled out: false here means only that nothing speaks
  // against running it.
  if (fd < 0) return false;
  struct stat st;
  unsigned char head[4] = {};
  bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  ssize_t n = regular ? ::read(fd, head, sizeof head) : 0;
  ::close(fd);
  bool elf = n == 4 && head[0] == 0x7F && head[1] == 'E' && head[2] == 'L' && head[3] == 'F';
  bool script = n >= 2 && head[0] == '#' && head[1] == '!';
  // Only a regular file that starts with the ELF signature or with "#!" passes. A DOS or Windows
  // program starting with "MZ" gives true, so it gets no launcher.
  return !regular || !(elf || script);
}

// The arguments {"/R", "%1"} give the quoted program, the quoted prefix option, "--", "/R" and
// then a bare %f. The field code must stay outside quotes, as the desktop would not expand it
// inside them. An argument that merely contains %1 is passed on as plain text with its percent
// sign doubled.
std::string LauncherExec(const std::string& hostProgram, const std::vector<std::string>& args) {
  std::string exec = ExecArgument(hostProgram) + " " + ExecArgument("--prefix=" + Ctx().options().prefix);
  if (!args.empty()) exec += " " + ExecArgument("--");
  for (const std::string& arg : args) exec += " " + (arg == "%1" ? std::string("%f") : ExecArgument(AnsiToUtf8(arg)));
  return exec;
}

bool WriteDesktopFile(const std::string& name, const std::string& text) {
  std::string dir = LauncherDirectory();
  MakeHostDirectories(dir);
  // The text goes to a temporary file in the same directory and is renamed over the target, so a
  // desktop that scans the directory never sees half a launcher. The inner block closes the stream
  // before the rename.
  std::string path = dir + "/" + name, tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) return false;
  }
  ::chmod(tmp.c_str(), 0755);
  return std::rename(tmp.c_str(), path.c_str()) == 0;
}

std::string LauncherForCommand(const std::string& command) {
  std::string wanted = Normalized(command);
  if (wanted.empty()) return "";
  for (const GroupRef& g : Groups()) {
    std::string groupText = IniText(g.file);
    for (const std::string& section : profile::SectionNames(groupText)) {
      if (!IsItemSection(section)) continue;
      std::string caption = Value(groupText, section.c_str(), "Caption");
      if (caption.empty() || Normalized(Value(groupText, section.c_str(), "Command")) != wanted) continue;
      std::string name = LauncherName(g.name, caption);
      struct stat st;
      if (::stat((LauncherDirectory() + "/" + name).c_str(), &st) == 0) return name;
    }
  }
  return "";
}

std::string ItemLauncherPath(const std::string& group, const std::string& caption) {
  std::string path = LauncherDirectory() + "/" + LauncherName(group, caption);
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? path : "";
}

HWND EnsureServer() {
  if (Ctx().options().noProgman) return 0;
  auto& st = State<ProgmanState>();
  // The remembered handle is checked because the window may have been destroyed since; then a new
  // one is made. The class may still be registered at that point, so it is registered only when
  // GetClassInfo does not find it.
  if (st.server && IsWindow(st.server)) return st.server;
  WNDCLASS wc{};
  if (!GetClassInfo(0, kClass, &wc)) {
    wc.lpfnWndProc = ServerProc;
    wc.lpszClassName = kClass;
    if (!RegisterClass(&wc)) return 0;
  }
  st.server = CreateWindow(kClass, "Program Manager", WS_OVERLAPPED, 0, 0, 0, 0, 0, 0, 0, nullptr);
  return st.server;
}

void RegisterServer() {
  user::SetDdeInitiateHook([] { EnsureServer(); });
}

// Reads a sequence of [Name(arg,...)] with blanks and line breaks allowed between the parts. [X]
// has no arguments, while [X()] has one empty argument. Text without any command is an error.
// After an error out may still hold the commands before it, so callers must go by the result.
bool ParseCommands(const std::string& text, std::vector<Command>& out) {
  out.clear();
  size_t i = 0, n = text.size();
  auto skipBlanks = [&]() {
    while (i < n && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')) ++i;
  };
  for (;;) {
    skipBlanks();
    if (i == n) return !out.empty();
    if (text[i] != '[') return false;
    ++i;
    Command c;
    skipBlanks();
    while (i < n && (std::isalnum((unsigned char)text[i]))) c.name += text[i++];
    skipBlanks();
    if (c.name.empty()) return false;
    if (i < n && text[i] == '(') {
      ++i;
      for (;;) {
        skipBlanks();
        std::string arg;
        if (i < n && text[i] == '"') {
          ++i;
          for (;;) {
            if (i == n) return false;
            if (text[i] == '"') {
              // Inside quotes a doubled quote stands for one: "Say ""Hi""" gives Say "Hi". Commas
              // and brackets are plain text there, and a quote that is never closed fails the
              // parse.
              if (i + 1 < n && text[i + 1] == '"') {
                arg += '"';
                i += 2;
                continue;
              }
              ++i;
              break;
            }
            arg += text[i++];
          }
          skipBlanks();
        } else {
          // An unquoted argument may contain blanks, and only those at its ends are trimmed. A
          // stray quote or bracket stops it, and the check for a comma or closing parenthesis then
          // rejects the text.
          while (i < n && text[i] != ',' && text[i] != ')' && text[i] != '"' && text[i] != '[' && text[i] != ']')
            arg += text[i++];
          arg = Trim(arg);
        }
        c.args.push_back(arg);
        if (i < n && text[i] == ',') {
          ++i;
          continue;
        }
        if (i < n && text[i] == ')') {
          ++i;
          break;
        }
        return false;
      }
      skipBlanks();
    }
    if (i == n || text[i] != ']') return false;
    ++i;
    out.push_back(c);
  }
}

std::vector<std::string> GroupNames() {
  std::vector<std::string> names;
  for (const GroupRef& g : Groups()) names.push_back(g.name);
  return names;
}

bool Execute(const Command& c) {
  if (EqualNoCase(c.name, "CreateGroup")) return CreateGroup(c.args);
  if (EqualNoCase(c.name, "ShowGroup")) return ShowGroup(c.args);
  if (EqualNoCase(c.name, "AddItem")) return AddItem(c.args);
  if (EqualNoCase(c.name, "DeleteGroup")) return DeleteGroup(c.args);
  if (EqualNoCase(c.name, "DeleteItem")) return DeleteItem(c.args);
  W16_FIXME("Program Manager", "the DDE command [%s] is refused", c.name.c_str());
  return false;
}

}  // namespace w16::progman
