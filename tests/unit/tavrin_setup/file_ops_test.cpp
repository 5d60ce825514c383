// The script file dialog, ScriptFileExists and ConfirmOverwrite.
#include <gtest/gtest.h>

#include <dos.h>

#include "file_ops.h"
#include "harness.h"
#include "paths.h"
#include "program_state.h"
#include "setup_ids.h"

using setuptest::ItemText;
using setuptest::ListItems;
using setuptest::SetupHost;
using Items = std::vector<std::string>;

namespace {

// Drives the script file dialog, and checks ScriptFileExists and ConfirmOverwrite. The fixture
// builds a small drive C in memory, and Open fills a request and starts the dialog on it; tests
// then act on the controls and read the lists, the edit and the directory line. After the dialog
// has ended, the request holds the chosen path in lower case and the directory in upper case. The
// current directory is expected to be StartDir again, however far the user browsed. The last test
// repeats the main path on a real host directory.
std::string CurrentDir(SetupHost& host) {
  return host.app().Get([] {
    char dir[64] = "";
    // Drive 0 means the current one, and the text comes back without drive or leading backslash.
    // Both are put in front below: getdisk counts from 0 for A, so 2 with an empty text gives C:\.
    getcurdir(0, dir);
    return std::string(1, (char)('A' + getdisk())) + ":\\" + dir;
  });
}

class FileOpsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host_.Now([] {
      auto& fs = SetupHost::Fs();
      fs.AddFile("C:\\DATA\\WORK.TDS", "w");
      fs.AddFile("C:\\DATA\\OTHER.TDS", "o");
      fs.AddFile("C:\\DATA\\NOTE.TXT", "n");
      // No list expected in these tests holds this file, not even the one for *.*, which shows
      // that listing goes by the attribute as well as by the name.
      fs.AddFile("C:\\DATA\\PLAIN.TDS", "p", w16::dos::PackDate(1995, 1, 1), 0, 0);  // no archive bit
      fs.AddFile("C:\\DATA\\SUB\\IN.TDS", "i");
      lstrcpy(StartDir, "C:\\");
    });
  }
  void Open(const char* directory) {
    // The request is static and shared by the tests, so it is cleared before each dialog.
    request_ = {};
    lstrcpy(request_.caption, "Load Script File");
    lstrcpy(request_.filter, "*.TDS");
    request_.helpContext = 1;
    lstrcpy(request_.directory, directory);
    host_.StartDialog("FileOps", FILEOPSDLGPROC, &request_);
    ASSERT_TRUE(host_.app().Wait("Load Script File"));
  }
  // Types `text` into the edit and moves the focus on, as the user does.
  void TypeAndLeave(const std::string& text) {
    // Tab only makes the edit lose the focus if the edit has it, and losing it is what makes the
    // dialog look at the text.
    host_.Now([] { SetFocus(GetDlgItem(GetActiveWindow(), IDC_FO_NAME)); });
    ASSERT_TRUE(host_.app().SetText(IDC_FO_NAME, text));
    ASSERT_TRUE(host_.app().Key("Tab"));
  }
  static FileOpsRequest request_;
  SetupHost host_;
};
FileOpsRequest FileOpsTest::request_;

TEST_F(FileOpsTest, ListsTheDirectoryAndNarrowsToTheChosenFile) {
  Open("C:\\DATA");
  // NOTE.TXT is kept out by the filter.
  EXPECT_EQ(ListItems(host_, IDC_FO_FILES), (Items{"other.tds", "work.tds"}));
  EXPECT_EQ(ListItems(host_, IDC_FO_DIRS), (Items{"[-c-]", "[..]", "[sub]"}));
  EXPECT_EQ(ItemText(host_, IDC_FO_DIR), "c:\\data");
  EXPECT_EQ(ItemText(host_, IDC_FO_NAME), "*.TDS");
  // A single click narrows the list to the file and puts it in the edit.
  ASSERT_TRUE(host_.app().Select(IDC_FO_FILES, "work.tds"));
  EXPECT_EQ(ListItems(host_, IDC_FO_FILES), (Items{"work.tds"}));
  EXPECT_EQ(ItemText(host_, IDC_FO_NAME), "work.tds");
  // A double-click ends the dialog as OK does.
  ASSERT_TRUE(host_.app().DblClick(IDC_FO_FILES, "work.tds"));
  ASSERT_TRUE(host_.WaitFinished());
  EXPECT_EQ(host_.Result(), 1);
  EXPECT_STREQ(request_.path, "c:\\data\\work.tds");
  // Only the path is lower-cased; the directory comes back in upper case.
  EXPECT_STREQ(request_.directory, "C:\\DATA");
  // The dialog listed C:\DATA but StartDir is C:\, so this shows that the current directory was
  // put back.
  EXPECT_EQ(CurrentDir(host_), "C:\\");
}

TEST_F(FileOpsTest, TypingADirectoryAndLeavingTheEditListsIt) {
  Open("C:\\DATA");
  // The closing backslash marks the text as a directory. It is taken relative to the one listed,
  // and the filter then returns to the edit.
  TypeAndLeave("SUB\\");
  EXPECT_EQ(ListItems(host_, IDC_FO_FILES), (Items{"in.tds"}));
  EXPECT_EQ(ItemText(host_, IDC_FO_DIR), "c:\\data\\sub");
  EXPECT_EQ(ItemText(host_, IDC_FO_NAME), "*.TDS");
  // A text that is no directory is not listed when the focus leaves.
  TypeAndLeave("WORK.TDS");
  EXPECT_EQ(ListItems(host_, IDC_FO_FILES), (Items{"in.tds"}));
  ASSERT_TRUE(host_.app().Press("OK"));
  ASSERT_TRUE(host_.WaitFinished());
  EXPECT_EQ(host_.Result(), 1);
  // The name is joined to the directory now listed. SUB has no WORK.TDS, so OK does not require
  // the file to exist.
  EXPECT_STREQ(request_.path, "c:\\data\\sub\\work.tds");
  EXPECT_STREQ(request_.directory, "C:\\DATA\\SUB");
}

TEST_F(FileOpsTest, TheDirectoriesListShowsAndEntersADirectory) {
  Open("C:\\DATA");
  ASSERT_TRUE(host_.app().Select(IDC_FO_DIRS, "[sub]"));
  // A single selection only writes the directory and the filter into the edit; the double-click
  // below is what lists it.
  EXPECT_EQ(ItemText(host_, IDC_FO_NAME), "sub\\*.TDS");
  EXPECT_EQ(ItemText(host_, IDC_FO_DIR), "c:\\data");  // nothing listed yet
  ASSERT_TRUE(host_.app().DblClick(IDC_FO_DIRS, "[sub]"));
  EXPECT_EQ(ItemText(host_, IDC_FO_DIR), "c:\\data\\sub");
  EXPECT_EQ(ListItems(host_, IDC_FO_FILES), (Items{"in.tds"}));
  ASSERT_TRUE(host_.app().DblClick(IDC_FO_DIRS, "[..]"));
  EXPECT_EQ(ItemText(host_, IDC_FO_DIR), "c:\\data");
  ASSERT_TRUE(host_.app().Press("Cancel"));
  ASSERT_TRUE(host_.WaitFinished());
  // This dialog reports Cancel as 2, not 0.
  EXPECT_EQ(host_.Result(), 2);
}

// A directory too long for its line loses leading directories, not its
// end, and what is left fits the line.
TEST_F(FileOpsTest, ALongDirectoryIsShortenedToItsLine) {
  host_.Now([] { SetupHost::Fs().AddFile("C:\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DEEP.TDS", "d"); });
  Open("C:\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC");
  EXPECT_EQ(ListItems(host_, IDC_FO_FILES), (Items{"deep.tds"}));
  std::string shown = ItemText(host_, IDC_FO_DIR);
  EXPECT_EQ(shown.rfind("c:\\...\\", 0), 0u) << shown;
  // The last nine characters are a backslash and the eight of the final directory, which must
  // survive whole.
  EXPECT_EQ(shown.substr(shown.size() - 9), "\\cccccccc") << shown;
  int fits = host_.app().Get([shown] {
    HWND label = GetDlgItem(GetActiveWindow(), IDC_FO_DIR);
    HDC hdc = GetDC(label);
    // A fresh device context has the system font, so the label's own font is selected first;
    // otherwise the width would be that of another typeface.
    SelectObject(hdc, (HFONT)SendMessage(label, WM_GETFONT, 0, 0));
    RECT r;
    GetClientRect(label, &r);
    // The low word of the extent is the text's width. A client rectangle starts at 0, so right is
    // the label's width, and a negative difference means the text runs over.
    int spare = r.right - LOWORD(GetTextExtent(hdc, shown.c_str(), (int)shown.size()));
    ReleaseDC(label, hdc);
    return spare;
  });
  EXPECT_GE(fits, 0);
  // Two steps up lead from CCCCCCCC through BBBBBBBB to AAAAAAAA.
  ASSERT_TRUE(host_.app().DblClick(IDC_FO_DIRS, "[..]"));
  ASSERT_TRUE(host_.app().DblClick(IDC_FO_DIRS, "[..]"));
  EXPECT_EQ(ItemText(host_, IDC_FO_DIR), "c:\\aaaaaaaa");  // one that fits stays whole
  ASSERT_TRUE(host_.app().Press("Cancel"));
  ASSERT_TRUE(host_.WaitFinished());
}

TEST_F(FileOpsTest, AFilePatternOnOKIsListedAndTheDialogStays) {
  Open("C:\\DATA");
  // With wildcards OK lists instead of closing, and the pattern stays in the edit.
  ASSERT_TRUE(host_.app().SetText(IDC_FO_NAME, "*.*"));
  ASSERT_TRUE(host_.app().Press("OK"));
  EXPECT_EQ(ListItems(host_, IDC_FO_FILES), (Items{"note.txt", "other.tds", "work.tds"}));
  EXPECT_EQ(ItemText(host_, IDC_FO_NAME), "*.*");
  // Fourteen characters without wildcards are a file pattern too.
  ASSERT_TRUE(host_.app().SetText(IDC_FO_NAME, "ABCDEFGHIJ.TXT"));
  ASSERT_TRUE(host_.app().Press("OK"));
  // The text was taken as a pattern that matches no file, so the list is empty and no message
  // appears.
  EXPECT_TRUE(ListItems(host_, IDC_FO_FILES).empty());
  EXPECT_EQ(ItemText(host_, IDC_FO_NAME), "ABCDEFGHIJ.TXT");
  // Thirteen are a name, and checked.
  ASSERT_TRUE(host_.app().SetText(IDC_FO_NAME, "abcdefghi.txt"));
  ASSERT_TRUE(host_.app().Press("OK"));
  // "abcdefghi" has nine characters where a first part may have eight. The message shows the name
  // in upper case, but the edit keeps it as typed.
  host_.Answer("The first part of the filename\rABCDEFGHI.TXT is too long.", "OK");
  EXPECT_EQ(ItemText(host_, IDC_FO_NAME), "abcdefghi.txt");
  // -100 is what Result gives while a dialog is still open.
  EXPECT_EQ(host_.Result(), -100);
  ASSERT_TRUE(host_.app().SetText(IDC_FO_NAME, "New.tds"));
  ASSERT_TRUE(host_.app().Press("OK"));
  ASSERT_TRUE(host_.WaitFinished());
  EXPECT_EQ(host_.Result(), 1);
  EXPECT_STREQ(request_.path, "c:\\data\\new.tds");
}

TEST_F(FileOpsTest, ATextTooLongForThePathIsRefusedNotCut) {
  Open("C:\\DATA");
  // With the filter appended it would not fit the working path.
  std::string dir(76, 'd');
  ASSERT_TRUE(host_.app().SetText(IDC_FO_NAME, dir + "\\"));
  ASSERT_TRUE(host_.app().Press("OK"));
  std::string box = host_.AnswerAny("OK");
  EXPECT_EQ(box.rfind("The filename ", 0), 0u) << box;
  EXPECT_NE(box.find(" is too long."), std::string::npos) << box;
  // Longer than the edit may hold.
  ASSERT_TRUE(host_.app().SetText(IDC_FO_NAME, std::string(90, 'e')));
  ASSERT_TRUE(host_.app().Press("OK"));
  box = host_.AnswerAny("OK");
  EXPECT_EQ(box.rfind("The filename ", 0), 0u) << box;
  EXPECT_EQ(host_.Result(), -100);
  // The refused texts left the listing as it was.
  EXPECT_EQ(ListItems(host_, IDC_FO_FILES), (Items{"other.tds", "work.tds"}));
  ASSERT_TRUE(host_.app().Press("Cancel"));
  ASSERT_TRUE(host_.WaitFinished());
}

TEST_F(FileOpsTest, ScriptFileExistsAndTheOverwriteQuestion) {
  host_.Now([] {
    EXPECT_EQ(ScriptFileExists("C:\\DATA\\WORK.TDS"), 1);
    EXPECT_EQ(ScriptFileExists("c:\\data\\work.tds"), 1);
    EXPECT_EQ(ScriptFileExists("C:\\DATA\\NONE.TDS"), 0);
    // A missing directory gives the same 0 as a missing file.
    EXPECT_EQ(ScriptFileExists("C:\\NODIR\\WORK.TDS"), 0);
  });
  // A path too wide for the box is shown shortened and upper-cased; the
  // caller's path stays as it was.
  static char path[80];
  lstrcpy(path, "c:\\data\\a rather long directory\\another level\\and another one\\work.tds");
  HWND owner = host_.window();
  // Builds the text the question should show, on a copy because both calls change it in place.
  // Shortening comes before upper-casing: capitals have other widths, so the reverse order could
  // cut the path elsewhere.
  std::string shown = host_.app().Get([owner] {
    char p[80];
    lstrcpy(p, path);
    HDC dc = GetDC(owner);
    FitPathToWidth(dc, 200, p);
    ReleaseDC(owner, dc);
    AnsiUpper(p);
    return std::string(p);
  });
  // Without this a path that happened to fit would pass and leave the shortening untested.
  ASSERT_NE(shown.find("\\...\\"), std::string::npos);
  for (const char* button : {"Yes", "No"}) {
    static int answer;
    // 0 is neither IDYES nor IDNO, so a call that gave no answer would show.
    answer = 0;
    host_.Start([owner] { answer = ConfirmOverwrite(owner, path); });
    host_.Answer("The script file\r" + shown + "\ralready exists: overwrite?", button);
    ASSERT_TRUE(host_.WaitFinished());
    EXPECT_EQ(answer, std::string(button) == "Yes" ? IDYES : IDNO);
    EXPECT_STREQ(path, "c:\\data\\a rather long directory\\another level\\and another one\\work.tds");
  }
}

TEST(FileOpsHostTest, ChoosesAFileInARealDirectory) {
  w16test::TempDir dir;
  w16test::WriteHostFile(dir.path() + "/SCRIPTS/ONE.TDS", "[Tavrin]\r\n");
  w16test::WriteHostFile(dir.path() + "/SCRIPTS/TWO.TDS", "[Tavrin]\r\n");
  w16test::WriteHostFile(dir.path() + "/SCRIPTS/README.TXT", "x");
  // The temporary directory becomes drive D, in place of the memory file system.
  SetupHost host(false, {{'D', dir.path()}});
  static FileOpsRequest request;
  request = {};
  lstrcpy(request.caption, "Save Script File As");
  lstrcpy(request.filter, "*.TDS");
  lstrcpy(request.directory, "D:\\");
  host.Now([] { lstrcpy(StartDir, "D:\\"); });
  host.StartDialog("FileOps", FILEOPSDLGPROC, &request);
  ASSERT_TRUE(host.app().Wait("Save Script File As"));
  // The root of D holds only the SCRIPTS directory, so no file is listed until it is entered.
  EXPECT_TRUE(ListItems(host, IDC_FO_FILES).empty());
  ASSERT_TRUE(host.app().DblClick(IDC_FO_DIRS, "[scripts]"));
  EXPECT_EQ(ListItems(host, IDC_FO_FILES), (Items{"one.tds", "two.tds"}));
  // The file does not exist yet, which a dialog for saving has to accept.
  ASSERT_TRUE(host.app().SetText(IDC_FO_NAME, "THREE.TDS"));
  ASSERT_TRUE(host.app().Press("OK"));
  ASSERT_TRUE(host.WaitFinished());
  EXPECT_EQ(host.Result(), 1);
  EXPECT_STREQ(request.path, "d:\\scripts\\three.tds");
  EXPECT_EQ(CurrentDir(host), "D:\\");
}

}  // namespace
