// A dialog with the layer's edit and list-box controls: typed letters go to
// the edit rather than to mnemonics, tabbing into the edit selects its
// text, and DlgDirList fills a real sorted list box.
#include <algorithm>
#include <cstring>

#include "dialog_fixture.h"
#include "dos/memory_fs.h"
#include "dos/services.h"

namespace dlgtest {
namespace {

std::string EditText(w16test::App& app) {
  return app.Get([] {
    char buf[64] = "";
    GetDlgItemText(P().dialog, kFolderEdit, buf, sizeof buf);
    return std::string(buf);
  });
}

TEST_F(DialogTest, EditTakesLettersAltStillReachesMnemonics) {
  ASSERT_TRUE(Open(kForm));
  EXPECT_EQ(FocusId(), kFolderEdit);
  // "o" and "c" are the buttons' mnemonics, but the edit wants characters.
  app_.Type("docs");
  EXPECT_EQ(EditText(app_), "docs");
  for (const Command& c : Commands()) EXPECT_EQ(c.id, kFolderEdit);  // only the edit's own notifications
  // Tab away and back: the edit's whole text is selected.
  app_.Key("Tab");
  EXPECT_EQ(FocusId(), kFolderList);
  app_.Key("Shift+Tab");
  EXPECT_EQ(FocusId(), kFolderEdit);
  EXPECT_EQ(app_.Get([] { return (long)SendDlgItemMessage(P().dialog, kFolderEdit, EM_GETSEL, 0, 0); }),
            (long)MAKELONG(0, 4));
  // The label's mnemonic with Alt gives the edit the focus.
  app_.Key("Tab");
  app_.Key("Alt+F");
  EXPECT_EQ(FocusId(), kFolderEdit);
  // Enter in a single-line edit presses the default button.
  app_.Key("Enter");
  EXPECT_EQ(Result(), 1000 + IDOK);
}

TEST_F(DialogTest, DirListIntoASortedListBox) {
  app_.Call([] {
    w16::dos::MemoryFileSystem* fs = w16::dos::MemoryFs();
    fs->AddFile("C:\\WORK\\B.TXT", "x");
    fs->AddFile("C:\\WORK\\A.TXT", "x");
    fs->AddDirectory("C:\\WORK\\ZED");
    fs->AddDirectory("C:\\WORK\\ALPHA");
  });
  ASSERT_TRUE(Open(kForm));
  std::vector<std::string> items = app_.Get([] {
    char spec[80] = "C:\\WORK\\*.TXT";
    std::vector<std::string> out;
    if (!DlgDirList(P().dialog, spec, kFolderList, kFolderShown, DDL_READWRITE | DDL_DIRECTORY)) return out;
    HWND list = GetDlgItem(P().dialog, kFolderList);
    int n = (int)SendMessage(list, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < n; ++i) {
      char item[32];
      SendMessage(list, LB_GETTEXT, (WPARAM)i, (LPARAM)item);
      out.push_back(item);
    }
    return out;
  });
  // Every item is there; the list box has put them in its own order.
  std::vector<std::string> sorted = items;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<std::string>{"[..]", "[alpha]", "[zed]", "a.txt", "b.txt"}));
  EXPECT_EQ(app_.Get([] {
    char buf[40];
    GetDlgItemText(P().dialog, kFolderShown, buf, sizeof buf);
    return std::string(buf);
  }),
            "c:\\work");
  // Selecting "[zed]" and asking for it gives the directory.
  auto picked = app_.Get([] {
    HWND list = GetDlgItem(P().dialog, kFolderList);
    SendMessage(list, LB_SELECTSTRING, (WPARAM)-1, (LPARAM) "[zed]");
    char buf[80] = "";
    BOOL dir = DlgDirSelect(P().dialog, buf, kFolderList);
    return std::make_pair(dir, std::string(buf));
  });
  EXPECT_TRUE(picked.first);
  EXPECT_EQ(picked.second, "zed\\");
}

}  // namespace
}  // namespace dlgtest
