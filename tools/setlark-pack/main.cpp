// setlark-pack: prepares a distribution directory that Setlark installs.
//
//   setlark-pack --out DIR --app-name NAME --exec FILE --dest DIR
//                --group NAME --group-file FILE --caption TEXT
//                [--pm 201|202|203] [--assoc EXT] [--readme FILE]
//                [--setlark PROGRAM] FILE...
//
// Every FILE is compressed in the SZDD format into DIR under its compressed
// name (the last character of its DOS name replaced by "_"), keeping its
// modification time; SETLARK.INF describes the installation and carries the
// checksum the installer verifies; SETLARK.EXE is a copy of the setlark
// program. Everything is checked before anything is written, the
// distribution is built in a temporary directory beside DIR and renamed to
// DIR at the end, so DIR either appears complete or not at all; SIGINT,
// SIGTERM and SIGHUP remove the temporary directory before they end the
// program. Files are compressed a piece at a time, so memory does not grow
// with their size.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/codepage.h"
#include "base/profile_text.h"
#include "dos/fs.h"
#include "lzexpand/szdd.h"
#include "setlark.h"

namespace {

namespace fs = std::filesystem;

const char kUsage[] =
    "usage: setlark-pack --out DIR --app-name NAME --exec FILE --dest DIR --group NAME\n"
    "                    --group-file FILE --caption TEXT [--pm 201|202|203] [--assoc EXT]\n"
    "                    [--readme FILE] [--setlark PROGRAM] FILE...\n"
    "       setlark-pack --help | --version\n";

const char kHelp[] =
    "\n"
    "Prepares a distribution directory that Setlark installs: every FILE compressed\n"
    "under its compressed name (NOTES.TXT becomes NOTES.TX_) with its date-time kept,\n"
    "the information file SETLARK.INF, and the installer itself as SETLARK.EXE.\n"
    "Run DIR/SETLARK.EXE to install.\n"
    "\n"
    "  --out DIR         the distribution directory to create; it must not exist\n"
    "  --app-name NAME   the application's name as the installer shows it (39 characters)\n"
    "  --exec FILE       the application's program file: one of the FILEs by name, or\n"
    "                    a file to add\n"
    "  --dest DIR        the proposed destination, a DOS path on drive C: such as\n"
    "                    C:\\SAMPLE (65 characters)\n"
    "  --group NAME      the proposed Program Manager group (29 characters)\n"
    "  --group-file FILE the group file of a new group, a .GRP file in C:\\WINDOWS:\n"
    "                    SAMPLE.GRP or C:\\WINDOWS\\SAMPLE.GRP\n"
    "  --caption TEXT    the caption of the program's icon (40 characters)\n"
    "  --pm N            the proposed Program Manager choice: 201 no icon, 202 an\n"
    "                    existing group, 203 a new group (the default)\n"
    "  --assoc EXT       a file extension (1 to 5 letters or digits) to open with the\n"
    "                    program\n"
    "  --readme FILE     the read-me file the installer shows at the end (below 65536\n"
    "                    bytes): one of the FILEs by name, or a file to add\n"
    "  --setlark PROGRAM the setlark program to copy (default: the one beside\n"
    "                    setlark-pack)\n"
    "  --help            shows this text\n"
    "  --version         shows the version of the information files it writes\n"
    "\n"
    "A FILE's installed name is its host name in upper case, which must be a plain\n"
    "DOS 8.3 name; at most 20 files, together at most 2,147,450,880 bytes (the most\n"
    "free space a drive reports to Setlark). Texts are converted to code page 1252.\n"
    "Exit status 0, or 1 after a one-line message when the input is refused or\n"
    "writing fails; then nothing is left behind.\n";

// The installer keeps values of at most these sizes (the terminator
// included), in its record or, for the destination and the group name, in
// the fields of its Directories and New Group panels; a value must fit to
// reach the installation whole.
constexpr size_t kAppNameCap = 40, kDestCap = 66, kGroupNameCap = 30, kCaptionCap = 41, kAssocCap = 6;
constexpr size_t kMaxReadMe = 65535;
// The most free space the installer ever sees on a drive: 65535 clusters
// of 32 KiB. A larger distribution could never install.
constexpr uint64_t kMaxTotal = 65535ull * 32768;
// The version of the information files written, as the installer checks it.
const char kVersion[] = "1.02";

// A signal that asked the program to end, once the temporary directory
// exists; it is honoured between steps (see Interrupted).
volatile std::sig_atomic_t gSignal = 0;

void NoteSignal(int signo) { gSignal = signo; }

bool Stopping() { return gSignal != 0; }

struct Interrupted {};

void CheckSignal() {
  if (Stopping()) throw Interrupted{};
}

struct Refusal {
  std::string message;
};

[[noreturn]] void Refuse(const std::string& message) { throw Refusal{message}; }

std::string Display(const std::string& ansi) { return w16::AnsiToUtf8(ansi); }

// One file of the distribution.
struct Item {
  std::string host;    // host path
  std::string name;    // installed DOS name
  std::string packed;  // compressed name
  uint64_t size = 0;
  struct timespec mtime {};
};

struct Request {
  std::string out, appName, exec, dest, group, groupFile, caption, assoc, readme, setlark;
  int pm = 203;
  std::vector<std::string> files;
};

Request ParseArguments(int argc, char** argv) {
  Request r;
  struct Option {
    const char* name;
    std::string* value;
  } options[] = {
      {"--out", &r.out},       {"--app-name", &r.appName},     {"--exec", &r.exec},       {"--dest", &r.dest},
      {"--group", &r.group},   {"--group-file", &r.groupFile}, {"--caption", &r.caption}, {"--assoc", &r.assoc},
      {"--readme", &r.readme}, {"--setlark", &r.setlark},
  };
  std::string pm;
  bool pmGiven = false;
  bool onlyFiles = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (onlyFiles || arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
      r.files.push_back(arg);
      continue;
    }
    if (arg == "--") {
      onlyFiles = true;
      continue;
    }
    std::string name = arg, value;
    bool inline_ = false;
    if (size_t eq = arg.find('='); eq != std::string::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
      inline_ = true;
    }
    std::string* target = nullptr;
    if (name == "--pm") {
      target = &pm;
      pmGiven = true;
    }
    for (auto& o : options)
      if (name == o.name) target = o.value;
    if (!target) Refuse("unknown option " + name + " (see --help)");
    if (!inline_) {
      if (i + 1 >= argc) Refuse(name + " needs a value");
      value = argv[++i];
    }
    *target = value;
  }
  const std::pair<const char*, const std::string*> required[] = {
      {"--out", &r.out},     {"--app-name", &r.appName},     {"--exec", &r.exec},       {"--dest", &r.dest},
      {"--group", &r.group}, {"--group-file", &r.groupFile}, {"--caption", &r.caption},
  };
  for (const auto& [name, value] : required)
    if (value->empty()) Refuse(std::string(name) + " is missing (see --help)");
  if (pmGiven) {
    if (pm != "201" && pm != "202" && pm != "203") Refuse("--pm must be 201, 202 or 203, not " + pm);
    r.pm = std::atoi(pm.c_str());
  }
  return r;
}

// A text of the information file in code page 1252: no control characters,
// at most `cap` - 1 bytes.
std::string AnsiText(const std::string& what, const std::string& utf8, size_t cap, bool mayBeEmpty = false) {
  std::string ansi;
  if (!w16::Utf8ToAnsi(utf8, ansi)) Refuse(what + " \"" + utf8 + "\" has characters outside code page 1252");
  if (ansi.empty() && !mayBeEmpty) Refuse(what + " is empty");
  for (unsigned char c : ansi)
    if (c < 0x20 || c == 0x7F) Refuse(what + " holds a control character");
  if (ansi.size() > cap - 1)
    Refuse(what + " \"" + utf8 + "\" is longer than " + std::to_string(cap - 1) + " characters");
  return ansi;
}

// A DOS path: a drive, a colon, a backslash and plain 8.3 names.
std::string DosPath(const std::string& what, const std::string& utf8, size_t cap) {
  std::string path = w16::dos::Upper(AnsiText(what, utf8, cap));
  bool drive = path.size() >= 3 && path[0] >= 'A' && path[0] <= 'Z' && path[1] == ':' && path[2] == '\\';
  if (!drive) Refuse(what + " \"" + utf8 + "\" is not a DOS path such as C:\\NAME");
  size_t at = 3;
  while (at < path.size()) {
    size_t end = path.find('\\', at);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(at, end - at);
    if (!w16::dos::IsValid83(part))
      Refuse(what + " \"" + utf8 + "\": \"" + Display(part) + "\" is not a plain DOS 8.3 name");
    at = end + 1;
    if (end + 1 == path.size()) Refuse(what + " \"" + utf8 + "\" ends in a backslash");
  }
  return path;
}

// The destination: on C:, the only drive every user has (the installer
// cannot make one that is missing).
std::string Destination(const std::string& utf8) {
  std::string dest = DosPath("--dest", utf8, kDestCap);
  if (dest[0] != 'C') Refuse("--dest \"" + utf8 + "\" is not on drive C: (the only drive every user has)");
  return dest;
}

// The group file: a .GRP file in the Windows directory, where Program
// Manager keeps its groups, named bare or with the directory.
std::string GroupFile(const std::string& utf8) {
  const std::string windows = "C:\\WINDOWS\\";
  std::string name = w16::dos::Upper(AnsiText("--group-file", utf8, 256));
  if (name.compare(0, windows.size(), windows) == 0) name.erase(0, windows.size());
  if (!w16::dos::IsValid83(name) || name.size() < 5 || name.compare(name.size() - 4, 4, ".GRP") != 0)
    Refuse("--group-file \"" + utf8 + "\" is not a .GRP file in C:\\WINDOWS, such as SAMPLE.GRP");
  return windows + name;
}

// The installed name of a host file: its name in upper case, which must be
// a plain 8.3 name (no drive, no separators, no "..", nothing DOS forbids).
std::string InstalledName(const std::string& host) {
  std::string base = fs::path(host).filename().string();
  std::string ansi;
  if (base.empty() || !w16::Utf8ToAnsi(base, ansi) || !w16::dos::IsValid83(w16::dos::Upper(ansi)))
    Refuse(host + ": \"" + base + "\" is not a plain DOS 8.3 name");
  return w16::dos::Upper(ansi);
}

std::string CompressedName(const std::string& name) {
  std::string packed = name;
  packed.back() = '_';
  return packed;
}

Item Examine(const std::string& host) {
  Item item;
  item.host = host;
  item.name = InstalledName(host);
  item.packed = CompressedName(item.name);
  struct stat st {};
  if (::stat(host.c_str(), &st) != 0) Refuse(host + ": " + std::strerror(errno));
  if (!S_ISREG(st.st_mode)) Refuse(host + ": not a regular file");
  if (::access(host.c_str(), R_OK) != 0) Refuse(host + ": " + std::strerror(errno));
  item.size = (uint64_t)st.st_size;
  item.mtime = st.st_mtim;
  return item;
}

// The item a --exec or --readme value names: a listed file of that DOS name,
// else the value is a host file that joins the list.
const Item& NamedItem(std::vector<Item>& items, const std::string& value) {
  std::string name = InstalledName(value);
  for (const Item& item : items)
    if (item.name == name) return item;
  items.push_back(Examine(value));
  return items.back();
}

bool ReadFile(const std::string& path, std::vector<uint8_t>& data) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  data.clear();
  uint8_t buf[1 << 16];
  size_t got;
  while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) data.insert(data.end(), buf, buf + got);
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

// Writes a new file completely (and to the disk) or fails.
void WriteFile(const std::string& path, const void* data, size_t n, mode_t mode) {
  CheckSignal();
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) Refuse("cannot create " + path + ": " + std::strerror(errno));
  const char* p = static_cast<const char*>(data);
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR && !Stopping()) continue;
    if (w <= 0) {
      int err = w < 0 ? errno : ENOSPC;
      ::close(fd);
      Refuse("cannot write " + path + ": " + std::strerror(err));
    }
    p += w;
    n -= (size_t)w;
  }
  int err = ::fsync(fd) == 0 ? 0 : errno;
  if (::close(fd) != 0 && !err) err = errno;
  if (err) Refuse("cannot write " + path + ": " + std::strerror(err));
}

// Compresses the item into the new file `path` with the item's date-time;
// returns the compressed size.
uint64_t PackFile(const Item& item, const std::string& path) {
  int in = ::open(item.host.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) Refuse("cannot read " + item.host + ": " + std::strerror(errno));
  int out = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (out < 0) {
    int err = errno;
    ::close(in);
    Refuse("cannot create " + path + ": " + std::strerror(err));
  }
  int64_t got = w16::szdd::CompressFile(in, out, (uint8_t)item.name.back(), (uint32_t)item.size, 0, Stopping);
  int err = errno;
  ::close(in);
  struct stat st {};
  bool ok = got >= 0 && ::fsync(out) == 0 && ::fstat(out, &st) == 0;
  if (got >= 0 && !ok) err = errno;
  if (::close(out) != 0 && ok) {
    ok = false;
    err = errno;
  }
  CheckSignal();
  if (!ok) Refuse("cannot pack " + item.host + " into " + path + ": " + std::strerror(err));
  if ((uint64_t)got != item.size) Refuse(item.host + " changed while it was packed");
  const struct timespec times[2] = {item.mtime, item.mtime};
  if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0)
    Refuse("cannot set the date-time of " + path + ": " + std::strerror(errno));
  return (uint64_t)st.st_size;
}

WORD CrcOf(const std::string& text) { return Crc16((const BYTE*)text.data(), (WORD)text.size()); }

// The directory of this program, for the setlark beside it.
std::string OwnDirectory() {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : self.parent_path().string();
}

// The checked values of the information file, in code page 1252.
struct Values {
  std::string app, exec, dest, group, groupFile, caption, assoc, readMe;
  int pm = 203;
  WORD readMeCrc = 0;
};

// The information file's lines, and the texts whose CRCs make its CheckSum,
// in the order the installer reads them.
struct Info {
  std::vector<std::pair<std::string, std::string>> keys;
  std::vector<std::string> summed;
};

Info Describe(const Values& v, const std::vector<Item>& items) {
  Info info;
  auto key = [&](const std::string& k, const std::string& value) {
    info.keys.emplace_back(k, value);
    info.summed.push_back(value);
  };
  key("VersionNumber", kVersion);
  key("DefaultDestDir", v.dest);
  key("AppName", v.app);
  key("AppExecName", v.exec);
  key("NumSourceFiles", std::to_string(items.size()));
  for (size_t i = 0; i < items.size(); ++i) {
    // A file line enters the sum as its name and its size.
    std::string size = std::to_string(items[i].size);
    info.keys.emplace_back("File" + std::to_string(i), items[i].name + "," + size);
    info.summed.push_back(items[i].name);
    info.summed.push_back(size);
  }
  key("PMoption", std::to_string(v.pm));
  key("GroupName", v.group);
  key("DefaultGroupPath", v.groupFile);
  key("GroupCaption", v.caption);
  key("SetupAssoc", v.assoc);
  key("ReadMeFile", v.readMe);
  key("ReadMeCheckSum", std::to_string(v.readMe.empty() ? 0 : v.readMeCrc));
  return info;
}

// The file's text, with CheckSum computed from each value exactly as the
// installer's profile reader returns it; a value that would not read back
// as written (blanks at its ends, enclosing quotes) is refused.
std::string InfoText(const Info& info) {
  std::string text = "[Setlark]\r\n";
  for (const auto& [k, v] : info.keys) text += k + "=" + v + "\r\n";
  for (const auto& [k, v] : info.keys) {
    std::string back;
    if (!w16::profile::FindValue(text, "Setlark", k, back) || back != v)
      Refuse(k + " \"" + Display(v) + "\" does not read back as written (blanks or quotes at its ends)");
  }
  unsigned sum = CHECKSUM_ADDEND;
  for (const std::string& t : info.summed) sum += CrcOf(t);
  text += "CheckSum=" + std::to_string(sum & 0xFFFF) + "\r\n";
  return text;
}

int Pack(const Request& r) {
  // Every check first.
  Values v;
  v.app = AnsiText("--app-name", r.appName, kAppNameCap);
  v.dest = Destination(r.dest);
  v.group = AnsiText("--group", r.group, kGroupNameCap);
  v.groupFile = GroupFile(r.groupFile);
  v.caption = AnsiText("--caption", r.caption, kCaptionCap);
  v.pm = r.pm;
  if (!r.assoc.empty()) {
    v.assoc = w16::dos::Upper(AnsiText("--assoc", r.assoc, kAssocCap));
    for (char c : v.assoc)
      if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
        Refuse("--assoc \"" + r.assoc + "\" must be 1 to 5 letters or digits");
  }

  std::vector<Item> items;
  for (const std::string& f : r.files) items.push_back(Examine(f));
  v.exec = NamedItem(items, r.exec).name;
  std::string readMeHost;
  if (!r.readme.empty()) {
    const Item& readMe = NamedItem(items, r.readme);
    v.readMe = readMe.name;
    readMeHost = readMe.host;
  }
  if (items.size() > MAX_INSTALL_FILES)
    Refuse(std::to_string(items.size()) + " files: a distribution holds at most 20");
  uint64_t total = 0;
  for (const Item& item : items) total += item.size;
  if (total > kMaxTotal)
    Refuse(std::to_string(total) + " bytes in total: more than 2,147,450,880, the most free space Setlark sees");
  for (size_t i = 0; i < items.size(); ++i)
    for (size_t j = 0; j < i; ++j) {
      if (items[i].name == items[j].name)
        Refuse(items[j].host + " and " + items[i].host + " are both installed as " + Display(items[i].name));
      if (items[i].packed == items[j].packed)
        Refuse(items[j].host + " and " + items[i].host + " are both stored as " + Display(items[i].packed));
    }

  std::string setlark = r.setlark;
  if (setlark.empty()) setlark = OwnDirectory() + "/setlark";
  if (::access(setlark.c_str(), X_OK) != 0)
    Refuse("cannot find the setlark program at " + setlark + " (name it with --setlark)");

  if (!readMeHost.empty()) {
    std::vector<uint8_t> data;
    if (!ReadFile(readMeHost, data)) Refuse("cannot read " + readMeHost + ": " + std::strerror(errno));
    if (data.size() > kMaxReadMe) Refuse(readMeHost + ": a read-me file must be below 65536 bytes");
    v.readMeCrc = Crc16(data.data(), (WORD)data.size());
  }
  const std::string infText = InfoText(Describe(v, items));

  fs::path out = fs::path(r.out);
  while (out.has_relative_path() && !out.has_filename()) out = out.parent_path();  // "dir/" names "dir"
  std::error_code ec;
  if (fs::exists(fs::symlink_status(out, ec))) Refuse(r.out + " already exists");
  fs::path parent = out.has_parent_path() ? out.parent_path() : fs::path(".");
  if (!fs::is_directory(parent, ec)) Refuse("no directory " + parent.string() + " to create " + r.out + " in");

  // Then the writing, in a temporary directory beside DIR, which a signal
  // that ends the program removes first.
  struct sigaction action {};
  action.sa_handler = NoteSignal;
  sigemptyset(&action.sa_mask);
  for (int signo : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signo, &action, nullptr);
  std::string tmpl = (parent / ("." + out.filename().string() + ".XXXXXX")).string();
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  if (!::mkdtemp(buf.data())) Refuse("cannot create a directory beside " + r.out + ": " + std::strerror(errno));
  const fs::path tmp = buf.data();
  try {
    CheckSignal();
    // mkdtemp makes the directory private; the distribution gets the usual
    // permissions.
    mode_t mask = ::umask(0);
    ::umask(mask);
    if (::chmod(tmp.c_str(), 0777 & ~mask) != 0) Refuse("cannot create " + tmp.string() + ": " + std::strerror(errno));
    uint64_t installed = 0, stored = 0;
    for (const Item& item : items) {
      // The host name in UTF-8, as the layer reads host names.
      const uint64_t packed = PackFile(item, (tmp / Display(item.packed)).string());
      std::printf("%-12s %10llu bytes, stored as %-12s %10llu bytes  (%s)\n", Display(item.name).c_str(),
                  (unsigned long long)item.size, Display(item.packed).c_str(), (unsigned long long)packed,
                  item.host.c_str());
      std::fflush(stdout);  // progress reaches a pipe as it is made
      installed += item.size;
      stored += packed;
    }
    WriteFile((tmp / "SETLARK.INF").string(), infText.data(), infText.size(), 0644);
    std::printf("%-12s the information file\n", "SETLARK.INF");
    std::vector<uint8_t> program;
    if (!ReadFile(setlark, program)) Refuse("cannot read " + setlark + ": " + std::strerror(errno));
    WriteFile((tmp / "SETLARK.EXE").string(), program.data(), program.size(), 0755);
    std::printf("%-12s the installer  (%s)\n", "SETLARK.EXE", setlark.c_str());
    CheckSignal();
    if (::rename(tmp.c_str(), out.c_str()) != 0) Refuse("cannot create " + r.out + ": " + std::strerror(errno));
    std::printf("setlark-pack: wrote %s: %zu files, %llu bytes installed, %llu bytes stored\n", r.out.c_str(),
                items.size(), (unsigned long long)installed, (unsigned long long)stored);
  } catch (...) {
    fs::remove_all(tmp, ec);
    throw;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i)
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsage, stdout);
      std::fputs(kHelp, stdout);
      return 0;
    } else if (std::strcmp(argv[i], "--version") == 0 || std::strcmp(argv[i], "-v") == 0) {
      std::printf("setlark-pack %s\n", kVersion);
      return 0;
    }
  try {
    return Pack(ParseArguments(argc, argv));
  } catch (const Interrupted&) {
    // Nothing is left behind; the signal then ends the program as it would
    // have.
    std::fflush(stdout);
    std::fprintf(stderr, "setlark-pack: interrupted; nothing was written\n");
    std::signal(gSignal, SIG_DFL);
    std::raise(gSignal);
    return 1;
  } catch (const Refusal& refusal) {
    std::fflush(stdout);
    std::fprintf(stderr, "setlark-pack: %s\n", refusal.message.c_str());
    return 1;
  } catch (const std::exception& e) {
    std::fflush(stdout);
    std::fprintf(stderr, "setlark-pack: %s\n", e.what());
    return 1;
  }
}
