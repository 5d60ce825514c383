// The EDIT control: typing and notifications, styles, the text limit,
// keyboard and mouse selection, undo, the clipboard commands, multi-line
// layout and scrolling, focus, dialog codes, painting and subclassing.
#include <cstring>

#include "base/clock.h"
#include "control_fixture.h"
#include "gdi/display.h"
#include "win16/dialog.h"

using namespace ctltest;

namespace {

// The message packs both ends into one result, start in the low word and end in the high word, so
// positions are limited to 16 bits. The smaller one comes first, whichever end the caret is at.
std::pair<int, int> Sel(HWND h) {
  LRESULT r = SendMessage(h, EM_GETSEL, 0, 0);
  return {LOWORD(r), HIWORD(r)};
}

// Both positions travel in lParam, start low and end high; wParam does not carry them.
void SetSel(HWND h, int start, int end) { SendMessage(h, EM_SETSEL, 0, MAKELPARAM(start, end)); }

std::string ClipboardText() {
  std::string out;
  if (!OpenClipboard(0)) return "<busy>";
  if (HANDLE h = GetClipboardData(CF_TEXT)) {
    if (const char* p = (const char*)GlobalLock(h)) {
      out = p;
      GlobalUnlock(h);
    }
  } else {
    out = "<none>";
  }
  CloseClipboard();
  return out;
}

void PutClipboardText(const std::string& s) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, (DWORD)s.size() + 1);
  std::memcpy(GlobalLock(h), s.c_str(), s.size() + 1);
  GlobalUnlock(h);
  // A failed assertion here leaves this helper only; the calling test is marked as failed but goes
  // on.
  ASSERT_TRUE(OpenClipboard(0));
  EmptyClipboard();
  SetClipboardData(CF_TEXT, h);
  CloseClipboard();
}

// The client x where character `pos` of a single-line edit starts.
int CharX(HWND h, int pos) {
  HDC dc = GetDC(h);
  HFONT f = (HFONT)SendMessage(h, WM_GETFONT, 0, 0);
  // Measuring has to use the control's own font, or the widths would not match what it draws. A
  // font of 0 means the control uses the context's default, so nothing is selected or restored.
  HFONT old = f ? (HFONT)SelectObject(dc, f) : 0;
  char buf[256] = "";
  GetWindowText(h, buf, sizeof buf);
  int x = LOWORD(GetTextExtent(dc, buf, pos));
  if (old) SelectObject(dc, old);
  ReleaseDC(h, dc);
  RECT r;
  // The formatting rectangle says where text begins inside the border. The scroll position is not
  // taken into account, so the result holds for left-aligned text that has not been scrolled.
  SendMessage(h, EM_GETRECT, 0, (LPARAM)&r);
  return r.left + x;
}

class EditTest : public ControlTest {
 protected:
  // Focus is given and the messages pumped before the notes are cleared, so the counts in a test
  // leave out what creation and focus caused.
  HWND Single(DWORD style = ES_AUTOHSCROLL, const char* text = "", int cx = 200) {
    HWND h = Make("EDIT", WS_BORDER | style, 10, 10, cx, 24, text);
    SetFocus(h);
    Pump();
    log_.notes.clear();
    return h;
  }
  // The default style has no ES_AUTOHSCROLL, so lines wrap at the control's width; tests that need
  // fixed lines add it.
  HWND Multi(DWORD style = WS_VSCROLL | ES_AUTOVSCROLL, const char* text = "", int cx = 200, int cy = 80) {
    HWND h = Make("EDIT", WS_BORDER | ES_MULTILINE | style, 10, 50, cx, cy, text);
    SetFocus(h);
    Pump();
    log_.notes.clear();
    return h;
  }
};

TEST_F(EditTest, TypingInsertsAtTheCaretAndNotifiesEachChange) {
  HWND e = Single();
  Type("abc");
  EXPECT_EQ(Text(e), "abc");
  EXPECT_EQ(Sel(e), std::make_pair(3, 3));
  EXPECT_TRUE(SendMessage(e, EM_GETMODIFY, 0, 0));
  // One pair for each character, with EN_UPDATE before EN_CHANGE.
  std::vector<WORD> expect{EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE};
  EXPECT_EQ(Codes(e), expect);
  // The parent sees the new text when it is told of the change.
  std::vector<std::string> seen{"a", "ab", "abc"};
  EXPECT_EQ(log_.textAtChange, seen);
  for (const Note& n : log_.notes) EXPECT_EQ(n.id, 100);
  // Two steps left put the caret at 1. X gives "aXbc", Backspace takes it away again, and Delete
  // removes the 'b' after the caret, leaving "ac".
  Key(VK_LEFT);
  Key(VK_LEFT);
  Type("X");
  Key(VK_BACK);  // the character comes from TranslateMessage
  Key(VK_DELETE);
  EXPECT_EQ(Text(e), "ac");
}

TEST_F(EditTest, SetTextReplacesEverythingClearsModifyAndStillNotifies) {
  HWND e = Single();
  Type("xy");
  SetWindowText(e, "hello");
  EXPECT_EQ(Text(e), "hello");
  EXPECT_FALSE(SendMessage(e, EM_GETMODIFY, 0, 0));
  EXPECT_FALSE(SendMessage(e, EM_CANUNDO, 0, 0));
  // Two from typing and one from SetWindowText.
  EXPECT_EQ(CountCode(e, EN_CHANGE), 3);
  SendMessage(e, EM_SETMODIFY, TRUE, 0);
  EXPECT_TRUE(SendMessage(e, EM_GETMODIFY, 0, 0));
  char buf[4];
  // Four bytes hold three characters and the closing zero; the count leaves out the zero.
  EXPECT_EQ(GetWindowText(e, buf, sizeof buf), 3);
  EXPECT_STREQ(buf, "hel");
}

struct CaseCase {
  DWORD style;
  const char* typed;
  const char* expect;
};

class EditCaseTest : public EditTest, public ::testing::WithParamInterface<CaseCase> {};

// The same string goes in once by typing and once by WM_SETTEXT, since a conversion done on just
// one path would let unconverted text in.
TEST_P(EditCaseTest, ConvertingStylesChangeWhatEnters) {
  HWND e = Single(ES_AUTOHSCROLL | GetParam().style);
  Type(GetParam().typed);
  EXPECT_EQ(Text(e), GetParam().expect);
  SetWindowText(e, GetParam().typed);
  EXPECT_EQ(Text(e), GetParam().expect);
}

// In the ES_OEMCONVERT case C3, a capital A with tilde, has no place in code page 437 and comes
// back as plain A, while e acute survives the trip. The literal is split because 'b' would be read
// as a hex digit.
INSTANTIATE_TEST_SUITE_P(Styles, EditCaseTest,
                         ::testing::Values(CaseCase{ES_UPPERCASE, "abc \xE9t\xE9 1", "ABC \xC9T\xC9 1"},
                                           CaseCase{ES_LOWERCASE, "ABC \xC9T\xC9 1", "abc \xE9t\xE9 1"},
                                           CaseCase{ES_OEMCONVERT,
                                                    "\xC3"
                                                    "b\xE9",
                                                    "Ab\xE9"},
                                           CaseCase{0, "MiXed", "MiXed"}));

TEST_F(EditTest, TheLimitCutsTypingAndPastingAndSaysMaxText) {
  HWND e = Single();
  SendMessage(e, EM_LIMITTEXT, 5, 0);
  Type("abcdefg");
  EXPECT_EQ(Text(e), "abcde");
  // 'f' and 'g' are refused one at a time, each with its own notification.
  EXPECT_EQ(CountCode(e, EN_MAXTEXT), 2);
  SetSel(e, 1, 3);  // replacing two characters leaves room for two
  PutClipboardText("WXYZ");
  SendMessage(e, WM_PASTE, 0, 0);
  // Removing "bc" leaves three characters under a limit of 5, so "WX" goes in and "YZ" is cut. The
  // shortened paste adds one more notification.
  EXPECT_EQ(Text(e), "aWXde");
  EXPECT_EQ(CountCode(e, EN_MAXTEXT), 3);
  // WM_SETTEXT is never cut.
  SetWindowText(e, "0123456789");
  EXPECT_EQ(Text(e), "0123456789");
}

TEST_F(EditTest, TheDefaultLimitIsThirtyThousand) {
  HWND e = Single();
  SetWindowText(e, std::string(29999, 'a').c_str());
  // The caret goes to the end at 29999, where 'b' still fits and 'c' is refused.
  SendMessage(e, EM_SETSEL, 0, MAKELPARAM(29999, 29999));
  Type("bc");
  EXPECT_EQ(GetWindowTextLength(e), 30000);
  EXPECT_EQ(CountCode(e, EN_MAXTEXT), 1);
}

TEST_F(EditTest, WithoutAutoHScrollTheTextStopsAtTheWidth) {
  HWND narrow = Single(0, "", 60);
  Type(std::string(40, 'm'));
  int kept = GetWindowTextLength(narrow);
  // The number of letters kept depends on the font, so the test sets bounds and does not ask for
  // an exact count.
  EXPECT_GT(kept, 0);
  EXPECT_LT(kept, 40);
  EXPECT_GE(CountCode(narrow, EN_MAXTEXT), 1);
  EXPECT_LE(CharX(narrow, kept), 60);

  HWND scrolling = Single(ES_AUTOHSCROLL, "", 60);
  Type(std::string(40, 'm'));
  EXPECT_EQ(GetWindowTextLength(scrolling), 40);
  EXPECT_EQ(CountCode(scrolling, EN_MAXTEXT), 0);
  // Scrolled to keep the caret in view: the first visible character moved.
  EXPECT_GT(SendMessage(scrolling, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  Key(VK_HOME);
  EXPECT_EQ(SendMessage(scrolling, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
}

struct KeySel {
  // Becomes part of the generated test name, so it may hold just letters, digits and underscores
  // and must differ from row to row.
  const char* name;
  int caret;  // where the caret starts (no selection)
  // Each press is a virtual key with its modifiers as letters, S for Shift and C for Ctrl; an
  // empty string means none.
  std::vector<std::pair<UINT, const char*>> keys;
  int start, end;
};

class EditKeyTest : public EditTest, public ::testing::WithParamInterface<KeySel> {};

// In the sample text the words start at 0, 6 and 13 and the end is 16. The two blanks before "foo"
// check that a word step passes over a whole run of blanks.
TEST_P(EditKeyTest, KeysMoveAndSelect) {
  HWND e = Single(ES_AUTOHSCROLL, "hello world  foo");
  SetSel(e, GetParam().caret, GetParam().caret);
  for (auto& [vk, mods] : GetParam().keys) Key(vk, mods);
  EXPECT_EQ(Sel(e), std::make_pair(GetParam().start, GetParam().end));
}

// ShiftRightThenBack keeps its anchor at 3 while the caret goes 4, 5, 4, so 3 to 4 stays selected.
// In LeftCollapses, Shift+Left moves the caret to 4; plain Left then drops the selection and still
// moves on from there, to 3.
INSTANTIATE_TEST_SUITE_P(
    Keys, EditKeyTest,
    ::testing::Values(KeySel{"ShiftEnd", 0, {{VK_END, "S"}}, 0, 16}, KeySel{"ShiftHome", 16, {{VK_HOME, "S"}}, 0, 16},
                      KeySel{"ShiftLeftTwice", 16, {{VK_LEFT, "S"}, {VK_LEFT, "S"}}, 14, 16},
                      KeySel{"ShiftRightThenBack", 3, {{VK_RIGHT, "S"}, {VK_RIGHT, "S"}, {VK_LEFT, "S"}}, 3, 4},
                      KeySel{"CtrlRightToNextWord", 0, {{VK_RIGHT, "C"}}, 6, 6},
                      KeySel{"CtrlRightOverBlanks", 6, {{VK_RIGHT, "C"}}, 13, 13},
                      KeySel{"CtrlLeftToWordStart", 15, {{VK_LEFT, "C"}}, 13, 13},
                      KeySel{"CtrlLeftOverBlanks", 13, {{VK_LEFT, "C"}}, 6, 6},
                      KeySel{"CtrlShiftRightSelectsWord", 0, {{VK_RIGHT, "CS"}}, 0, 6},
                      KeySel{"LeftCollapses", 5, {{VK_LEFT, "S"}, {VK_LEFT, ""}}, 3, 3},
                      KeySel{"EndThenHome", 4, {{VK_END, ""}, {VK_HOME, ""}}, 0, 0},
                      KeySel{"UpIsLeftOnOneLine", 4, {{VK_UP, ""}}, 3, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditTest, SetSelUsesTheWindows31Packing) {
  HWND e = Single(ES_AUTOHSCROLL, "abcdefgh");
  SetSel(e, 2, 5);
  EXPECT_EQ(Sel(e), std::make_pair(2, 5));
  // An end of -1 stands for the end of the text, so this selects all eight characters.
  SendMessage(e, EM_SETSEL, 0, MAKELPARAM(0, -1));
  EXPECT_EQ(Sel(e), std::make_pair(0, 8));
  SetSel(e, 6, 3);  // backwards: the caret at 3
  EXPECT_EQ(Sel(e), std::make_pair(3, 6));
  // The caret at 3 moves to 2 while the anchor stays at 6. Had the order been lost, the other end
  // would have moved.
  Key(VK_LEFT, "S");
  EXPECT_EQ(Sel(e), std::make_pair(2, 6));
  SendMessage(e, EM_SETSEL, 0, MAKELPARAM(-1, 0));  // removes the selection
  // A start of -1 leaves the caret where it was, at 2, and drops the anchor.
  EXPECT_EQ(Sel(e), std::make_pair(2, 2));
  SetSel(e, 50, 60);  // beyond the end: at the end
  EXPECT_EQ(Sel(e), std::make_pair(8, 8));
  SetSel(e, 1, 7);
  // Positions 1 to 7 hold "bcdefg"; replacing them leaves 'a', "XY" and 'h', with the caret after
  // the new text at 3.
  SendMessage(e, EM_REPLACESEL, 0, (LPARAM) "XY");
  EXPECT_EQ(Text(e), "aXYh");
  EXPECT_EQ(Sel(e), std::make_pair(3, 3));
}

TEST_F(EditTest, UndoTakesBackTheLastEditAndUndoAgainRedoesIt) {
  HWND e = Single(ES_AUTOHSCROLL, "start");
  // The text given at creation is not an edit, so there is nothing to undo yet.
  EXPECT_FALSE(SendMessage(e, EM_CANUNDO, 0, 0));
  SetSel(e, 5, 5);
  Type(" one");
  EXPECT_TRUE(SendMessage(e, EM_CANUNDO, 0, 0));
  EXPECT_TRUE(SendMessage(e, EM_UNDO, 0, 0));
  EXPECT_EQ(Text(e), "start");  // the typed run is one step
  // Undo is a single step that swaps back and forth, so undoing twice restores the typed run.
  EXPECT_TRUE(SendMessage(e, WM_UNDO, 0, 0));
  EXPECT_EQ(Text(e), "start one");
  Key(VK_BACK);
  Key(VK_BACK);
  EXPECT_EQ(Text(e), "start o");
  Key(VK_BACK, "A");  // Alt+Backspace
  // Consecutive Backspaces form one step as well, so both characters return together.
  EXPECT_EQ(Text(e), "start one");
  SetSel(e, 0, 5);
  SendMessage(e, WM_CLEAR, 0, 0);
  EXPECT_EQ(Text(e), " one");
  SendMessage(e, EM_UNDO, 0, 0);
  EXPECT_EQ(Text(e), "start one");
  // Emptying the buffer forgets the step but leaves the text as it is.
  SendMessage(e, EM_EMPTYUNDOBUFFER, 0, 0);
  EXPECT_FALSE(SendMessage(e, EM_CANUNDO, 0, 0));
  EXPECT_FALSE(SendMessage(e, EM_UNDO, 0, 0));
  EXPECT_EQ(Text(e), "start one");
}

// Follows the clipboard and the text side by side, first through messages and then through the
// Shift and Ctrl keys, which must give the same results.
TEST_F(EditTest, CutCopyPasteAndClearGoThroughTheClipboard) {
  HWND e = Single(ES_AUTOHSCROLL, "hello world");
  SetSel(e, 6, 11);
  SendMessage(e, WM_COPY, 0, 0);
  EXPECT_EQ(ClipboardText(), "world");
  EXPECT_EQ(Text(e), "hello world");
  SetSel(e, 0, 6);
  SendMessage(e, WM_CUT, 0, 0);
  // The blank is part of the selection from 0 to 6, so it is cut along with the word.
  EXPECT_EQ(ClipboardText(), "hello ");
  EXPECT_EQ(Text(e), "world");
  SetSel(e, 5, 5);
  Key(VK_INSERT, "S");  // Shift+Insert pastes
  EXPECT_EQ(Text(e), "worldhello ");
  SetSel(e, 0, 5);
  Key(VK_INSERT, "C");  // Ctrl+Insert copies
  EXPECT_EQ(ClipboardText(), "world");
  Key(VK_DELETE, "S");  // Shift+Delete cuts
  EXPECT_EQ(Text(e), "hello ");
  // A single-line control takes pasted text up to its first line break.
  PutClipboardText("one\r\ntwo");
  // Everything is selected first, so the paste replaces the text and the result shows just the
  // part that was accepted.
  SendMessage(e, EM_SETSEL, 0, MAKELPARAM(0, -1));
  SendMessage(e, WM_PASTE, 0, 0);
  EXPECT_EQ(Text(e), "one");
}

TEST_F(EditTest, ReadOnlyKeepsItsTextButStillCopies) {
  HWND e = Single(ES_AUTOHSCROLL | ES_READONLY, "fixed");
  Type("zz");
  Key(VK_BACK);
  SetSel(e, 0, 5);
  PutClipboardText("before");
  SendMessage(e, WM_CUT, 0, 0);  // refused whole
  EXPECT_EQ(Text(e), "fixed");
  EXPECT_EQ(ClipboardText(), "before");
  SendMessage(e, WM_COPY, 0, 0);
  EXPECT_EQ(ClipboardText(), "fixed");
  PutClipboardText("new");
  SendMessage(e, WM_PASTE, 0, 0);
  EXPECT_EQ(Text(e), "fixed");
  SendMessage(e, EM_SETREADONLY, FALSE, 0);
  // The message also changes the window's style bit, so code that reads the style sees the current
  // state.
  EXPECT_FALSE(GetWindowLong(e, GWL_STYLE) & ES_READONLY);
  SetSel(e, 5, 5);
  Type("!");
  EXPECT_EQ(Text(e), "fixed!");
  SendMessage(e, EM_SETREADONLY, TRUE, 0);
  Type("?");
  EXPECT_EQ(Text(e), "fixed!");
}

TEST_F(EditTest, APasswordShowsStarsAndIsNeverCopied) {
  HWND e = Single(ES_AUTOHSCROLL | ES_PASSWORD);
  Type("secret");
  // The control keeps the real text and returns it to the program; the stars exist only in the
  // drawing.
  EXPECT_EQ(Text(e), "secret");
  EXPECT_EQ(SendMessage(e, EM_GETPASSWORDCHAR, 0, 0), '*');
  // Forces the painting now, so that the screen text read below holds the typed characters.
  UpdateWindow(e);
  bool stars = false;
  for (const auto& r : w16::gdi::ScreenText()) {
    EXPECT_EQ(r.text.find("secret"), std::string::npos);
    stars = stars || (r.hwnd == e && r.text == "******");
  }
  EXPECT_TRUE(stars);
  PutClipboardText("before");
  SendMessage(e, EM_SETSEL, 0, MAKELPARAM(0, -1));
  SendMessage(e, WM_COPY, 0, 0);
  SendMessage(e, WM_CUT, 0, 0);
  // The marker text is still there, so neither Copy nor Cut touched the clipboard.
  EXPECT_EQ(ClipboardText(), "before");
  EXPECT_EQ(Text(e), "secret");
}

TEST_F(EditTest, MultiLineCountsIndexesAndReadsLines) {
  HWND e = Multi(WS_VSCROLL | ES_AUTOVSCROLL | ES_AUTOHSCROLL, "one\r\ntwo\r\n\r\nthree");
  EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 4);
  EXPECT_EQ(SendMessage(e, EM_LINEINDEX, 1, 0), 5);
  EXPECT_EQ(SendMessage(e, EM_LINEINDEX, 3, 0), 12);
  EXPECT_EQ(SendMessage(e, EM_LINEINDEX, 4, 0), -1);
  // EM_LINELENGTH takes a character position, not a line number: 6 lies in "two", and 10 is the
  // empty line.
  EXPECT_EQ(SendMessage(e, EM_LINELENGTH, 6, 0), 3);
  EXPECT_EQ(SendMessage(e, EM_LINELENGTH, 10, 0), 0);
  EXPECT_EQ(SendMessage(e, EM_LINEFROMCHAR, 13, 0), 3);
  char buf[16];
  // EM_GETLINE reads the buffer's size from its first word, so the word is written again before
  // each call. The text is not ended with a zero, so the returned count sets the length of the
  // string.
  WORD max = sizeof buf;
  std::memcpy(buf, &max, sizeof max);
  LRESULT n = SendMessage(e, EM_GETLINE, 3, (LPARAM)buf);
  EXPECT_EQ(std::string(buf, (size_t)n), "three");
  max = 2;
  std::memcpy(buf, &max, sizeof max);
  n = SendMessage(e, EM_GETLINE, 0, (LPARAM)buf);
  EXPECT_EQ(std::string(buf, (size_t)n), "on");
  // Down keeps the column; End goes to the end of the line.
  SetSel(e, 1, 1);
  Key(VK_DOWN);
  // Column 1 of the first line becomes column 1 of the second: 5 + 1 = 6.
  EXPECT_EQ(Sel(e), std::make_pair(6, 6));
  Key(VK_END);
  EXPECT_EQ(Sel(e), std::make_pair(8, 8));
  Key(VK_RIGHT);  // over the CR LF as one step
  EXPECT_EQ(Sel(e), std::make_pair(10, 10));
  Key(VK_END, "C");
  EXPECT_EQ(Sel(e), std::make_pair(17, 17));
}

// Typing sends a bare CR and the control stores CR LF. Backspace at the start of a line removes
// the pair as a unit, since half a pair would damage the text.
TEST_F(EditTest, EnterStartsANewLineWithCrLf) {
  HWND e = Multi();
  Type("ab\rcd");
  EXPECT_EQ(Text(e), "ab\r\ncd");
  EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 2);
  Key(VK_HOME);
  Key(VK_BACK);  // joins the lines again
  EXPECT_EQ(Text(e), "abcd");
}

TEST_F(EditTest, WordWrapBreaksAfterBlanksAndRewrapsOnResize) {
  const char* text = "the quick brown fox jumps over the lazy dog again and again";
  HWND e = Multi(WS_VSCROLL | ES_AUTOVSCROLL, text, 90, 200);
  int lines = (int)SendMessage(e, EM_GETLINECOUNT, 0, 0);
  EXPECT_GT(lines, 2);
  std::string joined;
  for (int i = 0; i < lines; ++i) {
    char buf[128];
    WORD max = sizeof buf;
    std::memcpy(buf, &max, sizeof max);
    LRESULT n = SendMessage(e, EM_GETLINE, (WPARAM)i, (LPARAM)buf);
    std::string line(buf, (size_t)n);
    if (i + 1 < lines) {
      // The blank stays at the end of the line it closes, so joining the lines gives back the
      // exact text.
      EXPECT_EQ(line.back(), ' ') << "line " << i << " breaks after a blank";
    }
    joined += line;
  }
  EXPECT_EQ(joined, text);  // wrapping adds nothing to the text
  MoveWindow(e, 10, 50, 400, 200, TRUE);
  // A wider control fits more words on a line, so there must be fewer lines than before.
  EXPECT_LT(SendMessage(e, EM_GETLINECOUNT, 0, 0), lines);
}

TEST_F(EditTest, LineScrollMovesTheViewAndItsScrollBar) {
  std::string text;
  // The last line gets no CR LF, which would otherwise make an empty twenty-first line.
  for (int i = 0; i < 20; ++i) text += "line " + std::to_string(i) + (i < 19 ? "\r\n" : "");
  HWND e = Multi(WS_VSCROLL | ES_AUTOVSCROLL, text.c_str());
  EXPECT_EQ(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  // The low word is the number of lines and is read as signed; the scroll bar's position has to
  // follow the view.
  EXPECT_TRUE(SendMessage(e, EM_LINESCROLL, 0, MAKELPARAM(3, 0)));
  EXPECT_EQ(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), 3);
  EXPECT_EQ(GetScrollPos(e, SB_VERT), 3);
  SendMessage(e, EM_LINESCROLL, 0, MAKELPARAM(-10, 0));
  EXPECT_EQ(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  SendMessage(e, WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), 1);
  // The count is 1 although the view moved three times: WM_VSCROLL notifies the parent and
  // EM_LINESCROLL does not.
  EXPECT_EQ(CountCode(e, EN_VSCROLL), 1);
  // Moving the caret to the end brings the last line into view.
  Key(VK_END, "C");
  int first = (int)SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0);
  EXPECT_GT(first, 10);
  EXPECT_EQ(GetScrollPos(e, SB_VERT), first);
  // A single-line control refuses the message and returns FALSE.
  EXPECT_FALSE(SendMessage(Single(), EM_LINESCROLL, 0, MAKELPARAM(1, 0)));
}

TEST_F(EditTest, WithoutRoomToScrollAMultiLineControlStopsAtItsHeight) {
  HWND e = Multi(0, "", 200, 40);  // no ES_AUTOVSCROLL, no scroll bar
  // Ten line ends would make eleven lines. Those that do not fit in 40 pixels are refused with
  // EN_MAXTEXT.
  for (int i = 0; i < 10; ++i) Type("x\r");
  EXPECT_LT(SendMessage(e, EM_GETLINECOUNT, 0, 0), 10);
  EXPECT_GE(CountCode(e, EN_MAXTEXT), 1);
}

TEST_F(EditTest, MouseClickPlacesTheCaretDragSelectsDoubleClickTakesAWord) {
  HWND e = Single(ES_AUTOHSCROLL, "alpha beta gamma");
  RECT fr;
  SendMessage(e, EM_GETRECT, 0, (LPARAM)&fr);
  int y = (fr.top + fr.bottom) / 2;
  // One pixel past the left edge of character 6 lands inside it, in its left half, so the caret
  // goes before it.
  Click(e, CharX(e, 6) + 1, y);
  EXPECT_EQ(Sel(e), std::make_pair(6, 6));
  Press(e, CharX(e, 2), y, true);
  // Holding the capture lets the control follow the drag outside its own window; it has to be
  // given up on release.
  EXPECT_EQ(GetCapture(), e);
  MoveTo(e, CharX(e, 9) + 1, y);
  Press(e, CharX(e, 9) + 1, y, false);
  EXPECT_EQ(Sel(e), std::make_pair(2, 9));
  EXPECT_EQ(GetCapture(), 0);
  // Shift+click extends from the anchor.
  w16::user::InjectKey(VK_SHIFT, true);
  Click(e, CharX(e, 14), y);
  w16::user::InjectKey(VK_SHIFT, false);
  Pump();
  // The anchor from the drag is still at 2, so the click just moves the other end to 14.
  EXPECT_EQ(Sel(e), std::make_pair(2, 14));
  // Moves the test clock on, so the next click does not pair with the Shift+click before it as a
  // double click.
  w16::clock::Advance(1000);
  Click(e, CharX(e, 8), y);
  Click(e, CharX(e, 8), y);
  // Character 8 lies in "beta", which runs from 6 to 10; the blank after it is not taken.
  EXPECT_EQ(Sel(e), std::make_pair(6, 10));
}

TEST_F(EditTest, ClickingGivesTheFocusAndFocusChangesAreNotified) {
  HWND a = Single();
  HWND b = Make("EDIT", WS_BORDER | ES_AUTOHSCROLL, 10, 100, 100, 24, "", 101);
  // Drops notes left from creating the second control, so each count below belongs to one change
  // of focus.
  log_.notes.clear();
  Click(b, 5, 5);
  EXPECT_EQ(GetFocus(), b);
  EXPECT_EQ(CountCode(a, EN_KILLFOCUS), 1);
  EXPECT_EQ(CountCode(b, EN_SETFOCUS), 1);
  POINT caret;
  GetCaretPos(&caret);
  EXPECT_GE(caret.x, 0);
  SetFocus(a);
  EXPECT_EQ(CountCode(b, EN_KILLFOCUS), 1);
  EXPECT_EQ(CountCode(a, EN_SETFOCUS), 1);
}

// A dialog asks a control which keys it wants. The answer depends on the style and, when lParam
// points to a message, on the key in it.
TEST_F(EditTest, DialogCodesAskForCharsArrowsAndSelection) {
  HWND s = Single();
  HWND m = Multi();
  UINT base = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
  EXPECT_EQ(SendMessage(s, WM_GETDLGCODE, 0, 0), base);
  // With no message to look at, the multi-line control claims all keys.
  EXPECT_EQ(SendMessage(m, WM_GETDLGCODE, 0, 0), base | DLGC_WANTALLKEYS);
  MSG enter{m, WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
  EXPECT_EQ(SendMessage(m, WM_GETDLGCODE, 0, (LPARAM)&enter), base);  // Enter stays the dialog's
  MSG letter{m, WM_KEYDOWN, 'A', 0, 0, {0, 0}};
  EXPECT_EQ(SendMessage(m, WM_GETDLGCODE, 0, (LPARAM)&letter), base | DLGC_WANTALLKEYS);
  // ES_WANTRETURN makes the control keep Enter for a new line, so the answer for the same Enter
  // message now includes all keys.
  HWND wants = Multi(ES_WANTRETURN | ES_AUTOVSCROLL);
  EXPECT_EQ(SendMessage(wants, WM_GETDLGCODE, 0, (LPARAM)&enter), base | DLGC_WANTALLKEYS);
}

TEST_F(EditTest, PaintingAsksTheParentForColoursAndShowsTheText) {
  HWND e = Single(ES_AUTOHSCROLL, "shown text");
  // Cleared so that the entry checked below comes from this repaint and not from the first one.
  log_.ctlColors.clear();
  InvalidateRect(e, nullptr, TRUE);
  UpdateWindow(e);
  ASSERT_FALSE(log_.ctlColors.empty());
  EXPECT_EQ(log_.ctlColors.back(), std::make_pair(e, (WORD)CTLCOLOR_EDIT));
  bool found = false;
  for (const auto& r : w16::gdi::ScreenText()) found = found || (r.hwnd == e && r.text == "shown text");
  EXPECT_TRUE(found);
  // The selection is drawn on the highlight colour.
  SendMessage(e, EM_SETSEL, 0, MAKELPARAM(0, -1));
  UpdateWindow(e);
  RECT fr;
  SendMessage(e, EM_GETRECT, 0, (LPARAM)&fr);
  // Just inside the corner of the text area, where the background behind the first letter shows.
  POINT p = ToScreen(e, fr.left + 1, fr.top + 1);
  EXPECT_EQ(w16::gdi::ScreenPixel(p.x, p.y), GetSysColor(COLOR_HIGHLIGHT));
}

TEST_F(EditTest, AlignmentStylesPlaceShortText) {
  int xs[3];
  DWORD styles[3] = {ES_LEFT, ES_CENTER, ES_RIGHT};
  for (int i = 0; i < 3; ++i) {
    // The controls are multi-line, as Windows 3.1 honours centre and right alignment only there.
    // They stand 40 pixels apart and have their own ids, so they do not overlap.
    HWND e = Make("EDIT", WS_BORDER | ES_MULTILINE | styles[i], 10, 10 + 40 * i, 200, 30, "mid", 110 + i);
    UpdateWindow(e);
    // Stays -1 if the text was not drawn, so a missing string is not taken for a position.
    xs[i] = -1;
    for (const auto& r : w16::gdi::ScreenText())
      if (r.hwnd == e && r.text == "mid") xs[i] = r.x;
  }
  EXPECT_GE(xs[0], 0);
  EXPECT_LT(xs[0], xs[1]);
  EXPECT_LT(xs[1], xs[2]);
}

// The procedure that was replaced. ShoutingProc calls it for every message, so it must be set
// before messages reach the subclass.
LONG g_oldProc = 0;
// Changes the character before passing the message on, so the control inserts the capital as if it
// had been typed.
LRESULT CALLBACK ShoutingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_CHAR && w >= 'a' && w <= 'z') w = (WPARAM)(w - 'a' + 'A');
  return CallWindowProc(g_oldProc, h, m, w, l);
}

TEST_F(EditTest, ASubclassSeesMessagesFirstAndPassesThemOn) {
  HWND e = Single();
  g_oldProc = SetWindowLong(e, GWL_WNDPROC, ShoutingProc);
  ASSERT_NE(g_oldProc, 0);
  Type("ab");
  EXPECT_EQ(Text(e), "AB");
  // Putting the old procedure back ends the subclassing, so "cd" stays in lower case while the
  // earlier capitals remain.
  SetWindowLong(e, GWL_WNDPROC, g_oldProc);
  Type("cd");
  EXPECT_EQ(Text(e), "ABcd");
}

}  // namespace
