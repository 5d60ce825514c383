// The console driver: the prompt of message boxes and its answers, the
// screen text laid out as lines, and small programs run on it in-process
// with their terminal in temporary files.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/codepage.h"
#include "drivers/console.h"
#include "host_program.h"
#include "kernel/resource_data.h"
#include "test_support.h"
#include "user/automation.h"
#include "user/driver.h"
#include "user/window_internal.h"
#include "win16/msgbox.h"

namespace {

using w16::console::ButtonForAnswer;
using w16::console::ButtonPrompt;
using w16::user::DefaultBoxButton;

TEST(ConsolePrompt, ButtonsAsLettersAndTheDefault) {
  struct Case {
    unsigned style;
    const char* prompt;
    int def;
  } cases[] = {
      {MB_OK, "[O]K", IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, "[O]K [C]ancel", IDCANCEL},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, "[A]bort [R]etry [I]gnore", IDIGNORE},
      {MB_YESNOCANCEL | MB_ICONQUESTION, "[Y]es [N]o [C]ancel", IDYES},
      {MB_YESNO | MB_DEFBUTTON2, "[Y]es [N]o", IDNO},
      {MB_RETRYCANCEL | MB_DEFBUTTON3, "[R]etry [C]ancel", IDRETRY},  // no third button: the first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prompt);
    EXPECT_EQ(ButtonPrompt(c.style), c.prompt);
    EXPECT_EQ(DefaultBoxButton(c.style), c.def);
  }
}

TEST(ConsolePrompt, AnswersByLetterWordOrEnter) {
  struct Case {
    unsigned style;
    const char* answer;
    int id;
  } cases[] = {
      {MB_YESNOCANCEL, "y\n", IDYES},
      {MB_YESNOCANCEL, "N", IDNO},
      {MB_YESNOCANCEL, "  cancel \n", IDCANCEL},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, "\n", IDCANCEL},
      {MB_YESNOCANCEL, "o", 0},
      {MB_YESNOCANCEL, "yes please", 0},
      {MB_ABORTRETRYIGNORE, "RETRY", IDRETRY},
      {MB_OK, "", IDOK},
      {MB_OKCANCEL, "k", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    EXPECT_EQ(ButtonForAnswer(c.style, c.answer), c.id);
  }
}

TEST(ConsoleScreenLines, RowsByYColumnsByXOnlyTheGivenWindows) {
  const HWND mine = 0x2001, child = 0x2002, other = 0x2003;
  std::vector<w16::gdi::TextRun> runs = {
      {mine, 90, 40, {}, "second row"}, {other, 10, 20, {}, "not mine"},
      {mine, 170, 20, {}, "right"},     {child, 10, 20, {}, "left \xE9"},  // code page 1252 e acute
      {mine, 10, 40, {}, "a"},          {mine, 20, 40, {}, "b"},           // touches the run before: one blank between
  };
  const RECT area{0, 10, 400, 300};
  std::vector<std::string> lines = w16::console::ScreenLines(runs, {mine, child}, area, 8);
  ASSERT_EQ(lines.size(), 2u);
  // Every line loses the one-column indentation they share (x = 10).
  EXPECT_EQ(lines[0], "left \xC3\xA9" + std::string(14, ' ') + "right");
  EXPECT_EQ(lines[1], "a b       second row");
  EXPECT_TRUE(w16::console::ScreenLines(runs, {0x2999}, area, 8).empty());
  // Runs outside the area (a caption above it) are left out.
  const RECT lower{0, 30, 400, 300};
  EXPECT_EQ(w16::console::ScreenLines(runs, {mine, child}, lower, 8), std::vector<std::string>{"a b       second row"});
}

// Rows of a list 18 pixels high from y = 5: a name, and a status that is
// the same on many rows.
std::vector<w16::gdi::TextRun> ListPage(int first, int count, const char* status = "Copied") {
  std::vector<w16::gdi::TextRun> page;
  for (int i = 0; i < count; ++i) {
    int y = 5 + 18 * i;
    page.push_back({0x2001, 10, y, {10, y, 90, y + 16}, "FILE" + std::to_string(first + i)});
    page.push_back({0x2001, 100, y, {100, y, 190, y + 16}, status});
  }
  return page;
}

std::vector<std::string> Names(const std::vector<w16::gdi::TextRun>& runs) {
  std::vector<std::string> names;
  for (const auto& r : runs)
    if (r.x == 10) names.push_back(r.text);
  return names;
}

TEST(ConsoleScrolledView, PagesArePutTogetherWhereTheyOverlap) {
  // A view of 14 rows and a bit (260 pixels) scrolled by 13 rows a page
  // over 43 rows: the pages overlap by a row, and the statuses repeat.
  std::vector<std::vector<w16::gdi::TextRun>> pages = {ListPage(1, 14), ListPage(14, 15), ListPage(27, 15),
                                                       ListPage(29, 15)};
  std::vector<std::string> expected;
  for (int i = 1; i <= 43; ++i) expected.push_back("FILE" + std::to_string(i));
  std::vector<w16::gdi::TextRun> merged = w16::console::MergePages(pages, 260);
  EXPECT_EQ(Names(merged), expected);
  // Every row keeps its status and a y of its own, 18 pixels apart.
  ASSERT_EQ(merged.size(), 86u);
  for (const auto& r : merged)
    if (r.x == 10) {
      EXPECT_EQ((r.y - 5) % 18, 0) << r.text << " " << r.y;
    }
  EXPECT_EQ(merged.back().y, 5 + 18 * 42);
  // Pages that do not overlap follow one another a page apart.
  std::vector<w16::gdi::TextRun> apart = w16::console::MergePages({ListPage(1, 2), ListPage(3, 2)}, 36);
  EXPECT_EQ(Names(apart), (std::vector<std::string>{"FILE1", "FILE2", "FILE3", "FILE4"}));
  EXPECT_EQ(apart[4].y, 5 + 36);
}

TEST(ConsoleProgress, LabelsGoWithTheirValues) {
  using F = w16::console::Field;
  struct Case {
    std::vector<F> fields;
    const char* line;
  } cases[] = {
      {{{"Action:", "Copying file"}, {"Filename:", "NOTE.TXT"}, {"Directory:", "d:\\b"}},
       "Action: Copying file, Filename: NOTE.TXT, Directory: d:\\b"},
      {{{"Action:", "Checking file details"}, {"Filename:", ""}, {"Directory:", "..\\"}},
       "Action: Checking file details"},
      {{{"", "Cancel request acknowledged"}, {"Filename:", "A.TXT"}}, "Cancel request acknowledged, Filename: A.TXT"},
      // After a full stop the next text follows as prose; not after "...".
      {{{"", "It failed."}, {"", "C:\\A is /srv/a."}, {"", "Checking ..."}, {"Size:", "12"}},
       "It failed. C:\\A is /srv/a. Checking ..., Size: 12"},
      {{{"Filename:", ""}}, ""},
      // A value under its label (a question and its field): a line each.
      {{{"Where from:", "S:\\", true}, {"Where to:", "C:\\APP", true}}, "Where from:\nS:\\\nWhere to:\nC:\\APP"},
      {{{"", "Setting up"}, {"Group:", "Tools", true}, {"Size:", "12"}}, "Setting up\nGroup:\nTools\nSize: 12"},
      {{{"Where to:", "..\\", true}, {"Size:", "12"}, {"", "Done"}}, "Size: 12, Done"},  // no field below shown
  };
  for (const Case& c : cases) EXPECT_EQ(w16::console::ProgressText(c.fields), c.line);
}

TEST(ConsoleText, ControlCharactersAreShownNotSent) {
  struct Case {
    const char* text;
    const char* shown;
  } cases[] = {
      {"plain C:\\APP\tTab", "plain C:\\APP\tTab"},
      {"Evil\x1B[31mRed\x1B]0;TITLE\x07", "Evil^[[31mRed^[]0;TITLE^G"},
      {"\x1B]52;c;aGk=\x1B\\", "^[]52;c;aGk=^[\\"},
      {"a\rb\nc\x7F\x01", "a^Mb^Jc^?^A"},
      {"caf\xC3\xA9 \xE2\x82\xAC", "caf\xC3\xA9 \xE2\x82\xAC"},  // UTF-8 letters stay
      // C1 controls; a no-break space stays.
      {"\xC2\x9B[2J \xC2\x9Dx \xC2\xA0", "<U+009B>[2J <U+009D>x \xC2\xA0"},
  };
  for (const Case& c : cases) EXPECT_EQ(w16::ShowControls(c.text), c.shown) << c.text;
}

TEST(ConsoleDialogPrompt, LettersFromMnemonicsThenFreeLetters) {
  struct Case {
    std::vector<std::string> labels;
    const char* letters;
    const char* prompt;
  } cases[] = {
      {{"&Yes", "Yes to &All", "&No", "Cancel"}, "YANC", "[Y]es Yes to [A]ll [N]o [C]ancel"},
      // A mnemonic later in the row keeps its letter.
      {{"Cancel", "&Close"}, "AC", "C[a]ncel [C]lose"},
      {{"&OK", "&Options"}, "OP", "[O]K O[p]tions"},
      {{"&&Save", "a", "a"}, "SA1", "&[S]ave [a] [1] a"},
      {{"Save &&&Quit"}, "Q", "Save &[Q]uit"},  // the mnemonic's place counts "&&" as one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prompt);
    std::vector<char> letters = w16::console::DialogLetters(c.labels);
    EXPECT_EQ(std::string(letters.begin(), letters.end()), c.letters);
    EXPECT_EQ(w16::console::DialogPrompt(c.labels, letters), c.prompt);
  }
}

TEST(ConsoleDialogPrompt, AnswersByLetterOrLabel) {
  const std::vector<std::string> labels{"&OK", "&Options", "Yes to &All"};
  const std::vector<char> letters = w16::console::DialogLetters(labels);
  struct Case {
    const char* answer;
    int index;
  } cases[] = {{"p\n", 1}, {" OPTIONS ", 1}, {"o", 0}, {"yes to all", 2}, {"A", 2}, {"", -1}, {"z", -1}, {"&ok", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    EXPECT_EQ(w16::console::DialogButtonForAnswer(labels, letters, c.answer), c.index);
  }
}

// ---------------------------------------------------------------------------
// Programs on the console driver

struct Program {
  int answer = 0;
  int closes = 0;
  bool refuse = false;    // WM_CLOSE is ignored
  bool progress = false;  // show the modal progress window first
  unsigned boxStyle = MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2;
  const char* boxText = "Save the notes?\rThey have changed.";
  const char* secondLine = "Second line";  // painted in the main window
} g;

constexpr UINT kStart = WM_USER + 1;

LRESULT CALLBACK LabelProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    char text[128];
    int n = GetWindowText(hwnd, text, sizeof text);
    TextOut(hdc, 0, 0, text, n);
    EndPaint(hwnd, &ps);
    return 0;
  }
  LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
  if (msg == WM_SETTEXT) InvalidateRect(hwnd, nullptr, TRUE);
  return r;
}

bool g_modalDone = false;

LRESULT CALLBACK PopupProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CLOSE) {
    g_modalDone = true;
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

void Pump() {
  MSG m;
  while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
}

// A modal window with a label that changes while the work goes on (a
// repeated text among them), and a push button whose label is no news.
void ShowProgress(HWND owner) {
  HWND popup =
      CreateWindow("Popup", "Copying", WS_POPUP | WS_CAPTION | WS_VISIBLE, 50, 50, 300, 120, owner, 0, 0, nullptr);
  HWND label = CreateWindow("Label", "", WS_CHILD | WS_VISIBLE, 10, 10, 280, 20, popup, (HMENU)1, 0, nullptr);
  CreateWindow("PushButton", "Cancel", WS_CHILD | WS_VISIBLE, 10, 40, 80, 24, popup, (HMENU)2, 0, nullptr);
  EnableWindow(owner, FALSE);
  w16::user::PushModal(popup);
  for (const char* text : {"File A.TXT", "File B.TXT", "File B.TXT", "File C.TXT"}) {
    SetWindowText(label, text);
    Pump();
  }
  // Then it waits for its Cancel button, which nobody can press here.
  g_modalDone = false;
  w16::user::RunModalLoop(popup, g_modalDone);
  w16::user::PopModal();
  EnableWindow(owner, TRUE);
  DestroyWindow(popup);
}

LRESULT CALLBACK NotesProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE: PostMessage(hwnd, kStart, 0, 0); return 0;
    case kStart:
      if (g.progress) ShowProgress(hwnd);
      g.answer = MessageBox(hwnd, g.boxText, "Notes", g.boxStyle);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      TextOut(hdc, 10, 10, "First line", 10);
      TextOut(hdc, 300, 10, "right", 5);
      TextOut(hdc, 10, 40, g.secondLine, lstrlen(g.secondLine));
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_CLOSE:
      ++g.closes;
      if (!g.refuse) DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY: PostQuitMessage(g.answer); return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// The main windows of the console programs: white, 500 by 300 at 20,20.
HWND ShowMainWindow(HINSTANCE inst, const char* name, int show) {
  return w16test::CreateHostWindow(
      inst, {.className = name, .title = name, .x = 20, .y = 20, .width = 500, .height = 300}, show);
}

ATOM RegisterWhiteClass(HINSTANCE inst, const char* name, WNDPROC proc) {
  return w16test::RegisterHostClass(inst,
                                    {.name = name, .proc = proc, .background = (HBRUSH)GetStockObject(WHITE_BRUSH)});
}

int PASCAL NotesMain(HINSTANCE inst, HINSTANCE, LPSTR, int show) {
  RegisterWhiteClass(inst, "Notes", NotesProc);
  RegisterWhiteClass(inst, "Label", LabelProc);
  RegisterWhiteClass(inst, "PushButton", LabelProc);
  RegisterWhiteClass(inst, "Popup", PopupProc);
  ShowMainWindow(inst, "Notes", show);
  return w16test::RunMessageLoop();
}

struct Transcript {
  int code = -1;
  int closeRequests = 0;
  std::vector<std::string> lines;
  std::string text;
  int Count(const std::string& line) const {
    int n = 0;
    for (const std::string& l : lines) n += l == line;
    return n;
  }
  size_t Index(const std::string& line) const {
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i] == line) return i;
    return std::string::npos;
  }
};

// Dialogs of a program that waits for its user while a clock ticks in its
// main window.
constexpr WORD kYesToAll = 101, kNo = 102, kFile = 11, kStep = 20, kDocument = 30, kPath = 40, kDrives = 41, kSlow = 45,
               kFast = 46, kVerify = 47, kDisabledPath = 48;
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
const w16::res::DialogItem kAskItems[] = {
    {"STATIC", "&Target:", 10, kChild | SS_LEFT, 4, 20, 40, 10},
    {"STATIC", "README.TXT", kFile, kChild | SS_LEFT, 50, 20, 100, 10},
    {"STATIC", "#1", 13, kChild | SS_ICON, 160, 4, 0, 0},
    {"STATIC", "Replace the file?", 12, kChild | SS_LEFT, 4, 4, 150, 10},
    {"BUTTON", "&Yes", IDOK, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 4, 40, 40, 14},
    {"BUTTON", "Yes to &All", kYesToAll, kChild | WS_TABSTOP | BS_PUSHBUTTON, 50, 40, 40, 14},
    {"BUTTON", "&No", kNo, kChild | WS_TABSTOP | BS_PUSHBUTTON, 96, 40, 40, 14},
    {"BUTTON", "Cancel", IDCANCEL, kChild | WS_TABSTOP | BS_PUSHBUTTON, 142, 40, 40, 14},
    {"BUTTON", "&Help", 103, kChild | WS_TABSTOP | WS_DISABLED | BS_PUSHBUTTON, 188, 40, 40, 14},
};
const w16::res::DialogItem kAskNoDefaultItems[] = {
    {"STATIC", "Go on?", 12, kChild | SS_LEFT, 4, 4, 150, 10},
    {"BUTTON", "&Go", IDOK, kChild | WS_TABSTOP | BS_PUSHBUTTON, 4, 40, 40, 14},
    {"BUTTON", "Cancel", IDCANCEL, kChild | WS_TABSTOP | BS_PUSHBUTTON, 50, 40, 40, 14},
};
const w16::res::DialogItem kBusyItems[] = {
    {"STATIC", "", kStep, kChild | SS_LEFT, 4, 4, 150, 10},
    {"BUTTON", "Cancel", IDCANCEL, kChild | WS_TABSTOP | BS_PUSHBUTTON, 4, 40, 40, 14},
};
const w16::res::DialogItem kReadItems[] = {
    {"EDIT", "", kDocument, kChild | WS_VSCROLL | ES_MULTILINE | ES_READONLY, 4, 4, 200, 30},
    {"BUTTON", "OK", IDOK, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 4, 40, 40, 14},
};
// A form: a question with its field under it, a label over a list, radio
// buttons in a group box, a check box, a field that cannot be changed
// (disabled) and a note.
const w16::res::DialogItem kFormItems[] = {
    {"STATIC", "Please give the directory where the files are to be installed:", 42, kChild | SS_LEFT, 4, 4, 150, 16},
    {"EDIT", "", kPath, kChild | WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP, 20, 22, 120, 12},
    {"STATIC", "&Drives:", 43, kChild | SS_LEFT, 4, 40, 40, 8},
    {"LISTBOX", "", kDrives, kChild | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 4, 50, 60, 30},
    {"BUTTON", "Speed", 49, kChild | BS_GROUPBOX, 100, 40, 80, 36},
    {"BUTTON", "&Slow", kSlow, kChild | BS_AUTORADIOBUTTON | WS_GROUP, 104, 50, 60, 10},
    {"BUTTON", "&Fast", kFast, kChild | BS_AUTORADIOBUTTON, 104, 62, 60, 10},
    {"BUTTON", "&Verify copies", kVerify, kChild | BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 4, 84, 80, 10},
    {"EDIT", "", kDisabledPath, kChild | WS_BORDER | WS_DISABLED, 100, 84, 80, 12},
    {"STATIC", "Disk space is checked next.", 44, kChild | SS_LEFT, 4, 98, 150, 8},
    {"BUTTON", "&OK", IDOK, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 4, 108, 40, 10},
};
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
const w16::res::DialogTemplate kDialogs[] = {
    {"Ask", 0, kDialogStyle, 20, 20, 240, 60, "Confirm replacement", nullptr, nullptr, "Helv", 8, kAskItems,
     (int)(sizeof kAskItems / sizeof kAskItems[0])},
    {"AskNoDefault", 0, kDialogStyle, 20, 20, 240, 60, "Going on", nullptr, nullptr, "Helv", 8, kAskNoDefaultItems,
     (int)(sizeof kAskNoDefaultItems / sizeof kAskNoDefaultItems[0])},
    {"Busy", 0, kDialogStyle, 20, 20, 240, 60, "Copying", nullptr, nullptr, "Helv", 8, kBusyItems,
     (int)(sizeof kBusyItems / sizeof kBusyItems[0])},
    {"Read", 0, kDialogStyle, 20, 20, 240, 60, "Read me", nullptr, nullptr, "Helv", 8, kReadItems,
     (int)(sizeof kReadItems / sizeof kReadItems[0])},
    {"Form", 0, kDialogStyle, 20, 20, 240, 122, "Install", nullptr, nullptr, "Helv", 8, kFormItems,
     (int)(sizeof kFormItems / sizeof kFormItems[0])},
};
const w16::res::Module kModule = {"CONTEST", nullptr, 0, kDialogs, 5, nullptr, 0, nullptr,
                                  0,         nullptr, 0, nullptr,  0, nullptr, 0};
struct ModuleRegistration {
  ModuleRegistration() { w16::res::RegisterModule(&kModule); }
  ~ModuleRegistration() { w16::res::UnregisterModule(&kModule); }
} const registration;

struct DialogProgram {
  const char* dialog = "Ask";
  bool startTimer = false;  // the dialog fills in its file name from a timer of its own
  int result = 0;
  std::string fileAtAnswer;         // the file name shown when a button was pressed
  const char* file = "README.TXT";  // the file name the question shows
  const char* document = "About the program\r\n\r\nIt reads files.\r\nIt writes them.\r\n\r\n";
  int ticks = 0;
  HWND open = 0;
  // The form's fields when a button was pressed, and the list's
  // notifications.
  std::string path;
  int drive = -1, selChanges = 0;
  bool fast = false, verify = false;
} d;

constexpr UINT kWork = WM_USER + 2;

BOOL CALLBACK AskProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      d.open = dlg;
      SetDlgItemText(dlg, kDocument, d.document);
      SetDlgItemText(dlg, kPath, "C:\\APPS");
      SendDlgItemMessage(dlg, kPath, EM_LIMITTEXT, 12, 0);
      for (const char* drive : {"A:", "C:", "D:"}) SendDlgItemMessage(dlg, kDrives, LB_ADDSTRING, 0, (LPARAM)drive);
      SendDlgItemMessage(dlg, kDrives, LB_SETCURSEL, 1, 0);
      CheckRadioButton(dlg, kSlow, kFast, kFast);
      SetDlgItemText(dlg, kFile, d.file);
      if (d.startTimer) {
        SetDlgItemText(dlg, kFile, "");
        SetTimer(dlg, 1, 30, nullptr);
      }
      return TRUE;
    case WM_TIMER:
      KillTimer(dlg, 1);
      SetDlgItemText(dlg, kFile, "README.TXT");
      return TRUE;
    case WM_COMMAND: {
      if (wParam == kDrives && HIWORD(lParam) == LBN_SELCHANGE) ++d.selChanges;
      // Only a push button answers (not the edit controls' notifications,
      // nor a click on a radio button or check box).
      if (HIWORD(lParam) != BN_CLICKED || wParam == kSlow || wParam == kFast || wParam == kVerify) return FALSE;
      char text[32] = "";
      GetDlgItemText(dlg, kFile, text, sizeof text);
      d.fileAtAnswer = text;
      GetDlgItemText(dlg, kPath, text, sizeof text);
      d.path = text;
      d.drive = (int)SendDlgItemMessage(dlg, kDrives, LB_GETCURSEL, 0, 0);
      d.fast = IsDlgButtonChecked(dlg, kFast) != 0;
      d.verify = IsDlgButtonChecked(dlg, kVerify) != 0;
      EndDialog(dlg, (int)wParam);
      return TRUE;
    }
  }
  return FALSE;
}

// Copies five files, showing each, while it keeps its messages moving; its
// Cancel button is never pressed.
BOOL CALLBACK BusyProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG:
      d.open = dlg;
      PostMessage(dlg, kWork, 0, 0);
      return TRUE;
    case kWork:
      for (int i = 1; i <= 5; ++i) {
        char text[32];
        wsprintf(text, "Step %d", i);
        SetDlgItemText(dlg, kStep, text);
        Pump();
      }
      EndDialog(dlg, 7);
      return TRUE;
    case WM_COMMAND: EndDialog(dlg, (int)wParam); return TRUE;
  }
  return FALSE;
}

LRESULT CALLBACK ClockProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE:
      SetTimer(hwnd, 1, 1000, nullptr);
      PostMessage(hwnd, kStart, 0, 0);
      return 0;
    case WM_TIMER:
      // A question that is never asked would wait for ever: the test ends
      // it after a few ticks of the clock, with a result it cannot expect.
      if (++d.ticks > 4 && d.open && IsWindow(d.open)) EndDialog(d.open, -2);
      return 0;
    case kStart:
      d.result = DialogBox(GetWindowWord(hwnd, GWW_HINSTANCE), d.dialog, hwnd,
                           std::string(d.dialog) == "Busy" ? BusyProc : AskProc);
      DestroyWindow(hwnd);
      return 0;
  }
  return w16test::HostWindowProc(hwnd, msg, wParam, lParam);
}

int PASCAL ClockMain(HINSTANCE inst, HINSTANCE, LPSTR, int show) {
  RegisterWhiteClass(inst, "Clock", ClockProc);
  ShowMainWindow(inst, "Clock", show);
  return w16test::RunMessageLoop();
}

// A dialog that waits ten ticks of a one-minute timer of its own, then
// ends, and keeps how long its clock says it waited and on which clock.
DWORD waitedMs;
DWORD startedAt;
int patientTicks;
bool onVirtualClock;
BOOL CALLBACK PatientDialogProc(HWND dlg, UINT msg, WPARAM, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG:
      startedAt = GetTickCount();
      SetTimer(dlg, 1, 60000, nullptr);
      return TRUE;
    case WM_TIMER:
      if (++patientTicks < 10) return TRUE;
      waitedMs = GetTickCount() - startedAt;
      onVirtualClock = w16::clock::IsVirtual();
      KillTimer(dlg, 1);
      EndDialog(dlg, 1);
      return TRUE;
  }
  return FALSE;
}

LRESULT CALLBACK PatientProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE: PostMessage(hwnd, kStart, 0, 0); return 0;
    case kStart:
      DialogBox(GetWindowWord(hwnd, GWW_HINSTANCE), "Busy", hwnd, PatientDialogProc);
      DestroyWindow(hwnd);
      return 0;
  }
  return w16test::HostWindowProc(hwnd, msg, wParam, lParam);
}

int PASCAL PatientMain(HINSTANCE inst, HINSTANCE, LPSTR, int show) {
  RegisterWhiteClass(inst, "Patient", PatientProc);
  ShowMainWindow(inst, "Patient", show);
  return w16test::RunMessageLoop();
}

class ConsoleProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    g = Program{};
    d = DialogProgram{};
  }

  // Runs a program (NotesMain unless named) on a console driver whose
  // input holds `typed`: a terminal's, or else a file's.
  Transcript Run(const std::string& typed, bool atTerminal,
                 int(PASCAL* program)(HINSTANCE, HINSTANCE, LPSTR, int) = NotesMain) {
    Transcript t;
    std::FILE* in = std::tmpfile();
    std::FILE* out = std::tmpfile();
    std::fputs(typed.c_str(), in);
    std::rewind(in);
    {
      w16test::TestContext ctx;
      auto driver = std::make_unique<w16::ConsoleDriver>(in, out, atTerminal);
      w16::ConsoleDriver* d = driver.get();
      w16::InstallDriver(std::move(driver));
      try {
        t.code = program(1, 0, const_cast<char*>(""), SW_SHOWNORMAL);
      } catch (const w16::automation::ProgramExit& e) {
        t.code = e.code;
      }
      t.closeRequests = d->closeRequests();
    }
    std::rewind(out);
    char buf[512];
    while (std::fgets(buf, sizeof buf, out)) t.text += buf;
    std::fclose(in);
    std::fclose(out);
    size_t start = 0;
    for (size_t nl; (nl = t.text.find('\n', start)) != std::string::npos; start = nl + 1)
      t.lines.push_back(t.text.substr(start, nl - start));
    if (start < t.text.size()) t.lines.push_back(t.text.substr(start));
    return t;
  }
};

// Without a terminal nobody can act while a timer runs, answers read from
// a file or not: the program is on the virtual clock, and its ten-minute
// timer is due as soon as it waits (ten real minutes would outlast the
// test's timeout).
TEST_F(ConsoleProgram, WithoutATerminalATimerIsDueAsSoonAsTheProgramWaits) {
  for (const char* typed : {"", "y\n"}) {
    SCOPED_TRACE(typed);
    waitedMs = 0;
    patientTicks = 0;
    onVirtualClock = false;
    Transcript t = Run(typed, false, PatientMain);
    EXPECT_EQ(t.code, 0) << t.text;
    EXPECT_GE(waitedMs, 600000u);
    EXPECT_TRUE(onVirtualClock);
  }
}

// Answers from a file are taken line by line as typed ones are, and each
// is echoed after its question, so the output reads as a transcript.
TEST_F(ConsoleProgram, WithoutATerminalTheLinesOfTheInputAreTheAnswers) {
  Transcript t = Run("maybe\ny\n", false);
  EXPECT_EQ(t.code, IDYES) << t.text;
  EXPECT_EQ(t.Count("[Y]es [N]o [C]ancel (Enter: No)? maybe"), 1) << t.text;
  EXPECT_EQ(t.Count("Please answer [Y]es [N]o [C]ancel, or Enter for No."), 1) << t.text;
  EXPECT_EQ(t.Count("[Y]es [N]o [C]ancel (Enter: No)? y"), 1) << t.text;
}

TEST_F(ConsoleProgram, WithoutATerminalTheDefaultAnswersThenTheScreenIsPrintedAndTheWindowCloses) {
  Transcript t = Run("", false);
  ASSERT_EQ(t.code, IDNO) << t.text;
  ASSERT_GE(t.lines.size(), 7u) << t.text;
  EXPECT_EQ(t.lines[0], "-- Notes --");
  EXPECT_EQ(t.lines[1], "Save the notes?");
  EXPECT_EQ(t.lines[2], "They have changed.");
  EXPECT_EQ(t.lines[3], "[Y]es [N]o [C]ancel (Enter: No)? No");
  EXPECT_EQ(t.lines[4], "-- Notes --");
  EXPECT_EQ(t.lines[5].rfind("First line", 0), 0u) << t.lines[5];
  EXPECT_NE(t.lines[5].find("   right"), std::string::npos) << t.lines[5];
  EXPECT_EQ(t.lines[6], "Second line");
  EXPECT_EQ(t.closeRequests, 1);
  EXPECT_EQ(g.closes, 1);
}

TEST_F(ConsoleProgram, AtATerminalTheAnswerIsAskedUntilItNamesAButton) {
  Transcript t = Run("maybe\ny\n", true);
  EXPECT_EQ(t.code, IDYES) << t.text;
  EXPECT_EQ(t.Count("Please answer [Y]es [N]o [C]ancel, or Enter for No."), 1) << t.text;
  // The prompt was shown twice: before the wrong answer and after it.
  size_t prompts = 0;
  for (size_t at = 0; (at = t.text.find("(Enter: No)? ", at)) != std::string::npos; ++at) ++prompts;
  EXPECT_EQ(prompts, 2u);
}

TEST_F(ConsoleProgram, AtATerminalThatEndsTheDefaultAnswers) {
  Transcript t = Run("", true);
  EXPECT_EQ(t.code, IDNO) << t.text;
  EXPECT_EQ(t.Count("[Y]es [N]o [C]ancel (Enter: No)? No"), 1) << t.text;
  EXPECT_EQ(t.text.find("(Enter: No)? [Y]es"), std::string::npos) << "asked once" << t.text;
}

TEST_F(ConsoleProgram, AWindowThatWillNotCloseEndsTheProgramAfterAFewRequests) {
  g.refuse = true;
  Transcript t = Run("", false);
  EXPECT_EQ(t.code, w16::automation::kExitRanOut);
  EXPECT_EQ(t.closeRequests, 3);
  EXPECT_EQ(g.closes, 3);
  // The unchanged screen is printed once, not before every request.
  EXPECT_EQ(t.Count("Second line"), 1) << t.text;
}

TEST_F(ConsoleProgram, AModalWindowsChangingTextsArePrintedOnceEach) {
  g.progress = true;
  Transcript t = Run("", false);
  EXPECT_EQ(t.code, IDNO) << t.text;
  size_t header = t.Index("-- Copying --");
  ASSERT_NE(header, std::string::npos) << t.text;
  ASSERT_GE(t.lines.size(), header + 4) << t.text;
  EXPECT_EQ(t.lines[header + 1], "File A.TXT");
  EXPECT_EQ(t.lines[header + 2], "File B.TXT");
  EXPECT_EQ(t.lines[header + 3], "File C.TXT");
  EXPECT_EQ(t.Count("File B.TXT"), 1);
  EXPECT_EQ(t.Count("Cancel"), 0) << "a button's label is no progress";
  // The modal window waited for input that cannot come: it was asked to
  // close (once), then the main window was.
  EXPECT_EQ(t.closeRequests, 2);
  EXPECT_LT(header, t.Index("-- Notes --"));
}

TEST_F(ConsoleProgram, AWaitingDialogIsAskedAtTheTerminalWhileAClockTicks) {
  struct Case {
    const char* dialog;
    const char* typed;
    bool atTerminal;
    int result;
    const char* promptLine;
  } cases[] = {
      {"Ask", "a\n", true, kYesToAll, "[Y]es Yes to [A]ll [N]o [C]ancel (Enter: Yes)? a"},
      {"Ask", "later\n\n", true, IDOK, "[Y]es Yes to [A]ll [N]o [C]ancel (Enter: Yes)? "},
      {"Ask", "", true, IDOK, "[Y]es Yes to [A]ll [N]o [C]ancel (Enter: Yes)? Yes"},   // the input has ended
      {"Ask", "n\n", false, kNo, "[Y]es Yes to [A]ll [N]o [C]ancel (Enter: Yes)? n"},  // from a file, echoed
      {"Ask", "", false, IDOK, "[Y]es Yes to [A]ll [N]o [C]ancel (Enter: Yes)? Yes"},
      {"AskNoDefault", "", false, IDCANCEL, "[G]o [C]ancel (Enter: Cancel)? Cancel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.dialog) + " typed " + c.typed);
    d = DialogProgram{};
    d.dialog = c.dialog;
    Transcript t = Run(c.typed, c.atTerminal, ClockMain);
    EXPECT_EQ(t.code, 0) << t.text;
    EXPECT_EQ(d.result, c.result) << t.text;
    EXPECT_EQ(t.Count(c.promptLine), 1) << t.text;
  }
  // The question: the caption, the texts as read (without "&", the icon
  // left out), then the buttons that can be pressed.
  d = DialogProgram{};
  Transcript t = Run("x\nno\n", true, ClockMain);
  EXPECT_EQ(d.result, kNo) << t.text;
  size_t header = t.Index("-- Confirm replacement --");
  ASSERT_NE(header, std::string::npos) << t.text;
  ASSERT_GE(t.lines.size(), header + 4) << t.text;
  // A label and the text to its right go together.
  EXPECT_EQ(t.lines[header + 1], "Replace the file?, Target: README.TXT");
  EXPECT_EQ(t.lines[header + 2], "[Y]es Yes to [A]ll [N]o [C]ancel (Enter: Yes)? x");
  EXPECT_EQ(t.lines[header + 3], "Please answer [Y]es Yes to [A]ll [N]o [C]ancel, or Enter for Yes.");
  EXPECT_EQ(t.Count("Replace the file?, Target: README.TXT"), 1) << t.text;
  EXPECT_EQ(t.Count("-- Confirm replacement --"), 1) << t.text;
  EXPECT_EQ(t.text.find("#1"), std::string::npos) << t.text;
  EXPECT_EQ(t.closeRequests, 0);
}

// A document in a dialog (a read-me in its viewer) is printed as its lines,
// the blank ones that part it included, before the question; it is no
// progress line.
TEST_F(ConsoleProgram, ADialogsDocumentIsPrintedLineByLine) {
  d.dialog = "Read";
  Transcript t = Run("\n", true, ClockMain);
  EXPECT_EQ(d.result, IDOK) << t.text;
  size_t header = t.Index("-- Read me --");
  ASSERT_NE(header, std::string::npos) << t.text;
  ASSERT_GE(t.lines.size(), header + 6) << t.text;
  const char* expected[] = {"About the program", "", "It reads files.", "It writes them.", "[O]K (Enter: OK)? "};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(t.lines[header + 1 + i], expected[i]) << t.text;
  EXPECT_EQ(t.Count("About the program"), 1) << t.text;
}

// A dialog that waits is asked as its window would be used: its texts,
// then each field a person can change, in the dialog's order, with its
// label and what it holds (an edit field's text, numbered choices, y or n),
// then its buttons.
TEST_F(ConsoleProgram, ADialogsFieldsAreAskedWithTheirLabelsBeforeItsButtons) {
  d.dialog = "Form";
  Transcript t = Run("", true, ClockMain);
  EXPECT_EQ(d.result, IDOK) << t.text;
  size_t header = t.Index("-- Install --");
  ASSERT_NE(header, std::string::npos) << t.text;
  const std::vector<std::string> expected = {
      "Disk space is checked next.",
      "Please give the directory where the files are to be installed:",
      "C:\\APPS",
      "New text (Enter keeps it)? C:\\APPS",  // the input has ended: what the field holds
      "Drives:",
      "  1. A:",
      "  2. C:",
      "  3. D:",
      "Number (Enter: 2)? 2",
      "Speed",
      "  1. Slow",
      "  2. Fast",
      "Number (Enter: 2)? 2",
      "Verify copies (y/n, Enter: n)? n",
      "[O]K (Enter: OK)? OK",
  };
  ASSERT_GE(t.lines.size(), header + 1 + expected.size()) << t.text;
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(t.lines[header + 1 + i], expected[i]) << t.text;
  EXPECT_EQ(d.path, "C:\\APPS");
  EXPECT_EQ(d.selChanges, 0);
}

// The answers change the fields as typing, clicking and choosing in the
// window would: an edit field takes what its limit lets in, a list tells
// its dialog of a new selection, and a wrong answer is asked again.
TEST_F(ConsoleProgram, TheAnswersChangeTheFieldsAsAPersonWould) {
  struct Case {
    const char* name;
    const char* typed;
    bool atTerminal;
    const char* path;
    int drive, selChanges;
    bool fast, verify;
    std::vector<std::string> lines;  // among the transcript's
  } cases[] = {
      {"Enter keeps each", "\n\n\n\n\n", true, "C:\\APPS", 1, 0, true, false, {}},
      {"each changed", "D:\\TOOLS\n3\n1\ny\n\n", true, "D:\\TOOLS", 2, 1, false, true, {}},
      {"the field's limit", "D:\\A\\VERY\\LONG\\PATH\n\n\n\n\n", true, "D:\\A\\VERY\\LO", 1, 0, true, false, {}},
      {"asked again",
       "\n9\n2\nfast\n\nmaybe\nY\n\n",
       true,
       "C:\\APPS",
       1,
       0,
       true,
       true,
       {"Please answer a number from 1 to 3, or Enter for 2.", "Please answer a number from 1 to 2, or Enter for 2.",
        "Please answer y or n, or Enter for n."}},
      {"from a file, echoed",
       "D:\\TOOLS\n3\n1\nyes\n\n",
       false,
       "D:\\TOOLS",
       2,
       1,
       false,
       true,
       {"New text (Enter keeps it)? D:\\TOOLS", "Number (Enter: 2)? 3", "Number (Enter: 2)? 1",
        "Verify copies (y/n, Enter: n)? yes"}},
      {"a file that ends early",
       "D:\\TOOLS\n",
       false,
       "D:\\TOOLS",
       1,
       0,
       true,
       false,
       {"New text (Enter keeps it)? D:\\TOOLS", "Verify copies (y/n, Enter: n)? n", "[O]K (Enter: OK)? OK"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    d = DialogProgram{};
    d.dialog = "Form";
    Transcript t = Run(c.typed, c.atTerminal, ClockMain);
    EXPECT_EQ(d.result, IDOK) << t.text;
    EXPECT_EQ(d.path, c.path) << t.text;
    EXPECT_EQ(d.drive, c.drive) << t.text;
    EXPECT_EQ(d.selChanges, c.selChanges) << t.text;
    EXPECT_EQ(d.fast, c.fast) << t.text;
    EXPECT_EQ(d.verify, c.verify) << t.text;
    for (const std::string& line : c.lines) EXPECT_EQ(t.Count(line), 1) << line << "\n" << t.text;
  }
}

// Whatever way a text from a file reaches the terminal (a message box, a
// dialog's texts and its progress line, a document, the main window's
// screen, an answer echoed from a file), its control characters arrive as
// visible escapes, and its line ends as line ends.
TEST_F(ConsoleProgram, TextsFromFilesReachTheTerminalWithTheirControlsVisible) {
  struct Case {
    const char* name;
    const char* typed;
    int(PASCAL* program)(HINSTANCE, HINSTANCE, LPSTR, int);
    const char* dialog;
    std::vector<std::string> lines;  // among the transcript's
  } cases[] = {
      {"message box and screen",
       "",
       NotesMain,
       nullptr,
       {"Save^[[2J the notes?", "They^G changed.", "Second^[]0;TITLE^G line"}},
      {"dialog and answer",
       "\x1b]52;c;aGk=\x07\nn\n",
       ClockMain,
       "Ask",
       {"Replace the file?, Target: READ^[[31mME.TXT",
        "[Y]es Yes to [A]ll [N]o [C]ancel (Enter: Yes)? ^[]52;c;aGk=^G"}},
      {"document", "\n", ClockMain, "Read", {"About^[[H", "Pay^?", "here", "", "Bye^[[0m"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g = Program{};
    g.boxText = "Save\x1b[2J the notes?\rThey\x07 changed.";
    g.secondLine = "Second\x1b]0;TITLE\x07 line";
    d = DialogProgram{};
    if (c.dialog) d.dialog = c.dialog;
    d.file = "READ\x1b[31mME.TXT";
    d.document = "About\x1b[H\r\nPay\x7f\rhere\n\r\nBye\x1b[0m";
    Transcript t = Run(c.typed, true, c.program);
    for (const std::string& line : c.lines) EXPECT_EQ(t.Count(line), 1) << line << "\n" << t.text;
    std::string controls(1, '\x7F');
    for (char ch = 0; ch < 0x20; ++ch)
      if (ch != '\n' && ch != '\t') controls += ch;
    EXPECT_EQ(t.text.find_first_of(controls), std::string::npos) << t.text;
  }
}

TEST_F(ConsoleProgram, ADialogsOwnStartTimerRunsBeforeItIsAsked) {
  d.startTimer = true;
  Transcript t = Run("y\n", true, ClockMain);
  EXPECT_EQ(d.result, IDOK) << t.text;
  EXPECT_EQ(d.fileAtAnswer, "README.TXT") << t.text;
}

TEST_F(ConsoleProgram, ABusyProgressDialogIsNotAsked) {
  d.dialog = "Busy";
  Transcript t = Run("c\n", true, ClockMain);
  EXPECT_EQ(d.result, 7) << t.text;
  size_t header = t.Index("-- Copying --");
  ASSERT_NE(header, std::string::npos) << t.text;
  ASSERT_GE(t.lines.size(), header + 6) << t.text;
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(t.lines[header + (size_t)i], "Step " + std::to_string(i));
  EXPECT_EQ(t.text.find("Enter:"), std::string::npos) << t.text;
}

}  // namespace
