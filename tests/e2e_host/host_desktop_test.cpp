// Installed programs on the host's desktop: a Program Manager item whose
// program is a host executable (a copy of the built Tandrel) runs from its
// launcher with the layer's prefix, and an association of the registration
// database makes the host open such files with it. The test plays the file
// manager: it finds the file's MIME type in the MIME database, the type's
// default application in mimeapps.list, and runs that launcher's Exec line
// as the desktop entry rules expand it.
#include <gtest/gtest.h>
#include <shellapi.h>
#include <sys/stat.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "shell/progman.h"
#include "test_support.h"

namespace {

using w16test::ReadHostFile;
using w16test::TempDir;
using w16test::WriteHostFile;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// XDG_DATA_HOME set for the test's lifetime.
class DataHome {
 public:
  explicit DataHome(const std::string& dir) {
    const char* old = std::getenv("XDG_DATA_HOME");
    had_ = old != nullptr;
    saved_ = old ? old : "";
    setenv("XDG_DATA_HOME", dir.c_str(), 1);
  }
  ~DataHome() {
    if (had_)
      setenv("XDG_DATA_HOME", saved_.c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
  }

 private:
  bool had_;
  std::string saved_;
};

std::string Value(const std::string& text, const std::string& key) {
  size_t at = text.find("\n" + key + "=");
  if (at == std::string::npos) return "";
  at += key.size() + 2;
  return text.substr(at, text.find('\n', at) - at);
}

// An Exec value as a launcher runs it: string escapes first, then the
// arguments (double quotes with \", \`, \$ and \\ inside), then the field
// codes (%f the file, dropped when there is none; %% a percent sign).
std::vector<std::string> ExpandExec(const std::string& value, const std::string& file) {
  std::string line;
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size()) {
      char n = value[++i];
      line += n == 's' ? ' ' : n == 'n' ? '\n' : n == 't' ? '\t' : n == 'r' ? '\r' : n;
    } else {
      line += value[i];
    }
  }
  std::vector<std::string> args;
  for (size_t i = 0; i < line.size();) {
    if (line[i] == ' ') {
      ++i;
      continue;
    }
    std::string arg;
    bool quoted = line[i] == '"';
    if (quoted) {
      for (++i; i < line.size() && line[i] != '"'; ++i) {
        if (line[i] == '\\' && i + 1 < line.size()) ++i;
        arg += line[i];
      }
      ++i;
    } else {
      while (i < line.size() && line[i] != ' ') arg += line[i++];
    }
    if (!quoted && arg == "%f") {
      if (!file.empty()) args.push_back(file);
      continue;
    }
    std::string out;
    for (size_t k = 0; k < arg.size(); ++k) {
      out += arg[k];
      if (arg[k] == '%' && k + 1 < arg.size() && arg[k + 1] == '%') ++k;
    }
    args.push_back(out);
  }
  return args;
}

// The MIME type update-mime-database gives a file name (its globs match
// without regard to case).
std::string TypeOf(const std::string& globs2, const std::string& name) {
  std::string lower = name;
  for (char& c : lower) c = (char)std::tolower((unsigned char)c);
  for (size_t i = 0; i < globs2.size();) {
    size_t end = globs2.find('\n', i);
    if (end == std::string::npos) end = globs2.size();
    std::string line = globs2.substr(i, end - i);
    i = end + 1;
    size_t a = line.find(':'), b = line.find(':', a + 1);
    if (line.empty() || line[0] == '#' || b == std::string::npos) continue;
    std::string glob = line.substr(b + 1);
    if (glob.size() > 1 && glob[0] == '*' && lower.size() >= glob.size() - 1 &&
        lower.compare(lower.size() - (glob.size() - 1), std::string::npos, glob.substr(1)) == 0)
      return line.substr(a + 1, b - a - 1);
  }
  return "";
}

// The first application of `type` in [Default Applications].
std::string DefaultFor(const std::string& mimeapps, const std::string& type) {
  size_t section = mimeapps.find("[Default Applications]\n");
  if (section == std::string::npos) return "";
  std::string list = Value(mimeapps.substr(section), type);
  return list.substr(0, list.find(';'));
}

void RegisterAssociation(const char* ext, const char* command) {
  HKEY key = 0;
  ASSERT_EQ(RegCreateKey(HKEY_CLASSES_ROOT, (std::string(ext) + "\\shell\\open").c_str(), &key), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValue(key, "command", REG_SZ, command, (DWORD)std::strlen(command)), ERROR_SUCCESS);
  ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

std::string Join(const std::vector<std::string>& args) {
  std::string s;
  for (const std::string& a : args) s += "[" + a + "] ";
  return s;
}

}  // namespace

TEST(HostDesktop, AnItemRunsFromItsLauncherAndItsAssociatedFilesOpenWithIt) {
  TempDir dir;
  DataHome xdg(dir / "xdg");
  // Other applications' choices, which must stay.
  const std::string others =
      "[Default Applications]\ntext/plain=editor.desktop;\napplication/x-win16-tds=viewer.desktop;\n\n"
      "# kept as it is\n[Added Associations]\ntext/plain=editor.desktop;viewer.desktop;\n";
  WriteHostFile(dir / "xdg/applications/mimeapps.list", others);
  WriteHostFile(dir / "data/one/letter.txt", "Dear all,");
  ASSERT_EQ(::mkdir((dir / "data/two").c_str(), 0755), 0);
  WriteHostFile(dir / "data/Work.TDS", "[Tavrin]\r\nVersion=1.30\r\nRecDir1=D:\\ONE\r\nRecDir2=D:\\TWO\r\n");

  w16test::TestContext t;
  // The installed program: a host executable on drive C:, and a prefix
  // whose drives.ini maps D:, which only the prefix tells the program.
  std::string program = t.prefix() + "/drive_c/tandrel/TAVRIN.EXE";
  std::filesystem::create_directories(t.prefix() + "/drive_c/tandrel");
  std::filesystem::copy_file(TAVRIN_PATH, program);
  ASSERT_EQ(::chmod(program.c_str(), 0755), 0);
  WriteHostFile(t.prefix() + "/drives.ini", "[Drives]\nD=" + (dir / "data") + "\n");
  for (const auto& c : std::vector<w16::progman::Command>{{"CreateGroup", {"Tandrel"}},
                                                          {"ShowGroup", {"Tandrel", "1"}},
                                                          {"AddItem", {"C:\\TANDREL\\TAVRIN.EXE", "Tandrel"}}})
    ASSERT_TRUE(w16::progman::Execute(c)) << c.name;
  RegisterAssociation("TDS", "C:\\TANDREL\\TAVRIN.EXE %1");

  const std::string id = "win16-tandrel-tandrel.desktop";
  std::string launcher = ReadHostFile(dir / "xdg/applications/" + id);
  ASSERT_FALSE(launcher.empty());
  EXPECT_EQ(Value(launcher, "TryExec"), program);
  // The launcher shows Tandrel's own icon, read from the program file, and
  // a comment that is not just its name again.
  EXPECT_EQ(Value(launcher, "Icon"), dir / "xdg/icons/win16-tandrel-tandrel.xpm");
  std::string icon = ReadHostFile(Value(launcher, "Icon"));
  EXPECT_EQ(icon.rfind("/* XPM */\nstatic const char *icon[] = {\n\"32 32 ", 0), 0u) << icon;
  EXPECT_NE(Value(launcher, "Comment"), Value(launcher, "Name"));
  if (std::string validate = w16test::FindOnPath("desktop-file-validate"); !validate.empty()) {
    w16test::CommandOutcome v = w16test::RunCommand({validate, dir / ("xdg/applications/" + id)}, dir.path());
    EXPECT_EQ(v.status, 0) << v.out << v.err;
    EXPECT_EQ(v.out + v.err, "");
  }
  std::string package = ReadHostFile(dir / "xdg/mime/packages/win16-tds.xml");
  EXPECT_TRUE(Has(package, "<mime-type type=\"application/x-win16-tds\">")) << package;
  EXPECT_TRUE(Has(package, "<glob pattern=\"*.tds\"/>")) << package;
  EXPECT_EQ(ReadHostFile(dir / "xdg/applications/mimeapps.list"),
            "[Default Applications]\ntext/plain=editor.desktop;\napplication/x-win16-tds=" + id +
                ";viewer.desktop;\n\n# kept as it is\n[Added Associations]\ntext/plain=editor.desktop;viewer.desktop;\n"
                "application/x-win16-tds=" +
                id + ";\n");

  // The file manager: the type from the MIME database that
  // update-mime-database built, its default application, the launcher.
  std::string globs2 = ReadHostFile(dir / "xdg/mime/globs2");
  ASSERT_FALSE(globs2.empty()) << "update-mime-database did not run";
  std::string type = TypeOf(globs2, "Work.TDS");
  EXPECT_EQ(type, "application/x-win16-tds") << globs2;
  std::string chosen = DefaultFor(ReadHostFile(dir / "xdg/applications/mimeapps.list"), type);
  ASSERT_EQ(chosen, id);
  // xdg-utils finds the same default application (it takes the first word
  // of Exec as the program, so that word is a plain path).
  if (std::string xdgMime = w16test::FindOnPath("xdg-mime"); !xdgMime.empty()) {
    w16test::CommandOutcome q =
        w16test::RunCommand({xdgMime, "query", "default", type}, dir.path(),
                            {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "KDE_SESSION_VERSION",
                             "GNOME_DESKTOP_SESSION_ID"},
                            {"XDG_DATA_HOME=" + (dir / "xdg"), "XDG_CONFIG_HOME=" + (dir / "config"),
                             "XDG_CONFIG_DIRS=" + (dir / "config"), "XDG_DATA_DIRS=" + (dir / "none")});
    EXPECT_EQ(q.out, id + "\n") << q.err;
  }
  std::vector<std::string> open =
      ExpandExec(Value(ReadHostFile(dir / "xdg/applications/" + chosen), "Exec"), dir / "data/Work.TDS");
  ASSERT_EQ(open.size(), 4u) << Join(open);
  EXPECT_EQ(open[0], program);
  EXPECT_EQ(open[1], "--prefix=" + t.prefix());

  // Opening the file starts Tandrel with it as D:\WORK.TDS: the script runs
  // on the console (no display, no terminal) and reconciles the two folders.
  w16test::CommandOutcome r = w16test::RunCommand(open, dir.path(), {"DISPLAY", "WAYLAND_DISPLAY"});
  EXPECT_EQ(r.status, 0) << Join(open) << "\n" << r.out << r.err;
  EXPECT_EQ(ReadHostFile(dir / "data/two/letter.txt"), "Dear all,") << r.out << r.err;
  EXPECT_TRUE(Has(r.out, "Copied to Dir 2")) << r.out;

  // From the menu, without a file, the same launcher starts Tandrel alone.
  std::vector<std::string> menu = ExpandExec(Value(launcher, "Exec"), "");
  ASSERT_EQ(menu.size(), 3u) << Join(menu);
  r = w16test::RunCommand(menu, dir.path(), {"DISPLAY", "WAYLAND_DISPLAY"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(Has(r.out, "Tandrel")) << r.out;
  EXPECT_FALSE(Has(r.out, "Copied to")) << r.out;

  // Deleting the group takes the launcher's picture with the launcher.
  ASSERT_TRUE(w16::progman::Execute({"DeleteGroup", {"Tandrel"}}));
  EXPECT_FALSE(w16test::HostExists(dir / ("xdg/applications/" + id)));
  EXPECT_FALSE(w16test::HostExists(dir / "xdg/icons/win16-tandrel-tandrel.xpm"));
}

// Without SHELL.DLL or on Windows 3.00 the host hears of no association;
// an association whose program has no Program Manager item gets a launcher
// of its own, kept out of the menus.
TEST(HostDesktop, AssociationsReachTheHostOnlyWithTheShell) {
  const struct {
    const char* what;
    bool noShell;
    unsigned winver;
  } cases[] = {{"--no-shell", true, 0x0A03}, {"--winver=3.00", false, 0x0003}, {"3.10", false, 0x0A03}};
  for (const auto& c : cases) {
    TempDir dir;
    DataHome xdg(dir / "xdg");
    w16::Options o;
    o.noShell = c.noShell;
    o.winver = c.winver;
    w16test::TestContext t(o);
    WriteHostFile(t.prefix() + "/drive_c/app/app.exe", "#!/bin/sh\n");
    RegisterAssociation(".Smp", "C:\\APP\\APP.EXE /v %1");
    bool wanted = !c.noShell && c.winver == 0x0A03;
    EXPECT_EQ(w16test::HostExists(dir / "xdg/mime/packages/win16-smp.xml"), wanted) << c.what;
    std::string mimeapps = ReadHostFile(dir / "xdg/applications/mimeapps.list");
    std::string own = ReadHostFile(dir / "xdg/applications/win16-open-smp.desktop");
    if (!wanted) {
      EXPECT_EQ(mimeapps, "") << c.what;
      EXPECT_FALSE(w16test::HostExists(dir / "xdg/mime")) << c.what;
      continue;
    }
    EXPECT_EQ(DefaultFor(mimeapps, "application/x-win16-smp"), "win16-open-smp.desktop") << mimeapps;
    EXPECT_EQ(Value(own, "NoDisplay"), "true") << own;
    EXPECT_EQ(ExpandExec(Value(own, "Exec"), "/x/y.smp"),
              (std::vector<std::string>{t.prefix() + "/drive_c/app/app.exe", "--prefix=" + t.prefix(), "--", "/v",
                                        "/x/y.smp"}))
        << own;
  }
}

// Under a prefix and a data directory named with a letter outside ASCII
// ("josé", UTF-8 on the host), the launchers name the program's host file
// as it is: TryExec and Exec find it, and opening an associated file runs
// it with the file, through the item's launcher and through one of the
// association's own.
TEST(HostDesktop, LaunchersUnderANonAsciiPrefixNameTheirProgram) {
  const struct {
    const char* what;
    bool item;  // a Program Manager item runs the program
    const char* launcher;
  } cases[] = {{"item's launcher", true, "win16-tools-app.desktop"},
               {"association's own launcher", false, "win16-open-smp.desktop"}};
  for (const auto& c : cases) {
    TempDir dir;
    const std::string home = dir / "jos\xC3\xA9";
    DataHome xdg(home + "/.local/share");
    w16::Options o;
    o.prefix = home + "/win16";
    w16test::TestContext t(o);
    const std::string program = o.prefix + "/drive_c/app/app.exe";
    WriteHostFile(program, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args.txt\"\n");
    ASSERT_EQ(::chmod(program.c_str(), 0755), 0);
    if (c.item) {
      for (const auto& cmd :
           std::vector<w16::progman::Command>{{"CreateGroup", {"Tools"}}, {"AddItem", {"C:\\APP\\APP.EXE", "App"}}})
        ASSERT_TRUE(w16::progman::Execute(cmd)) << c.what;
    }
    RegisterAssociation("SMP", "C:\\APP\\APP.EXE %1");

    std::string mimeapps = ReadHostFile(home + "/.local/share/applications/mimeapps.list");
    ASSERT_EQ(DefaultFor(mimeapps, "application/x-win16-smp"), c.launcher) << c.what << "\n" << mimeapps;
    std::string launcher = ReadHostFile(home + "/.local/share/applications/" + c.launcher);
    EXPECT_EQ(Value(launcher, "TryExec"), program) << c.what << "\n" << launcher;
    std::vector<std::string> open = ExpandExec(Value(launcher, "Exec"), dir / "letter.smp");
    ASSERT_EQ(open.size(), 4u) << c.what << " " << Join(open);
    EXPECT_EQ(open[0], program) << c.what;
    EXPECT_EQ(open[1], "--prefix=" + o.prefix) << c.what;
    w16test::CommandOutcome r = w16test::RunCommand(open, dir.path());
    EXPECT_EQ(r.status, 0) << c.what << "\n" << r.err;
    EXPECT_EQ(ReadHostFile(o.prefix + "/drive_c/app/args.txt"),
              "--prefix=" + o.prefix + "\n--\n" + (dir / "letter.smp") + "\n")
        << c.what;
  }
}

// mimeapps.list of any size is edited whole: a file of 17+ MiB with the
// user's own sections keeps every line, only the layer's type changes.
TEST(HostDesktop, ALargeMimeappsListKeepsEveryLine) {
  TempDir dir;
  DataHome xdg(dir / "xdg");
  w16test::TestContext t;
  std::string many;
  for (int i = 0; many.size() < (9u << 20); ++i)
    many += "application/x-user-" + std::to_string(i) + "=app" + std::to_string(i) + ".desktop;other.desktop;\n";
  const std::string head = "# the user's own file\n[Default Applications]\n" + many,
                    middle = "application/x-win16-smp = old.desktop; win16-open-smp.desktop ;next.desktop\n",
                    added = "\n[Added Associations]\n" + many,
                    tail = "\n\n[Removed Associations]\ntext/html=bad.desktop;\n[X-User Section]\nkey=value";
  const std::string list = dir / "xdg/applications/mimeapps.list";
  WriteHostFile(list, head + middle + many + added + tail);
  WriteHostFile(t.prefix() + "/drive_c/app/app.exe", "#!/bin/sh\n");
  ASSERT_GT(ReadHostFile(list).size(), 17u << 20);

  RegisterAssociation("SMP", "C:\\APP\\APP.EXE %1");
  std::string after = ReadHostFile(list);
  std::string expected = head + "application/x-win16-smp=win16-open-smp.desktop;old.desktop;next.desktop;\n" + many +
                         added + "application/x-win16-smp=win16-open-smp.desktop;\n" + tail + "\n";
  EXPECT_EQ(after.size(), expected.size());
  EXPECT_TRUE(after == expected) << "the file differs from byte "
                                 << std::mismatch(after.begin(), after.end(), expected.begin(), expected.end()).first -
                                        after.begin();
}

// Only a regular file is edited: a FIFO, a directory or a link to a device
// in mimeapps.list's place is left as it is, and the association step goes
// on without waiting for it (the MIME type is still declared).
TEST(HostDesktop, MimeappsListThatIsNotAFileIsLeftAlone) {
  const struct {
    const char* what;
    std::function<int(const std::string&)> make;
    mode_t type;  // of what the link or the name finally names
  } cases[] = {
      {"FIFO", [](const std::string& p) { return ::mkfifo(p.c_str(), 0644); }, S_IFIFO},
      {"directory", [](const std::string& p) { return ::mkdir(p.c_str(), 0755); }, S_IFDIR},
      {"link to a device", [](const std::string& p) { return ::symlink("/dev/null", p.c_str()); }, S_IFCHR},
  };
  for (const auto& c : cases) {
    TempDir dir;
    DataHome xdg(dir / "xdg");
    w16test::TestContext t;
    const std::string list = dir / "xdg/applications/mimeapps.list";
    ASSERT_EQ(::mkdir((dir / "xdg").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((dir / "xdg/applications").c_str(), 0755), 0);
    ASSERT_EQ(c.make(list), 0) << c.what;
    WriteHostFile(t.prefix() + "/drive_c/app/app.exe", "#!/bin/sh\n");
    RegisterAssociation("SMP", "C:\\APP\\APP.EXE %1");
    struct stat st;
    ASSERT_EQ(::stat(list.c_str(), &st), 0) << c.what;
    EXPECT_EQ(st.st_mode & S_IFMT, c.type) << c.what;
    EXPECT_TRUE(w16test::HostExists(dir / "xdg/mime/packages/win16-smp.xml")) << c.what;
  }
}
