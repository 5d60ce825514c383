// Disk errors become messages; 0 means repeat.
#include <gtest/gtest.h>

#include <dos.h>

#include "disk_error.h"
#include "harness.h"

using enginetest::EngineHost;

namespace {

// One row per code and button: the test reports the code, presses the button and compares message
// and result. A result of 0 tells the caller to repeat the step, any other value to give up.
struct ErrorCase {
  WORD code;
  const char* message;  // as the log shows it; empty for none
  const char* button;   // pressed
  WORD result;
};

// Lower case on purpose; the messages are expected to show the path and the file name in capitals.
const char kDir[] = "c:\\some\\dir";
const char kFile[] = "file.txt";

WORD reported;

// Retry gives 0, Cancel or OK a code. Several codes share the message "Unable to access drive" and
// come back as 23, so 31 or 83 does not reach the caller. Codes without a message differ: 0, 3 and
// 18 give 0, while 28 and 80 return themselves.
TEST(ReportDiskErrorTest, EveryCodeGetsItsMessageButtonsAndResult) {
  const ErrorCase cases[] = {
      {2, "Cannot write to directory\\rC:\\\\SOME\\\\DIR.\\rThe disk is full.", "OK", 2},
      {4, "Too many files open.  Tandrel cannot continue.", "OK", 4},
      {5, "Access denied to file FILE.TXT in directory\\rC:\\\\SOME\\\\DIR.", "OK", 5},
      {15, "Cannot find drive C:", "OK", 15},
      {19, "The disk in drive C: is write protected.\\rChange write-protect tab and try again.", "Retry", 0},
      {19, "The disk in drive C: is write protected.\\rChange write-protect tab and try again.", "Cancel", 19},
      {21, "No disk in drive C:\\rInsert disk and try again.", "Retry", 0},
      {21, "No disk in drive C:\\rInsert disk and try again.", "Cancel", 21},
      {23, "Unable to access drive C:", "Retry", 0},
      {25, "Unable to access drive C:", "Cancel", 23},
      {26, "Unable to access drive C:", "Cancel", 23},
      {27, "Unable to access drive C:", "Cancel", 23},
      {29, "Unable to access drive C:", "Cancel", 23},
      {30, "Unable to access drive C:", "Retry", 0},
      {31, "Unable to access drive C:", "Cancel", 23},
      {83, "Unable to access drive C:", "Cancel", 23},
      {32, "Sharing violation on drive C:\\rThe file FILE.TXT is in use by another application.", "OK", 32},
      {82, "Unable to create directory on drive C:", "OK", 82},
      {0, "", "", 0},
      {3, "", "", 0},
      {18, "", "", 0},
      {28, "", "", 28},
      {80, "", "", 80},
  };
  EngineHost host;
  HWND owner = host.window();
  // One host serves all rows and its log keeps growing, so this counts the boxes expected so far.
  // Comparing it after silent rows too catches a box that should not have come.
  size_t boxes = 0;
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE("code " + std::to_string(c.code) + " " + c.button);
    reported = 0xFFFF;
    WORD code = c.code;
    // Drive number 2 appears as C: in the messages, so the count starts with 0 for A:.
    host.Start([owner, code] { reported = ReportDiskCode(owner, code, 2, kDir, kFile); });
    if (*c.message) {
      ASSERT_TRUE(host.app().Wait("Tandrel"));
      ASSERT_TRUE(host.app().Press(c.button));
      boxes++;
    }
    ASSERT_TRUE(host.WaitFinished());
    EXPECT_EQ(reported, c.result);
    std::vector<std::string> shown = host.Boxes();
    ASSERT_EQ(shown.size(), boxes);
    if (*c.message) {
      EXPECT_EQ(shown.back(), std::string(c.message) + " -> " + c.button);
    }
  }
}

// At namespace scope so that it stays valid while the box is open and can be compared once the run
// is over.
char longDir[80];

TEST(ReportDiskErrorTest, TakesTheLastDosErrorAndShortensTheDirectoryInItsOwnCopy) {
  EngineHost host;
  HWND owner = host.window();
  host.Start([owner] {
    lstrcpy(longDir, "c:\\a-rather-long-directory\\with\\many\\levels\\of\\names\\below");
    int h;
    _dos_open("C:\\NO\\SUCH\\FILE.TXT", O_RDONLY, &h);  // path not found: no message
    // Must come before the next _dos_open, which replaces the last error. This report shows no
    // box, so the one in the log belongs to the second call.
    EXPECT_EQ(ReportDiskError(owner, 2, longDir, "x"), 0);
    _dos_open("C:\\MISSING.TXT", O_RDONLY, &h);  // file not found: reported as message 51
    reported = ReportDiskError(owner, 2, longDir, "x");
  });
  ASSERT_TRUE(host.app().Wait("Tandrel"));
  ASSERT_TRUE(host.app().Press("OK"));
  ASSERT_TRUE(host.WaitFinished());
  EXPECT_EQ(reported, 2);
  ASSERT_EQ(host.Boxes().size(), 1u);
  EXPECT_EQ(host.Boxes()[0].rfind("Cannot write to directory\\rC:\\\\...\\\\", 0), 0u) << host.Boxes()[0];
  EXPECT_NE(host.Boxes()[0].find("\\\\BELOW.\\rThe disk is full."), std::string::npos);
  EXPECT_STREQ(longDir, "c:\\a-rather-long-directory\\with\\many\\levels\\of\\names\\below");
}

// ReportDiskError answers "path not found" with 0 and no box, which a caller that repeats on 0
// could follow forever. ReportRepeatedError returns the code itself for the same error, so such a
// loop comes to an end.
TEST(ReportDiskErrorTest, ARepeatedStepWithoutAMessageGivesUpInsteadOfLooping) {
  EngineHost host;
  host.Now([] {
    int h;
    _dos_open("C:\\NO\\SUCH\\FILE.TXT", O_RDONLY, &h);
    EXPECT_EQ(ReportRepeatedError(0, 2, "C:\\", "FILE.TXT"), DOSERR_PATHNOTFOUND);
  });
  EXPECT_TRUE(host.Boxes().empty());
}

}  // namespace
