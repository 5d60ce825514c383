#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/ansi.h"
#include "test_support.h"

namespace {

int Sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

// Strings in lstrcmp's ascending order.
const std::vector<const char*> kSorted = {
    "",
    "\x01",
    " ",
    "!",
    "-",
    "~",
    "\xA7",  // section sign
    "0",
    "1",
    "\xB9",  // superscript one, beside 1
    "2",
    "9",
    "a",
    "A",     // case last, small first
    "\xE0",  // a grave beside a
    "\xC0",
    "\xE1",
    "aa",
    "Aa",  // "Aa" < "ab": case matters only on a tie
    "ab",
    "Ab",
    "ad",
    "ae",
    "\xE6",  // ae ligature as "ae"
    "\xC6",
    "af",
    "b",
    "B",
    "e",
    "\xE9",
    "\xC9",
    "ea",
    "\xE9"
    "a",  // the accent counts after the letters: e-acute a < e b
    "eb",
    "\xE9"
    "b",
    "ec",
    "s",
    "ss",
    "\xDF",  // sharp s as "ss"
    "st",
    "y",
    "\xFF",
    "\x9F",  // Y diaeresis, the capital of 0xFF in later tables
    "z",
    "Z",
    "\x9E",  // z caron
    "\xFE",  // thorn after z
    "\xDE",
};

TEST(Lstrcmp, SortsAsADictionary) {
  for (size_t i = 0; i < kSorted.size(); ++i) {
    for (size_t j = 0; j < kSorted.size(); ++j) {
      int want = i < j ? -1 : i > j ? 1 : 0;
      EXPECT_EQ(Sign(lstrcmp(kSorted[i], kSorted[j])), want) << i << " vs " << j;
    }
  }
}

// A shared beginning changes no order: the comparison of two strings is
// that of what follows it, on every level and with or without case.
TEST(Lstrcmp, ASharedBeginningChangesNoOrder) {
  for (const char* prefix : {"F00012", "\xDF", "a\xE9"})
    for (const char* x : kSorted)
      for (const char* y : kSorted) {
        std::string a = std::string(prefix) + x, b = std::string(prefix) + y;
        EXPECT_EQ(Sign(lstrcmp(a.c_str(), b.c_str())), Sign(lstrcmp(x, y))) << a << " vs " << b;
        EXPECT_EQ(Sign(lstrcmpi(a.c_str(), b.c_str())), Sign(lstrcmpi(x, y))) << a << " vs " << b;
      }
}

TEST(Lstrcmp, IgnoringCase) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  } cases[] = {
      {"abc", "ABC", 0},     {"\xE9t\xE9", "\xC9T\xC9", 0},
      {"\xE9", "E", 1},  // the accent still counts
      {"a", "B", -1},        {"B", "a", 1},
      {"Zebra", "apple", 1}, {"file10", "FILE9", -1},
      {nullptr, "", 0},      {"", "a", -1},
      {"ss", "\xDF", -1},    {"README.TXT", "readme.txt", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Sign(lstrcmpi(c.a, c.b)), c.sign) << (c.a ? c.a : "NULL") << " / " << c.b;
    EXPECT_EQ(Sign(lstrcmpi(c.b, c.a)), -c.sign) << c.b << " / " << (c.a ? c.a : "NULL");
    EXPECT_EQ(w16::AnsiCompare(c.a, c.b, true), Sign(lstrcmpi(c.a, c.b)));
  }
  EXPECT_EQ(lstrcmp(nullptr, nullptr), 0);
  EXPECT_EQ(lstrcmp("abc", "ABC"), -1);
}

TEST(Lstr, CopyCatAndLength) {
  struct Case {
    int n;
    const char* expect;
  } cases[] = {{1, ""}, {2, "a"}, {4, "abc"}, {7, "abcdef"}, {50, "abcdef"}};
  for (const auto& c : cases) {
    char buf[16];
    std::memset(buf, '#', sizeof buf);
    EXPECT_EQ(lstrcpyn(buf, "abcdef", c.n), buf);
    EXPECT_STREQ(buf, c.expect) << c.n;
    EXPECT_EQ(buf[std::strlen(c.expect) + 1], '#') << "wrote past the terminator";
  }
  char untouched[4] = "xyz";
  lstrcpyn(untouched, "abc", 0);
  EXPECT_STREQ(untouched, "xyz");

  char buf[32];
  EXPECT_EQ(lstrcpy(buf, "Tan"), buf);
  EXPECT_EQ(lstrcat(buf, "drel"), buf);
  EXPECT_STREQ(buf, "Tandrel");
  EXPECT_EQ(lstrlen(buf), 7);
  EXPECT_EQ(lstrlen(nullptr), 0);
  lstrcpy(buf, nullptr);
  EXPECT_STREQ(buf, "");
}

TEST(AnsiCase, CharactersAndStrings) {
  struct Case {
    unsigned char small, capital;  // equal when the character has no case pair
    bool alpha;
  } cases[] = {
      {'a', 'A', true},    {'z', 'Z', true},   {0xE9, 0xC9, true}, {0xE0, 0xC0, true},
      {0xFE, 0xDE, true},  {0xDF, 0xDF, true}, {0xFF, 0xFF, true}, {0xF7, 0xF7, false},
      {0xD7, 0xD7, false}, {'1', '1', false},  {'_', '_', false},  {0x9A, 0x9A, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.small));
    char sc = char(c.small), cc = char(c.capital);
    EXPECT_EQ(w16::AnsiUpperChar(sc), cc);
    EXPECT_EQ(w16::AnsiLowerChar(cc), sc);
    // A pointer value below 0x10000 is a character.
    EXPECT_EQ(uintptr_t(AnsiUpper(reinterpret_cast<LPSTR>(uintptr_t(c.small)))), uintptr_t(c.capital));
    EXPECT_EQ(uintptr_t(AnsiLower(reinterpret_cast<LPSTR>(uintptr_t(c.capital)))), uintptr_t(c.small));
    EXPECT_EQ(bool(IsCharAlpha(sc)), c.alpha);
    EXPECT_EQ(bool(IsCharAlphaNumeric(sc)), c.alpha || (sc >= '0' && sc <= '9'));
    if (c.small != c.capital) {
      EXPECT_TRUE(IsCharLower(sc));
      EXPECT_FALSE(IsCharUpper(sc));
      EXPECT_TRUE(IsCharUpper(cc));
      EXPECT_FALSE(IsCharLower(cc));
    }
  }
  char s[] = "Caf\xE9 na\xEFve \xDF!";
  EXPECT_EQ(AnsiUpper(s), s);
  EXPECT_STREQ(s, "CAF\xC9 NA\xCFVE \xDF!");
  EXPECT_STREQ(AnsiLower(s), "caf\xE9 na\xEFve \xDF!");

  char b[] = "abcdef";
  EXPECT_EQ(AnsiUpperBuff(b, 3), 3u);
  EXPECT_STREQ(b, "ABCdef");
  EXPECT_EQ(AnsiLowerBuff(b, 0), 0u);
  EXPECT_STREQ(b, "ABCdef");
  EXPECT_EQ(AnsiLowerBuff(b, 2), 2u);
  EXPECT_STREQ(b, "abCdef");
}

TEST(AnsiPrefixes, ShownTextAndUnderline) {
  struct Case {
    const char* text;
    const char* shown;
    int underlined;
  } cases[] = {
      {"&File", "File", 0},  {"Save && Exit", "Save & Exit", -1},
      {"E&xit&", "Exit", 1}, {"&a&b", "ab", 1},
      {"&&&x", "&x", 1},     {"&", "", -1},
      {"", "", -1},          {"Plain", "Plain", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    int underlined = 99;
    EXPECT_EQ(w16::WithoutPrefixes(c.text, &underlined), c.shown);
    EXPECT_EQ(underlined, c.underlined);
  }
}

TEST(AnsiWalk, NextAndPrev) {
  const char s[] = "ab";
  EXPECT_EQ(AnsiNext(s), s + 1);
  EXPECT_EQ(AnsiNext(s + 2), s + 2);  // stays on the terminator
  EXPECT_EQ(AnsiPrev(s, s + 2), s + 1);
  EXPECT_EQ(AnsiPrev(s, s), s);
}

TEST(Oem, ConvertsBetweenCharacterSets) {
  struct Case {
    const char* ansi;
    const char* oem;   // AnsiToOem of ansi
    const char* back;  // OemToAnsi of oem
  } cases[] = {
      {"Hello, World 1~", "Hello, World 1~", "Hello, World 1~"},
      {"\xE9\xFC\xC7\xDF\xA3", "\x82\x81\x80\xE1\x9C", "\xE9\xFC\xC7\xDF\xA3"},
      {"\xC3\x8A\xC9", "AS\x90", "AS\xC9"},  // no A-tilde or S-caron in OEM: the base letter
      {"\x80\xA4", "??", "??"},
  };
  for (const auto& c : cases) {
    char oem[64], ansi[64];
    AnsiToOem(c.ansi, oem);
    EXPECT_STREQ(oem, c.oem);
    OemToAnsi(oem, ansi);
    EXPECT_STREQ(ansi, c.back);
  }
  char box[] = "\xDA\xC4\xBF\xB3\xE0";
  OemToAnsi(box, box);  // in place
  EXPECT_STREQ(box, "+-+|_");
  char buf[4] = {'\xE9', 0, '\xE8', 'x'};
  AnsiToOemBuff(buf, buf, 3);
  EXPECT_EQ(std::string(buf, 4), std::string("\x82\0\x8Ax", 4));
  OemToAnsiBuff(buf, buf, 4);
  EXPECT_EQ(std::string(buf, 4), std::string("\xE9\0\xE8x", 4));
}

}  // namespace
