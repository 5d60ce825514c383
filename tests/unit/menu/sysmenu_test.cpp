// The system menu, minimized windows and moving and sizing by keyboard.
#include "menu_program.h"

namespace menutest {
namespace {

using SystemMenu = MenuProgramTest;

// A null window gives an all-zero rectangle, so a failed lookup shows up in the caller's
// comparisons.
RECT WindowRectOf(w16test::App& app, HWND h) {
  return app.Get([h] {
    RECT r{0, 0, 0, 0};
    if (h) GetWindowRect(h, &r);
    return r;
  });
}

TEST_F(SystemMenu, AltSpaceOpensItWithTheStatesTheStyleAllows) {
  ASSERT_TRUE(app_.Key("Alt+Space"));
  EXPECT_EQ(Take(), (std::vector<Msg>{
                        KeyMenu(' '), InitMenu(h_.sys), Select(h_.sys, MF_POPUP | MF_HILITE | MF_SYSMENU, h_.sys),
                        InitPopup(h_.sys, 0, true), Select(SC_RESTORE, MF_GRAYED | MF_HILITE | MF_SYSMENU, h_.sys)}));
  struct ItemCase {
    UINT cmd;
    const char* text;
    bool grayed;
  } items[] = {
      {SC_RESTORE, "&Restore", true},
      {SC_MOVE, "&Move", false},
      {SC_SIZE, "&Size", false},
      {SC_MINIMIZE, "Mi&nimize", false},
      {SC_MAXIMIZE, "Ma&ximize", true},
      {SC_CLOSE, "&Close\tAlt+F4", false},
      {SC_TASKLIST, "S&witch To...\tCtrl+Esc", false},
  };
  for (const ItemCase& c : items) {
    SCOPED_TRACE(c.text);
    UINT state = app_.Get([this, c] { return GetMenuState(h_.sys, c.cmd, MF_BYCOMMAND); });
    EXPECT_EQ((state & MF_GRAYED) != 0, c.grayed);
    std::string text = app_.Get([this, c] {
      char buf[64] = "";
      GetMenuString(h_.sys, c.cmd, buf, sizeof buf, MF_BYCOMMAND);
      return std::string(buf);
    });
    EXPECT_EQ(text, c.text);
  }
  EXPECT_EQ(app_.Get([this] { return GetMenuItemCount(h_.sys); }), 9);
  EXPECT_TRUE(HasText("Minimize"));
  // The texts after a tab line up on their left, in a column after the
  // widest item's text.
  int closeKey = -1, switchKey = -1, switchText = -1;
  for (const w16::dump::TextRun& r : app_.ScreenText()) {
    if (r.text == "Alt+F4") closeKey = r.x;
    if (r.text == "Ctrl+Esc") switchKey = r.x;
    if (r.text == "Switch To...") switchText = r.x;
  }
  ASSERT_GE(closeKey, 0);
  EXPECT_EQ(closeKey, switchKey);
  EXPECT_GT(switchKey, switchText + app_.Get([] {
    HDC hdc = GetDC(0);
    int w = LOWORD(GetTextExtent(hdc, "Switch To...", 12));
    ReleaseDC(0, hdc);
    return w;
  }));
  ASSERT_TRUE(app_.Key("Escape"));
  ASSERT_TRUE(app_.Key("Escape"));
  EXPECT_EQ(Take().back(), Closed());
}

TEST_F(SystemMenu, MinimizeShowsTheIconWithItsTitleAndADoubleClickRestores) {
  RECT normal = WindowRectOf(app_, h_.main);
  ASSERT_TRUE(app_.Key("Alt+Space"));
  Take();
  ASSERT_TRUE(app_.Key("N"));
  EXPECT_EQ(Take(),
            (std::vector<Msg>{Select(SC_MINIMIZE, MF_HILITE | MF_SYSMENU, h_.sys), Closed(), SysCommand(SC_MINIMIZE)}));
  ASSERT_TRUE(app_.Get([this] { return IsIconic(h_.main); }));
  RECT icon = WindowRectOf(app_, h_.main);
  EXPECT_EQ(icon.right - icon.left, 32);

  // The title is a band below the icon that shows the window's caption.
  HWND title = app_.Get([] { return FindWindow("#32772", nullptr); });
  ASSERT_NE(title, 0);
  RECT tr = WindowRectOf(app_, title);
  EXPECT_GE(tr.top, icon.bottom);
  EXPECT_LE(tr.left, icon.left);
  EXPECT_GE(tr.right, icon.right);
  RECT run = TextRect("Menu Test");
  EXPECT_GE(run.top, tr.top);

  ASSERT_TRUE(app_.DblClickAt((icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2));
  EXPECT_FALSE(app_.Get([this] { return IsIconic(h_.main); }));
  RECT back = WindowRectOf(app_, h_.main);
  EXPECT_TRUE(EqualRect(&back, &normal));
  EXPECT_EQ(app_.Get([] { return FindWindow("#32772", nullptr); }), 0);

  // A double click on the title restores as well.
  ASSERT_TRUE(app_.Key("Alt+Space"));
  ASSERT_TRUE(app_.Key("N"));
  tr = WindowRectOf(app_, app_.Get([] { return FindWindow("#32772", nullptr); }));
  ASSERT_TRUE(app_.DblClickAt((tr.left + tr.right) / 2, (tr.top + tr.bottom) / 2));
  EXPECT_FALSE(app_.Get([this] { return IsIconic(h_.main); }));

  // A long caption wraps below the icon in lines that stay on the screen.
  const std::string caption = "Menu Test: d:\\big.tds";
  app_.Call([&] {
    SetWindowText(h_.main, caption.c_str());
    ShowWindow(h_.main, SW_MINIMIZE);
  });
  icon = WindowRectOf(app_, h_.main);
  tr = WindowRectOf(app_, app_.Get([] { return FindWindow("#32772", nullptr); }));
  EXPECT_GE(tr.left, 0);
  EXPECT_LE(tr.right, 800);
  EXPECT_LE(tr.bottom, 600);
  EXPECT_GE(tr.top, icon.bottom);
  std::string shown;
  int lines = 0;
  for (const w16::dump::TextRun& r : app_.ScreenText())
    if (r.y >= tr.top && r.y < tr.bottom && r.x >= tr.left && r.x < tr.right) {
      shown += (shown.empty() ? "" : " ") + r.text;
      ++lines;
    }
  EXPECT_EQ(shown, caption);
  EXPECT_EQ(lines, 2);
}

TEST_F(SystemMenu, CloseEndsTheProgram) {
  ASSERT_TRUE(app_.Key("Alt+Space"));
  ASSERT_TRUE(app_.Key("C"));
  // Close ends the message loop, and the program exits with code 0.
  EXPECT_EQ(app_.WaitExit(), 0);
}

TEST_F(SystemMenu, TheBoxOpensItByMouseAndADoubleClickCloses) {
  RECT wr = WindowRectOf(app_, h_.main);
  // The box sits at the left end of the caption, inside the frame.
  int frame = app_.Get([] { return GetSystemMetrics(SM_CXFRAME); });
  // Eight pixels in from the frame on both axes falls on the box. With a window at (100, 80) and a
  // frame of 4, the click would go to (112, 92).
  POINT box{wr.left + frame + 8, wr.top + frame + 8};
  ASSERT_TRUE(app_.Click(box.x, box.y));
  // Opened by mouse, the menu logs no key request, the selection carries MF_MOUSESELECT, and no
  // item is highlighted yet.
  EXPECT_EQ(Take(), (std::vector<Msg>{InitMenu(h_.sys),
                                      Select(h_.sys, MF_POPUP | MF_HILITE | MF_SYSMENU | MF_MOUSESELECT, h_.sys),
                                      InitPopup(h_.sys, 0, true)}));
  EXPECT_TRUE(HasText("Restore"));
  ASSERT_TRUE(app_.Click(box.x, box.y));  // the second press of a double click
  EXPECT_EQ(app_.WaitExit(), 0);
}

// The keys are pressed after the mnemonic. dx and dy are the expected shift of the top left
// corner, dw and dh the change in size; a cancelled case expects zero for all four.
struct MoveSizeCase {
  const char* name;
  const char* command;  // the system menu's mnemonic
  std::vector<const char*> keys;
  int dx, dy, dw, dh;
  bool toMinimumHeight;  // the top edge is pulled down as far as it goes
};

class KeyboardMoveSize : public MenuProgramTest, public ::testing::WithParamInterface<MoveSizeCase> {};

TEST_P(KeyboardMoveSize, MovesTheOutlineAndTheWindowOnEnter) {
  const MoveSizeCase& c = GetParam();
  RECT before = WindowRectOf(app_, h_.main);
  ASSERT_TRUE(app_.Key("Alt+Space"));
  ASSERT_TRUE(app_.Key(c.command));
  for (const char* k : c.keys) ASSERT_TRUE(app_.Key(k));
  RECT after = WindowRectOf(app_, h_.main);
  int dy = c.dy, dh = c.dh;
  // The minimum height comes from the system metrics, so the expectation is worked out here. The
  // bottom edge stays put, so the top moves down by what the height loses: from 300 to a minimum
  // of 28, dh would be -272 and dy 272.
  if (c.toMinimumHeight) {
    dh = app_.Get([] { return GetSystemMetrics(SM_CYMINTRACK); }) - (before.bottom - before.top);
    dy = -dh;
  }
  EXPECT_EQ(after.left - before.left, c.dx);
  EXPECT_EQ(after.top - before.top, dy);
  EXPECT_EQ((after.right - after.left) - (before.right - before.left), c.dw);
  EXPECT_EQ((after.bottom - after.top) - (before.bottom - before.top), dh);
  // The window answers as usual afterwards.
  ASSERT_TRUE(app_.Key("F2"));
  // F2 also logs the menu initialisation, so just the last message is compared.
  EXPECT_EQ(Take().back(), Command(kNew, 1));
}

// The first Up picks the top edge and the Down keys then pull it. Forty steps of 8 pixels make
// 320, more than the window's height of 300, so the minimum is sure to stop it.
std::vector<const char*> UpThenDown(int downs) {
  std::vector<const char*> keys{"Up"};
  keys.insert(keys.end(), (size_t)downs, "Down");
  keys.push_back("Enter");
  return keys;
}

INSTANTIATE_TEST_SUITE_P(
    Menu, KeyboardMoveSize,
    ::testing::Values(
        MoveSizeCase{"Move", "M", {"Right", "Right", "Down", "Enter"}, 16, 8, 0, 0, false},
        MoveSizeCase{"MoveCancelled", "M", {"Right", "Down", "Escape"}, 0, 0, 0, 0, false},
        MoveSizeCase{
            "SizeRightAndBottom", "S", {"Right", "Right", "Right", "Down", "Down", "Enter"}, 0, 0, 16, 8, false},
        MoveSizeCase{"SizeLeftEdge", "S", {"Left", "Left", "Left", "Enter"}, -16, 0, 16, 0, false},
        MoveSizeCase{"SizeCancelled", "S", {"Right", "Right", "Escape"}, 0, 0, 0, 0, false},
        MoveSizeCase{"SizeStopsAtTheMinimum", "S", UpThenDown(40), 0, 0, 0, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct AccelCase {
  const char* name;
  const char* key;  // a key, or text typed when it starts with "type:"
  UINT cmd;         // the command sent, 0 for none
  int popup;        // the bar position of the pop-up holding the item; -1: no pop-up
  bool inMenu;      // the command is an item of the menu (WM_INITMENU first)
};

class Accelerators : public MenuProgramTest, public ::testing::WithParamInterface<AccelCase> {};

TEST_P(Accelerators, TranslateToCommandsAsWindowsDoes) {
  const AccelCase& c = GetParam();
  std::string key = c.key;
  // Tests for the prefix at the very start of the string; the five characters "type:" are then cut
  // off and the rest is typed as text.
  if (key.rfind("type:", 0) == 0)
    ASSERT_TRUE(app_.Type(key.substr(5)));
  else
    ASSERT_TRUE(app_.Key(key));
  // The expected log is built in the order the messages arrive: the menu is initialised, then the
  // pop-up that holds the item, then the command is sent. A case that sets none of these expects
  // an empty log.
  std::vector<Msg> expect;
  if (c.inMenu) expect.push_back(InitMenu(h_.bar));
  if (c.popup >= 0) {
    // The position both finds the pop-up's handle and is the index that WM_INITMENUPOPUP reports.
    HMENU popup = app_.Get([this, c] { return GetSubMenu(h_.bar, c.popup); });
    expect.push_back(InitPopup(popup, c.popup, false));
  }
  if (c.cmd) expect.push_back(Command(c.cmd, 1));
  EXPECT_EQ(Take(), expect);
}

// The grayed Save item still gets its initialisation messages but no command. Reconcile sits on
// the bar itself, so no pop-up is initialised for it. Modifiers have to match exactly: Shift+F2 is
// not F2, and Ctrl+N is not Ctrl+Shift+N.
INSTANTIATE_TEST_SUITE_P(Menu, Accelerators,
                         ::testing::Values(AccelCase{"VirtKeyItem", "F2", kNew, 0, true},
                                           AccelCase{"GrayedItemSendsNoCommand", "F4", 0, 0, true},
                                           AccelCase{"ShiftNotInTheEntry", "Shift+F2", 0, -1, false},
                                           AccelCase{"AltEntry", "Alt+F4", kExit, 0, true},
                                           AccelCase{"CommandOnTheBar", "F8", kReconcile, -1, true},
                                           AccelCase{"ItemOfTheLastPopup", "F1", kIndex, 3, true},
                                           AccelCase{"ControlShiftNotInMenu", "Ctrl+Shift+N", kNotInMenu, -1, false},
                                           AccelCase{"ControlAloneIsNotIt", "Ctrl+N", 0, -1, false},
                                           AccelCase{"AsciiChar", "type:a", kAsciiA, -1, false},
                                           AccelCase{"AsciiIsCaseExact", "type:A", 0, -1, false},
                                           AccelCase{"AsciiWithAlt", "Alt+B", kAltB, -1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace menutest
