// The menu functions on their own: items, states, strings, resources, and a
// window's menu bar.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "menu_program.h"
#include "test_support.h"

namespace menutest {
namespace {

// Options for a context that uses the headless driver and keeps its file system in memory, so the
// tests here need no display.
w16::Options Headless() {
  w16::Options o;
  o.driver = "headless";
  o.memoryFileSystem = true;
  o.programName = "TEST";
  return o;
}

class MenuApi : public ::testing::Test {
 protected:
  // The context is built before this body runs and destroyed after the destructor body, so the
  // module is registered and unregistered while the context is alive. LoadMenu finds the test menu
  // through that registration.
  MenuApi() : ctx_(Headless()) { w16::res::RegisterModule(&TestModule()); }
  ~MenuApi() override { w16::res::UnregisterModule(&TestModule()); }
  // The buffer starts empty, so a lookup that writes nothing yields "". Text is cut at 63
  // characters plus the terminator.
  static std::string Text(HMENU m, UINT item, UINT flags) {
    char buf[64] = "";
    GetMenuString(m, item, buf, sizeof buf, flags);
    return buf;
  }
  w16test::TestContext ctx_;
};

TEST_F(MenuApi, ItemsByPositionAndByCommand) {
  HMENU bar = CreateMenu();
  HMENU file = CreatePopupMenu();
  ASSERT_TRUE(AppendMenu(file, MF_STRING, 11, "&Open"));
  ASSERT_TRUE(AppendMenu(file, MF_SEPARATOR, 0, nullptr));
  ASSERT_TRUE(AppendMenu(file, MF_STRING, 13, "E&xit"));
  ASSERT_TRUE(AppendMenu(bar, MF_POPUP, file, "&File"));
  ASSERT_TRUE(AppendMenu(bar, MF_STRING, 20, "&Run"));
  EXPECT_FALSE(AppendMenu(bar, MF_POPUP, 0x7777, "&Bad")) << "a pop-up must be a menu";

  ASSERT_TRUE(InsertMenu(file, 13, MF_BYCOMMAND | MF_STRING, 12, "&Save"));        // before Exit
  ASSERT_TRUE(InsertMenu(bar, (UINT)-1, MF_BYPOSITION | MF_STRING, 30, "&Help"));  // at the end
  EXPECT_EQ(GetMenuItemCount(file), 4);
  EXPECT_EQ(GetMenuItemCount(bar), 3);
  EXPECT_EQ(GetMenuItemID(file, 0), 11);
  EXPECT_EQ(GetMenuItemID(file, 1), 0);  // separator
  EXPECT_EQ(GetMenuItemID(file, 2), 12);
  EXPECT_EQ(GetMenuItemID(bar, 0), (UINT)-1);  // pop-up
  EXPECT_EQ(GetMenuItemID(bar, 9), (UINT)-1);
  EXPECT_EQ(GetSubMenu(bar, 0), file);
  EXPECT_EQ(GetSubMenu(bar, 1), 0);

  // By command, the pop-ups are searched too.
  EXPECT_EQ(Text(bar, 12, MF_BYCOMMAND), "&Save");
  EXPECT_EQ(Text(bar, 2, MF_BYPOSITION), "&Help");
  ASSERT_TRUE(ModifyMenu(bar, 12, MF_BYCOMMAND | MF_STRING, 14, "Save &As"));
  EXPECT_EQ(Text(file, 14, MF_BYCOMMAND), "Save &As");
  EXPECT_EQ(GetMenuState(bar, 12, MF_BYCOMMAND), (UINT)-1);

  char small[4];
  EXPECT_EQ(GetMenuString(file, 0, small, sizeof small, MF_BYPOSITION), 3);
  EXPECT_STREQ(small, "&Op");

  // DeleteMenu destroys a pop-up it takes out; RemoveMenu does not.
  HMENU extra = CreatePopupMenu();
  AppendMenu(bar, MF_POPUP, extra, "E&xtra");
  ASSERT_TRUE(RemoveMenu(bar, 3, MF_BYPOSITION));
  EXPECT_TRUE(IsMenu(extra));
  ASSERT_TRUE(DeleteMenu(bar, 0, MF_BYPOSITION));
  EXPECT_FALSE(IsMenu(file));
  EXPECT_EQ(GetMenuItemCount(bar), 2);
  EXPECT_FALSE(DeleteMenu(bar, 99, MF_BYCOMMAND));
  DestroyMenu(extra);
  DestroyMenu(bar);
  EXPECT_EQ(GetMenuItemCount(bar), -1);
}

TEST_F(MenuApi, StatesReturnWhatTheyWere) {
  HMENU bar = CreateMenu();
  HMENU pop = CreatePopupMenu();
  AppendMenu(pop, MF_STRING, 5, "&One");
  AppendMenu(pop, MF_STRING | MF_CHECKED, 6, "&Two");
  AppendMenu(bar, MF_POPUP, pop, "&Menu");

  // The return value is the state before the call: the first call finds the item enabled and grays
  // it, the second finds it grayed and enables it. Command 5 is in the pop-up, so the bar is
  // searched downwards.
  EXPECT_EQ(EnableMenuItem(bar, 5, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
  EXPECT_EQ(EnableMenuItem(bar, 5, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
  EXPECT_EQ(EnableMenuItem(bar, 77, MF_BYCOMMAND | MF_GRAYED), -1);
  // The two check marks swap: command 6 loses its mark and position 0, command 5, gains one. Each
  // call reports the old state, and the GetMenuState calls below confirm the new one.
  EXPECT_EQ(CheckMenuItem(pop, 6, MF_BYCOMMAND | MF_UNCHECKED), (DWORD)MF_CHECKED);
  EXPECT_EQ(CheckMenuItem(pop, 0, MF_BYPOSITION | MF_CHECKED), (DWORD)MF_UNCHECKED);
  EXPECT_EQ(CheckMenuItem(pop, 9, MF_BYPOSITION | MF_CHECKED), (DWORD)-1);
  EXPECT_EQ(GetMenuState(pop, 5, MF_BYCOMMAND), (UINT)MF_CHECKED);
  EXPECT_EQ(GetMenuState(pop, 6, MF_BYCOMMAND), (UINT)MF_UNCHECKED);
  // A pop-up: its item count in the high byte.
  EXPECT_EQ(GetMenuState(bar, 0, MF_BYPOSITION), (UINT)((2 << 8) | MF_POPUP));
  DestroyMenu(bar);
}

TEST_F(MenuApi, LoadMenuBuildsTheResourceMenu) {
  // The resource is named "TestMenu", so this spelling also checks that the lookup ignores case.
  HMENU bar = LoadMenu(0, "testmenu");
  ASSERT_NE(bar, 0);
  EXPECT_EQ(LoadMenu(0, "Missing"), 0);
  ASSERT_EQ(GetMenuItemCount(bar), 4);
  HMENU script = GetSubMenu(bar, 0);
  ASSERT_NE(script, 0);
  EXPECT_EQ(GetMenuItemCount(script), 5);
  EXPECT_EQ(Text(script, 1, MF_BYPOSITION), "&Open ...\tF3");
  EXPECT_EQ(GetMenuState(script, kSave, MF_BYCOMMAND), (UINT)MF_GRAYED);
  EXPECT_EQ(GetMenuState(script, 3, MF_BYPOSITION), (UINT)MF_SEPARATOR);
  EXPECT_EQ(GetMenuState(bar, kOptions, MF_BYCOMMAND), (UINT)MF_CHECKED);
  EXPECT_EQ(GetMenuItemID(bar, 2), kReconcile);
  // A pop-up's high byte carries its item count, so the flags are compared in the low byte alone
  // and the next check just asks that the high byte is not zero.
  EXPECT_EQ(GetMenuState(bar, 3, MF_BYPOSITION) & 0xFF, (UINT)(MF_POPUP | (MF_HELP & 0xFF)));
  EXPECT_NE(GetMenuState(bar, 3, MF_BYPOSITION) & 0xFF00, 0u);
  // Each load is a menu of its own.
  HMENU again = LoadMenu(0, "TestMenu");
  EXPECT_NE(again, bar);
  EnableMenuItem(again, kNew, MF_BYCOMMAND | MF_GRAYED);
  EXPECT_EQ(GetMenuState(bar, kNew, MF_BYCOMMAND), (UINT)MF_ENABLED);
  DestroyMenu(again);
  DestroyMenu(bar);
}

// Leaves all messages to the default processing, so the client sizes measured below come from it
// and not from the test.
LRESULT CALLBACK PlainProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }

TEST_F(MenuApi, TheBarTakesItsHeightFromTheClientArea) {
  WNDCLASS wc{};
  wc.lpfnWndProc = PlainProc;
  wc.lpszClassName = "Plain";
  ASSERT_TRUE(RegisterClass(&wc));
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
  HWND w = CreateWindow("Plain", "Plain", style, 10, 10, 300, 200, 0, 0, 0, nullptr);
  ASSERT_NE(w, 0);
  RECT plain;
  GetClientRect(w, &plain);
  HMENU bar = LoadMenu(0, "TestMenu");
  ASSERT_TRUE(SetMenu(w, bar));
  EXPECT_EQ(GetMenu(w), bar);
  RECT withBar;
  GetClientRect(w, &withBar);
  EXPECT_EQ(plain.bottom - withBar.bottom, GetSystemMetrics(SM_CYMENU) + 1);
  ASSERT_TRUE(SetMenu(w, 0));
  GetClientRect(w, &withBar);
  EXPECT_EQ(withBar.bottom, plain.bottom);

  // AdjustWindowRect with a menu gives the window whose client area is the
  // one asked for.
  RECT want{0, 0, 420, 150};
  AdjustWindowRect(&want, style, TRUE);
  HWND sized =
      CreateWindow("Plain", "Sized", style, 0, 0, want.right - want.left, want.bottom - want.top, 0, bar, 0, nullptr);
  RECT c;
  GetClientRect(sized, &c);
  EXPECT_EQ(c.right, 420);
  EXPECT_EQ(c.bottom, 150);
  // The bar goes with its window.
  DestroyWindow(sized);
  EXPECT_FALSE(IsMenu(bar));
  DestroyWindow(w);
}

TEST_F(MenuApi, ANarrowWindowWrapsItsBarOntoMoreRows) {
  WNDCLASS wc{};
  wc.lpfnWndProc = PlainProc;
  wc.lpszClassName = "Plain";
  RegisterClass(&wc);
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_THICKFRAME | WS_VISIBLE;
  HMENU bar = LoadMenu(0, "TestMenu");
  HWND w = CreateWindow("Plain", "Wide", style, 0, 0, 500, 200, 0, bar, 0, nullptr);
  // Dispatches whatever is waiting before it measures, so the height is not read while messages
  // from a resize are still in the queue.
  auto clientHeight = [w] {
    MSG m;
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) DispatchMessage(&m);
    RECT c;
    GetClientRect(w, &c);
    return (int)c.bottom;
  };
  int wide = clientHeight();
  // Just the width changes, from 500 to 120. With the outer height fixed at 200, a smaller client
  // height means more rows in the bar.
  MoveWindow(w, 0, 0, 120, 200, TRUE);
  int narrow = clientHeight();
  EXPECT_LE(narrow, wide - 2 * GetSystemMetrics(SM_CYMENU)) << "the four titles take three rows or more";
  MoveWindow(w, 0, 0, 500, 200, TRUE);
  EXPECT_EQ(clientHeight(), wide);
  DestroyWindow(w);
}

TEST_F(MenuApi, SystemMenuCopyAndRevert) {
  WNDCLASS wc{};
  wc.lpfnWndProc = PlainProc;
  wc.lpszClassName = "Plain";
  RegisterClass(&wc);
  HWND w = CreateWindow("Plain", "Plain", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200, 0, 0, 0, nullptr);
  HWND none = CreateWindow("Plain", "None", WS_POPUP | WS_CAPTION, 10, 10, 300, 200, 0, 0, 0, nullptr);
  HMENU sys = GetSystemMenu(w, FALSE);
  ASSERT_NE(sys, 0);
  // The first call gives the window a menu of its own to edit, and later calls return that same
  // handle.
  EXPECT_EQ(GetSystemMenu(w, FALSE), sys);
  EXPECT_EQ(GetSystemMenu(none, FALSE), 0) << "no WS_SYSMENU";
  ASSERT_TRUE(DeleteMenu(sys, SC_TASKLIST, MF_BYCOMMAND));
  EXPECT_EQ(GetMenuItemCount(sys), 8);
  // TRUE throws the edited menu away and returns 0, so the old handle is dead. The next call with
  // FALSE starts again from the full nine items, with the deleted one back.
  EXPECT_EQ(GetSystemMenu(w, TRUE), 0);
  EXPECT_FALSE(IsMenu(sys));
  EXPECT_EQ(GetMenuItemCount(GetSystemMenu(w, FALSE)), 9);
  DestroyWindow(none);
  DestroyWindow(w);
}

}  // namespace
}  // namespace menutest
