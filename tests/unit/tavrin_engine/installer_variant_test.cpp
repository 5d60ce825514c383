// The installer's variants of the shared helpers, compiled here beside
// Tandrel's (in a namespace of their own) so that both are tested.
#include <windows.h>
#include <win16/msgbox.h>

#include <gtest/gtest.h>

#include "harness.h"
#include "kernel/run.h"

// The macro has to be set before the three sources are read and is dropped right after them. The
// headers above were read without it.
#define COMMON_INSTALLER 1
namespace setlark {
#include "../../../common/bitmaps.cpp"
#include "../../../common/paths.cpp"
#include "../../../common/text_resources.cpp"
}  // namespace setlark
#undef COMMON_INSTALLER

using enginetest::EngineHost;

namespace {

// GetTextExtent packs the width into the low word and the height into the high word.
int Width(HDC hdc, const char* text) { return LOWORD(GetTextExtent(hdc, text, lstrlen(text))); }

// The name is cut after 12 characters in all, not per part: LONGERNAME.TXTX has ten letters and a
// dot, which leaves room for one T. A directory that ends in a backslash gets no second one, while
// an empty directory still gets its separator.
TEST(InstallerVariantTest, JoinPathAlwaysSeparatesAndTakesAnEightThreeName) {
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
    setlark::JoinPath(dest, c.dir, c.name);
    EXPECT_STREQ(dest, c.joined) << c.dir << " + " << c.name;
  }
}

TEST(InstallerVariantTest, FitPathToWidthKeepsTheFirstLetterAndMeasuresTheWholeMarker) {
  EngineHost host;
  host.Now([] {
    HDC hdc = GetDC(0);
    const char* full = "C:\\WINDOWS\\SYSTEM\\VGA.DRV";
    int marker = Width(hdc, "\\...\\");
    char path[PATH_BUFFER];
    lstrcpy(path, full);
    // The limit is the marker plus the tail to the unit, with no allowance for the C: in front. At
    // that width SYSTEM stays; one unit less, as below, and it is dropped as well.
    setlark::FitPathToWidth(hdc, (WORD)(Width(hdc, "SYSTEM\\VGA.DRV") + marker), path);
    EXPECT_STREQ(path, "C:\\...\\SYSTEM\\VGA.DRV");
    lstrcpy(path, full);
    setlark::FitPathToWidth(hdc, (WORD)(Width(hdc, "SYSTEM\\VGA.DRV") + marker - 1), path);
    EXPECT_STREQ(path, "C:\\...\\VGA.DRV");
    lstrcpy(path, full);
    setlark::FitPathToWidth(hdc, (WORD)Width(hdc, full), path);
    EXPECT_STREQ(path, full);
    ReleaseDC(0, hdc);
  });
}

// Kept outside the test because the message box runs on the host while the test body goes on.
// MessageBoxFmt shortens the path in place, and the test reads the result back from here.
char first[PATH_BUFFER], second[PATH_BUFFER];

TEST(InstallerVariantTest, MessageBoxFmtHasItsOwnCaptionAndNeverUpperCases) {
  EngineHost host;
  host.Start([] {
    setlark::InitTextResources(0);
    lstrcpy(first, "c:\\a-long-directory\\another-long-directory\\and-yet-another\\setlark.inf");
    lstrcpy(second, "");
    setlark::MessageBoxFmt(0, 51, first, second, MB_OK);
  });
  ASSERT_TRUE(host.app().Wait("Setlark"));
  ASSERT_TRUE(host.app().Press("OK"));
  ASSERT_TRUE(host.WaitFinished());
  std::string shortened = first;
  EXPECT_EQ(shortened.rfind("c:\\...\\", 0), 0u) << shortened;
  EXPECT_NE(shortened.find("setlark.inf"), std::string::npos);
  EXPECT_EQ(host.Boxes("Setlark"),
            (std::vector<std::string>{"Cannot write to directory\\r" + enginetest::Logged(shortened) +
                                      ".\\rThe disk is full. -> OK"}));
}

TEST(InstallerVariantTest, DrawBitmapTakesTheBitmapItself) {
  EngineHost host;
  host.Now([] {
    HDC screen = GetDC(0);
    HDC target = CreateCompatibleDC(screen);
    HBITMAP canvas = CreateCompatibleBitmap(screen, 60, 60);
    HBITMAP old = (HBITMAP)SelectObject(target, canvas);
    PatBlt(target, 0, 0, 60, 60, WHITENESS);
    HBITMAP logo = LoadBitmap(w16::kProgramInstance, "RedQuery");
    setlark::DrawBitmap(target, 5, 5, logo);
    // The bitmap's corner is at 5, 5, so the first probe reads canvas pixel 11, 21 and the second
    // 45, 5.
    EXPECT_EQ(GetPixel(target, 5 + 6, 5 + 16), RGB(255, 0, 0));  // inside the red disc
    EXPECT_EQ(GetPixel(target, 5 + 40, 5), RGB(255, 255, 255));
    // The canvas must be selected out of the DC first, since GDI does not delete a bitmap that is
    // still selected.
    SelectObject(target, old);
    DeleteObject(canvas);
    DeleteObject(logo);
    DeleteDC(target);
    ReleaseDC(0, screen);
  });
}

}  // namespace
