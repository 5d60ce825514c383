// The product as a Linux user gets it: the Debian package, built from this
// build tree and unpacked (never installed) and run from there; `make
// install` and `make uninstall` into a scratch prefix; the manual pages
// against what the programs' --help prints.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

using w16test::ReadHostFile;
using w16test::RunCommand;
using w16test::TempDir;
using w16test::WriteHostFile;

const std::string kSource = W16_SOURCE_DIR;
const std::string kBuild = W16_BINARY_DIR;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Every file below `root`, as paths relative to it.
std::set<std::string> FilesBelow(const std::string& root) {
  std::set<std::string> files;
  std::error_code ec;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root, ec))
    if (!e.is_directory()) files.insert(std::filesystem::relative(e.path(), root).string());
  return files;
}

std::string Trimmed(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

TEST(Package, IsBuiltUnpackedAndRunsFromThere) {
  for (const char* tool : {"dpkg-deb", "dpkg-shlibdeps"})
    if (w16test::FindOnPath(tool).empty()) GTEST_SKIP() << tool << " is not installed (scripts/bootstrap adds it)";
  TempDir dir;
  auto made = RunCommand({"sh", kSource + "/scripts/make-deb", kBuild, dir / "out"}, dir.path());
  ASSERT_EQ(made.status, 0) << made.out << made.err;
  const std::string deb = Trimmed(made.out);
  EXPECT_TRUE(std::regex_match(deb, std::regex(".*/out/tandrel_1\\.30-1_[a-z0-9]+\\.deb"))) << deb;

  auto depends = RunCommand({"dpkg-deb", "--field", deb, "Depends"}, dir.path());
  ASSERT_EQ(depends.status, 0) << depends.err;
  for (const char* lib :
       {"libsdl2-2.0-0", "libfreetype6", "libfontconfig1", "libpng16-16", "libc6", "fonts-wine", "fonts-dejavu-core"})
    EXPECT_TRUE(Has(depends.out, lib)) << lib << " is not in " << depends.out;

  const std::string root = dir / "root";
  auto unpacked = RunCommand({"dpkg-deb", "-x", deb, root}, dir.path());
  ASSERT_EQ(unpacked.status, 0) << unpacked.err;
  std::set<std::string> files = FilesBelow(root);
  for (const char* f :
       {"usr/bin/tavrin", "usr/bin/setlark", "usr/bin/setlark-pack", "usr/share/tandrel/TAVRIN.HLP",
        "usr/share/applications/tavrin.desktop", "usr/share/pixmaps/tavrin.xpm",
        "usr/share/metainfo/tavrin.metainfo.xml", "usr/share/man/man1/tavrin.1.gz", "usr/share/man/man1/setlark.1.gz",
        "usr/share/man/man1/setlark-pack.1.gz", "usr/share/man/man7/win16.7.gz", "usr/share/doc/tandrel/copyright",
        "usr/share/doc/tandrel/changelog.Debian.gz"})
    EXPECT_EQ(files.count(f), 1u) << f << " is not in the package";
  EXPECT_TRUE(Has(ReadHostFile(root + "/usr/share/applications/tavrin.desktop"), "\nExec=/usr/bin/tavrin\n"));

  const std::string bin = root + "/usr/bin/";
  auto version = RunCommand({bin + "tavrin", "--version"}, dir.path());
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "tavrin 1.30\n");

  // A reconcile on the console, and the help file found under share/.
  WriteHostFile(dir / "data/one/letter.txt", "Dear all,");
  WriteHostFile(dir / "data/two/photo.pic", "....");
  WriteHostFile(dir / "data/work.tds",
                "[Tavrin]\r\nVersion=1.30\r\nRecDir1=D:\\ONE\r\nRecDir2=D:\\TWO\r\nIncludeMasks=*.*\r\n");
  const std::vector<std::string> env = {"XDG_DATA_HOME=" + (dir / "xdg")};
  auto console = RunCommand({bin + "tavrin", "--driver=console", "--prefix=" + (dir / "prefix"),
                             "--drive=D:" + (dir / "data"), "--", "D:\\WORK.TDS"},
                            dir.path(), {}, env);
  EXPECT_EQ(console.status, 0) << console.out << console.err;
  EXPECT_TRUE(Has(console.out, "Copied to Dir 2")) << console.out;
  EXPECT_EQ(ReadHostFile(dir / "data/two/letter.txt"), "Dear all,");
  WriteHostFile(dir / "help.txt",
                "wait Tandrel\nkey F1\nwait \"Tandrel Help\"\nwait-text \"Tandrel at a Glance\"\n"
                "key Alt+F4\nwait-gone \"Tandrel Help\"\nkey Alt+F4\n");
  auto help = RunCommand({bin + "tavrin", "--automate=" + (dir / "help.txt"), "--prefix=" + (dir / "prefix")},
                         dir.path(), {}, env);
  EXPECT_EQ(help.status, 0) << help.out << help.err;

  // An application packed and installed unattended with the package's own
  // setlark-pack and setlark.
  WriteHostFile(dir / "app/SAMPLE.EXE", "#!/bin/sh\necho sample\n");
  WriteHostFile(dir / "app/NOTES.TXT", "notes\r\n");
  auto pack =
      RunCommand({bin + "setlark-pack", "--out", dir / "dist", "--app-name", "Sample Editor", "--exec", "SAMPLE.EXE",
                  "--dest", "C:\\SAMPLE", "--group", "Sample Tools", "--group-file", "C:\\WINDOWS\\SAMPLE.GRP",
                  "--caption", "Sample Editor", dir / "app/SAMPLE.EXE", dir / "app/NOTES.TXT"},
                 dir.path());
  ASSERT_EQ(pack.status, 0) << pack.err;
  auto install =
      RunCommand({dir / "dist/SETLARK.EXE", "--driver=console", "--prefix=" + (dir / "prefix")}, dir.path(), {}, env);
  EXPECT_EQ(install.status, 0) << install.out << install.err;
  EXPECT_TRUE(Has(install.out, "Setlark has successfully installed Sample Editor")) << install.out;
  EXPECT_EQ(ReadHostFile(dir / "prefix/drive_c/sample/notes.txt"), "notes\r\n");
  EXPECT_TRUE(w16test::HostExists(dir / "xdg/applications/win16-sample-tools-sample-editor.desktop"));
}

// `make install` then `make uninstall` (the scripts they run) into a
// scratch prefix: everything installed goes, the directories the
// installation made go with it, and what was there before stays.
TEST(Install, UninstallRemovesExactlyWhatTheInstallWrote) {
  TempDir dir;
  const std::string prefix = dir / "prefix";
  WriteHostFile(prefix + "/share/applications/other.desktop", "[Desktop Entry]\n");
  auto install = RunCommand({"sh", kSource + "/scripts/install", kBuild, prefix, dir / "state"}, dir.path());
  ASSERT_EQ(install.status, 0) << install.out << install.err;
  std::set<std::string> installed = FilesBelow(prefix);
  EXPECT_GT(installed.size(), 5u);
  EXPECT_EQ(installed.count("share/applications/tavrin.desktop"), 1u);
  std::string manifest = ReadHostFile(dir / "state/install_manifest.txt");
  for (const std::string& file : installed) {
    if (file != "share/applications/other.desktop") {
      EXPECT_TRUE(Has(manifest, prefix + "/" + file)) << file << " is not in the manifest";
    }
  }

  auto uninstall = RunCommand({"sh", kSource + "/scripts/uninstall", dir / "state"}, dir.path());
  ASSERT_EQ(uninstall.status, 0) << uninstall.out << uninstall.err;
  EXPECT_EQ(FilesBelow(prefix), (std::set<std::string>{"share/applications/other.desktop"}));
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::recursive_directory_iterator(prefix))
    left.push_back(std::filesystem::relative(e.path(), prefix).string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"share", "share/applications", "share/applications/other.desktop"}));

  // Without the other program's launcher the prefix is left empty.
  std::filesystem::remove_all(prefix + "/share");
  ASSERT_EQ(RunCommand({"sh", kSource + "/scripts/install", kBuild, prefix, dir / "state"}, dir.path()).status, 0);
  ASSERT_EQ(RunCommand({"sh", kSource + "/scripts/uninstall", dir / "state"}, dir.path()).status, 0);
  EXPECT_TRUE(std::filesystem::is_empty(prefix));
  // A second uninstall has nothing to remove and says so.
  auto again = RunCommand({"sh", kSource + "/scripts/uninstall", dir / "state"}, dir.path());
  EXPECT_EQ(again.status, 1);
  EXPECT_TRUE(Has(again.err, "nothing was installed")) << again.err;
}

// The options a usage text names: words that start with "-" or "--" and a
// letter, up to "=" or anything else an option's name does not hold.
std::set<std::string> OptionsNamed(const std::string& text) {
  std::set<std::string> options;
  static const std::regex option(R"((^|[\s\[|(,])(--?[A-Za-z][A-Za-z0-9-]*))");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it)
    options.insert((*it)[2]);
  return options;
}

// A manual page's text as it reads: "\-" a hyphen, "\e" a backslash, font
// changes gone.
std::string PageText(const std::string& page) {
  std::string roff = ReadHostFile(kSource + "/docs/man/" + page), text;
  for (size_t i = 0; i < roff.size(); ++i) {
    if (roff[i] == '\\' && i + 1 < roff.size()) {
      char c = roff[i + 1];
      if (c == '-') text += '-';
      if (c == 'e') text += '\\';
      if (c == 'f' && i + 2 < roff.size()) ++i;
      ++i;
      continue;
    }
    text += roff[i];
  }
  return text;
}

bool NamesOption(const std::string& text, const std::string& option) {
  for (size_t at = text.find(option); at != std::string::npos; at = text.find(option, at + 1)) {
    size_t end = at + option.size();
    bool wordStart = at == 0 || !(std::isalnum((unsigned char)text[at - 1]) || text[at - 1] == '-');
    bool wordEnd = end == text.size() || !(std::isalnum((unsigned char)text[end]) || text[end] == '-');
    if (wordStart && wordEnd) return true;
  }
  return false;
}

TEST(ManualPages, EveryOptionTheHelpPrintsIsOnItsPage) {
  // A program's own options are on its page; the platform options that
  // follow "platform options:" are on the platform's page.
  const struct {
    const char* program;
    const char* page;
  } cases[] = {{"tavrin", "tavrin.1"}, {"setlark", "setlark.1"}, {"setlark-pack", "setlark-pack.1"}};
  const std::string platformPage = PageText("win16.7");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    TempDir dir;
    auto help = RunCommand({kBuild + "/" + c.program, "--help"}, dir.path());
    ASSERT_EQ(help.status, 0) << help.err;
    size_t split = help.out.find("platform options:");
    std::set<std::string> own = OptionsNamed(help.out.substr(0, split));
    std::set<std::string> platform =
        split == std::string::npos ? std::set<std::string>{} : OptionsNamed(help.out.substr(split));
    EXPECT_FALSE(own.size() + platform.size() < 2) << help.out;
    const std::string page = PageText(c.page);
    for (const std::string& option : own) EXPECT_TRUE(NamesOption(page, option)) << option << " is not on " << c.page;
    for (const std::string& option : platform)
      EXPECT_TRUE(NamesOption(platformPage, option)) << option << " is not on win16.7";
    // The page says what the program's exit status means.
    EXPECT_TRUE(Has(page, ".SH EXIT STATUS")) << c.page;
  }
}

// Every page renders without a warning from the formatter.
TEST(ManualPages, RenderWithoutWarnings) {
  if (w16test::FindOnPath("man").empty()) GTEST_SKIP() << "man is not installed";
  for (const char* page : {"tavrin.1", "setlark.1", "setlark-pack.1", "win16.7"}) {
    TempDir dir;
    auto shown = RunCommand({"man", "--warnings", "-l", kSource + "/docs/man/" + page}, dir.path(), {},
                            {"MANWIDTH=80", "MANPAGER=cat", "PAGER=cat"});
    EXPECT_EQ(shown.status, 0) << page << shown.err;
    EXPECT_EQ(shown.err, "") << page;
    EXPECT_TRUE(Has(shown.out, "NAME")) << page;
  }
}

}  // namespace
