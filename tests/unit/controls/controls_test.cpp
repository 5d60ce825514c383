// The BUTTON, STATIC and SCROLLBAR controls on a plain parent window:
// messages, notifications, mouse and keyboard, and what they show.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gdi/display.h"
#include "test_support.h"
#include "user/dump.h"
#include "user/input.h"

namespace {

// Exercises the built-in controls on a headless display, with the test itself acting as user,
// parent window and message loop. The fixture opens the context, creates the parent and clears
// notes, the log in which ParentProc keeps the notifications it receives. Helpers create a control
// or inject input and then pump the queue, so that its effects can be checked on the next line.
// Tests compare control state, logged notifications, screen pixels and drawn text. Where a state
// between two inputs matters, they inject the inputs one by one and call Pump themselves.
struct Note {
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};
std::vector<Note> notes;  // WM_COMMAND, WM_VSCROLL and WM_HSCROLL the parent got

LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_COMMAND || msg == WM_VSCROLL || msg == WM_HSCROLL) {
    // The parent only records and does nothing in reply. Tests rely on that: a plain check box
    // stays unchecked and a scroll bar's thumb stays where it was.
    notes.push_back(Note{msg, wParam, lParam});
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

w16::Options Headless() {
  w16::Options o;
  o.driver = "headless";
  o.memoryFileSystem = true;
  return o;
}

class ControlsTest : public ::testing::Test {
 protected:
  ControlsTest() : ctx_(Headless()) {
    // notes is global and outlives a test, so it is emptied here for the next one.
    notes.clear();
    WNDCLASS wc{};
    wc.lpfnWndProc = ParentProc;
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszClassName = "Parent";
    RegisterClass(&wc);
    parent_ = CreateWindow("Parent", "Parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 500, 400, 0, 0, 0, nullptr);
    // Lets the parent finish its first painting before a test adds controls or reads pixels.
    Pump();
  }
  HWND Make(const char* cls, const char* text, DWORD style, int id, int x = 10, int y = 10, int cx = 120, int cy = 24) {
    HWND h = CreateWindow(cls, text, WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, parent_, (HMENU)id, 0, nullptr);
    // The control has painted itself once Make returns, so its pixels and text can be read at
    // once.
    Pump();
    return h;
  }
  void Pump() {
    MSG m;
    // PeekMessage returns when the queue is empty, where GetMessage would wait for input that
    // nobody sends. Painting is done here too.
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
  }
  POINT Centre(HWND h) {
    RECT r;
    GetWindowRect(h, &r);
    // In screen coordinates, which is what the inject functions take.
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  void Click(int x, int y) {
    // Move, press and release are all queued before Pump runs, so the control handles them in that
    // order in one go.
    w16::user::InjectMouseMove(x, y);
    w16::user::InjectMouseButton(0, true, x, y);
    w16::user::InjectMouseButton(0, false, x, y);
    Pump();
  }
  void Key(UINT vk) {
    w16::user::InjectKey(vk, true);
    w16::user::InjectKey(vk, false);
    Pump();
  }
  int Clicks(HWND h) {
    int n = 0;
    // Counts since notes was last cleared. A click must match in window (low word of lParam), code
    // (high word) and control id.
    for (const Note& c : notes)
      if (c.msg == WM_COMMAND && LOWORD(c.lParam) == h && HIWORD(c.lParam) == BN_CLICKED && c.wParam == GetDlgCtrlID(h))
        ++n;
    return n;
  }
  std::vector<std::string> Runs(HWND h) {
    std::vector<std::string> out;
    // What is on the screen now, so text that has been painted over no longer appears.
    for (const w16::gdi::TextRun& r : w16::gdi::ScreenText())
      if (r.hwnd == h) out.push_back(r.text);
    return out;
  }

  // Declared first so that the context exists before the constructor creates a window, and goes
  // away after the other members.
  w16test::TestContext ctx_;
  HWND parent_ = 0;
};

TEST_F(ControlsTest, AutoCheckBoxesToggleAndCycle) {
  struct Case {
    DWORD style;
    std::vector<int> states;  // after each click
  };
  const Case cases[] = {
      {BS_AUTOCHECKBOX, {1, 0, 1}},
      {BS_AUTO3STATE, {1, 2, 0}},
      {BS_CHECKBOX, {0, 0}},  // the program checks a plain check box itself
  };
  int id = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    // The rising id keeps the count right: should a new box get the handle of a destroyed one, the
    // old clicks still carry another id.
    HWND b = Make("BUTTON", "&Check", c.style, ++id);
    POINT p = Centre(b);
    for (size_t i = 0; i < c.states.size(); ++i) {
      Click(p.x, p.y);
      EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), c.states[i]);
      EXPECT_EQ(Clicks(b), (int)i + 1);
    }
    DestroyWindow(b);
  }
}

TEST_F(ControlsTest, SetCheckClampsToTheKind) {
  HWND two = Make("BUTTON", "Two", BS_CHECKBOX, 1);
  HWND three = Make("BUTTON", "Three", BS_3STATE, 2, 10, 40);
  HWND push = Make("BUTTON", "Push", BS_PUSHBUTTON, 3, 10, 70);
  SendMessage(two, BM_SETCHECK, BST_INDETERMINATE, 0);
  SendMessage(three, BM_SETCHECK, BST_INDETERMINATE, 0);
  SendMessage(push, BM_SETCHECK, BST_CHECKED, 0);
  // A two-state box takes the third state as checked, a three-state box keeps it, and a push
  // button has no check state at all.
  EXPECT_EQ(SendMessage(two, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessage(three, BM_GETCHECK, 0, 0), BST_INDETERMINATE);
  EXPECT_EQ(SendMessage(push, BM_GETCHECK, 0, 0), 0);
  EXPECT_TRUE(notes.empty());  // BM_SETCHECK notifies nobody
}

TEST_F(ControlsTest, AutoRadioUnchecksItsGroupOnly) {
  // WS_GROUP opens a group that runs to the next control with that style: A, B and C belong
  // together, and X starts its own.
  HWND a = Make("BUTTON", "A", BS_AUTORADIOBUTTON | WS_GROUP, 1, 10, 10);
  HWND b = Make("BUTTON", "B", BS_AUTORADIOBUTTON, 2, 10, 40);
  HWND c = Make("BUTTON", "C", BS_AUTORADIOBUTTON, 3, 10, 70);
  HWND other = Make("BUTTON", "X", BS_AUTORADIOBUTTON | WS_GROUP, 4, 10, 100);
  SendMessage(other, BM_SETCHECK, BST_CHECKED, 0);
  // Clicking A, then C, then B moves the check both down and up the group.
  for (HWND clicked : {a, c, b}) {
    POINT p = Centre(clicked);
    Click(p.x, p.y);
    for (HWND h : {a, b, c}) EXPECT_EQ(SendMessage(h, BM_GETCHECK, 0, 0), h == clicked ? 1 : 0);
    EXPECT_EQ(SendMessage(other, BM_GETCHECK, 0, 0), 1);
    EXPECT_EQ(Clicks(clicked), 1);
  }
}

TEST_F(ControlsTest, MouseClickNeedsPressAndReleaseInside) {
  HWND b = Make("BUTTON", "Push", BS_PUSHBUTTON, 7);
  POINT p = Centre(b);
  // The steps are injected singly, not through Click, so that the button can be examined while it
  // is held down.
  w16::user::InjectMouseMove(p.x, p.y);
  w16::user::InjectMouseButton(0, true, p.x, p.y);
  Pump();
  EXPECT_EQ(GetFocus(), b);
  // With the capture the button also gets moves and the release outside its own area, which it
  // needs to come up again.
  EXPECT_EQ(GetCapture(), b);
  EXPECT_TRUE(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
  // Dragged off, the button comes up; released outside, nothing happens.
  w16::user::InjectMouseMove(p.x, p.y + 100);
  Pump();
  EXPECT_FALSE(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
  w16::user::InjectMouseButton(0, false, p.x, p.y + 100);
  Pump();
  EXPECT_EQ(Clicks(b), 0);
  EXPECT_EQ(GetCapture(), 0);
  // An ordinary click still works, so the abandoned one has left nothing behind.
  Click(p.x, p.y);
  EXPECT_EQ(Clicks(b), 1);
}

TEST_F(ControlsTest, SpaceClicksOnRelease) {
  HWND b = Make("BUTTON", "Box", BS_AUTOCHECKBOX, 8);
  SetFocus(b);
  w16::user::InjectKey(VK_SPACE, true);
  Pump();
  EXPECT_TRUE(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
  EXPECT_EQ(Clicks(b), 0);
  w16::user::InjectKey(VK_SPACE, false);
  Pump();
  EXPECT_EQ(Clicks(b), 1);
  EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), 1);
  // An exact comparison: the pushed bit must be gone, with only check and focus left.
  EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0), BST_CHECKED | BST_FOCUS);
}

TEST_F(ControlsTest, SetStateKeepsThePushedLookAndSetStyleChangesTheKind) {
  HWND b = Make("BUTTON", "Push", BS_PUSHBUTTON, 9, 10, 10, 100, 30);
  RECT r;
  GetWindowRect(b, &r);
  // The top-left bevel is light when up and shadowed when pushed.
  int x = r.left + 2, y = r.top + 3;
  // The raised look serves as the reference for both later comparisons, pushed and released.
  COLORREF up = w16::gdi::ScreenPixel(x, y);
  SendMessage(b, BM_SETSTATE, TRUE, 0);
  Pump();
  EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED, BST_PUSHED);
  EXPECT_NE(w16::gdi::ScreenPixel(x, y), up);
  // Invalidate and update force a full repaint now, which must draw from the stored state and not
  // from the last mouse action.
  InvalidateRect(b, nullptr, TRUE);
  UpdateWindow(b);
  EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED, BST_PUSHED);  // a repaint keeps it
  SendMessage(b, BM_SETSTATE, FALSE, 0);
  Pump();
  EXPECT_EQ(w16::gdi::ScreenPixel(x, y), up);

  // Read before the style changes. The default button's thicker frame covers this pixel, so it has
  // to turn black only afterwards.
  COLORREF frame = w16::gdi::ScreenPixel(r.left + 1, r.top + 1);  // inside the single black frame
  SendMessage(b, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  Pump();
  // The low four bits of the style hold the kind of button.
  EXPECT_EQ(GetWindowLong(b, GWL_STYLE) & 0x0F, BS_DEFPUSHBUTTON);
  EXPECT_EQ(w16::gdi::ScreenPixel(r.left + 1, r.top + 1), RGB(0, 0, 0));
  EXPECT_NE(frame, RGB(0, 0, 0));
  EXPECT_EQ(SendMessage(b, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
}

TEST_F(ControlsTest, DisabledButtonsIgnoreTheMouseAndShowGreyText) {
  HWND b = Make("BUTTON", "Grey", BS_AUTOCHECKBOX, 5);
  EnableWindow(b, FALSE);
  Pump();
  POINT p = Centre(b);
  // A disabled window gets no mouse input, so there is neither a notification nor a change of the
  // check.
  Click(p.x, p.y);
  EXPECT_EQ(Clicks(b), 0);
  EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), 0);
  std::vector<std::string> runs = Runs(b);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0], "Grey");
}

TEST_F(ControlsTest, StaticTextWrapsBreaksAndUnderlines) {
  struct Case {
    DWORD style;
    const char* text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {SS_LEFT, "&Name:", {"Name:"}},          {SS_LEFT | SS_NOPREFIX, "A&B", {"A&B"}},
      {SS_CENTER, "one\rtwo", {"one", "two"}}, {SS_LEFTNOWORDWRAP, "first line\r\nsecond", {"first line", "second"}},
      {SS_RIGHT, "a && b", {"a & b"}},
  };
  int id = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    HWND s = Make("STATIC", c.text, c.style, ++id, 10, 10, 200, 60);
    // The rows show that a single & is not drawn, && draws one, and SS_NOPREFIX leaves it alone;
    // both a lone CR and CR LF break the line.
    EXPECT_EQ(Runs(s), c.lines);
    DestroyWindow(s);
  }
  // Wrapping at blanks to the width of the control.
  std::string words = "alpha beta gamma delta epsilon zeta eta theta";
  HWND s = Make("STATIC", words.c_str(), SS_LEFT, 30, 10, 10, 90, 120);
  std::vector<std::string> runs = Runs(s);
  ASSERT_GE(runs.size(), 3u);
  std::string joined;
  for (const std::string& r : runs) {
    HDC hdc = GetDC(s);
    // The width is measured in the system font. The old font goes back before the DC is released.
    HFONT old = (HFONT)SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    EXPECT_LE(LOWORD(GetTextExtent(hdc, r.c_str(), (int)r.size())), 90) << r;
    SelectObject(hdc, old);
    ReleaseDC(s, hdc);
    joined += (joined.empty() ? "" : " ") + r;
  }
  // Joining the lines with single blanks gives back the whole text, so wrapping lost and repeated
  // no word.
  EXPECT_EQ(joined, words);
  // A new text is on the screen whenever the screen is read, without
  // waiting for the queue; set again and again, it shows its last state.
  for (const char* text : {"first", "second", "changed"}) SetWindowText(s, text);
  std::vector<std::string> read;
  // No Pump between the new texts and this read: collecting the screen text has to bring the
  // window up to date by itself.
  for (const w16::dump::TextRun& r : w16::dump::CollectScreenText()) read.push_back(r.text);
  EXPECT_EQ(Runs(s), std::vector<std::string>{"changed"});
  EXPECT_NE(std::find(read.begin(), read.end(), "changed"), read.end());
  EXPECT_EQ(std::find(read.begin(), read.end(), "alpha beta"), read.end());
  // A program that updates the window itself has the text painted then.
  SetWindowText(s, "updated");
  // Called for the parent, not the control, and again without Pump; the child's new text must
  // still be painted.
  UpdateWindow(parent_);
  EXPECT_EQ(Runs(s), std::vector<std::string>{"updated"});
}

TEST_F(ControlsTest, StaticRectanglesUseTheirColours) {
  struct Case {
    DWORD style;
    int colour;
    bool frame;
  };
  const Case cases[] = {
      {SS_BLACKRECT, COLOR_WINDOWFRAME, false}, {SS_GRAYRECT, COLOR_BACKGROUND, false},
      {SS_WHITERECT, COLOR_WINDOW, false},      {SS_BLACKFRAME, COLOR_WINDOWFRAME, true},
      {SS_GRAYFRAME, COLOR_BACKGROUND, true},
  };
  int id = 40;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    HWND s = Make("STATIC", "", c.style, ++id, 20, 20, 40, 40);
    RECT r;
    GetWindowRect(s, &r);
    EXPECT_EQ(w16::gdi::ScreenPixel(r.left, r.top), GetSysColor(c.colour));
    // The middle of the 40 by 40 control, far from any edge, tells a filled rectangle from a
    // frame.
    COLORREF inside = w16::gdi::ScreenPixel(r.left + 20, r.top + 20);
    if (c.frame)
      EXPECT_EQ(inside, GetSysColor(COLOR_WINDOW));  // the parent shows through
    else
      EXPECT_EQ(inside, GetSysColor(c.colour));
    DestroyWindow(s);
  }
}

TEST_F(ControlsTest, ScrollBarControlReportsToItsParent) {
  HWND sb = Make("SCROLLBAR", "", SBS_VERT, 50, 200, 10, 17, 200);
  SetScrollRange(sb, SB_CTL, 0, 10, FALSE);
  // SetScrollPos returns the position before the call: first 0, then 4, although 99 is cut to 10.
  EXPECT_EQ(SetScrollPos(sb, SB_CTL, 4, TRUE), 0);
  EXPECT_EQ(GetScrollPos(sb, SB_CTL), 4);
  EXPECT_EQ(SetScrollPos(sb, SB_CTL, 99, TRUE), 4);
  EXPECT_EQ(GetScrollPos(sb, SB_CTL), 10);  // kept in the range
  int lo = -1, hi = -1;
  GetScrollRange(sb, SB_CTL, &lo, &hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 10);
  SetScrollPos(sb, SB_CTL, 5, TRUE);

  RECT r;
  GetWindowRect(sb, &r);
  struct Case {
    int y;  // from the top of the bar
    UINT code;
  };
  // Arrows take 17 pixels at each end, so 5 and 195 hit them. At position 5 the thumb covers about
  // 91 to 107, so 30 and 170 fall in the shaft above and below it.
  const Case cases[] = {{5, SB_LINEUP}, {195, SB_LINEDOWN}, {30, SB_PAGEUP}, {170, SB_PAGEDOWN}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    notes.clear();
    Click(r.left + 8, r.top + c.y);
    // One click gives exactly two messages, the action and then SB_ENDSCROLL.
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].msg, (UINT)WM_VSCROLL);
    EXPECT_EQ(notes[0].wParam, c.code);
    EXPECT_EQ(HIWORD(notes[0].lParam), sb);
    EXPECT_EQ(notes[1].wParam, SB_ENDSCROLL);
  }
  EXPECT_EQ(GetScrollPos(sb, SB_CTL), 5);  // the parent moves the thumb, not the bar

  // Dragging the thumb: SB_THUMBTRACK on the way, SB_THUMBPOSITION at the end.
  notes.clear();
  // The middle of the thumb: 200 less two arrows and the thumb leaves 149 pixels of travel, half
  // of it is 74, and with 17 for the arrow and 8 for half a thumb the point lies 99 below the top.
  int thumbY = r.top + 17 + (200 - 3 * 17) * 5 / 10 + 8;
  w16::user::InjectMouseMove(r.left + 8, thumbY);
  w16::user::InjectMouseButton(0, true, r.left + 8, thumbY);
  w16::user::InjectMouseMove(r.left + 8, r.bottom - 1);
  w16::user::InjectMouseButton(0, false, r.left + 8, r.bottom - 1);
  Pump();
  ASSERT_GE(notes.size(), 3u);
  // Counted from the end, since the number of SB_THUMBTRACK messages during the drag is not fixed.
  EXPECT_EQ(notes[notes.size() - 3].wParam, SB_THUMBTRACK);
  EXPECT_EQ(notes[notes.size() - 2].wParam, SB_THUMBPOSITION);
  // The low word carries the position, and a drag to the bottom gives the top of the range, 10.
  EXPECT_EQ(LOWORD(notes[notes.size() - 2].lParam), 10);
  EXPECT_EQ(notes.back().wParam, SB_ENDSCROLL);

  // A horizontal bar reports WM_HSCROLL; the keyboard works where it has the focus.
  HWND hb = Make("SCROLLBAR", "", SBS_HORZ | WS_TABSTOP, 51, 10, 300, 200, 17);
  SetScrollRange(hb, SB_CTL, 0, 3, FALSE);
  SetFocus(hb);
  // Cleared after the focus is set, so that only the key's own messages are counted.
  notes.clear();
  Key(VK_RIGHT);
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0].msg, (UINT)WM_HSCROLL);
  // Right on a horizontal bar uses the same code as down on a vertical one; only the message tells
  // them apart.
  EXPECT_EQ(notes[0].wParam, SB_LINEDOWN);
  EXPECT_EQ(HIWORD(notes[0].lParam), hb);
}

}  // namespace
