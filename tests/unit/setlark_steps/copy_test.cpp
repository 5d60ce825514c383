// The COPY step: files come from their underscore names, are expanded,
// keep the source date-times, and every failure ends the step with 99.
#include <gtest/gtest.h>

#include <dos.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "harness.h"
#include "lzexpand/szdd.h"
#include "setlark_ids.h"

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

// The listed files with the sizes the information file gives them.
struct Listed {
  const char* name;
  long size;
};
void ListFiles(const std::vector<Listed>& files, long spaceRequired) {
  InstallInfo.NumSourceFiles = (short)files.size();
  for (size_t i = 0; i < files.size(); i++) {
    lstrcpy(InstallInfo.FileNames[i], files[i].name);
    InstallInfo.FileSizes[i] = files[i].size;
  }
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
    // An earlier install's read-me is replaced; what a killed install left
    // behind is cleared away.
    fs.AddFile("C:\\SAMPLE\\README.TXT", "earlier version");
    fs.AddFile("C:\\SAMPLE\\~SLK12AB.TMP", "left by a killed install");
    ListFiles({{"SAMPLE.EXE", 5000}, {"README.TXT", 9}, {"NOTES.DAT", 700}}, 8192);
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
    EXPECT_TRUE(fs.IsExecutable("C:\\SAMPLE\\SAMPLE.EXE"));
    EXPECT_FALSE(fs.IsExecutable("C:\\SAMPLE\\README.TXT"));
    EXPECT_FALSE(fs.IsExecutable("C:\\SAMPLE\\NOTES.DAT"));
    std::vector<w16::dos::Entry> left;
    fs.List({2, {"SAMPLE"}}, left);
    EXPECT_EQ(left.size(), 3u);  // the three files and no work file
  });
  // The bar starts at 0, grows with every block and ends at 100.
  std::vector<int> p = host.Progress();
  ASSERT_GE(p.size(), 3u);
  EXPECT_EQ(p.front(), 0);
  EXPECT_EQ(p.back(), 100);
  for (size_t i = 1; i + 1 < p.size(); i++) EXPECT_LE(p[i - 1], p[i]);
  EXPECT_EQ(p[p.size() - 2], (5000 + 9 + 700) * 100 / 8192);
  EXPECT_TRUE(host.SetlarkBoxes().empty());
}

TEST(CopyStep, AFileOfWholeBlocksIsReadToItsEndOnceMore) {
  StepsHost host;
  const std::string data = Text(2048, 3);
  host.Now([&] {
    UseDrives();
    StepsHost::Fs().AddFile("A:\\DATA.BI_", Compressed(data, 'N'));
    ListFiles({{"DATA.BIN", 2048}}, 4096);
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
    StepsHost::Fs().AddFileOfSize("A:\\LARGE.DA_", 22000000);
    ListFiles({{"LARGE.DAT", 22000000}}, 44000000);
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

// Cancel takes effect at the next file boundary: the file being copied is
// completed and stamped first, also when it is the last one (the install
// then stops before its icon and association). The host's close request
// (a signal) stops at once: the file being copied is not installed, its
// earlier version stays, and no work file is left.
TEST(CopyStep, CancelFinishesTheFileAndACloseRequestStopsAtOnce) {
  const std::string data = Text(3000, 4);
  // Reports: 0, then three blocks a file; the eighth is the third file's
  // first block, the fourteenth the fifth's.
  const struct Case {
    const char* what;
    size_t report;
    bool close;
    int result;
    int installed;  // files F1.DAT... complete afterwards
  } cases[] = {
      {"Cancel in the third of five", 8, false, IDCANCEL, 3},
      {"Cancel in the last", 14, false, IDCANCEL, 5},
      {"Cancel at 100 %", 17, false, IDCANCEL, 5},
      {"close request in the third", 8, true, COPY_STOPPED, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StepsHost host;
    host.Now([&] {
      UseDrives();
      for (char n = '1'; n <= '5'; n++) StepsHost::Fs().AddFile(std::string("A:\\F") + n + ".DA_", data);
      StepsHost::Fs().AddFile("C:\\SAMPLE\\F3.DAT", "earlier");
      ListFiles({{"F1.DAT", 3000}, {"F2.DAT", 3000}, {"F3.DAT", 3000}, {"F4.DAT", 3000}, {"F5.DAT", 3000}}, 15000);
    });
    host.CancelAtReport(c.report, c.close);
    host.Run("Copy", COPYDLGPROC);
    ASSERT_TRUE(host.WaitFinished());
    EXPECT_EQ(host.Result(), c.result);
    host.Now([&] {
      MemoryFileSystem& fs = StepsHost::Fs();
      for (int i = 1; i <= 5; i++) {
        std::string name = "C:\\SAMPLE\\F" + std::to_string(i) + ".DAT";
        if (i <= c.installed) {
          EXPECT_EQ(Content(name), data) << name;
          w16::dos::Entry d, s;
          ASSERT_TRUE(fs.GetEntry(name, d));
          ASSERT_TRUE(fs.GetEntry("A:\\F" + std::to_string(i) + ".DA_", s));
          EXPECT_EQ(d.date, s.date) << name;  // and stamped
          EXPECT_EQ(d.time, s.time) << name;
        } else {
          EXPECT_EQ(Content(name), i == 3 ? "earlier" : "<missing>") << name;
        }
      }
      std::vector<w16::dos::Entry> left;
      fs.List({2, {"SAMPLE"}}, left);
      EXPECT_EQ(left.size(), (size_t)std::max(c.installed, 3));  // no work file
    });
  }
}

// Installed into the distribution's own directory, a listed name that ends
// in "_" is its own stored name: one host file, read whole before the
// installed version takes its name.
TEST(CopyStep, AFileThatIsItsOwnSourceSurvives) {
  const struct Case {
    const char* what;
    std::string stored, installed;
  } cases[] = {
      {"plain", "plain data", "plain data"},
      {"compressed", Compressed(Text(3000, 8), 'T'), Text(3000, 8)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StepsHost host;
    host.Now([&] {
      UseDrives();
      StepsHost::Fs().AddFile("C:\\SAMPLE\\X.T_", c.stored, PackDate(1995, 5, 5), PackTime(5, 5, 4));
      lstrcpy(InstallInfo.SourceDir, "C:\\SAMPLE");
      ListFiles({{"X.T_", (long)c.installed.size()}}, 8192);
    });
    host.Run("Copy", COPYDLGPROC);
    ASSERT_TRUE(host.WaitFinished());
    EXPECT_EQ(host.Result(), 1);
    host.Now([&] {
      EXPECT_EQ(Content("C:\\SAMPLE\\X.T_"), c.installed);
      w16::dos::Entry e;
      ASSERT_TRUE(StepsHost::Fs().GetEntry("C:\\SAMPLE\\X.T_", e));
      EXPECT_EQ(e.date, PackDate(1995, 5, 5));
    });
  }
}

TEST(CopyStep, ASourceDriveWithoutADiskOffersRetryAndCancelFailsTheStep) {
  StepsHost host;
  host.Now([] {
    UseDrives();
    StepsHost::Fs().AddFile("A:\\README.TX_", "read me");
    StepsHost::Fs().SetDiskPresent('A', false);
    ListFiles({{"README.TXT", 7}}, 2048);
  });
  host.Run("Copy", COPYDLGPROC);
  const std::string noDisk = Logged("No disk in drive A:\rInsert disk and try again.");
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
    StepsHost::Fs().AddFile("C:\\SAMPLE\\README.TXT", "old");
  });
  host.Run("Copy", COPYDLGPROC);
  EXPECT_EQ(host.Answer("Cancel"), noDisk);
  ASSERT_TRUE(host.WaitFinished());
  EXPECT_EQ(host.Result(), 99);
  host.Now([] { EXPECT_EQ(Content("C:\\SAMPLE\\README.TXT"), "old"); });
}

// Every way a file's data can fail shows its message once and ends the
// step with 99; the earlier version of the file stays as it was, and no
// part of the new one is left behind. A distribution whose file expands to
// another size than the information file lists is damaged: the message
// names the source.
TEST(CopyStep, ExpansionErrorsAndAFullDestinationFailTheFileWithTheirMessage) {
  const std::string data = Text(5000, 5);
  std::string unknownMode = Compressed("data", 'E');
  unknownMode[8] = 'B';
  std::string damaged = Compressed(data, 'E');
  damaged.resize(damaged.size() / 2);
  std::string otherMagic = Compressed(data, 'E');
  otherMagic[1] = 'Y';  // "SYDD": no header of ours, so the bytes pass through raw
  const char* kSourceDamaged = "The file A:\\\\SAMPLE.EX_ has become corrupted. Please obtain a new copy.";
  const struct Case {
    const char* what;
    std::string source;
    long listed;     // the size the information file gives SAMPLE.EXE
    bool readFault;  // the source cannot be read from its first byte
    bool smallDisk;  // the destination has one 4096-byte cluster free
    const char* message;
  } cases[] = {
      {"unknown method", unknownMode, 4, false, false,
       "An error has occurred while decompressing the file SAMPLE.EXE\\r."},
      {"LZInit cannot read", Compressed("data", 'E'), 4, true, false,
       "An error has occurred while decompressing the file SAMPLE.EXE\\r."},
      {"damaged stream", damaged, 5000, false, false, kSourceDamaged},
      {"header magic changed", otherMagic, 5000, false, false, kSourceDamaged},
      {"listed smaller than it expands", Compressed(data, 'E'), 4999, false, false, kSourceDamaged},
      {"header shorter than listed", Compressed(data.substr(0, 4000), 'E'), 5000, false, false, kSourceDamaged},
      {"full destination", Text(9000, 6), 9000, false, true,
       "There is not enough room to copy the file C:\\\\SAMPLE\\\\SAMPLE.EXE."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StepsHost host;
    host.Now([&] {
      UseDrives();
      MemoryFileSystem& fs = StepsHost::Fs();
      fs.AddFile("A:\\SAMPLE.EX_", c.source);
      fs.AddFile("C:\\SAMPLE\\SAMPLE.EXE", "earlier", PackDate(1990, 1, 2), PackTime(3, 4, 6));
      if (c.readFault) fs.InjectFault(w16::dos::Op::Read, "A:\\SAMPLE.EX_", 30);
      if (c.smallDisk) fs.SetFreeClusters('C', 1);
      ListFiles({{"SAMPLE.EXE", c.listed}, {"README.TXT", 9}}, 8192);
    });
    host.Run("Copy", COPYDLGPROC);
    EXPECT_EQ(host.Answer("OK"), c.message);
    ASSERT_TRUE(host.WaitFinished());
    EXPECT_EQ(host.Result(), 99);
    host.Now([] {
      MemoryFileSystem& fs = StepsHost::Fs();
      EXPECT_EQ(Content("C:\\SAMPLE\\SAMPLE.EXE"), "earlier");
      w16::dos::Entry e;
      ASSERT_TRUE(fs.GetEntry("C:\\SAMPLE\\SAMPLE.EXE", e));
      EXPECT_EQ(e.date, PackDate(1990, 1, 2));
      EXPECT_EQ(e.time, PackTime(3, 4, 6));
      EXPECT_FALSE(fs.Exists("C:\\SAMPLE\\README.TXT"));
      std::vector<w16::dos::Entry> left;
      fs.List({2, {"SAMPLE"}}, left);
      EXPECT_EQ(left.size(), 1u);  // no work file
    });
    EXPECT_EQ(host.SetlarkBoxes().size(), 1u);
  }
}

// On host drives the installed program can be run: it has the execute
// permission; the other files keep theirs, and all have the sources' times.
TEST(CopyStep, OnHostDrivesProgramsBecomeExecutable) {
  w16test::TempDir source, dest;
  const std::string exe = Text(3000, 7);
  w16test::WriteHostFile(source / "SAMPLE.EX_", Compressed(exe, 'E'));
  w16test::WriteHostFile(source / "RUN.BA_", "@echo off\r\n");
  w16test::WriteHostFile(source / "README.TX_", "read me");
  w16test::WriteHostFile(source / "START.S_", "#!/bin/sh\n");
  for (const char* name : {"SAMPLE.EX_", "RUN.BA_", "README.TX_", "START.S_"}) ::chmod((source / name).c_str(), 0644);
  StepsHost host(false, {{'A', source.path()}, {'D', dest.path()}});
  host.Now([] {
    stepstest::UseSampleInstall();
    lstrcpy(InstallInfo.DestDir, "D:\\");
    // The application's program is a host script, started with an argument.
    lstrcpy(InstallInfo.AppExecName, "START.SH /S");
    ListFiles({{"SAMPLE.EXE", 3000}, {"RUN.BAT", 11}, {"README.TXT", 7}, {"START.SH", 10}}, 20000);
  });
  host.Run("Copy", COPYDLGPROC);
  ASSERT_TRUE(host.WaitFinished());
  EXPECT_EQ(host.Result(), 1);
  EXPECT_EQ(w16test::ReadHostFile(dest / "sample.exe"), exe);
  const struct {
    const char *installed, *source;
    unsigned mode;
  } files[] = {{"sample.exe", "SAMPLE.EX_", 0755},
               {"run.bat", "RUN.BA_", 0755},
               {"readme.txt", "README.TX_", 0644},
               {"start.sh", "START.S_", 0755}};
  for (const auto& f : files) {
    struct stat st, src;
    ASSERT_EQ(::stat((dest / f.installed).c_str(), &st), 0) << f.installed;
    ASSERT_EQ(::stat((source / f.source).c_str(), &src), 0);
    EXPECT_EQ(st.st_mode & 0111, f.mode & 0111) << f.installed;
    EXPECT_LE(src.st_mtime - st.st_mtime, 1) << f.installed;  // DOS keeps even seconds
    EXPECT_GE(src.st_mtime, st.st_mtime) << f.installed;
  }
}

}  // namespace
