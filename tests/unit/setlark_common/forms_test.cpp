// Setlark's forms of the shared helpers: its two-part JoinPath, its path
// shortening, its message box and its bitmap drawing.
#include <windows.h>

#include <gtest/gtest.h>

#include "bitmaps.h"
#include "paths.h"
#include "setlark_ids.h"
#include "startup/run.h"
#include "tavrin_harness.h"
#include "text_resources.h"

namespace {

// Wraps InitTextResources in the form the host expects of a startup step, one that reports
// success.
bool StartTextResources(HINSTANCE inst) {
  InitTextResources(inst);
  return true;
}

// A host program started the way Setlark starts its text resources.
class SetlarkHost : public tavrintest::ProgramHost {
 public:
  SetlarkHost() : ProgramHost(tavrintest::HostStartup{StartTextResources, nullptr}) {}
};

// Width in pixels; the high word of GetTextExtent is the height.
int Width(HDC hdc, const char* text) { return LOWORD(GetTextExtent(hdc, text, lstrlen(text))); }

// A separator is added even after an empty directory but not doubled after "C:\". The name is cut
// to 12 characters, as in 8.3: "LONGERNAME.TXTX" becomes "LONGERNAME.T".
TEST(SetlarkForms, JoinPathAlwaysSeparatesAndTakesAnEightThreeName) {
  struct Case {
    const char *dir, *name, *joined;
  } cases[] = {
      {"C:\\SETLARK", "A.TXT", "C:\\SETLARK\\A.TXT"},
      {"C:\\", "A.TXT", "C:\\A.TXT"},
      {"", "A.TXT", "\\A.TXT"},
      {"C:\\APP", "LONGERNAME.TXTX", "C:\\APP\\LONGERNAME.T"},
  };
  for (const Case& c : cases) {
    char dest[PATH_BUFFER];
    JoinPath(dest, c.dir, c.name);
    EXPECT_STREQ(dest, c.joined) << c.dir << " + " << c.name;
  }
}

TEST(SetlarkForms, FitPathToWidthKeepsTheFirstLetterAndMeasuresTheWholeMarker) {
  SetlarkHost host;
  host.Now([] {
    HDC hdc = GetDC(0);
    const char* full = "C:\\WINDOWS\\SYSTEM\\VGA.DRV";
    int marker = Width(hdc, "\\...\\");
    char path[PATH_BUFFER];
    lstrcpy(path, full);
    // Room for the tail and the marker with both its backslashes; the leading "C:" is not in the
    // sum. One pixel less, below, and the SYSTEM directory goes too.
    FitPathToWidth(hdc, (WORD)(Width(hdc, "SYSTEM\\VGA.DRV") + marker), path);
    EXPECT_STREQ(path, "C:\\...\\SYSTEM\\VGA.DRV");
    lstrcpy(path, full);
    FitPathToWidth(hdc, (WORD)(Width(hdc, "SYSTEM\\VGA.DRV") + marker - 1), path);
    EXPECT_STREQ(path, "C:\\...\\VGA.DRV");
    lstrcpy(path, full);
    FitPathToWidth(hdc, (WORD)Width(hdc, full), path);
    EXPECT_STREQ(path, full);
    ReleaseDC(0, hdc);
  });
}

// At file scope, so the lambda without captures can fill them and the test can read them
// afterwards.
char first[PATH_BUFFER], second[PATH_BUFFER];

TEST(SetlarkForms, MessageBoxFmtHasItsOwnCaptionAndNeverUpperCases) {
  SetlarkHost host;
  // Start instead of Now, because the message box waits until the test presses OK.
  host.Start([] {
    lstrcpy(first, "c:\\a-long-directory\\another-long-directory\\and-yet-another\\setlark.inf");
    lstrcpy(second, "");
    MessageBoxFmt(0, IDS_NODIR, first, second, MB_OK);
  });
  ASSERT_TRUE(host.app().Wait("Setlark"));
  ASSERT_TRUE(host.app().Press("OK"));
  ASSERT_TRUE(host.WaitFinished());
  // Read after WaitFinished, when the host is done with it. MessageBoxFmt has shortened the path
  // in the caller's own buffer.
  std::string shortened = first;
  EXPECT_EQ(shortened.rfind("c:\\...\\", 0), 0u) << shortened;
  EXPECT_NE(shortened.find("setlark.inf"), std::string::npos);
  EXPECT_EQ(host.Boxes("Setlark"),
            (std::vector<std::string>{"Cannot find directory\\r" + tavrintest::Logged(shortened) + ". -> OK"}));
}

TEST(SetlarkForms, DrawBitmapTakesTheBitmapItself) {
  SetlarkHost host;
  host.Now([] {
    HDC screen = GetDC(0);
    HDC target = CreateCompatibleDC(screen);
    HBITMAP canvas = CreateCompatibleBitmap(screen, 60, 60);
    HBITMAP old = (HBITMAP)SelectObject(target, canvas);
    // A white ground, so the pixel at 4,4 shows that nothing is drawn outside the given corner.
    PatBlt(target, 0, 0, 60, 60, WHITENESS);
    HBITMAP logo = LoadBitmap(w16::kProgramInstance, "zbologoc");
    DrawBitmap(target, 5, 5, logo);
    EXPECT_EQ(GetPixel(target, 4, 4), RGB(255, 255, 255));            // left alone
    EXPECT_EQ(GetPixel(target, 5 + 1, 5 + 1), RGB(0, 0, 0));          // the logo's outer edge
    EXPECT_EQ(GetPixel(target, 5 + 5, 5 + 5), RGB(0xC0, 0xC0, 0));    // its frame
    EXPECT_EQ(GetPixel(target, 5 + 40, 5 + 30), RGB(255, 255, 255));  // its white interior
    // The canvas must be selected out first, since GDI does not delete a bitmap still selected
    // into a device context.
    SelectObject(target, old);
    DeleteObject(canvas);
    DeleteObject(logo);
    DeleteDC(target);
    ReleaseDC(0, screen);
  });
}

}  // namespace
