// WinHelp and the help window, driven through the in-process test API: a
// small program calls WinHelp when told, the tests look at and click the
// help window as a user would.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "dos/memory_fs.h"
#include "dos/services.h"
#include "host_program.h"
#include "shell/help_internal.h"
#include "test_support.h"
#include "user/dump.h"
#include "w16_app.h"

namespace {

namespace help = w16::help;

// Carries a test's request into the program. Request fills g and posts this message, OwnerProc
// calls WinHelp from inside the program as a real caller would, and the tests then read the
// outcome from g or look at the help window.
constexpr UINT kCallHelp = WM_USER + 1;

// Shared between the tests and the program: Request writes the arguments, OwnerProc reads them and
// writes the outcome. Once the program runs, the tests touch it only inside app_.Call or app_.Get.
struct Program {
  HWND main = 0;
  std::string file;
  UINT command = 0;
  LPARAM data = 0;
  // When not empty, it is passed in place of data.
  std::string keyword;
  int result = -1;
  // Goes up only after WinHelp has returned, so zero also means a call still in progress.
  int calls = 0;
} g;

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case kCallHelp: {
      // WinHelp takes a keyword as a pointer in its data argument. The pointer stays valid during
      // the call because the string lives in the global g.
      LPARAM data = g.keyword.empty() ? g.data : (LPARAM)g.keyword.c_str();
      // May not return for a while: on a file that can't be shown, it waits here until the message
      // is answered.
      g.result = WinHelp(hwnd, g.file.c_str(), g.command, data);
      ++g.calls;
      return 0;
    }
  }
  return w16test::HostWindowProc(hwnd, msg, wParam, lParam);
}

int PASCAL OwnerMain(HINSTANCE inst, HINSTANCE, LPSTR, int show) {
  w16test::RegisterHostClass(inst, {.name = "Owner", .proc = OwnerProc});
  g.main = w16test::CreateHostWindow(inst, {.className = "Owner", .title = "Owner"}, show);
  return w16test::RunMessageLoop();
}

const char kFile[] = "C:\\APP\\TEST.HLP";
const char kAccentFile[] = "C:\\APP\\ACCENT.HLP";

// Sixty paragraphs, too many for the window, to make the scroll bar appear. The two-digit numbers
// keep screen searches exact: "Item 1" would also be found in "Item 10".
std::string LongTopic() {
  std::string t = "@topic 50 A Long Topic\n";
  for (int i = 1; i <= 60; ++i) {
    char line[32];
    std::snprintf(line, sizeof line, "Item %02d\n\n", i);
    t += line;
  }
  return t;
}

// The tests rely on this order: the topics numbered 1, 2, 3 and 50 are at list positions 0 to 3.
std::string TestFile() {
  return "@title Test\n"
         "@topic 1 Getting Started\n"
         "Start here. The first topic tells how to begin.\n"
         "@topic 2 Opening a File\n"
         "Choose Open from the File menu.\n"
         "@topic 3 Saving Your Work\n"
         "Choose Save to keep your changes.\n" +
         LongTopic();
}

class HelpWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come before Start, because OwnerMain stores its window handle in g; a later reset would
    // wipe it.
    g = Program{};
    ASSERT_TRUE(app_.Start(OwnerMain));
    app_.Call([] { w16::dos::MemoryFs()->AddFile(kFile, TestFile()); });
  }

  // Posts the call to the program and lets it run until it waits again.
  void Request(UINT command, LPARAM data = 0, const std::string& file = kFile, const std::string& keyword = "") {
    app_.Call([=] {
      g.file = file;
      g.command = command;
      g.data = data;
      g.keyword = keyword;
      // Posted, not sent, so that this lambda ends before WinHelp runs. A sent message would keep
      // it inside WinHelp while an error message waits for its answer.
      PostMessage(g.main, kCallHelp, 0, 0);
    });
  }
  int Result() {
    // -1 is neither TRUE nor FALSE and means that no call has returned yet.
    return app_.Get([] { return g.calls ? g.result : -1; });
  }
  HWND HelpWindow() {
    // Zero when no help window is open.
    return app_.Get([] { return help::Window(); });
  }
  HWND Child(int id) {
    return app_.Get([id] { return help::Window() ? GetDlgItem(help::Window(), id) : (HWND)0; });
  }
  std::string Caption() { return app_.WindowText(HelpWindow()); }
  bool Enabled(int id) {
    // Needs an open help window, as do Visible, Items and Selected; only Child checks for one
    // first.
    return app_.Get([id] { return IsWindowEnabled(GetDlgItem(help::Window(), id)) != 0; });
  }
  bool Visible(int id) {
    return app_.Get([id] { return IsWindowVisible(GetDlgItem(help::Window(), id)) != 0; });
  }
  std::vector<std::string> Items() {
    return app_.Get([] { return w16::dump::ListItems(GetDlgItem(help::Window(), help::kTopicList)); });
  }
  int Selected() {
    return app_.Get([] { return (int)SendMessage(GetDlgItem(help::Window(), help::kTopicList), LB_GETCURSEL, 0, 0); });
  }
  // Shows the topic view of `title` through the index.
  void ExpectTopic(const std::string& title, const std::string& text) {
    // Checks only; the caller must have brought up the topic. The text pane and the index list
    // take turns in the window, so one must be visible and the other hidden.
    EXPECT_TRUE(Visible(help::kTopicText)) << app_.Dump();
    EXPECT_FALSE(Visible(help::kTopicList));
    EXPECT_TRUE(app_.ScreenShows(title)) << app_.Dump();
    EXPECT_TRUE(app_.WaitText(text));
  }

  w16test::App app_;
};

TEST_F(HelpWindowTest, ContextShowsTheTopicInAnActiveWindowOfItsOwn) {
  Request(HELP_CONTEXT, 2);
  EXPECT_EQ(Result(), TRUE);
  ASSERT_TRUE(app_.Wait("Test Help"));
  HWND h = HelpWindow();
  ASSERT_NE(h, 0);
  EXPECT_EQ(app_.ActiveWindow(), h);
  EXPECT_NE(h, app_.Get([] { return g.main; }));
  // GetParent would also return the owner of a popup, so zero shows that the help window doesn't
  // belong to the program's window.
  EXPECT_EQ(app_.Get([h] { return GetParent(h); }), 0);
  EXPECT_EQ(Caption(), "Test Help");
  ExpectTopic("Opening a File", "Choose Open from the File menu.");
  EXPECT_FALSE(app_.ScreenShows("Saving Your Work"));
  // The first view has nothing before it to go back to.
  EXPECT_FALSE(Enabled(help::kBackButton));
  EXPECT_TRUE(Enabled(help::kIndexButton));
}

TEST_F(HelpWindowTest, SecondCallReusesTheWindowAndQuitClosesIt) {
  Request(HELP_CONTEXT, 1);
  HWND first = HelpWindow();
  ASSERT_NE(first, 0);
  Request(HELP_CONTEXT, 3);
  EXPECT_EQ(HelpWindow(), first);
  ExpectTopic("Saving Your Work", "Choose Save to keep your changes.");
  EXPECT_TRUE(Enabled(help::kBackButton));  // the first topic is behind it
  int windows = 0;
  // Counts by class name, which would reveal a second help window even if help::Window() still
  // returned the first.
  for (const w16::dump::Window& w : app_.Windows()) windows += w.className == help::kWindowClass;
  EXPECT_EQ(windows, 1);

  // Quitting needs no file name.
  Request(HELP_QUIT, 0, "");
  EXPECT_EQ(Result(), TRUE);
  EXPECT_EQ(HelpWindow(), 0);
  // The old handle must be dead: the window is destroyed, not just hidden.
  EXPECT_FALSE(app_.Get([first] { return IsWindow(first) != 0; }));
  EXPECT_TRUE(app_.WaitGone("Test Help"));
  // Quitting with no window is harmless; a new call makes a new window.
  Request(HELP_QUIT, 0, kFile);
  EXPECT_EQ(Result(), TRUE);
  Request(HELP_INDEX);
  EXPECT_NE(HelpWindow(), 0);
  // The list of earlier views ends with its window, so the new one starts without a way back.
  EXPECT_FALSE(Enabled(help::kBackButton));
}

TEST_F(HelpWindowTest, IndexListsEveryTitleInFileOrder) {
  Request(HELP_INDEX);
  EXPECT_EQ(Result(), TRUE);
  ASSERT_TRUE(app_.Wait("Test Help"));
  EXPECT_TRUE(Visible(help::kTopicList));
  EXPECT_FALSE(Visible(help::kTopicText));
  EXPECT_EQ(Items(),
            (std::vector<std::string>{"Getting Started", "Opening a File", "Saving Your Work", "A Long Topic"}));
  // An index opened directly, not from a topic, starts on its first entry.
  EXPECT_EQ(Selected(), 0);
  EXPECT_TRUE(app_.WaitItem(help::kTopicList, "Saving Your Work"));
}

TEST_F(HelpWindowTest, ChoosingFromTheIndexShowsTheTopic) {
  enum Way { kAutomationDblClick, kEnter, kMouseDblClick };
  for (Way way : {kAutomationDblClick, kEnter, kMouseDblClick}) {
    SCOPED_TRACE(way);
    Request(HELP_INDEX);
    ASSERT_TRUE(Visible(help::kTopicList));
    if (way == kAutomationDblClick) {
      ASSERT_TRUE(app_.DblClick(help::kTopicList, "Saving Your Work"));
    } else if (way == kEnter) {
      // Select only moves the selection; the Enter key then opens the selected topic.
      ASSERT_TRUE(app_.Select(help::kTopicList, "Saving Your Work"));
      ASSERT_TRUE(app_.Key("Enter"));
    } else {
      POINT p = app_.Get([] {
        HWND list = GetDlgItem(help::Window(), help::kTopicList);
        RECT r{};
        // Item 2 is "Saving Your Work", counting from zero. The rectangle comes in the list's
        // client coordinates, while the click needs screen coordinates, hence the conversion
        // below.
        SendMessage(list, LB_GETITEMRECT, 2, (LPARAM)&r);
        POINT c{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ClientToScreen(list, &c);
        return c;
      });
      ASSERT_TRUE(app_.DblClickAt(p.x, p.y));
    }
    ExpectTopic("Saving Your Work", "Choose Save to keep your changes.");
    // Closes the window so that each way of choosing starts from a fresh index.
    Request(HELP_QUIT);
  }
}

// The views are topic 1, the index, then topic 3. The first Back returns to the index, the second
// to topic 1, and each view comes back in the state in which it was left.
TEST_F(HelpWindowTest, BackRetracesEveryViewThenIsDisabled) {
  Request(HELP_CONTEXT, 1);
  ASSERT_TRUE(app_.Press("Index"));
  EXPECT_TRUE(Visible(help::kTopicList));
  EXPECT_EQ(Selected(), 0);  // the topic the index was opened from
  ASSERT_TRUE(app_.DblClick(help::kTopicList, "Saving Your Work"));
  ExpectTopic("Saving Your Work", "Choose Save to keep your changes.");

  ASSERT_TRUE(app_.Press("Back"));
  EXPECT_TRUE(Visible(help::kTopicList));
  EXPECT_EQ(Selected(), 2);  // as it was left
  ASSERT_TRUE(app_.Key("Alt+B"));
  ExpectTopic("Getting Started", "Start here.");
  EXPECT_FALSE(Enabled(help::kBackButton));
  // Pressing a disabled Back from the keyboard changes nothing.
  ASSERT_TRUE(app_.Key("Alt+B"));
  ExpectTopic("Getting Started", "Start here.");
  ASSERT_TRUE(app_.Key("Alt+I"));
  EXPECT_TRUE(Visible(help::kTopicList));
}

// A keyword or number that matches nothing still counts as success: WinHelp returns TRUE and shows
// the index instead.
TEST_F(HelpWindowTest, KeywordsAndUnknownNumbers) {
  struct Case {
    UINT command;
    // Used only when keyword is empty.
    LPARAM data;
    const char* keyword;
    const char* topic;  // null: the index (UTF-8)
    const char* file = kFile;
  } cases[] = {
      {HELP_KEY, 0, "saving", "Saving Your Work"},
      {HELP_KEY, 0, "FILE", "Opening a File"},
      // Accented capitals match their small forms as AnsiLower folds them.
      {HELP_KEY, 0, "\xC9T\xC9", "\xC3\x89t\xC3\xA9 Files", kAccentFile},
      {HELP_KEY, 0, "printing", nullptr},
      {HELP_PARTIALKEY, 0, "long", "A Long Topic"},
      {HELP_CONTEXT, 77, "", nullptr},
      {HELP_CONTEXTPOPUP, 3, "", "Saving Your Work"},
  };
  // The file and the keyword hold single-byte ANSI characters, while the screen is searched in
  // UTF-8, so the byte C9 here appears as C3 89 in the expected title.
  app_.Call([] { w16::dos::MemoryFs()->AddFile(kAccentFile, "@topic 1 Winter\n@topic 2 \xC9t\xE9 Files\n"); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keyword);
    SCOPED_TRACE(c.data);
    // The help window stays open from case to case, so the view has to switch between topic and
    // index as the table goes on.
    Request(c.command, c.data, c.file, c.keyword);
    EXPECT_EQ(Result(), TRUE);
    if (c.topic) {
      EXPECT_TRUE(Visible(help::kTopicText));
      EXPECT_TRUE(app_.ScreenShows(c.topic)) << app_.Dump();
    } else {
      EXPECT_TRUE(Visible(help::kTopicList));
    }
  }
}

TEST_F(HelpWindowTest, FilesThatCannotBeShownGetTheHelpWindowsMessage) {
  // The topic line adds 11 bytes to exactly 16 MiB of text, so the file is just over the limit.
  const std::string huge = "@topic 1 A\n" + std::string(16u << 20, 'x');  // over the 16 MiB a help file may have
  struct Case {
    const char* file;
    const char* content;  // null: missing
    // Zero for none; any other value is injected as the error for reading this file.
    int readFault;
    const char* message;
  } cases[] = {
      {"C:\\APP\\NONE.HLP", nullptr, 0, "Cannot find the help file C:\\APP\\NONE.HLP."},
      {"X:\\NONE.HLP", nullptr, 0, "Cannot find the help file X:\\NONE.HLP."},
      {"C:\\APP\\EMPTY.HLP", "@title Nothing\njust words\n", 0, "The file C:\\APP\\EMPTY.HLP is not a help file."},
      {"C:\\APP\\BAD.HLP", "@topic 1 A\n", 5, "Cannot read the help file C:\\APP\\BAD.HLP."},
      {"C:\\APP\\HUGE.HLP", huge.c_str(), 0, "The file C:\\APP\\HUGE.HLP is too large to be a help file."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    app_.Call([&c] {
      auto* fs = w16::dos::MemoryFs();
      if (c.content) fs->AddFile(c.file, c.content);
      if (c.readFault) fs->InjectFault(w16::dos::Op::Read, c.file, c.readFault);
      // Without this, Result would return the previous case's FALSE while the new call is still
      // waiting.
      g.calls = 0;
    });
    Request(HELP_CONTEXT, 1, c.file);
    ASSERT_TRUE(app_.Wait("Help"));
    EXPECT_TRUE(app_.Expect(c.message)) << app_.Dump();
    EXPECT_EQ(Result(), -1);  // still waiting for the answer
    ASSERT_TRUE(app_.Press("OK"));
    EXPECT_EQ(Result(), FALSE);
    // A failed first call leaves no empty help window behind, and the program's window becomes
    // active again.
    EXPECT_EQ(HelpWindow(), 0);
    EXPECT_EQ(app_.ActiveWindow(), app_.Get([] { return g.main; }));
  }
}

// The new file has to be loaded before the current view is given up: after the failure the window,
// its topic and its caption are unchanged.
TEST_F(HelpWindowTest, MissingFileLeavesAShownTopicAlone) {
  Request(HELP_CONTEXT, 2);
  HWND h = HelpWindow();
  Request(HELP_INDEX, 0, "C:\\APP\\GONE.HLP");
  ASSERT_TRUE(app_.Press("OK"));
  EXPECT_EQ(Result(), FALSE);
  EXPECT_EQ(HelpWindow(), h);
  EXPECT_TRUE(Visible(help::kTopicText));
  EXPECT_EQ(Caption(), "Test Help");
}

// Back works across files. The views are topic 1 of the test file, the first built-in topic and
// the built-in index, so two steps back return to the test file and its caption.
TEST_F(HelpWindowTest, HelpOnHelpIsBuiltInAndBackReturnsToTheFile) {
  Request(HELP_CONTEXT, 1);
  Request(HELP_HELPONHELP, 0, "");
  EXPECT_EQ(Result(), TRUE);
  ASSERT_TRUE(app_.Wait("How to Use Help"));
  auto builtIn = help::HelpOnHelp();
  // Takes only the first 30 characters, since a longer stretch could be wrapped onto the next
  // line. Reading them from the built-in file keeps the test independent of its wording.
  ExpectTopic(builtIn->topics[0].title, builtIn->topics[0].paragraphs[0][0].substr(0, 30));
  ASSERT_TRUE(app_.Press("Index"));
  std::vector<std::string> titles;
  for (const help::Topic& t : builtIn->topics) titles.push_back(t.title);
  EXPECT_EQ(Items(), titles);
  ASSERT_TRUE(app_.Press("Back"));
  ASSERT_TRUE(app_.Press("Back"));
  EXPECT_EQ(Caption(), "Test Help");
  ExpectTopic("Getting Started", "Start here.");
}

TEST_F(HelpWindowTest, LongTopicScrollsWithItsScrollBarAndKeys) {
  Request(HELP_CONTEXT, 1);
  HWND text = Child(help::kTopicText);
  // The pane has a scroll bar exactly when its style has WS_VSCROLL. The style is read anew at
  // each call, because it changes with the topic while the pane stays the same window.
  auto hasBar = [&] { return app_.Get([text] { return (GetWindowLong(text, GWL_STYLE) & WS_VSCROLL) != 0; }); };
  auto pos = [&] { return app_.Get([text] { return GetScrollPos(text, SB_VERT); }); };
  EXPECT_FALSE(hasBar());  // a short topic has no scroll bar

  Request(HELP_CONTEXT, 50);
  ASSERT_TRUE(hasBar());
  EXPECT_TRUE(app_.ScreenShows("Item 01"));
  EXPECT_FALSE(app_.ScreenShows("Item 60"));
  EXPECT_EQ(pos(), 0);

  // The scroll bar's down arrow moves one line.
  RECT r = app_.Get([text] {
    RECT w;
    GetWindowRect(text, &w);
    return w;
  });
  int cx = app_.Get([] { return GetSystemMetrics(SM_CXVSCROLL); });
  int cy = app_.Get([] { return GetSystemMetrics(SM_CYVSCROLL); });
  // Aims at the middle of the arrow, half its size in from the bottom right corner. The window
  // rectangle's right and bottom lie just outside the window, hence the extra 1.
  ASSERT_TRUE(app_.Click(r.right - 1 - cx / 2, r.bottom - 1 - cy / 2));
  EXPECT_EQ(pos(), 1);
  // One step is a whole text line, so the first item is gone from view.
  EXPECT_FALSE(app_.ScreenShows("Item 01"));

  ASSERT_TRUE(app_.Key("End"));
  EXPECT_GT(pos(), 1);
  EXPECT_TRUE(app_.ScreenShows("Item 60"));
  EXPECT_FALSE(app_.ScreenShows("Item 01"));
  // The last position the text can scroll to; the checks below compare against it.
  int bottom = pos();
  ASSERT_TRUE(app_.Key("Down"));  // already at the end
  EXPECT_EQ(pos(), bottom);
  ASSERT_TRUE(app_.Key("PageUp"));
  EXPECT_LT(pos(), bottom);
  ASSERT_TRUE(app_.Key("Home"));
  EXPECT_EQ(pos(), 0);
  EXPECT_TRUE(app_.ScreenShows("Item 01"));

  // Going elsewhere and back keeps the place.
  ASSERT_TRUE(app_.Key("End"));
  ASSERT_TRUE(app_.Press("Index"));
  ASSERT_TRUE(app_.Press("Back"));
  // The scroll position is stored with the view, so Back restores it instead of starting at the
  // top.
  EXPECT_EQ(pos(), bottom);
  EXPECT_TRUE(app_.ScreenShows("Item 60"));
}

TEST_F(HelpWindowTest, TextIsWrappedToTheWindowWidth) {
  app_.Call([] {
    std::string words;
    // The words form a single source line, so every break seen on the screen comes from wrapping.
    // Their numbers show which part of the text is visible.
    for (int i = 0; i < 300; ++i) words += "word" + std::to_string(i) + " ";
    w16::dos::MemoryFs()->AddFile("C:\\APP\\WRAP.HLP", "@topic 1 Wrapped\n" + words + "\n");
  });
  Request(HELP_CONTEXT, 1, "C:\\APP\\WRAP.HLP");
  HWND text = Child(help::kTopicText);
  // Collects the runs in the pane's rows that contain "word", which leaves out the title and the
  // buttons. It reads the window rectangle each time, so it can be used again after the resize.
  auto runs = [&] {
    std::vector<w16::dump::TextRun> mine;
    RECT r = app_.Get([text] {
      RECT w;
      GetWindowRect(text, &w);
      return w;
    });
    for (const w16::dump::TextRun& t : app_.ScreenText())
      if (t.y >= r.top && t.y < r.bottom && t.text.find("word") != std::string::npos) mine.push_back(t);
    return mine;
  };
  std::vector<w16::dump::TextRun> narrow = runs();
  ASSERT_GT(narrow.size(), 1u);
  std::string joined;
  for (const auto& t : narrow) joined += t.text + " ";
  // The blank after word1 keeps word10 and the like from matching.
  EXPECT_NE(joined.find("word0 word1 "), std::string::npos);
  EXPECT_EQ(joined.find("word299"), std::string::npos);  // far below, beyond the scroll bar
  EXPECT_TRUE(app_.Get([text] { return (GetWindowLong(text, GWL_STYLE) & WS_VSCROLL) != 0; }));
  // Every line fits inside the view, beside its scroll bar if any.
  app_.Call([text, narrow] {
    RECT c;
    GetClientRect(text, &c);
    // The client area ends where the scroll bar begins. Its right edge is converted because the
    // runs hold screen coordinates.
    POINT right{c.right, 0};
    ClientToScreen(text, &right);
    HDC dc = GetDC(text);
    // A DC from GetDC needn't have the pane's font selected, and another font would give other
    // widths than those on the screen.
    SelectObject(dc, (HFONT)SendMessage(text, WM_GETFONT, 0, 0));
    for (const auto& t : narrow)
      EXPECT_LE(t.x + (int)LOWORD(GetTextExtent(dc, t.text.c_str(), (int)t.text.size())), right.x) << t.text;
    ReleaseDC(text, dc);
  });
  // A wider window puts more words on a line.
  app_.Call([] { MoveWindow(help::Window(), 0, 0, 760, 420, TRUE); });
  std::vector<w16::dump::TextRun> wide = runs();
  ASSERT_FALSE(wide.empty());
  // Asks for more than ten extra characters, at least one more word, so a small difference doesn't
  // pass as rewrapping.
  EXPECT_GT(wide[0].text.size(), narrow[0].text.size() + 10);
  // Searching backwards from position 0 can match only at the start, so this tests that the first
  // line begins with these words.
  EXPECT_EQ(wide[0].text.rfind("word0 word1 ", 0), 0u);
}

}  // namespace
