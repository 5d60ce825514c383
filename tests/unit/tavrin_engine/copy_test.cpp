// The copy phase and the confirm dialog.
#include <gtest/gtest.h>

#include <dos.h>

#include "compare.h"
#include "confirm_dialog.h"
#include "copy.h"
#include "engine_ids.h"
#include "harness.h"
#include "run_dialog.h"
#include "scan.h"

using enginetest::EngineHost;
using enginetest::EntryNamed;
using w16::dos::PackDate;
using w16::dos::PackTime;
using Names = std::vector<std::string>;

namespace {

// Result handed from the host to the test: StartCopy sets it to 0xFFFF and CopyPhase's return
// value replaces it, so read it after WaitFinished. In these tests 1 means the phase went through
// the whole list, even past files it had to skip, and 0 means a cancel or a serious error stopped
// it.
WORD copied;
// One date for the files of Add, so the hour alone decides which side is newer.
const uint16_t kDay = PackDate(1995, 6, 15);

// A test runs in a fixed order: add files inside host_.Now, call Judge to fill the table and set
// the statuses, inject faults, call StartCopy, answer the boxes, and read results after
// WaitFinished. Faults go in after Judge so that the scan and the comparison neither meet them nor
// use up their count.
class CopyTest : public ::testing::Test {
 protected:
  void SetUp() override { host_.UseTwoRoots(); }
  // Files as (path, content, hour); the scan and the comparison run on them.
  void Judge() {
    host_.RootsPresent();
    host_.Start([] {
      DateWindow dates;
      InitDateWindow(&dates);
      // The scan has to come first: the comparison judges the entries it put in the table, and the
      // copy phase acts on the statuses that result.
      ScanRoots(0);
      CompareEntries(0, &dates);
    });
    // A fatal assertion in a helper returns from the helper only, so after a failure here the
    // calling test still goes on to its next step.
    ASSERT_TRUE(host_.WaitFinished());
  }
  // Returns without waiting, because the phase may stop at a confirm dialog or message box that
  // the test body has to answer while CopyPhase is still running.
  void StartCopy() {
    copied = 0xFFFF;
    HWND owner = host_.window();
    // The window is captured by value, since this function's locals may be gone while the phase
    // still runs.
    host_.Start([owner] { copied = CopyPhase(owner); });
  }
  // Touches the file system directly, so call it from inside host_.Now. Minutes and seconds are
  // zero, and hour 12 against hour 8 makes the first file the newer one.
  static void Add(const std::string& path, const std::string& content, int hour, unsigned attrib = _A_ARCH) {
    EngineHost::Fs().AddFile(path, content, kDay, PackTime(hour, 0, 0), attrib);
  }
  // A file that cannot be read gives "<missing>", which keeps it apart from an empty file, whose
  // content is "".
  std::string Content(const std::string& path) {
    return host_.app().Get([path] {
      std::string c;
      return EngineHost::Fs().ReadFile(path, c) ? c : std::string("<missing>");
    });
  }
  w16::dos::Entry Stat(const std::string& path) {
    return host_.app().Get([path] {
      w16::dos::Entry e;
      EngineHost::Fs().GetEntry(path, e);
      return e;
    });
  }
  // The names in a directory (temporary files would show here).
  Names Listing(const std::string& spec) {
    return host_.app().Get([spec] {
      Names out;
      struct find_t f;
      // _dos_findfirst and _dos_findnext return 0 while there is a match. Hidden and system files
      // are asked for too, so a leftover with those attributes would also be listed. Names come in
      // the order the search gives them, and the tests compare that order as well.
      for (unsigned rc = _dos_findfirst(spec.c_str(), _A_NORMAL | _A_HIDDEN | _A_SYSTEM, &f); rc == 0;
           rc = _dos_findnext(&f))
        out.push_back(f.name);
      return out;
    });
  }
  BYTE Status(const std::string& name) {
    return host_.app().Get([name] { return EntryNamed(name).status; });
  }
  RunTotals Totals() {
    return host_.app().Get([] { return Files.totals; });
  }
  EngineHost host_;
};

TEST_F(CopyTest, CopiesAndUpdatesBothWaysWithDateTimesAndAttributes) {
  // Two sizes one byte apart: 16384 bytes ends exactly on a 16 KB boundary, and 16385 leaves a
  // single byte beyond it.
  std::string big(16384, 'b'), bigger(16385, 'c');
  host_.Now([&] {
    Add("D:\\ONE\\EMPTY.TXT", "", 10);
    Add("D:\\ONE\\EXACT.BIN", big, 11, _A_ARCH | _A_RDONLY);  // a read-only source
    Add("E:\\TWO\\MORE.BIN", bigger, 12);
    Add("D:\\ONE\\UPD.TXT", "new text", 13);
    Add("E:\\TWO\\UPD.TXT", "old", 9, _A_ARCH | _A_RDONLY);  // a read-only target
    ::Setup.OverWriteROs = 1;
  });
  Judge();
  StartCopy();
  ASSERT_TRUE(host_.WaitFinished());
  EXPECT_EQ(copied, 1);
  EXPECT_EQ(Content("E:\\TWO\\EMPTY.TXT"), "");
  EXPECT_EQ(Content("E:\\TWO\\EXACT.BIN"), big);
  EXPECT_EQ(Content("D:\\ONE\\MORE.BIN"), bigger);
  EXPECT_EQ(Content("E:\\TWO\\UPD.TXT"), "new text");
  EXPECT_EQ(Stat("E:\\TWO\\EMPTY.TXT").time, PackTime(10, 0, 0));
  EXPECT_EQ(Stat("E:\\TWO\\EXACT.BIN").attrib & _A_RDONLY, _A_RDONLY);
  EXPECT_EQ(Stat("E:\\TWO\\EXACT.BIN").time, PackTime(11, 0, 0));
  // The target was read-only and its source is not. The attributes follow the source, so the bit
  // is gone after the update.
  EXPECT_EQ(Stat("E:\\TWO\\UPD.TXT").attrib & _A_RDONLY, 0u);
  EXPECT_EQ(Stat("E:\\TWO\\UPD.TXT").time, PackTime(13, 0, 0));
  EXPECT_EQ(Stat("E:\\TWO\\UPD.TXT").date, kDay);
  EXPECT_EQ(Status("EMPTY.TXT"), FS_COPIED);
  EXPECT_EQ(Status("MORE.BIN"), FS_COPIED);
  EXPECT_EQ(Status("UPD.TXT"), FS_UPDATED);
  // An update counts as copied too: three new files and UPD.TXT make 4.
  EXPECT_EQ(Totals().copied, 4);
  EXPECT_EQ(Listing("E:\\TWO\\*.*"), (Names{"EMPTY.TXT", "EXACT.BIN", "MORE.BIN", "UPD.TXT"}));
  EXPECT_TRUE(host_.Boxes().empty());
}

TEST_F(CopyTest, ConfirmationsAskPerKindAndYesToAllStopsTheQuestionsOfItsKind) {
  host_.Now([] {
    // Present on both sides and newer on D:, so these are updates; the C and W files below exist
    // on D: only and are copies. The two kinds have separate confirm settings.
    for (const char* n : {"U1.TXT", "U2.TXT", "U3.TXT"}) {
      Add(std::string("D:\\ONE\\") + n, "new", 12);
      Add(std::string("E:\\TWO\\") + n, "old", 8);
    }
    Add("D:\\ONE\\C1.TXT", "c1", 12);
    Add("D:\\ONE\\C2.TXT", "c2", 12);
    Add("D:\\ONE\\W1.TXT", "w1", 12);
    ::Setup.ConfirmCopies = 1;
    ::Setup.ConfirmOverWrites = 1;
  });
  Judge();
  StartCopy();
  // List order: C1, C2, U1, U2, U3, W1. Yes to All for the updates leaves
  // the copy after them still to be asked about.
  ASSERT_TRUE(host_.app().Wait("Confirm Copy"));
  ASSERT_TRUE(host_.app().Press("No"));
  ASSERT_TRUE(host_.app().Wait("Confirm Copy"));
  ASSERT_TRUE(host_.app().Press("Yes"));
  ASSERT_TRUE(host_.app().Wait("Confirm Update"));
  // Answers for U1 and also for U2 and U3, so the next box the test waits for is the copy question
  // about W1.
  ASSERT_TRUE(host_.app().Press("Yes to All"));
  ASSERT_TRUE(host_.app().Wait("Confirm Copy"));
  ASSERT_TRUE(host_.app().Press("No"));
  ASSERT_TRUE(host_.WaitFinished());
  EXPECT_EQ(copied, 1);
  EXPECT_EQ(Status("C1.TXT"), FS_NOTCOPIED);
  EXPECT_EQ(Status("C2.TXT"), FS_COPIED);
  for (const char* n : {"U1.TXT", "U2.TXT", "U3.TXT"}) EXPECT_EQ(Status(n), FS_UPDATED) << n;
  EXPECT_EQ(Content("E:\\TWO\\C1.TXT"), "<missing>");
  EXPECT_EQ(Content("E:\\TWO\\U3.TXT"), "new");
  EXPECT_EQ(Status("W1.TXT"), FS_NOTCOPIED);
  // C1 and W1 were refused, which makes 2 not done; C2 and the three updates make 4 copied.
  EXPECT_EQ(Totals().notDone, 2);
  EXPECT_EQ(Totals().copied, 4);
}

TEST_F(CopyTest, CancelInTheConfirmDialogMarksThisAndEveryLaterTransferNotDone) {
  host_.Now([] {
    // A and B are plain copies and only overwrites are confirmed here, so both go through unasked
    // before the question about C comes up.
    Add("D:\\ONE\\A.TXT", "a", 12);
    Add("D:\\ONE\\B.TXT", "b", 12);
    Add("D:\\ONE\\C.TXT", "c", 12);
    Add("E:\\TWO\\C.TXT", "old", 8);
    ::Setup.ConfirmOverWrites = 1;
  });
  Judge();
  StartCopy();
  ASSERT_TRUE(host_.app().Wait("Confirm Update"));
  // Escape counts as Cancel: the phase returns 0 and the file asked about keeps its old content.
  ASSERT_TRUE(host_.app().Key("Escape"));
  ASSERT_TRUE(host_.WaitFinished());
  EXPECT_EQ(copied, 0);
  EXPECT_EQ(Status("A.TXT"), FS_COPIED);
  EXPECT_EQ(Status("B.TXT"), FS_COPIED);
  EXPECT_EQ(Status("C.TXT"), FS_NOTUPDATED);
  EXPECT_EQ(Content("E:\\TWO\\C.TXT"), "old");
}

TEST_F(CopyTest, AccessDeniedAndSharingViolationSkipTheFileAndGoOn) {
  host_.Now([] {
    Add("D:\\ONE\\A.TXT", "a", 12);
    Add("D:\\ONE\\B.TXT", "new", 12);
    Add("E:\\TWO\\B.TXT", "old", 8);
    Add("D:\\ONE\\C.TXT", "c", 12);
  });
  Judge();
  host_.Now([] {
    // The number after the error code is how many times the fault strikes. Where a fifth argument
    // follows, as in the rename test, that many matching operations pass first.
    EngineHost::Fs().InjectFault(w16::dos::Op::Open, "D:\\ONE\\A.TXT", DOSERR_ACCESSDENIED, 1);
    EngineHost::Fs().SetInUse("E:\\TWO\\B.TXT");  // taken since the comparison
  });
  StartCopy();
  ASSERT_TRUE(host_.app().Wait("Tandrel"));
  ASSERT_TRUE(host_.app().Press("OK"));
  ASSERT_TRUE(host_.app().Wait("Tandrel"));
  ASSERT_TRUE(host_.app().Press("OK"));
  ASSERT_TRUE(host_.WaitFinished());
  // Neither error stops the phase, so it still returns 1 and C.TXT, listed after both, is copied.
  EXPECT_EQ(copied, 1);
  // The log holds escaped text: a carriage return appears as a backslash and an r, and a backslash
  // in a path is doubled. The button pressed follows the arrow.
  EXPECT_EQ(host_.Boxes(),
            (Names{"Access denied to file A.TXT in directory\\rD:\\\\ONE. -> OK",
                   "Sharing violation on drive E:\\rThe file B.TXT is in use by another application. -> OK"}));
  EXPECT_EQ(Status("A.TXT"), FS_ACCESSDENIED);
  // A sharing violation leaves the same status as a denied access; only the message tells them
  // apart.
  EXPECT_EQ(Status("B.TXT"), FS_ACCESSDENIED);
  EXPECT_EQ(Status("C.TXT"), FS_COPIED);
  EXPECT_EQ(Totals().notDone, 2);
  EXPECT_EQ(Content("E:\\TWO\\B.TXT"), "old");
  EXPECT_EQ(Listing("E:\\TWO\\*.*"), (Names{"B.TXT", "C.TXT"}));
}

TEST_F(CopyTest, ASeriousErrorStopsThePhaseAndMarksTheRestNotDone) {
  host_.Now([] {
    Add("D:\\ONE\\A.TXT", "a", 12);
    Add("D:\\ONE\\B.TXT", "b", 12);
    Add("D:\\ONE\\C.TXT", "new", 12);
    Add("E:\\TWO\\C.TXT", "old", 8);
  });
  Judge();
  host_.Now([] { EngineHost::Fs().InjectFault(w16::dos::Op::Open, "D:\\ONE\\B.TXT", DOSERR_TOOMANYOPEN, 1); });
  StartCopy();
  ASSERT_TRUE(host_.app().Wait("Tandrel"));
  ASSERT_TRUE(host_.app().Press("OK"));
  ASSERT_TRUE(host_.WaitFinished());
  EXPECT_EQ(copied, 0);
  EXPECT_EQ(host_.Boxes(), (Names{"Too many files open.  Tandrel cannot continue. -> OK"}));
  EXPECT_EQ(Status("A.TXT"), FS_COPIED);
  EXPECT_EQ(Status("B.TXT"), FS_COPYERROR);
  EXPECT_EQ(Status("C.TXT"), FS_NOTUPDATED);
  RunTotals t = Totals();
  EXPECT_EQ(t.errors, 1);
  // Each entry lands in one total: A is copied, B is the error, and C, which was not reached, is
  // not done. The failed file is not counted a second time here.
  EXPECT_EQ(t.notDone, 1);
  EXPECT_EQ(t.copied, 1);
}

TEST_F(CopyTest, ADiskThatFillsDuringTheWriteLeavesNoPartialFile) {
  std::string data(20000, 'd');
  host_.Now([&] {
    Add("D:\\ONE\\BIG.BIN", data, 12);
    Add("D:\\ONE\\UPD.BIN", data, 12);
    Add("E:\\TWO\\UPD.BIN", "old", 8);
  });
  Judge();
  // The space shrinks after the comparison, and StartCopy calls CopyPhase directly rather than
  // ReconcileRun, so the shortage shows up while BIG.BIN is being written.
  host_.Now([] { EngineHost::Fs().SetFreeClusters('E', 2); });
  StartCopy();
  ASSERT_TRUE(host_.app().Wait("Tandrel"));
  ASSERT_TRUE(host_.app().Press("OK"));
  ASSERT_TRUE(host_.WaitFinished());
  EXPECT_EQ(copied, 0);
  EXPECT_EQ(host_.Boxes(), (Names{"Cannot write to directory\\rE:\\\\TWO.\\rThe disk is full. -> OK"}));
  EXPECT_EQ(Status("BIG.BIN"), FS_COPYERROR);
  EXPECT_EQ(Status("UPD.BIN"), FS_NOTUPDATED);
  EXPECT_EQ(Listing("E:\\TWO\\*.*"), (Names{"UPD.BIN"}));
  EXPECT_EQ(Content("E:\\TWO\\UPD.BIN"), "old");
  // The clusters taken for the unfinished file have been given back, so the count is again the 2
  // that were set above.
  EXPECT_EQ(host_.app().Get([] { return EngineHost::Fs().FreeClusters('E'); }), 2u);
}

TEST_F(CopyTest, AnUpdateThatFailsHalfWayLeavesTheOlderTargetExactlyAsItWas) {
  std::string data(40000, 'n');
  host_.Now([&] {
    Add("D:\\ONE\\UPD.BIN", data, 12);
    Add("E:\\TWO\\UPD.BIN", "old content", 8, _A_ARCH | _A_RDONLY);
    ::Setup.OverWriteROs = 1;
  });
  Judge();
  // The first chunk cannot be written twice over: Retry once, then Cancel.
  host_.Now([] { EngineHost::Fs().InjectFault(w16::dos::Op::Write, "E:\\TWO", DOSERR_WRITEFAULT, 2); });
  StartCopy();
  ASSERT_TRUE(host_.app().Wait("Tandrel"));
  // This Retry runs into the second of the two faults, which brings the box up again for Cancel.
  ASSERT_TRUE(host_.app().Press("Retry"));
  ASSERT_TRUE(host_.app().Wait("Tandrel"));
  ASSERT_TRUE(host_.app().Press("Cancel"));
  ASSERT_TRUE(host_.WaitFinished());
  EXPECT_EQ(copied, 0);
  EXPECT_EQ(Status("UPD.BIN"), FS_COPYERROR);
  EXPECT_EQ(Content("E:\\TWO\\UPD.BIN"), "old content");
  // Date-time and read-only bit are checked as well as the content, since an update that moved or
  // unlocked the target before failing could lose them.
  w16::dos::Entry old = Stat("E:\\TWO\\UPD.BIN");
  EXPECT_EQ(old.time, PackTime(8, 0, 0));
  EXPECT_EQ(old.attrib & _A_RDONLY, _A_RDONLY);
  EXPECT_EQ(Listing("E:\\TWO\\*.*"), (Names{"UPD.BIN"}));

  // Once the fault has passed, Retry completes the same update.
  host_.Now([] {
    HANDLE h = GetEntryAt(0, 0);
    // The failed update left FS_COPYERROR on the entry. Setting the status back lets the next
    // CopyPhase take it up without another scan; the file is the only one, so the first entry is
    // the right one.
    LockEntry(0, h)->status = FS_NEEDSUPDATE;
    // Pairs with LockEntry and must come before the phase starts using the record again.
    UnlockRecord(h);
    EngineHost::Fs().InjectFault(w16::dos::Op::Write, "E:\\TWO", DOSERR_WRITEFAULT, 1);
  });
  StartCopy();
  ASSERT_TRUE(host_.app().Wait("Tandrel"));
  ASSERT_TRUE(host_.app().Press("Retry"));
  ASSERT_TRUE(host_.WaitFinished());
  EXPECT_EQ(copied, 1);
  EXPECT_EQ(Content("E:\\TWO\\UPD.BIN"), data);
  EXPECT_EQ(Listing("E:\\TWO\\*.*"), (Names{"UPD.BIN"}));
}

TEST_F(CopyTest, AnUpdateWhoseNewFileCannotTakeTheNamePutsTheOlderTargetBack) {
  host_.Now([] {
    Add("D:\\ONE\\UPD.TXT", "new text", 12);
    Add("E:\\TWO\\UPD.TXT", "old", 8, _A_ARCH | _A_RDONLY);
    ::Setup.OverWriteROs = 1;
  });
  Judge();
  // The target moves aside; the new file then cannot take its name.
  host_.Now([] { EngineHost::Fs().InjectFault(w16::dos::Op::Rename, "E:\\TWO", DOSERR_ACCESSDENIED, 1, 1); });
  StartCopy();
  ASSERT_TRUE(host_.app().Wait("Tandrel"));
  ASSERT_TRUE(host_.app().Press("OK"));
  ASSERT_TRUE(host_.WaitFinished());
  // The refused rename is treated as an access error on one file, so the phase goes on and returns
  // 1 although nothing was updated.
  EXPECT_EQ(copied, 1);
  EXPECT_EQ(Status("UPD.TXT"), FS_ACCESSDENIED);
  EXPECT_EQ(Content("E:\\TWO\\UPD.TXT"), "old");
  w16::dos::Entry old = Stat("E:\\TWO\\UPD.TXT");
  EXPECT_EQ(old.time, PackTime(8, 0, 0));
  EXPECT_EQ(old.attrib & _A_RDONLY, _A_RDONLY);
  EXPECT_EQ(Listing("E:\\TWO\\*.*"), (Names{"UPD.TXT"}));
}

TEST_F(CopyTest, AWriteRetriedInTheMiddleOfTheFileLeavesAWholeCopy) {
  std::string data;
  // Three chunks, the last one 100 bytes short. The letters a to w repeat every 23 bytes, so a
  // chunk that is lost, doubled or misplaced shows in the comparison unless the shift is a
  // multiple of 23.
  for (int i = 0; i < 3 * COPY_BUFFER_SIZE - 100; i++) data += (char)('a' + i % 23);
  host_.Now([&] { Add("D:\\ONE\\BIG.BIN", data, 12); });
  Judge();
  // The second chunk fails once.
  host_.Now([] { EngineHost::Fs().InjectFault(w16::dos::Op::Write, "E:\\TWO", DOSERR_WRITEFAULT, 1, 1); });
  StartCopy();
  ASSERT_TRUE(host_.app().Wait("Tandrel"));
  ASSERT_TRUE(host_.app().Press("Retry"));
  ASSERT_TRUE(host_.WaitFinished());
  EXPECT_EQ(copied, 1);
  EXPECT_EQ(host_.Boxes(), (Names{"Unable to access drive E: -> Retry"}));
  EXPECT_EQ(Status("BIG.BIN"), FS_COPIED);
  // EXPECT_TRUE on the comparison keeps a failure from printing both long strings.
  EXPECT_TRUE(Content("E:\\TWO\\BIG.BIN") == data);
  EXPECT_EQ(Listing("E:\\TWO\\*.*"), (Names{"BIG.BIN"}));
}

TEST_F(CopyTest, EverySeriousCodeStopsThePhaseWithAnErrorInCopying) {
  // The button is the one that gives up: the first three codes bring a box closed with OK, the
  // other five a box that is answered with Cancel.
  const struct {
    int code;
    const char* button;
  } cases[] = {
      {DOSERR_FILENOTFOUND, "OK"},     {DOSERR_TOOMANYOPEN, "OK"},    {DOSERR_INVALIDDRIVE, "OK"},
      {DOSERR_WRITEPROTECT, "Cancel"}, {DOSERR_NOTREADY, "Cancel"},   {DOSERR_DATA, "Cancel"},
      {DOSERR_WRITEFAULT, "Cancel"},   {DOSERR_GENFAILURE, "Cancel"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    // Each code needs a fresh table and fresh settings, or entries and totals of the previous
    // round would carry over.
    host_.UseTwoRoots();
    host_.Now([] {
      Add("D:\\ONE\\A.TXT", "a", 12);
      Add("D:\\ONE\\B.TXT", "b", 12);
    });
    Judge();
    host_.Now([&c] { EngineHost::Fs().InjectFault(w16::dos::Op::Write, "E:\\TWO", c.code, 1); });
    StartCopy();
    ASSERT_TRUE(host_.app().Wait("Tandrel"));
    ASSERT_TRUE(host_.app().Press(c.button));
    ASSERT_TRUE(host_.WaitFinished());
    EXPECT_EQ(copied, 0);
    EXPECT_EQ(Status("A.TXT"), FS_COPYERROR);
    // The fault strikes once and A used it up, so B would have been copied had the phase gone on.
    EXPECT_EQ(Status("B.TXT"), FS_NOTCOPIED);
    EXPECT_EQ(Totals().errors, 1);
    EXPECT_EQ(Listing("E:\\TWO\\*.*"), Names{});
  }
}

TEST_F(CopyTest, FreeTemporaryNamesCostAFewLookUpsPerFile) {
  const int kFiles = 20;
  host_.Now([] {
    for (int i = 0; i < kFiles; i++) {
      std::string name = "U" + std::to_string(i) + ".TXT";
      Add("D:\\ONE\\" + name, "new", 12);
      Add("E:\\TWO\\" + name, "old", 8);
    }
  });
  Judge();
  auto lookUps = [this] {
    return host_.app().Get([] {
      auto& fs = EngineHost::Fs();
      return fs.Operations(w16::dos::Op::GetAttr) + fs.Operations(w16::dos::Op::Create);
    });
  };
  // The counters keep running, so the start value is taken after Judge to leave out the calls made
  // by the scan and the comparison. With 20 files the limit below is 80 attribute look-ups and
  // creations together.
  unsigned long before = lookUps();
  StartCopy();
  ASSERT_TRUE(host_.WaitFinished());
  EXPECT_EQ(copied, 1);
  EXPECT_EQ(Totals().copied, kFiles);
  // One name for the new content and one for the older file per update.
  EXPECT_LE(lookUps() - before, 4ul * kFiles);
}

// The confirm dialog.
struct ConfirmTexts {
  std::string caption, label1, label2, source, target, info1, info2;
  int result = -1;
};
ConfirmTexts shown;
// Lives at namespace scope because ConfirmReplacement gets its address and uses it while the test
// body is answering the dialog.
FileEntry asked;

std::string Text(w16test::App& app, int id) { return app.WindowText(app.Control(id)); }

TEST_F(CopyTest, TheConfirmDialogShowsBothFilesAndTheirDetails) {
  struct Case {
    // The sign picks the source: -1 takes the file from the second root, 1 and 2 from the first.
    // The size picks the question: 1 asks about an update, 2 about a copy, which has no target
    // details to show.
    signed char direction;
    const char* button;
    const char *caption, *label1, *label2, *source, *target, *info1, *info2;
    int result;
  } cases[] = {
      {-1, "Yes", "Confirm Update", "Use file:", "To replace:", "E:\\TWO\\NOTES.TXT", "D:\\ONE\\NOTES.TXT",
       "2147483647 bytes 01-Feb-2024 23:59:58", "0 bytes 01-Mar-94 10:05:08", CONFIRM_YES},
      {2, "Yes to All", "Confirm Copy", "Copy File:", "To File:", "D:\\ONE\\NOTES.TXT", "E:\\TWO\\NOTES.TXT",
       "0 bytes 01-Mar-94 10:05:08", "", CONFIRM_YESTOALL},
      {1, "No", "Confirm Update", "Use file:", "To replace:", "D:\\ONE\\NOTES.TXT", "E:\\TWO\\NOTES.TXT",
       "0 bytes 01-Mar-94 10:05:08", "2147483647 bytes 01-Feb-2024 23:59:58", CONFIRM_NO},
  };
  // Roots and file name are given in lower case while the expected paths are in upper case, so the
  // dialog's own conversion is checked too.
  host_.ResetSetup("d:\\one", "e:\\two");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    asked = FileEntry{};
    lstrcpy(asked.name, "notes.txt");
    asked.direction = c.direction;
    // Side 0 keeps size 0 from the cleared entry. Its year is expected as 94, while 2024 on the
    // other side is expected in full. The seconds are even because a DOS time stores steps of two
    // seconds.
    asked.stamp[0] = PackStamp(PackDate(1994, 3, 1), PackTime(10, 5, 8));
    // The largest signed 32-bit value, 2147483647, gives the longest size text.
    asked.size[1] = 0x7FFFFFFF;
    asked.stamp[1] = PackStamp(PackDate(2024, 2, 1), PackTime(23, 59, 58));
    HWND owner = host_.window();
    shown = ConfirmTexts{};
    host_.Start([owner] { shown.result = ConfirmReplacement(owner, &asked); });
    ASSERT_TRUE(host_.app().Wait(c.caption));
    w16test::App& app = host_.app();
    EXPECT_EQ(app.WindowText(app.ActiveWindow()), c.caption);
    EXPECT_EQ(Text(app, IDC_CW_LABELSOURCE), c.label1);
    EXPECT_EQ(Text(app, IDC_CW_LABELTARGET), c.label2);
    EXPECT_EQ(Text(app, IDC_CW_SOURCE), c.source);
    EXPECT_EQ(Text(app, IDC_CW_TARGET), c.target);
    EXPECT_EQ(Text(app, IDC_CW_SOURCEINFO), c.info1);
    EXPECT_EQ(Text(app, IDC_CW_TARGETINFO), c.info2);
    // The longest details still fit their line, time and all.
    for (int id : {IDC_CW_SOURCEINFO, IDC_CW_TARGETINFO}) {
      HWND control = app.Control(id);
      RECT r;
      GetClientRect(control, &r);
      HDC hdc = GetDC(control);
      // A new device context starts with the system font, so the control's own font must be
      // selected or the measured width would be wrong.
      HGDIOBJ old = SelectObject(hdc, (HGDIOBJ)SendMessage(control, WM_GETFONT, 0, 0));
      std::string text = Text(app, id);
      // GetTextExtent packs the width in the low word and the height in the high word.
      EXPECT_LE(LOWORD(GetTextExtent(hdc, text.c_str(), (int)text.size())), r.right) << text;
      // The control's font must be out of the device context before that is released.
      SelectObject(hdc, old);
      ReleaseDC(control, hdc);
    }
    ASSERT_TRUE(app.Press(c.button));
    ASSERT_TRUE(host_.WaitFinished());
    EXPECT_EQ(shown.result, c.result);
  }
}

TEST_F(CopyTest, TheConfirmDialogShortensALongPath) {
  host_.ResetSetup("d:\\a-long-directory-name\\another-long-one\\and-more", "e:\\two");
  asked = FileEntry{};
  lstrcpy(asked.name, "NOTES.TXT");
  asked.direction = 2;
  HWND owner = host_.window();
  host_.Start([owner] { shown.result = ConfirmReplacement(owner, &asked); });
  ASSERT_TRUE(host_.app().Wait("Confirm Copy"));
  std::string source = Text(host_.app(), IDC_CW_SOURCE);
  // rfind with position 0 can match only at the start, so this checks a prefix: the drive stays,
  // directories in the middle give way to dots, and the file name survives at the end.
  EXPECT_EQ(source.rfind("D:\\...\\", 0), 0u) << source;
  EXPECT_NE(source.find("\\NOTES.TXT"), std::string::npos);
  ASSERT_TRUE(host_.app().Press("Cancel"));
  ASSERT_TRUE(host_.WaitFinished());
  EXPECT_EQ(shown.result, CONFIRM_CANCEL);
}

}  // namespace
