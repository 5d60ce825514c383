// Setlark's run-time texts at their longest in the panels that show them:
// the application's name at its 39 characters (written as names are, in
// words), the directories at their 66, a five-letter extension, and the
// largest figures.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "layout_check.h"
#include "message_text.h"
#include "paths.h"
#include "setlark.h"
#include "setlark_harness.h"
#include "setlark_ids.h"
#include "test_support.h"
#include "text_resources.h"

namespace {

BOOL CALLBACK LayoutDlgProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// Shows `text` in control `id` of `dialog` and reports what is cut.
void ExpectWhole(const char* dialog, int id, const std::string& text) {
  HWND dlg = CreateDialog(0, dialog, 0, LayoutDlgProc);
  ASSERT_NE(dlg, 0) << dialog;
  SetDlgItemText(dlg, id, text.c_str());
  for (const std::string& cut : w16test::CutTexts(dlg)) ADD_FAILURE() << dialog << ": " << cut;
  DestroyWindow(dlg);
}

// Entry `number` formatted as the panels format it; the whole of it, which
// the check of the entry's length shows.
std::string Formatted(WORD number, const std::string& first, const std::string& second) {
  char text[PANEL_BUFFER];
  FormatPanelText(text, number, first.c_str(), second.c_str());
  std::string entry = ResString(number);
  size_t args = 0;
  for (size_t at = 0; (at = entry.find("%s", at)) != std::string::npos; at += 2) ++args;
  size_t whole = entry.size() - 2 * args + (args > 0 ? first.size() : 0) + (args > 1 ? second.size() : 0);
  EXPECT_EQ(std::strlen(text), whole) << number;
  return text;
}

// A directory as the panels show it, fitted to their 300 pixels.
std::string Fitted(const std::string& dir) {
  char shown[PATH_BUFFER];
  lstrcpyn(shown, dir.c_str(), sizeof shown);
  HDC hdc = GetDC(0);
  FitPathToWidth(hdc, 300, shown);
  ReleaseDC(0, hdc);
  return shown;
}

TEST(SetlarkLayout, RunTimeTextsFitAtTheirLongest) {
  w16::Options o;
  o.programName = "SETLARK";
  o.memoryFileSystem = true;
  w16test::TestContext ctx(o);
  InitTextResources(0);
  std::string dir = "C:";
  while (dir.size() + 9 <= 66) dir += "\\WWWWWWWW";
  // In words, and the widest: one unbroken word of the widest letter.
  for (const std::string& app : {std::string("Wordwise Accounts Managers Professional"), std::string(39, 'W')}) {
    SCOPED_TRACE(app);
    ASSERT_EQ(app.size(), 39u);

    ExpectWhole("Intro", IDC_WZ_TEXT, Formatted(IDS_WELCOME, app, ""));
    for (WORD number : {IDS_NOTSETUP, IDS_NOTCOMPLETE, IDS_INSTALLED})
      ExpectWhole("Msg", IDC_WZ_TEXT, Formatted(number, app, app));
    for (WORD number : {IDS_INFOMISSING, IDS_INFOVERSION, IDS_INFOFAULT})
      ExpectWhole("Msg", IDC_WZ_TEXT, Formatted(number, ResString(IDS_INFOFILE), ""));
    {
      InstallInfo = INSTALLINFO{};
      lstrcpyn(InstallInfo.SourceDir, dir.c_str(), sizeof InstallInfo.SourceDir);
      lstrcpyn(InstallInfo.AppName, app.c_str(), sizeof InstallInfo.AppName);
      HWND panel = CreateDialog(0, "MakeDir", 0, LayoutDlgProc);
      char question[PANEL_BUFFER];
      FormatSourceQuestion(panel, question);
      DestroyWindow(panel);
      ExpectWhole("Query", IDC_WZ_TEXT, question);
    }
    for (WORD number : {IDS_DESTEXISTS, IDS_DESTMISSING, IDS_NOCREATEDEST})
      ExpectWhole("MakeDir", IDC_MD_TEXT, Formatted(number, Fitted(dir), app));
    for (WORD number : {IDS_SPACEENOUGH, IDS_SPACESHORT})
      ExpectWhole("Space", IDC_SP_RESULT, Formatted(number, app, ""));
    char figure[16];
    FormatThousands(0x7FFFFFFFL, figure, sizeof figure);
    ExpectWhole("Space", IDC_SP_REQUIRED, figure);
    ExpectWhole("Space", IDC_SP_AVAILABLE, figure);
    ExpectWhole("Space", IDC_SP_REQLABEL, ResString(IDS_SPACEREQUIRED));
    ExpectWhole("Space", IDC_SP_AVAILLABEL, ResString(IDS_SPACEAVAILABLE));
    char offer[WSPRINTF_MAX];
    wsprintf(offer, ResString(IDS_ASSOCOFFER), (LPSTR) "WWWWW", (LPSTR)app.c_str());
    ExpectWhole("Assoc", IDC_AS_OFFER, offer);
    ExpectWhole("Assoc", IDC_AS_QUESTION, ResString(IDS_ASSOCQUESTION));

    // The removal: what it will remove, with a 30-character group; what it
    // kept, as many files as the summary names at its longest.
    std::string group(30, 'W'), list;
    char line[WSPRINTF_MAX];
    wsprintf(line, ResString(IDS_UNFILES), 20, (LPSTR)dir.c_str());
    list = std::string(line) + "\r";
    list += std::string(ResString(IDS_UNDIRS)) + "\r";
    list += Formatted(IDS_UNITEMS, group, "") + "\r";
    list += Formatted(IDS_UNGROUP, group, "") + "\r";
    list += Formatted(IDS_UNASSOC, "WWWWW", "") + "\r";
    list += std::string(ResString(IDS_UNHOST)) + "\r";
    ExpectWhole("Uninstall", IDC_WZ_TEXT, Formatted(IDS_UNASK, app, list));
    std::string kept;
    for (int i = 0; i < MAX_KEPT_SHOWN; i++) kept += Formatted(IDS_UNCHANGED, dir + "\\WWWWWWWW.WWW", "") + "\r";
    wsprintf(line, ResString(IDS_UNMORE), 999);
    ExpectWhole("UnKept", IDC_WZ_TEXT, Formatted(IDS_UNKEPT, app, kept + line));
    for (WORD number : {IDS_UNNORECORD, IDS_UNNONAME, IDS_UNCANCELLED, IDS_UNDONE})
      ExpectWhole("Msg", IDC_WZ_TEXT, Formatted(number, app, ""));
    ExpectWhole("Msg", IDC_WZ_TEXT, Formatted(IDS_UNDAMAGED, "C:\\WINDOWS\\WWWWWWWW.SLR", dir + "\\WWWWWWWW.WWW"));
    ExpectWhole("UnGroup", IDC_WZ_TEXT, Formatted(IDS_UNREMOVING, app, ""));
  }
}

// The backdrop on the smallest screen and with the widest name: the notice
// shows whole within the screen, and the title stays on the logo's white
// interior.
TEST(SetlarkLayout, TheBackdropFitsTheSmallestScreenAndTheWidestName) {
  struct Case {
    int width, height;
  };
  for (const Case c : {Case{640, 480}, Case{800, 600}}) {
    SCOPED_TRACE(c.width);
    setlarktest::InfoFile info;
    info.appName = std::string(39, 'W');
    setlarktest::SetlarkRun run(info, {}, [&](w16::Options& o) {
      o.screenWidth = c.width;
      o.screenHeight = c.height;
    });
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(run.WaitPanel(IDC_WZ_TEXT, "Welcome to Setlark."));
    w16test::App& app = run.app();
    const std::string notice = app.Get([] { return std::string(ResString(IDS_NOTICE)); });
    std::string shown;
    for (const w16::dump::TextRun& r : app.ScreenText()) {
      if (r.y < c.height - 80) continue;  // the notice lies at the bottom
      int width = app.Get([&] {
        HDC hdc = GetDC(0);
        int w = LOWORD(GetTextExtent(hdc, r.text.c_str(), int(r.text.size())));
        ReleaseDC(0, hdc);
        return w;
      });
      EXPECT_GE(r.x, 0) << r.text;
      EXPECT_LE(r.x + width, c.width) << r.text;
      shown += (shown.empty() ? "" : " ") + r.text;
    }
    EXPECT_EQ(shown, notice);
    // The title's row: white up to the logo's interior, the frame and the
    // backdrop beyond it (the backdrop's client area begins inside its
    // one-pixel border).
    const int logoLeft = 1 + (c.width - 398) / 2, titleRow = 1 + (c.height - 322) / 2 + 60 + 6;
    EXPECT_EQ(app.Pixel(logoLeft + 13, titleRow), RGB(255, 255, 255));
    EXPECT_EQ(app.Pixel(logoLeft + 1, titleRow), RGB(0, 0, 0));
    EXPECT_EQ(app.Pixel(logoLeft - 1, titleRow), RGB(128, 0, 0));
    EXPECT_EQ(app.Pixel(logoLeft + 398, titleRow), RGB(128, 0, 0));
  }
}

}  // namespace
