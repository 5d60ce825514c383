// The COPY step: files come from their underscore names, are expanded,
// keep the source date-times, and every failure ends the step with 99.
#include <gtest/gtest.h>

#include <dos.h>
#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

#include "harness.h"
#include "lzexpand/szdd.h"

using stepstest::Content;
using stepstest::Logged;
using stepstest::StepsHost;
using w16::dos::MemoryFileSystem;
using w16::dos::PackDate;
using w16::dos::PackTime;

namespace {

// Runs the copy step on made-up source files and checks the copies, the progress reports, the
// message boxes and the step's result. Inside host.Now a test first calls UseDrives, which sets up
// the drives and the sample install data, then adds its source files and replaces the file list
// with ListFiles. It then runs the dialog, answers any box, waits for the finish and looks at the
// destination. The host drive test does the same on temporary directories in place of the memory
// file system.
std::string Compressed(const std::string& data, char lastChar) {
  std::vector<uint8_t> out;
  w16::szdd::Compress((const uint8_t*)data.data(), data.size(), (uint8_t)lastChar, out);
  return std::string(out.begin(), out.end());
}

// The letters depend on position and seed: each run of 26 is the one before moved on by two
// letters, and the pattern comes round after 338 characters. The 1024-byte blocks of a file
// therefore differ, and a block lost or written twice shows in the comparison.
std::string Text(size_t n, unsigned seed) {
  std::string s;
  for (size_t i = 0; i < n; i++) s += (char)('a' + (i * 7 + i / 13 + seed) % 26);
  return s;
}

// A removable source drive A: and an empty destination C:\SAMPLE.
void UseDrives() {
  MemoryFileSystem& fs = StepsHost::Fs();
  MemoryFileSystem::DriveConfig floppy;
  floppy.removable = true;
  fs.AddDrive('A', floppy);
  fs.AddDirectory("C:\\SAMPLE");
  stepstest::UseSampleInstall();
}

// Call it after UseSampleInstall, whose list it replaces. The bar's percentage is the bytes
// written times 100 divided by spaceRequired, so a test picks that figure to get the reports it
// expects, not to match the files' sizes.
void ListFiles(const std::vector<std::string>& names, long spaceRequired) {
  InstallInfo.NumSourceFiles = (short)names.size();
  for (size_t i = 0; i < names.size(); i++) lstrcpy(InstallInfo.FileNames[i], names[i].c_str());
  InstallInfo.SpaceRequired = spaceRequired;
}

TEST(CopyStep, ExpandsEveryFileFromItsUnderscoreNameWithItsDateTimeAndMarksProgramsExecutable) {
  StepsHost host;
  const std::string exe = Text(5000, 1), readme = "123456789", plain = Text(700, 2);
  host.Now([&] {
    UseDrives();
    MemoryFileSystem& fs = StepsHost::Fs();
    fs.AddFile("A:\\SAMPLE.EX_", Compressed(exe, 'E'), PackDate(1994, 3, 1), PackTime(10, 20, 30));
    fs.AddFile("A:\\README.TX_", Compressed(readme, 'T'), PackDate(1994, 3, 2), PackTime(11, 0, 0));
    // Stored under its underscore name but not compressed: copied as it is.
    fs.AddFile("A:\\NOTES.DA_", plain, PackDate(1993, 12, 31), PackTime(23, 59, 58));
    ListFiles({"SAMPLE.EXE", "README.TXT", "NOTES.DAT"}, 8192);
  });
  host.Run("Copy", COPYDLGPROC);
  ASSERT_TRUE(host.WaitFinished());
  EXPECT_EQ(host.Result(), 1);
  host.Now([&] {
    MemoryFileSystem& fs = StepsHost::Fs();
    EXPECT_EQ(Content("C:\\SAMPLE\\SAMPLE.EXE"), exe);
    EXPECT_EQ(Content("C:\\SAMPLE\\README.TXT"), readme);
    EXPECT_EQ(Content("C:\\SAMPLE\\NOTES.DAT"), plain);
    const struct {
      const char *dest, *source;
    } stamps[] = {{"C:\\SAMPLE\\SAMPLE.EXE", "A:\\SAMPLE.EX_"},
                  {"C:\\SAMPLE\\README.TXT", "A:\\README.TX_"},
                  {"C:\\SAMPLE\\NOTES.DAT", "A:\\NOTES.DA_"}};
    for (const auto& s : stamps) {
      w16::dos::Entry d, src;
      ASSERT_TRUE(fs.GetEntry(s.dest, d)) << s.dest;
      ASSERT_TRUE(fs.GetEntry(s.source, src));
      EXPECT_EQ(d.date, src.date) << s.dest;
      EXPECT_EQ(d.time, src.time) << s.dest;
    }
    // The name's extension decides: the .EXE is marked as a program, the text and data files are
    // not.
    EXPECT_TRUE(fs.IsExecutable("C:\\SAMPLE\\SAMPLE.EXE"));
    EXPECT_FALSE(fs.IsExecutable("C:\\SAMPLE\\README.TXT"));
    EXPECT_FALSE(fs.IsExecutable("C:\\SAMPLE\\NOTES.DAT"));
  });
  // The bar starts at 0, grows with every block and ends at 100.
  std::vector<int> p = host.Progress();
  ASSERT_GE(p.size(), 3u);
  EXPECT_EQ(p.front(), 0);
  EXPECT_EQ(p.back(), 100);
  // Stops before the last report, the closing 100, which has its own check above.
  for (size_t i = 1; i + 1 < p.size(); i++) EXPECT_LE(p[i - 1], p[i]);
  // The bar counts expanded bytes, not those read from the source: 5709 * 100 / 8192 gives 69, and
  // the step then jumps to 100.
  EXPECT_EQ(p[p.size() - 2], (5000 + 9 + 700) * 100 / 8192);
  EXPECT_TRUE(host.SetlarkBoxes().empty());
}

TEST(CopyStep, AFileOfWholeBlocksIsReadToItsEndOnceMore) {
  StepsHost host;
  // Exactly two blocks of 1024 bytes, so no short block marks the end. With 4096 as the space
  // required, each block adds 25.
  const std::string data = Text(2048, 3);
  host.Now([&] {
    UseDrives();
    StepsHost::Fs().AddFile("A:\\DATA.BI_", Compressed(data, 'N'));
    ListFiles({"DATA.BIN"}, 4096);
  });
  host.Run("Copy", COPYDLGPROC);
  ASSERT_TRUE(host.WaitFinished());
  EXPECT_EQ(host.Result(), 1);
  host.Now([&] { EXPECT_EQ(Content("C:\\SAMPLE\\DATA.BIN"), data); });
  // Two full blocks, then the read of 0 bytes that ends the file.
  EXPECT_EQ(host.Progress(), (std::vector<int>{0, 25, 50, 50, 100}));
}

// Above 21 MB the bytes written times 100 no longer fit in 32 bits.
TEST(CopyStep, TheBarIsRightForLargeInstalls) {
  StepsHost host;
  host.Now([] {
    UseDrives();
    // 22000000 * 100 is 2200000000, above the signed 32-bit limit of 2147483647; a wrapped product
    // would turn negative and break the rising order checked below. Half of the space required
    // must read 50.
    StepsHost::Fs().AddFileOfSize("A:\\LARGE.DA_", 22000000);
    ListFiles({"LARGE.DAT"}, 44000000);
  });
  host.Run("Copy", COPYDLGPROC);
  ASSERT_TRUE(host.WaitFinished());
  EXPECT_EQ(host.Result(), 1);
  std::vector<int> p = host.Progress();
  ASSERT_GE(p.size(), 3u);
  EXPECT_EQ(p[p.size() - 2], 50);
  for (size_t i = 1; i < p.size(); i++) EXPECT_LE(p[i - 1], p[i]) << i;
}

TEST(CopyStep, NoFilesGoesTo100AtOnce) {
  StepsHost host;
  host.Now([] {
    UseDrives();
    // With a space required of 0 there is nothing to divide by, so the step must reach 100 without
    // working out a percentage.
    ListFiles({}, 0);
  });
  host.Run("Copy", COPYDLGPROC);
  ASSERT_TRUE(host.WaitFinished());
  EXPECT_EQ(host.Result(), 1);
  EXPECT_EQ(host.Progress(), (std::vector<int>{0, 100}));
}

TEST(CopyStep, CancelDuringTheThirdOfFiveFilesFinishesItAndStops) {
  StepsHost host;
  // 3000 bytes make blocks of 1024, 1024 and 952. The short third block ends the file without
  // another read, which gives the three reports a file counted below.
  const std::string data = Text(3000, 4);
  host.Now([&] {
    UseDrives();
    for (char c = '1'; c <= '5'; c++) StepsHost::Fs().AddFile(std::string("A:\\F") + c + ".DA_", data);
    ListFiles({"F1.DAT", "F2.DAT", "F3.DAT", "F4.DAT", "F5.DAT"}, 15000);
  });
  // Reports: 0, then three blocks a file; the eighth is the third file's
  // first block.
  host.CancelAtReport(8);
  host.Run("Copy", COPYDLGPROC);
  ASSERT_TRUE(host.WaitFinished());
  EXPECT_EQ(host.Result(), 2);
  host.Now([&] {
    MemoryFileSystem& fs = StepsHost::Fs();
    EXPECT_EQ(Content("C:\\SAMPLE\\F3.DAT"), data);  // completed
    w16::dos::Entry d, s;
    ASSERT_TRUE(fs.GetEntry("C:\\SAMPLE\\F3.DAT", d));
    ASSERT_TRUE(fs.GetEntry("A:\\F3.DA_", s));
    EXPECT_EQ(d.date, s.date);  // and stamped
    EXPECT_EQ(d.time, s.time);
    // Cancel is acted on between files: F3 is finished whole, and F4 is not even created.
    EXPECT_FALSE(fs.Exists("C:\\SAMPLE\\F4.DAT"));
    EXPECT_FALSE(fs.Exists("C:\\SAMPLE\\F5.DAT"));
  });
}

TEST(CopyStep, ASourceDriveWithoutADiskOffersRetryAndCancelFailsTheStep) {
  StepsHost host;
  host.Now([] {
    UseDrives();
    StepsHost::Fs().AddFile("A:\\README.TX_", "read me");
    StepsHost::Fs().SetDiskPresent('A', false);
    ListFiles({"README.TXT"}, 2048);
  });
  host.Run("Copy", COPYDLGPROC);
  const std::string noDisk = Logged("No disk in drive A:\rInsert disk and try again.");
  // The drive is still empty at this first Retry, so the same box comes back. The disk goes in
  // while the second box waits, and only the second Retry succeeds.
  EXPECT_EQ(host.Answer("Retry"), noDisk);
  // Retry opens again: the disk is now in.
  host.Now([] { StepsHost::Fs().SetDiskPresent('A', true); });
  EXPECT_EQ(host.Answer("Retry"), noDisk);
  ASSERT_TRUE(host.WaitFinished());
  EXPECT_EQ(host.Result(), 1);
  host.Now([] { EXPECT_EQ(Content("C:\\SAMPLE\\README.TXT"), "read me"); });

  // Cancel gives up: the file fails and so does the step.
  host.Now([] {
    StepsHost::Fs().SetDiskPresent('A', false);
    // An older copy at the destination shows that a source that cannot be opened leaves the
    // existing file as it was.
    StepsHost::Fs().AddFile("C:\\SAMPLE\\README.TXT", "old");
  });
  host.Run("Copy", COPYDLGPROC);
  EXPECT_EQ(host.Answer("Cancel"), noDisk);
  ASSERT_TRUE(host.WaitFinished());
  EXPECT_EQ(host.Result(), 99);
  host.Now([] { EXPECT_EQ(Content("C:\\SAMPLE\\README.TXT"), "old"); });
}

// Every way a file's data can fail shows its message once and ends the
// step with 99.
TEST(CopyStep, ExpansionErrorsAndAFullDestinationFailTheFileWithTheirMessage) {
  std::string unknownMode = Compressed("data", 'E');
  // In the SZDD header byte 8 names the compression method, normally 'A'. The signature before it
  // stays intact, so the file is still taken as compressed and is refused for its method, not
  // copied as it is.
  unknownMode[8] = 'B';
  std::string damaged = Compressed(Text(5000, 5), 'E');
  // Half the stream keeps the whole header, so the expansion starts and fails only when the data
  // runs out. That is why this case has the corrupted-file message and not the decompressing one.
  damaged.resize(damaged.size() / 2);
  const struct Case {
    const char* what;
    std::string source;
    bool readFault;   // the source cannot be read from its first byte
    bool smallDisk;   // the destination has one 4096-byte cluster free
    const char* message;
  } cases[] = {
      {"unknown method", unknownMode, false, false,
       "An error has occurred while decompressing the file SAMPLE.EXE\\r."},
      {"LZInit cannot read", Compressed("data", 'E'), true, false,
       "An error has occurred while decompressing the file SAMPLE.EXE\\r."},
      {"damaged stream", damaged, false, false,
       "The file C:\\\\SAMPLE\\\\SAMPLE.EXE has become corrupted. Please obtain a new copy."},
      {"full destination", Text(9000, 6), false, true,
       "There is not enough room to copy the file C:\\\\SAMPLE\\\\SAMPLE.EXE."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StepsHost host;
    host.Now([&] {
      UseDrives();
      MemoryFileSystem& fs = StepsHost::Fs();
      fs.AddFile("A:\\SAMPLE.EX_", c.source);
      if (c.readFault) fs.InjectFault(w16::dos::Op::Read, "A:\\SAMPLE.EX_", 30);
      // The 9000 bytes need three clusters of 4096, so the disk fills up partway through the file.
      if (c.smallDisk) fs.SetFreeClusters('C', 1);
      ListFiles({"SAMPLE.EXE", "README.TXT"}, 8192);
    });
    host.Run("Copy", COPYDLGPROC);
    EXPECT_EQ(host.Answer("OK"), c.message);
    ASSERT_TRUE(host.WaitFinished());
    EXPECT_EQ(host.Result(), 99);
    // README.TXT is in the list but has no source file. If the step went on after the first
    // failure it would raise a second box, so the single box counted below also shows that it
    // stopped.
    host.Now([] { EXPECT_FALSE(StepsHost::Fs().Exists("C:\\SAMPLE\\README.TXT")); });
    EXPECT_EQ(host.SetlarkBoxes().size(), 1u);
  }
}
// On host drives the installed program can be run: it has the execute
// permission; the other files keep theirs, and all have the sources' times.
TEST(CopyStep, OnHostDrivesProgramsBecomeExecutable) {
  // Declared before the host so that they are destroyed after it, and the drives keep their
  // directories as long as the program lives.
  w16test::TempDir source, dest;
  const std::string exe = Text(3000, 7);
  w16test::WriteHostFile(source / "SAMPLE.EX_", Compressed(exe, 'E'));
  w16test::WriteHostFile(source / "RUN.BA_", "@echo off\r\n");
  w16test::WriteHostFile(source / "README.TX_", "read me");
  // No source has an execute bit, so one found on an installed file was set by the step.
  for (const char* name : {"SAMPLE.EX_", "RUN.BA_", "README.TX_"}) ::chmod((source / name).c_str(), 0644);
  StepsHost host(false, {{'A', source.path()}, {'D', dest.path()}});
  host.Now([] {
    stepstest::UseSampleInstall();
    // Must follow UseSampleInstall, which sets the sample's own destination on C:.
    lstrcpy(InstallInfo.DestDir, "D:\\");
    ListFiles({"SAMPLE.EXE", "RUN.BAT", "README.TXT"}, 20000);
  });
  host.Run("Copy", COPYDLGPROC);
  ASSERT_TRUE(host.WaitFinished());
  EXPECT_EQ(host.Result(), 1);
  // The step writes SAMPLE.EXE, but on the host drive the name appears in lower case.
  EXPECT_EQ(w16test::ReadHostFile(dest / "sample.exe"), exe);
  const struct {
    const char *installed, *source;
    unsigned mode;
  } files[] = {{"sample.exe", "SAMPLE.EX_", 0755}, {"run.bat", "RUN.BA_", 0755}, {"readme.txt", "README.TX_", 0644}};
  for (const auto& f : files) {
    struct stat st, src;
    ASSERT_EQ(::stat((dest / f.installed).c_str(), &st), 0) << f.installed;
    ASSERT_EQ(::stat((source / f.source).c_str(), &src), 0);
    // Only the execute bits are compared, as the read and write bits can depend on the host's
    // umask.
    EXPECT_EQ(st.st_mode & 0111, f.mode & 0111) << f.installed;
    // A source time with odd seconds is rounded down, for example 31 to 30, so the copy may be one
    // second older but not newer.
    EXPECT_LE(src.st_mtime - st.st_mtime, 1) << f.installed;  // DOS keeps even seconds
    EXPECT_GE(src.st_mtime, st.st_mtime) << f.installed;
  }
}

}  // namespace
