// Windows and classes: creation and destruction order, the tree, texts,
// window words, subclassing, nested sends.
#include <set>

#include "user/user_state.h"
#include "user_fixture.h"

using namespace usertest;

namespace {

// Adds nothing but a suite name. The test framework builds a new fixture for each test, so no log
// or hook carries over from one to the next.
class WindowTest : public UserTest {};

TEST_F(WindowTest, CreationSendsMessagesInWindowsOrderAndShowSizesAndMoves) {
  int param = 42;
  void* seen = nullptr;
  // Only looks on: returning false leaves the answer to DefWindowProc. The lParam of WM_CREATE
  // points to a CREATESTRUCT, which must carry the caller's own pointer.
  Rec().hook = [&](HWND, UINT m, WPARAM, LPARAM l, LRESULT&) {
    if (m == WM_CREATE) seen = ((CREATESTRUCT*)l)->lpCreateParams;
    return false;
  };
  HWND h = CreateWindow("Rec", "Hello", WS_OVERLAPPEDWINDOW, 10, 20, 300, 200, 0, 0, 0x0100, &param);
  ASSERT_TRUE(IsWindow(h));
  EXPECT_EQ(seen, &param);
  std::vector<UINT> expect{WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE};
  EXPECT_EQ(Rec().Messages(h), expect);
  // The style has no WS_VISIBLE, so creation leaves the window hidden and the showing is left to
  // ShowWindow below.
  EXPECT_FALSE(IsWindowVisible(h));

  Rec().Clear();
  ShowWindow(h, SW_SHOWNORMAL);
  auto msgs = Rec().Messages(h);
  ASSERT_FALSE(msgs.empty());
  EXPECT_EQ(msgs.front(), (UINT)WM_SHOWWINDOW);
  // Gives the index of the first such message, or msgs.size() when there is none, so the checks
  // below prove that each one came, not in what order.
  auto pos = [&](UINT m) { return std::find(msgs.begin(), msgs.end(), m) - msgs.begin(); };
  EXPECT_LT(pos(WM_SIZE), (long)msgs.size());
  EXPECT_LT(pos(WM_MOVE), (long)msgs.size());
  EXPECT_LT(pos(WM_ACTIVATE), (long)msgs.size());
  EXPECT_EQ(GetActiveWindow(), h);
  EXPECT_EQ(GetFocus(), h);

  RECT wr, cr;
  GetWindowRect(h, &wr);
  GetClientRect(h, &cr);
  EXPECT_EQ(wr.left, 10);
  EXPECT_EQ(wr.right - wr.left, 300);
  // Works back from the client area: adding the frame and caption of the same style must give the
  // 300 by 200 that was asked for.
  RECT adj = cr;
  AdjustWindowRect(&adj, WS_OVERLAPPEDWINDOW, FALSE);
  EXPECT_EQ(adj.right - adj.left, 300);
  EXPECT_EQ(adj.bottom - adj.top, 200);
  char buf[16];
  EXPECT_EQ(GetWindowText(h, buf, sizeof buf), 5);
  EXPECT_STREQ(buf, "Hello");
}

// Handles run on from the last one given and start again after the end:
// never at the values that send to every top-level window (HWND_BROADCAST)
// or stand for a place in the z-order, where a window's own messages would
// go astray.
TEST_F(WindowTest, HandlesStartAgainAfterTheEndWithoutTheReservedValues) {
  // Leaves two handles, 0xFFFC and 0xFFFD, before the reserved 0xFFFE and 0xFFFF, so the third of
  // the four windows has to start again from the low end.
  w16::user::US().nextHandle = 0xFFFC;
  std::set<HWND> made;
  for (int i = 0; i < 4; ++i) {
    HWND h = CreateWindow("Rec", "", WS_OVERLAPPED, 0, 0, 50, 50, 0, 0, 0x0100, nullptr);
    ASSERT_TRUE(IsWindow(h));
    EXPECT_TRUE(h != 0xFFFE && h != 0xFFFF) << std::hex << h;
    SetWindowText(h, "mine");
    char text[8] = "";
    GetWindowText(h, text, sizeof text);
    EXPECT_STREQ(text, "mine") << std::hex << h;
    made.insert(h);
  }
  // Four entries in the set mean that no handle was given twice while its window was alive.
  EXPECT_EQ(made.size(), 4u);
  EXPECT_TRUE(made.count(0xFFFC) && made.count(0xFFFD));
}

TEST_F(WindowTest, CreateReturningMinusOneDestroysTheWindow) {
  HWND made = 0;
  Rec().hook = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT& r) {
    if (m == WM_CREATE) {
      // CreateWindow returns 0 here, so the hook is the only place where the test can learn the
      // handle.
      made = h;
      r = -1;
      return true;
    }
    return false;
  };
  EXPECT_EQ(CreateWindow("Rec", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr), 0);
  EXPECT_FALSE(IsWindow(made));
  auto msgs = Rec().Messages(made);
  ASSERT_GE(msgs.size(), 2u);
  EXPECT_EQ(msgs[msgs.size() - 2], (UINT)WM_DESTROY);
  EXPECT_EQ(msgs.back(), (UINT)WM_NCDESTROY);
}

TEST_F(WindowTest, DestroyGoesParentFirstThenChildrenAndNcDestroyLast) {
  HWND top = Top(0, 0, 200, 200);
  HWND a = Child(top, 1, 0, 0, 50, 50);
  HWND b = Child(a, 2, 0, 0, 10, 10);
  HWND owned = CreateWindow("Rec", "", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20, top, 0, 0, nullptr);
  Rec().Clear();
  EXPECT_TRUE(DestroyWindow(top));
  // An owned popup goes completely before its owner is told. Then WM_DESTROY runs down the tree
  // (top, a, b) and WM_NCDESTROY comes back up it (b, a, top), so a parent still exists while its
  // children finish.
  ExpectSequence([](const Logged& l) { return l.msg == WM_DESTROY || l.msg == WM_NCDESTROY; }, {{owned, WM_DESTROY},
                                                                                                {owned, WM_NCDESTROY},
                                                                                                {top, WM_DESTROY},
                                                                                                {a, WM_DESTROY},
                                                                                                {b, WM_DESTROY},
                                                                                                {b, WM_NCDESTROY},
                                                                                                {a, WM_NCDESTROY},
                                                                                                {top, WM_NCDESTROY}});
  for (HWND h : {top, a, b, owned}) EXPECT_FALSE(IsWindow(h));
}

TEST_F(WindowTest, ChildrenNotifyTheirParentUnlessAskedNotTo) {
  HWND top = Top(0, 0, 200, 200);
  Rec().Clear();
  HWND a = Child(top, 7, 0, 0, 10, 10);
  CreateWindowEx(WS_EX_NOPARENTNOTIFY, "Rec", "", WS_CHILD, 0, 0, 5, 5, top, (HMENU)8, 0, nullptr);
  // One row for two children: the second has WS_EX_NOPARENTNOTIFY. The lParam holds the child's
  // handle in its low word and its id, 7, in the high word.
  ExpectSequence([](const Logged& l) { return l.msg == WM_PARENTNOTIFY; },
                 {{top, WM_PARENTNOTIFY, WM_CREATE, MAKELPARAM(a, 7)}});
}

TEST_F(WindowTest, TreeAndZOrder) {
  HWND top = Top(0, 0, 300, 300);
  HWND c1 = Child(top, 1, 0, 0, 10, 10);
  HWND c2 = Child(top, 2, 0, 0, 10, 10);
  HWND c3 = Child(top, 3, 0, 0, 10, 10);
  // Children go below their elder siblings, so GW_CHILD is the first made.
  EXPECT_EQ(GetWindow(top, GW_CHILD), c1);
  EXPECT_EQ(GetWindow(c1, GW_HWNDNEXT), c2);
  EXPECT_EQ(GetWindow(c3, GW_HWNDPREV), c2);
  EXPECT_EQ(GetWindow(c2, GW_HWNDLAST), c3);
  EXPECT_EQ(GetParent(c2), top);
  EXPECT_TRUE(IsChild(top, c3));
  // SWP_NOMOVE and SWP_NOSIZE make the four zeros count for nothing, so only the order changes:
  // c3, c1, c2 here, and c1, c2, c3 again after HWND_BOTTOM.
  SetWindowPos(c3, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetWindow(top, GW_CHILD), c3);
  SetWindowPos(c3, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetWindow(c1, GW_HWNDLAST), c3);

  HWND popup = CreateWindow("Rec", "Pop", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, top, 0, 0, nullptr);
  EXPECT_EQ(GetWindow(popup, GW_OWNER), top);
  EXPECT_EQ(GetParent(popup), top);
  // Class name and title are both matched without regard to case.
  EXPECT_EQ(FindWindow("REC", "pop"), popup);
  EXPECT_EQ(GetTopWindow(0), popup);

  std::vector<HWND> seen;
  EnumChildWindows(
      top,
      [](HWND h, LPARAM l) {
        ((std::vector<HWND>*)l)->push_back(h);
        return TRUE;
      },
      (LPARAM)&seen);
  // The popup is owned by top but is not its child, so it is not counted.
  EXPECT_EQ(seen.size(), 3u);
  POINT p{5, 5};
  // All three children cover this point; the one highest in the z-order wins.
  EXPECT_EQ(ChildWindowFromPoint(top, p), c1);
}

LRESULT CALLBACK Subclass(HWND h, UINT m, WPARAM w, LPARAM l);
LONG g_oldProc = 0;
LRESULT CALLBACK Subclass(HWND h, UINT m, WPARAM w, LPARAM l) {
  // Answered here and not passed on, so the old procedure never sees WM_USER while the subclass is
  // in place.
  if (m == WM_USER) return 1234;
  return CallWindowProc(g_oldProc, h, m, w, l);
}

TEST_F(WindowTest, SubclassingThroughTheWindowProcedureLong) {
  HWND h = Top(0, 0, 100, 100);
  // The returned value is the old procedure as a LONG, the form CallWindowProc takes; it has to be
  // stored before any message that the subclass passes on.
  g_oldProc = SetWindowLong(h, GWL_WNDPROC, Subclass);
  ASSERT_NE(g_oldProc, 0);
  EXPECT_EQ(LongToWndProc(g_oldProc), &RecordingProc);
  EXPECT_EQ(SendMessage(h, WM_USER, 0, 0), 1234);
  Rec().Clear();
  SendMessage(h, WM_USER + 1, 5, 6);
  ASSERT_EQ(Rec().log.size(), 1u);  // passed on to the old procedure
  EXPECT_EQ(Rec().log[0].wParam, 5);
  EXPECT_EQ(GetWindowLong(h, GWL_WNDPROC), WndProcToLong(Subclass));
  SetWindowLong(h, GWL_WNDPROC, g_oldProc);
  // With the old procedure back and no hook set, WM_USER falls through to DefWindowProc, which
  // returns 0.
  EXPECT_EQ(SendMessage(h, WM_USER, 0, 0), 0);
}

TEST_F(WindowTest, NestedSendsReturnThroughEachLevel) {
  HWND a = Top(0, 0, 100, 100);
  HWND b = Top(0, 0, 100, 100);
  // Each level sends to the other window with w one lower and appends its own digit to the answer.
  // From w = 3 the innermost send gives 1, then 1 * 10 + 1 = 11, 11 * 10 + 2 = 112 and 112 * 10 +
  // 3 = 1123, so a result lost at one level shows in the digits.
  Rec().hook = [&](HWND h, UINT m, WPARAM w, LPARAM, LRESULT& r) {
    if (m != WM_USER) return false;
    if (w == 0) {
      r = 1;
      return true;
    }
    r = SendMessage(h == a ? b : a, WM_USER, w - 1, 0) * 10 + (LRESULT)w;
    return true;
  };
  EXPECT_EQ(SendMessage(a, WM_USER, 3, 0), 1123);
  EXPECT_FALSE(InSendMessage());
}

TEST_F(WindowTest, WordsLongsExtraBytesAndProperties) {
  WNDCLASS wc{};
  wc.lpfnWndProc = RecordingProc;
  // Six bytes hold one long at offset 0 and one word at offset 4; offset 6 is the first one
  // outside.
  wc.cbWndExtra = 6;
  wc.cbClsExtra = 4;
  wc.lpszClassName = "Extra";
  ASSERT_NE(RegisterClass(&wc), 0);
  EXPECT_EQ(RegisterClass(&wc), 0);  // twice is refused
  HWND top = Top(0, 0, 100, 100);
  HWND h = CreateWindow("Extra", "", WS_CHILD, 0, 0, 10, 10, top, (HMENU)55, 0x0100, nullptr);
  EXPECT_EQ(GetWindowWord(h, GWW_ID), 55);
  // The class was registered with instance 0, so this value comes from the CreateWindow call.
  EXPECT_EQ(GetWindowWord(h, GWW_HINSTANCE), 0x0100);
  EXPECT_EQ(GetWindowWord(h, GWW_HWNDPARENT), top);
  EXPECT_EQ(GetWindowLong(h, 0), 0);
  SetWindowLong(h, 0, 0x12345678);
  SetWindowWord(h, 4, 0xBEEF);
  EXPECT_EQ(GetWindowLong(h, 0), 0x12345678);
  // The long is stored low word first, so offset 2 holds the high half of 0x12345678.
  EXPECT_EQ(GetWindowWord(h, 2), 0x1234);
  EXPECT_EQ(GetWindowWord(h, 4), 0xBEEF);
  EXPECT_EQ(SetWindowWord(h, 6, 1), 0);  // past the extra bytes
  EXPECT_TRUE(GetWindowLong(h, GWL_STYLE) & WS_CHILD);
  SetClassWord(h, 2, 77);
  EXPECT_EQ(GetClassWord(h, 2), 77);
  EXPECT_EQ(GetClassWord(h, GCW_CBWNDEXTRA), 6);

  EXPECT_TRUE(SetProp(h, "Colour", 9));
  // Property names ignore case too: set, read and removed here in three spellings.
  EXPECT_EQ(GetProp(h, "COLOUR"), 9);
  EXPECT_EQ(RemoveProp(h, "colour"), 9);
  EXPECT_EQ(GetProp(h, "Colour"), 0);

  EXPECT_FALSE(UnregisterClass("Extra", 0));  // a window of it still lives
  DestroyWindow(h);
  EXPECT_TRUE(UnregisterClass("Extra", 0));
  WNDCLASS info;
  EXPECT_FALSE(GetClassInfo(0, "Extra", &info));
  // The fixture's "Rec", found in lower case; its brush shows that it is the right class.
  EXPECT_TRUE(GetClassInfo(0, "rec", &info));
  EXPECT_EQ(info.hbrBackground, (HBRUSH)(COLOR_WINDOW + 1));
}

TEST_F(WindowTest, CoordinatesMapThroughParents) {
  // A popup without a border has its client area at the window's own corner, so the sums below
  // need no frame width.
  HWND top = Top(100, 50, 300, 300, WS_POPUP | WS_VISIBLE);
  HWND c = Child(top, 1, 10, 20, 100, 100);
  POINT p{1, 2};
  // Adds the origins of both windows: 100 + 10 + 1 = 111 and 50 + 20 + 2 = 72. Going back to top's
  // client area takes off only 100 and 50, which leaves 11 and 22.
  ClientToScreen(c, &p);
  EXPECT_EQ(p.x, 111);
  EXPECT_EQ(p.y, 72);
  ScreenToClient(top, &p);
  EXPECT_EQ(p.x, 11);
  EXPECT_EQ(p.y, 22);
  POINT q{111, 72};
  EXPECT_EQ(WindowFromPoint(q), c);
  POINT pts[2] = {{0, 0}, {5, 5}};
  // Moves the points by the child's offset in its parent, (10, 20), so {5, 5} becomes {15, 25}.
  MapWindowPoints(c, top, pts, 2);
  EXPECT_EQ(pts[1].x, 15);
  EXPECT_EQ(pts[1].y, 25);
}

}  // namespace
