// The built setlark on the console driver: without a terminal every
// panel's texts are printed and its default taken, which makes an
// unattended install, and the read-me it shows reaches the terminal with
// its own line breaks and without the escape sequences it holds; answers
// from a file or typed at a terminal change the panels' fields.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <utility>
#include <vector>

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

  w16test::CommandOutcome run = w16test::RunCommand({dist / "setlark", "--driver=console", "--prefix=" + prefix.path(),
                                                     "--drive=S:" + dist.path(), "--drive=D:" + dest.path()},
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
           "\nSample^[]0;OWNED^G Editor\n\nIt edits^[[2J samples.\nThat is all.\n[C]ontinue (Enter: Continue)? "
           "Continue",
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
        {W16_BINARY_DIR "/setlark", "--driver=console", "--prefix=" + (dir / "prefix"), "--drive=D:" + (dir / "target"),
         "--drive=S:" + dir.path(), hostPath ? dir / "hdist" : "s:\\hdist"},
        dir / "elsewhere");
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(w16test::ReadHostFile(dir / "target/sample/readme.txt"), "123456789") << run.out;
  }
}

// A distribution in DIR/hdist that installs into D:\HELLO, D: being
// DIR/target, and the arguments of setlark installing it.
struct Distribution {
  w16test::TempDir dir;
  setlarktest::InfoFile info;
  Distribution() {
    info.destDir = "D:\\HELLO";
    std::filesystem::create_directories(dir / "target");
  }
  std::vector<std::string> Args() {
    w16test::WriteHostFile(dir / "hdist/SETLARK.INF", info.Text());
    for (const auto& f : info.files) {
      std::string stored = f.name;
      stored.back() = '_';
      w16test::WriteHostFile(dir / ("hdist/" + stored), std::string((size_t)f.size, 'x'));
    }
    return {W16_BINARY_DIR "/setlark", "--driver=console", "--prefix=" + (dir / "prefix"),
            "--drive=D:" + (dir / "target"), dir / "hdist"};
  }
  std::string Group(const std::string& file) { return w16test::ReadHostFile(dir / ("prefix/drive_c/windows/" + file)); }
};

int WaitStatus(pid_t pid) {
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// At a terminal every field of the panels is asked: the destination is
// typed anew, a group is chosen from Program Manager's list by its number
// (the information file names a group that does not exist, so the list is
// asked rather than its first group taken), a new group is named.
TEST(SetlarkConsole, AtATerminalThePanelsFieldsAreAskedAndChanged) {
  using Answer = std::pair<const char*, const char*>;  // a prompt, and what is typed at it
  const Answer install{"(Enter: Install)? ", "\n"}, keep{"New text (Enter keeps it)? ", "\n"},
      goOn{"(Enter: Continue)? ", "\n"}, create{"(Enter: Yes)? ", "\n"}, done{"(Enter: OK)? ", "\n"};
  struct Session {
    const char* name;
    const char* pmOption;
    std::vector<Answer> answers;
    const char* installed;  // the program's host path under DIR/target
    const char* groupFile;  // the group file that holds its icon
    const char* groupLine;  // a line of it
  } sessions[] = {
      {"a destination typed, a group chosen by number",
       "202",
       {install,
        keep,
        {"New text (Enter keeps it)? ", "D:\\APPS\\HELLO\n"},
        goOn,
        create,
        goOn,
        {"Number (Enter: 2)? ", "\n"},
        goOn,
        {"  4. StartUp\nNumber (Enter: 1)? ", "2\n"},
        goOn,
        done},
       "apps/hello/sample.exe",
       "games.grp",
       "Name=Games"},
      {"a new group named",
       "201",
       {install,
        keep,
        keep,
        goOn,
        create,
        goOn,
        {"  3. Yes: create a new group.\nNumber (Enter: 1)? ", "3\n"},
        goOn,
        {"Sample Tools\nNew text (Enter keeps it)? ", "My Tools\n"},
        keep,
        goOn,
        done},
       "hello/sample.exe",
       "sample.grp",
       "Name=My Tools"},
  };
  for (const Session& session : sessions) {
    SCOPED_TRACE(session.name);
    Distribution d;
    d.info.pmOption = session.pmOption;
    d.info.groupName = "Nowhere";
    if (std::string(session.pmOption) == "201") d.info.groupName = "Sample Tools";
    setlarktest::Terminal term;
    ASSERT_TRUE(term.ok());
    pid_t pid = w16test::StartCommand(d.Args(), d.dir.path(), {}, {}, term.slave, term.out[1]);
    ASSERT_GT(pid, 0);
    ::close(term.out[1]);
    term.out[1] = -1;
    std::string transcript;
    for (const Answer& a : session.answers) {
      ASSERT_TRUE(term.ReadUntil(a.first)) << transcript << term.shown;
      transcript += term.shown;
      term.shown.clear();
      term.Type(a.second);
    }
    term.ReadToEnd();
    transcript += term.shown;
    EXPECT_EQ(WaitStatus(pid), 0) << transcript;
    EXPECT_TRUE(w16test::HostExists(d.dir / ("target/" + std::string(session.installed)))) << transcript;
    std::string group = d.Group(session.groupFile);
    EXPECT_NE(group.find(session.groupLine), std::string::npos) << group;
    EXPECT_NE(group.find("Sample Editor"), std::string::npos) << group;
  }
}

// Without a terminal the lines of standard input are the answers, in the
// order the questions come (the welcome, the source, the destination, ...),
// each echoed after its question; once the lines end the defaults are
// taken. An unattended install needs no input at all.
TEST(SetlarkConsole, FromAFileTheLinesAreTheAnswers) {
  struct Case {
    const char* name;
    const char* input;
    bool blocked;  // a file stands where the destination would be made
    int status;
    const char* installed;           // under DIR/target, or empty
    std::vector<std::string> lines;  // in the output ("%T": DIR/target)
  } cases[] = {
      {"one file, no answers", "", false, 0, "hello/hello.exe", {"[I]nstall [C]ancel (Enter: Install)? Install"}},
      {"another directory",
       "\n\nD:\\APPS\\HELLO\n",
       false,
       0,
       "apps/hello/hello.exe",
       {"Please give the drive and directory where you would like the application's files to be installed:\nD:\\HELLO\n"
        "New text (Enter keeps it)? D:\\APPS\\HELLO\n"}},
      {"a refused destination, then another",
       "\n\nQ:\\APP\n\n\n\nD:\\OTHER\n",
       false,
       0,
       "other/hello.exe",
       {"Cannot find drive Q:", "New text (Enter keeps it)? D:\\OTHER\n"}},
      {"a destination that cannot be made",
       "",
       true,
       2,
       "",
       {"Your application is not properly set up. You must run Setlark again to install it. D:\\HELLO is the host "
        "directory %T/hello."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Distribution d;
    d.info.execName = "HELLO.EXE";
    d.info.files = {{"HELLO.EXE", 6}};
    if (c.blocked) w16test::WriteHostFile(d.dir / "target/hello", "in the way");
    w16test::WriteHostFile(d.dir / "answers.txt", c.input);
    int in = ::open((d.dir / "answers.txt").c_str(), O_RDONLY);
    ASSERT_GE(in, 0);
    pid_t pid = w16test::StartCommand(d.Args(), d.dir.path(), {}, {}, in);
    ::close(in);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(WaitStatus(pid), c.status);
    std::string out = w16test::ReadHostFile(d.dir / "stdout.txt");
    if (c.installed[0]) {
      EXPECT_EQ(w16test::ReadHostFile(d.dir / ("target/" + std::string(c.installed))), "xxxxxx") << out;
    }
    for (std::string line : c.lines) {
      for (size_t at; (at = line.find("%T")) != std::string::npos;) line.replace(at, 2, d.dir / "target");
      EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    }
  }
}

}  // namespace
