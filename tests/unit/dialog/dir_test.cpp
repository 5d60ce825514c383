// DlgDirList and DlgDirSelect on the memory drives and on host directories.
#include <dos.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "dos/memory_fs.h"
#include "dos/services.h"

namespace dlgtest {
namespace {

using Items = std::vector<std::string>;

class DirListTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    app_.Call([] {
      w16::dos::MemoryFileSystem* fs = w16::dos::MemoryFs();
      fs->AddDrive('D', {});
      fs->AddFile("C:\\DATA\\WORK.TDS", "x");
      fs->AddFile("C:\\DATA\\HOME.TDS", "x");
      fs->AddFile("C:\\DATA\\NOTES.TXT", "x");
      fs->AddFile("C:\\DATA\\PLAIN.TDS", "x", w16::dos::PackDate(1995, 6, 15), w16::dos::PackTime(12, 0, 0), 0);
      fs->AddFile("C:\\DATA\\LOCKED.TDS", "x", w16::dos::PackDate(1995, 6, 15), w16::dos::PackTime(12, 0, 0),
                  _A_RDONLY | _A_ARCH);
      fs->AddFile("C:\\DATA\\SECRET.TDS", "x", w16::dos::PackDate(1995, 6, 15), w16::dos::PackTime(12, 0, 0),
                  _A_HIDDEN | _A_ARCH);
      fs->AddDirectory("C:\\DATA\\SUB");
      fs->AddFile("C:\\DATA\\SUB\\DEEP.TDS", "x");
    });
    ASSERT_TRUE(Open(kDirs));
  }
  // Runs DlgDirList and returns its result, the list, the static and the
  // pattern left in the buffer.
  struct Listing {
    int result;
    Items items;
    std::string shown, spec;
  };
  Listing List(const std::string& spec, UINT flags, bool withStatic = true) {
    return app_.Get([spec, flags, withStatic] {
      Listing l;
      char buf[128];
      std::strcpy(buf, spec.c_str());
      HWND d = P().dialog;
      SetDlgItemText(d, kDirStatic, "unchanged");
      l.result = DlgDirList(d, buf, kDirList, withStatic ? kDirStatic : 0, flags);
      l.spec = buf;
      HWND list = GetDlgItem(d, kDirList);
      int n = (int)SendMessage(list, WM_USER + 12, 0, 0);
      for (int i = 0; i < n; ++i) {
        char item[64];
        SendMessage(list, WM_USER + 10, (WPARAM)i, (LPARAM)item);
        l.items.push_back(item);
      }
      char shown[128];
      GetDlgItemText(d, kDirStatic, shown, sizeof shown);
      l.shown = shown;
      return l;
    });
  }
  std::pair<BOOL, std::string> Select(int index, const char* before = "keep") {
    return app_.Get([index, before] {
      HWND list = GetDlgItem(P().dialog, kDirList);
      SendMessage(list, WM_USER + 7, (WPARAM)index, 0);
      char buf[80];
      std::strcpy(buf, before);
      BOOL r = DlgDirSelect(P().dialog, buf, kDirList);
      return std::make_pair(r, std::string(buf));
    });
  }
  std::string CurrentDir() {
    return app_.Get([] {
      char dir[80];
      getcurdir(0, dir);
      return std::string(1, (char)('A' + getdisk())) + ":\\" + dir;
    });
  }
};

TEST_F(DirListTest, FilesByAttribute) {
  struct Case {
    UINT flags;
    Items items;
  };
  const Case cases[] = {
      // Archive files only: PLAIN.TDS has no attributes at all.
      {DDL_ARCHIVE | DDL_EXCLUSIVE, {"home.tds", "locked.tds", "work.tds"}},
      {DDL_READWRITE, {"home.tds", "locked.tds", "plain.tds", "work.tds"}},
      {DDL_READONLY | DDL_EXCLUSIVE, {"locked.tds"}},
      {DDL_HIDDEN, {"home.tds", "locked.tds", "plain.tds", "secret.tds", "work.tds"}},
      {DDL_HIDDEN | DDL_EXCLUSIVE, {"secret.tds"}},
      {DDL_DIRECTORY | DDL_EXCLUSIVE, {"[..]", "[sub]"}},
      {DDL_DRIVES | DDL_EXCLUSIVE, {"[-c-]", "[-d-]"}},
      {DDL_DIRECTORY | DDL_DRIVES | DDL_EXCLUSIVE, {"[..]", "[sub]", "[-c-]", "[-d-]"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    Listing l = List("C:\\DATA\\*.TDS", c.flags);
    EXPECT_EQ(l.result, 1);
    Items sorted = l.items;
    // The list holds the files in the directory's order; compare as sets
    // for the files, in order for the rest.
    if (!(c.flags & (DDL_DIRECTORY | DDL_DRIVES))) std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, c.items);
    EXPECT_EQ(l.shown, "c:\\data");
    EXPECT_EQ(l.spec, "*.TDS");
  }
  EXPECT_EQ(CurrentDir(), "C:\\DATA");
}

TEST_F(DirListTest, DirectoriesRootsDrivesAndSpecs) {
  // A directory alone lists its "*.*"; the pattern becomes "*.*".
  Listing l = List("C:\\DATA\\SUB", DDL_READWRITE | DDL_DIRECTORY);
  EXPECT_EQ(l.result, 1);
  EXPECT_EQ(l.items, (Items{"deep.tds", "[..]"}));
  EXPECT_EQ(l.spec, "*.*");
  EXPECT_EQ(l.shown, "c:\\data\\sub");
  EXPECT_EQ(CurrentDir(), "C:\\DATA\\SUB");
  // Relative to the current directory, up one level, with a pattern.
  l = List("..\\*.TXT", DDL_READWRITE);
  EXPECT_EQ(l.items, (Items{"notes.txt"}));
  EXPECT_EQ(l.shown, "c:\\data");
  // At a root there is no "[..]".
  l = List("C:\\", DDL_DIRECTORY | DDL_EXCLUSIVE);
  EXPECT_EQ(l.shown, "c:\\");
  ASSERT_FALSE(l.items.empty());
  EXPECT_EQ(std::count(l.items.begin(), l.items.end(), "[..]"), 0);
  EXPECT_EQ(std::count(l.items.begin(), l.items.end(), "[data]"), 1);
  // Another drive becomes the current drive.
  l = List("D:*.*", DDL_DIRECTORY | DDL_DRIVES);
  EXPECT_EQ(l.result, 1);
  EXPECT_EQ(l.shown, "d:\\");
  EXPECT_EQ(CurrentDir(), "D:\\");
  // Without a static control nothing else changes; a missing directory
  // fails and leaves everything as it was.
  l = List("C:\\DATA\\*.TDS", DDL_DIRECTORY | DDL_EXCLUSIVE, false);
  EXPECT_EQ(l.shown, "unchanged");
  l = List("C:\\NOWHERE\\*.TDS", DDL_ARCHIVE);
  EXPECT_EQ(l.result, 0);
  EXPECT_EQ(l.items, (Items{"[..]", "[sub]"}));
  EXPECT_EQ(l.spec, "C:\\NOWHERE\\*.TDS");
  EXPECT_EQ(CurrentDir(), "C:\\DATA");
  EXPECT_EQ(List("Q:\\*.*", DDL_ARCHIVE).result, 0);
}

TEST_F(DirListTest, SelectGivesNamesWithTheirMarks) {
  List("C:\\DATA\\*.TXT", DDL_READWRITE | DDL_DIRECTORY | DDL_DRIVES);
  // notes.txt, [..], [sub], [-c-], [-d-]
  struct Case {
    int index;
    BOOL isDir;
    const char* text;
  };
  const Case cases[] = {
      {0, FALSE, "notes.txt"}, {1, TRUE, "..\\"}, {2, TRUE, "sub\\"}, {3, TRUE, "c:"}, {4, TRUE, "d:"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto [r, text] = Select(c.index);
    EXPECT_EQ(r, c.isDir);
    EXPECT_EQ(text, c.text);
  }
  // No selection: the buffer stays as it was.
  auto [r, text] = Select(-1, "SUB\\*.TDS");
  EXPECT_FALSE(r);
  EXPECT_EQ(text, "SUB\\*.TDS");
  // Entering a directory from what DlgDirSelect gave.
  Listing l = List("sub\\*.TDS", DDL_ARCHIVE | DDL_EXCLUSIVE);
  EXPECT_EQ(l.items, (Items{"deep.tds"}));
  EXPECT_EQ(l.shown, "c:\\data\\sub");
}

TEST(HostDirList, LongDirectoryNamesAreListedAndCanBeEntered) {
  w16test::TempDir dir;
  w16test::WriteHostFile(dir / "Readme.txt", "x");
  w16test::WriteHostFile(dir / "Long Directory Name/Inner.txt", "x");
  w16test::WriteHostFile(dir / "short/a.txt", "x");
  w16test::WriteHostFile(dir / ".hidden/b.txt", "x");
  w16test::WriteHostFile(dir / "This is a long file name.txt", "x");
  w16::Options o = w16test::App::HostOptions();
  o.drives.emplace_back('T', dir.path());
  w16test::TestContext ctx(o);
  // DlgDirList needs a dialog with a list box: a parent with the stand-in
  // list box class is enough.
  WNDCLASS wc{};
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = "Holder";
  RegisterClass(&wc);
  HWND holder = CreateWindow("Holder", "", WS_POPUP, 0, 0, 100, 100, 0, 0, 0, nullptr);
  ASSERT_NE(holder, 0);
  ASSERT_TRUE(RegisterFakeList());
  HWND list = CreateWindow("TESTLIST", "", WS_CHILD, 0, 0, 50, 50, holder, (HMENU)kDirList, 0, nullptr);
  HWND shown = CreateWindow("STATIC", "", WS_CHILD, 0, 0, 50, 50, holder, (HMENU)kDirStatic, 0, nullptr);
  ASSERT_NE(list, 0);
  ASSERT_NE(shown, 0);
  auto items = [list] {
    Items out;
    int n = (int)SendMessage(list, WM_USER + 12, 0, 0);
    for (int i = 0; i < n; ++i) {
      char item[128];
      SendMessage(list, WM_USER + 10, (WPARAM)i, (LPARAM)item);
      out.push_back(item);
    }
    return out;
  };
  char spec[80] = "T:\\*.*";
  ASSERT_EQ(DlgDirList(holder, spec, kDirList, kDirStatic, DDL_READWRITE | DDL_DIRECTORY), 1);
  // The long file name is not a DOS name: it is not listed. The long
  // directory name is, and hidden directories are not.
  EXPECT_EQ(items(), (Items{"readme.txt", "[short]", "[long directory name]"}));
  char text[80];
  GetWindowText(shown, text, sizeof text);
  EXPECT_STREQ(text, "t:\\");
  SendMessage(list, WM_USER + 7, 2, 0);
  char sel[80] = "";
  EXPECT_TRUE(DlgDirSelect(holder, sel, kDirList));
  EXPECT_STREQ(sel, "long directory name\\");
  std::strcat(sel, "*.*");
  ASSERT_EQ(DlgDirList(holder, sel, kDirList, kDirStatic, DDL_READWRITE | DDL_DIRECTORY), 1);
  EXPECT_EQ(items(), (Items{"inner.txt", "[..]"}));
  GetWindowText(shown, text, sizeof text);
  EXPECT_STREQ(text, "t:\\long directory name");
  DestroyWindow(holder);
}

}  // namespace
}  // namespace dlgtest
