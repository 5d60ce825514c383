// The shared helpers: string-table texts, the formatted message box, paths,
// shortening to a width and bitmap drawing.
#include <gtest/gtest.h>

#include <cstring>

#include "bitmaps.h"
#include "engine_ids.h"
#include "harness.h"
#include "kernel/resource_data.h"
#include "paths.h"
#include "text_resources.h"

using enginetest::EngineHost;

namespace {

// Checks the shared text, message box, path and bitmap helpers against exact results. Engine code
// runs through an EngineHost: work that ends by itself is handed to Now, while a call that opens a
// message box goes to Start, so that the test can answer with Wait and Press and then call
// WaitFinished. Buffers changed by such a call are read back through the global box. The
// path-fitting test measures its widths at run time with Width, so its expectations follow the
// font in use.
int Width(HDC hdc, const char* text) { return LOWORD(GetTextExtent(hdc, text, lstrlen(text))); }

// ResString hands out pointers into three buffers in turn, so a caller can hold at most three
// texts at once.
TEST(ResStringTest, RotatesOverThreeBuffers) {
  EngineHost host;
  host.Now([] {
    LPSTR first = ResString(IDS_CONFIRMUPDATE);
    LPSTR second = ResString(IDS_CONFIRMCOPY);
    LPSTR third = ResString(IDS_UPDATING);
    EXPECT_STREQ(first, "Confirm Update");
    EXPECT_STREQ(second, "Confirm Copy");
    EXPECT_STREQ(third, "Updating file");
    EXPECT_NE(first, second);
    EXPECT_NE(second, third);
    // The fourth call comes back to the first buffer: first now reads the new text, while second
    // still holds its own.
    LPSTR fourth = ResString(IDS_COPYING);
    EXPECT_EQ(fourth, first);
    EXPECT_STREQ(first, "Copying file");
    EXPECT_STREQ(second, "Confirm Copy");
    EXPECT_STREQ(ResString(7777), "");  // no such entry
  });
}

// A program whose one string is longer than a buffer holds.
const std::string kLong(300, 'x');
// Only the pointer is stored, so kLong has to be defined above this table and must stay unchanged.
const w16::res::StringEntry kLongStrings[] = {{5, kLong.c_str()}};
const w16::res::Module kLongModule = {"LONGTEXT", kLongStrings, 1, nullptr, 0, nullptr, 0, nullptr,
                                      0,          nullptr,      0, nullptr, 0, nullptr, 0};

// The 300-character entry has to come back 255 long; the program returns that length as its exit
// code, so no shared variable is needed.
TEST(ResStringTest, CutsAnEntryAt255Characters) {
  w16::res::RegisterModule(&kLongModule);
  {
    // The inner block destroys the app before the module is unregistered, so no program is still
    // using kLongModule by then.
    w16test::App app;
    w16::Options o = w16test::App::MemoryOptions();
    o.programName = "LONGTEXT";
    bool idle = app.Start(
        [](HINSTANCE inst, HINSTANCE, LPSTR, int) -> int {
          InitTextResources(inst);
          return lstrlen(ResString(5));
        },
        "", o);
    // The program returns without opening a window, so it may be over before Start sees it idle;
    // then its exit code is read without waiting.
    EXPECT_EQ(idle ? app.WaitExit() : app.exitCode(), 255);
  }
  w16::res::UnregisterModule(&kLongModule);
}

// Kept outside the started code because the test goes on while the message box is open and reads
// the changed texts afterwards.
struct BoxResult {
  char first[PATH_BUFFER];
  char second[PATH_BUFFER];
  int button;
};
BoxResult box;

TEST(MessageBoxFmtTest, ShortensAndUpperCasesTheCallersTexts) {
  for (bool owned : {true, false}) {
    SCOPED_TRACE(owned ? "with an owner" : "without an owner");
    EngineHost host;
    HWND owner = owned ? host.window() : 0;
    // The global still holds the previous round's shortened texts and button.
    box = BoxResult{};
    host.Start([owner] {
      lstrcpy(box.first, "c:\\windows\\system\\drivers\\very\\deep\\place\\here\\vga.drv");
      lstrcpy(box.second, "a.txt");
      // The file name fills the first place in the message and the directory the second. The 1
      // asks for upper case, and both buffers are changed in place.
      box.button = MessageBoxFmt(owner, IDS_ACCESSDENIED, box.second, box.first, 1, MB_OK);
    });
    ASSERT_TRUE(host.app().Wait("Tandrel"));
    EXPECT_EQ(host.app().Get([] { return GetWindow(GetActiveWindow(), GW_OWNER); }), owner);
    ASSERT_TRUE(host.app().Press("OK"));
    ASSERT_TRUE(host.WaitFinished());
    EXPECT_EQ(box.button, IDOK);
    std::string shortened = box.first;
    EXPECT_EQ(shortened.rfind("C:\\...\\", 0), 0u) << shortened;
    EXPECT_NE(shortened.find("\\VGA.DRV"), std::string::npos);
    EXPECT_LT(shortened.size(), std::strlen("c:\\windows\\system\\drivers\\very\\deep\\place\\here\\vga.drv"));
    int width = host.app().Get([] {
      HDC hdc = GetDC(0);
      // Skips the three characters of "C:\" and then the "...\" after them, so that only the kept
      // tail is measured against the 200 pixels.
      int w = Width(hdc, strchr(box.first + 3, '\\') + 1);
      ReleaseDC(0, hdc);
      return w;
    });
    EXPECT_LE(width, 200);
    EXPECT_STREQ(box.second, "A.TXT");
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.Boxes()[0],
              "Access denied to file A.TXT in directory\\r" + enginetest::Logged(shortened) + ". -> OK");
  }
}

TEST(MessageBoxFmtTest, LeavesCaseAloneWithoutTheFlagAndCutsTheMessageAt255) {
  EngineHost host;
  box = BoxResult{};
  HWND owner = host.window();
  host.Start([owner] {
    lstrcpy(box.first, "lower");
    std::memset(box.second, 'y', PATH_BUFFER - 1);  // no "\": nothing to shorten
    box.second[PATH_BUFFER - 1] = 0;
    // A local copy is enough, since both calls return before the started code ends; it also gives
    // each argument a buffer of its own.
    char third[PATH_BUFFER];
    lstrcpy(third, box.second);
    // Entry 57 names two texts; 79 + 79 characters of text and the format
    // come to more than 255.
    MessageBoxFmt(owner, IDS_SHARING, third, box.second, 0, MB_OK);
    MessageBoxFmt(owner, IDS_NODRIVE, box.first, third, 0, MB_OK);
  });
  // The second box opens only after the first is answered, hence two rounds of Wait and Press.
  ASSERT_TRUE(host.app().Wait("Tandrel"));
  ASSERT_TRUE(host.app().Press("OK"));
  ASSERT_TRUE(host.app().Wait("Tandrel"));
  ASSERT_TRUE(host.app().Press("OK"));
  ASSERT_TRUE(host.WaitFinished());
  std::vector<std::string> boxes = host.Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  std::string y79(79, 'y');
  std::string full = "Sharing violation on drive " + y79 + ":\\rThe file " + y79 + " is in use by another application.";
  // The log escapes the two carriage returns; the message itself is 255 characters.
  std::string cut = full.substr(0, 255 + 1);  // one "\\r" in it
  EXPECT_EQ(boxes[0], cut + " -> OK");
  EXPECT_EQ(boxes[1], "Cannot find drive lower: -> OK");
  // With 0 for the flag the caller's buffer keeps its lower case.
  EXPECT_STREQ(box.first, "lower");
}

struct JoinCase {
  const char* base;
  const char* middle;
  const char* name;
  const char* joined;
};

TEST(JoinPathTest, AddsASeparatorOnlyWhereNeitherSideHasOne) {
  // An empty part adds neither text nor separator, so "C:\DATA" alone gets no trailing one. Where
  // both sides bring a separator both stay: "C:\DATA\" and "\SUB" give two in a row.
  const JoinCase cases[] = {
      {"C:\\", "", "A.TXT", "C:\\A.TXT"},
      {"C:\\DATA", "SUB", "A.TXT", "C:\\DATA\\SUB\\A.TXT"},
      {"", "", "A.TXT", "A.TXT"},
      {"..", "\\SUB", "", "..\\SUB"},
      {"C:\\DATA\\", "\\SUB", "", "C:\\DATA\\\\SUB"},
      {"C:\\DATA", "", "", "C:\\DATA"},
  };
  for (const JoinCase& c : cases) {
    char dest[PATH_BUFFER];
    JoinPath(dest, c.base, c.middle, c.name);
    EXPECT_STREQ(dest, c.joined) << c.base << " + " << c.middle << " + " << c.name;
  }
  char dest[PATH_BUFFER];
  // 70 + 1 + 6 + 1 + 8 makes 86 characters, more than the buffer takes.
  std::string longBase(70, 'd');
  JoinPath(dest, longBase.c_str(), "SUBDIR", "NAME.TXT");
  EXPECT_EQ(std::strlen(dest), (size_t)PATH_BUFFER - 1);  // cut, never overrun
}

TEST(FitPathToWidthTest, CutsWholeLeadingComponentsAndKeepsTheDrive) {
  EngineHost host;
  host.Now([] {
    HDC hdc = GetDC(0);
    const char* full = "C:\\WINDOWS\\SYSTEM\\DRIVERS\\VGA.DRV";
    // The width limit covers this marker and the tail but not the drive: a limit of exactly both
    // keeps SYSTEM, and one pixel less drops it.
    int marker = Width(hdc, "...\\");
    struct Case {
      int width;
      const char* result;
    } cases[] = {
        {Width(hdc, full), full},  // fits: unchanged
        {0, full},                 // width 0: unchanged
        {Width(hdc, "SYSTEM\\DRIVERS\\VGA.DRV") + marker, "C:\\...\\SYSTEM\\DRIVERS\\VGA.DRV"},
        {Width(hdc, "SYSTEM\\DRIVERS\\VGA.DRV") + marker - 1, "C:\\...\\DRIVERS\\VGA.DRV"},
        {Width(hdc, "VGA.DRV") + marker, "C:\\...\\VGA.DRV"},
        {1, "C:\\...\\VGA.DRV"},  // even the last component is too wide
    };
    for (const auto& c : cases) {
      char path[PATH_BUFFER];
      lstrcpy(path, full);
      FitPathToWidth(hdc, (WORD)c.width, path);
      EXPECT_STREQ(path, c.result) << "width " << c.width;
    }
    // Shortening can lengthen the string: 11 characters become 15 here, so a caller's buffer needs
    // room for the marker.
    char path[PATH_BUFFER] = "C:\\LONGNAME";
    FitPathToWidth(hdc, (WORD)(Width(hdc, path) - 1), path);
    EXPECT_STREQ(path, "C:\\...\\LONGNAME");  // longer than before
    // Without a backslash there is no component to cut, so the text stays although it is wider
    // than 5 pixels.
    char plain[PATH_BUFFER] = "NOSEPARATORATALL";
    FitPathToWidth(hdc, 5, plain);
    EXPECT_STREQ(plain, "NOSEPARATORATALL");
    char empty[PATH_BUFFER] = "";
    FitPathToWidth(hdc, 5, empty);
    EXPECT_STREQ(empty, "");
    ReleaseDC(0, hdc);
  });
}

TEST(DrawBitmapTest, DrawsTheWholeBitmapUnderAnotherMappingMode) {
  EngineHost host;
  host.Now([] {
    HDC screen = GetDC(0);
    HDC target = CreateCompatibleDC(screen);
    HBITMAP canvas = CreateCompatibleBitmap(screen, 100, 100);
    HBITMAP oldCanvas = (HBITMAP)SelectObject(target, canvas);
    PatBlt(target, 0, 0, 100, 100, WHITENESS);
    // DrawBitmap takes an index into BitmapTable, so the entry is filled by hand here and set back
    // to 0 at the end, leaving no deleted handle behind.
    BitmapTable[BMP_REDQUERY] = LoadBitmap(ResInstance(), "RedQuery");
    ASSERT_NE(BitmapTable[BMP_REDQUERY], 0);

    SetMapMode(target, MM_LOMETRIC);
    // Device point (10, 20) is converted to the logical units of the current mode, so the picture
    // must land on the same pixels as under MM_TEXT.
    POINT at = {10, 20};
    DPtoLP(target, &at, 1);
    DrawBitmap(target, at.x, at.y, BMP_REDQUERY);
    // Back to MM_TEXT, so that the coordinates given to GetPixel below are pixels again.
    SetMapMode(target, MM_TEXT);

    HDC picture = CreateCompatibleDC(screen);
    HBITMAP oldPicture = (HBITMAP)SelectObject(picture, BitmapTable[BMP_REDQUERY]);
    int differences = 0;
    for (int y = 0; y < 32; y++)
      for (int x = 0; x < 32; x++) differences += GetPixel(target, 10 + x, 20 + y) != GetPixel(picture, x, y);
    EXPECT_EQ(differences, 0);
    EXPECT_EQ(GetPixel(picture, 0, 0), GetPixel(target, 10, 20));
    EXPECT_EQ(GetPixel(target, 9, 20 + 16), RGB(255, 255, 255));  // left of it: untouched
    EXPECT_EQ(GetPixel(target, 10 + 32, 20 + 16), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(target, 26, 20 + 32), RGB(255, 255, 255));

    // GDI does not delete a bitmap that is still selected into a device context, so the old ones
    // go back in first.
    SelectObject(picture, oldPicture);
    DeleteDC(picture);
    SelectObject(target, oldCanvas);
    DeleteObject(canvas);
    DeleteDC(target);
    ReleaseDC(0, screen);
    DeleteObject(BitmapTable[BMP_REDQUERY]);
    BitmapTable[BMP_REDQUERY] = 0;
  });
}

// Drawn with its background colour left out, a picture shows its own pixels
// and, where it had the background, what was there (a pattern here, so
// that nothing passes by chance); under a mapping mode too.
TEST(DrawBitmapTest, ClearLeavesThePictureBackgroundOut) {
  EngineHost host;
  host.Now([] {
    HDC screen = GetDC(0);
    HDC target = CreateCompatibleDC(screen);
    HBITMAP canvas = CreateCompatibleBitmap(screen, 100, 100);
    HBITMAP oldCanvas = (HBITMAP)SelectObject(target, canvas);
    // A checkerboard of two colours, neither of them the grey that is left out, so a grey pixel
    // drawn by mistake shows up.
    auto under = [](int x, int y) { return (x + y) % 2 ? RGB(0, 128, 128) : RGB(128, 0, 128); };
    for (int y = 0; y < 100; y++)
      for (int x = 0; x < 100; x++) SetPixel(target, x, y, under(x, y));
    BitmapTable[BMP_REDQUERY] = LoadBitmap(ResInstance(), "RedQuery");
    ASSERT_NE(BitmapTable[BMP_REDQUERY], 0);
    const COLORREF grey = RGB(192, 192, 192);
    for (int mode : {MM_TEXT, MM_LOMETRIC}) {
      SCOPED_TRACE(mode);
      SetMapMode(target, mode);
      POINT at = {10, 20};
      DPtoLP(target, &at, 1);
      DrawBitmapClear(target, at.x, at.y, BMP_REDQUERY, grey);
      SetMapMode(target, MM_TEXT);
      // A bitmap can be selected into only one memory context at a time, so this one is made after
      // the drawing and deleted before the next round.
      HDC picture = CreateCompatibleDC(screen);
      HBITMAP oldPicture = (HBITMAP)SelectObject(picture, BitmapTable[BMP_REDQUERY]);
      int wrong = 0, clear = 0;
      for (int y = 0; y < 32; y++)
        for (int x = 0; x < 32; x++) {
          COLORREF own = GetPixel(picture, x, y);
          // Counts the picture's background pixels; more than 100 of the 1024 must be grey, or
          // leaving them out would hardly be tested.
          clear += own == grey;
          wrong += GetPixel(target, 10 + x, 20 + y) != (own == grey ? under(10 + x, 20 + y) : own);
        }
      EXPECT_EQ(wrong, 0);
      EXPECT_GT(clear, 100);
      SelectObject(picture, oldPicture);
      DeleteDC(picture);
    }
    SelectObject(target, oldCanvas);
    DeleteObject(canvas);
    DeleteDC(target);
    ReleaseDC(0, screen);
    DeleteObject(BitmapTable[BMP_REDQUERY]);
    BitmapTable[BMP_REDQUERY] = 0;
  });
}

}  // namespace
