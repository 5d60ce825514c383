// The main window's commands: New, Open, Save, Save As and Exit with the
// question about a modified setup, the setup dialogs, and Reconcile.
#include <gtest/gtest.h>

#include <dos.h>

#include "dos/fs.h"
#include "script_state.h"
#include "setup_ids.h"
#include "views.h"
#include "views_harness.h"

using viewstest::Tandrel;
using w16::dos::PackDate;
using w16::dos::PackTime;

namespace {

const char kQuestion[] = "Do you want to save the existing setup?";

// Drives the whole program the way a user does, through menus, keys and dialog controls, and
// checks the result in its globals, on the screen and in its file system. Globals are read through
// Get, and each test starts a new program.
class CommandsTest : public ::testing::Test {
 protected:
  // A fatal failure here makes the test framework skip the test body, so no test goes on with a
  // program that did not start.
  void SetUp() override { ASSERT_TRUE(t_.Start()); }
  void TearDown() override {
    // A test that leaves through Exit has already ended the program, so there may be nothing to
    // stop.
    if (app().running()) app().Kill();
  }
  w16test::App& app() { return t_.app(); }
  // Switches "Update directory one" off in the Options dialog.
  void ModifyOptions() {
    // The option is on in the initial setup, so switching it off is a real change. A failed ASSERT
    // in here ends just this helper and not the calling test.
    app().Menu(IDM_OPTIONS);
    ASSERT_TRUE(app().Wait("Set Options"));
    app().Check(IDC_OPT_UPDATEDIR1, false);
    app().Press("OK");
    // The flag is read after the dialog has gone, once its result has been copied back to the
    // setup.
    ASSERT_TRUE(app().WaitGone("Set Options"));
    ASSERT_EQ(app().Get([] { return (int)SetupModified; }), 1);
  }
  WORD UpdateDir1() {
    return app().Get([] { return ::Setup.UpdateDir1; });
  }
  WORD Modified() {
    return app().Get([] { return SetupModified; });
  }
  // Saves under `name` in the Save As dialog that is open.
  void SaveAsIn(const std::string& name) {
    // What follows OK is left to the caller: the dialog may close, or a question about overwriting
    // may come first.
    ASSERT_TRUE(app().Wait("Save Script File As"));
    app().SetText(IDC_FO_NAME, name);
    app().Press("OK");
  }
  std::string FileText(const std::string& path) {
    return app().Get([path] {
      std::string s;
      Tandrel::Fs().ReadFile(path, s);
      return s;
    });
  }
  Tandrel t_;
};

TEST_F(CommandsTest, NewAsksAboutAModifiedSetupAndCancellingSaveAsKeepsIt) {
  ModifyOptions();
  app().Menu(IDM_NEW);
  ASSERT_TRUE(app().WaitText(kQuestion));
  app().Press("Yes");
  // No script yet: Yes opens Save As; cancelling it abandons New.
  ASSERT_TRUE(app().Wait("Save Script File As"));
  app().Press("Cancel");
  ASSERT_TRUE(app().WaitGone("Save Script File As"));
  // The option is still off and the flag still set, so the change survived and New will ask about
  // it again.
  EXPECT_EQ(UpdateDir1(), 0);
  EXPECT_EQ(Modified(), 1);
  // No: the setup goes back to its initial values.
  app().Menu(IDM_NEW);
  ASSERT_TRUE(app().WaitText(kQuestion));
  app().Press("No");
  EXPECT_EQ(UpdateDir1(), 1);
  EXPECT_EQ(Modified(), 0);
  EXPECT_EQ(t_.Title(), "Tandrel");
  // Unmodified: no question at all.
  app().Menu(IDM_NEW);
  // The two boxes are the question answered with Yes and the one answered with No; the third New
  // added none.
  EXPECT_EQ(t_.Boxes().size(), 2u);
}

TEST_F(CommandsTest, SaveAsNamesTheScriptAndSaveWritesThereWithoutAsking) {
  ModifyOptions();
  app().Menu(IDM_SAVE);  // no script yet: Save As
  SaveAsIn("work.tds");
  ASSERT_TRUE(app().WaitGone("Save Script File As"));
  // The title shows the typed name completed with its directory, in lower case. The file is then
  // read under its upper-case name.
  EXPECT_EQ(t_.Title(), "Tandrel: c:\\work.tds");
  EXPECT_EQ(Modified(), 0);
  EXPECT_NE(FileText("C:\\WORK.TDS").find("UpdateDir1=0"), std::string::npos);
  app().Menu(IDM_OPTIONS);
  ASSERT_TRUE(app().Wait("Set Options"));
  // A second change sets the modified flag again, so the save below has something to write and a
  // flag to clear.
  app().Check(IDC_OPT_UPDATEDIR2, false);
  app().Press("OK");
  app().Key("F4");  // Save, by its accelerator
  EXPECT_EQ(Modified(), 0);
  EXPECT_NE(FileText("C:\\WORK.TDS").find("UpdateDir2=0"), std::string::npos);
  // The script has a name now, so Save must not open the dialog as it did the first time.
  EXPECT_FALSE(app().ScreenShows("Save Script File As"));
  // Save As onto the existing file: No brings the dialog back.
  app().Menu(IDM_SAVEAS);
  SaveAsIn("work.tds");
  ASSERT_TRUE(app().WaitText("already exists: overwrite?"));
  app().Press("No");
  ASSERT_TRUE(app().Wait("Save Script File As"));
  app().Press("Cancel");
  // Cancelling after No leaves the script with the name it had.
  EXPECT_EQ(t_.Title(), "Tandrel: c:\\work.tds");
}

TEST_F(CommandsTest, SavingOverAReadOnlyScriptFailsWithItsMessageAndLeavesTheFile) {
  const std::string before = "[Tavrin]\r\nVersion=1.30\r\n";
  // The read-only attribute is what makes the write fail: the overwrite question still comes
  // first, and the error follows the answer Yes.
  app().Call([&before] { Tandrel::Fs().AddFile("C:\\RO.TDS", before, PackDate(1995, 6, 15), 0, _A_ARCH | _A_RDONLY); });
  ModifyOptions();
  app().Menu(IDM_SAVEAS);
  SaveAsIn("ro.tds");
  ASSERT_TRUE(app().WaitText("already exists: overwrite?"));
  app().Press("Yes");
  ASSERT_TRUE(app().WaitText("Access denied to file RO.TDS"));
  app().Press("OK");
  EXPECT_EQ(FileText("C:\\RO.TDS"), before);
  // A failed save must change neither the flag nor the title; otherwise the program would treat
  // the setup as stored under a name that does not hold it.
  EXPECT_EQ(Modified(), 1);
  EXPECT_EQ(t_.Title(), "Tandrel");
  EXPECT_EQ(t_.Boxes().back(), "Access denied to file RO.TDS in directory\\rC:\\\\. -> OK");
  // New asks to save; a save that fails keeps the setup instead of losing it.
  app().Menu(IDM_NEW);
  ASSERT_TRUE(app().WaitText(kQuestion));
  app().Press("Yes");
  SaveAsIn("ro.tds");
  ASSERT_TRUE(app().WaitText("already exists: overwrite?"));
  app().Press("Yes");
  ASSERT_TRUE(app().WaitText("Access denied to file RO.TDS"));
  app().Press("OK");
  // Had the flag been cleared, the next New would discard the setup without a question.
  EXPECT_EQ(Modified(), 1);
  EXPECT_EQ(UpdateDir1(), 0);
}

TEST_F(CommandsTest, OpenLoadsAScriptAndAMissingFileBringsTheDialogBack) {
  app().Call([] {
    Tandrel::Fs().AddFile("C:\\OTHER.TDS",
                          "[Tavrin]\r\nVersion=1.30\r\nRecDir1=c:\\letters\r\nRecDir2=a:\\\r\nUpdateDir2=0\r\n");
  });
  // F3 is the accelerator of Open.
  app().Key("F3");
  ASSERT_TRUE(app().Wait("Load Script File"));
  app().SetText(IDC_FO_NAME, "missing.tds");
  app().Press("OK");
  ASSERT_TRUE(app().WaitText("does not exist."));
  app().Press("OK");
  // The same dialog returns after the message, so another name can be entered without choosing the
  // command again.
  ASSERT_TRUE(app().Wait("Load Script File"));
  app().SetText(IDC_FO_NAME, "other.tds");
  app().Press("OK");
  ASSERT_TRUE(app().WaitGone("Load Script File"));
  EXPECT_EQ(t_.Title(), "Tandrel: c:\\other.tds");
  EXPECT_TRUE(app().ScreenShows("Dir 1: c:\\letters"));
  EXPECT_TRUE(app().ScreenShows("Dir 2: a:\\"));
  EXPECT_EQ(app().Get([] { return ::Setup.UpdateDir2; }), 0);
  EXPECT_EQ(app().Get([] { return ScriptNamed; }), 1);
  // Loading replaced roots and options, but that does not count as a change by the user: the setup
  // equals its file.
  EXPECT_EQ(Modified(), 0);
}

TEST_F(CommandsTest, ExitAsksAboutAModifiedSetup) {
  ModifyOptions();
  app().Menu(IDM_EXIT);
  ASSERT_TRUE(app().WaitText(kQuestion));
  app().Press("Cancel");
  // Cancel stops the exit itself, not just the save, and leaves the setup marked as modified.
  EXPECT_TRUE(app().running());
  EXPECT_EQ(Modified(), 1);
  app().Menu(IDM_EXIT);
  ASSERT_TRUE(app().WaitText(kQuestion));
  app().Press("No");
  // With No the program ends normally, with exit code 0, and the change is dropped.
  EXPECT_EQ(app().WaitExit(), 0);
}

TEST_F(CommandsTest, SetupDialogsCopyTheirResultsBack) {
  // Directory 1 through the menu.
  app().Menu(IDM_DIR1);
  ASSERT_TRUE(app().Wait("Set Directory One"));
  app().SetText(IDC_RD_PATH, "c:\\data");
  app().Press(IDC_RD_OK);
  ASSERT_TRUE(app().WaitGone("Set Directory One"));
  EXPECT_EQ(app().Get([] { return std::string(::Setup.RecDir1); }), "c:\\data");
  EXPECT_EQ(Modified(), 1);
  EXPECT_TRUE(app().ScreenShows("Dir 1: c:\\data"));
  // Directory 2 by a double-click on its bar; Cancel changes nothing.
  POINT p = app().Get([] {
    POINT q = {20, 8};
    // The bars are indexed from 0, so this is the one for directory two. The point is turned into
    // screen coordinates because DblClickAt expects those.
    ClientToScreen(DirBarWindow[1], &q);
    return q;
  });
  app().DblClickAt(p.x, p.y);
  ASSERT_TRUE(app().Wait("Set Directory Two"));
  app().Press("Cancel");
  // Still the initial root, since the dialog was cancelled.
  EXPECT_EQ(app().Get([] { return std::string(::Setup.RecDir2); }), "c:\\");
  // The include and exclude masks.
  app().Menu(IDM_INCLUDE);
  ASSERT_TRUE(app().Wait("Set Include Filename Masks"));
  // The mask is typed and OK pressed straight away, without an Add step: OK takes over what stands
  // in the edit field.
  app().SetText(IDC_FM_MASK, "*.txt");
  app().Press("OK");
  app().Menu(IDM_EXCLUDE);
  ASSERT_TRUE(app().Wait("Set Exclude Filename Masks"));
  app().SetText(IDC_FM_MASK, "*.bak");
  app().Press("OK");
  ASSERT_TRUE(app().WaitGone("Filename Masks"));
  // Gathers everything to be checked so that one Get can copy it out together. The name fields are
  // strings, so they stay valid outside the program.
  struct Masks {
    short include, exclude;
    std::string first, second, excluded;
  };
  Masks m = app().Get([] {
    return Masks{::Setup.IncludeCount, ::Setup.ExcludeCount, ::Setup.IncludeMasks[0], ::Setup.IncludeMasks[1],
                 ::Setup.ExcludeMasks[0]};
  });
  // The include list starts with *.*, so the new mask becomes the second, in upper case. The
  // exclude list starts empty and ends with one.
  EXPECT_EQ(m.include, 2);
  EXPECT_EQ(m.first, "*.*");
  EXPECT_EQ(m.second, "*.TXT");
  EXPECT_EQ(m.exclude, 1);
  EXPECT_EQ(m.excluded, "*.BAK");
  // The record-script wizard leaves the setup alone.
  app().Menu(IDM_RECORD);
  ASSERT_TRUE(app().Wait("Record Script"));
  app().Press("Cancel");
  EXPECT_EQ(app().Get([] { return std::string(::Setup.RecDir1); }), "c:\\data");
  // None of these dialogs gives the setup a script name, so the title stays plain.
  EXPECT_EQ(t_.Title(), "Tandrel");
}

TEST_F(CommandsTest, ASuccessfulRunShowsRowsAndTotalsThatADoubleClickSwitches) {
  // One file for each outcome: ONE.TXT exists in the first directory alone, TWO.TXT is the same in
  // both, and SKIP.BAK matches the exclude mask.
  app().Call([] {
    Tandrel::Fs().AddFile("C:\\A\\ONE.TXT", "1");
    Tandrel::Fs().AddFile("C:\\A\\TWO.TXT", "22");
    Tandrel::Fs().AddFile("C:\\B\\TWO.TXT", "22");
    Tandrel::Fs().AddFile("C:\\B\\SKIP.BAK", "x");
    lstrcpy(::Setup.ExcludeMasks[0], "*.BAK");
    ::Setup.ExcludeCount = 1;
  });
  t_.Reconcile("C:\\A", "C:\\B");
  HWND list = app().Get([] { return FileListWindow; });
  HWND status = app().Get([] { return StatusBarWindow; });
  std::vector<std::string> rows = t_.TextIn(list);
  // Each file gives two texts, its name and its outcome. The rows are in order of name, not of
  // directory, so skip.bak from the second one stands between the other two.
  std::vector<std::string> expected = {"..\\one.txt",      "Copied to Dir 2", "..\\skip.bak",
                                       "Excluded by name", "..\\two.txt",     "Up to date"};
  EXPECT_EQ(rows, expected);
  // Files 3, copied 1, left alone or not done 1, errors 0.
  std::vector<std::string> totals = {"3", "1", "1", "0"};
  EXPECT_EQ(t_.TextIn(status), totals);
  int min = 0, max = 0;
  app().Call([&] { GetScrollRange(FileListWindow, SB_VERT, &min, &max); });
  EXPECT_EQ(max, 0);  // three rows fit
  // A double-click shows the clock, another the totals again.
  POINT p = app().Get([] {
    POINT q = {300, 5};
    ClientToScreen(StatusBarWindow, &q);
    return q;
  });
  app().DblClickAt(p.x, p.y);
  EXPECT_EQ(t_.TextIn(status).size(), 2u);  // the date and the time
  app().DblClickAt(p.x, p.y);
  EXPECT_EQ(t_.TextIn(status), totals);
  // New clears the list and returns the bar to the clock for good.
  app().Menu(IDM_NEW);
  EXPECT_TRUE(t_.TextIn(list).empty());
  EXPECT_EQ(t_.TextIn(status).size(), 2u);
  // Before New this double-click brought up the totals. Now there is no run to show, so the clock
  // must stay.
  app().DblClickAt(p.x, p.y);
  EXPECT_EQ(t_.TextIn(status).size(), 2u);
}

TEST_F(CommandsTest, AFailedRunLeavesAnEmptyListTheClockAndDeadClicks) {
  app().Call([] { Tandrel::Fs().AddFile("C:\\A\\ONE.TXT", "1"); });
  app().Call([] {
    lstrcpy(::Setup.RecDir1, "C:\\A");
    lstrcpy(::Setup.RecDir2, "Q:\\");  // no such drive
  });
  // The command is given directly, because this run stops at a message box that the test has to
  // answer.
  app().Menu(IDM_RECONCILE);
  ASSERT_TRUE(app().WaitText("Cannot find drive Q:"));
  app().Press("OK");
  ASSERT_TRUE(app().WaitGone("Reconciling files"));
  HWND list = app().Get([] { return FileListWindow; });
  HWND status = app().Get([] { return StatusBarWindow; });
  EXPECT_TRUE(t_.TextIn(list).empty());
  EXPECT_EQ(t_.TextIn(status).size(), 2u);
  POINT p = app().Get([] {
    POINT q = {100, 20};
    ClientToScreen(FileListWindow, &q);
    return q;
  });
  // Aimed at where the first rows would be. With an empty list it must not open the information
  // dialog for a row that is not there.
  app().DblClickAt(p.x, p.y);
  EXPECT_FALSE(app().ScreenShows("File Information"));
  app().Key("Down");
  // The selection must not move past the end of an empty list.
  EXPECT_EQ(app().Get([] { return List.selection; }), 0);
  int min = 0, max = 0;
  app().Call([&] { GetScrollRange(FileListWindow, SB_VERT, &min, &max); });
  EXPECT_EQ(max, 0);
}

TEST_F(CommandsTest, ARunThatStoppedLeavesAnEmptyList) {
  // Each run has files in its table when it stops.
  const struct {
    const char* name;
    void (*prepare)();
    const char* waitFor;
    const char* button;
  } cases[] = {
      {"No to continuing without room",
       [] {
         // 100,000,000 bytes are more than the target has room for, which brings up the question
         // about continuing.
         Tandrel::Fs().AddFileOfSize("C:\\A1\\HUGE.BIN", 100000000);
         Tandrel::Fs().AddFile("C:\\A1\\SMALL.TXT", "s");
       },
       "Continue anyway?", "No"},
      {"a serious error",
       [] {
         Tandrel::Fs().AddFile("C:\\A2\\ONE.TXT", "1");
         Tandrel::Fs().AddFile("C:\\A2\\TWO.TXT", "2");
         // The fault is tied to C:\B2, so it hits the copies of this case and leaves the other
         // target directories alone.
         Tandrel::Fs().InjectFault(w16::dos::Op::Write, "C:\\B2", DOSERR_TOOMANYOPEN);
       },
       "Too many files open.", "OK"},
      {"Cancel in the copy phase",
       [] {
         // This case stands last because it switches on confirmation of copies, which would stay
         // on for any run after it and put a box in its way.
         Tandrel::Fs().AddFile("C:\\A3\\ONE.TXT", "1");
         ::Setup.ConfirmCopies = 1;
       },
       "Confirm Copy", "Cancel"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    n++;
    app().Call(c.prepare);
    app().Call([n] {
      std::string one = "C:\\A" + std::to_string(n), two = "C:\\B" + std::to_string(n);
      // The second directory is new and empty, so the files of the first one have to be copied and
      // the run reaches the point where it is stopped.
      Tandrel::Fs().AddDirectory(two);
      lstrcpyn(::Setup.RecDir1, one.c_str(), MAX_ROOT);
      lstrcpyn(::Setup.RecDir2, two.c_str(), MAX_ROOT);
    });
    app().Menu(IDM_RECONCILE);
    ASSERT_TRUE(app().WaitText(c.waitFor));
    ASSERT_TRUE(app().Press(c.button));
    ASSERT_TRUE(app().WaitGone("Reconciling files"));
    // Shows that the run had found files, so the empty list comes from the stop and not from
    // having nothing to list.
    EXPECT_GT(app().Get([] { return (int)Files.totals.files; }), 0);
    EXPECT_TRUE(t_.TextIn(app().Get([] { return FileListWindow; })).empty());
  }
}

// The About box shows its picture centred: the frame round the picture's
// panel is as wide on the right as on the left, and at the bottom as at
// the top.
TEST_F(CommandsTest, TheAboutBoxCentresItsPicture) {
  app().Menu(IDM_ABOUT);
  ASSERT_TRUE(app().WaitText("TANDREL FOR WINDOWS"));
  RECT box = app().Get([] {
    RECT r;
    HWND about = GetActiveWindow();
    GetClientRect(about, &r);
    // Window 0 stands for the screen, and the rectangle is passed as its two corner points. Pixel
    // is then given screen coordinates.
    MapWindowPoints(about, 0, (POINT*)&r, 2);
    return r;
  });
  // The background colour of the picture's panel, by which the scans below recognise where the
  // frame ends.
  const COLORREF panel = RGB(0xFF, 0xFF, 0xE0);
  // Counts the pixels from a start point in one direction until the panel's colour is met, and
  // gives up after 100.
  auto frame = [&](int x, int y, int dx, int dy) {
    int n = 0;
    while (n < 100 && app().Pixel(x + n * dx, y + n * dy) != panel) ++n;
    return n;
  };
  // The vertical scans run 30 pixels in from the left edge. They have to start beyond the left
  // frame, or they would run down inside it and not meet the panel.
  const int midY = (box.top + box.bottom) / 2, nearLeft = box.left + 30;
  // The right and bottom edges of a rectangle lie just outside it, so those scans start one pixel
  // further in. Without that the two sides would differ by one.
  int left = frame(box.left, midY, 1, 0), right = frame(box.right - 1, midY, -1, 0);
  int top = frame(nearLeft, box.top, 0, 1), bottom = frame(nearLeft, box.bottom - 1, 0, -1);
  // There has to be a frame at all; two widths of 0 would also be equal.
  EXPECT_GT(left, 0);
  EXPECT_EQ(left, right);
  EXPECT_GT(top, 0);
  EXPECT_EQ(top, bottom);
  ASSERT_TRUE(app().Press("OK"));
}

}  // namespace
