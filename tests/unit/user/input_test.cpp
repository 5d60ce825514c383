// Input as a user gives it: mouse routing, double clicks, capture, focus
// and activation, enabling, keyboard messages and characters.
#include "user/input.h"
#include "base/clock.h"
#include "user_fixture.h"

using namespace usertest;
using namespace w16::user;

namespace {

// Injected presses, moves and keys go into the input queue, and Pump() hands them to the test
// windows, whose log Rec() is then checked by count or by exact sequence. Most tests therefore
// make a window, pump to get its start-up messages out of the way, clear the log, inject, pump
// again and look. The two helpers here queue a press and its release without pumping, so several
// can be lined up and delivered together. Windows with WS_POPUP have no caption or frame, which
// keeps client and window coordinates equal in the sums.
class InputTest : public UserTest {
 protected:
  void Click(int x, int y) {
    InjectMouseButton(0, true, x, y);
    InjectMouseButton(0, false, x, y);
  }
  void Key(UINT vk) {
    InjectKey(vk, true);
    InjectKey(vk, false);
  }
};

// Pairs a class style with the message that the second press of a quick pair of clicks must arrive
// as.
struct DblCase {
  UINT classStyle;
  UINT secondMessage;
};

class DoubleClickTest : public InputTest, public ::testing::WithParamInterface<DblCase> {};

TEST_P(DoubleClickTest, SecondPressIsADoubleClickOnlyForDblClksClasses) {
  RegisterRec(GetParam().classStyle, "Dbl");
  HWND h = Top(0, 0, 200, 200, WS_POPUP | WS_VISIBLE, "Dbl");
  Pump();
  Rec().Clear();
  // The two clicks are one pixel apart and the clock is not advanced between them, so both
  // distance and time allow a double click. The class style alone decides the outcome.
  Click(50, 60);
  Click(51, 61);
  Pump();
  // The three left button messages are consecutive numbers, so the range test keeps down, up and
  // double click and drops mouse moves. The double click takes the place of the second
  // WM_LBUTTONDOWN, and its release still follows as a plain up.
  ExpectSequence([&](const Logged& l) { return l.hwnd == h && l.msg >= WM_LBUTTONDOWN && l.msg <= WM_LBUTTONDBLCLK; },
                 {{h, WM_LBUTTONDOWN}, {h, WM_LBUTTONUP}, {h, GetParam().secondMessage}, {h, WM_LBUTTONUP}});
}

INSTANTIATE_TEST_SUITE_P(Classes, DoubleClickTest,
                         ::testing::Values(DblCase{CS_DBLCLKS, WM_LBUTTONDBLCLK}, DblCase{0, WM_LBUTTONDOWN}));

TEST_F(InputTest, ClicksTooFarApartInTimeOrPlaceAreSingle) {
  RegisterRec(CS_DBLCLKS, "Dbl");
  HWND h = Top(0, 0, 200, 200, WS_POPUP | WS_VISIBLE, "Dbl");
  Pump();
  Rec().Clear();
  Click(50, 50);
  Click(60, 50);  // moved beyond SM_CXDOUBLECLK
  Pump();
  EXPECT_EQ(Rec().Count(h, WM_LBUTTONDBLCLK), 0);
  // The next click is on the same spot as the last one, so it is the 600 ms alone that rules out a
  // double click.
  w16::clock::Advance(600);
  Click(60, 50);  // too late for a double click
  Pump();
  EXPECT_EQ(Rec().Count(h, WM_LBUTTONDBLCLK), 0);
  // All three presses must still arrive, each as an ordinary button down.
  EXPECT_EQ(Rec().Count(h, WM_LBUTTONDOWN), 3);
}

TEST_F(InputTest, MouseGoesToTheWindowUnderItInClientCoordinatesOrToTheCapture) {
  HWND top = Top(100, 100, 200, 200, WS_POPUP | WS_VISIBLE);
  HWND child = Child(top, 1, 10, 10, 50, 50);
  Pump();
  Rec().Clear();
  InjectMouseMove(115, 125);
  Pump();
  // The child's corner is at 100 + 10 = 110 on the screen both ways, so the point (115, 125)
  // becomes (5, 15) in its client area.
  ExpectSequence([](const Logged& l) { return l.msg == WM_MOUSEMOVE; },
                 {{child, WM_MOUSEMOVE, std::nullopt, MAKELPARAM(5, 15)}});
  // With the capture set, a move to (400, 400) must reach top although that window ends at 300.
  SetCapture(top);
  EXPECT_EQ(GetCapture(), top);
  Rec().Clear();
  InjectMouseMove(400, 400);
  Pump();
  EXPECT_EQ(Rec().Count(top, WM_MOUSEMOVE), 1);
  ReleaseCapture();
  EXPECT_EQ(GetCapture(), 0);

  // A click in a child tells the parent first.
  Rec().Clear();
  // The point lies in the child, which covers 110 to 160 both ways.
  Click(120, 120);
  Pump();
  EXPECT_EQ(Rec().Count(top, WM_PARENTNOTIFY), 1);
  EXPECT_EQ(Rec().Count(child, WM_LBUTTONDOWN), 1);
}

TEST_F(InputTest, DisabledWindowsGetNoInputAndAreToldOfTheChange) {
  HWND h = Top(0, 0, 100, 100, WS_POPUP | WS_VISIBLE);
  Pump();
  Rec().Clear();
  // EnableWindow returns whether the window was disabled before the call: FALSE here, and TRUE
  // when it is enabled again below.
  EXPECT_FALSE(EnableWindow(h, FALSE));
  EXPECT_FALSE(IsWindowEnabled(h));
  EXPECT_EQ(Rec().Count(h, WM_ENABLE), 1);
  Click(50, 50);
  Key('A');
  Pump();
  EXPECT_EQ(Rec().Count(h, WM_LBUTTONDOWN), 0);
  // Both key messages are counted because a key pressed while no window has the focus arrives as
  // WM_SYSKEYDOWN.
  EXPECT_EQ(Rec().Count(h, WM_KEYDOWN) + Rec().Count(h, WM_SYSKEYDOWN), 0);
  EXPECT_TRUE(EnableWindow(h, TRUE));
  Click(50, 50);
  Pump();
  EXPECT_EQ(Rec().Count(h, WM_LBUTTONDOWN), 1);
}

TEST_F(InputTest, FocusAndActivationMessages) {
  HWND a = Top(0, 0, 100, 100, WS_POPUP | WS_VISIBLE);
  HWND edit = Child(a, 1, 0, 0, 50, 20);
  HWND b = Top(200, 0, 100, 100, WS_POPUP | WS_VISIBLE);
  EXPECT_EQ(GetActiveWindow(), b);
  Rec().Clear();
  // The edit's parent is not active, so setting the focus has to activate it first. The activation
  // gives the focus to the parent itself, which is why that window gains and loses it before the
  // edit gets it.
  SetFocus(edit);
  EXPECT_EQ(GetFocus(), edit);
  EXPECT_EQ(GetActiveWindow(), a);
  // b is deactivated before a is activated; the focus moves last.
  ExpectSequence(
      [](const Logged& l) {
        return l.msg == WM_ACTIVATE || l.msg == WM_SETFOCUS || l.msg == WM_KILLFOCUS || l.msg == WM_NCACTIVATE;
      },
      {{b, WM_NCACTIVATE},
       {b, WM_ACTIVATE},
       {a, WM_NCACTIVATE},
       {a, WM_ACTIVATE, WA_ACTIVE, MAKELPARAM(b, 0)},
       {b, WM_KILLFOCUS},
       {a, WM_SETFOCUS},
       {a, WM_KILLFOCUS},
       {edit, WM_SETFOCUS}});

  // A click on the other window activates it with WA_CLICKACTIVE.
  Rec().Clear();
  Click(250, 50);
  Pump();
  EXPECT_EQ(GetActiveWindow(), b);
  ExpectSequence([&](const Logged& l) { return l.msg == WM_ACTIVATE && l.hwnd == b; },
                 {{b, WM_ACTIVATE, WA_CLICKACTIVE}});
  EXPECT_EQ(Rec().Count(b, WM_MOUSEACTIVATE), 1);

  // Shown minimized, an inactive window is activated, and WM_ACTIVATE says
  // it is minimized.
  Rec().Clear();
  ShowWindow(a, SW_SHOWMINIMIZED);
  EXPECT_TRUE(IsIconic(a));
  EXPECT_EQ(GetActiveWindow(), a);
  // The low word of lParam is the other window, b, and the high word is the minimized flag. The
  // filter leaves out deactivations, so one activation must remain.
  ExpectSequence([&](const Logged& l) { return l.msg == WM_ACTIVATE && l.hwnd == a && l.wParam != WA_INACTIVE; },
                 {{a, WM_ACTIVATE, WA_ACTIVE, MAKELPARAM(b, 1)}});
}

TEST_F(InputTest, KeysBecomeKeyMessagesAndTranslateMakesCharacters) {
  HWND h = Top(0, 0, 100, 100, WS_POPUP | WS_VISIBLE);
  ASSERT_EQ(GetFocus(), h);
  Pump();
  Rec().Clear();
  Key('A');
  InjectKey(VK_SHIFT, true);
  Key('1');
  InjectKey(VK_SHIFT, false);
  // Alt goes down before X and up after it, so X arrives as a system key and its character as
  // WM_SYSCHAR.
  InjectKey(VK_MENU, true);
  Key('X');
  InjectKey(VK_MENU, false);
  InjectChar(0xE9);
  Pump();
  ExpectSequence([&](const Logged& l) { return l.hwnd == h && (l.msg == WM_CHAR || l.msg == WM_SYSCHAR); },
                 {{h, WM_CHAR, 'a'}, {h, WM_CHAR, '!'}, {h, WM_SYSCHAR, 'x'}, {h, WM_CHAR, 0xE9}});
  // Alt held (bit 29) with X; A released (bits 31 and 30) with its scan code.
  ExpectSequence([](const Logged& l) { return l.msg == WM_SYSKEYDOWN && l.wParam == 'X'; },
                 {{h, WM_SYSKEYDOWN, 'X', (LPARAM)0x202D0001}});
  // In both lParam values the low word is the repeat count 1 and the next byte the scan code, 0x2D
  // for X and 0x1E for A.
  ExpectSequence([](const Logged& l) { return l.msg == WM_KEYUP && l.wParam == 'A'; },
                 {{h, WM_KEYUP, 'A', (LPARAM)0xC01E0001}});
}

TEST_F(InputTest, KeyStateFollowsTheMessagesReadAndAsyncStateFollowsTheKeyboard) {
  Top(0, 0, 100, 100, WS_POPUP | WS_VISIBLE);
  InjectKey(VK_SHIFT, true);
  EXPECT_TRUE(GetAsyncKeyState(VK_SHIFT) & 0x8000);
  EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x8000);  // not read yet
  Pump();
  EXPECT_TRUE(GetKeyState(VK_SHIFT) & 0x8000);
  InjectKey(VK_SHIFT, false);
  Pump();
  EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x8000);
  // Bit 0 is the toggle state, which flips on each press and ignores the release, so one full
  // keystroke must change it.
  int toggled = GetKeyState(VK_SHIFT) & 1;
  Key(VK_SHIFT);
  Pump();
  EXPECT_NE(GetKeyState(VK_SHIFT) & 1, toggled);
}

TEST_F(InputTest, AltF4ClosesTheActiveWindow) {
  HWND h = Top(0, 0, 100, 100, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  Pump();
  InjectKey(VK_MENU, true);
  // F4 has to be pressed while Alt is down to arrive as a system key, which the default handling
  // turns into a close.
  Key(VK_F4);
  InjectKey(VK_MENU, false);
  Pump();
  EXPECT_FALSE(IsWindow(h));
}

}  // namespace
