// The LISTBOX control: adding, sorting, finding and selecting items, the
// keyboard and the mouse with their notifications, the scroll bar, the
// selection styles, painting, and LB_DIR on a memory drive and on a host
// directory.
#include <cstring>
#include <tuple>

#include "../edit/control_fixture.h"
#include "base/clock.h"
#include "dos/memory_fs.h"
#include "dos/services.h"
#include "gdi/display.h"
#include "win16/dialog.h"

using namespace ctltest;

namespace {

// Every test drives the control through window messages, as a program would, and reads the result
// back the same way. The parent made by ControlTest logs the notifications in log_.notes, which
// CountCode and Codes then search by control, so a second box in a test gets the id 101.
class ListBoxTest : public ControlTest {
 protected:
  // Adds the items in the order given, so without LBS_SORT an item's index is its place in
  // `items`. The log is emptied last: a test counts only the notifications that follow its own
  // actions, not those of the setup.
  HWND List(DWORD style, std::vector<std::string> items = {}, int cy = 100) {
    HWND h = Make("LISTBOX", WS_BORDER | style, 10, 10, 150, cy);
    for (const auto& s : items) SendMessage(h, LB_ADDSTRING, 0, (LPARAM)s.c_str());
    Pump();
    log_.notes.clear();
    return h;
  }
  // Asks for each text's length first and gives LB_GETTEXT one byte more for the terminating null,
  // which the second resize cuts off again. The check that both messages report the same length
  // runs for every item read.
  std::vector<std::string> Items(HWND h) {
    std::vector<std::string> out;
    LRESULT n = SendMessage(h, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
      LRESULT len = SendMessage(h, LB_GETTEXTLEN, (WPARAM)i, 0);
      std::string s((size_t)len + 1, '\0');
      EXPECT_EQ(SendMessage(h, LB_GETTEXT, (WPARAM)i, (LPARAM)s.data()), len);
      s.resize((size_t)len);
      out.push_back(s);
    }
    return out;
  }
  int Cur(HWND h) { return (int)SendMessage(h, LB_GETCURSEL, 0, 0); }
  // The middle of the item's row in client coordinates, so a click there hits the item whatever
  // the font's height. The item has to be scrolled into view, as the rectangle moves with the top
  // index.
  int ItemY(HWND h, int i) {
    RECT r;
    SendMessage(h, LB_GETITEMRECT, (WPARAM)i, (LPARAM)&r);
    return (r.top + r.bottom) / 2;
  }
};

// "Apple" and "apple" compare equal and stay in the order they were added. The accented word sorts
// as if it began with a plain e, after "Eagle" and before "zebra". Its literal is split in two
// because a hex escape takes every hex digit after it, and the c of "clair" is one.
TEST_F(ListBoxTest, SortedListsOrderAsLstrcmpiAndEqualItemsKeepTheirOrder) {
  HWND h = List(LBS_SORT, {"banana", "Apple", "cherry", "apple", "_under", "10",
                           "\xE9"
                           "clair",
                           "Eagle", "zebra"});
  std::vector<std::string> expect{"_under",
                                  "10",
                                  "Apple",
                                  "apple",
                                  "banana",
                                  "cherry",
                                  "Eagle",
                                  "\xE9"
                                  "clair",
                                  "zebra"};
  EXPECT_EQ(Items(h), expect);
  // The result of LB_ADDSTRING is where the item went.
  EXPECT_EQ(SendMessage(h, LB_ADDSTRING, 0, (LPARAM) "Banana"), 5);
  // Inserting ignores the order.
  EXPECT_EQ(SendMessage(h, LB_INSERTSTRING, 0, (LPARAM) "zzz"), 0);
  EXPECT_EQ(Items(h).front(), "zzz");
}

// With five items, index -1 appends and 9 is refused, leaving the list as it was. LB_DELETESTRING
// returns how many items remain: deleting "one" leaves 4 and moves the selected "three" from 3 to
// 2, and deleting 2 then removes the selected item itself.
TEST_F(ListBoxTest, AddInsertDeleteResetReportIndexesAndCounts) {
  HWND h = List(0, {"one", "two"});
  EXPECT_EQ(SendMessage(h, LB_ADDSTRING, 0, (LPARAM) "three"), 2);
  EXPECT_EQ(SendMessage(h, LB_INSERTSTRING, 1, (LPARAM) "one and a half"), 1);
  EXPECT_EQ(SendMessage(h, LB_INSERTSTRING, (WPARAM)-1, (LPARAM) "last"), 4);
  EXPECT_EQ(SendMessage(h, LB_INSERTSTRING, 9, (LPARAM) "far"), LB_ERR);
  std::vector<std::string> expect{"one", "one and a half", "two", "three", "last"};
  EXPECT_EQ(Items(h), expect);
  EXPECT_EQ(SendMessage(h, LB_GETTEXTLEN, 7, 0), LB_ERR);
  char buf[8];
  EXPECT_EQ(SendMessage(h, LB_GETTEXT, 7, (LPARAM)buf), LB_ERR);
  SendMessage(h, LB_SETCURSEL, 3, 0);
  EXPECT_EQ(SendMessage(h, LB_DELETESTRING, 0, 0), 4);
  EXPECT_EQ(Cur(h), 2);  // the selection follows its item
  EXPECT_EQ(SendMessage(h, LB_DELETESTRING, 2, 0), 3);
  EXPECT_EQ(Cur(h), LB_ERR);  // its item went
  EXPECT_EQ(SendMessage(h, LB_DELETESTRING, 5, 0), LB_ERR);
  SendMessage(h, LB_RESETCONTENT, 0, 0);
  EXPECT_EQ(SendMessage(h, LB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(Cur(h), LB_ERR);
}

// `start` is the item before the first one searched, so -1 begins at the top. `expect` is the
// index found, or LB_ERR.
struct FindCase {
  UINT msg;
  int start;
  const char* text;
  int expect;
};

class ListBoxFindTest : public ListBoxTest, public ::testing::WithParamInterface<FindCase> {};

TEST_P(ListBoxFindTest, SearchesAfterTheStartWrappingRoundIgnoringCase) {
  HWND h = List(0, {"Alpha", "beta", "Bravo", "charlie", "alphabet"});
  const FindCase& c = GetParam();
  EXPECT_EQ(SendMessage(h, c.msg, (WPARAM)c.start, (LPARAM)c.text), c.expect);
}

// From start 2, "B" is looked for at 3, 4, 0 and then 1, where "beta" matches: the start item
// itself comes last. For the same reason an exact "alpha" from 0 passes over "alphabet", which
// only begins with it, and comes back to 0.
INSTANTIATE_TEST_SUITE_P(
    Prefixes, ListBoxFindTest,
    ::testing::Values(FindCase{LB_FINDSTRING, -1, "b", 1}, FindCase{LB_FINDSTRING, 1, "b", 2},
                      FindCase{LB_FINDSTRING, 2, "B", 1}, FindCase{LB_FINDSTRING, -1, "AL", 0},
                      FindCase{LB_FINDSTRING, 0, "al", 4}, FindCase{LB_FINDSTRING, 4, "alpha", 0},
                      FindCase{LB_FINDSTRING, -1, "zz", LB_ERR}, FindCase{LB_FINDSTRING, -1, "", 0},
                      FindCase{LB_FINDSTRINGEXACT, -1, "ALPHA", 0}, FindCase{LB_FINDSTRINGEXACT, 0, "alpha", 0},
                      FindCase{LB_FINDSTRINGEXACT, -1, "alph", LB_ERR}, FindCase{LB_SELECTSTRING, -1, "ch", 3},
                      FindCase{LB_SELECTSTRING, -1, "x", LB_ERR}));

// Changes made by message are silent even with LBS_NOTIFY; only the user's keys and clicks notify.
// An index out of range, such as 5 of three items, leaves the selection alone. LB_ERR is also the
// answer to a successful clearing with -1, so only the following Cur tells the two apart.
TEST_F(ListBoxTest, SelectStringAndSetCurSelMoveTheSelectionWithoutNotifying) {
  HWND h = List(LBS_NOTIFY, {"red", "green", "blue"});
  EXPECT_EQ(SendMessage(h, LB_SELECTSTRING, (WPARAM)-1, (LPARAM) "GR"), 1);
  EXPECT_EQ(Cur(h), 1);
  EXPECT_EQ(SendMessage(h, LB_SETCURSEL, 2, 0), 2);
  EXPECT_EQ(SendMessage(h, LB_GETSEL, 2, 0), 1);
  EXPECT_EQ(SendMessage(h, LB_GETSEL, 1, 0), 0);
  EXPECT_EQ(SendMessage(h, LB_SETCURSEL, 5, 0), LB_ERR);
  EXPECT_EQ(Cur(h), 2);
  EXPECT_EQ(SendMessage(h, LB_SETCURSEL, (WPARAM)-1, 0), LB_ERR);  // clears, and says LB_ERR
  EXPECT_EQ(Cur(h), LB_ERR);
  EXPECT_TRUE(log_.notes.empty());
}

TEST_F(ListBoxTest, ItemDataTopIndexAndItemRectangles) {
  std::vector<std::string> many;
  for (int i = 0; i < 30; ++i) many.push_back("item " + std::to_string(i));
  HWND h = List(WS_VSCROLL, many);
  int data = 0;
  EXPECT_EQ(SendMessage(h, LB_SETITEMDATA, 3, (LPARAM)&data), 0);  // a whole pointer fits
  EXPECT_EQ((int*)SendMessage(h, LB_GETITEMDATA, 3, 0), &data);
  EXPECT_EQ(SendMessage(h, LB_GETITEMDATA, 99, 0), LB_ERR);
  int height = (int)SendMessage(h, LB_GETITEMHEIGHT, 0, 0);
  EXPECT_GT(height, 0);
  RECT client;
  GetClientRect(h, &client);
  // The number of whole rows in view, taken from the real font height. The expected positions
  // below are derived from it and hold for another font too.
  int visible = client.bottom / height;
  EXPECT_EQ(SendMessage(h, LB_SETTOPINDEX, 5, 0), 0);
  EXPECT_EQ(SendMessage(h, LB_GETTOPINDEX, 0, 0), 5);
  RECT r;
  EXPECT_NE(SendMessage(h, LB_GETITEMRECT, 6, (LPARAM)&r), LB_ERR);
  // With item 5 at the top, item 6 starts exactly one row down.
  EXPECT_EQ(r.top, height);
  EXPECT_EQ(r.bottom - r.top, height);
  SendMessage(h, LB_SETTOPINDEX, 29, 0);  // no further than a full last page
  // The last 30 - visible is the highest top index that still fills the box. If 7 rows fit, asking
  // for 29 gives 23, and the scroll bar's position has to agree with it.
  EXPECT_EQ(SendMessage(h, LB_GETTOPINDEX, 0, 0), 30 - visible);
  EXPECT_EQ(GetScrollPos(h, SB_VERT), 30 - visible);
  EXPECT_EQ(SendMessage(h, LB_SETTOPINDEX, 40, 0), LB_ERR);
  // Without LBS_NOINTEGRALHEIGHT the box shows whole items only.
  EXPECT_EQ(client.bottom % height, 0);
  // Made without a border, so the client area is as high as the window and the half row asked for
  // can be compared directly.
  HWND loose = Make("LISTBOX", LBS_NOINTEGRALHEIGHT, 200, 10, 100, height * 3 + height / 2, "", 101);
  GetClientRect(loose, &client);
  EXPECT_EQ(client.bottom, height * 3 + height / 2);
}

// `name` becomes part of the test's name. An `expect` of -100 stands for "one page below start",
// which is known only once the row height has been measured.
struct KeyCase {
  const char* name;
  int start;
  UINT vk;
  int expect;
};

class ListBoxKeyTest : public ListBoxTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ListBoxKeyTest, KeysMoveTheSelectionAndNotify) {
  std::vector<std::string> items;
  for (int i = 0; i < 20; ++i) items.push_back("entry " + std::to_string(100 + i));
  HWND h = List(LBS_NOTIFY | WS_VSCROLL, items);
  int height = (int)SendMessage(h, LB_GETITEMHEIGHT, 0, 0);
  RECT client;
  GetClientRect(h, &client);
  // A page is one row less than the box shows, so that one row of the old view stays visible. With
  // 7 rows in view, PageDown from 2 goes to 2 + 6 = 8.
  int page = client.bottom / height - 1;
  SendMessage(h, LB_SETCURSEL, (WPARAM)GetParam().start, 0);
  SetFocus(h);
  // Getting the focus notifies the parent as well; the log is emptied so that only the key's own
  // notifications remain.
  log_.notes.clear();
  Key(GetParam().vk);
  int expect = GetParam().expect == -100 ? GetParam().start + page : GetParam().expect;
  EXPECT_EQ(Cur(h), expect);
  // A key that cannot move the selection, such as Up at item 0 or Down at item 19, must not report
  // a change.
  EXPECT_EQ(CountCode(h, LBN_SELCHANGE), expect != GetParam().start ? 1 : 0);
  // The selection is kept in view.
  int top = (int)SendMessage(h, LB_GETTOPINDEX, 0, 0);
  EXPECT_LE(top, Cur(h));
  // top + page + 1 is the first row below the view, so the selection has to lie before it.
  EXPECT_GT(top + page + 1, Cur(h));
}

// The last argument names each case after its `name` field. Google Test accepts only letters,
// digits and underscores there, and two cases must not share a name.
INSTANTIATE_TEST_SUITE_P(Keys, ListBoxKeyTest,
                         ::testing::Values(KeyCase{"DownFromNone", -1, VK_DOWN, 0}, KeyCase{"Down", 3, VK_DOWN, 4},
                                           KeyCase{"UpAtTop", 0, VK_UP, 0}, KeyCase{"Up", 5, VK_UP, 4},
                                           KeyCase{"End", 2, VK_END, 19}, KeyCase{"Home", 12, VK_HOME, 0},
                                           KeyCase{"PageDown", 2, VK_NEXT, -100},
                                           KeyCase{"PageUpClamps", 1, VK_PRIOR, 0},
                                           KeyCase{"DownAtEnd", 19, VK_DOWN, 19}),
                         [](const auto& info) { return std::string(info.param.name); });

// The search starts after the current item and wraps: four times a gives "apple" 0, "avocado" 1,
// "Apricot" 3 and "apple" 0 again, then b finds 2. Nothing begins with z, so the selection stays
// and no sixth LBN_SELCHANGE is sent.
TEST_F(ListBoxTest, TypingALetterCyclesThroughTheItemsBeginningWithIt) {
  HWND h = List(LBS_NOTIFY, {"apple", "avocado", "banana", "Apricot", "cherry"});
  SetFocus(h);
  std::vector<int> seen;
  for (char c : std::string("aaaab")) {
    Type(std::string(1, c));
    seen.push_back(Cur(h));
  }
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 3, 0, 2}));
  Type("z");
  EXPECT_EQ(Cur(h), 2);
  EXPECT_EQ(CountCode(h, LBN_SELCHANGE), 5);
}

TEST_F(ListBoxTest, ClicksSelectAndNotifyDoubleClicksSayDblClk) {
  HWND h = List(LBS_NOTIFY, {"zero", "one", "two", "three"});
  Click(h, 20, ItemY(h, 2));
  EXPECT_EQ(Cur(h), 2);
  EXPECT_EQ(GetFocus(), h);
  EXPECT_EQ(CountCode(h, LBN_SELCHANGE), 1);
  EXPECT_EQ(CountCode(h, LBN_SETFOCUS), 1);
  // The clock has not moved since the first click at this spot, which makes this one a double
  // click.
  Click(h, 20, ItemY(h, 2));
  EXPECT_EQ(CountCode(h, LBN_DBLCLK), 1);
  for (const Note& n : log_.notes) EXPECT_EQ(n.id, 100);
  // A press dragged over the items moves the selection, with the capture.
  w16::clock::Advance(1000);
  Press(h, 20, ItemY(h, 0), true);
  EXPECT_EQ(GetCapture(), h);
  // The selection follows the pointer while the button is down. The capture taken by the press has
  // to be given back at the release, or the box would go on receiving the mouse input meant for
  // other windows.
  MoveTo(h, 20, ItemY(h, 3));
  EXPECT_EQ(Cur(h), 3);
  Press(h, 20, ItemY(h, 3), false);
  EXPECT_EQ(GetCapture(), 0);
  // Below the last item nothing is hit.
  w16::clock::Advance(1000);
  log_.notes.clear();
  RECT client;
  GetClientRect(h, &client);
  // This relies on the box being taller than its four items; otherwise two pixels above the bottom
  // edge would hit one of them.
  Click(h, 20, client.bottom - 2);
  EXPECT_EQ(Cur(h), 3);
  EXPECT_EQ(CountCode(h, LBN_DBLCLK), 0);
}

// Two clicks and a key would bring LBN_SELCHANGE and LBN_DBLCLK under LBS_NOTIFY. Here the
// selection still moves, but the whole log holds a single LBN_SETFOCUS. LBN_KILLFOCUS comes
// without the style too.
TEST_F(ListBoxTest, WithoutNotifyTheParentHearsOnlyOfTheFocus) {
  HWND h = List(0, {"zero", "one"});
  Click(h, 20, ItemY(h, 1));
  Click(h, 20, ItemY(h, 1));
  Key(VK_UP);
  EXPECT_EQ(Cur(h), 0);
  EXPECT_EQ(Codes(h), std::vector<WORD>{LBN_SETFOCUS});
  SetFocus(parent_);
  EXPECT_EQ(CountCode(h, LBN_KILLFOCUS), 1);
}

// The control takes the WS_VSCROLL bit out of its own style while the items fit and puts it back
// when they do not, so the style tells whether the bar is shown. Code that reads the style later
// cannot take the bit for what was asked at creation.
TEST_F(ListBoxTest, TheScrollBarShowsOnlyWhenNeededUnlessDisableNoScroll) {
  HWND h = List(WS_VSCROLL, {"a", "b"});
  EXPECT_FALSE(GetWindowLong(h, GWL_STYLE) & WS_VSCROLL);
  for (int i = 0; i < 20; ++i) SendMessage(h, LB_ADDSTRING, 0, (LPARAM) "more");
  EXPECT_TRUE(GetWindowLong(h, GWL_STYLE) & WS_VSCROLL);
  SendMessage(h, WM_VSCROLL, SB_LINEDOWN, 0);
  SendMessage(h, WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(SendMessage(h, LB_GETTOPINDEX, 0, 0), 2);
  // In the 16-bit message the thumb position travels in the low word of lParam; Win32 moved it to
  // the high word of wParam.
  SendMessage(h, WM_VSCROLL, SB_THUMBPOSITION, MAKELPARAM(5, 0));
  EXPECT_EQ(SendMessage(h, LB_GETTOPINDEX, 0, 0), 5);
  SendMessage(h, LB_RESETCONTENT, 0, 0);
  EXPECT_FALSE(GetWindowLong(h, GWL_STYLE) & WS_VSCROLL);
  HWND kept = Make("LISTBOX", WS_VSCROLL | LBS_DISABLENOSCROLL, 200, 10, 100, 80, "", 101);
  SendMessage(kept, LB_ADDSTRING, 0, (LPARAM) "only");
  EXPECT_TRUE(GetWindowLong(kept, GWL_STYLE) & WS_VSCROLL);
}

TEST_F(ListBoxTest, TheSelectedItemIsHighlightedAndItsTextShown) {
  HWND h = List(0, {"plain", "chosen"});
  SendMessage(h, LB_SETCURSEL, 1, 0);
  // Paints at once; without it the screen could still show the state before the selection.
  UpdateWindow(h);
  RECT r;
  SendMessage(h, LB_GETITEMRECT, 1, (LPARAM)&r);
  // Both points lie near the right edge, clear of the short texts, so they read the background:
  // the first in the selected row, the second two pixels higher in the row above.
  POINT sel = ToScreen(h, r.right - 2, r.top + 1);
  POINT other = ToScreen(h, r.right - 2, r.top - 2);
  EXPECT_EQ(w16::gdi::ScreenPixel(sel.x, sel.y), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(w16::gdi::ScreenPixel(other.x, other.y), GetSysColor(COLOR_WINDOW));
  bool shown = false;
  for (const auto& run : w16::gdi::ScreenText()) shown = shown || (run.hwnd == h && run.text == "chosen");
  EXPECT_TRUE(shown);
  // Asking for arrows and characters keeps a dialog from using these keys to move between its
  // controls.
  EXPECT_EQ(SendMessage(h, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS | DLGC_WANTCHARS);
}

// The click on 1 sets the anchor, the Shift click on 3 selects 1 to 3, and the Ctrl click on 2
// takes that item out again, which leaves 1 and 3. The caret stays on 2, as it follows the last
// click even when that click deselects.
TEST_F(ListBoxTest, ExtendedSelectionTakesRangesAndCtrlClicks) {
  HWND h = List(LBS_EXTENDEDSEL | LBS_NOTIFY, {"a", "b", "c", "d", "e"});
  EXPECT_EQ(SendMessage(h, LB_SETCURSEL, 1, 0), LB_ERR);  // not for multiple selection
  Click(h, 20, ItemY(h, 1));
  w16::clock::Advance(1000);
  // The key is held over the click and released before the next one, which would otherwise be read
  // with Shift as well as Ctrl.
  w16::user::InjectKey(VK_SHIFT, true);
  Click(h, 20, ItemY(h, 3));
  w16::user::InjectKey(VK_SHIFT, false);
  w16::clock::Advance(1000);
  w16::user::InjectKey(VK_CONTROL, true);
  Click(h, 20, ItemY(h, 2));
  w16::user::InjectKey(VK_CONTROL, false);
  Pump();
  EXPECT_EQ(SendMessage(h, LB_GETSELCOUNT, 0, 0), 2);
  int got[8] = {};
  EXPECT_EQ(SendMessage(h, LB_GETSELITEMS, 8, (LPARAM)got), 2);
  EXPECT_EQ(got[0], 1);
  EXPECT_EQ(got[1], 3);
  EXPECT_EQ(SendMessage(h, LB_GETCARETINDEX, 0, 0), 2);
  // An index of -1 addresses all items at once.
  SendMessage(h, LB_SETSEL, TRUE, (LPARAM)-1);
  EXPECT_EQ(SendMessage(h, LB_GETSELCOUNT, 0, 0), 5);
  // The range includes both ends: 0 to 3 are deselected and only item 4 is left.
  SendMessage(h, LB_SELITEMRANGE, FALSE, MAKELPARAM(0, 3));
  EXPECT_EQ(SendMessage(h, LB_GETSELCOUNT, 0, 0), 1);
  EXPECT_EQ(SendMessage(h, LB_GETSEL, 4, 0), 1);

  // With LBS_MULTIPLESEL a plain click toggles its item and leaves the others alone, so no
  // modifier key is needed. Advancing the clock between the clicks keeps them from pairing up as
  // double clicks.
  HWND multi = Make("LISTBOX", LBS_MULTIPLESEL, 200, 10, 100, 80, "", 101);
  for (const char* s : {"x", "y", "z"}) SendMessage(multi, LB_ADDSTRING, 0, (LPARAM)s);
  w16::clock::Advance(1000);
  Click(multi, 20, ItemY(multi, 0));
  w16::clock::Advance(1000);
  Click(multi, 20, ItemY(multi, 2));
  EXPECT_EQ(SendMessage(multi, LB_GETSELCOUNT, 0, 0), 2);
  w16::clock::Advance(1000);
  Click(multi, 20, ItemY(multi, 0));  // toggles off
  EXPECT_EQ(SendMessage(multi, LB_GETSEL, 0, 0), 0);
  // The last click left the caret on 0, so Down brings it to 1 without selecting anything.
  Key(VK_DOWN);
  Type(" ");  // Space toggles the caret item
  EXPECT_EQ(SendMessage(multi, LB_GETSEL, 1, 0), 1);
}

class ListBoxDirTest : public ListBoxTest {
 protected:
  // The files differ in their attributes: PLAIN.TXT has none, RO.TXT is read-only with the archive
  // bit (0x21) and HID.TXT hidden with the archive bit (0x22). OTHER.DIR has an extension and
  // still counts as a directory, and the empty drive D gives the drive list a second entry.
  void SetUp() override {
    auto* fs = w16::dos::MemoryFs();
    ASSERT_NE(fs, nullptr);
    fs->AddFile("C:\\DATA\\ALPHA.TXT", "a");
    fs->AddFile("C:\\DATA\\BETA.DOC", "b");
    fs->AddFile("C:\\DATA\\PLAIN.TXT", "p", w16::dos::PackDate(1995, 1, 1), w16::dos::PackTime(0, 0, 0), 0);
    fs->AddFile("C:\\DATA\\RO.TXT", "r", w16::dos::PackDate(1995, 1, 1), w16::dos::PackTime(0, 0, 0), 0x21);
    fs->AddFile("C:\\DATA\\HID.TXT", "h", w16::dos::PackDate(1995, 1, 1), w16::dos::PackTime(0, 0, 0), 0x22);
    fs->AddDirectory("C:\\DATA\\SUB");
    fs->AddDirectory("C:\\DATA\\OTHER.DIR");
    fs->AddDrive('D', w16::dos::MemoryFileSystem::DriveConfig{});
  }
  // Each call fills a new sorted box and destroys it, so no listing can mix with an earlier one.
  // `result`, when given, receives what LB_DIR itself returned.
  std::vector<std::string> Dir(UINT flags, const char* path, LRESULT* result = nullptr) {
    HWND h = List(LBS_SORT);
    LRESULT r = SendMessage(h, LB_DIR, (WPARAM)flags, (LPARAM)path);
    if (result) *result = r;
    std::vector<std::string> items = Items(h);
    DestroyWindow(h);
    return items;
  }
};

TEST_F(ListBoxDirTest, ListsFilesByAttributeDirectoriesAndDrives) {
  using V = std::vector<std::string>;
  // Read-only files are listed without being asked for, hidden ones are not.
  EXPECT_EQ(Dir(0, "C:\\DATA\\*.TXT"), (V{"alpha.txt", "plain.txt", "ro.txt"}));
  EXPECT_EQ(Dir(DDL_HIDDEN, "C:\\DATA\\*.TXT"), (V{"alpha.txt", "hid.txt", "plain.txt", "ro.txt"}));
  // DDL_EXCLUSIVE drops files that lack the named attribute, here PLAIN.TXT. HID.TXT has the
  // archive bit but stays out, because DDL_HIDDEN is not given.
  EXPECT_EQ(Dir(DDL_EXCLUSIVE | DDL_ARCHIVE, "C:\\DATA\\*.TXT"), (V{"alpha.txt", "ro.txt"}));
  EXPECT_EQ(Dir(DDL_EXCLUSIVE | DDL_READONLY, "C:\\DATA\\*.*"), (V{"ro.txt"}));
  // Subdirectories whatever the pattern, with the parent; drives.
  V dirs = Dir(DDL_EXCLUSIVE | DDL_DIRECTORY, "C:\\DATA\\*.TXT");
  // Sorted by byte value, so that the comparison does not depend on how the box orders brackets
  // and punctuation.
  std::sort(dirs.begin(), dirs.end());
  EXPECT_EQ(dirs, (V{"[..]", "[other.dir]", "[sub]"}));
  EXPECT_EQ(Dir(DDL_EXCLUSIVE | DDL_DRIVES, "*.*"), (V{"[-c-]", "[-d-]"}));
  V all = Dir(DDL_DIRECTORY | DDL_DRIVES, "C:\\DATA\\*.DOC");
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, (V{"[-c-]", "[-d-]", "[..]", "[other.dir]", "[sub]", "beta.doc"}));
  // A directory named alone lists its *.*; the root has no "[..]".
  V sub = Dir(DDL_DIRECTORY, "C:\\DATA\\SUB");
  EXPECT_EQ(sub, (V{"[..]"}));
  V root = Dir(DDL_EXCLUSIVE | DDL_DIRECTORY, "C:\\");
  // "[windows]" is on the drive without SetUp adding it.
  EXPECT_EQ(root, (V{"[data]", "[windows]"}));
}

TEST_F(ListBoxDirTest, ReturnsTheLastIndexOrAnErrorForAMissingDirectory) {
  LRESULT r = 0;
  EXPECT_EQ(Dir(0, "C:\\DATA\\*.TXT", &r).size(), 3u);
  EXPECT_GE(r, 0);
  // The three matches have the indexes 0 to 2, and the result has to be one of them.
  EXPECT_LT(r, 3);
  EXPECT_TRUE(Dir(0, "C:\\NOWHERE\\*.*", &r).empty());
  EXPECT_EQ(r, LB_ERR);
  EXPECT_TRUE(Dir(0, "C:\\DATA\\*.XYZ", &r).empty());
  // A directory that exists but has no match gives 0, not LB_ERR. A caller who needs to know
  // whether anything was listed has to ask for the count.
  EXPECT_EQ(r, 0);
  EXPECT_TRUE(Dir(DDL_DIRECTORY, "Q:\\*.*", &r).empty());
  EXPECT_EQ(r, LB_ERR);
}

// Host directories whose names are longer than DOS names are listed as
// DlgDirList lists them; long file names and hidden directories are not.
TEST(ListBoxHostDirTest, ListsLongNamedHostDirectories) {
  // Declared before the context, so it is destroyed after it and the directory outlives the drive
  // T mapped to it.
  w16test::TempDir dir;
  w16test::WriteHostFile(dir / "Readme.txt", "x");
  w16test::WriteHostFile(dir / "Long Directory Name/Inner.txt", "x");
  w16test::WriteHostFile(dir / "short/a.txt", "x");
  w16test::WriteHostFile(dir / ".hidden/b.txt", "x");
  w16test::WriteHostFile(dir / "This is a long file name.txt", "x");
  w16::Options o = Headless();
  o.memoryFileSystem = false;
  o.drives.emplace_back('T', dir.path());
  w16test::TestContext ctx(o);
  HWND h = CreateWindow("LISTBOX", "", WS_POPUP, 0, 0, 150, 100, 0, 0, 0x0100, nullptr);
  ASSERT_NE(h, 0);
  // Empties the box first, since LB_DIR adds to what is there. The box has no LBS_SORT, so the
  // texts come back in the order LB_DIR added them.
  auto dirList = [h](UINT flags, const char* path) {
    SendMessage(h, LB_RESETCONTENT, 0, 0);
    LRESULT r = SendMessage(h, LB_DIR, (WPARAM)flags, (LPARAM)path);
    std::vector<std::string> out;
    char item[128];
    for (LRESULT i = 0; i < SendMessage(h, LB_GETCOUNT, 0, 0); ++i) {
      SendMessage(h, LB_GETTEXT, (WPARAM)i, (LPARAM)item);
      out.push_back(item);
    }
    return std::make_pair(r, out);
  };
  using V = std::vector<std::string>;
  auto [r, items] = dirList(DDL_READWRITE | DDL_DIRECTORY, "T:\\*.*");
  EXPECT_EQ(items, (V{"readme.txt", "[short]", "[long directory name]"}));
  // Three items were added, so the last index is 2.
  EXPECT_EQ(r, 2);
  // Hidden ones come with DDL_HIDDEN; the long name leads into its directory.
  std::tie(r, items) = dirList(DDL_EXCLUSIVE | DDL_DIRECTORY | DDL_HIDDEN, "T:\\*.*");
  EXPECT_EQ(items, (V{"[short]", "[.hidden]", "[long directory name]"}));
  // The path is written in lower case while the host directory has capitals: names are matched
  // without regard to case. One level below the root, "[..]" appears.
  std::tie(r, items) = dirList(DDL_READWRITE | DDL_DIRECTORY, "T:\\long directory name\\*.*");
  EXPECT_EQ(items, (V{"inner.txt", "[..]"}));
  DestroyWindow(h);
}

}  // namespace
