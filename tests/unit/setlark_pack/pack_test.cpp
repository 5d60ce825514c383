// setlark-pack, the tool that prepares Setlark's distributions: what it
// writes is accepted by the installer's own reader, and bad input is
// refused before anything is left behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "dos/fs.h"
#include "lzexpand/szdd.h"
#include "setlark.h"
#include "test_support.h"

using w16test::ReadHostFile;
using w16test::RunCommand;
using w16test::TempDir;
using w16test::WriteHostFile;

namespace {

std::string Pack() { return std::string(W16_BINARY_DIR) + "/setlark-pack"; }
std::string Setlark() { return std::string(W16_BINARY_DIR) + "/setlark"; }

// The files of the two-file sample application: a 48128-byte program and
// the nine-character read-me 123456789.
struct Sample {
  TempDir dir;
  Sample() {
    std::string program;
    for (int i = 0; i < 48128; ++i) program += (char)(i % 251 < 200 ? "SAMPLE program "[i % 15] : i % 7);
    WriteHostFile(dir / "in/SAMPLE.EXE", program);
    WriteHostFile(dir / "in/readme.txt", "123456789");
    std::filesystem::create_directory(dir / "out");
    SetTime(dir / "in/SAMPLE.EXE", 761710404, 500000000);  // 1994-02-21, with nanoseconds
    SetTime(dir / "in/readme.txt", 1706790896, 0);         // 2024-02-01
  }
  static void SetTime(const std::string& path, time_t sec, long nsec) {
    struct timespec t[2] = {{sec, nsec}, {sec, nsec}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), t, 0), 0);
  }
  // The command line of the worked example, with `extra` options added.
  std::vector<std::string> Args(const std::vector<std::string>& extra = {}) const {
    std::vector<std::string> a = {Pack(),
                                  "--out",
                                  dir / "out/dist",
                                  "--app-name",
                                  "Sample Editor",
                                  "--exec",
                                  "SAMPLE.EXE",
                                  "--dest",
                                  "C:\\SAMPLE",
                                  "--group",
                                  "Sample Tools",
                                  "--group-file",
                                  "C:\\WINDOWS\\SAMPLE.GRP",
                                  "--caption",
                                  "Sample Editor",
                                  "--assoc",
                                  "smp",
                                  "--readme",
                                  dir / "in/readme.txt"};
    a.push_back(dir / "in/SAMPLE.EXE");
    a.insert(a.end(), extra.begin(), extra.end());
    return a;
  }
  // The entries of the directory that holds the distribution.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir / "out")) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
};

struct timespec MTime(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mtim;
}

TEST(SetlarkPack, WritesADistributionTheInstallerAccepts) {
  Sample s;
  auto run = RunCommand(s.Args(), s.dir.path());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("SAMPLE.EX_"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("SETLARK.INF"), std::string::npos) << run.out;
  EXPECT_EQ(s.Entries(), (std::vector<std::string>{"dist"}));  // no temporary directory left

  // The installer accepts it: its own reader, through the platform's
  // profile reader, finds every value and a CheckSum that holds. The
  // worked example's CRCs add up to 30915.
  w16::Options o;
  o.drives = {{'D', s.dir / "out/dist"}};
  w16test::TestContext ctx(o);
  char checkSum[6];
  GetPrivateProfileString("Setlark", "CheckSum", "-1", checkSum, sizeof checkSum, "D:\\SETLARK.INF");
  EXPECT_EQ(std::string(checkSum), std::to_string((30915 + CHECKSUM_ADDEND) % 65536));
  INSTALLINFO info{};
  std::strcpy(info.InfoPath, "D:\\SETLARK.INF");
  EXPECT_EQ(CheckInfoVersion(info.InfoPath), 3);
  ASSERT_EQ(ReadInstallInfo(&info), TRUE);
  // What the tool works out itself: the installed names and sizes (the
  // read-me's host name in upper case), the read-me's CRC, the extension.
  ASSERT_EQ(info.NumSourceFiles, 2);
  EXPECT_STREQ(info.FileNames[0], "SAMPLE.EXE");
  EXPECT_EQ(info.FileSizes[0], 48128);
  EXPECT_STREQ(info.FileNames[1], "README.TXT");
  EXPECT_EQ(info.FileSizes[1], 9);
  EXPECT_STREQ(info.ReadMeFile, "README.TXT");
  EXPECT_EQ(info.ReadMeCheckSum, 10673);
  EXPECT_STREQ(info.SetupAssoc, "SMP");

  // The compressed files expand to the originals and carry their date-times;
  // the installer is a copy of setlark that can be run.
  for (const char* name : {"SAMPLE.EXE", "readme.txt"}) {
    SCOPED_TRACE(name);
    std::string original = s.dir / (std::string("in/") + name);
    std::string packedName = w16::dos::Upper(name);
    packedName.back() = '_';
    std::string packedPath = s.dir / ("out/dist/" + packedName);
    std::string packed = ReadHostFile(packedPath);
    std::vector<uint8_t> back;
    ASSERT_EQ(w16::szdd::Expand((const uint8_t*)packed.data(), packed.size(), back),
              w16::szdd::ExpandResult::kExpanded);
    EXPECT_EQ(std::string(back.begin(), back.end()), ReadHostFile(original));
    // The header keeps the character the "_" replaced, which names the
    // expanded file.
    w16::szdd::Header header;
    ASSERT_EQ(w16::szdd::ParseHeader((const uint8_t*)packed.data(), packed.size(), &header),
              w16::szdd::HeaderKind::kCompressed);
    EXPECT_EQ(header.lastChar, (uint8_t)w16::dos::Upper(name).back());
    EXPECT_EQ(MTime(packedPath).tv_sec, MTime(original).tv_sec);
    EXPECT_EQ(MTime(packedPath).tv_nsec, MTime(original).tv_nsec);
  }
  EXPECT_TRUE(ReadHostFile(s.dir / "out/dist/SETLARK.EXE") == ReadHostFile(Setlark()));
  EXPECT_EQ(::access((s.dir / "out/dist/SETLARK.EXE").c_str(), X_OK), 0);
  // The distribution directory gets the usual permissions, not the private
  // ones of the temporary directory it was built in.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  struct stat st {};
  ASSERT_EQ(::stat((s.dir / "out/dist").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0777 & ~mask);
}

// The largest distribution the installer takes: 20 files, one of them a
// read-me of 65535 bytes.
TEST(SetlarkPack, AcceptsTwentyFilesAndTheLargestReadMe) {
  Sample s;
  std::vector<std::string> extra = {"--readme", s.dir / "in/LONG.TXT"};
  WriteHostFile(extra.back(), std::string(65535, 'r'));
  for (int i = 0; i < 18; ++i) {
    extra.push_back(s.dir / ("in/F" + std::to_string(i) + ".DAT"));
    WriteHostFile(extra.back(), "f");
  }
  auto run = RunCommand(s.Args(extra), s.dir.path());
  ASSERT_EQ(run.status, 0) << run.err;

  w16::Options o;
  o.drives = {{'D', s.dir / "out/dist"}};
  w16test::TestContext ctx(o);
  INSTALLINFO info{};
  std::strcpy(info.InfoPath, "D:\\SETLARK.INF");
  ASSERT_EQ(ReadInstallInfo(&info), TRUE);
  EXPECT_EQ(info.NumSourceFiles, 20);
  EXPECT_STREQ(info.ReadMeFile, "LONG.TXT");
}

// What the installer keeps whole: a destination of 65 characters, a group
// name of 29, a group file named bare (it lies in C:\WINDOWS), and a host
// name with a letter of code page 1252, stored as the layer reads host
// names (UTF-8) and listed in the information file in code page 1252.
TEST(SetlarkPack, WritesValuesAndNamesAsTheInstallerFindsThem) {
  Sample s;
  WriteHostFile(s.dir / "in/caf\xc3\xa9.txt", "coffee");
  std::string dest65 = "C:";
  for (int i = 0; i < 6; ++i) dest65 += "\\" + std::string(8, 'D');
  dest65 += "\\DDDDDDDD";
  ASSERT_EQ(dest65.size(), 65u);
  const std::string group29(29, 'g');
  auto run = RunCommand(
      s.Args({"--group-file", "sample.grp", "--dest", dest65, "--group", group29, s.dir / "in/caf\xc3\xa9.txt"}),
      s.dir.path());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadHostFile(s.dir / "out/dist/CAF\xc3\x89.TX_").substr(0, 4), "SZDD");

  w16::Options o;
  o.drives = {{'D', s.dir / "out/dist"}};
  w16test::TestContext ctx(o);
  INSTALLINFO info{};
  std::strcpy(info.InfoPath, "D:\\SETLARK.INF");
  ASSERT_EQ(ReadInstallInfo(&info), TRUE);
  EXPECT_STREQ(info.GroupPath, "C:\\WINDOWS\\SAMPLE.GRP");
  EXPECT_EQ(std::string(info.DestDir), dest65);
  EXPECT_EQ(std::string(info.GroupName), group29);
  ASSERT_EQ(info.NumSourceFiles, 3);
  EXPECT_STREQ(info.FileNames[1], "CAF\xc9.TXT");  // after the FILEs, the read-me
  // The installer opens it by its DOS name.
  OFSTRUCT of;
  HFILE f = OpenFile("D:\\CAF\xc9.TX_", &of, OF_READ);
  EXPECT_NE(f, HFILE_ERROR);
  if (f != HFILE_ERROR) _lclose(f);
}

TEST(SetlarkPack, RefusesBadInputWithOneLineAndWritesNothing) {
  Sample s;
  WriteHostFile(s.dir / "in/LONGNAME1.TXT", "x");
  WriteHostFile(s.dir / "in/A+B.TXT", "x");
  WriteHostFile(s.dir / "in/other/SAMPLE.EXE", "x");
  WriteHostFile(s.dir / "in/SAMPLE.EXA", "x");
  WriteHostFile(s.dir / "in/BIG.TXT", std::string(65536, 'r'));
  std::vector<std::string> many;
  for (int i = 0; i < 20; ++i) {
    many.push_back(s.dir / ("in/F" + std::to_string(i)));
    WriteHostFile(many.back(), "f");
  }
  // Two files that make 2,147,450,881 bytes with the sample's 48,137 (sparse:
  // they take no room).
  for (auto [name, size] : {std::pair{"in/HUGE1.DAT", 2147401863L}, std::pair{"in/HUGE2.DAT", 881L}}) {
    WriteHostFile(s.dir / name, "");
    ASSERT_EQ(::truncate((s.dir / name).c_str(), size), 0);
  }
  const std::string n40(40, 'n'), n30(30, 'g'), n41(41, 'c');
  // The Directories panel keeps 65 characters of a destination.
  std::string dest66 = "C:";
  for (int i = 0; i < 6; ++i) dest66 += "\\" + std::string(8, 'D');
  dest66 += "\\DDDDDDD.E";
  ASSERT_EQ(dest66.size(), 66u);
  const struct {
    std::vector<std::string> extra;  // options or files added to the sample's
    const char* message;
  } cases[] = {
      {{s.dir / "in/LONGNAME1.TXT"}, "is not a plain DOS 8.3 name"},
      {{s.dir / "in/A+B.TXT"}, "is not a plain DOS 8.3 name"},
      {{s.dir / "in/.."}, "is not a plain DOS 8.3 name"},
      {{"--exec", "C:\\SAMPLE.EXE"}, "is not a plain DOS 8.3 name"},
      {{s.dir / "in/nothere.txt"}, "No such file"},
      {{s.dir / "in/other"}, "not a regular file"},
      {many, "at most 20"},
      {{"--app-name", n40}, "longer than 39"},
      {{"--group", n30}, "longer than 29"},
      {{"--group-file", "C:\\WINDOWS\\SAMPLE.TXT"}, "is not a .GRP file in C:\\WINDOWS"},
      {{"--group-file", "C:\\SAMPLE.GRP"}, "is not a .GRP file in C:\\WINDOWS"},
      {{"--group-file", "C:\\WINDOWS\\SYSTEM\\S.GRP"}, "is not a .GRP file in C:\\WINDOWS"},
      {{"--group-file", "D:\\WINDOWS\\SAMPLE.GRP"}, "is not a .GRP file in C:\\WINDOWS"},
      {{"--group-file", "Z:\\ETC\\PASSWD"}, "is not a .GRP file in C:\\WINDOWS"},
      {{"--group-file", ".GRP"}, "is not a .GRP file in C:\\WINDOWS"},
      {{"--group-file", "C:\\WINDOWS\\" + std::string(40, 'G') + ".GRP"}, "is not a .GRP file in C:\\WINDOWS"},
      {{"--caption", n41}, "longer than 40"},
      {{"--caption", "Sample "}, "does not read back"},
      {{"--app-name", "\xe6\x97\xa5\xe6\x9c\xac"}, "outside code page 1252"},
      {{"--app-name", "tab\there"}, "control character"},
      {{"--dest", dest66}, "longer than 65"},
      {{"--dest", "D:\\APPS\\ONE"}, "is not on drive C:"},
      {{"--dest", "Z:\\ETC"}, "is not on drive C:"},
      {{s.dir / "in/HUGE1.DAT", s.dir / "in/HUGE2.DAT"}, "2147450881 bytes in total: more than 2,147,450,880"},
      {{"--dest", "SAMPLE"}, "is not a DOS path"},
      {{"--dest", "C:\\SAMPLE\\"}, "ends in a backslash"},
      {{"--group-file", "C:\\WINDOWS\\SAMPLE.GRP\\"}, "is not a .GRP file in C:\\WINDOWS"},
      {{"--dest", "C:\\..\\WINDOWS"}, "is not a plain DOS 8.3 name"},
      {{"--assoc", "TOOLNG"}, "longer than 5"},
      {{"--assoc", "S.M"}, "letters or digits"},
      {{"--pm", "204"}, "201, 202 or 203"},
      {{"--readme", s.dir / "in/BIG.TXT"}, "below 65536 bytes"},
      {{s.dir / "in/other/SAMPLE.EXE"}, "both installed as SAMPLE.EXE"},
      {{s.dir / "in/SAMPLE.EXA"}, "both stored as SAMPLE.EX_"},
      {{"--colour", "red"}, "unknown option --colour"},
      {{"--caption"}, "--caption needs a value"},
      {{"--setlark", s.dir / "in/nothere"}, "cannot find the setlark program"},
      // Fails while writing, after the first file: a file whose size
      // changes between the check and the reading.
      {{"/proc/self/status"}, "changed while it was packed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    auto run = RunCommand(s.Args(c.extra), s.dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.rfind("setlark-pack: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_TRUE(s.Entries().empty());
  }

  // A required option missing, and a distribution that is already there.
  auto args = s.Args();
  args.erase(args.begin() + 5, args.begin() + 7);  // --exec SAMPLE.EXE
  auto run = RunCommand(args, s.dir.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "setlark-pack: --exec is missing (see --help)\n");
  std::filesystem::create_directory(s.dir / "out/dist");
  run = RunCommand(s.Args(), s.dir.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("already exists"), std::string::npos) << run.err;
  EXPECT_TRUE(std::filesystem::is_empty(s.dir / "out/dist"));
}

// A signal while a file is being packed (after the program has told of the
// one before it) removes the hidden directory and ends the program as the
// signal does. The file is 2,000,000,000 bytes of a sparse file, which take
// seconds to pack and no room.
TEST(SetlarkPack, ASignalLeavesNothingBehind) {
  for (int signo : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signo);
    Sample s;
    WriteHostFile(s.dir / "in/HUGE.DAT", "");
    ASSERT_EQ(::truncate((s.dir / "in/HUGE.DAT").c_str(), 2000000000L), 0);
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    pid_t pid = w16test::StartCommand(s.Args({s.dir / "in/HUGE.DAT"}), s.dir.path(), {}, {}, -1, out[1]);
    ::close(out[1]);
    ASSERT_GT(pid, 0);
    std::string said;
    char buf[256];
    ssize_t got;
    while (said.find("SAMPLE.EX_") == std::string::npos && (got = ::read(out[0], buf, sizeof buf)) > 0)
      said.append(buf, (size_t)got);
    ::kill(pid, signo);
    ::close(out[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) GTEST_SKIP() << "setlark-pack finished before the signal came";
    ASSERT_TRUE(WIFSIGNALED(status)) << said << ReadHostFile(s.dir / "stderr.txt");
    EXPECT_EQ(WTERMSIG(status), signo);
    EXPECT_EQ(ReadHostFile(s.dir / "stderr.txt"), "setlark-pack: interrupted; nothing was written\n");
    EXPECT_TRUE(s.Entries().empty());
  }
}

TEST(SetlarkPack, HelpExplainsTheCommand) {
  TempDir dir;
  auto run = RunCommand({Pack(), "--help"}, dir.path());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out.rfind("usage: setlark-pack --out DIR", 0), 0u) << run.out;
  for (const char* option : {"--app-name", "--exec", "--dest", "--group-file", "--pm", "--assoc", "--readme"})
    EXPECT_NE(run.out.find(option), std::string::npos) << option;
  // The version is that of the information files it writes.
  for (const char* flag : {"--version", "-v"}) {
    run = RunCommand({Pack(), flag}, dir.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "setlark-pack 1.02\n") << flag;
  }
}

}  // namespace
