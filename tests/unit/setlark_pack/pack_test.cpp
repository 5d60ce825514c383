// setlark-pack, the tool that prepares Setlark's distributions: what it
// writes is accepted by the installer's own reader, and bad input is
// refused before anything is left behind.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    SetTime(dir / "in/readme.txt", 1706790896, 0);           // 2024-02-01
  }
  static void SetTime(const std::string& path, time_t sec, long nsec) {
    struct timespec t[2] = {{sec, nsec}, {sec, nsec}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), t, 0), 0);
  }
  // The command line of the worked example, with `extra` options added.
  std::vector<std::string> Args(const std::vector<std::string>& extra = {}) const {
    std::vector<std::string> a = {Pack(),       "--out",          dir / "out/dist",           "--app-name",
                                  "Sample Editor", "--exec",      "SAMPLE.EXE",           "--dest",
                                  "C:\\SAMPLE",   "--group",       "Sample Tools",         "--group-file",
                                  "C:\\WINDOWS\\SAMPLE.GRP", "--caption", "Sample Editor", "--assoc",
                                  "smp",          "--readme",      dir / "in/readme.txt"};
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
    EXPECT_EQ(MTime(packedPath).tv_sec, MTime(original).tv_sec);
    EXPECT_EQ(MTime(packedPath).tv_nsec, MTime(original).tv_nsec);
  }
  EXPECT_TRUE(ReadHostFile(s.dir / "out/dist/SETLARK.EXE") == ReadHostFile(Setlark()));
  EXPECT_EQ(::access((s.dir / "out/dist/SETLARK.EXE").c_str(), X_OK), 0);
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
  const std::string n40(40, 'n'), n31(31, 'g'), n41(41, 'c');
  const std::string path81 = "C:\\" + std::string(8, 'D') + "\\" + std::string(8, 'D') + "\\" +
                             std::string(8, 'D') + "\\" + std::string(8, 'D') + "\\" + std::string(8, 'D') + "\\" +
                             std::string(8, 'D') + "\\" + std::string(8, 'D') + "\\" + std::string(8, 'D') + "\\XY.GRP";
  const std::string dest67 = "C:\\" + std::string(8, 'D') + "\\" + std::string(8, 'D') + "\\" + std::string(8, 'D') +
                             "\\" + std::string(8, 'D') + "\\" + std::string(8, 'D') + "\\" + std::string(8, 'D') +
                             "\\" + std::string(8, 'D') + "\\X";
  ASSERT_EQ(path81.size(), 81u);
  ASSERT_EQ(dest67.size(), 67u);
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
      {{"--group", n31}, "longer than 30"},
      {{"--group-file", path81}, "longer than 80"},
      {{"--caption", n41}, "longer than 40"},
      {{"--caption", "Sample "}, "does not read back"},
      {{"--app-name", "\xe6\x97\xa5\xe6\x9c\xac"}, "outside code page 1252"},
      {{"--app-name", "tab\there"}, "control character"},
      {{"--dest", dest67}, "longer than 66"},
      {{"--dest", "SAMPLE"}, "is not a DOS path"},
      {{"--dest", "C:\\..\\WINDOWS"}, "is not a plain DOS 8.3 name"},
      {{"--assoc", "TOOLNG"}, "longer than 5"},
      {{"--assoc", "S.M"}, "letters or digits"},
      {{"--pm", "204"}, "201, 202 or 203"},
      {{"--readme", s.dir / "in/BIG.TXT"}, "below 65536 bytes"},
      {{s.dir / "in/other/SAMPLE.EXE"}, "both installed as SAMPLE.EXE"},
      {{s.dir / "in/SAMPLE.EXA"}, "both stored as SAMPLE.EX_"},
      {{"--colour", "red"}, "unknown option --colour"},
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

TEST(SetlarkPack, HelpExplainsTheCommand) {
  TempDir dir;
  auto run = RunCommand({Pack(), "--help"}, dir.path());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out.rfind("usage: setlark-pack --out DIR", 0), 0u) << run.out;
  for (const char* option : {"--app-name", "--exec", "--dest", "--group-file", "--pm", "--assoc", "--readme"})
    EXPECT_NE(run.out.find(option), std::string::npos) << option;
}

}  // namespace
