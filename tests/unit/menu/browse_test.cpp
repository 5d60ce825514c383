// Browsing the menu bar by keys and mouse: the exact notifications the
// owner gets, choices, mnemonics, grayed items, and floating pop-ups.
#include <algorithm>

#include "menu_program.h"
#include "user/input.h"

namespace menutest {
namespace {

using Browse = MenuProgramTest;

TEST_F(Browse, KeysSendTheNotificationsOfEveryHighlightedItem) {
  const Handles& h = h_;
  // The steps form one walk, each starting where the last one ended, so their order matters. A
  // title with a pop-up is reported by its menu handle, a command by its id. Left from Script, the
  // first title, goes to the system menu, and Left again goes round to Help at the far end. The
  // first Escape closes only the pop-up and keeps its title highlighted; the second leaves the
  // menu.
  struct Step {
    const char* key;
    std::vector<Msg> expect;
  } steps[] = {
      {"Alt+S",
       {KeyMenu('s'), InitMenu(h.bar), Select(h.script, MF_POPUP | MF_HILITE, h.bar), InitPopup(h.script, 0, false),
        Select(kNew, MF_HILITE, h.script)}},
      {"Down", {Select(kOpen, MF_HILITE, h.script)}},
      {"Down", {Select(kSave, MF_GRAYED | MF_HILITE, h.script)}},
      {"Down", {Select(kExit, MF_HILITE, h.script)}},  // over the separator
      {"Down", {Select(kNew, MF_HILITE, h.script)}},   // round to the top
      {"Up", {Select(kExit, MF_HILITE, h.script)}},
      {"Right",
       {Select(h.setup, MF_POPUP | MF_HILITE, h.bar), InitPopup(h.setup, 1, false), Select(kDir1, MF_HILITE, h.setup)}},
      {"Down", {Select(kOptions, MF_CHECKED | MF_HILITE, h.setup)}},
      {"Left",
       {Select(h.script, MF_POPUP | MF_HILITE, h.bar), InitPopup(h.script, 0, false),
        Select(kNew, MF_HILITE, h.script)}},
      {"Left",
       {Select(h.sys, MF_POPUP | MF_HILITE | MF_SYSMENU, h.sys), InitPopup(h.sys, 0, true),
        Select(SC_RESTORE, MF_GRAYED | MF_HILITE | MF_SYSMENU, h.sys)}},
      {"Escape", {Select(h.sys, MF_POPUP | MF_HILITE | MF_SYSMENU, h.sys)}},
      {"Left", {Select(h.help, MF_POPUP | MF_HELP | MF_HILITE, h.bar)}},
      {"Escape", {Closed()}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.key);
    ASSERT_TRUE(app_.Key(s.key));
    // Compares the full list since the last Take(), so an extra, missing or reordered message
    // fails the step.
    EXPECT_EQ(Take(), s.expect);
  }
}

TEST_F(Browse, AltAloneAndF10EnterTheBarAndEnterChooses) {
  // Press and release with no other key between them: that is what makes Alt alone work the bar.
  auto alt = [this] {
    app_.Call([] {
      w16::user::InjectKey(VK_MENU, true);
      w16::user::InjectKey(VK_MENU, false);
    });
  };
  // KeyMenu carries 0 because no letter was typed, where Alt+S gives 's'. The title is
  // highlighted, but no InitPopup follows: the bar is entered with its pop-ups closed.
  alt();
  EXPECT_EQ(Take(), (std::vector<Msg>{KeyMenu(0), InitMenu(h_.bar), Select(h_.script, MF_POPUP | MF_HILITE, h_.bar)}));
  alt();  // Alt again leaves the bar
  EXPECT_EQ(Take(), std::vector<Msg>{Closed()});

  ASSERT_TRUE(app_.Key("F10"));
  EXPECT_EQ(Take(), (std::vector<Msg>{KeyMenu(0), InitMenu(h_.bar), Select(h_.script, MF_POPUP | MF_HILITE, h_.bar)}));
  // From Script past Setup to Reconcile. Only the last message is compared, as the steps between
  // are not the point here.
  ASSERT_TRUE(app_.Key("Right"));
  ASSERT_TRUE(app_.Key("Right"));  // the command item on the bar itself
  EXPECT_EQ(Take().back(), Select(kReconcile, MF_HILITE, h_.bar));
  ASSERT_TRUE(app_.Key("Enter"));
  // The menu reports that it has closed before the command arrives; the order is part of what is
  // tested.
  EXPECT_EQ(Take(), (std::vector<Msg>{Closed(), Command(kReconcile)}));

  // Starts again from a closed menu: the first Down opens Script with New highlighted, the second
  // moves on to Open.
  ASSERT_TRUE(app_.Key("F10"));
  ASSERT_TRUE(app_.Key("Down"));
  ASSERT_TRUE(app_.Key("Down"));
  // Drops the messages of the way there, so that the next comparison sees only what Enter causes.
  Take();
  ASSERT_TRUE(app_.Key("Enter"));
  EXPECT_EQ(Take(), (std::vector<Msg>{Closed(), Command(kOpen)}));
}

struct MnemonicCase {
  const char* name;
  std::vector<const char*> keys;
  UINT chosen;  // 0: nothing is chosen and the menu stays open
};

class Mnemonics : public MenuProgramTest, public ::testing::WithParamInterface<MnemonicCase> {};

// A case that chooses must end with the close and then its command. One that does not must send
// neither and leave the menu open.
TEST_P(Mnemonics, ChooseTheirItem) {
  const MnemonicCase& c = GetParam();
  for (const char* k : c.keys) ASSERT_TRUE(app_.Key(k));
  std::vector<Msg> log = Take();
  auto commands = std::count_if(log.begin(), log.end(), [](const Msg& m) { return m.msg == WM_COMMAND; });
  if (c.chosen) {
    // Guards the index size() - 2 below, which would wrap round on a shorter log.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], Closed());
    EXPECT_EQ(log.back(), Command(c.chosen));
    // Counted over the whole log, so a second command sent earlier is caught too.
    EXPECT_EQ(commands, 1);
  } else {
    EXPECT_EQ(commands, 0);
    EXPECT_TRUE(std::find(log.begin(), log.end(), Closed()) == log.end()) << "the menu closed";
    // Both cases without a choice end with a pop-up open: one Escape closes it, the next leaves
    // the bar. The final close also proves that the menu was still active.
    ASSERT_TRUE(app_.Key("Escape"));
    ASSERT_TRUE(app_.Key("Escape"));
    EXPECT_EQ(Take().back(), Closed());
  }
}

INSTANTIATE_TEST_SUITE_P(Menu, Mnemonics,
                         ::testing::Values(MnemonicCase{"ItemInPopup", {"Alt+S", "X"}, kExit},
                                           MnemonicCase{"RightAlignedPopup", {"Alt+H", "A"}, kAbout},
                                           MnemonicCase{"CommandOnTheBar", {"Alt+R"}, kReconcile},
                                           MnemonicCase{"CheckedItem", {"Alt+T", "O"}, kOptions},
                                           MnemonicCase{"LetterOnTheBar", {"F10", "T", "1"}, kDir1},
                                           MnemonicCase{"GrayedItem", {"Alt+S", "S"}, 0},
                                           MnemonicCase{"GrayedByEnter", {"Alt+S", "Down", "Down", "Enter"}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Goes through the menu with the mouse alone: open, switch, click a grayed item, choose. Unlike
// with the keys, opening a pop-up highlights none of its items, and every selection carries
// MF_MOUSESELECT.
TEST_F(Browse, MouseOpensSwitchesAndChooses) {
  POINT script = TextCentre("Script");
  ASSERT_TRUE(app_.Click(script.x, script.y));
  EXPECT_EQ(Take(),
            (std::vector<Msg>{InitMenu(h_.bar), Select(h_.script, MF_POPUP | MF_HILITE | MF_MOUSESELECT, h_.bar),
                              InitPopup(h_.script, 0, false)}));
  // The open title is drawn in the highlight colour around its text.
  EXPECT_EQ(app_.Pixel(TextRect("Script").left - 3, script.y), app_.Get([] { return GetSysColor(COLOR_HIGHLIGHT); }));
  // Three pixels left of the text at mid-height lies on the title's background, clear of its
  // letters.
  EXPECT_EQ(app_.Pixel(TextRect("Setup").left - 3, script.y), app_.Get([] { return GetSysColor(COLOR_MENU); }));
  ASSERT_TRUE(HasText("Open ..."));

  // Moving along the bar switches pop-ups.
  POINT setup = TextCentre("Setup");
  // A move alone, after the click is over: with one pop-up open, pointing at another title is
  // enough to switch.
  app_.Call([setup] { w16::user::InjectMouseMove(setup.x, setup.y); });
  EXPECT_EQ(Take(), (std::vector<Msg>{Select(h_.setup, MF_POPUP | MF_HILITE | MF_MOUSESELECT, h_.bar),
                                      InitPopup(h_.setup, 1, false)}));
  EXPECT_FALSE(HasText("Open ..."));
  // Back to Script, since the items looked up next by their text must be on the screen.
  app_.Call([script] { w16::user::InjectMouseMove(script.x, script.y); });
  Take();

  // A grayed item is highlighted but not chosen; the menu stays.
  POINT save = TextCentre("Save ...");
  ASSERT_TRUE(app_.Click(save.x, save.y));
  // The highlight is the only message: no close and no command.
  EXPECT_EQ(Take(), std::vector<Msg>{Select(kSave, MF_GRAYED | MF_HILITE | MF_MOUSESELECT, h_.script)});

  POINT open = TextCentre("Open ...");
  ASSERT_TRUE(app_.Click(open.x, open.y));
  EXPECT_EQ(Take(), (std::vector<Msg>{Select(kOpen, MF_HILITE | MF_MOUSESELECT, h_.script), Closed(), Command(kOpen)}));
  EXPECT_FALSE(HasText("Open ..."));
}

TEST_F(Browse, PressOutsideClosesWithoutCommand) {
  POINT help = TextCentre("Help");
  ASSERT_TRUE(app_.Click(help.x, help.y));
  ASSERT_TRUE(HasText("About ..."));
  // Clears the messages of opening Help, so that the press outside is judged alone.
  Take();
  // A point away from the bar and the pop-up.
  ASSERT_TRUE(app_.Click(20, 580));
  EXPECT_EQ(Take(), std::vector<Msg>{Closed()});
  EXPECT_FALSE(HasText("About ..."));
  // The help title sits flush right, after the other titles.
  RECT wr = app_.Get([this] {
    RECT r;
    GetWindowRect(h_.main, &r);
    return r;
  });
  // The first check gives the order of the titles. The second gives the gap: the title must lie
  // more than 100 pixels right of the window's middle, which shows it is set apart from the
  // others.
  EXPECT_GT(help.x, TextCentre("Reconcile").x);
  EXPECT_GT(help.x, (wr.left + wr.right) / 2 + 100);
}

TEST_F(Browse, FloatingPopupChoosesByKeys) {
  HMENU popup = app_.Get([] {
    HMENU m = CreatePopupMenu();
    AppendMenu(m, MF_STRING, 201, "&First");
    AppendMenu(m, MF_SEPARATOR, 0, nullptr);
    AppendMenu(m, MF_STRING | MF_GRAYED, 202, "&Second");
    AppendMenu(m, MF_STRING, 203, "&Third");
    return m;
  });
  // Posted and not sent: the call returns at once, and the test can go on to press keys while the
  // pop-up is open.
  app_.Call([this, popup] { PostMessage(h_.main, kTrackPopup, popup, 0); });
  // No item is highlighted at first, so the first Down below lands on 201 and the second, past the
  // separator, on 202.
  EXPECT_EQ(Take(), (std::vector<Msg>{InitMenu(popup), InitPopup(popup, 0, false)}));
  ASSERT_TRUE(HasText("First"));
  // Enter on the grayed 202 must leave no trace: the list below holds the two highlights and
  // nothing else.
  for (const char* k : {"Down", "Down", "Enter"}) ASSERT_TRUE(app_.Key(k));
  EXPECT_EQ(Take(), (std::vector<Msg>{Select(201, MF_HILITE, popup), Select(202, MF_GRAYED | MF_HILITE, popup)}));
  // The pop-up is still open at 202, so one Down reaches 203, which can be chosen.
  for (const char* k : {"Down", "Enter"}) ASSERT_TRUE(app_.Key(k));
  EXPECT_EQ(Take(), (std::vector<Msg>{Select(203, MF_HILITE, popup), Closed(), Command(203)}));
  EXPECT_FALSE(HasText("First"));
}

}  // namespace
}  // namespace menutest
