// The wizard's sequence: every branch of the steps up to the space check,
// the backdrop's title, and how cancelling before and after the destination
// is settled ends the run (messages 33 and 34).
#include <gtest/gtest.h>

#include "setlark_harness.h"
#include "setlark_ids.h"

namespace {

using setlarktest::InfoFile;
using setlarktest::SetlarkRun;

const char kNotSetUp[] = "Your application is not properly set up.\r\rYou must run Setlark again to install it.";
const char kNotComplete[] =
    "Setlark has not completed installing Sample Editor.\rYou may wish to remove the directory in which you "
    "specified that application files should be placed.\r\rYou must run Setlark again to install Sample Editor.";

// Drive D: with 2048-byte clusters and `freeClusters` free, and a
// removable drive A: without a disk.
std::function<void(w16::dos::MemoryFileSystem&)> Drives(unsigned freeClusters = 100, bool writeProtected = false) {
  return [=](w16::dos::MemoryFileSystem& fs) {
    w16::dos::MemoryFileSystem::DriveConfig d;
    d.sectorsPerCluster = 4;
    d.freeClusters = freeClusters;
    d.writeProtected = writeProtected;
    fs.AddDrive('D', d);
    w16::dos::MemoryFileSystem::DriveConfig a;
    a.removable = true;
    a.diskPresent = false;
    fs.AddDrive('A', a);
  };
}

InfoFile Sample(const std::string& dest = "D:\\APPS\\EDIT") {
  InfoFile info;
  info.destDir = dest;
  return info;
}

// Lets the run go to the panel that shows `text` in control `id`.
void Reach(SetlarkRun& run, int id, const std::string& text) { ASSERT_TRUE(run.WaitPanel(id, text)) << text; }

// The message panel the run ends with; OK ends the program, with status 2:
// every message of these runs says the application was not installed.
void EndsWith(SetlarkRun& run, const std::string& message) {
  ASSERT_TRUE(run.WaitPanel(IDC_WZ_TEXT, message.substr(0, 20)));
  EXPECT_EQ(run.PanelText(IDC_WZ_TEXT), message);
  ASSERT_TRUE(run.app().Press("OK"));
  EXPECT_EQ(run.app().WaitExit(), 2);
}

// From the start to the DIRS panel.
void ToDirs(SetlarkRun& run) {
  ASSERT_TRUE(run.started());
  Reach(run, IDC_WZ_TEXT, "Welcome to Setlark.");
  ASSERT_TRUE(run.app().Press("Install"));
  Reach(run, IDC_DIRS_DEST, "");
}

// Continue on DIRS, then the MAKEDIR question.
void ToMakeDirQuestion(SetlarkRun& run, const std::string& question) {
  ASSERT_TRUE(run.app().Press("Continue"));
  Reach(run, IDC_MD_TEXT, question);
}

TEST(Sequence, CancelOnTheWelcomeEndsWithNoTraceOnDisk) {
  SetlarkRun run(Sample(), Drives());
  ASSERT_TRUE(run.started());
  Reach(run, IDC_WZ_TEXT, "Welcome to Setlark.");
  EXPECT_EQ(run.PanelText(IDC_WZ_TEXT),
            "Welcome to Setlark.\r\rSetlark will guide you through installing Sample Editor, copying files, setting "
            "up options and installing the program in a Program Manager group of your choice.\r\rPressing 'Cancel' "
            "at any time will stop installation.");
  ASSERT_TRUE(run.app().Press("Cancel"));
  Reach(run, IDC_WZ_TEXT, "not properly set up");
  EXPECT_FALSE(run.Exists("D:\\APPS"));
  EndsWith(run, kNotSetUp);
}

TEST(Sequence, CancelOnTheDirectoriesEndsWithTheSetUpMessage) {
  SetlarkRun run(Sample(), Drives());
  ToDirs(run);
  EXPECT_EQ(run.PanelText(IDC_DIRS_SOURCE), "C:\\WINDOWS");
  EXPECT_EQ(run.PanelText(IDC_DIRS_DEST), "D:\\APPS\\EDIT");
  ASSERT_TRUE(run.app().Press("Cancel"));
  EndsWith(run, kNotSetUp);
}

// The host's close request (a signal) answers each panel as its Cancel
// would, and a message panel, which has only OK, as its OK: the run ends
// without a panel left waiting for a person.
TEST(Sequence, CloseRequestsEndTheRunFromAnyPanel) {
  SetlarkRun run(Sample(), Drives());
  ToDirs(run);
  auto closeRequest = [&] { run.app().Call([] { PostMessage(GetActiveWindow(), WM_SYSCOMMAND, SC_CLOSE, 0); }); };
  closeRequest();
  Reach(run, IDC_WZ_TEXT, "not properly set up");
  closeRequest();
  EXPECT_EQ(run.app().WaitExit(), 2);
}

TEST(Sequence, AMissingDestinationIsMadeAndTheSpaceShown) {
  SetlarkRun run(Sample("d:\\apps\\edit"), Drives(100));
  ToDirs(run);
  EXPECT_EQ(run.PanelText(IDC_DIRS_DEST), "D:\\APPS\\EDIT");  // upper-cased on the way in
  ToMakeDirQuestion(run, "does not exist");
  EXPECT_EQ(
      run.PanelText(IDC_MD_TEXT),
      "Your selected destination directory\rD:\\APPS\\EDIT\rdoes not exist.\r\rDo you want Setlark to create it?");
  ASSERT_TRUE(run.app().Press("Yes"));
  Reach(run, IDC_SP_RESULT, "enough disk space");
  EXPECT_TRUE(run.Exists("D:\\APPS\\EDIT"));
  EXPECT_EQ(run.PanelText(IDC_SP_REQLABEL), "Space required:");
  EXPECT_EQ(run.PanelText(IDC_SP_AVAILLABEL), "Space available:");
  EXPECT_TRUE(run.app().ScreenShows("Space available:"));  // on one line, as wide as its label
  EXPECT_EQ(run.PanelText(IDC_SP_REQUIRED), "51,200");     // 24 and 1 clusters of 2048 bytes
  EXPECT_EQ(run.PanelText(IDC_SP_AVAILABLE), "204,800");
  EXPECT_EQ(run.PanelText(IDC_SP_RESULT), "\rThere is enough disk space to install Sample Editor.");
  EXPECT_STREQ(run.app().Get([] { return InstallInfo; }).ProgramPath, "D:\\APPS\\EDIT\\SAMPLE.EXE");
  // Cancelling from the space check on ends with the other message.
  ASSERT_TRUE(run.app().Press("Cancel"));
  EndsWith(run, kNotComplete);
}

// A destination DOS could never make is refused at the panel with what is
// wrong, and the panel stays open with the text as typed; a good one then
// goes on.
TEST(Sequence, ADestinationDosCannotMakeKeepsThePanelOpen) {
  const struct Case {
    const char* typed;
    const char* message;
  } cases[] = {
      {"Q:\\APP", "Cannot find drive Q:"},
      {"D:\\TWO WORDS", "The directory\\rD:\\\\TWO WORDS\\rcannot be made: DOS does not allow a blank in a name."},
      {"D:\\HE*LO", "The directory\\rD:\\\\HE*LO\\rcannot be made: DOS does not allow \\\"*\\\" in a name."},
      {"D:/APPS/HELLO", "The directory\\rD:\\\\/APPS/HELLO\\rcannot be made: DOS does not allow \\\"/\\\" in a name."},
      {"D:\\WAYTOOLONGNAME\\HI",
       "The directory\\rD:\\\\WAYTOOLONGNAME\\\\HI\\rcannot be made: \\\"WAYTOOLONGNAME\\\" is not a DOS name"},
  };
  SetlarkRun run(Sample(), Drives());
  ToDirs(run);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ASSERT_TRUE(run.app().SetText(IDC_DIRS_DEST, c.typed));
    ASSERT_TRUE(run.app().Press("Continue"));
    ASSERT_TRUE(run.app().Wait("Setlark"));
    ASSERT_TRUE(run.app().Press("OK"));
    ASSERT_FALSE(run.Boxes().empty());
    EXPECT_EQ(run.Boxes().back().rfind(c.message, 0), 0u) << run.Boxes().back();
    Reach(run, IDC_DIRS_DEST, c.typed);
    EXPECT_EQ(run.PanelText(IDC_DIRS_DEST), c.typed);
  }
  EXPECT_EQ(run.Boxes().size(), std::size(cases));
  ASSERT_TRUE(run.app().SetText(IDC_DIRS_DEST, "D:\\HELLO"));
  ToMakeDirQuestion(run, "does not exist");
  EXPECT_STREQ(run.app().Get([] { return InstallInfo; }).DestDir, "D:\\HELLO");
}

// Once the space is enough, Continue has the focus and is the default:
// Enter goes on to the Program Manager question.
TEST(Sequence, EnterOnTheSpacePanelContinues) {
  SetlarkRun run(Sample(), Drives());
  ToDirs(run);
  ToMakeDirQuestion(run, "does not exist");
  ASSERT_TRUE(run.app().Press("Yes"));
  Reach(run, IDC_SP_RESULT, "enough disk space");
  ASSERT_TRUE(run.app().Key("Enter"));
  ASSERT_TRUE(run.app().WaitText("placed in Program Manager"));
}

TEST(Sequence, NoToTheDestinationGoesBackToTheDirectories) {
  SetlarkRun run(Sample("D:\\APPS"), [](w16::dos::MemoryFileSystem& fs) {
    Drives()(fs);
    fs.AddDirectory("D:\\APPS");
  });
  ToDirs(run);
  ToMakeDirQuestion(run, "already exists");
  EXPECT_EQ(run.PanelText(IDC_MD_TEXT),
            "Your selected destination directory\rD:\\APPS\ralready exists.\r\rDo you want Sample Editor to be "
            "installed in it?");
  ASSERT_TRUE(run.app().Press("No"));
  Reach(run, IDC_DIRS_DEST, "D:\\APPS");
  ASSERT_TRUE(run.app().SetText(IDC_DIRS_DEST, ".\\NEW"));
  ToMakeDirQuestion(run, "does not exist");
  ASSERT_TRUE(run.app().Press("No"));
  // Back once more to an existing directory: the earlier miss makes Yes
  // go through creation, which finds every level present.
  Reach(run, IDC_DIRS_DEST, "D:\\APPS\\NEW");
  ASSERT_TRUE(run.app().SetText(IDC_DIRS_DEST, ".."));
  ToMakeDirQuestion(run, "already exists");
  ASSERT_TRUE(run.app().Press("Yes"));
  Reach(run, IDC_SP_RESULT, "enough disk space");
  EXPECT_FALSE(run.Exists("D:\\APPS\\NEW"));
  EXPECT_EQ(run.app().Get([] { return DestMissing; }), 1);
}

TEST(Sequence, AnUnreachableSourceAsksWhetherToGoOn) {
  for (bool goOn : {true, false}) {
    SCOPED_TRACE(goOn ? "Yes" : "No");
    SetlarkRun run(Sample(), Drives());
    ToDirs(run);
    ASSERT_TRUE(run.app().SetText(IDC_DIRS_SOURCE, "A:"));
    ASSERT_TRUE(run.app().Press("Continue"));
    ASSERT_TRUE(run.app().Wait("Setlark"));
    ASSERT_TRUE(run.app().Press("Cancel"));
    Reach(run, IDC_WZ_TEXT, "unable to access the source");
    EXPECT_EQ(run.PanelText(IDC_WZ_TEXT),
              "Setlark is unable to access the source you have specified\rA:\\.\r\rDo you want to continue "
              "installing Sample Editor?");
    EXPECT_EQ(run.Boxes(), (std::vector<std::string>{"No disk in drive A:\\rInsert disk and try again. -> Cancel"}));
    if (goOn) {
      ASSERT_TRUE(run.app().Press("Yes"));
      Reach(run, IDC_DIRS_SOURCE, "A:\\");
      ASSERT_TRUE(run.app().Press("Cancel"));
      EndsWith(run, kNotSetUp);
    } else {
      // No ends the run at once, without a further message.
      ASSERT_TRUE(run.app().Press("No"));
      EXPECT_EQ(run.app().WaitExit(), 2);
    }
  }
}

TEST(Sequence, ADestinationThatCannotBeMadeEndsWithTheSetUpMessage) {
  SetlarkRun run(Sample(), Drives(100, true));
  ToDirs(run);
  ToMakeDirQuestion(run, "does not exist");
  ASSERT_TRUE(run.app().Press("Yes"));
  ASSERT_TRUE(run.app().Wait("Setlark"));
  ASSERT_TRUE(run.app().Press("Cancel"));
  Reach(run, IDC_MD_TEXT, "unable to create");
  EXPECT_EQ(run.PanelText(IDC_MD_TEXT),
            "Setlark is unable to create the destination directory\rD:\\APPS\\EDIT\ryou asked for.\r\rPlease correct "
            "the situation and run Setlark again to install your application.");
  EXPECT_EQ(run.Boxes(), (std::vector<std::string>{
                             "The disk in drive D: is write protected.\\rChange write-protect tab and try again. -> "
                             "Cancel"}));
  ASSERT_TRUE(run.app().Press("OK"));
  EndsWith(run, kNotSetUp);
}

TEST(Sequence, ShortSpaceOffersOnlyExit) {
  SetlarkRun run(Sample(), Drives(24));  // 25 clusters needed
  ToDirs(run);
  ToMakeDirQuestion(run, "does not exist");
  ASSERT_TRUE(run.app().Press("Yes"));
  Reach(run, IDC_SP_RESULT, "not enough space");
  EXPECT_EQ(run.PanelText(IDC_SP_RESULT),
            "There is not enough space to install Sample Editor.  Either delete some files to make room or choose "
            "another destination drive.  Either way, you must run Setlark again.");
  EXPECT_EQ(run.PanelText(IDOK), "Co&ntinue");
  EXPECT_FALSE(run.app().Get([] { return IsWindowEnabled(GetDlgItem(GetActiveWindow(), IDOK)); }));
  EXPECT_EQ(run.PanelText(IDCANCEL), "&Exit");
  ASSERT_TRUE(run.app().Press("Exit"));
  EndsWith(run, kNotComplete);
}

TEST(Sequence, TheBackdropShowsTheTitleOnceTheFileIsRead) {
  SetlarkRun run(Sample(), Drives());
  ASSERT_TRUE(run.started());
  ASSERT_TRUE(run.app().WaitText("Please wait."));
  EXPECT_TRUE(run.app().ScreenShows("INSTALLATION"));
  EXPECT_FALSE(run.app().ScreenShows("SAMPLE EDITOR INSTALLATION"));
  EXPECT_EQ(run.app().WindowText(run.app().Get([] { return MainWindow; })), "Setlark");
  Reach(run, IDC_WZ_TEXT, "Welcome to Setlark.");
  EXPECT_TRUE(run.app().ScreenShows("SAMPLE EDITOR INSTALLATION"));
  // In capitals (ScreenShows ignores case).
  bool upper = false;
  for (const w16::dump::TextRun& r : run.app().ScreenText())
    upper = upper || r.text.find("SAMPLE EDITOR INSTALLATION") != std::string::npos;
  EXPECT_TRUE(upper);
  // The backdrop covers the screen in dark red around its logo.
  EXPECT_EQ(run.app().Pixel(2, 2), RGB(128, 0, 0));
}

TEST(Sequence, AMonochromeScreenGetsTheWhiteBackdropAndTheTwoColourLogo) {
  SetlarkRun run(InfoFile{}, {}, [](w16::Options& o) { o.monochrome = true; });
  ASSERT_TRUE(run.started());
  ASSERT_TRUE(run.app().WaitText("Please wait."));
  EXPECT_EQ(run.app().Pixel(2, 2), RGB(255, 255, 255));
  // The logo's frame is black on a two-colour screen: 10 pixels inside its
  // top left corner, which lies 20 pixels above the centred position.
  EXPECT_EQ(run.app().Pixel((800 - 398) / 2 + 10, (600 - 322) / 2 - 20 + 10), RGB(0, 0, 0));
}

}  // namespace
