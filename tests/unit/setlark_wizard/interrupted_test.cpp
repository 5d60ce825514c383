// The built setlark on the console driver against real faults: a file
// system that fills during the copy, a signal in the middle of a large
// file, and the exit status and the log line each outcome ends with.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "setlark_harness.h"

namespace {

using w16test::ReadHostFile;
using w16test::TempDir;
using w16test::WriteHostFile;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) n++;
  return n;
}

std::string Lower(std::string s) {
  for (char& c : s) c = (char)std::tolower((unsigned char)c);
  return s;
}

bool IsWorkFile(const std::string& name) { return Lower(name).rfind("~slk", 0) == 0; }

std::set<std::string> Names(const std::string& dir) {
  std::set<std::string> names;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) names.insert(e.path().filename());
  return names;
}

// A distribution in DIR/dist (the installer beside its information file,
// every file stored plain under its underscore name) that installs into
// D:\HELLO, D: being DIR/target.
struct Distribution {
  TempDir dir;
  setlarktest::InfoFile info;
  Distribution() {
    std::filesystem::create_directories(dir / "dist");
    std::filesystem::create_directories(dir / "target");
    std::filesystem::copy_file(W16_BINARY_DIR "/setlark", dir / "dist/SETLARK.EXE");
    std::filesystem::permissions(dir / "dist/SETLARK.EXE", std::filesystem::perms::owner_all);
    info.destDir = "D:\\HELLO";
    info.execName = "HELLO.SH";
    info.files.clear();
  }
  // Adds a file of `size` bytes (`fill` each, or a sparse run of zeros).
  void Add(const std::string& name, long size, char fill = 0) {
    info.files.push_back({name, size});
    std::string stored = dir / ("dist/" + name);
    stored.back() = '_';
    if (fill) {
      WriteHostFile(stored, std::string((size_t)size, fill));
    } else {
      int fd = ::open(stored.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(::ftruncate(fd, size), 0);
      ::close(fd);
    }
  }
  std::vector<std::string> Args(const std::vector<std::string>& extra = {}) {
    WriteHostFile(dir / "dist/SETLARK.INF", info.Text());
    std::vector<std::string> a = {dir / "dist/SETLARK.EXE", "--driver=console", "--prefix=" + (dir / "prefix"),
                                  "--drive=D:" + (dir / "target"), "--log=" + (dir / "log.txt")};
    a.insert(a.end(), extra.begin(), extra.end());
    return a;
  }
  std::string Installed(const std::string& name) const { return dir / ("target/hello/" + Lower(name)); }
  std::string Log() const { return ReadHostFile(dir / "log.txt"); }
};

using setlarktest::Terminal;

int WaitStatus(pid_t pid) {
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A small tmpfs mounted over a directory for the life of the object.
struct SmallDisk {
  std::string at;
  bool mounted = false;
  SmallDisk(const std::string& dir, const char* size) : at(dir) {
    mounted = ::mount("tmpfs", dir.c_str(), "tmpfs", 0, (std::string("size=") + size).c_str()) == 0;
  }
  ~SmallDisk() {
    if (mounted) ::umount2(at.c_str(), MNT_DETACH);
  }
  unsigned long long Free() const {
    struct statvfs vs {};
    ::statvfs(at.c_str(), &vs);
    return (unsigned long long)vs.f_bavail * vs.f_frsize;
  }
};

// The space check found room, then the disk filled up before the copy (the
// test fills it while the Program Manager question waits at the terminal):
// the large file is not installed at all, no part of it is left taking up
// the disk, and the run says so and ends with status 2.
TEST(SetlarkInterrupted, ADiskThatFillsDuringTheCopyLeavesNoPartOfTheFile) {
  Distribution d;
  SmallDisk disk(d.dir / "target", "8m");
  if (!disk.mounted) GTEST_SKIP() << "mounting a tmpfs needs root; skipped";
  d.Add("HELLO.SH", 18, 'h');
  d.Add("BIGDATA.BIN", 5242880, 'b');
  Terminal term;
  ASSERT_TRUE(term.ok());
  pid_t pid = w16test::StartCommand(d.Args(), d.dir.path(), {}, {}, term.slave, term.out[1]);
  ASSERT_GT(pid, 0);
  ::close(term.out[1]);
  term.out[1] = -1;
  // Install; the source and the destination as they are; Continue; Yes
  // to create it; Continue after the space check.
  for (const char* answered : {"(Enter: Install)? ", "(Enter keeps it)? ", "(Enter keeps it)? ", "(Enter: Continue)? ",
                               "(Enter: Yes)? ", "(Enter: Continue)? "}) {
    ASSERT_TRUE(term.ReadUntil(answered)) << term.shown;
    term.shown.clear();
    term.Type("\n");
  }
  ASSERT_TRUE(term.ReadUntil("placed in Program Manager?")) << term.shown;
  ASSERT_TRUE(term.ReadUntil("Number (Enter: ")) << term.shown;
  unsigned long long before = disk.Free();
  ASSERT_GT(before, 5242880u + 65536u);
  // Leave 1 MiB free.
  std::string filler = d.dir / "target/filler";
  {
    int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    std::string chunk(65536, 'f');
    while (disk.Free() > (1u << 20)) ASSERT_EQ(::write(fd, chunk.data(), chunk.size()), (ssize_t)chunk.size());
    ::close(fd);
  }
  // The choice and Continue, the new group's name, file and Continue,
  // then OK to each message (an Enter too many is never read).
  term.Type(std::string(9, '\n'));
  term.ReadToEnd();
  EXPECT_EQ(WaitStatus(pid), 2) << term.shown;
  EXPECT_TRUE(Has(term.shown, "There is not enough room to copy the file D:\\HELLO\\BIGDATA.BIN.")) << term.shown;
  EXPECT_TRUE(Has(term.shown, "Setlark has not completed installing Sample Editor.")) << term.shown;
  EXPECT_EQ(Names(d.dir / "target/hello"), (std::set<std::string>{"hello.sh"}));
  ::unlink(filler.c_str());
  EXPECT_GE(disk.Free() + 65536, before);  // nothing of the big file takes up room
  EXPECT_TRUE(Has(d.Log(), "Setlark has not completed installing Sample Editor.")) << d.Log();
  EXPECT_TRUE(Has(d.Log(), "(exit status 2)")) << d.Log();
}

// A signal while a large file is being copied stops the install: the file
// being written goes, and an earlier install's copy of it stays as it was,
// also when a second signal follows at once (it ends the process before
// the program can tidy up; the layer removes the work file then).
TEST(SetlarkInterrupted, ASignalDuringALargeFileKeepsTheEarlierVersion) {
  for (int signals : {1, 2}) {
    SCOPED_TRACE(signals);
    Distribution d;
    d.Add("HELLO.SH", 18, 'h');
    // A gigabyte of zeros, stored sparse: the copy takes long enough (most
    // of a second) for the signal to come in the middle of it.
    d.Add("HUGE.BIN", 1L << 30);
    const std::string earlier(1 << 20, 'E');
    WriteHostFile(d.Installed("HUGE.BIN"), earlier);
    struct timespec t[2] = {{800000000, 0}, {800000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, d.Installed("HUGE.BIN").c_str(), t, 0), 0);

    int watch = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, (d.dir / "target/hello").c_str(), IN_CREATE), 0);
    pid_t pid = w16test::StartCommand(d.Args(), d.dir.path());
    ASSERT_GT(pid, 0);
    // The second work file is the large one's (the first is HELLO.SH's).
    int seen = 0;
    bool caught =
        w16test::WaitForCreated(watch, pid, [&](const std::string& n) { return IsWorkFile(n) && ++seen == 2; });
    ::close(watch);
    ASSERT_TRUE(caught) << ReadHostFile(d.dir / "stdout.txt");
    for (int i = 0; i < signals; i++) ::kill(pid, SIGTERM);
    int status = WaitStatus(pid);
    if (signals == 1) {
      EXPECT_EQ(status, 2) << ReadHostFile(d.dir / "stderr.txt");
    } else {
      EXPECT_TRUE(status == 2 || status == 128 + SIGTERM) << status;
    }

    EXPECT_TRUE(ReadHostFile(d.Installed("HUGE.BIN")) == earlier);
    struct stat st {};
    ASSERT_EQ(::stat(d.Installed("HUGE.BIN").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtime, 800000000);
    EXPECT_EQ(Names(d.dir / "target/hello"), (std::set<std::string>{"hello.sh", "huge.bin"}));
    if (signals == 1) {
      EXPECT_TRUE(Has(d.Log(), "has not completed installing Sample Editor")) << d.Log();
    }
  }
}

// The exit status says how the run went, and the log's last line says it
// too: 0 installed; 1 installed with a step that failed on its own (here
// no Program Manager answers for the new group); 2 nothing installed (a
// refused information file).
TEST(SetlarkInterrupted, TheExitStatusAndTheLogTellHowTheRunWent) {
  const struct Case {
    const char* what;
    const char* pmOption;
    std::vector<std::string> options;
    bool damaged;
    int status;
    const char* outcome;
  } cases[] = {
      {"installed", "201", {}, false, 0, "Setlark has successfully installed Sample Editor."},
      {"no Program Manager", "203", {"--no-progman"}, false, 1, "Setlark has successfully installed Sample Editor."},
      {"refused information file", "201", {}, true, 2, "There is a fault in the information file SETLARK.INF."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Distribution d;
    d.info.pmOption = c.pmOption;
    d.Add("HELLO.SH", 18, 'h');
    d.Add("DATA.BIN", 3000, 'd');
    if (c.damaged) d.info.addend += 1;
    w16test::CommandOutcome run = w16test::RunCommand(d.Args(c.options), d.dir.path());
    EXPECT_EQ(run.status, c.status) << run.out << run.err;
    std::string log = d.Log();
    EXPECT_TRUE(Has(log, std::string("debug: ") + c.outcome)) << log;
    EXPECT_TRUE(Has(log, "(exit status " + std::to_string(c.status) + ")\n")) << log;
    // Into a pipe, the copy's progress is one line a file.
    if (c.status != 2) {
      EXPECT_EQ(Count(run.out, "Copying: "), 2u) << run.out;
      EXPECT_EQ(Count(run.out, "Copying: DATA.BIN"), 1u) << run.out;
    }
  }
}

// At a terminal the copy's progress line shows the percentage as it grows.
TEST(SetlarkInterrupted, AtATerminalTheCopyShowsItsPercentage) {
  Distribution d;
  d.Add("HELLO.SH", 18, 'h');
  d.Add("HUGE.BIN", 64L << 20);
  Terminal term;
  ASSERT_TRUE(term.ok());
  // Standard output is the terminal; nobody answers (input at its end).
  pid_t pid = w16test::StartCommand(d.Args(), d.dir.path(), {}, {}, -1, term.slave);
  ASSERT_GT(pid, 0);
  ::close(term.slave);
  term.slave = -1;
  std::string shown;
  char buf[4096];
  for (ssize_t n; (n = ::read(term.master, buf, sizeof buf)) > 0;) shown.append(buf, (size_t)n);
  EXPECT_EQ(WaitStatus(pid), 0) << shown;
  std::set<std::string> percentages;
  for (size_t at = shown.find("Copying: HUGE.BIN, "); at != std::string::npos;
       at = shown.find("Copying: HUGE.BIN, ", at + 1))
    percentages.insert(shown.substr(at + 19, shown.find('%', at) - at - 19));
  EXPECT_GE(percentages.size(), 2u) << shown;
}

}  // namespace
