// Removing what Setlark installed: the packed application installed into a
// temporary prefix, then `setlark --uninstall NAME`, and the prefix, the
// user's drive D: and the XDG directory compared with their state before
// the install: nothing of the application left, nothing else touched.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "installation.h"
#include "test_support.h"

namespace {

using namespace setlark_e2e;
namespace fs = std::filesystem;

// Every file under the three trees with its text, and every directory of
// the prefix and the target (ending in "/"). The XDG tree counts its files
// only: the layer leaves the empty directories of the host's desktop data
// in place, as it cannot know whether it made them.
using Snapshot = std::map<std::string, std::string>;

Snapshot Take(const Installation& in) {
  Snapshot s;
  for (const char* tree : {"prefix", "target", "xdg"}) {
    fs::path root = in.dir / tree;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(root, ec)) {
      std::string rel = std::string(tree) + "/" + fs::relative(e.path(), root).string();
      if (e.is_directory()) {
        if (std::string(tree) != "xdg") s[rel + "/"] = "";
      } else {
        s[rel] = ReadHostFile(e.path());
      }
    }
  }
  return s;
}

// What differs, one line a path, for the failure message.
std::string Differences(const Snapshot& want, const Snapshot& got) {
  std::string out;
  for (const auto& [path, text] : want)
    if (!got.count(path))
      out += "missing " + path + "\n";
    else if (got.at(path) != text)
      out += "changed " + path + ":\n" + got.at(path) + "\n";
  for (const auto& [path, text] : got)
    if (!want.count(path)) out += "left " + path + "\n";
  return out;
}

struct Removal : Installation {
  Snapshot before;
  Removal() {
    // The prefix made, with nothing installed yet.
    auto list = Install({"--driver=console", "--list"});
    EXPECT_EQ(list.status, 0) << list.err;
    EXPECT_TRUE(Has(list.out, "Setlark has installed no application.")) << list.out;
    before = Take(*this);
  }
  w16test::CommandOutcome Uninstall() { return Install({"--driver=console", "--uninstall", "Sample Editor"}); }
  std::string Record() const { return Windows("SAMPLEED.SLR"); }
};

// Installs through every step under automation; with `existingGroup` the
// information file proposes an existing group, which the list offers.
w16test::CommandOutcome InstallEveryStep(Removal& in, bool existingGroup = false) {
  std::string script = kEveryStep;
  if (existingGroup) {
    SetInfoValues(in.dir / "dist/SETLARK.INF", {{"PMoption", "202"}});
    script.replace(script.find("name for the new group"), 22, "Please select the Program Manager group");
  }
  WriteHostFile(in.dir / "install.auto", script);
  return in.Install({"--automate=" + (in.dir / "install.auto")});
}

const char kUninstallScript[] =
    "wait-text \"Setlark will remove Sample Editor\"\npress 1\n"
    "wait-text \"Setlark has removed Sample Editor.\"\npress 1\n";

// Installed through every step and removed through the window: the group's
// item "Uninstall Sample Editor" runs this, and afterwards the trees are as
// they were, the group and its launchers gone, the association and the
// MIME type too.
TEST(SetlarkUninstall, RemovesEverythingAnInstallAdded) {
  Removal in;
  ASSERT_EQ(InstallEveryStep(in).status, 0);
  in.CheckInstalled();
  in.CheckAssociation();
  std::string group = ReadHostFile(in.Windows("SAMPLE.GRP"));
  EXPECT_TRUE(Has(group, "SETLARK.EXE --uninstall Sample Editor\r\nCaption=Uninstall Sample Editor\r\n")) << group;
  std::string record = ReadHostFile(in.Record());
  for (const char* line :
       {"Name=Sample Editor\r\n", "DestDir=C:\\SAMPLE\r\n", "Complete=1\r\n", "C:\\SAMPLE\\NOTES.TXT=5007,2024-02-01 ",
        "C:\\SAMPLE=created\r\n", "Created=1\r\n", "Command=C:\\SAMPLE\\SAMPLE.EXE %1\r\n",
        "win16-sample-tools-sample-editor.desktop\r\n", "MimeType=application/x-win16-smp\r\n"})
    EXPECT_TRUE(Has(record, line)) << line << "\n" << record;
  auto list = in.Install({"--driver=console", "--list"});
  EXPECT_TRUE(Has(list.out, "Sample Editor in C:\\SAMPLE")) << list.out;

  WriteHostFile(in.dir / "uninstall.auto", kUninstallScript);
  // The name in quotes, as a DOS command line would give it.
  auto run = in.Install({"--automate=" + (in.dir / "uninstall.auto"), "--log=" + (in.dir / "log.txt"), "--",
                         "--uninstall", "\"Sample Editor\""});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Has(ReadHostFile(in.dir / "log.txt"), "Setlark has removed Sample Editor. (exit status 0)"));
  EXPECT_EQ(Differences(in.before, Take(in)), "");
}

// Removed unattended on the console, after changes on the host; each case
// says what the removal leaves and how it ends.
TEST(SetlarkUninstall, KeepsWhatIsNoLongerTheApplications) {
  const struct {
    const char* name;
    bool existingGroup;
    std::function<void(Removal&, Snapshot&)> change;  // after the install; fills what stays
    int status;
    const char* told;
  } cases[] = {
      {"as installed", false, [](Removal&, Snapshot&) {}, 0, "Setlark has removed Sample Editor."},
      // A file the user changed is kept, and so its directory.
      {"a changed file", false,
       [](Removal& in, Snapshot& stays) {
         std::string notes = FindNoCase(in.dir / "prefix/drive_c", "sample/notes.txt");
         WriteHostFile(notes, "my own notes\r\n");
         stays["prefix/" + fs::relative(notes, in.dir / "prefix").string()] = "my own notes\r\n";
         stays["prefix/" + fs::relative(fs::path(notes).parent_path(), in.dir / "prefix").string() + "/"] = "";
       },
       1, "C:\\SAMPLE\\NOTES.TXT, changed since it was installed"},
      // Another program's association stays, in the database, WIN.INI and
      // on the host.
      {"an association taken over", false,
       [](Removal& in, Snapshot& stays) {
         for (const char* name : {"WIN.INI", "REGDB.TXT"}) {
           std::string path = in.Windows(name), text = ReadHostFile(path);
           for (size_t at; (at = text.find("C:\\SAMPLE\\SAMPLE.EXE")) != std::string::npos;)
             text.replace(at, 20, "C:\\OTHER\\OTHER.EXE");
           WriteHostFile(path, text);
           stays["prefix/" + fs::relative(path, in.dir / "prefix").string()] = text;
         }
         for (const auto& [path, text] : Take(in))
           if (path.rfind("xdg/mime/", 0) == 0 || path == "xdg/applications/mimeapps.list") stays[path] = text;
       },
       0, "Setlark has removed Sample Editor."},
      // A group that was there before keeps its other items, and stays.
      {"an existing group", true, [](Removal&, Snapshot&) {}, 0, "Setlark has removed Sample Editor."},
      // Installed again: the group the first install made is still its own.
      {"installed twice", false, [](Removal& in, Snapshot&) { ASSERT_EQ(InstallEveryStep(in).status, 0); }, 0,
       "Setlark has removed Sample Editor."},
      // What an interrupted removal left to do is done.
      {"a file removed already", false,
       [](Removal& in, Snapshot&) { fs::remove(FindNoCase(in.dir / "prefix/drive_c", "sample/readme.txt")); }, 0,
       "Setlark has removed Sample Editor."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Removal in;
    auto install = InstallEveryStep(in, c.existingGroup);
    ASSERT_EQ(install.status, 0) << install.err;
    Snapshot want = in.before;
    c.change(in, want);
    auto run = in.Uninstall();
    EXPECT_EQ(run.status, c.status) << run.out;
    EXPECT_TRUE(Has(run.out, "Setlark will remove Sample Editor:")) << run.out;
    EXPECT_TRUE(Has(run.out, c.told)) << run.out;
    EXPECT_EQ(Differences(want, Take(in)), "");
  }
}

// Cancel at the association question: what was done so far is recorded as
// not completed, and removed like a whole installation. Twice in a row the
// second run finds no record.
TEST(SetlarkUninstall, RemovesACancelledInstallAndThenHasNoRecord) {
  Removal in;
  WriteHostFile(in.dir / "install.auto",
                std::string(kEveryStep).substr(0, std::string(kEveryStep).find("wait-text \"set up this")) +
                    "wait-text \"set up this association\"\npress 2\n"
                    "wait-text \"has not completed\"\npress 1\n");
  ASSERT_EQ(in.Install({"--automate=" + (in.dir / "install.auto")}).status, 2);
  EXPECT_TRUE(Has(ReadHostFile(in.Record()), "Complete=0\r\n"));
  EXPECT_FALSE(FindNoCase(in.dir / "prefix/drive_c", "sample/sample.exe").empty());
  auto list = in.Install({"--driver=console", "--list"});
  EXPECT_TRUE(Has(list.out, "Sample Editor in C:\\SAMPLE (not completed)")) << list.out;

  auto first = in.Uninstall();
  EXPECT_EQ(first.status, 0) << first.out;
  EXPECT_FALSE(Has(first.out, "association")) << first.out;  // none was made
  EXPECT_EQ(Differences(in.before, Take(in)), "");
  auto second = in.Uninstall();
  EXPECT_EQ(second.status, 2);
  EXPECT_TRUE(Has(second.out, "Setlark has no record of installing Sample Editor")) << second.out;
  EXPECT_EQ(Differences(in.before, Take(in)), "");
}

// A record that names what Setlark would not have installed there is
// refused whole: nothing at all is removed. Cancel removes nothing either.
TEST(SetlarkUninstall, RefusesADamagedRecordAndRemovesNothing) {
  const struct {
    const char* name;
    const char* from;  // a line of the record, and what it becomes
    const char* to;
    const char* told;
  } cases[] = {
      {"a file outside", "C:\\SAMPLE\\NOTES.TXT=", "C:\\WINDOWS\\WIN.INI=", "names C:\\WINDOWS\\WIN.INI,"},
      {"a way out", "C:\\SAMPLE\\NOTES.TXT=", "C:\\SAMPLE\\..\\KEEP.TXT=", "names C:\\SAMPLE\\..\\KEEP.TXT,"},
      {"a drive's root", "DestDir=C:\\SAMPLE", "DestDir=D:\\", "names D:\\,"},
      {"the Windows directory", "DestDir=C:\\SAMPLE", "DestDir=C:\\WINDOWS", "names C:\\WINDOWS,"},
      {"a damaged stamp", "=5007,2024-02-01 ", "=5007,2024-13-01 ", "names C:\\SAMPLE\\NOTES.TXT,"},
      {"a directory outside", "C:\\SAMPLE=created", "D:\\=created", "names D:\\,"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Removal in;
    ASSERT_EQ(InstallEveryStep(in).status, 0);
    std::string record = ReadHostFile(in.Record());
    size_t at = record.find(c.from);
    ASSERT_NE(at, std::string::npos) << record;
    record.replace(at, std::string(c.from).size(), c.to);
    WriteHostFile(in.Record(), record);
    Snapshot installed = Take(in);
    auto run = in.Uninstall();
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(Has(run.out, "is damaged or " + std::string(c.told))) << run.out;
    EXPECT_TRUE(Has(run.out, "Setlark removes nothing.")) << run.out;
    EXPECT_EQ(Differences(installed, Take(in)), "");
  }
  Removal in;
  ASSERT_EQ(InstallEveryStep(in).status, 0);
  Snapshot installed = Take(in);
  WriteHostFile(in.dir / "cancel.auto",
                "wait-text \"Setlark will remove\"\npress 2\nwait-text \"not removed\"\npress 1\n");
  auto run = in.Install({"--automate=" + (in.dir / "cancel.auto"), "--uninstall", "Sample Editor"});
  EXPECT_EQ(run.status, 2) << run.err;
  EXPECT_EQ(Differences(installed, Take(in)), "");
}

}  // namespace
