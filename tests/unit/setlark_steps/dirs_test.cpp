// The DIRS panel on host drives: a host path typed into a field means the
// host directory, by the DOS path of the drive that holds it.
#include <gtest/gtest.h>

#include "harness.h"
#include "setlark_ids.h"

using stepstest::StepsHost;

namespace {

TEST(DirsPanel, AHostPathTypedBecomesItsDosPath) {
  w16test::TempDir target;
  StepsHost host(false, {{'D', target.path()}});
  host.Now([] { stepstest::UseSampleInstall(); });
  host.Run("Dirs", DIRSDLGPROC);
  ASSERT_TRUE(host.app().WaitItem(IDC_DIRS_DEST, "C:\\SAMPLE"));
  // Neither directory exists yet: the one to be made is named all the same.
  ASSERT_TRUE(host.app().SetText(IDC_DIRS_DEST, target / "apps/hello"));
  ASSERT_TRUE(host.app().Press("Continue"));
  ASSERT_TRUE(host.WaitFinished());
  EXPECT_EQ(host.Result(), IDOK);
  EXPECT_STREQ(host.app().Get([] { return InstallInfo; }).DestDir, "D:\\APPS\\HELLO");
}

}  // namespace
