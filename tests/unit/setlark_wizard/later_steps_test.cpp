// The wizard's sequence after the space check: the group choice, the copy,
// the icon, the association and the read-me, and how each ends the run.
#include <gtest/gtest.h>

#include "setlark_harness.h"
#include "setlark_ids.h"

namespace {

using setlarktest::InfoFile;
using setlarktest::SetlarkRun;

// EndsWith waits for the first 20 characters of this text, "Setlark has successf", and then
// compares the whole panel, so any change of wording in the wizard must be made here too.
const char kInstalled[] =
    "Setlark has successfully installed Sample Editor.\r\rPlease store the original installation source files in a "
    "safe place.";
// The first 20 characters, "Setlark has not comp", already differ from those of the success text,
// so waiting for one ending cannot be satisfied by the other.
const char kNotComplete[] =
    "Setlark has not completed installing Sample Editor.\rYou may wish to remove the directory in which you "
    "specified that application files should be placed.\r\rYou must run Setlark again to install Sample Editor.";

// The sample's two files beside the installer, stored plain under their
// underscore names.
void SourceFiles(w16::dos::MemoryFileSystem& fs) {
  fs.AddFile("C:\\WINDOWS\\SAMPLE.EX_", std::string(48128, 'x'));
  // These nine bytes are the customary check string for CRCs. Their CRC is 10673, which the
  // read-me test relies on, so changing the content means changing the checksum there.
  fs.AddFile("C:\\WINDOWS\\README.TX_", "123456789");
}

// From the start through the space check, pressing Continue there.
void ThroughSpace(SetlarkRun& run) {
  // A failed ASSERT leaves only this helper, not the test that called it. The test then goes on
  // and fails again at its own next wait, so the first failure reported is the one to read.
  ASSERT_TRUE(run.started());
  ASSERT_TRUE(run.WaitPanel(IDC_WZ_TEXT, "Welcome to Setlark."));
  ASSERT_TRUE(run.app().Press("Install"));
  ASSERT_TRUE(run.WaitPanel(IDC_DIRS_DEST, ""));
  ASSERT_TRUE(run.app().Press("Continue"));
  // SourceFiles puts nothing under C:\SAMPLE, so the wizard has to ask before it makes the
  // directory. A setup that creates it beforehand would leave this wait without its question.
  ASSERT_TRUE(run.WaitPanel(IDC_MD_TEXT, "does not exist"));
  ASSERT_TRUE(run.app().Press("Yes"));
  ASSERT_TRUE(run.WaitPanel(IDC_SP_RESULT, "enough disk space"));
  ASSERT_TRUE(run.app().Press("Continue"));
}

// The message panel the run ends with, and the exit status that says how
// it went: 0 installed, 1 installed with a step that failed on its own, 2
// not completed.
void EndsWith(SetlarkRun& run, const std::string& message, int status) {
  // The wait comes before the comparison because the panel of the previous step may still be
  // showing. The short prefix finds the right panel, and the full comparison then reports any
  // difference in the rest.
  ASSERT_TRUE(run.WaitPanel(IDC_WZ_TEXT, message.substr(0, 20)));
  EXPECT_EQ(run.PanelText(IDC_WZ_TEXT), message);
  ASSERT_TRUE(run.app().Press("OK"));
  EXPECT_EQ(run.app().WaitExit(), status);
}

TEST(LaterSteps, NoIconNoAssociationNoReadMeGoesFromTheCopyToSuccess) {
  InfoFile info;
  SetlarkRun run(info, SourceFiles);
  ThroughSpace(run);
  // The space panel has a Continue button as well, so the test waits for the next panel's text
  // before it presses again.
  ASSERT_TRUE(run.app().WaitText("Program Manager"));
  ASSERT_TRUE(run.app().Press("Continue"));
  ASSERT_TRUE(run.WaitPanel(IDC_WZ_TEXT, "Setlark has successfully"));
  EXPECT_TRUE(run.Exists("C:\\SAMPLE\\SAMPLE.EXE"));
  EXPECT_TRUE(run.Exists("C:\\SAMPLE\\README.TXT"));
  EndsWith(run, kInstalled, 0);
}

TEST(LaterSteps, CancellingTheGroupListEndsBeforeAnyFileIsCopied) {
  InfoFile info;
  // With 202 the wizard goes on to the list of existing groups. With 203, used further down, it
  // asks for the name of a new one.
  info.pmOption = "202";
  SetlarkRun run(info, SourceFiles);
  ThroughSpace(run);
  ASSERT_TRUE(run.app().WaitText("Program Manager"));
  ASSERT_TRUE(run.app().Press("Continue"));
  ASSERT_TRUE(run.app().WaitText("Please select the Program Manager group"));
  ASSERT_TRUE(run.app().Press("Cancel"));
  ASSERT_TRUE(run.WaitPanel(IDC_WZ_TEXT, "Setlark has not completed"));
  // The directory was made when the space step's question was answered with Yes, and cancelling
  // does not remove it. That is why the closing message suggests removing it.
  EXPECT_TRUE(run.Exists("C:\\SAMPLE"));
  EXPECT_FALSE(run.Exists("C:\\SAMPLE\\SAMPLE.EXE"));
  EndsWith(run, kNotComplete, 2);
}

TEST(LaterSteps, AnExistingGroupChosenGetsTheIcon) {
  InfoFile info;
  info.pmOption = "202";
  SetlarkRun run(info, [](w16::dos::MemoryFileSystem& fs) {
    SourceFiles(fs);
    // The list is built from two files: PROGMAN.INI leads to the group file, and the Name inside
    // that file is the entry selected below. Items=0 makes the added icon Item1.
    fs.AddFile("C:\\WINDOWS\\PROGMAN.INI", "[Groups]\r\nGroup1=C:\\WINDOWS\\TOOLS.GRP\r\n");
    fs.AddFile("C:\\WINDOWS\\TOOLS.GRP", "[Group]\r\nName=Tools\r\nItems=0\r\n");
  });
  ThroughSpace(run);
  ASSERT_TRUE(run.app().WaitText("Program Manager"));
  ASSERT_TRUE(run.app().Press("Continue"));
  ASSERT_TRUE(run.app().WaitItem(IDC_WG_LIST, "Tools"));
  ASSERT_TRUE(run.app().Select(IDC_WG_LIST, "Tools"));
  ASSERT_TRUE(run.app().Press("Continue"));
  ASSERT_TRUE(run.WaitPanel(IDC_WZ_TEXT, "Setlark has successfully"));
  std::string group = run.app().Get([] {
    std::string text;
    // A group file that cannot be read gives an empty string, so the two searches below fail
    // instead of examining stale text.
    return SetlarkRun::Fs().ReadFile("C:\\WINDOWS\\TOOLS.GRP", text) ? text : std::string();
  });
  EXPECT_NE(group.find("[Item1]"), std::string::npos) << group;
  EXPECT_NE(group.find("Command=C:\\SAMPLE\\SAMPLE.EXE"), std::string::npos) << group;
  // SAMPLE.GRP is the file a new group would get, so its absence shows that the icon went only
  // into the chosen group.
  EXPECT_FALSE(run.Exists("C:\\WINDOWS\\SAMPLE.GRP"));
  EndsWith(run, kInstalled, 0);
}

TEST(LaterSteps, AFailedAssociationIsReportedAndTheInstallStillSucceeds) {
  InfoFile info;
  info.assoc = "SMP";
  // Running without a shell is what makes the association fail. The files are already copied by
  // then, so the run still ends with the success text, but with status 1.
  SetlarkRun run(info, SourceFiles, [](w16::Options& o) { o.noShell = true; });
  ThroughSpace(run);
  ASSERT_TRUE(run.app().WaitText("Program Manager"));
  ASSERT_TRUE(run.app().Press("Continue"));
  ASSERT_TRUE(run.app().WaitText("Do you want Setlark to set up this association for you?"));
  ASSERT_TRUE(run.app().Press("Yes"));
  ASSERT_TRUE(run.WaitPanel(IDC_WZ_TEXT, "An error has occurred in setting the association."));
  ASSERT_TRUE(run.app().Press("OK"));
  EndsWith(run, kInstalled, 1);
}

TEST(LaterSteps, ANewGroupAndAChangedReadMeStillEndInSuccess) {
  InfoFile info;
  info.pmOption = "203";
  info.readMe = "README.TXT";
  // The sum is one too high, so the copied read-me counts as changed and is not displayed.
  info.readMeSum = "10674";  // the file's CRC is 10673
  SetlarkRun run(info, SourceFiles);
  ThroughSpace(run);
  ASSERT_TRUE(run.app().WaitText("Program Manager"));
  ASSERT_TRUE(run.app().Press("Continue"));
  ASSERT_TRUE(run.app().WaitText("Please give a name for the new group:"));
  ASSERT_TRUE(run.app().Press("Continue"));
  ASSERT_TRUE(run.WaitPanel(IDC_WZ_TEXT, "unable to display the information file"));
  EXPECT_EQ(run.PanelText(IDC_WZ_TEXT),
            "Setlark is unable to display the information file README.TXT because it is corrupt or has been "
            "changed.  Please contact the distributor from whom you obtained Sample Editor for assistance.");
  // The icon was made, and the task's window is back as it was created.
  EXPECT_TRUE(run.Exists("C:\\WINDOWS\\SAMPLE.GRP"));
  RECT rc = run.app().Get([] {
    RECT r;
    GetWindowRect(MainWindow, &r);
    return r;
  });
  EXPECT_EQ(rc.left, 0);
  EXPECT_EQ(rc.top, 0);
  ASSERT_TRUE(run.app().Press("OK"));
  EndsWith(run, kInstalled, 1);
}

TEST(LaterSteps, AFileThatCannotBeCopiedEndsWithTheIncompleteMessage) {
  InfoFile info;
  SetlarkRun run(info, [](w16::dos::MemoryFileSystem& fs) { fs.AddFile("C:\\WINDOWS\\SAMPLE.EX_", "x"); });
  ThroughSpace(run);
  ASSERT_TRUE(run.app().WaitText("Program Manager"));
  ASSERT_TRUE(run.app().Press("Continue"));
  ASSERT_TRUE(run.app().Wait("Setlark"));  // README.TX_ is missing
  ASSERT_TRUE(run.app().Press("OK"));
  EndsWith(run, kNotComplete, 2);
  // Exactly one box is expected: the run gives up after the failed copy and reports the outcome in
  // the closing panel, not in a second box.
  EXPECT_EQ(run.Boxes().size(), 1u);
}

}  // namespace
