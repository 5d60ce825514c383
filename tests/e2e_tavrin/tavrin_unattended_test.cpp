// Tandrel with nobody there and interrupted: a disk box that offers Retry on
// the console without a terminal and under a script, and a large update
// ended by a signal or a kill, then run again.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

using Outcome = w16test::CommandOutcome;
using w16test::RunCommand;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

std::string Script(const std::string& dir1, const std::string& dir2, const std::string& masks = "*.*") {
  return "[Tavrin]\r\nVersion=1.30\r\nConfirmCopies=0\r\nConfirmOverWrites=0\r\nRecDir1=" + dir1 +
         "\r\nRecDir2=" + dir2 + "\r\nIncludeMasks=" + masks + "\r\n";
}

struct UnattendedCase {
  const char* name;
  bool automated;
};

// G: is mapped to a directory that does not exist: "No disk in drive G:",
// a Retry/Cancel box whose default is Retry. Nobody can answer it, so it is
// answered Cancel once and the run ends without asking to create the root.
TEST(TavrinUnattended, ANoDiskBoxIsAnsweredCancelOnceAndTheRunEnds) {
  for (const UnattendedCase& c :
       {UnattendedCase{"console without a terminal", false}, UnattendedCase{"a script waiting for the run", true}}) {
    SCOPED_TRACE(c.name);
    w16test::TempDir dir;
    w16test::WriteHostFile(dir / "data/one/letter.txt", "Dear all,");
    w16test::WriteHostFile(dir / "data/work.tds", Script("D:\\ONE", "G:\\"));
    std::vector<std::string> args = {TAVRIN_PATH, "--prefix=" + (dir / "prefix"), "--drive=D:" + (dir / "data"),
                                     "--drive=G:" + (dir / "missing"), "--log=" + (dir / "log.txt")};
    if (c.automated) {
      w16test::WriteHostFile(dir / "script.txt", "wait-gone \"Reconciling files\"\nmenu 106\n");
      args.push_back("--automate=" + (dir / "script.txt"));
    } else {
      args.push_back("--driver=console");
    }
    args.insert(args.end(), {"--", "D:\\WORK.TDS"});
    Outcome r = RunCommand(args, dir.path());
    EXPECT_EQ(r.status, 2) << r.out << r.err;  // the run was cancelled
    std::string log = w16test::ReadHostFile(dir / "log.txt");
    EXPECT_EQ(Count(log, "message box"), 1u) << log;
    EXPECT_TRUE(Has(log, "No disk in drive G:\\rInsert disk and try again.\" -> Cancel")) << log;
    EXPECT_FALSE(Has(log, "Create it?")) << log;
    if (c.automated) {
      EXPECT_TRUE(Has(r.err, "nobody to answer the message box \"Tandrel\": No disk in drive G:")) << r.err;
    } else {
      EXPECT_EQ(Count(r.out, "No disk in drive G:"), 1u) << r.out;
      EXPECT_TRUE(Has(r.out, "[R]etry [C]ancel (Enter: Retry)? Cancel\n")) << r.out;
      EXPECT_LT(r.out.size(), 2000u) << r.out;
    }
  }
}

bool IsWorkFile(const std::string& name) {
  std::string lower = name;
  for (char& ch : lower) ch = (char)std::tolower((unsigned char)ch);
  return lower.size() == 12 && lower.compare(0, 4, "~tdr") == 0 &&
         (lower.compare(8, 4, ".tmp") == 0 || lower.compare(8, 4, ".old") == 0);
}

std::set<std::string> Names(const std::string& dir) {
  std::set<std::string> names;
  if (DIR* d = ::opendir(dir.c_str())) {
    while (struct dirent* e = ::readdir(d))
      if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, "..")) names.insert(e->d_name);
    ::closedir(d);
  }
  return names;
}

void WriteFile(const std::string& path, const std::string& data, time_t mtime) {
  w16test::WriteHostFile(path, data);
  struct utimbuf t = {mtime, mtime};
  utime(path.c_str(), &t);
}

// A large update (Directory 1's files are newer) is ended in the middle by
// SIGTERM (a close request: the run is cancelled and the program ends by
// itself) or SIGKILL (nothing of the program runs any more). The next run
// leaves both sides with the newer content of every file and nothing else:
// no work file of the interrupted run nor the stale ones planted as a power
// cut would leave them, except one that another process holds open. The
// stale ones are found whether the include masks take them in or not.
TEST(TavrinInterrupted, ASignalOrAKillDuringALargeUpdateLeavesNothingBehindAfterTheNextRun) {
  constexpr int kFiles = 12;
  constexpr size_t kSize = 4u << 20;
  struct Case {
    int sig;
    const char* masks;
  };
  for (const Case& c : {Case{SIGTERM, "*.*"}, Case{SIGKILL, "*.BIN"}}) {
    int sig = c.sig;
    SCOPED_TRACE(strsignal(sig));
    w16test::TempDir dir;
    std::string one = dir / "data/one", two = dir / "data/two";
    std::vector<std::string> names;
    time_t base = 800000000;
    for (int i = 0; i < kFiles; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "big%02d.bin", i);
      names.push_back(name);
      WriteFile(one + "/" + name, std::string(kSize, (char)('a' + i)), base + 100);
      WriteFile(two + "/" + name, "older", base);
    }
    std::set<std::string> files(names.begin(), names.end());
    w16test::WriteHostFile(dir / "data/work.tds", Script("D:\\ONE", "D:\\TWO", c.masks));
    std::set<std::string> planted = {"~TDR1234.TMP", "~tdr5678.old", "~TDRBEEF.TMP"};
    w16test::WriteHostFile(two + "/~TDR1234.TMP", "stale");
    w16test::WriteHostFile(one + "/~tdr5678.old", "stale");
    w16test::WriteHostFile(two + "/~TDRBEEF.TMP", "held by a run elsewhere");
    w16test::HeldOpen elsewhere(two + "/~TDRBEEF.TMP", O_RDWR);
    ASSERT_TRUE(elsewhere.holding());

    std::vector<std::string> args = {
        TAVRIN_PATH, "--driver=console", "--prefix=" + (dir / "prefix"), "--drive=D:" + (dir / "data"),
        "--",        "D:\\WORK.TDS"};
    int watch = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, two.c_str(), IN_CREATE), 0);
    pid_t run = w16test::StartCommand(args, dir.path());
    ASSERT_GT(run, 0);
    bool caught = w16test::WaitForCreated(
        watch, run, [&](const std::string& name) { return IsWorkFile(name) && !planted.count(name); });
    ::close(watch);
    EXPECT_TRUE(caught) << w16test::ReadHostFile(dir / "stdout.txt") << w16test::ReadHostFile(dir / "stderr.txt");
    ::kill(run, sig);
    int status = 0;
    ASSERT_EQ(::waitpid(run, &status, 0), run);
    if (sig == SIGTERM) {
      // Taken as a close request: the program ended by itself, with the
      // status of a cancelled run.
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status << w16test::ReadHostFile(dir / "stderr.txt");
    } else {
      EXPECT_TRUE(WIFSIGNALED(status)) << status;
    }

    Outcome again = RunCommand(args, dir.path());
    EXPECT_EQ(again.status, 0) << again.out << again.err;
    for (int i = 0; i < kFiles; ++i) {
      std::string newer(kSize, (char)('a' + i));
      EXPECT_TRUE(w16test::ReadHostFile(one + "/" + names[i]) == newer) << names[i];
      EXPECT_TRUE(w16test::ReadHostFile(two + "/" + names[i]) == newer) << names[i];
    }
    std::set<std::string> held = files;
    held.insert("~TDRBEEF.TMP");
    EXPECT_EQ(Names(one), files);
    EXPECT_EQ(Names(two), held);
  }
}

// At the console with a person, Ctrl+C (SIGINT) while a question waits at
// the prompt answers it as its Close would: the confirmation is cancelled,
// nothing is replaced, and the program ends by itself.
TEST(TavrinInterrupted, ASignalWhileAQuestionWaitsAtTheTerminalClosesTheQuestion) {
  w16test::TempDir dir;
  time_t base = 800000000;
  WriteFile(dir / "data/one/report.txt", "newer", base + 100);
  WriteFile(dir / "data/two/report.txt", "older", base);
  std::string script = Script("D:\\ONE", "D:\\TWO");
  script.replace(script.find("ConfirmOverWrites=0"), 19, "ConfirmOverWrites=1");
  w16test::WriteHostFile(dir / "data/work.tds", script);
  int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  ASSERT_EQ(::grantpt(terminal), 0);
  ASSERT_EQ(::unlockpt(terminal), 0);
  std::string slave = ::ptsname(terminal);
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  std::vector<std::string> args = {
      TAVRIN_PATH, "--driver=console", "--prefix=" + (dir / "prefix"), "--drive=D:" + (dir / "data"),
      "--",        "D:\\WORK.TDS"};
  std::string err = dir / "stderr.txt";
  int in = ::open(slave.c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(in, 0);
  pid_t pid = w16test::StartCommand(args, dir.path(), {}, {}, in, out[1]);
  ASSERT_GT(pid, 0);
  ::close(in);
  ::close(out[1]);
  std::string shown;
  char buf[4096];
  bool asked = false;
  for (ssize_t n; !asked && (n = ::read(out[0], buf, sizeof buf)) > 0;) {
    shown.append(buf, (size_t)n);
    asked = Has(shown, "Confirm Update") && Has(shown, "(Enter: Yes)? ");
  }
  ASSERT_TRUE(asked) << shown << w16test::ReadHostFile(err);
  ::kill(pid, SIGINT);
  for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) shown.append(buf, (size_t)n);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status << shown << w16test::ReadHostFile(err);
  EXPECT_TRUE(Has(shown, "(Enter: Yes)? Close\n")) << shown;
  EXPECT_EQ(w16test::ReadHostFile(dir / "data/two/report.txt"), "older");
  EXPECT_EQ(Names(dir / "data/two"), (std::set<std::string>{"report.txt"}));
  ::close(out[0]);
  ::close(terminal);
}

}  // namespace
