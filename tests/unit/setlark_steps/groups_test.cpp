// The Program Manager steps: the choice, the group list from the server,
// a new group's name and file, and the commands that make group and icon.
#include <dos.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/context.h"
#include "harness.h"
#include "setlark_ids.h"

using stepstest::Content;
using stepstest::StepsHost;
using tavrintest::ListItems;

namespace {

// PROGMAN.INI with three groups, in an order that is not alphabetical.
void UseGroups() {
  auto& fs = StepsHost::Fs();
  fs.AddFile("C:\\WINDOWS\\PROGMAN.INI",
             "[Groups]\r\nGroup1=C:\\WINDOWS\\MAIN.GRP\r\nGroup2=C:\\WINDOWS\\GAMES.GRP\r\n"
             "Group3=C:\\WINDOWS\\ACCESSOR.GRP\r\n");
  // Items=0 leaves each group empty, so the first icon added to one of them becomes Item1, the
  // section the later tests read.
  fs.AddFile("C:\\WINDOWS\\MAIN.GRP", "[Group]\r\nName=Main\r\nItems=0\r\n");
  fs.AddFile("C:\\WINDOWS\\GAMES.GRP", "[Group]\r\nName=Games\r\nItems=0\r\n");
  fs.AddFile("C:\\WINDOWS\\ACCESSOR.GRP", "[Group]\r\nName=Accessories\r\nItems=0\r\n");
  // Sets the new group's name to Sample Tools, which is none of the three above. Tests that want
  // other values must change InstallInfo after this call, or it overwrites them.
  stepstest::UseSampleInstall();
}

std::string Profile(const char* section, const char* key, const char* file) {
  char buf[256] = "";
  GetPrivateProfileString(section, key, "<none>", buf, sizeof buf, file);
  return buf;
}

TEST(ProgGroupStep, ChecksTheInformationFilesChoiceAndStoresTheOneClicked) {
  StepsHost host;
  host.Now([] {
    stepstest::UseSampleInstall();
    // Replaces the 203 that UseSampleInstall has just stored, so that the dialog opens with no
    // choice made.
    InstallInfo.PMoption = 0;
  });
  host.Run("ProgGroup", PROGGROUPDLGPROC);
  ASSERT_TRUE(host.app().WaitText("would you like an icon"));
  for (int id : {IDC_PG_NONE, IDC_PG_EXISTING, IDC_PG_NEW})
    EXPECT_EQ(host.app().Get([id] { return IsDlgButtonChecked(GetActiveWindow(), id); }), 0u) << id;
  ASSERT_TRUE(host.app().Press("Continue"));
  ASSERT_TRUE(host.WaitFinished());
  EXPECT_EQ(host.Result(), 1);
  // Continue is accepted without a choice and leaves the option at 0.
  EXPECT_EQ(host.app().Get([] { return (int)InstallInfo.PMoption; }), 0);

  // 202 must show up as the "existing group" button; clicking "new group" then has to clear that
  // button and store 203.
  host.Now([] { InstallInfo.PMoption = 202; });
  host.Run("ProgGroup", PROGGROUPDLGPROC);
  ASSERT_TRUE(host.app().WaitText("would you like an icon"));
  EXPECT_EQ(host.app().Get([] { return IsDlgButtonChecked(GetActiveWindow(), IDC_PG_EXISTING); }), 1u);
  ASSERT_TRUE(host.app().Check(IDC_PG_NEW, true));
  EXPECT_EQ(host.app().Get([] { return IsDlgButtonChecked(GetActiveWindow(), IDC_PG_EXISTING); }), 0u);
  ASSERT_TRUE(host.app().Press("Cancel"));
  ASSERT_TRUE(host.WaitFinished());
  EXPECT_EQ(host.Result(), 2);
  // The click itself stores the choice. Cancel ends the dialog with 2 but does not bring 202 back.
  EXPECT_EQ(host.app().Get([] { return (int)InstallInfo.PMoption; }), 203);
}

// Each of the information file's choices, the default (a new group)
// included, shows its button checked and only that one.
TEST(ProgGroupStep, ShowsEachChoiceChecked) {
  for (int choice : {IDC_PG_NONE, IDC_PG_EXISTING, IDC_PG_NEW}) {
    SCOPED_TRACE(choice);
    StepsHost host;
    host.Now([choice] {
      stepstest::UseSampleInstall();
      InstallInfo.PMoption = (BYTE)choice;
    });
    host.Run("ProgGroup", PROGGROUPDLGPROC);
    ASSERT_TRUE(host.app().WaitText("would you like an icon"));
    for (int id : {IDC_PG_NONE, IDC_PG_EXISTING, IDC_PG_NEW})
      EXPECT_EQ(host.app().Get([id] { return IsDlgButtonChecked(GetActiveWindow(), id); }), id == choice ? 1u : 0u)
          << id;
    ASSERT_TRUE(host.app().Press("Continue"));
    ASSERT_TRUE(host.WaitFinished());
    EXPECT_EQ(host.app().Get([] { return (int)InstallInfo.PMoption; }), choice);
  }
}

TEST(WhichGroupStep, ListsTheServersGroupsSortedAndTakesTheOneChosen) {
  StepsHost host;
  host.Now(UseGroups);
  host.Run("WhichGroup", WHICHGROUPDLGPROC);
  ASSERT_TRUE(host.app().WaitItem(IDC_WG_LIST, "Main"));
  ASSERT_TRUE(host.app().Advance(10));
  EXPECT_EQ(ListItems(host, IDC_WG_LIST), (std::vector<std::string>{"Accessories", "Games", "Main"}));
  EXPECT_EQ(host.app().Get([] { return (int)SendDlgItemMessage(GetActiveWindow(), IDC_WG_LIST, LB_GETCURSEL, 0, 0); }),
            0);
  ASSERT_TRUE(host.app().Select(IDC_WG_LIST, "Games"));
  ASSERT_TRUE(host.app().Press("Continue"));
  ASSERT_TRUE(host.WaitFinished());
  EXPECT_EQ(host.Result(), 1);
  EXPECT_EQ(host.app().Get([] { return std::string(InstallInfo.GroupName); }), "Games");

  // A double click acts as Continue.
  host.Run("WhichGroup", WHICHGROUPDLGPROC);
  ASSERT_TRUE(host.app().WaitItem(IDC_WG_LIST, "Main"));
  ASSERT_TRUE(host.app().DblClick(IDC_WG_LIST, "Main"));
  ASSERT_TRUE(host.WaitFinished());
  EXPECT_EQ(host.Result(), 1);
  EXPECT_EQ(host.app().Get([] { return std::string(InstallInfo.GroupName); }), "Main");
}

TEST(WhichGroupStep, WithoutProgramManagerSaysSoAndEndsWith2) {
  StepsHost host;
  host.Now([] {
    UseGroups();
    // Set before the dialog runs, so that its request for the groups finds no server to answer it.
    w16::Ctx().mutableOptions().noProgman = true;
  });
  host.Run("WhichGroup", WHICHGROUPDLGPROC);
  EXPECT_EQ(host.Answer("OK"),
            "Setlark is unable to communicate with Program Manager to set up the group you asked for.  "
            "You must complete the installation yourself - see your Windows documentation for details.");
  ASSERT_TRUE(host.WaitFinished());
  EXPECT_EQ(host.Result(), 2);
  // This caption includes the application's name, so the default caption of SetlarkBoxes would not
  // match it. One box means that the failure is reported once.
  EXPECT_EQ(host.SetlarkBoxes("Setlark of Sample Editor").size(), 1u);
  // The failed step leaves the name that UseSampleInstall stored.
  EXPECT_EQ(host.app().Get([] { return std::string(InstallInfo.GroupName); }), "Sample Tools");
}

TEST(NewGroupStep, TakesTheNameAndTheUpperCasedGroupFile) {
  StepsHost host;
  host.Now(UseGroups);
  host.Run("NewGroup", NEWGROUPDLGPROC);
  ASSERT_TRUE(host.app().WaitItem(IDC_NG_NAME, "Sample Tools"));
  EXPECT_EQ(tavrintest::ItemText(host, IDC_NG_PATH), "C:\\WINDOWS\\SAMPLE.GRP");
  ASSERT_TRUE(host.app().SetText(IDC_NG_NAME, "My Tools"));
  // Typed in lower case to show that only the path is converted: the name "My Tools" keeps its
  // mixed case.
  ASSERT_TRUE(host.app().SetText(IDC_NG_PATH, "c:\\windows\\mytools.grp"));
  ASSERT_TRUE(host.app().Press("Continue"));
  ASSERT_TRUE(host.WaitFinished());
  EXPECT_EQ(host.Result(), 1);
  host.Now([] {
    EXPECT_STREQ(InstallInfo.GroupName, "My Tools");
    EXPECT_STREQ(InstallInfo.GroupPath, "C:\\WINDOWS\\MYTOOLS.GRP");
  });
}

// A group file is a name ending in .GRP in the Windows directory, bare or
// with the directory: anything else is refused with a message saying what
// is wrong, and the panel stays open with the group unchanged.
TEST(NewGroupStep, RefusesAGroupFileOutsideTheWindowsDirectoryOrNotEndingInGrp) {
  const char* const kNotThere = "is not in the Windows directory C:\\WINDOWS.";
  const char* const kNoGroupFile = "cannot be a group file.";
  const struct {
    const char* typed;
    const char* refusal;  // null: taken
  } cases[] = {
      {"sample.grp", nullptr},
      {"C:\\Windows\\Tools.Grp", nullptr},
      {"", nullptr},  // Program Manager names the file
      {"C:\\NOTES.TXT", kNotThere},
      {"Z:\\ETC\\PASSWD", kNotThere},
      {"C:\\SAMPLE\\SAMPLE.GRP", kNotThere},
      {"C:\\WINDOWS\\SUB\\A.GRP", kNotThere},
      {"C:\\WINDOWS\\..\\SAMPLE.GRP", kNotThere},
      {"C:SAMPLE.GRP", kNotThere},
      {"C:\\WINDOWS\\SAMPLE.INI", kNoGroupFile},
      {"SAMPLE", kNoGroupFile},
      {"SAMPLEGRP.GRP", kNoGroupFile},
      {"*.GRP", kNoGroupFile},
  };
  StepsHost host;
  host.Now(UseGroups);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    host.Run("NewGroup", NEWGROUPDLGPROC);
    ASSERT_TRUE(host.app().WaitItem(IDC_NG_NAME, "Sample Tools"));
    ASSERT_TRUE(host.app().SetText(IDC_NG_NAME, "My Tools"));
    ASSERT_TRUE(host.app().SetText(IDC_NG_PATH, c.typed));
    ASSERT_TRUE(host.app().Press("Continue"));
    std::string upper = c.typed;
    AnsiUpper(upper.data());
    if (!c.refusal) {
      ASSERT_TRUE(host.WaitFinished());
      EXPECT_EQ(host.Result(), 1);
      EXPECT_EQ(host.app().Get([] { return std::string(InstallInfo.GroupPath); }), upper);
      EXPECT_EQ(host.app().Get([] { return std::string(InstallInfo.GroupName); }), "My Tools");
      host.Now(UseGroups);
      continue;
    }
    std::string text = host.Answer("OK");
    EXPECT_NE(text.find(stepstest::Logged(c.refusal)), std::string::npos) << text;
    EXPECT_NE(text.find(stepstest::Logged(upper)), std::string::npos) << text;
    // Still open, the field to correct selected, the group as it was.
    EXPECT_TRUE(host.app().WaitItem(IDC_NG_PATH, c.typed));
    EXPECT_EQ(host.app().Get([] { return GetDlgCtrlID(GetFocus()); }), IDC_NG_PATH);
    EXPECT_EQ(host.app().Get([] { return std::string(InstallInfo.GroupPath); }), "C:\\WINDOWS\\SAMPLE.GRP");
    EXPECT_EQ(host.app().Get([] { return std::string(InstallInfo.GroupName); }), "Sample Tools");
    ASSERT_TRUE(host.app().Press("Cancel"));
    ASSERT_TRUE(host.WaitFinished());
    EXPECT_EQ(host.Result(), 2);
  }
}

TEST(UpdatePMStep, CreatesTheGroupShowsItAndAddsTheIcon) {
  StepsHost host;
  host.Now(UseGroups);
  host.Run("UpdatePM", UPDATEPMDLGPROC);
  ASSERT_TRUE(host.WaitFinished());
  EXPECT_EQ(host.Result(), 1);
  host.Now([] {
    // Three groups are registered already, so the new one must be added as Group4 without
    // replacing an entry.
    EXPECT_EQ(Profile("Groups", "Group4", "C:\\WINDOWS\\PROGMAN.INI"), "C:\\WINDOWS\\SAMPLE.GRP");
    EXPECT_EQ(Profile("Group", "Name", "C:\\WINDOWS\\SAMPLE.GRP"), "Sample Tools");
    EXPECT_EQ(Profile("Item1", "Command", "C:\\WINDOWS\\SAMPLE.GRP"), "C:\\SAMPLE\\SAMPLE.EXE");
    EXPECT_EQ(Profile("Item1", "Caption", "C:\\WINDOWS\\SAMPLE.GRP"), "Sample Editor");
  });
  EXPECT_TRUE(host.SetlarkBoxes().empty());

  // An existing group chosen from the list gets the icon as well.
  host.Now([] { lstrcpy(InstallInfo.GroupName, "Games"); });
  host.Run("UpdatePM", UPDATEPMDLGPROC);
  ASSERT_TRUE(host.WaitFinished());
  EXPECT_EQ(host.Result(), 1);
  host.Now([] {
    EXPECT_EQ(Profile("Item1", "Command", "C:\\WINDOWS\\GAMES.GRP"), "C:\\SAMPLE\\SAMPLE.EXE");
    EXPECT_EQ(Profile("Groups", "Group5", "C:\\WINDOWS\\PROGMAN.INI"), "<none>");
  });
}

// The information file's group file, when no panel asked for it: a bare
// name means the Windows directory, whatever the current directory; one
// that the panel would refuse is not sent (the user is told), and Program
// Manager names the new group's file in the Windows directory.
TEST(UpdatePMStep, SendsTheGroupFileOnlyWhenItIsOneInTheWindowsDirectory) {
  const struct {
    const char* proposed;
    bool told;
    const char* groupFile;  // the new group's file
  } cases[] = {
      {"SAMPLE.GRP", false, "C:\\WINDOWS\\SAMPLE.GRP"},
      {"C:\\SAMPLE\\NOTES.TXT", true, "C:\\WINDOWS\\SAMPLETO.GRP"},
      {"-1", true, "C:\\WINDOWS\\SAMPLETO.GRP"},  // the key's default: no DefaultGroupPath
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.proposed);
    StepsHost host;
    host.Now([&] {
      UseGroups();
      lstrcpy(InstallInfo.GroupPath, c.proposed);
      StepsHost::Fs().AddFile("C:\\SAMPLE\\NOTES.TXT", "my notes\r\n");
      setdisk(2);
      _chdir("C:\\SAMPLE");
    });
    host.Run("UpdatePM", UPDATEPMDLGPROC);
    if (c.told) {
      std::string text = host.Answer("OK");
      EXPECT_NE(text.find(stepstest::Logged(std::string("The group file ") + c.proposed +
                                            " that the information file proposes")),
                std::string::npos)
          << text;
    }
    ASSERT_TRUE(host.WaitFinished());
    EXPECT_EQ(host.Result(), 1);
    EXPECT_EQ(host.SetlarkBoxes().size(), c.told ? 1u : 0u);
    host.Now([&] {
      EXPECT_EQ(Profile("Groups", "Group4", "C:\\WINDOWS\\PROGMAN.INI"), c.groupFile);
      EXPECT_EQ(Profile("Item1", "Command", c.groupFile), "C:\\SAMPLE\\SAMPLE.EXE");
      EXPECT_EQ(Content("C:\\SAMPLE\\NOTES.TXT"), "my notes\r\n");
      EXPECT_EQ(Content("C:\\SAMPLE\\SAMPLE.GRP"), "<missing>");
    });
  }
}

// A name or caption with the server's syntax characters stays one argument:
// it can neither cut the command short nor add one.
TEST(UpdatePMStep, NamesWithCommasParenthesesBracketsAndQuotesStayOneArgument) {
  StepsHost host;
  host.Now([] {
    UseGroups();
    // Without quoting, the first ")]" in this name would end the command and "[DeleteGroup(Main)"
    // would be read as a second one.
    lstrcpy(InstallInfo.GroupName, "Old, (A)][DeleteGroup(Main)");
    // The caption also holds quotes, the very character that delimits an argument, so these need
    // treatment of their own to arrive unchanged.
    lstrcpy(InstallInfo.GroupCaption, "Say \"hi\", then)");
  });
  host.Run("UpdatePM", UPDATEPMDLGPROC);
  ASSERT_TRUE(host.WaitFinished());
  EXPECT_EQ(host.Result(), 1);
  host.Now([] {
    EXPECT_EQ(Profile("Group", "Name", "C:\\WINDOWS\\SAMPLE.GRP"), "Old, (A)][DeleteGroup(Main)");
    EXPECT_EQ(Profile("Item1", "Caption", "C:\\WINDOWS\\SAMPLE.GRP"), "Say \"hi\", then)");
    EXPECT_EQ(Profile("Item1", "Command", "C:\\WINDOWS\\SAMPLE.GRP"), "C:\\SAMPLE\\SAMPLE.EXE");
    // Main is still registered, so the DeleteGroup text inside the name was not carried out.
    EXPECT_EQ(Profile("Groups", "Group1", "C:\\WINDOWS\\PROGMAN.INI"), "C:\\WINDOWS\\MAIN.GRP");
  });
}

// A name of one syntax character alone is quoted as well.
TEST(UpdatePMStep, ANameOfOneSyntaxCharacterStaysOneArgument) {
  for (const char* name : {")", "(", ",", "[", "]", "\""}) {
    SCOPED_TRACE(name);
    StepsHost host;
    host.Now([name] {
      UseGroups();
      lstrcpy(InstallInfo.GroupName, name);
      lstrcpy(InstallInfo.GroupCaption, name);
    });
    host.Run("UpdatePM", UPDATEPMDLGPROC);
    ASSERT_TRUE(host.WaitFinished());
    EXPECT_EQ(host.Result(), 1);
    host.Now([name] {
      EXPECT_EQ(Profile("Group", "Name", "C:\\WINDOWS\\SAMPLE.GRP"), name);
      EXPECT_EQ(Profile("Item1", "Caption", "C:\\WINDOWS\\SAMPLE.GRP"), name);
    });
  }
}

// Captions of 32 lengths in a row: whatever the command's length, its
// block holds it and its end (the sanitizers see a byte too few).
TEST(UpdatePMStep, CommandsOfEveryLengthArriveWhole) {
  for (size_t length = 1; length <= 32; ++length) {
    SCOPED_TRACE(length);
    const std::string caption(length, 'c');
    StepsHost host;
    host.Now([&] {
      UseGroups();
      lstrcpy(InstallInfo.GroupCaption, caption.c_str());
    });
    host.Run("UpdatePM", UPDATEPMDLGPROC);
    ASSERT_TRUE(host.WaitFinished());
    host.Now([&] { EXPECT_EQ(Profile("Item1", "Caption", "C:\\WINDOWS\\SAMPLE.GRP"), caption); });
  }
}

// A program path of 80 characters and a caption of 40 give an AddItem
// command longer than 128 bytes.
TEST(UpdatePMStep, TheLongestCommandArrivesWhole) {
  StepsHost host;
  // 3 characters for the drive and root, 64 for the directories and 13 for \APPLICAT.EXE make 80.
  // Each replace swaps one D for a backslash, so the length stays 64.
  const std::string path = "C:\\" + std::string(64, 'D').replace(8, 1, "\\").replace(17, 1, "\\") + "\\APPLICAT.EXE";
  ASSERT_EQ(path.size(), 80u);
  // Path and caption are 120 characters; "[AddItem(", the comma and ")]" add 12, which gives 132
  // even before any quotes.
  const std::string caption(40, 'c');
  host.Now([&] {
    UseGroups();
    // These two lines must follow UseGroups, which fills both fields with the sample's short
    // values.
    lstrcpy(InstallInfo.ProgramPath, path.c_str());
    lstrcpy(InstallInfo.GroupCaption, caption.c_str());
  });
  host.Run("UpdatePM", UPDATEPMDLGPROC);
  ASSERT_TRUE(host.WaitFinished());
  host.Now([&] {
    // Comparing the complete strings shows a cut at either end of the command: the path comes
    // first in it and the caption after it.
    EXPECT_EQ(Profile("Item1", "Command", "C:\\WINDOWS\\SAMPLE.GRP"), path);
    EXPECT_EQ(Profile("Item1", "Caption", "C:\\WINDOWS\\SAMPLE.GRP"), caption);
  });
}

TEST(UpdatePMStep, WithoutProgramManagerSaysSoAndLetsTheInstallationGoOn) {
  StepsHost host;
  host.Now([] {
    UseGroups();
    w16::Ctx().mutableOptions().noProgman = true;
  });
  host.Run("UpdatePM", UPDATEPMDLGPROC);
  EXPECT_NE(host.Answer("OK").find("unable to communicate with Program Manager"), std::string::npos);
  ASSERT_TRUE(host.WaitFinished());
  // Unlike the WhichGroup step, which ends with 2 here, this step reports the failure and still
  // returns 1.
  EXPECT_EQ(host.Result(), 1);
  // With no server to carry out the command, the group file must not appear; the step does not
  // write it by itself.
  host.Now([] { EXPECT_EQ(Content("C:\\WINDOWS\\SAMPLE.GRP"), "<missing>"); });
}

// A command that Program Manager refuses (here a new group's file that is
// Main's) is told to the user, and the step counts as failed: the
// installation goes on without the icon.
TEST(UpdatePMStep, ACommandProgramManagerRefusesIsToldAndTheStepFails) {
  StepsHost host;
  host.Now([] {
    UseGroups();
    lstrcpy(InstallInfo.GroupName, "My Tools");
    lstrcpy(InstallInfo.GroupPath, "MAIN.GRP");
  });
  host.Run("UpdatePM", UPDATEPMDLGPROC);
  EXPECT_EQ(host.Answer("OK"),
            "Program Manager did not set up the group My Tools with the icon for Sample Editor.  You must complete "
            "the installation yourself - see your Windows documentation for details.");
  ASSERT_TRUE(host.WaitFinished());
  EXPECT_EQ(host.Result(), 1);
  EXPECT_EQ(host.app().Get([] { return (int)StepFailed; }), 1);
  host.Now([] {
    EXPECT_EQ(Content("C:\\WINDOWS\\MAIN.GRP"), "[Group]\r\nName=Main\r\nItems=0\r\n");
    EXPECT_EQ(Profile("Groups", "Group4", "C:\\WINDOWS\\PROGMAN.INI"), "<none>");
  });
}

}  // namespace
