/*
 * Checks the formatted text and returned length of wsprintf and wvsprintf against tables of
 * expected results. Single-value cases go through a variadic helper that calls wvsprintf, while
 * mixed arguments and the length limit call wsprintf directly. Sizes follow 16-bit rules: a number
 * without 'l' is cut to its low word.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>

namespace {

// Every case run through here also checks that the returned count equals the length of the text,
// so "[%c]" with 0 must give 2, not 3.
std::string Format(const char* format, ...) {
  char buf[WSPRINTF_MAX];
  va_list args;
  va_start(args, format);
  int n = wvsprintf(buf, format, args);
  va_end(args);
  EXPECT_EQ(n, int(std::strlen(buf))) << format;
  return buf;
}

TEST(Wsprintf, Numbers) {
  struct Case {
    const char* format;
    // 0x12345 keeps only 0x2345, which is 9029, and 0x18000 keeps 0x8000, which is -32768 when
    // signed.
    int value;
    const char* expect;
  } cases[] = {
      {"%d", 42, "42"},
      {"%i", -5, "-5"},
      {"%d", 0x18000, "-32768"},  // 16-bit without 'l'
      {"%d", 0x12345, "9029"},
      {"%u", -1, "65535"},
      {"%x", 0xBEEF, "beef"},
      {"%X", 0x1BEEF, "BEEF"},
      {"%02d", 5, "05"},
      {"%02d", 123, "123"},
      {"%.2d", 5, "05"},
      {"%.3d", -7, "-007"},
      {"%8.3d|", 5, "     005|"},
      {"%.12lu", 42, "000000000042"},
      {"%5d", -42, "  -42"},
      {"%-5d|", 42, "42   |"},
      {"%05d", -42, "-0042"},
      {"%-05d|", 7, "7    |"},
      {"%#x", 255, "0xff"},
      {"%#X", 0, "0"},
      {"%04X", 0xAB, "00AB"},
      {"%ld", -100000, "-100000"},
      {"%li", 2147483647, "2147483647"},
      {"%lu", -1, "4294967295"},
      {"%lx", 0x12345678, "12345678"},
      {"%lX", int(0xABCDEF01u), "ABCDEF01"},
      {"%08lx", 0x1F, "0000001f"},
      {"%ld", int(0x80000000u), "-2147483648"},
      {"%c", 'A', "A"},
      {"%3c|", 'x', "  x|"},
      {"[%c]", 0, "[]"},
  };
  for (const auto& c : cases) EXPECT_EQ(Format(c.format, c.value), c.expect) << c.format;
}

TEST(Wsprintf, Strings) {
  struct Case {
    const char* format;
    const char* value;
    const char* expect;
  } cases[] = {
      {"%s", "abc", "abc"},      {"%5s", "ab", "   ab"},          {"%-8s|", "ab", "ab      |"},
      {"%.3s", "abcdef", "abc"}, {"%6.2s|", "abcdef", "    ab|"}, {"%s", nullptr, "(null)"},
      {"<%s>", "", "<>"},
  };
  for (const auto& c : cases) EXPECT_EQ(Format(c.format, c.value), c.expect) << c.format;
}

TEST(Wsprintf, MixedArgumentsAndLiterals) {
  char buf[WSPRINTF_MAX];
  DWORD big = 70000;
  // The 'l' keeps 70000 whole, where %u would give 4464. The unknown %q loses its percent sign and
  // keeps its letter.
  EXPECT_EQ(wsprintf(buf, "%s: %d of %lu files, 100%% %q", "Copy", 3, big), 30);
  EXPECT_STREQ(buf, "Copy: 3 of 70000 files, 100% q");
  // A lone '%' at the end ends the output.
  EXPECT_EQ(Format("50%"), "50");
  EXPECT_EQ(Format(nullptr), "");
  EXPECT_EQ(wsprintf(nullptr, "x"), 0);
}

TEST(Wsprintf, OutputStopsAt1024Bytes) {
  const std::string longText(3000, 'x');
  const std::string longFormat(2000, 'y');
  for (int which = 0; which < 3; ++which) {
    SCOPED_TRACE(which);
    // Larger than the limit, so the filled tail shows any write past it.
    char buf[1200];
    std::memset(buf, 0x55, sizeof buf);
    // The excess comes in turn from an argument, from literal text and from width padding.
    int n = which == 0   ? wsprintf(buf, "%s", longText.c_str())
            : which == 1 ? wsprintf(buf, longFormat.c_str())
                         : wsprintf(buf, "%1500d", 1);
    EXPECT_EQ(n, WSPRINTF_MAX - 1);
    EXPECT_EQ(buf[WSPRINTF_MAX - 1], 0);
    // With %1500d the digit would come after 1499 blanks, so the cut leaves only blanks.
    EXPECT_EQ(buf[WSPRINTF_MAX - 2], which == 0 ? 'x' : which == 1 ? 'y' : ' ');
    for (size_t i = WSPRINTF_MAX; i < sizeof buf; ++i) ASSERT_EQ(buf[i], 0x55) << i;
  }
}

}  // namespace
