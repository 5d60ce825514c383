// The INIT step: the information file found beside the installer, its
// version, its checksum and the record's limits and safe forms, as the run
// of Setlark shows them.
#include <gtest/gtest.h>

#include "dos/fs.h"
#include "setlark.h"
#include "setlark_harness.h"
#include "setlark_ids.h"

namespace {

using setlarktest::InfoFile;
using setlarktest::SetlarkRun;

// Starts the installer on an in-memory disk with one information file, takes the text of the first
// panel as the verdict, and reads the InstallInfo record out of the running task. Some tests
// change fields of an InfoFile and let the harness write the text; others add the text by hand,
// where its exact lines or its sum matter. FirstPanel leaves an accepted run waiting at the
// welcome, so that the record can still be read, but takes a refused run through OK to its exit.
const char kMissing[] = "The essential information file\rSETLARK.INF is missing.\r\rSetlark cannot continue.";
const char kVersion[] =
    "The information file SETLARK.INF is for another version of Setlark.\r\rSetlark cannot continue.";
const char kFault[] = "There is a fault in the information\rfile SETLARK.INF.\r\rSetlark cannot continue.";
const char kWelcome[] = "Welcome to Setlark.";

// Runs Setlark on `info` and returns the text of the first panel after
// INIT: the welcome when the file is accepted, else the message; the run
// must end after a message, with status 2 (nothing was installed).
std::string FirstPanel(SetlarkRun& run) {
  EXPECT_TRUE(run.started());
  if (!run.app().WaitItem(IDC_WZ_TEXT, "")) return "<no panel>";
  std::string text = run.PanelText(IDC_WZ_TEXT);
  if (text.rfind(kWelcome, 0) == 0) return kWelcome;
  run.app().Press("OK");
  EXPECT_EQ(run.app().WaitExit(), 2);
  return text;
}

TEST(InfoFile, WithoutTheFileTheRunShowsOnlyTheMissingMessage) {
  // The set-up adds nothing to the disk, so there is no file to find.
  SetlarkRun run([](w16::dos::MemoryFileSystem&) {});
  EXPECT_EQ(FirstPanel(run), kMissing);
}

// The names the file may give are the names a DOS drive stores: Setlark
// keeps a rule of its own (it sees only the layer's public headers), and
// the two must agree, or an accepted file would name a file that cannot
// be made.
TEST(InfoFile, PlainFileNamesAreTheNamesDosStores) {
  struct Case {
    const char* name;
    bool plain;
  } cases[] = {
      {"README", true},     {"a.txt", true},   {"ABCDEFGH.IJK", true}, {"\xC9T\xC9.TXT", true},
      {"ABCDEFGHI", false}, {"A.TEXT", false}, {"NAME.", false},       {".TXT", false},
      {"A.B.C", false},     {"TWO W", false},  {"A+B", false},         {"A:B", false},
      {"A\\B", false},      {"A\x7F", false},  {"A*", false},          {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsPlainFileName(c.name) != FALSE, c.plain);
    EXPECT_EQ(w16::dos::IsValid83(c.name), c.plain);
  }
}

TEST(InfoFile, VersionsChecksumAndSafeFormsDecideWhetherTheFileIsAccepted) {
  struct Case {
    const char* what;
    std::function<void(InfoFile&)> change;
    const char* panel;
  } cases[] = {
      {"the worked example", [](InfoFile&) {}, kWelcome},
      {"no VersionNumber", [](InfoFile& f) { f.version = InfoFile::kAbsent; }, kMissing},
      {"VersionNumber -1", [](InfoFile& f) { f.version = "-1"; }, kMissing},
      {"version 1.2", [](InfoFile& f) { f.version = "1.2"; }, kVersion},
      {"version 1.02a", [](InfoFile& f) { f.version = "1.02a"; }, kVersion},
      {"a CheckSum for another addend", [](InfoFile& f) { f.addend = 0; }, kFault},
      {"no file lines", [](InfoFile& f) { f.files.clear(); }, kWelcome},
      {"21 files",
       [](InfoFile& f) {
         f.files.clear();
         for (int i = 0; i < 21; i++) f.files.push_back({"F" + std::to_string(i) + ".DAT", 10});
       },
       kFault},
      // Only 20 lines are read; the CheckSum holds for what is read, so
      // only the count refuses the file.
      {"21 files, summed as the 20 read",
       [](InfoFile& f) {
         for (int i = 0; i < 21; i++) {
           f.rawLines.push_back("F" + std::to_string(i) + ".DAT,10");
           if (i < 20) f.rawTerms.push_back({"F" + std::to_string(i) + ".DAT", "10"});
         }
       },
       kFault},
      {"20 files",
       [](InfoFile& f) {
         f.files.clear();
         for (int i = 0; i < 20; i++) f.files.push_back({"F" + std::to_string(i) + ".DAT", 10});
       },
       kWelcome},
      {"a file line with a directory", [](InfoFile& f) { f.files[1].name = "..\\EVIL.EXE"; }, kFault},
      {"a file line with a drive", [](InfoFile& f) { f.files[1].name = "C:EVIL.EXE"; }, kFault},
      {"a file name of 13 characters", [](InfoFile& f) { f.files[1].name = "ABCDEFGHI.TXT"; }, kFault},
      {"a four-letter extension", [](InfoFile& f) { f.files[1].name = "README.TEXT"; }, kFault},
      {"a file line without a comma",
       [](InfoFile& f) {
         f.rawLines = {"SAMPLE.EXE"};
         f.rawTerms = {{"SAMPLE.EXE", "0"}};
       },
       kFault},
      {"a missing file line",
       [](InfoFile& f) {
         f.files.clear();
         f.count = "1";
         f.rawTerms = {{"", "0"}};
       },
       kFault},
      {"a program name with a path", [](InfoFile& f) { f.execName = "\\BIN\\A.EXE"; }, kFault},
      {"a program name with a path and an argument", [](InfoFile& f) { f.execName = "\\B\\A.EXE /S"; }, kFault},
      {"a program with an argument", [](InfoFile& f) { f.execName = "APP.EXE /S"; }, kWelcome},
      {"an argument with a control character", [](InfoFile& f) { f.execName = "APP.EXE \x1b]0"; }, kFault},
      {"a program name cut to 12", [](InfoFile& f) { f.execName = "SAMPLEAB.EXEX"; }, kWelcome},
      {"a program name DOS allows", [](InfoFile& f) { f.execName = "$RUN~1.EX_"; }, kWelcome},
      {"a read-me with a slash", [](InfoFile& f) { f.readMe = "DOC/READ.ME"; }, kFault},
      {"a plain read-me", [](InfoFile& f) { f.readMe = "README.TXT"; }, kWelcome},
      {"a read-me cut to 12", [](InfoFile& f) { f.readMe = "README12.TXTX"; }, kWelcome},
      {"a size of 2^31 - 1", [](InfoFile& f) { f.files[1].size = 2147483647L; }, kWelcome},
      {"a size of -2^31", [](InfoFile& f) { f.files[1].size = -2147483647L - 1; }, kWelcome},
      // Sizes that do not fit 32 bits, with a CheckSum over the rendering
      // of what a wider reader would keep of them.
      {"a size of 2^31",
       [](InfoFile& f) {
         f.rawLines = {"BIG.DAT,2147483648"};
         f.rawTerms = {{"BIG.DAT", "-2147483648"}};
       },
       kFault},
      {"a size of 2^32 + 131072",
       [](InfoFile& f) {
         f.rawLines = {"BIG.DAT,4295098368"};
         f.rawTerms = {{"BIG.DAT", "131072"}};
       },
       kFault},
      {"a size of 2^64 + 5",
       [](InfoFile& f) {
         f.rawLines = {"BIG.DAT,18446744073709551621"};
         f.rawTerms = {{"BIG.DAT", "5"}};
       },
       kFault},
      {"an association of letters and digits", [](InfoFile& f) { f.assoc = "Smp1"; }, kWelcome},
      {"an association of six letters, cut to five", [](InfoFile& f) { f.assoc = "SMPSMP"; }, kWelcome},
      {"an association TX_", [](InfoFile& f) { f.assoc = "TX_"; }, kWelcome},
      {"an association $$$", [](InfoFile& f) { f.assoc = "$$$"; }, kWelcome},
      {"an association with a full stop", [](InfoFile& f) { f.assoc = "S.P"; }, kWelcome},
      {"an association with a backslash", [](InfoFile& f) { f.assoc = "S\\P"; }, kFault},
      {"an association with [", [](InfoFile& f) { f.assoc = "S[P"; }, kFault},
      {"an association with ]", [](InfoFile& f) { f.assoc = "S]P"; }, kFault},
      {"an association with =", [](InfoFile& f) { f.assoc = "S=P"; }, kFault},
      {"an association with ;", [](InfoFile& f) { f.assoc = "S;P"; }, kFault},
      {"an association with a blank", [](InfoFile& f) { f.assoc = "S P"; }, kFault},
      {"an association with a control character", [](InfoFile& f) { f.assoc = "S\x1bP"; }, kFault},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InfoFile info;
    c.change(info);
    SetlarkRun run(info);
    EXPECT_EQ(FirstPanel(run), c.panel);
  }
}

TEST(InfoFile, KeysUnderADamagedSectionHeaderAreAFaultNotAMissingFile) {
  const char* headers[] = {"Setlark]", "[Setlrak]", "{Setlark}", "", "[Other]"};
  for (const char* header : headers) {
    SCOPED_TRACE(header);
    std::string text = InfoFile().Text();
    text.replace(0, std::string("[Setlark]").size(), header);
    SetlarkRun run([text](w16::dos::MemoryFileSystem& fs) { fs.AddFile(setlarktest::kInfoPath, text); });
    EXPECT_EQ(FirstPanel(run), kFault);
  }
}

// The directory named on the command line may have 66 characters, as many
// as the record keeps; a longer one makes the distribution faulty rather
// than read from the directory its first 66 characters name.
TEST(InfoFile, TheSourceDirectoryHoldsAtMost66Characters) {
  std::string dir66 = "C:";
  for (int i = 0; i < 6; ++i) dir66 += "\\DDDDDDDD";
  dir66 += "\\DDDDDDD.E";
  ASSERT_EQ(dir66.size(), 66u);
  const std::string text = InfoFile().Text();
  const struct {
    std::string dir;
    const char* panel;
  } cases[] = {{dir66, kWelcome}, {dir66 + "E", kFault}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dir);
    SetlarkRun run(
        [&](w16::dos::MemoryFileSystem& fs) {
          fs.AddFile(dir66 + "\\SETLARK.INF", text);
          fs.AddFile(c.dir + "\\SETLARK.INF", text);
        },
        {}, c.dir);
    EXPECT_EQ(FirstPanel(run), c.panel);
    if (c.panel == kWelcome) {
      EXPECT_EQ(run.app().Get([] { return std::string(InstallInfo.SourceDir); }), dir66);
    }
  }
}

// The example of the file format as a distribution maker writes it, with
// its CheckSum worked out by hand: the CRCs of its texts sum to 30915.
const char kWorkedExample[] =
    "[Setlark]\r\n"
    "VersionNumber=1.02\r\n"
    "AppName=Sample Editor\r\n"
    "AppExecName=SAMPLE.EXE\r\n"
    "DefaultDestDir=C:\\SAMPLE\r\n"
    "NumSourceFiles=2\r\n"
    "File0=SAMPLE.EXE,48128\r\n"
    "File1=README.TXT,9\r\n"
    "PMoption=203\r\n"
    "GroupName=Sample Tools\r\n"
    "DefaultGroupPath=C:\\WINDOWS\\SAMPLE.GRP\r\n"
    "GroupCaption=Sample Editor\r\n"
    "ReadMeFile=README.TXT\r\n"
    "ReadMeCheckSum=10673\r\n"
    "SetupAssoc=SMP\r\n";

TEST(InfoFile, TheWorkedExampleIsReadIntoTheRecord) {
  // 30915 + 24186 = 55101, so the hand-written CheckSum holds for an addend of 24186 modulo 65536.
  // Another addend stops the compile here instead of failing the runs below.
  static_assert((30915 + CHECKSUM_ADDEND) % 65536 == 55101);
  SetlarkRun run([](w16::dos::MemoryFileSystem& fs) {
    fs.AddFile(setlarktest::kInfoPath, std::string(kWorkedExample) + "CheckSum=55101\r\n");
  });
  // A refused file ends the task inside FirstPanel, and there would be no record left to read.
  ASSERT_EQ(FirstPanel(run), kWelcome);
  INSTALLINFO info = run.app().Get([] { return InstallInfo; });
  EXPECT_STREQ(info.InfoPath, setlarktest::kInfoPath);
  // No key of the example gives the source directory; the program sets it itself.
  EXPECT_STREQ(info.SourceDir, "C:\\WINDOWS");
  EXPECT_STREQ(info.AppName, "Sample Editor");
  EXPECT_STREQ(info.AppExecName, "SAMPLE.EXE");
  EXPECT_STREQ(info.DestDir, "C:\\SAMPLE");
  ASSERT_EQ(info.NumSourceFiles, 2);
  EXPECT_STREQ(info.FileNames[0], "SAMPLE.EXE");
  // 48128 is above 32767, so a signed 16-bit size would come back negative.
  EXPECT_EQ(info.FileSizes[0], 48128);
  EXPECT_STREQ(info.FileNames[1], "README.TXT");
  EXPECT_EQ(info.FileSizes[1], 9);
  EXPECT_EQ(info.PMoption, 203);
  EXPECT_STREQ(info.GroupName, "Sample Tools");
  EXPECT_STREQ(info.GroupPath, "C:\\WINDOWS\\SAMPLE.GRP");
  EXPECT_STREQ(info.GroupCaption, "Sample Editor");
  EXPECT_STREQ(info.ReadMeFile, "README.TXT");
  EXPECT_EQ(info.ReadMeCheckSum, 10673);
  EXPECT_STREQ(info.SetupAssoc, "SMP");
  // The task list names the application.
  EXPECT_EQ(run.app().WindowText(run.app().Get([] { return MainWindow; })), "Setlark of Sample Editor");
}

TEST(InfoFile, OneChangedCharacterOfAnyCheckedValueIsAFault) {
  const char* changes[][2] = {
      {"AppName=Sample Editor", "AppName=Sample Editer"},
      {"File0=SAMPLE.EXE,48128", "File0=SAMPLE.EXE,48129"},
      {"File1=README.TXT,9", "File1=README.TXX,9"},
      {"SetupAssoc=SMP", "SetupAssoc=SMQ"},
      {"ReadMeCheckSum=10673", "ReadMeCheckSum=10674"},
      {"DefaultGroupPath=C:\\WINDOWS\\SAMPLE.GRP", "DefaultGroupPath=D:\\WINDOWS\\SAMPLE.GRP"},
  };
  for (auto& change : changes) {
    SCOPED_TRACE(change[1]);
    // Built anew in each round so that the changes do not pile up, and with the sum of the
    // unchanged text.
    std::string text = std::string(kWorkedExample) + "CheckSum=55101\r\n";
    // The old text must be found, as replace throws std::out_of_range when given npos. The new
    // values are as well formed as the old, 48129 for 48128 for instance, which leaves the sum to
    // tell them apart.
    text.replace(text.find(change[0]), std::string(change[0]).size(), change[1]);
    SetlarkRun run([text](w16::dos::MemoryFileSystem& fs) { fs.AddFile(setlarktest::kInfoPath, text); });
    EXPECT_EQ(FirstPanel(run), kFault);
  }
}

TEST(InfoFile, AFileLineMaySpaceItsSizeAndIsSummedAsItsNumber) {
  // "APP.EXE, 1234" enters the sum as APP.EXE and 1234; a leading zero
  // does not count either.
  InfoFile info;
  info.rawLines = {"APP.EXE, 1234", "B.DAT,0077 bytes"};
  // The blank before 1234, the zeros before 77 and the word after it stand in the lines but not in
  // the terms. If the program summed them too, the file would be refused.
  info.rawTerms = {{"APP.EXE", "1234"}, {"B.DAT", "77"}};
  SetlarkRun run(info);
  ASSERT_EQ(FirstPanel(run), kWelcome);
  INSTALLINFO got = run.app().Get([] { return InstallInfo; });
  EXPECT_STREQ(got.FileNames[0], "APP.EXE");
  EXPECT_EQ(got.FileSizes[0], 1234);
  EXPECT_EQ(got.FileSizes[1], 77);
}

// The eight keys are AppName, AppExecName, DefaultDestDir, NumSourceFiles, PMoption, GroupName,
// DefaultGroupPath and GroupCaption. The cast to WORD keeps the sum modulo 65536.
TEST(InfoFile, OnlyTheVersionAndAMatchingChecksumAreNeeded) {
  // Eight keys with the default "-1", SetupAssoc and ReadMeFile empty,
  // ReadMeCheckSum "0".
  std::string sum = std::to_string((WORD)(setlarktest::TextCrc("1.02") + 8 * setlarktest::TextCrc("-1") +
                                          2 * setlarktest::TextCrc("") + setlarktest::TextCrc("0") + CHECKSUM_ADDEND));
  SetlarkRun run([sum](w16::dos::MemoryFileSystem& fs) {
    fs.AddFile(setlarktest::kInfoPath, "[Setlark]\r\nVersionNumber=1.02\r\nCheckSum=" + sum + "\r\n");
  });
  ASSERT_EQ(FirstPanel(run), kWelcome);
  INSTALLINFO info = run.app().Get([] { return InstallInfo; });
  EXPECT_STREQ(info.AppName, "-1");
  EXPECT_STREQ(info.DestDir, "-1");
  EXPECT_EQ(info.NumSourceFiles, -1);  // reads no file lines
}

// The caption is cut further than the record: "Setlark of " takes 11 of its 49 characters and
// leaves 38 for the name.
TEST(InfoFile, ALongApplicationNameIsStoredAndSummedAsItsFirst39Characters) {
  InfoFile info;
  info.appName = std::string(45, 'N');
  SetlarkRun run(info);
  ASSERT_EQ(FirstPanel(run), kWelcome);
  EXPECT_EQ(std::string(run.app().Get([] { return InstallInfo; }).AppName), std::string(39, 'N'));
  // The task-list caption holds at most 49 characters.
  EXPECT_EQ(run.app().WindowText(run.app().Get([] { return MainWindow; })), "Setlark of " + std::string(38, 'N'));
}

TEST(InfoFile, CancelBeforeTheFileIsReadEndsWithTheSetUpMessage) {
  InfoFile info;
  SetlarkRun run(info);
  ASSERT_TRUE(run.started());
  ASSERT_TRUE(run.app().WaitText("Please wait."));
  ASSERT_TRUE(run.app().Press("Cancel"));
  ASSERT_TRUE(run.WaitPanel(IDC_WZ_TEXT, "not properly set up"));
  EXPECT_EQ(run.PanelText(IDC_WZ_TEXT),
            "Your application is not properly set up.\r\rYou must run Setlark again to install it.");
  // The file was never read.
  EXPECT_EQ(run.app().Get([] { return InstallInfo.AppName[0]; }), 0);
  run.app().Press("OK");
  EXPECT_EQ(run.app().WaitExit(), 2);
}

}  // namespace
