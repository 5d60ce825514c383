// The file list's keyboard, mouse and scroll-bar rules, its texts and
// icons, and the "FileInfo" dialog.
#include <gtest/gtest.h>

#include <cstdio>

#include "bitmaps.h"
#include "dos/fs.h"
#include "views.h"
#include "views_harness.h"

using viewstest::Tandrel;
using w16::dos::PackDate;
using w16::dos::PackTime;

namespace {

// StatusText and StatusIcon for every code, on both sides.
struct StatusCase {
  BYTE status;
  // In the cases below a positive value names Dir 2 and a negative one Dir 1, whether its size is
  // 1 or 2.
  signed char direction;
  const char* text;
  WORD icon;
};

TEST(StatusTextTest, NamesEveryCodeAndItsSideWithItsIcon) {
  // Three groups do not follow the sign. FS_INUSE1 and FS_INUSE2 carry their side in the code, so
  // each is given the direction of the opposite side to prove that it is ignored. The two
  // exclusion codes name no side. FS_NEEDSCOPY with direction 0 still reads "Dir 1" but takes
  // BMP_UPTODATE, so text and icon treat zero differently.
  const StatusCase cases[] = {
      {FS_UPTODATE, 0, "Up to date", BMP_UPTODATE},
      {FS_UPDATED, -1, "Updated in Dir 1", BMP_COPIEDL},
      {FS_COPIED, 2, "Copied to Dir 2", BMP_COPIEDR},
      {FS_NOTUPDATED, 1, "Not updated in Dir 2", BMP_EXCLUDED},
      {FS_NOTCOPIED, -2, "Not copied to Dir 1", BMP_EXCLUDED},
      {FS_NEEDSUPDATE, 1, "Needs updating in Dir 2", BMP_COPIEDR},
      {FS_NEEDSCOPY, -2, "Needs copying to Dir 1", BMP_COPIEDL},
      {FS_NEEDSCOPY, 0, "Needs copying to Dir 1", BMP_UPTODATE},
      {FS_READONLY, 1, "Read-only in Dir 2", BMP_EXCLUDED},
      {FS_COPYERROR, 2, "Error in copying to Dir 2", BMP_COPYERR},
      {FS_ACCESSDENIED, -1, "Access denied in Dir 1", BMP_COPYERR},
      {FS_NOROOM, 2, "No room in Dir 2", BMP_COPYERR},
      {FS_INUSE1, 1, "Share violation in Dir 1", BMP_COPYERR},
      {FS_INUSE2, -1, "Share violation in Dir 2", BMP_COPYERR},
      {FS_EXCLDATE, 2, "Excluded by date", BMP_EXCLUDED},
      {FS_EXCLNAME, -2, "Excluded by name", BMP_EXCLUDED},
  };
  Tandrel t;
  ASSERT_TRUE(t.Start());
  for (const StatusCase& c : cases) {
    SCOPED_TRACE(c.text);
    // Value-initialised, so status and direction are the only fields that can steer the result.
    FileEntry e{};
    e.status = c.status;
    e.direction = c.direction;
    // The text is returned as a std::string because buf ends with the lambda.
    std::string text = t.app().Get([&e] {
      char buf[STATUS_TEXT_SIZE];
      StatusText(buf, &e);
      return std::string(buf);
    });
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(t.app().Get([&e] { return StatusIcon(&e); }), c.icon);
  }
}

// A list of 40 files (F00.TXT .. F39.TXT) copied to Directory 2.
class FileListTest : public ::testing::Test {
 protected:
  static constexpr int kRows = 40;
  void SetUp() override {
    ASSERT_TRUE(t_.Start());
    app().Call([] {
      for (int i = 0; i < kRows; i++) {
        char name[32];
        // File i holds i bytes, so F00.TXT is empty and F05.TXT has five. The two-digit number
        // keeps name order equal to numeric order, and the tests rely on row n being file n.
        std::snprintf(name, sizeof name, "C:\\A\\F%02d.TXT", i);
        Tandrel::Fs().AddFile(name, std::string(i, 'x'));
      }
    });
    t_.Reconcile("C:\\A", "C:\\B");
    ASSERT_EQ(app().Get([] { return (int)Files.totals.files; }), kRows);
    // A snapshot taken once the rows exist. The tests use its visible, pageStep and rowHeight as
    // fixed measures; its top and selection go stale with the first key, so read those through
    // Top() and Selection().
    list_ = app().Get([] { return List; });
    // The tests step through several rows inside the view and click on row 3, so row 3 must be
    // visible; the next check makes sure that there is something to scroll.
    ASSERT_GT(list_.visible, 3);
    ASSERT_LT(list_.visible, kRows);
  }
  w16test::App& app() { return t_.app(); }
  short Top() {
    return app().Get([] { return List.top; });
  }
  short Selection() {
    return app().Get([] { return List.selection; });
  }
  int ScrollPos() {
    return app().Get([] { return GetScrollPos(FileListWindow, SB_VERT); });
  }
  // Screen point of client (x, y) of the list.
  POINT At(int x, int y) {
    return app().Get([x, y] {
      POINT p = {x, y};
      ClientToScreen(FileListWindow, &p);
      return p;
    });
  }
  // The name shown at the top row.
  std::string TopName() {
    // TextIn sorts by height and then from left to right, so the first entry is the leftmost text
    // of the top row, which is the name. An empty window gives "".
    std::vector<std::string> texts = t_.TextIn(app().Get([] { return FileListWindow; }));
    return texts.empty() ? "" : texts[0];
  }
  void Keys(const std::string& key, int times) {
    for (int i = 0; i < times; i++) app().Key(key);
  }
  Tandrel t_;
  ListState list_;
};

TEST_F(FileListTest, ShowsTheRowsAndTheScrollRange) {
  int min = -1, max = -1;
  app().Call([&] { GetScrollRange(FileListWindow, SB_VERT, &min, &max); });
  EXPECT_EQ(min, 0);
  // The range ends at the top row that puts the last file on the last whole line. If 15 rows were
  // visible, the maximum would be 25, showing rows 25 to 39.
  EXPECT_EQ(max, kRows - list_.visible);
  EXPECT_EQ(TopName(), "..\\f00.txt");
  // The names are right-aligned against x = 190, the texts start at 230.
  POINT origin = At(0, 0);
  int names = 0, texts = 0;
  for (const auto& run : app().ScreenText()) {
    if (run.text == "..\\f00.txt") {
      names++;
      // run.x is where a text begins. A right-aligned name begins at a place that depends on its
      // width, so it gets a range; the left-aligned status text below can be checked exactly.
      EXPECT_LT(run.x - origin.x, 190);
      EXPECT_GT(run.x - origin.x, 100);
    }
    // Other rows show the same status text, so the height picks out the first row, whose text
    // begins 5 pixels below the client's top.
    if (run.text == "Copied to Dir 2" && run.y == origin.y + 5) {
      texts++;
      EXPECT_EQ(run.x - origin.x, 230);
    }
  }
  EXPECT_EQ(names, 1);
  EXPECT_EQ(texts, 1);
}

TEST_F(FileListTest, DownOnTheLastWholeRowScrollsByOneAndUpOnTheTopRowBack) {
  // With 10 visible rows, nine Downs would reach row 9 with the top still 0; the tenth selects row
  // 10 and moves the top to 1.
  Keys("Down", list_.visible - 1);
  EXPECT_EQ(Selection(), list_.visible - 1);
  EXPECT_EQ(Top(), 0);
  app().Key("Down");
  EXPECT_EQ(Selection(), list_.visible);
  EXPECT_EQ(Top(), 1);
  EXPECT_EQ(ScrollPos(), 1);
  EXPECT_EQ(TopName(), "..\\f01.txt");
  // Up moves the selection within the view until it reaches the row below
  // the top one; from there the view goes back by a row.
  Keys("Up", list_.visible - 2);
  // The selection stood at visible, and visible - 2 steps up leave 2 whatever the window's height.
  // That is the row just below the top one.
  EXPECT_EQ(Selection(), 2);
  EXPECT_EQ(Top(), 1);
  app().Key("Up");
  EXPECT_EQ(Selection(), 1);
  EXPECT_EQ(Top(), 0);
  app().Key("Up");
  EXPECT_EQ(Selection(), 0);
  EXPECT_EQ(Top(), 0);
  app().Key("Up");  // row 0 stays
  EXPECT_EQ(Selection(), 0);
  EXPECT_EQ(Top(), 0);
  EXPECT_EQ(TopName(), "..\\f00.txt");
}

TEST_F(FileListTest, PageKeysEndAndHome) {
  app().Key("PageDown");
  EXPECT_EQ(Selection(), list_.pageStep);
  EXPECT_EQ(Top(), list_.pageStep);
  app().Key("End");
  EXPECT_EQ(Selection(), kRows - 1);
  EXPECT_EQ(Top(), kRows - list_.visible);
  app().Key("PageDown");  // at the end: stays on the last row
  EXPECT_EQ(Selection(), kRows - 1);
  // Selection and top both drop by pageStep, so the selection keeps its place on the last line of
  // the view.
  app().Key("PageUp");
  EXPECT_EQ(Selection(), kRows - 1 - list_.pageStep);
  EXPECT_EQ(Top(), kRows - list_.visible - list_.pageStep);
  app().Key("Home");
  EXPECT_EQ(Selection(), 0);
  EXPECT_EQ(Top(), 0);
  EXPECT_EQ(ScrollPos(), 0);
}

TEST_F(FileListTest, PageDownOnePageAndARowFromTheEndGoesToTheLastRow) {
  // The selection on the top row: with the view's last row a page and a
  // row before the end, Page Down still pages; a row further on it goes to
  // the last row.
  const short edge = (short)(kRows - list_.pageStep - list_.visible);
  // The loop starts at edge - 1, which must not be negative. With 15 visible rows and a page step
  // of 14, edge is 11: from top 10 the last visible row is 24, and a page on is 38, short of row
  // 39, so the list pages. From top 11 it is 25, a page on is 39, and the selection jumps to the
  // end.
  ASSERT_GT(edge, 0);
  for (short top : {(short)(edge - 1), edge}) {
    SCOPED_TRACE(top);
    // WM_VSCROLL in its Win16 form has the request in wParam and the thumb position in the low
    // word of lParam. The position is absolute, so the second round needs no reset after the
    // first. It leaves the selection alone, hence the click that follows.
    app().Call([top] { SendMessage(FileListWindow, WM_VSCROLL, SB_THUMBPOSITION, MAKELONG(top, 0)); });
    ASSERT_EQ(Top(), top);
    // The rows begin 5 pixels down, so this is the middle of the view's first row, whichever file
    // is there.
    POINT p = At(50, 5 + list_.rowHeight / 2);
    app().Advance(1000);  // two clicks, not a double-click
    app().Click(p.x, p.y);
    ASSERT_EQ(Selection(), top);
    app().Key("PageDown");
    if (top < edge) {
      EXPECT_EQ(Selection(), top + list_.pageStep);
      EXPECT_EQ(Top(), top + list_.pageStep);
    } else {
      EXPECT_EQ(Selection(), kRows - 1);
      EXPECT_EQ(Top(), kRows - list_.visible);
    }
  }
}

TEST_F(FileListTest, TheScrollBarMovesTheListOnlyWhenTheThumbIsReleased) {
  app().Call([] { SendMessage(FileListWindow, WM_VSCROLL, SB_THUMBTRACK, MAKELONG(7, 0)); });
  EXPECT_EQ(Top(), 0);
  app().Call([] { SendMessage(FileListWindow, WM_VSCROLL, SB_THUMBPOSITION, MAKELONG(7, 0)); });
  EXPECT_EQ(Top(), 7);
  EXPECT_EQ(ScrollPos(), 7);
  EXPECT_EQ(TopName(), "..\\f07.txt");
  EXPECT_EQ(Selection(), 0);  // the selection stays, out of view
  // A key brings the view back to the selection's neighbour at once.
  app().Key("Down");
  // The step counts from the selection at row 0, not from the visible rows. Row 1 lies above the
  // view, so the top comes back from 7 to 1.
  EXPECT_EQ(Selection(), 1);
  EXPECT_EQ(Top(), 1);
  // Line requests from the scroll bar's arrows.
  app().Call([] { SendMessage(FileListWindow, WM_VSCROLL, SB_LINEDOWN, 0); });
  EXPECT_EQ(Top(), 2);
  app().Call([] { SendMessage(FileListWindow, WM_VSCROLL, SB_BOTTOM, 0); });
  EXPECT_EQ(Top(), kRows - list_.visible);
  // The list already stands at its last top row, so a further line request must change nothing.
  app().Call([] { SendMessage(FileListWindow, WM_VSCROLL, SB_LINEDOWN, 0); });
  EXPECT_EQ(Top(), kRows - list_.visible);
}

TEST_F(FileListTest, ClicksSelectTheRowUnderThePointerWithinTheRows) {
  int h = list_.rowHeight;
  // The middle of row 3. With a row height of 16, y is 61; less the 5-pixel margin that is 56, and
  // 56 / 16 gives row 3.
  POINT p = At(100, 3 * h + 5 + h / 2);
  app().Click(p.x, p.y);
  EXPECT_EQ(Selection(), 3);
  // The selection is at 3 by now, so finding 0 afterwards proves that a click in the margin is
  // taken as the first row and not ignored.
  p = At(100, 2);  // above the first row's band
  app().Click(p.x, p.y);
  EXPECT_EQ(Selection(), 0);
}

TEST_F(FileListTest, EnterOpensTheInformationForTheSelection) {
  Keys("Down", 5);
  app().Key("Enter");
  ASSERT_TRUE(app().Wait("File Information"));
  EXPECT_TRUE(app().WaitItem(601, "F05.TXT"));
  EXPECT_TRUE(app().WaitItem(605, "bytes"));  // copied there by the run
  EXPECT_TRUE(app().WaitItem(606, "Copied to Dir 2"));
  app().Key("Escape");
  ASSERT_TRUE(app().WaitGone("File Information"));
  EXPECT_EQ(Selection(), 5);
}

TEST(ShortListTest, RowsThatFitHaveNoScrollBarAndADoubleClickBelowOpensTheLastRow) {
  Tandrel t;
  ASSERT_TRUE(t.Start());
  w16test::App& app = t.app();
  // Read before the files are made, so that their number fills the view exactly: the largest list
  // that still needs no scrolling.
  short visible = app.Get([] { return List.visible; });
  app.Call([visible] {
    for (int i = 0; i < visible; i++) {
      char name[32];
      std::snprintf(name, sizeof name, "C:\\A\\G%02d.TXT", i);
      Tandrel::Fs().AddFile(name, "g");
    }
  });
  t.Reconcile("C:\\A", "C:\\B");
  int min = -1, max = -1;
  app.Call([&] { GetScrollRange(FileListWindow, SB_VERT, &min, &max); });
  EXPECT_EQ(max, 0);
  app.Key("PageDown");
  EXPECT_EQ(app.Get([] { return List.selection; }), visible - 1);
  EXPECT_EQ(app.Get([] { return List.top; }), 0);
  // Moves the selection off the last row, so that the double-click itself has to bring it there.
  app.Key("Home");
  POINT p = app.Get([] {
    RECT r;
    GetClientRect(FileListWindow, &r);
    // r.bottom lies just outside the client area, so r.bottom - 1 is its lowest pixel line. A
    // click there must still give row visible - 1.
    POINT q = {100, r.bottom - 1};
    ClientToScreen(FileListWindow, &q);
    return q;
  });
  app.DblClickAt(p.x, p.y);
  ASSERT_TRUE(app.Wait("File Information"));
  char last[16];
  std::snprintf(last, sizeof last, "G%02d.TXT", visible - 1);
  EXPECT_TRUE(app.WaitItem(601, last));
  app.Press("OK");
}

TEST(FileInfoTest, ShowsSizesDatesAndAbsentSides) {
  Tandrel t;
  ASSERT_TRUE(t.Start());
  w16test::App& app = t.app();
  app.Call([] {
    // The seconds are even because DOS packed time counts them in twos; an odd value would not
    // come back as given.
    Tandrel::Fs().AddFile("C:\\ONE\\LEFT.TXT", std::string(2048, 'l'), PackDate(1993, 5, 18), PackTime(14, 5, 32));
    // An empty file, so that "0 bytes" is told apart from "(not present)".
    Tandrel::Fs().AddFile("C:\\TWO\\RIGHT.TXT", "", PackDate(1994, 12, 1), PackTime(9, 0, 0));
    // Directory 1 may not be written: RIGHT.TXT stays on one side.
    ::Setup.UpdateDir1 = 0;
  });
  t.Reconcile("C:\\ONE", "C:\\TWO");
  struct Case {
    int row;
    const char* name;
    const char* info1;
    const char* info2;
    const char* status;
  } cases[] = {
      // The copy is in Directory 2 now, with the source's size and date.
      {0, "LEFT.TXT", "2048 bytes 18-May-1993 14:05:32", "2048 bytes 18-May-1993 14:05:32", "Copied to Dir 2"},
      {1, "RIGHT.TXT", "(not present)", "0 bytes 01-Dec-1994 09:00:00", "Not copied to Dir 1"},
  };
  int h = app.Get([] { return (int)List.rowHeight; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    POINT p = app.Get([&] {
      POINT q = {100, c.row * h + 5 + h / 2};
      ClientToScreen(FileListWindow, &q);
      return q;
    });
    app.DblClickAt(p.x, p.y);
    ASSERT_TRUE(app.Wait("File Information"));
    EXPECT_TRUE(app.WaitItem(601, c.name));
    EXPECT_TRUE(app.WaitItem(602, "c:\\one"));
    EXPECT_TRUE(app.WaitItem(603, "c:\\two"));
    EXPECT_TRUE(app.WaitItem(604, c.info1));
    EXPECT_TRUE(app.WaitItem(605, c.info2));
    EXPECT_TRUE(app.WaitItem(606, c.status));
    // Uncovering the dialog fills the fields again with the same texts.
    app.Call([] { InvalidateRect(GetActiveWindow(), NULL, TRUE); });
    EXPECT_TRUE(app.WaitItem(604, c.info1));
    app.Press("OK");
    // The next round waits for a dialog with the same title, so this one must be gone first or it
    // could be mistaken for the new one.
    ASSERT_TRUE(app.WaitGone("File Information"));
  }
}

TEST(FileInfoTest, ShortensALongRootToTheFieldsWidth) {
  Tandrel t;
  ASSERT_TRUE(t.Start());
  w16test::App& app = t.app();
  // The root has 61 characters, the length that the shortened text must stay below.
  const char* root = "C:\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF\\DATA";
  app.Call([root] { Tandrel::Fs().AddFile(std::string(root) + "\\X.TXT", "x"); });
  t.Reconcile(root, "C:\\B");
  app.Key("Enter");
  ASSERT_TRUE(app.Wait("File Information"));
  HWND field = app.Control(602);
  std::string shown = app.WindowText(field);
  // rfind from position 0 can match only at the very start, so this tests a prefix: the drive
  // stays and the dropped directories become "...".
  EXPECT_EQ(shown.rfind("c:\\...\\", 0), 0u) << shown;
  EXPECT_EQ(shown.substr(shown.size() - 5), "\\data") << shown;
  EXPECT_LT(shown.size(), std::string(root).size());
  app.Press("OK");
}

}  // namespace
