// The installer's disk-error report: the last DOS error becomes a message
// with its buttons, and 0 means that the operation is to be repeated.
#include <gtest/gtest.h>

#include "disk_error.h"
#include "dos/services.h"
#include "harness.h"

using stepstest::StepsHost;

namespace {

// Written inside the function given to Start, so the tests read it only after WaitFinished has
// succeeded.
WORD reported;

TEST(ReportInstallDiskError, EveryCodeGetsItsMessageButtonsAndResult) {
  const struct Case {
    WORD code;
    // The log writes a carriage return as backslash and r and doubles each backslash, so A:\SETUP
    // takes four backslashes in the literal.
    const char* message;  // as the log shows it; empty for none
    // Codes 19 and 21 appear twice because the button decides their result: Retry gives 0, Cancel
    // gives 2.
    const char* button;
    // The button alone does not fix the result: OK gives 1 for code 5 but 2 for the other codes
    // with that button.
    WORD result;
  } cases[] = {
      {2, "Setlark cannot find the essential file\\rSAMPLE.EX_ on drive A:.", "OK", 2},
      {3, "Cannot find directory\\rA:\\\\SETUP.", "OK", 2},
      {4, "Cannot continue: too many files open.", "OK", 2},
      {5, "Access denied to file SAMPLE.EX_ in directory\\rA:\\\\SETUP.", "OK", 1},
      {15, "Cannot find drive A:", "OK", 2},
      {19, "The disk in drive A: is write protected.\\rChange write-protect tab and try again.", "Retry", 0},
      {19, "The disk in drive A: is write protected.\\rChange write-protect tab and try again.", "Cancel", 2},
      {21, "No disk in drive A:\\rInsert disk and try again.", "Retry", 0},
      {21, "No disk in drive A:\\rInsert disk and try again.", "Cancel", 2},
      {23, "Unable to access drive A:", "Retry", 0},
      {25, "Unable to access drive A:", "Cancel", 2},
      {26, "Unable to access drive A:", "Cancel", 2},
      {27, "Unable to access drive A:", "Cancel", 2},
      {29, "Unable to access drive A:", "Cancel", 2},
      {30, "Unable to access drive A:", "Retry", 0},
      {31, "Unable to access drive A:", "Cancel", 2},
      {32, "Sharing violation on drive A:", "OK", 2},
      {82, "Unable to create directory on drive A:", "OK", 2},
      {0, "", "", 0},   // nothing recorded: repeat without a word
      {18, "", "", 0},  // no more files
      {28, "", "", 2},  // any other code gives up silently
      {80, "", "", 2},
  };
  StepsHost host;
  HWND owner = host.window();
  // One host serves all cases, so its boxes add up: the 18 rows with a message bring the count to
  // 18, and the four silent rows must leave it there.
  size_t shown = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE("code " + std::to_string(c.code) + " " + c.button);
    // No row expects this value, so a result left from the previous case cannot pass.
    reported = 0xFFFF;
    WORD code = c.code;
    host.Start([owner, code] {
      // The report takes no code argument; it works from the last DOS error, which must therefore
      // be set first.
      w16::dos::SetLastError(code);
      reported = ReportInstallDiskError(owner, "A:\\SETUP", "SAMPLE.EX_");
    });
    if (*c.message) {
      EXPECT_EQ(host.Answer(c.button), c.message);
      shown++;
    }
    ASSERT_TRUE(host.WaitFinished());
    EXPECT_EQ(reported, c.result);
    EXPECT_EQ(host.SetlarkBoxes().size(), shown);
  }
}

TEST(ReportInstallDiskError, ExtendedErrorGivesTheLastFailuresCode) {
  StepsHost host;
  host.Now([] {
    // Neither expected code is 99, so the check for 0 proves that ExtendedError stores the code
    // even when there is no error.
    WORD code = 99;
    w16::dos::SetLastError(0);
    EXPECT_EQ(ExtendedError(&code), 0);
    EXPECT_EQ(code, 0);
    OFSTRUCT of;
    // The directory itself is missing, hence code 3 (path not found) and not 2 (file not found).
    EXPECT_EQ(OpenFile("C:\\NOWHERE\\X.TXT", &of, OF_READ), HFILE_ERROR);
    EXPECT_EQ(ExtendedError(&code), 1);
    EXPECT_EQ(code, 3);
  });
}

TEST(ReportInstallDiskError, ALongDirectoryIsShortenedInTheMessageButNotInTheCallersText) {
  StepsHost host;
  HWND owner = host.window();
  // Static, so the lambda needs no capture and the text outlives the call to Start; the path takes
  // 59 of the 80 bytes with its terminator.
  static char dir[80];
  host.Start([owner] {
    lstrcpy(dir, "C:\\A-RATHER-LONG\\DIRECTORY\\WITH\\MANY\\LEVELS\\OF\\NAMES\\BELOW");
    w16::dos::SetLastError(3);
    reported = ReportInstallDiskError(owner, dir, "");
  });
  std::string text = host.Answer("OK");
  ASSERT_TRUE(host.WaitFinished());
  EXPECT_EQ(reported, 2);
  EXPECT_NE(text.find("C:\\\\...\\\\"), std::string::npos) << text;
  // Shortening done in the caller's buffer would show here.
  EXPECT_STREQ(dir, "C:\\A-RATHER-LONG\\DIRECTORY\\WITH\\MANY\\LEVELS\\OF\\NAMES\\BELOW");
}

}  // namespace
