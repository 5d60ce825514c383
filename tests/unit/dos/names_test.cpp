// DOS names and wildcard matching.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "base/ansi.h"
#include "dos/fs.h"

using namespace w16::dos;

TEST(DosNames, WildcardsMatchAsTheFcbTemplate) {
  // Name and extension are matched as separate parts. "?" also accepts a missing character at the
  // end of a part, so "AB?" takes AB; in "A?C" it uses up the C of AC and nothing is left for the
  // last letter. Parts are cut to 8 and 3 characters before comparing, so LONGFILENAME becomes
  // LONGFILE.
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.*", "README", true},
      {"*.*", "A.TXT", true},
      {"*", "README", true},
      {"*", "A.TXT", false},
      {"A?C", "ABC", true},
      {"A?C", "AC", false},
      {"A?C", "ABC.TXT", false},
      {"AB?", "AB", true},
      {"*.T*", "A.TXT", true},
      {"*.T*", "A.DOC", false},
      {"*.T*", "A", false},
      {"*.?", "A", true},
      {"A*B.TXT", "AXYZ.TXT", true},  // what follows "*" in a part is ignored
      {"readme.txt", "README.TXT", true},
      {"????????.???", "ABCDEFGH.IJK", true},
      {"LONGFILENAME.TXT", "LONGFILE.TXT", true},
      {"*.", "README", true},
      {"*.", "A.B", false},
  };
  for (const auto& c : cases) EXPECT_EQ(MatchPattern(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST(DosNames, Valid83NamesAndTheirShortForms) {
  // Make83 also works on names that IsValid83 rejects: parts that are too long are cut, as A.TEXT
  // to A.TEX, and a trailing dot is dropped.
  struct Case {
    const char* name;
    bool valid;
    const char* short83;
  } cases[] = {
      {"README", true, "README"},
      {"a.txt", true, "A.TXT"},
      {"ABCDEFGH.IJK", true, "ABCDEFGH.IJK"},
      {"ABCDEFGHI", false, "ABCDEFGH"},
      {"A.TEXT", false, "A.TEX"},
      {".hidden", false, ""},
      {"a.b.c", false, ""},
      {"two words", false, ""},
      {"A+B", false, ""},
      {"NAME.", false, "NAME"},
      {"\xe9t\xe9.txt", true, "\xc9T\xc9.TXT"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsValid83(c.name), c.valid) << c.name;
    EXPECT_EQ(Make83(c.name), c.short83) << c.name;
  }
}

TEST(DosNames, DateTimesRoundTripThroughHostTime) {
  uint16_t date = PackDate(2004, 2, 29), time = PackTime(17, 3, 41);
  uint16_t d2 = 0, t2 = 0;
  HostTimeToDos(DosTimeToHost(date, time), d2, t2);
  EXPECT_EQ(d2, date);
  EXPECT_EQ(t2, time);
  EXPECT_EQ(t2 & 31, 20);  // seconds kept as halves, rounded down
}

// Local date-times become host times as mktime makes them, on both sides of
// a change of daylight saving time, and a change of TZ is seen at once.
TEST(DosNames, DateTimesFollowTheLocalZone) {
  const char* old = std::getenv("TZ");
  // Copied because setenv may invalidate the string that getenv returned; old then serves only to
  // tell an unset TZ from a set one.
  std::string saved = old ? old : "";
  // Central European rules: in 2024 summer time runs from 31 March, 2:00 to 27 October, 3:00. The
  // cases 1:58 and 3:00 lie on either side of the spring jump.
  setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
  struct Case {
    int year, month, day, hour, minute;
  } cases[] = {{2024, 1, 15, 12, 0}, {2024, 7, 1, 0, 30},   {2024, 3, 31, 1, 58},
               {2024, 3, 31, 3, 0},  {2024, 10, 27, 3, 30}, {2024, 12, 31, 23, 58}};
  for (const Case& c : cases) {
    struct tm tm {};
    tm.tm_year = c.year - 1900;
    tm.tm_mon = c.month - 1;
    tm.tm_mday = c.day;
    tm.tm_hour = c.hour;
    tm.tm_min = c.minute;
    // -1 lets mktime work out whether daylight saving time applies.
    tm.tm_isdst = -1;
    EXPECT_EQ(DosTimeToHost(PackDate(c.year, c.month, c.day), PackTime(c.hour, c.minute, 0)), (int64_t)mktime(&tm))
        << c.month << "-" << c.day << " " << c.hour << ":" << c.minute;
  }
  int64_t cet = DosTimeToHost(PackDate(2024, 1, 15), PackTime(12, 0, 0));
  setenv("TZ", "EST5", 1);
  // Noon is 11:00 UTC in the first zone and 17:00 UTC in this one, six hours later. No tzset comes
  // between, so the conversion must notice the new TZ itself.
  EXPECT_EQ(DosTimeToHost(PackDate(2024, 1, 15), PackTime(12, 0, 0)) - cet, 6 * 3600);
  uint16_t date = 0, time = 0;
  HostTimeToDos(cet, date, time);
  EXPECT_EQ(time, PackTime(6, 0, 0));
  // The checks above are EXPECTs, which carry on after a failure. An ASSERT would return early and
  // leave the changed zone to later tests.
  if (old)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

TEST(DosNames, HostTimesOutsideTheDosRangeTakeItsEdges) {
  const int64_t first = DosTimeToHost(PackDate(1980, 1, 1), PackTime(0, 0, 0));
  const int64_t last = DosTimeToHost(PackDate(2107, 12, 31), PackTime(23, 59, 58));
  const struct {
    int64_t t;
    uint16_t date, time;
  } cases[] = {
      {first, PackDate(1980, 1, 1), 0},
      {first - 1, 0, 0},
      {last, PackDate(2107, 12, 31), PackTime(23, 59, 58)},
      {last + 1, PackDate(2107, 12, 31), PackTime(23, 59, 58)},
      {last + 2, PackDate(2107, 12, 31), PackTime(23, 59, 58)},
      {last + 400LL * 366 * 86400, PackDate(2107, 12, 31), PackTime(23, 59, 58)},
  };
  for (const auto& c : cases) {
    // Started at 1 so that the expected zeros for a time before 1980 prove the outputs were
    // written.
    uint16_t date = 1, time = 1;
    HostTimeToDos(c.t, date, time);
    EXPECT_EQ(date, c.date) << c.t;
    EXPECT_EQ(time, c.time) << c.t;
  }
}

TEST(DosNames, FileNamesCaseTheLaterLettersThatWindowsLeavesAlone) {
  // The four letters of 0x8A-0x9F with both forms are one DOS name either
  // way; AnsiUpper keeps them as they are.
  const unsigned char pairs[][2] = {{0x9A, 0x8A}, {0x9C, 0x8C}, {0x9E, 0x8E}, {0xFF, 0x9F}, {0xE9, 0xC9}, {'a', 'A'}};
  for (const auto& p : pairs) EXPECT_EQ(UpperChar(p[0]), p[1]) << (int)p[0];
  // New host names are spelt in lower case with the inverse rule.
  for (const auto& p : pairs) EXPECT_EQ((unsigned char)w16::DosLowerChar((char)p[1]), p[0]) << (int)p[1];
  // 0xF7 is the division sign, which sits among the lower-case letters and must not be shifted
  // with them.
  for (int c : {0xF7, 0x8A, 0x9F, 0x80, 0x31}) EXPECT_EQ(UpperChar((unsigned char)c), c) << c;
  // The literals are split because a hex escape takes in as many hex digits as follow, and "a" is
  // one.
  EXPECT_EQ(Upper("n\x9A"
                  "a.t\xFF"),
            "N\x8A"
            "A.T\x9F");
}
