// The W16_TRACE channels: whole names from the list, or all of them.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "base/trace.h"

namespace {

TEST(Trace, ChannelsNamedInTheEnvironmentAreOnAndNoOthers) {
  // Read once per process: this test sets it before the first look.
  ASSERT_EQ(setenv("W16_TRACE", "dialog, dos", 1), 0);
  EXPECT_TRUE(w16::trace::Enabled("dialog"));
  EXPECT_TRUE(w16::trace::Enabled("dos"));
  EXPECT_FALSE(w16::trace::Enabled("dia"));
  EXPECT_FALSE(w16::trace::Enabled("gdi"));
  testing::internal::CaptureStderr();
  W16_TRACE("dos", "code %d", 5);
  W16_TRACE("gdi", "not shown");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "win16[dos]: code 5\n");
}

}  // namespace
