// The built setlark on the console driver without a terminal: every panel's
// texts are printed and its default taken, which makes an unattended
// install; the read-me it shows reaches the terminal with its own line
// breaks and without the escape sequences it holds.
#include <gtest/gtest.h>

#include <filesystem>

#include "setlark_harness.h"

namespace {

TEST(SetlarkConsole, WithoutATerminalTheDefaultsInstallUnattended) {
  w16test::TempDir dist, dest, prefix;
  std::filesystem::copy_file(W16_BINARY_DIR "/setlark", dist / "setlark");
  std::filesystem::permissions(dist / "setlark", std::filesystem::perms::owner_all);
  setlarktest::InfoFile info;
  info.destDir = "D:\\APPS\\SAMPLE";
  const std::string readMe = "Sample\x1b]0;OWNED\x07 Editor\r\n\r\nIt edits\x1b[2J samples.\nThat is all.";
  info.files[1].size = (long)readMe.size();
  info.readMe = "README.TXT";
  info.readMeSum = std::to_string(setlarktest::TextCrc(readMe));
  w16test::WriteHostFile(dist / "SETLARK.INF", info.Text());
  // The two files, stored plain under their underscore names.
  w16test::WriteHostFile(dist / "SAMPLE.EX_", std::string(48128, 'x'));
  w16test::WriteHostFile(dist / "README.TX_", readMe);

  w16test::CommandOutcome run = w16test::RunCommand(
      {dist / "setlark", "--driver=console", "--prefix=" + prefix.path(), "--drive=S:" + dist.path(),
       "--drive=D:" + dest.path()},
      dist.path());
  EXPECT_EQ(run.status, 0) << run.err;
  // Each panel's texts, then the default answer.
  for (const char* line : {
           "Setlark is reading its initialisation file ... Please wait.",
           "Welcome to Setlark. Setlark will guide you through installing Sample Editor,",
           "[I]nstall [C]ancel (Enter: Install)? Install",
           // A field under its question: on the line after it.
           "Setlark was loaded:\nS:\n",  // the installer's own directory, a drive's root
           "to be installed:\nD:\\APPS\\SAMPLE\n",
           "Co[n]tinue [C]ancel (Enter: Continue)? Continue",
           "Your selected destination directory D:\\APPS\\SAMPLE does not exist. Do you want Setlark to create it?",
           "[Y]es [N]o (Enter: Yes)? Yes",
           "Space required:",
           "There is enough disk space to install Sample Editor.",
           "After installing the files, would you like an icon for the application to be placed in Program Manager?",
           "\nSample^[]0;OWNED^G Editor\n\nIt edits^[[2J samples.\nThat is all.\n[C]ontinue (Enter: Continue)? Continue",
           "Setlark has successfully installed Sample Editor. Please store the original installation source files in a "
           "safe place.",
       })
    EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
  EXPECT_EQ(run.out.find('\x1b'), std::string::npos) << run.out;
  EXPECT_EQ(w16test::ReadHostFile(dest / "apps/sample/sample.exe"), std::string(48128, 'x')) << run.out;
  EXPECT_EQ(w16test::ReadHostFile(dest / "apps/sample/readme.txt"), readMe);
}

// `setlark DIR` installs the distribution in DIR, named as a host
// directory or as a DOS path, as if the installer had been started from
// there: the installed command needs no copy of itself beside each
// distribution.
TEST(SetlarkConsole, TheDistributionIsTheDirectoryNamed) {
  for (bool hostPath : {true, false}) {
    SCOPED_TRACE(hostPath ? "host path" : "DOS path");
    w16test::TempDir dir;
    setlarktest::InfoFile info;
    info.destDir = "D:\\SAMPLE";
    w16test::WriteHostFile(dir / "hdist/SETLARK.INF", info.Text());
    w16test::WriteHostFile(dir / "hdist/SAMPLE.EX_", std::string(48128, 'x'));
    w16test::WriteHostFile(dir / "hdist/README.TX_", "123456789");
    std::filesystem::create_directories(dir / "elsewhere");
    std::filesystem::create_directories(dir / "target");
    w16test::CommandOutcome run = w16test::RunCommand(
        {W16_BINARY_DIR "/setlark", "--driver=console", "--prefix=" + (dir / "prefix"),
         "--drive=D:" + (dir / "target"), "--drive=S:" + dir.path(), hostPath ? dir / "hdist" : "s:\\hdist"},
        dir / "elsewhere");
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(w16test::ReadHostFile(dir / "target/sample/readme.txt"), "123456789") << run.out;
  }
}

}  // namespace
