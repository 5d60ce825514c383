// The root directory dialog, on the memory file system and on real
// directories.
#include <gtest/gtest.h>

#include <dos.h>

#include <filesystem>

#include "harness.h"
#include "program_state.h"
#include "root_dirs.h"
#include "setup_ids.h"

using setuptest::ItemText;
using setuptest::ListItems;
using setuptest::SetupHost;
using Items = std::vector<std::string>;

namespace {

// Drives the root directory dialog, which lets the user browse directories and drives or type a
// root. The fixture sets up drives C and A in memory and a drive B that cannot be read, and Open
// starts the dialog on a given root. Tests act on the path edit and the two lists, then read the
// root and the changed flag from the shared request once the dialog has ended. Browsing must not
// move the program itself, so ExpectStartDir checks that the current directory is still StartDir.
// One test browses real host directories.
class RootDirsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host_.Now([] {
      auto& fs = SetupHost::Fs();
      fs.AddDirectory("C:\\DATA\\SUB1\\DEEP");
      fs.AddDirectory("C:\\DATA\\SUB2");
      fs.AddDrive('A', {});
      fs.AddDirectory("A:\\WORK\\INNER");
      // This sets the directory current on drive A without making A the current drive, so entering
      // A from the drive list should land in \WORK.
      ASSERT_EQ(_chdir("A:\\WORK"), 0);
      w16::dos::MemoryFileSystem::DriveConfig noDisk;
      noDisk.removable = true;
      // A removable drive without a disk is listed as a drive, but reading its directories fails.
      noDisk.diskPresent = false;
      fs.AddDrive('B', noDisk);
      lstrcpy(StartDir, "C:\\DATA");
      // StartDir and the real current directory have to agree from the start, as ExpectStartDir
      // compares the two later.
      ChangeDirectory();
    });
  }
  static void ChangeDirectory() { ASSERT_EQ(_chdir("C:\\DATA"), 0); }
  // Opens the dialog on `root` and lets its listing run.
  void Open(const char* root, WORD one = 1) {
    // Clears what the previous dialog left in the static request, above all root and changed.
    request_ = {};
    lstrcpy(request_.root, root);
    request_.directoryOne = one;
    host_.StartDialog("RootDirs", ROOTDIRSDLGPROC, &request_);
    ASSERT_TRUE(host_.app().Wait(one ? "Set Directory One" : "Set Directory Two"));
    // The lists are filled only after the dialog has appeared, so time is moved on before a test
    // reads them.
    ASSERT_TRUE(host_.app().Advance(50));
  }
  // The current drive and directory are StartDir's.
  void ExpectStartDir() {
    std::string current = host_.app().Get([] {
      char dir[64] = "";
      getcurdir(0, dir);
      return std::string(1, (char)('A' + getdisk())) + ":\\" + dir;
    });
    EXPECT_EQ(current, "C:\\DATA");
  }
  std::string SelectedDrive() {
    return host_.app().Get([] {
      char item[16] = "";
      HWND list = GetDlgItem(GetActiveWindow(), IDC_RD_DRIVES);
      LRESULT i = SendMessage(list, LB_GETCURSEL, 0, 0);
      // With nothing selected LB_GETCURSEL gives a negative value, and the function then returns
      // an empty string.
      if (i >= 0) SendMessage(list, LB_GETTEXT, (WPARAM)i, (LPARAM)item);
      return std::string(item);
    });
  }
  static RootDirsRequest request_;
  SetupHost host_;
};
RootDirsRequest RootDirsTest::request_;

TEST_F(RootDirsTest, OpensOnTheRootListingItAndLowerCasesItEvenOnCancel) {
  Open("C:\\DATA");
  EXPECT_EQ(ItemText(host_, IDC_RD_PATH), "c:\\data");
  EXPECT_EQ(ListItems(host_, IDC_RD_DIRS), (Items{"[..]", "[sub1]", "[sub2]"}));
  EXPECT_EQ(ListItems(host_, IDC_RD_DRIVES), (Items{"[-a-]", "[-b-]", "[-c-]"}));
  EXPECT_EQ(SelectedDrive(), "[-c-]");
  ExpectStartDir();
  ASSERT_TRUE(host_.app().Press("Cancel"));
  ASSERT_TRUE(host_.WaitFinished());
  EXPECT_EQ(host_.Result(), 2);
  // The lower-casing is done on the request itself at opening, so it remains after Cancel, but it
  // does not count as a change.
  EXPECT_STREQ(request_.root, "c:\\data");
  EXPECT_EQ(request_.changed, 0);
}

TEST_F(RootDirsTest, BrowsingUpAndDownAndAcrossDrives) {
  Open("c:\\data", 0);
  ASSERT_TRUE(host_.app().DblClick(IDC_RD_DIRS, "[sub1]"));
  EXPECT_EQ(ItemText(host_, IDC_RD_PATH), "c:\\data\\sub1");
  EXPECT_EQ(ListItems(host_, IDC_RD_DIRS), (Items{"[..]", "[deep]"}));
  ExpectStartDir();
  // The first step leads from sub1 to data, the second to the root, where the list has no [..]
  // entry.
  ASSERT_TRUE(host_.app().DblClick(IDC_RD_DIRS, "[..]"));
  ASSERT_TRUE(host_.app().DblClick(IDC_RD_DIRS, "[..]"));
  EXPECT_EQ(ItemText(host_, IDC_RD_PATH), "c:\\");
  EXPECT_EQ(ListItems(host_, IDC_RD_DIRS), (Items{"[data]", "[windows]"}));
  // A drive whose current directory is \WORK.
  ASSERT_TRUE(host_.app().DblClick(IDC_RD_DRIVES, "[-a-]"));
  // Entering a drive goes to its own current directory, not to its root.
  EXPECT_EQ(ItemText(host_, IDC_RD_PATH), "a:\\work");
  EXPECT_EQ(ListItems(host_, IDC_RD_DIRS), (Items{"[..]", "[inner]"}));
  // A drive that cannot be read: its root, and no directories.
  ASSERT_TRUE(host_.app().DblClick(IDC_RD_DRIVES, "[-b-]"));
  EXPECT_EQ(ItemText(host_, IDC_RD_PATH), "b:\\");
  EXPECT_TRUE(ListItems(host_, IDC_RD_DIRS).empty());
  ExpectStartDir();
  // OK takes what the edit shows.
  ASSERT_TRUE(host_.app().DblClick(IDC_RD_DRIVES, "[-a-]"));
  ASSERT_TRUE(host_.app().Press("OK"));
  ASSERT_TRUE(host_.WaitFinished());
  EXPECT_EQ(host_.Result(), 1);
  EXPECT_STREQ(request_.root, "a:\\work");
  EXPECT_EQ(request_.changed, 1);
}

TEST_F(RootDirsTest, ARootThatCannotBeListedListsTheDrivesOfTheProgramDirectory) {
  Open("B:\\");
  EXPECT_EQ(ItemText(host_, IDC_RD_PATH), "b:\\");
  EXPECT_TRUE(ListItems(host_, IDC_RD_DIRS).empty());
  // The drives are still listed although B itself could not be.
  EXPECT_EQ(ListItems(host_, IDC_RD_DRIVES), (Items{"[-a-]", "[-b-]", "[-c-]"}));
  EXPECT_EQ(SelectedDrive(), "[-b-]");
  ExpectStartDir();
  ASSERT_TRUE(host_.app().Press("OK"));
  ASSERT_TRUE(host_.WaitFinished());
  EXPECT_EQ(host_.Result(), 1);
  EXPECT_EQ(request_.changed, 0);
}

TEST_F(RootDirsTest, EnterInAListEntersItAndElsewhereIsOK) {
  Open("c:\\data");
  ASSERT_TRUE(host_.app().Select(IDC_RD_DIRS, "[sub2]"));
  // Enter acts on the selected entry while a list has the focus, so the dialog stays open here.
  ASSERT_TRUE(host_.app().Key("Enter"));
  EXPECT_EQ(ItemText(host_, IDC_RD_PATH), "c:\\data\\sub2");
  ASSERT_TRUE(host_.app().Select(IDC_RD_DRIVES, "[-a-]"));
  ASSERT_TRUE(host_.app().Key("Enter"));
  EXPECT_EQ(ItemText(host_, IDC_RD_PATH), "a:\\work");
  EXPECT_EQ(host_.Result(), -100);  // still open
  // With the focus back in the path edit, Enter means OK and ends the dialog.
  host_.Now([] { SetFocus(GetDlgItem(GetActiveWindow(), IDC_RD_PATH)); });
  ASSERT_TRUE(host_.app().Key("Enter"));
  ASSERT_TRUE(host_.WaitFinished());
  EXPECT_EQ(host_.Result(), 1);
  EXPECT_STREQ(request_.root, "a:\\work");
}

struct TypedCase {
  std::string typed;
  const char* message;  // empty: accepted
  const char* root;     // what OK hands back
  WORD changed;
};

TEST_F(RootDirsTest, ATypedRootIsCheckedForItsFormOnly) {
  // Only the form counts: d:\new\dir is accepted although the fixture has no drive D. The last two
  // rows sit at the limit, where 3 + 63 = 66 characters are refused and 3 + 62 = 65 are accepted.
  const TypedCase cases[] = {
      {"d:\\new\\dir", "", "d:\\new\\dir", 1},
      {"C:\\DATA", "", "c:\\data", 0},
      {"data", "The directory is wrongly formatted.", "", 0},
      {"c:data", "The directory is wrongly formatted.", "", 0},
      {"c:\\a\\\\b", "The directory is wrongly formatted.", "", 0},
      {"c:", "No directory name entered.", "", 0},
      {"c:\\my data", "There is an invalid character\rin the directory name.", "", 0},
      // Longer than a root holds: refused, not cut.
      {"c:\\" + std::string(63, 'x'), "The directory is wrongly formatted.", "", 0},
      {"c:\\" + std::string(62, 'x'), "", "", 1},
  };
  for (const TypedCase& c : cases) {
    SCOPED_TRACE(c.typed);
    // Both outcomes below end the dialog, so each case opens its own.
    Open("c:\\data");
    ASSERT_TRUE(host_.app().SetText(IDC_RD_PATH, c.typed));
    ASSERT_TRUE(host_.app().Press("OK"));
    if (*c.message) {
      host_.Answer(c.message, "OK");
      // The edit shows the dialog's directory again; the dialog stays.
      EXPECT_EQ(ItemText(host_, IDC_RD_PATH), "c:\\data");
      // A refusal leaves the dialog open, and it must be closed before the next case can start.
      ASSERT_TRUE(host_.app().Press("Cancel"));
      ASSERT_TRUE(host_.WaitFinished());
      EXPECT_EQ(host_.Result(), 2);
      continue;
    }
    ASSERT_TRUE(host_.WaitFinished());
    EXPECT_EQ(host_.Result(), 1);
    // An accepted case with an empty root expects the typed text itself, which spares spelling out
    // the 65 characters.
    std::string expected = *c.root ? c.root : c.typed;
    EXPECT_EQ(std::string(request_.root), expected);
    EXPECT_EQ(request_.changed, c.changed);
    ExpectStartDir();
  }
}

TEST(RootDirsHostTest, BrowsesRealDirectories) {
  w16test::TempDir dir;
  std::filesystem::create_directories(dir.path() + "/ALPHA/BETA");
  std::filesystem::create_directories(dir.path() + "/GAMMA");
  SetupHost host(false, {{'D', dir.path()}});
  static RootDirsRequest request;
  request = {};
  lstrcpy(request.root, "D:\\");
  request.directoryOne = 1;
  // A directory other than those browsed, so that the check at the end can tell them apart.
  host.Now([] { lstrcpy(StartDir, "D:\\GAMMA"); });
  host.StartDialog("RootDirs", ROOTDIRSDLGPROC, &request);
  ASSERT_TRUE(host.app().Wait("Set Directory One"));
  ASSERT_TRUE(host.app().Advance(50));
  EXPECT_EQ(ListItems(host, IDC_RD_DIRS), (Items{"[alpha]", "[gamma]"}));
  ASSERT_TRUE(host.app().DblClick(IDC_RD_DIRS, "[alpha]"));
  ASSERT_TRUE(host.app().DblClick(IDC_RD_DIRS, "[beta]"));
  EXPECT_EQ(ItemText(host, IDC_RD_PATH), "d:\\alpha\\beta");
  ASSERT_TRUE(host.app().Press("OK"));
  ASSERT_TRUE(host.WaitFinished());
  EXPECT_EQ(host.Result(), 1);
  EXPECT_STREQ(request.root, "d:\\alpha\\beta");
  EXPECT_EQ(request.changed, 1);
  // Listing left StartDir current.
  EXPECT_EQ(host.app().Get([] {
    char d[64] = "";
    getcurdir(0, d);
    return std::string(d);
  }),
            "GAMMA");
}

// The dialog's default id is its hidden button 1 (Enter in the path
// field): while the focus is on no push button, OK keeps the default look;
// a focused push button takes it, and gives it back when the focus leaves.
TEST_F(RootDirsTest, OkShowsAsTheDefaultWhileTheFocusIsOnNoPushButton) {
  Open("C:\\DATA");
  auto defaults = [this] {
    return host_.app().Get([] {
      std::vector<int> ids;
      // Starts at the first child in window order and visits every sibling, so that two buttons
      // with the default look at once would both be reported.
      for (HWND c = GetWindow(GetWindow(GetActiveWindow(), GW_CHILD), GW_HWNDFIRST); c; c = GetWindow(c, GW_HWNDNEXT)) {
        // A button answers WM_GETDLGCODE with DLGC_DEFPUSHBUTTON while it has the default style.
        // Hidden controls are left out, because the hidden button 1 would otherwise be counted.
        if (IsWindowVisible(c) && (SendMessage(c, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON))
          ids.push_back(GetDlgCtrlID(c));
      }
      return ids;
    });
  };
  auto focused = [this] { return host_.app().Get([] { return GetDlgCtrlID(GetFocus()); }); };
  struct Step {
    const char* key;
    int focus;
    std::vector<int> defaults;
  } steps[] = {
      {nullptr, IDC_RD_PATH, {IDC_RD_OK}}, {"Tab", IDC_RD_DIRS, {IDC_RD_OK}},
      {"Tab", IDC_RD_DRIVES, {IDC_RD_OK}}, {"Tab", IDC_RD_OK, {IDC_RD_OK}},
      {"Tab", IDCANCEL, {IDCANCEL}},       {"Tab", IDC_RD_HELP, {IDC_RD_HELP}},
      {"Tab", IDC_RD_PATH, {IDC_RD_OK}},   {"Shift+Tab", IDC_RD_HELP, {IDC_RD_HELP}},
      {"Shift+Tab", IDCANCEL, {IDCANCEL}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.key ? s.key : "opened");
    // The first row has no key and checks the state in which the dialog opens.
    if (s.key) {
      ASSERT_TRUE(host_.app().Key(s.key));
    }
    EXPECT_EQ(focused(), s.focus);
    EXPECT_EQ(defaults(), s.defaults);
  }
  ASSERT_TRUE(host_.app().Press("Cancel"));
  ASSERT_TRUE(host_.WaitFinished());
}

}  // namespace
