/*
 * Runs the same atom checks on the global and the local table, reached through function pointers
 * that the parameterized fixture receives. The fixture makes a new TestContext for each test, so
 * atoms do not carry over. One separate test uses both tables together to show that they share
 * nothing and end with their context.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <ostream>
#include <string>

#include "test_support.h"

using w16test::TestContext;

namespace {

struct Table {
  const char* name;
  ATOM (*add)(LPCSTR);
  ATOM (*find)(LPCSTR);
  ATOM (*del)(ATOM);
  UINT (*getName)(ATOM, LPSTR, int);
};

const Table kGlobalTable{"Global", GlobalAddAtom, GlobalFindAtom, GlobalDeleteAtom, GlobalGetAtomName};
const Table kLocalTable{"Local", AddAtom, FindAtom, DeleteAtom, GetAtomName};

// GoogleTest finds this by its name and prints the table's name in place of raw bytes.
void PrintTo(const Table& f, std::ostream* os) { *os << f.name; }

class Atoms : public ::testing::TestWithParam<Table> {
 protected:
  TestContext ctx_;
  const Table& t = GetParam();
  std::string Name(ATOM a) {
    char buf[300];
    UINT n = t.getName(a, buf, sizeof buf);
    // The returned length leaves out the terminator.
    EXPECT_EQ(n, std::string(buf).size());
    return buf;
  }
};

TEST_P(Atoms, StringAtomsAreCaseBlindAndCounted) {
  ATOM a = t.add("Tavrin");
  // String atoms start at 0xC000; the values below are integer atoms.
  EXPECT_GE(a, 0xC000);
  EXPECT_EQ(t.add("TAVRIN"), a);
  EXPECT_EQ(t.find("tAvRiN"), a);
  EXPECT_EQ(Name(a), "Tavrin");  // as first added
  ATOM b = t.add("\xE9t\xE9");
  EXPECT_NE(b, a);
  EXPECT_EQ(t.find("\xC9T\xC9"), b);  // accented capitals match too
  // Two references: the first delete keeps the atom.
  EXPECT_EQ(t.del(a), 0);
  EXPECT_EQ(t.find("Tavrin"), a);
  EXPECT_EQ(t.del(a), 0);
  EXPECT_EQ(t.find("Tavrin"), 0);
  EXPECT_EQ(t.del(a), a);  // gone: failure returns the atom
  EXPECT_EQ(t.getName(a, nullptr, 0), 0u);
  EXPECT_EQ(t.find("\xE9t\xE9"), b);
}

TEST_P(Atoms, IntegerAtomsAndBadNames) {
  const std::string longest(255, 'n');
  const std::string tooLong(256, 'n');
  // "#49152" is 0xC000, one past the integer range, so it fails. "#12a" is not a number and
  // becomes an ordinary string atom.
  struct Case {
    LPCSTR name;
    int expect;  // the atom, or -1 for "a string atom"
  } cases[] = {
      {"#123", 123},
      {MAKEINTATOM(5), 5},
      {MAKEINTATOM(0xBFFF), 0xBFFF},
      {MAKEINTATOM(0xC000), 0},
      {"#0", 0},
      {"#49152", 0},
      {"#99999999", 0},
      {"#12a", -1},
      {"#", -1},
      {"", 0},
      {longest.c_str(), -1},
      {tooLong.c_str(), 0},
      {nullptr, 0},
  };
  for (const auto& c : cases) {
    // Such a name is a number and must not be read as a string; nullptr is printed here as 0.
    SCOPED_TRACE(IS_INTRESOURCE(c.name) ? std::to_string(uintptr_t(c.name)) : std::string(c.name).substr(0, 12));
    ATOM a = t.add(c.name);
    if (c.expect < 0) {
      EXPECT_GE(a, 0xC000);
      EXPECT_EQ(Name(a), c.name);
    } else {
      EXPECT_EQ(a, c.expect);
      EXPECT_EQ(t.find(c.name), c.expect);
    }
  }
  EXPECT_EQ(Name(123), "#123");
  EXPECT_EQ(t.del(123), 0);
}

TEST_P(Atoms, NameIsCutToTheBuffer) {
  ATOM a = t.add("Setlark");
  char buf[8] = "xxxxxxx";
  // Four bytes hold three characters and the terminator.
  EXPECT_EQ(t.getName(a, buf, 4), 3u);
  EXPECT_STREQ(buf, "Set");
  EXPECT_EQ(t.getName(a, buf, 0), 0u);
  EXPECT_EQ(buf[0], 'S');  // untouched
  EXPECT_EQ(t.getName(0, buf, sizeof buf), 0u);
}

INSTANTIATE_TEST_SUITE_P(Tables, Atoms, ::testing::Values(kGlobalTable, kLocalTable),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AtomTables, GlobalAndLocalAreSeparateAndPerContext) {
  ATOM g;
  {
    TestContext ctx;
    g = GlobalAddAtom("System");
    EXPECT_EQ(FindAtom("System"), 0);
    EXPECT_EQ(GlobalFindAtom("system"), g);
  }
  TestContext fresh;
  EXPECT_EQ(GlobalFindAtom("System"), 0);
  // The old atom is unknown in the new context, so deleting it fails and returns it.
  EXPECT_EQ(GlobalDeleteAtom(g), g);
}

}  // namespace
