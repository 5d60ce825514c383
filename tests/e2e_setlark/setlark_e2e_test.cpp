// A distribution made with setlark-pack, installed by the built setlark as a
// user would: through every step of the wizard under automation, and
// unattended on the console without a terminal. Checked on the host: the
// files with their date-times and permissions, Program Manager's group, the
// association in the registration database and WIN.INI, the launcher and
// the MIME files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "installation.h"
#include "test_support.h"

namespace {

using namespace setlark_e2e;

TEST(SetlarkE2E, InstallsAPackedApplicationThroughEveryStep) {
  Installation in;
  WriteHostFile(in.dir / "install.auto",
                "wait-text \"Welcome to Setlark\"\npress 1\n"
                "wait-text \"where you would like\"\npress 1\n"
                "wait-text \"does not exist\"\npress 204\n"
                "wait-text \"There is enough disk space\"\npress 1\n"
                "wait-text \"placed in Program Manager\"\npress 1\n"
                "wait-text \"name for the new group\"\npress 1\n"
                "wait-text \"set up this association\"\npress 1\n"
                "wait-text \"Sample Editor read-me\"\npress 1\n"
                "wait-text \"has successfully installed\"\npress 1\n");
  auto run = in.Install({"--automate=" + (in.dir / "install.auto"), "--log=" + (in.dir / "log.txt")});
  ASSERT_EQ(run.status, 0) << run.err;
  // The log ends with the outcome, in the window as on the console.
  std::string log = ReadHostFile(in.dir / "log.txt");
  EXPECT_TRUE(Has(log,
                  "debug: Setlark has successfully installed Sample Editor. Please store the original "
                  "installation source files in a safe place. (exit status 0)\n"))
      << log;
  in.CheckInstalled();
  in.CheckAssociation();
}

// A distribution whose directory is longer than the 66 characters of a DOS
// directory cannot be read whole: it is faulty, although its information
// file is there.
TEST(SetlarkE2E, ADistributionInATooLongDirectoryIsAFault) {
  Installation in;
  std::string deep = in.dir / "dist";
  for (const char* level : {"AAAAAAAA", "BBBBBBBB", "CCCCCCCC", "DDDDDDDD", "EEEEEEEE", "FFFFFFFF", "GGGGGGGG"})
    deep += std::string("/") + level;
  std::filesystem::create_directories(deep);
  for (const char* f : {"SETLARK.EXE", "SETLARK.INF"})
    std::filesystem::copy(in.dir / (std::string("dist/") + f), deep + "/" + f);
  auto run = RunCommand({deep + "/SETLARK.EXE", "--prefix=" + (in.dir / "prefix"), "--driver=console"}, in.dir.path(),
                        {}, {"XDG_DATA_HOME=" + (in.dir / "xdg")});
  EXPECT_TRUE(Has(run.out, "There is a fault in the information")) << run.out << run.err;
  EXPECT_FALSE(Has(run.out, "is missing")) << run.out;
}

}  // namespace

namespace {

// Setlark's one argument is the distribution; its version is that of the
// information files it reads.
TEST(SetlarkE2E, HelpAndVersion) {
  TempDir dir;
  const std::string setlark = W16_BINARY_DIR "/setlark";
  w16test::CommandOutcome help = RunCommand({setlark, "--help"}, dir.path());
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(Has(help.out, "usage: setlark [platform options] [--] [DIR | --uninstall NAME | --list]\n")) << help.out;
  EXPECT_TRUE(Has(help.out, "exit status: 0 installed")) << help.out;
  EXPECT_TRUE(Has(help.out, "SETLARK.INF")) << help.out;
  for (const char* flag : {"--version", "-v"}) {
    w16test::CommandOutcome version = RunCommand({setlark, flag}, dir.path());
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "setlark 1.02\n") << flag;
  }
}

}  // namespace

namespace {

// Installing again gives the group no second items and the menu no second
// launchers: the application's and the one that uninstalls it.
TEST(SetlarkE2E, AReinstallLeavesOneItemAndOneLauncher) {
  Installation in;
  WriteHostFile(in.dir / "install.auto", kEveryStep);
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    auto outcome = in.Install({"--automate=" + (in.dir / "install.auto")});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
  }
  in.CheckInstalled();
  std::string group = ReadHostFile(in.Windows("SAMPLE.GRP"));
  EXPECT_TRUE(Has(group, "Items=2\r\n")) << group;
  EXPECT_FALSE(Has(group, "[Item3]")) << group;
  std::vector<std::string> launchers;
  for (const auto& e : std::filesystem::directory_iterator(in.dir / "xdg/applications"))
    if (e.path().filename().string().rfind("win16-sample-tools-", 0) == 0) launchers.push_back(e.path().filename());
  std::sort(launchers.begin(), launchers.end());
  EXPECT_EQ(launchers, (std::vector<std::string>{"win16-sample-tools-sample-editor.desktop",
                                                 "win16-sample-tools-uninstall-sample-editor.desktop"}));
}

// A group file that is not Program Manager's (a name ending in .GRP in
// C:\WINDOWS) is never written. Proposed for a new group, the panel refuses
// it, so an unattended install stops before any file is copied; proposed
// where no panel asks (no choice in the information file), Program Manager
// names the group's file and the installation goes on. Another group's
// file is refused by Program Manager: the installation goes on without the
// icon, and Main stays Main.
TEST(SetlarkE2E, AGroupFileOutsideTheWindowsDirectoryIsNeverWritten) {
  const struct {
    const char* pmOption;
    const char* groupFile;
    const char* told;  // what the console shows
    bool installed;
    const char* madeIn;  // the new group's file; null: no group
    int status;
  } cases[] = {
      {"203", "D:\\NOTES.TXT", "is not in the Windows directory C:\\WINDOWS.", false, nullptr, 2},
      {"0", "D:\\SAMPLE\\SAMPLE.EXE", "that the information file proposes", true, "SAMPLETO.GRP", 0},
      {"203", "MAIN.GRP", "Program Manager did not set up the group Sample Tools", true, nullptr, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.groupFile);
    Installation in;
    WriteHostFile(in.dir / "target/NOTES.TXT", "my notes\r\n");
    SetInfoValues(in.dir / "dist/SETLARK.INF",
                  {{"PMoption", c.pmOption}, {"DefaultGroupPath", c.groupFile}, {"DefaultDestDir", "D:\\SAMPLE"}});
    auto run = in.Install({"--driver=console"});  // standard input is /dev/null
    EXPECT_TRUE(Has(run.out, c.told)) << run.out << run.err;
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(ReadHostFile(in.dir / "target/NOTES.TXT"), "my notes\r\n");
    if (!c.installed) {
      EXPECT_TRUE(Has(run.out, "Setlark has not completed installing Sample Editor.")) << run.out;
      EXPECT_FALSE(std::filesystem::exists(in.dir / "target/SAMPLE"));
      continue;
    }
    EXPECT_TRUE(Has(run.out, "Setlark has successfully installed Sample Editor.")) << run.out;
    EXPECT_EQ(ReadHostFile(FindNoCase(in.dir / "target", "SAMPLE/SAMPLE.EXE")),
              ReadHostFile(in.dir / "app/SAMPLE.EXE"));
    std::string progman = ReadHostFile(in.Windows("PROGMAN.INI"));
    EXPECT_TRUE(Has(ReadHostFile(in.Windows("MAIN.GRP")), "Name=Main\r\n"));
    if (!c.madeIn) {
      EXPECT_FALSE(Has(progman, "Group5=")) << progman;
      continue;
    }
    EXPECT_TRUE(Has(progman, std::string("Group5=C:\\WINDOWS\\") + c.madeIn)) << progman;
    std::string group = ReadHostFile(in.Windows(c.madeIn));
    EXPECT_TRUE(Has(group, "Command=D:\\SAMPLE\\SAMPLE.EXE")) << group;
  }
}

}  // namespace
