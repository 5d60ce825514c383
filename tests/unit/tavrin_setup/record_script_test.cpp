// The record-script wizard.
#include <gtest/gtest.h>

#include "file_ops.h"
#include "harness.h"
#include "program_state.h"
#include "record_script.h"
#include "script_state.h"
#include "setup_ids.h"

using setuptest::SetupHost;

namespace {

// What a step button's mark says; kNone means that no probed pixel had a known colour.
enum Mark { kNeeded, kOptional, kDone, kNone };

// Drives the wizard from outside: the helpers press its buttons and fill in the dialogs these
// open, and the tests then read the marks, the written file and the program's Setup. The wizard
// takes its roots from Setup but starts with initial masks and options, so the fixture gives Setup
// other values to tell the two sources apart.
class RecordScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host_.Now([] {
      SetupHost::Fs().AddDirectory("C:\\DATA");
      lstrcpy(StartDir, "C:\\");
      lstrcpy(ScriptDir, "C:\\DATA");
      lstrcpy(::Setup.RecDir1, "C:\\MINE1");
      lstrcpy(::Setup.RecDir2, "C:\\MINE2");
      // A script written from Setup's masks or options, not the wizard's own, would show *.TXT,
      // *.BAK or ConfirmCopies=1.
      lstrcpy(::Setup.IncludeMasks[1], "*.TXT");
      ::Setup.IncludeCount = 2;
      lstrcpy(::Setup.ExcludeMasks[0], "*.BAK");
      ::Setup.ExcludeCount = 1;
      ::Setup.ConfirmCopies = 1;
      // Lets ExpectSetupUntouched notice a wizard that puts its own file name here.
      lstrcpy(ScriptPath, "c:\\current.tds");
    });
  }
  // A failing ASSERT in this and the other helpers leaves only the helper; the test itself runs
  // on.
  void Open() {
    host_.StartDialog("RecordScript", RECORDSCRIPTDLGPROC, nullptr);
    ASSERT_TRUE(host_.app().Wait("Record Script"));
  }
  // The mark drawn beside step button `id`, told by its colours.
  Mark MarkBeside(int id) {
    // GetWindowRect gives screen coordinates, so the point is one too. A button with its left edge
    // at 200 and its top at 40 gives (175, 46).
    POINT at = host_.app().Get([id] {
      RECT rc;
      GetWindowRect(GetDlgItem(GetActiveWindow(), id), &rc);
      return POINT{rc.left - 25, rc.top + 6};
    });
    // Each mark is probed at its own distance from the point: with (175, 46), red is looked for at
    // x 176, blue at 179 and green at 185, all at y 47. Moving a mark or a button in the dialog
    // means changing these offsets.
    if (host_.app().Pixel(at.x + 1, at.y + 1) == RGB(0xC0, 0, 0)) return kNeeded;
    if (host_.app().Pixel(at.x + 4, at.y + 1) == RGB(0, 0, 0x80)) return kOptional;
    if (host_.app().Pixel(at.x + 10, at.y + 1) == RGB(0, 0x80, 0)) return kDone;
    return kNone;
  }
  std::vector<Mark> Marks() {
    std::vector<Mark> out;
    // The expected lists, kStart among them, rely on this order: file, both directories, include,
    // exclude, options, save.
    for (int id : {IDC_RS_FILE, IDC_RS_DIR1, IDC_RS_DIR2, IDC_RS_INCLUDE, IDC_RS_EXCLUDE, IDC_RS_OPTIONS, IDC_RS_SAVE})
      out.push_back(MarkBeside(id));
    return out;
  }
  // The File step, choosing `name` in the file dialog.
  void ChooseFile(const std::string& name) {
    ASSERT_TRUE(host_.app().Press("File"));
    ASSERT_TRUE(host_.app().Wait("Record Script File"));
    ASSERT_TRUE(host_.app().SetText(IDC_FO_NAME, name));
    // There is no wait for the dialog to go: for an existing file the overwrite question comes
    // next, and the caller has to answer it.
    ASSERT_TRUE(host_.app().Press("OK"));
  }
  void ChooseRoot(const char* button, const char* title, const std::string& root) {
    ASSERT_TRUE(host_.app().Press(button));
    ASSERT_TRUE(host_.app().Wait(title));
    // Lets the directory listing run before the path is typed.
    ASSERT_TRUE(host_.app().Advance(50));
    ASSERT_TRUE(host_.app().SetText(IDC_RD_PATH, root));
    ASSERT_TRUE(host_.app().Press("OK"));
    // The next button press is meant for the wizard, so the inner dialog must be gone first.
    ASSERT_TRUE(host_.app().WaitGone(title));
  }
  std::string File(const std::string& path) {
    // A file that cannot be read gives "<missing>", which keeps it apart from an empty one.
    return host_.app().Get([path] {
      std::string c;
      return SetupHost::Fs().ReadFile(path, c) ? c : std::string("<missing>");
    });
  }
  // The result stays at -100 until the dialog has ended.
  bool StillOpen() { return host_.Result() == -100; }
  // The values here repeat those of SetUp, so both must be changed together.
  void ExpectSetupUntouched() {
    host_.Now([] {
      EXPECT_STREQ(::Setup.RecDir1, "C:\\MINE1");
      EXPECT_STREQ(::Setup.RecDir2, "C:\\MINE2");
      EXPECT_EQ(::Setup.IncludeCount, 2);
      EXPECT_EQ(::Setup.ExcludeCount, 1);
      EXPECT_EQ(::Setup.ConfirmCopies, 1);
      EXPECT_STREQ(ScriptPath, "c:\\current.tds");
      EXPECT_STREQ(ScriptDir, "C:\\DATA");
    });
  }
  SetupHost host_;
};

// The marks of a freshly opened wizard, in the order of Marks().
const std::vector<Mark> kStart = {kNeeded, kNeeded, kNeeded, kOptional, kOptional, kOptional, kNeeded};

// Walks the shortest way to a finished script and tries OK at each stage where it must be refused:
// with nothing done, before the first save, and after a change that made the save stale.
TEST_F(RecordScriptTest, TheNeededStepsMakeAScriptOfTheWizardsOwnSetup) {
  Open();
  EXPECT_EQ(Marks(), kStart);
  ASSERT_TRUE(host_.app().Press("OK"));  // nothing done yet: refused
  EXPECT_TRUE(StillOpen());
  ChooseFile("new.tds");
  ChooseRoot("Dir 1", "Set Directory One", "d:\\one");
  ChooseRoot("Dir 2", "Set Directory Two", "e:\\two");
  EXPECT_EQ(Marks(), (std::vector<Mark>{kDone, kDone, kDone, kOptional, kOptional, kOptional, kNeeded}));
  ASSERT_TRUE(host_.app().Press("OK"));  // not saved yet
  EXPECT_TRUE(StillOpen());
  ASSERT_TRUE(host_.app().Press("Save"));
  EXPECT_EQ(MarkBeside(IDC_RS_SAVE), kDone);
  // The typed name is upper-cased and placed in ScriptDir, while the roots are written as typed.
  // The options are the initial 0, 0, 0, 1, 1 and the masks *.* and none, though Setup holds
  // others.
  EXPECT_EQ(File("C:\\DATA\\NEW.TDS"),
            "[Tavrin]\r\nVersion=1.30\r\nConfirmCopies=0\r\nConfirmOverWrites=0\r\nOverWriteROs=0\r\n"
            "UpdateDir1=1\r\nUpdateDir2=1\r\nRecDir1=d:\\one\r\nRecDir2=e:\\two\r\nIncludeMasks=*.*\r\n"
            "ExcludeMasks=\r\n");
  // Changing a directory after the save asks for a new save.
  ChooseRoot("Dir 1", "Set Directory One", "d:\\again");
  EXPECT_EQ(MarkBeside(IDC_RS_SAVE), kNeeded);
  ASSERT_TRUE(host_.app().Press("OK"));
  EXPECT_TRUE(StillOpen());
  ASSERT_TRUE(host_.app().Press("Save"));
  ASSERT_TRUE(host_.app().Press("OK"));
  ASSERT_TRUE(host_.WaitFinished());
  EXPECT_EQ(host_.Result(), 1);
  // The second save replaced the value d:\one in the same file.
  EXPECT_NE(File("C:\\DATA\\NEW.TDS").find("RecDir1=d:\\again\r\n"), std::string::npos);
  ExpectSetupUntouched();
}

// Save can be the first step: it then runs the File step itself. Cancelling that file dialog must
// leave the wizard as it was on opening.
TEST_F(RecordScriptTest, SaveWithoutAFileAsksForOneAndCancellingWritesNothing) {
  Open();
  ASSERT_TRUE(host_.app().Press("Save"));
  ASSERT_TRUE(host_.app().Wait("Record Script File"));
  ASSERT_TRUE(host_.app().Press("Cancel"));
  ASSERT_TRUE(host_.app().WaitGone("Record Script File"));
  EXPECT_EQ(Marks(), kStart);
  // Some window must be active again after the inner dialog closes, or later presses and mark
  // probes would have no dialog to work on.
  EXPECT_TRUE(host_.app().Get([] { return GetActiveWindow() != 0; }));
  // Save asks for the file and then writes it at once.
  ASSERT_TRUE(host_.app().Press("Save"));
  ASSERT_TRUE(host_.app().Wait("Record Script File"));
  ASSERT_TRUE(host_.app().SetText(IDC_FO_NAME, "saved.tds"));
  ASSERT_TRUE(host_.app().Press("OK"));
  EXPECT_EQ(MarkBeside(IDC_RS_FILE), kDone);
  EXPECT_EQ(MarkBeside(IDC_RS_SAVE), kDone);
  // Neither directory step was done: Save does not wait for them and writes the root taken from
  // Setup.
  EXPECT_NE(File("C:\\DATA\\SAVED.TDS").find("RecDir1=C:\\MINE1\r\n"), std::string::npos);
  // Cancel leaves what was saved, and the program's setup, as they are.
  ASSERT_TRUE(host_.app().Press("Cancel"));
  ASSERT_TRUE(host_.WaitFinished());
  // Cancel ends the wizard with 2, OK with 1.
  EXPECT_EQ(host_.Result(), 2);
  EXPECT_NE(File("C:\\DATA\\SAVED.TDS"), "<missing>");
  ExpectSetupUntouched();
}

// The question comes up for each choice of an existing file. No leads back to the file dialog,
// where even the same name is asked about again, and Yes only accepts the name.
TEST_F(RecordScriptTest, NoToTheOverwriteQuestionBringsTheFileDialogBack) {
  host_.Now([] { SetupHost::Fs().AddFile("C:\\DATA\\OLD.TDS", "keep"); });
  Open();
  ChooseFile("old.tds");
  host_.Answer("The script file\rC:\\DATA\\OLD.TDS\ralready exists: overwrite?", "No");
  ASSERT_TRUE(host_.app().Wait("Record Script File"));
  ASSERT_TRUE(host_.app().SetText(IDC_FO_NAME, "old.tds"));
  ASSERT_TRUE(host_.app().Press("OK"));
  host_.Answer("The script file\rC:\\DATA\\OLD.TDS\ralready exists: overwrite?", "Yes");
  EXPECT_EQ(MarkBeside(IDC_RS_FILE), kDone);
  EXPECT_EQ(File("C:\\DATA\\OLD.TDS"), "keep");  // nothing written before Save
  // A cancelled step goes back to its default mark, also after a success.
  ASSERT_TRUE(host_.app().Press("File"));
  ASSERT_TRUE(host_.app().Wait("Record Script File"));
  ASSERT_TRUE(host_.app().Press("Cancel"));
  ASSERT_TRUE(host_.app().WaitGone("Record Script File"));
  EXPECT_EQ(MarkBeside(IDC_RS_FILE), kNeeded);
  ASSERT_TRUE(host_.app().Press("Cancel"));
  ASSERT_TRUE(host_.WaitFinished());
  // The earlier Yes has no effect on the file, since Save was never pressed.
  EXPECT_EQ(File("C:\\DATA\\OLD.TDS"), "keep");
}

// The first run changes masks and options and finishes; the second must show nothing of that,
// though both run in the same program.
TEST_F(RecordScriptTest, OptionalStepsTickAndASecondRunStartsAfresh) {
  Open();
  ASSERT_TRUE(host_.app().Press("Inc masks"));
  ASSERT_TRUE(host_.app().Wait("Set Include Filename Masks"));
  ASSERT_TRUE(host_.app().SetText(IDC_FM_MASK, "*.doc"));
  ASSERT_TRUE(host_.app().Press("OK"));
  ASSERT_TRUE(host_.app().WaitGone("Set Include Filename Masks"));
  ASSERT_TRUE(host_.app().Press("Options"));
  ASSERT_TRUE(host_.app().Wait("Set Options"));
  ASSERT_TRUE(host_.app().Check(IDC_OPT_OVERWRITEROS, true));
  ASSERT_TRUE(host_.app().Press("OK"));
  ASSERT_TRUE(host_.app().WaitGone("Set Options"));
  ASSERT_TRUE(host_.app().Press("Exc masks"));
  ASSERT_TRUE(host_.app().Wait("Set Exclude Filename Masks"));
  ASSERT_TRUE(host_.app().Press("Cancel"));
  ASSERT_TRUE(host_.app().WaitGone("Set Exclude Filename Masks"));
  // Include masks and options were closed with OK and are ticked; exclude masks was cancelled and
  // stays optional.
  EXPECT_EQ(Marks(), (std::vector<Mark>{kNeeded, kNeeded, kNeeded, kDone, kOptional, kDone, kNeeded}));
  ChooseFile("masks.tds");
  ChooseRoot("Dir 1", "Set Directory One", "c:\\a");
  ChooseRoot("Dir 2", "Set Directory Two", "c:\\b");
  ASSERT_TRUE(host_.app().Press("Save"));
  ASSERT_TRUE(host_.app().Press("OK"));
  ASSERT_TRUE(host_.WaitFinished());
  std::string file = File("C:\\DATA\\MASKS.TDS");
  EXPECT_NE(file.find("OverWriteROs=1\r\n"), std::string::npos) << file;
  // The new mask is upper-cased and follows the initial *.*, which stays in the list.
  EXPECT_NE(file.find("IncludeMasks=*.*,*.DOC\r\n"), std::string::npos) << file;
  EXPECT_NE(file.find("ExcludeMasks=\r\n"), std::string::npos) << file;
  // The masks dialog marked the program's setup as modified.
  EXPECT_EQ(host_.app().Get([] { return SetupModified; }), 1);
  // A second run: the default marks, the roots taken anew from Setup.
  host_.Now([] { lstrcpy(::Setup.RecDir1, "C:\\NEWER"); });
  Open();
  EXPECT_EQ(Marks(), kStart);
  ASSERT_TRUE(host_.app().Press("Dir 1"));
  ASSERT_TRUE(host_.app().Wait("Set Directory One"));
  ASSERT_TRUE(host_.app().Advance(50));
  // The directory dialog shows its root in lower case.
  EXPECT_EQ(setuptest::ItemText(host_, IDC_RD_PATH), "c:\\newer");
  ASSERT_TRUE(host_.app().Press("Cancel"));
  ASSERT_TRUE(host_.app().WaitGone("Set Directory One"));
  ChooseFile("fresh.tds");
  ASSERT_TRUE(host_.app().Press("Save"));
  file = File("C:\\DATA\\FRESH.TDS");
  // The first run had OverWriteROs=1 and *.DOC; both are back at their initial values.
  EXPECT_NE(file.find("OverWriteROs=0\r\n"), std::string::npos) << file;
  EXPECT_NE(file.find("IncludeMasks=*.*\r\n"), std::string::npos) << file;
  ASSERT_TRUE(host_.app().Press("Cancel"));
  ASSERT_TRUE(host_.WaitFinished());
}

}  // namespace

namespace {

// The same path through the wizard on host files, with drive D mapped to a temporary directory,
// which shows what is left of a file that already had content.
TEST(RecordScriptHostTest, SavesTheScriptIntoARealDirectory) {
  w16test::TempDir dir;
  w16test::WriteHostFile(dir.path() + "/OLD.TDS", "[Keep]\r\nA=1\r\n");
  // `dir` is declared before the host, so the directory is removed only after the host has gone.
  SetupHost host(false, {{'D', dir.path()}});
  host.Now([] {
    lstrcpy(StartDir, "D:\\");
    lstrcpy(ScriptDir, "D:\\");
  });
  host.StartDialog("RecordScript", RECORDSCRIPTDLGPROC, nullptr);
  ASSERT_TRUE(host.app().Wait("Record Script"));
  ASSERT_TRUE(host.app().Press("File"));
  ASSERT_TRUE(host.app().Wait("Record Script File"));
  EXPECT_EQ(setuptest::ListItems(host, IDC_FO_FILES), (std::vector<std::string>{"old.tds"}));
  // A double click chooses the file as OK does, so the overwrite question follows at once.
  ASSERT_TRUE(host.app().DblClick(IDC_FO_FILES, "old.tds"));
  host.Answer("The script file\rD:\\OLD.TDS\ralready exists: overwrite?", "Yes");
  for (const char* title : {"Set Directory One", "Set Directory Two"}) {
    // Comparing through std::string compares the characters; comparing two const char* would
    // compare addresses.
    ASSERT_TRUE(host.app().Press(title == std::string("Set Directory One") ? "Dir 1" : "Dir 2"));
    ASSERT_TRUE(host.app().Wait(title));
    ASSERT_TRUE(host.app().Advance(50));
    // A drive's root keeps its backslash, in the dialog as in the saved RecDir lines.
    ASSERT_TRUE(host.app().SetText(IDC_RD_PATH, "d:\\"));
    ASSERT_TRUE(host.app().Press("OK"));
    ASSERT_TRUE(host.app().WaitGone(title));
  }
  ASSERT_TRUE(host.app().Press("Save"));
  ASSERT_TRUE(host.app().Press("OK"));
  ASSERT_TRUE(host.WaitFinished());
  EXPECT_EQ(host.Result(), 1);
  // The other section of the file stays; the script's section follows it.
  EXPECT_EQ(w16test::ReadHostFile(dir.path() + "/OLD.TDS"),
            "[Keep]\r\nA=1\r\n\r\n[Tavrin]\r\nVersion=1.30\r\nConfirmCopies=0\r\nConfirmOverWrites=0\r\n"
            "OverWriteROs=0\r\nUpdateDir1=1\r\nUpdateDir2=1\r\nRecDir1=d:\\\r\nRecDir2=d:\\\r\n"
            "IncludeMasks=*.*\r\nExcludeMasks=\r\n");
}

}  // namespace
