// What `make install` puts on the machine: the programs a user needs, and
// nothing the README does not describe.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "test_support.h"

namespace {

TEST(Install, InstallsTheProgramsAndOnlyWhatTheReadmeDescribes) {
  w16test::TempDir dest;
  auto run = w16test::RunCommand({CMAKE_COMMAND_PATH, "--install", W16_BINARY_DIR, "--prefix", "/usr/local"},
                                 dest.path(), {}, {"DESTDIR=" + (dest / "stage")});
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  const std::string root = dest / "stage/usr/local";
  std::set<std::string> installed;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root))
    if (!e.is_directory()) installed.insert(std::filesystem::relative(e.path(), root).string());
  for (const char* program : {"bin/tavrin", "share/tandrel/TAVRIN.HLP", "bin/setlark", "bin/setlark-pack"})
    EXPECT_EQ(installed.count(program), 1u) << program;

  // The README's table of installed files names each one.
  const std::string readme = w16test::ReadHostFile(std::string(W16_SOURCE_DIR) + "/README.md");
  for (const std::string& file : installed)
    EXPECT_NE(readme.find("| `" + file + "` |"), std::string::npos) << file << " is not in the README";
}

}  // namespace
