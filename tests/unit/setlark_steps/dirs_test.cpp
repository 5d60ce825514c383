// The DIRS panel on host drives: a host path typed into a field means the
// host directory, by the DOS path of the drive that holds it; DOS paths
// are kept in capitals.
#include <gtest/gtest.h>

#include <string>

#include "harness.h"
#include "setlark_ids.h"

using stepstest::StepsHost;

namespace {

// A destination typed as a host path becomes its DOS path; one typed in
// lower case is kept upper-cased, as DOS names are.
TEST(DirsPanel, ATypedDestinationBecomesAnUpperCaseDosPath) {
  w16test::TempDir target;
  const struct {
    std::string typed;
    const char* dest;
  } cases[] = {
      {target / "apps/hello", "D:\\APPS\\HELLO"},  // neither directory exists yet
      {"d:\\apps\\lower", "D:\\APPS\\LOWER"},
      {"d:\\Mixed.Dir", "D:\\MIXED.DIR"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    StepsHost host(false, {{'D', target.path()}});
    host.Now([] { stepstest::UseSampleInstall(); });
    host.Run("Dirs", DIRSDLGPROC);
    ASSERT_TRUE(host.app().WaitItem(IDC_DIRS_DEST, "C:\\SAMPLE"));
    ASSERT_TRUE(host.app().SetText(IDC_DIRS_DEST, c.typed));
    ASSERT_TRUE(host.app().Press("Continue"));
    ASSERT_TRUE(host.WaitFinished());
    EXPECT_EQ(host.Result(), IDOK);
    EXPECT_STREQ(host.app().Get([] { return InstallInfo; }).DestDir, c.dest);
  }
}

}  // namespace
