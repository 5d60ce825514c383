// The fixed start of the virtual clock: the local date and time it is
// given in, read strictly.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <ctime>

#include "base/clock.h"
#include "drivers/headless.h"
#include "test_support.h"

namespace {

// Each accepted text is turned back into fields with localtime_r, so the check holds whatever time
// zone the host is in. Left-out seconds count as 0.
TEST(ClockTest, ParseLocalTimeReadsADateAndTimeAndRefusesAnythingElse) {
  struct Good {
    const char* text;
    int year, month, day, hour, minute, second;
  } good[] = {
      {"2024-05-20 09:30", 2024, 5, 20, 9, 30, 0},
      {"2024-05-20T09:30:15", 2024, 5, 20, 9, 30, 15},
      {"1980-01-01 00:00", 1980, 1, 1, 0, 0, 0},
      {"2024-02-29 23:59:59", 2024, 2, 29, 23, 59, 59},
  };
  for (const Good& g : good) {
    SCOPED_TRACE(g.text);
    int64_t at = w16::clock::ParseLocalTime(g.text);
    // A refusal is -1, so this stops the test before a failed parse is broken into fields.
    ASSERT_GT(at, 0);
    time_t t = (time_t)at;
    struct tm local {};
    localtime_r(&t, &local);
    EXPECT_EQ(local.tm_year + 1900, g.year);
    EXPECT_EQ(local.tm_mon + 1, g.month);
    EXPECT_EQ(local.tm_mday, g.day);
    EXPECT_EQ(local.tm_hour, g.hour);
    EXPECT_EQ(local.tm_min, g.minute);
    EXPECT_EQ(local.tm_sec, g.second);
  }
  // Most entries spoil one thing: 2023 has no 29 February, 1979 and 2108 fall outside the accepted
  // years, and a trailing colon or " pm" shows that the whole text must match.
  for (const char* bad : {"", "2024-05-20", "2024-05-20 09", "2024-13-01 10:00", "2023-02-29 10:00", "1979-12-31 23:59",
                          "2108-01-01 00:00", "2024-05-20 24:00", "2024-05-20 10:60", "2024-05-20 10:00:60",
                          "2024-05-20 10:00 pm", "2024-05-20x10:00", "2024-05-20 10:00:"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(w16::clock::ParseLocalTime(bad), -1);
  }
  EXPECT_EQ(w16::clock::ParseLocalTime(nullptr), -1);
}

// W16_CLOCK starts the headless driver's clock at its time; a text that is
// no time leaves the host's.
TEST(ClockTest, TheHeadlessClockStartsAtW16Clock) {
  // Set before the driver is built, since the clock takes its start from there.
  ASSERT_EQ(setenv("W16_CLOCK", "2024-05-20 09:30", 1), 0);
  {
    w16test::TestContext ctx;
    w16::HeadlessDriver driver;
    // Seconds are not compared, so the clock may run on between the start and this reading.
    struct tm now = w16::clock::LocalNow();
    EXPECT_EQ(now.tm_year + 1900, 2024);
    EXPECT_EQ(now.tm_mon + 1, 5);
    EXPECT_EQ(now.tm_mday, 20);
    EXPECT_EQ(now.tm_hour, 9);
    EXPECT_EQ(now.tm_min, 30);
  }
  ASSERT_EQ(setenv("W16_CLOCK", "soon", 1), 0);
  {
    w16test::TestContext ctx;
    // Capturing begins before the driver exists because its constructor writes the complaint.
    testing::internal::CaptureStderr();
    w16::HeadlessDriver driver;
    EXPECT_NE(testing::internal::GetCapturedStderr().find("W16_CLOCK=\"soon\" is not a date and time"),
              std::string::npos);
    // Ten minutes of slack covers a slow run.
    EXPECT_NEAR((double)w16::clock::Now(), (double)std::time(nullptr), 600.0);
  }
  unsetenv("W16_CLOCK");
}

}  // namespace
