// Start-up: the command line, the title, the second copy, the window.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include "bitmaps.h"
#include "program_state.h"
#include "script_state.h"
#include "views.h"
#include "views_harness.h"

using viewstest::Tandrel;

namespace {

const char kScript[] =
    "[Tavrin]\r\nVersion=1.30\r\nRecDir1=D:\\ONE\r\nRecDir2=D:\\TWO\r\nIncludeMasks=*.*\r\nExcludeMasks=\r\n";

// A script in the start-up directory (D:\, the data directory) naming two
// roots of which one holds a file.
void WriteData(const Tandrel& t) {
  w16test::WriteHostFile(t.dataDir() + "/work.tds", kScript);
  w16test::WriteHostFile(t.dataDir() + "/one/a.txt", "alpha");
  ::mkdir((t.dataDir() + "/two").c_str(), 0755);
}

// The process starts in the data directory, so that it is Tandrel's
// start-up directory (D:\).
class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(getcwd(saved_, sizeof saved_), saved_);
    WriteData(tandrel_);
    ASSERT_EQ(chdir(tandrel_.dataDir().c_str()), 0);
  }
  void TearDown() override { ASSERT_EQ(chdir(saved_), 0); }
  Tandrel tandrel_{false};
  char saved_[4096];
};

TEST_F(StartupTest, AScriptOnTheCommandLineIsLoadedAndRunAtOnce) {
  ASSERT_TRUE(tandrel_.Start("work.tds"));
  w16test::App& app = tandrel_.app();
  ASSERT_TRUE(app.WaitGone("Reconciling files"));
  // The run has copied the file and its rows are shown.
  EXPECT_TRUE(w16test::HostExists(tandrel_.dataDir() + "/two/a.txt"));
  EXPECT_EQ(tandrel_.Title(), "Tandrel: d:\\work.tds");
  EXPECT_TRUE(app.ScreenShows("Dir 1: d:\\one"));
  EXPECT_TRUE(app.ScreenShows("Dir 2: d:\\two"));
  EXPECT_TRUE(app.ScreenShows("..\\a.txt"));
  EXPECT_TRUE(app.ScreenShows("Copied to Dir 2"));
  EXPECT_EQ(app.Get([] { return (int)Files.resultsReady; }), 1);
  EXPECT_EQ(app.Get([] { return (int)SetupModified * 10 + ScriptNamed; }), 1);
  EXPECT_TRUE(tandrel_.Boxes().empty());
  EXPECT_EQ(app.Close(), 0);
}

struct RefusedLine {
  const char* name;
  const char* line;
  const char* box;  // the one message, or empty for none
};

class RefusedCommandLineTest : public StartupTest, public ::testing::WithParamInterface<RefusedLine> {};

TEST_P(RefusedCommandLineTest, GivesItsMessageAndNoRun) {
  ASSERT_TRUE(tandrel_.Start(GetParam().line));
  w16test::App& app = tandrel_.app();
  if (*GetParam().box) {
    ASSERT_TRUE(app.WaitText(GetParam().box));
    app.Press("OK");
  }
  EXPECT_EQ(tandrel_.Title(), "Tandrel");
  EXPECT_FALSE(w16test::HostExists(tandrel_.dataDir() + "/two/a.txt"));
  EXPECT_EQ(app.Get([] { return (int)Files.resultsReady; }), 0);
  EXPECT_EQ(app.Get([] { return (int)ScriptNamed; }), 0);
  // The setup is the initial one: both roots the start-up directory.
  EXPECT_TRUE(app.ScreenShows("Dir 1: d:\\"));
  std::vector<std::string> boxes = tandrel_.Boxes();
  if (*GetParam().box) {
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(GetParam().box), std::string::npos) << boxes[0];
  } else {
    EXPECT_TRUE(boxes.empty());
  }
  // A line that names something but gives no script is refused: status 2.
  EXPECT_EQ(app.Close(), *GetParam().box ? 2 : 0);
}

INSTANTIATE_TEST_SUITE_P(Lines, RefusedCommandLineTest,
                         ::testing::Values(RefusedLine{"Empty", "", ""}, RefusedLine{"Blanks", "   ", ""},
                                           RefusedLine{"Missing", "nothere.tds", "NOTHERE.TDS"},
                                           RefusedLine{"WithoutExtension", "work", "does not exist"},
                                           RefusedLine{"TwoWords", "work.tds other.tds",
                                                       "Too many command line parameters."}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SecondCopyTest, IsRefusedWithMessage122AndExitCode2) {
  Tandrel tandrel;
  // Another copy holds the program's lock in the same prefix.
  std::string dir = tandrel.prefix() + "/locks";
  ::mkdir(dir.c_str(), 0755);
  int fd = ::open((dir + "/TAVRIN.lock").c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  ASSERT_TRUE(tandrel.Start());
  w16test::App& app = tandrel.app();
  ASSERT_TRUE(app.WaitText("Only one copy of Tandrel"));
  EXPECT_FALSE(app.ScreenShows("Dir 1:"));  // no window was made
  app.Press("OK");
  EXPECT_EQ(app.WaitExit(), 2);
  ASSERT_EQ(tandrel.Boxes().size(), 1u);
  EXPECT_EQ(tandrel.Boxes()[0], "Only one copy of Tandrel\\rmay be run at a time. -> OK");
  ::close(fd);
}

TEST(MainWindowTest, HasItsPlaceSizeLimitsAndLayout) {
  Tandrel tandrel;
  ASSERT_TRUE(tandrel.Start());
  w16test::App& app = tandrel.app();
  struct Geometry {
    RECT window, client, list, bar1, bar2, status;
    MINMAXINFO limits;
  };
  auto geometry = [] {
    Geometry g{};
    GetWindowRect(MainWindow, &g.window);
    GetClientRect(MainWindow, &g.client);
    HWND children[4] = {FileListWindow, DirBarWindow[0], DirBarWindow[1], StatusBarWindow};
    RECT* rects[4] = {&g.list, &g.bar1, &g.bar2, &g.status};
    for (int i = 0; i < 4; i++) {
      GetWindowRect(children[i], rects[i]);
      MapWindowPoints(0, MainWindow, (LPPOINT)rects[i], 2);
    }
    g.limits.ptMaxTrackSize.y = 12345;
    SendMessage(MainWindow, WM_GETMINMAXINFO, 0, (LPARAM)&g.limits);
    return g;
  };
  Geometry g = app.Get(geometry);
  EXPECT_EQ(g.client.right, 420);
  EXPECT_EQ(g.client.bottom, 310);
  int w = g.window.right - g.window.left, h = g.window.bottom - g.window.top;
  EXPECT_EQ(g.window.left, (800 - w) / 2);
  EXPECT_EQ(g.window.top, (600 - h) / 4);
  // The width cannot change; the height not below 200 pixels.
  EXPECT_EQ(g.limits.ptMinTrackSize.x, w);
  EXPECT_EQ(g.limits.ptMinTrackSize.y, 200);
  EXPECT_EQ(g.limits.ptMaxTrackSize.x, w);
  EXPECT_EQ(g.limits.ptMaxTrackSize.y, 12345);  // the platform's
  // A low window: the bands stay 22 pixels, the list gets h - 43.
  app.Call([] { SetWindowPos(MainWindow, 0, 0, 0, 300, 150, SWP_NOMOVE | SWP_NOZORDER); });
  g = app.Get(geometry);
  EXPECT_EQ(g.window.right - g.window.left, w);
  EXPECT_EQ(g.window.bottom - g.window.top, 200);
  int ch = g.client.bottom;
  EXPECT_EQ(g.list.left, -1);
  EXPECT_EQ(g.list.top, 21);
  EXPECT_EQ(g.list.right - g.list.left, g.client.right + 2);
  EXPECT_EQ(g.list.bottom - g.list.top, ch - 43);
  EXPECT_EQ(app.Get([] { return BottomBand; }).top, ch - 22);
  EXPECT_EQ(app.Get([] { return TopBand; }).bottom, 22);
  EXPECT_EQ(g.bar1.left, 5);
  EXPECT_EQ(g.bar1.right - g.bar1.left, 200);
  EXPECT_EQ(g.bar2.left, 215);
  EXPECT_EQ(g.bar2.right - g.bar2.left, g.client.right / 2 - 15);
  EXPECT_EQ(g.status.top, ch - 20);
  EXPECT_EQ(g.status.bottom - g.status.top, 17);
  // The top band: a white line, a dark grey one, then light grey.
  POINT p = app.Get([] {
    POINT q = {100, 0};
    ClientToScreen(MainWindow, &q);
    return q;
  });
  EXPECT_EQ(app.Pixel(p.x, p.y), RGB(0xFF, 0xFF, 0xFF));
  EXPECT_EQ(app.Pixel(p.x, p.y + 1), RGB(0x80, 0x80, 0x80));
  EXPECT_EQ(app.Pixel(p.x, p.y + 10), RGB(0xC0, 0xC0, 0xC0));
  EXPECT_EQ(app.Close(), 0);
}

}  // namespace

namespace {

// The list's background and the bands' separator picture follow the
// display: pale yellow in colour, white on a monochrome display.
TEST(DisplayTest, BackgroundFollowsTheNumberOfColours) {
  for (bool mono : {false, true}) {
    SCOPED_TRACE(mono ? "monochrome" : "colour");
    Tandrel t;
    ASSERT_TRUE(t.Start("", mono));
    POINT p = t.app().Get([] {
      POINT q = {300, 100};
      ClientToScreen(FileListWindow, &q);
      return q;
    });
    EXPECT_EQ(t.app().Pixel(p.x, p.y), mono ? RGB(0xFF, 0xFF, 0xFF) : RGB(0xFF, 0xFF, 0xC0));
    EXPECT_NE(t.app().Get([] { return BitmapTable[BMP_STATUS]; }), 0);
    EXPECT_NE(t.app().Get([] { return BitmapTable[BMP_LOGO]; }), 0);
    EXPECT_EQ(t.app().Close(), 0);
  }
}

}  // namespace
