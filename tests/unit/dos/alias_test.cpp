// Short aliases of long host directory names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos/alias.h"
#include "dos/services.h"
#include "test_support.h"

namespace {

TEST(Alias, SixCharactersATildeAndANumberInNameOrder) {
  std::vector<std::string> longDirs = {"Another Project",
                                       "another-project",
                                       "anotherproject.files",
                                       "My Documents",
                                       "tandrel-1.30",
                                       "\xC3\xA9t\xC3\xA9 2024",
                                       "...",
                                       "\xE4\xB8\xAD\xE6\x96\x87"};
  std::vector<std::string> all = longDirs;
  all.push_back("ANOTHE~2");  // a real 8.3 name takes its alias away
  struct Case {
    const char* name;
    const char* alias;
  } cases[] = {
      {"Another Project", "ANOTHE~1"},           // blanks dropped, upper case
      {"another-project", "ANOTHE~3"},           // byte order; ~2 is a real name
      {"anotherproject.files", "ANOTHE~1.FIL"},  // the extension is a basis of its own
      {"My Documents", "MYDOCU~1"},
      {"tandrel-1.30", "TANDRE~1.30"},
      {"\xC3\xA9t\xC3\xA9 2024",
       "\xC9T\xC9"
       "202~1"},                         // code page 1252, upper case
      {"...", ""},                       // nothing left
      {"\xE4\xB8\xAD\xE6\x96\x87", ""},  // not in code page 1252
  };
  for (const Case& c : cases) {
    std::string alias = w16::dos::AliasOf(c.name, longDirs, all);
    EXPECT_EQ(alias, c.alias) << c.name;
    // A lookup reads the directory only for names of an alias's shape.
    if (!alias.empty()) {
      EXPECT_TRUE(w16::dos::CanBeAlias(alias)) << alias;
    }
  }
  // From ten on the base gives way to the number.
  std::vector<std::string> many;
  for (int i = 0; i < 12; ++i) many.push_back("longname" + std::string(1, (char)('a' + i)));
  EXPECT_EQ(w16::dos::AliasOf("longnamej", many, many), "LONGN~10");
  EXPECT_TRUE(w16::dos::CanBeAlias("LONGN~10"));
}

// Names that no alias can be are turned away without reading the directory.
TEST(Alias, ShapeOfAnAlias) {
  const char* notAliases[] = {"~TDR0000.TMP", "README.TXT", "A~", "A~0", "A~01", "AB~1X", "ABCDEFG~1", "~1.TXT"};
  for (const char* n : notAliases) EXPECT_FALSE(w16::dos::CanBeAlias(n)) << n;
  const char* aliases[] = {"A~1", "A~B~2.C", "ANOTHE~1.FIL", "L~123456"};
  for (const char* n : aliases) EXPECT_TRUE(w16::dos::CanBeAlias(n)) << n;
}

// The alias names the directory in DOS paths, and the DOS path of a host
// path inside it holds the alias.
TEST(Alias, PathsGoThroughAliases) {
  w16test::TempDir dir;
  w16test::WriteHostFile(dir / "a long directory/inner directory name/FILE.TXT", "x");
  w16test::WriteHostFile(dir / "a long file name.txt", "y");
  w16::Options o;
  o.drives.emplace_back('D', dir.path());
  w16test::TestContext ctx(o);
  std::string dos;
  ASSERT_TRUE(w16::dos::HostPathToDos(dir / "a long directory/inner directory name/FILE.TXT", dos));
  EXPECT_EQ(dos, "D:\\ALONGD~1\\INNERD~1\\FILE.TXT");
  std::string host;
  ASSERT_TRUE(w16::dos::DosPathToHost("D:\\ALONGD~1\\INNERD~1\\FILE.TXT", host));
  EXPECT_EQ(w16test::ReadHostFile(host), "x");
  EXPECT_FALSE(w16::dos::DosPathToHost("D:\\ALONGD~2\\INNERD~1\\FILE.TXT", host) && w16test::HostExists(host));
  // A longer name is cut to 8.3 as DOS cuts it, and then names the
  // directory its alias names, not a new entry of that name beside it.
  ASSERT_TRUE(w16::dos::DosPathToHost("D:\\ALONGD~1XYZ\\INNERD~12\\FILE.TXT", host));
  EXPECT_EQ(w16test::ReadHostFile(host), "x");
  // A file with a long name gets no alias.
  EXPECT_FALSE(w16::dos::DosPathToHost("D:\\ALONGF~1.TXT", host) && w16test::HostExists(host));
}

}  // namespace
