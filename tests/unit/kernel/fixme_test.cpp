// The "fixme" channel: a program that takes paths the layer only partly
// implements gets one line for each, once however often it takes it, and
// nothing without W16_TRACE. The channel list is read once per process, so
// the program runs in a child: this test binary again, with only the
// disabled test below selected.
#include <gtest/gtest.h>
#include <unistd.h>
#include <windows.h>

#include <climits>
#include <string>
#include <vector>

#include "base/ansi.h"
#include "test_support.h"
#include "w16_app.h"

namespace {

// Each gap twice: the second time must not add a line.
int PASCAL GapsMain(HINSTANCE inst, HINSTANCE, LPSTR, int) {
  HWND main = CreateWindow("STATIC", "Gaps", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, 0, 0, inst, nullptr);
  HDC hdc = GetDC(main);
  HINSTANCE user = LoadLibrary("USER.EXE");
  for (int round = 0; round < 2; ++round) {
    GetDeviceCaps(hdc, 1000 + round);
    GetSystemMetrics(1000 + round);
    RECT r{0, 0, 100, 20};
    DrawText(hdc, "Text", -1, &r, DT_INTERNAL);
    CreateWindow("COMBOBOX", "", WS_CHILD, 0, 0, 50, 50, main, 0, inst, nullptr);
    DefWindowProc(main, WM_SYSCOMMAND, SC_TASKLIST, 0);
    GetProcAddress(user, round ? "NoSuchCall2" : "NoSuchCall");
  }
  FreeLibrary(user);
  ReleaseDC(main, hdc);
  DestroyWindow(main);
  return 0;
}

TEST(Fixme, DISABLED_GapsProgram) {
  w16test::App app;
  EXPECT_FALSE(app.Start(GapsMain));
  EXPECT_EQ(app.exitCode(), 0);
}

// The fixme lines the child wrote on its standard error, in order.
std::vector<std::string> FixmeLines(const std::string& err) {
  std::vector<std::string> lines;
  for (const std::string& line : w16::SplitLines(err))
    if (line.rfind("win16[fixme]: ", 0) == 0) lines.push_back(line);
  return lines;
}

TEST(Fixme, EachGapIsToldOnceAndOnlyWhenAskedFor) {
  char self[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  self[n] = '\0';
  const std::vector<std::string> told = {
      "win16[fixme]: GetDeviceCaps: index 1000 is not known (0 returned)",
      "win16[fixme]: GetSystemMetrics: index 1000 is not known (0 returned)",
      "win16[fixme]: DrawText: DT_INTERNAL: the text is measured in the selected font",
      "win16[fixme]: CreateWindow: the system class COMBOBOX is not provided",
      "win16[fixme]: DefWindowProc: WM_SYSCOMMAND 0xF130 is not carried out",
      "win16[fixme]: GetProcAddress: USER does not export NoSuchCall",
  };
  struct Case {
    const char* trace;
    std::vector<std::string> lines;
  } cases[] = {
      {"fixme", told}, {"dialog,fixme", told}, {"all", told}, {"dialog", {}}, {"", {}},
  };
  for (const Case& c : cases) {
    w16test::TempDir dir;
    w16test::CommandOutcome out =
        w16test::RunCommand({self, "--gtest_filter=Fixme.DISABLED_GapsProgram", "--gtest_also_run_disabled_tests"},
                            dir.path(), {}, {std::string("W16_TRACE=") + c.trace});
    EXPECT_EQ(out.status, 0) << c.trace << "\n" << out.out << out.err;
    EXPECT_EQ(FixmeLines(out.err), c.lines) << "W16_TRACE=" << c.trace << "\n" << out.err;
  }
}

}  // namespace
