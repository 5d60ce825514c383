// Message boxes answered by keys, by the mouse (automation's press) and by
// the defaults; the owner is disabled while a box runs.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "host_program.h"
#include "test_support.h"
#include "w16_app.h"
#include "win16/msgbox.h"

namespace {

constexpr UINT kShowBox = WM_USER + 1;

// The program under test: a main window that shows a message box when told.
struct Program {
  HWND main = 0;
  UINT style = 0;
  std::string text = "Are you sure?";
  int result = -1;
  int boxes = 0;
} g;

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case kShowBox:
      g.result = MessageBox(hwnd, g.text.c_str(), "Question", g.style);
      ++g.boxes;
      return 0;
  }
  return w16test::HostWindowProc(hwnd, msg, wParam, lParam);
}

int PASCAL OwnerMain(HINSTANCE inst, HINSTANCE, LPSTR, int show) {
  w16test::RegisterHostClass(inst, {.name = "Owner", .proc = OwnerProc});
  g.main = w16test::CreateHostWindow(inst, {.className = "Owner", .title = "Owner"}, show);
  return w16test::RunMessageLoop();
}

class MessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g = Program{};
    w16::Options o = w16test::App::MemoryOptions();
    o.log = log_ / "log.txt";
    ASSERT_TRUE(app_.Start(OwnerMain, "", o));
  }
  // Shows a box and returns once it waits for its answer.
  bool Show(UINT style, const std::string& text = "Are you sure?") {
    app_.Call([style, text] {
      g.style = style;
      g.text = text;
      PostMessage(g.main, kShowBox, 0, 0);
    });
    return app_.Wait("Question");
  }
  int Result() {
    return app_.Get([] { return g.boxes ? g.result : -1; });
  }

  w16test::TempDir log_;
  w16test::App app_;
};

struct KeyCase {
  UINT style;
  const char* key;
  int expected;                // 0: the box stays open after the key ...
  const char* then = nullptr;  // ... and answers this key
  int thenExpected = 0;
};

TEST_F(MessageBoxTest, KeysAnswerEveryKind) {
  const KeyCase cases[] = {
      {MB_OK, "Enter", IDOK},
      {MB_OK, "Escape", IDOK},
      {MB_OKCANCEL, "Enter", IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, "Enter", IDCANCEL},
      {MB_OKCANCEL, "Escape", IDCANCEL},
      {MB_ABORTRETRYIGNORE, "Enter", IDABORT},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, "Enter", IDIGNORE},
      {MB_ABORTRETRYIGNORE, "r", IDRETRY},
      {MB_ABORTRETRYIGNORE, "Alt+I", IDIGNORE},
      {MB_ABORTRETRYIGNORE, "Escape", 0, "Enter", IDABORT},
      {MB_OKCANCEL, "x", 0, "Escape", IDCANCEL},
      {MB_YESNOCANCEL | MB_DEFBUTTON2, "Enter", IDNO},
      {MB_YESNOCANCEL, "Escape", IDCANCEL},
      {MB_YESNOCANCEL, "y", IDYES},
      {MB_YESNO, "Enter", IDYES},
      {MB_YESNO, "Escape", IDNO},
      {MB_YESNO, "N", IDNO},
      {MB_YESNO | MB_DEFBUTTON3, "Enter", IDYES},  // no third button: the first is the default
      {MB_RETRYCANCEL, "Enter", IDRETRY},
      {MB_RETRYCANCEL, "Escape", IDCANCEL},
      {MB_YESNO, "Tab", 0, "Enter", IDNO},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.style << " key " << c.key);
    ASSERT_TRUE(Show(c.style));
    app_.Key(c.key);
    if (c.expected) {
      EXPECT_EQ(Result(), c.expected);
    } else {
      EXPECT_EQ(Result(), -1);
      EXPECT_TRUE(app_.Wait("Question"));
      app_.Key(c.then);
      EXPECT_EQ(Result(), c.thenExpected);
    }
    app_.Call([] { g.boxes = 0; });
  }
}

TEST_F(MessageBoxTest, TabMovesTheDefaultAndTheMouseClicks) {
  ASSERT_TRUE(Show(MB_YESNOCANCEL));
  app_.Key("Tab");
  app_.Key("Enter");
  EXPECT_EQ(Result(), IDNO);
  app_.Call([] { g.boxes = 0; });

  ASSERT_TRUE(Show(MB_YESNOCANCEL | MB_ICONQUESTION));
  app_.Key("Shift+Tab");  // from Yes back round to Cancel
  app_.Key("Space");
  EXPECT_EQ(Result(), IDCANCEL);
  app_.Call([] { g.boxes = 0; });

  ASSERT_TRUE(Show(MB_RETRYCANCEL | MB_ICONHAND));
  EXPECT_TRUE(app_.Press("Cancel"));
  EXPECT_EQ(Result(), IDCANCEL);
  app_.Call([] { g.boxes = 0; });

  ASSERT_TRUE(Show(MB_ABORTRETRYIGNORE));
  EXPECT_TRUE(app_.Press("retry"));  // the "&" and case do not matter
  EXPECT_EQ(Result(), IDRETRY);
}

TEST_F(MessageBoxTest, OwnerDisabledWhileTheBoxRunsAndActiveAfter) {
  ASSERT_TRUE(Show(MB_OKCANCEL | MB_ICONEXCLAMATION));
  EXPECT_FALSE(app_.Get([] { return IsWindowEnabled(g.main); }));
  HWND box = app_.ActiveWindow();
  EXPECT_NE(box, 0);
  EXPECT_NE(box, app_.Get([] { return g.main; }));
  // A click on the disabled owner does nothing to the box.
  app_.Click(100, 100);
  EXPECT_EQ(Result(), -1);
  app_.Key("Escape");
  EXPECT_EQ(Result(), IDCANCEL);
  EXPECT_TRUE(app_.Get([] { return IsWindowEnabled(g.main); }));
  EXPECT_EQ(app_.Get([] { return GetActiveWindow(); }), app_.Get([] { return g.main; }));
  EXPECT_FALSE(app_.Get([box] { return IsWindow(box); }));
}

TEST_F(MessageBoxTest, CentredSizedToTheTextAndLogged) {
  std::string longLine;
  for (int i = 0; i < 40; ++i) longLine += "word" + std::to_string(i) + " ";
  ASSERT_TRUE(Show(MB_OK | MB_ICONASTERISK, "First line\rSecond line\r\n" + longLine));
  std::vector<w16::dump::Window> windows = app_.Windows();
  ASSERT_FALSE(windows.empty());
  const w16::dump::Window& box = windows.front();  // the top of the z-order
  EXPECT_EQ(box.text, "Question");
  EXPECT_NEAR(box.x + box.width / 2, 400, 1);
  EXPECT_NEAR(box.y + box.height / 2, 300, 1);
  EXPECT_LE(box.width, 800 * 2 / 3 + 40);
  ASSERT_EQ(box.children.size(), 1u);
  EXPECT_EQ(box.children[0].text, "OK");
  EXPECT_EQ(box.children[0].id, IDOK);

  // Each line is a run of its own: CR and CR LF break, the long line wraps.
  int first = -1, second = -1, wrapped = 0;
  for (const w16::dump::TextRun& r : app_.ScreenText()) {
    if (r.text == "First line") first = r.y;
    if (r.text == "Second line") second = r.y;
    if (r.text.rfind("word", 0) == 0) ++wrapped;
  }
  EXPECT_GT(first, 0);
  EXPECT_GT(second, first);
  EXPECT_GE(wrapped, 2);
  app_.Key("Enter");
  EXPECT_EQ(Result(), IDOK);

  ASSERT_TRUE(Show(MB_YESNO));
  app_.Key("y");
  std::vector<std::string> log = app_.LogLines();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "message box \"Question\" \"Are you sure?\" -> Yes");
}

// A box that offers Retry while the script waits for something else has
// nobody to answer it: it gets Cancel, or Abort where it has none (its own
// default when that is Ignore), never Retry.
TEST_F(MessageBoxTest, ABoxOfferingRetryThatNobodyAnswersIsNotRetried) {
  struct Case {
    UINT style;
    int answer;
  } cases[] = {
      {MB_RETRYCANCEL, IDCANCEL},
      {MB_RETRYCANCEL | MB_DEFBUTTON2, IDCANCEL},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDABORT},
      {MB_ABORTRETRYIGNORE, IDABORT},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDIGNORE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.style);
    ASSERT_TRUE(Show(c.style));
    EXPECT_TRUE(app_.WaitGone("Question"));
    EXPECT_EQ(Result(), c.answer);
    app_.Call([] { g.boxes = 0; });
  }
  // The box is told on standard error, its text (which may come from a
  // file) with its control characters shown.
  testing::internal::CaptureStderr();
  ASSERT_TRUE(Show(MB_RETRYCANCEL, "No disk in\x1b[2J drive G:"));
  EXPECT_TRUE(app_.WaitGone("Question"));
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("\"Question\": No disk in^[[2J drive G: -> Cancel"), std::string::npos) << err;
  EXPECT_EQ(err.find('\x1b'), std::string::npos) << err;
}

}  // namespace
