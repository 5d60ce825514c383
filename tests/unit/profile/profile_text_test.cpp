/*
 * Checks the text side of the profile functions on strings alone, without files. Lookups fill an
 * out parameter and tell by their result whether the section or key was there. Edits leave their
 * input as it is and return a new text, so a test can compare it byte for byte, read it back
 * through the lookups or pass it to the next edit. Names match without regard to case, and the
 * first of equal names is the one that is seen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/profile_text.h"

namespace p = w16::profile;
using namespace std::string_literals;

namespace {

// What a lookup gives: the value, or "<missing>".
std::string Lookup(const std::string& text, const char* section, const char* key) {
  std::string v;
  // The marker keeps a missing key apart from one with an empty value, which counts as found.
  return p::FindValue(text, section, key, v) ? v : "<missing>";
}

}  // namespace

TEST(ProfileText, ReadingRules) {
  // The text is a std::string, not a pointer, so that the rows with a NUL inside keep what follows
  // it.
  struct Case {
    const char* what;
    std::string text;
    const char* section;
    const char* key;
    const char* expected;
  } cases[] = {
      {"plain", "[A]\r\nk=v\r\n", "A", "k", "v"},
      {"section case", "[Setlark]\r\nk=v\r\n", "SETLARK", "k", "v"},
      {"key case", "[A]\r\nAppName=x\r\n", "a", "APPNAME", "x"},
      {"accented case", "[\xC9t\xE9]\r\nk=v\r\n", "\xE9T\xC9", "k", "v"},
      {"blanks around key and value", "[A]\r\n \t key \t= \t some value \t\r\n", "A", "key", "some value"},
      {"blanks around section name", "  [  A b  ]  trailing\r\nk=v\r\n", "A b", "k", "v"},
      {"blanks in the requested names", "[A]\r\nk=v\r\n", " A ", " k ", "v"},
      {"LF line ends", "[A]\nk=v\nj=w\n", "A", "j", "w"},
      {"lone CR line ends", "[A]\rk=v\rj=w", "A", "j", "w"},
      {"no final line end", "[A]\r\nk=last", "A", "k", "last"},
      {"comment line", "[A]\r\n;k=hidden\r\n  ; j=hidden\r\n", "A", ";k", "<missing>"},
      {"comment keeps key hidden", "[A]\r\n  ;k=hidden\r\n", "A", "k", "<missing>"},
      {"missing key", "[A]\r\nk=v\r\n", "A", "j", "<missing>"},
      {"missing section", "[A]\r\nk=v\r\n", "B", "k", "<missing>"},
      {"key of another section", "[A]\r\nk=a\r\n[B]\r\nj=b\r\n", "A", "j", "<missing>"},
      {"entry before any section", "k=v\r\n[A]\r\n", "A", "k", "<missing>"},
      {"first section wins", "[A]\r\nj=1\r\n[a]\r\nk=2\r\n", "A", "k", "<missing>"},
      {"first key wins", "[A]\r\nk=1\r\nK=2\r\n", "A", "k", "1"},
      {"line without equals ignored", "[A]\r\nk\r\nk=v\r\n", "A", "k", "v"},
      {"split at the first equals", "[A]\r\nk=a=b\r\n", "A", "k", "a=b"},
      {"empty value", "[A]\r\nk=\r\n", "A", "k", ""},
      {"double quotes stripped", "[A]\r\nk=\"  a b  \"\r\n", "A", "k", "  a b  "},
      {"single quotes stripped", "[A]\r\nk='x'\r\n", "A", "k", "x"},
      {"only one pair stripped", "[A]\r\nk=\"\"x\"\"\r\n", "A", "k", "\"x\""},
      {"unmatched quotes kept", "[A]\r\nk=\"x'\r\n", "A", "k", "\"x'"},
      {"lone quote kept", "[A]\r\nk=\"\r\n", "A", "k", "\""},
      {"NUL ends the line's text", "[A]\r\nk=ab\0cd\r\nj=e\r\n"s, "A", "k", "ab"},
      {"NUL inside a key", "[A]\r\nk\0=x\r\nj=e\r\n"s, "A", "k", "<missing>"},
      {"section without closing bracket", "[A\r\nk=v\r\n", "A", "k", "v"},
  };
  // Some rows show an order of steps. Blanks are trimmed before quotes are stripped, so blanks
  // inside quotes stay. The search ends at the first section of the name, even if only a later one
  // has the key. A NUL cuts the line before it is split, so "k", NUL, "=x" has no "=" left and is
  // no entry. The bytes C9 and E9 are one accented letter in both cases.
  for (const auto& c : cases) EXPECT_EQ(Lookup(c.text, c.section, c.key), c.expected) << c.what;
}

TEST(ProfileText, DamagedInputNeverOverruns) {
  std::string binary;
  // As 37 is odd, 256 steps go through every byte value once, so brackets, line ends, "=" and NUL
  // all occur, 16 times each.
  for (int i = 0; i < 4096; ++i) binary += (char)((i * 37 + 11) & 0xFF);
  std::string longLine = "[A]\r\nk=" + std::string(100000, 'x');
  // One line only: what follows the "]" still belongs to the header, so the "=" signs make no
  // entry with an empty key.
  std::string noLineEnds = "[A]" + std::string(50000, '=');
  EXPECT_EQ(Lookup(longLine, "A", "k"), std::string(100000, 'x'));
  EXPECT_EQ(Lookup(noLineEnds, "A", ""), "<missing>");
  std::string v;
  p::FindValue(binary, "A", "k", v);  // must simply not crash
  std::vector<std::string> keys;
  p::SectionKeys(binary, "A", keys);
  p::SectionNames(binary);
  std::string written = p::SetValue(binary, "A", "k", "v");
  EXPECT_EQ(Lookup(written, "A", "k"), "v");
  // No section A is found among the bytes, so the new one goes behind them and none of them may
  // change.
  EXPECT_EQ(written.substr(0, binary.size()), binary);
}

TEST(ProfileText, ListsKeysAndSections) {
  std::string text =
      "[One]\r\nb=1\r\n;c=comment\r\nA = 2\r\n=empty key\r\nB=dup\r\nno equals\r\n"
      "[Two]\r\nz=1\r\n[ONE]\r\nlater=1\r\n[]\r\n";
  std::vector<std::string> keys;
  ASSERT_TRUE(p::SectionKeys(text, "one", keys));
  // Left out are the comment, the entry with an empty key, the line without "=", and "B", which
  // repeats "b". "later" is in a second section of the same name, which is not seen.
  EXPECT_EQ(keys, (std::vector<std::string>{"b", "A"}));
  EXPECT_FALSE(p::SectionKeys(text, "three", keys));
  // The failed call empties the vector, which still held the keys of the call before.
  EXPECT_TRUE(keys.empty());
  // "[ONE]" repeats the first name and "[]" has none, so neither is listed.
  EXPECT_EQ(p::SectionNames(text), (std::vector<std::string>{"One", "Two"}));
}

TEST(ProfileText, SetReplacesWhereItStandsAndKeepsOtherLines) {
  // Mixes CR LF with bare LF, uneven blanks and a last line without an end, so that any tidying of
  // untouched lines would show.
  const std::string text =
      "; top comment\r\n"
      "[Other]\n"
      "Key = keep   \r\n"
      "\r\n"
      "[Tavrin]\r\n"
      "  Version  =  1.20\r\n"
      "; note\n"
      "RecDir1=c:\\a\r\n"
      "\r\n"
      "[Last]\r\n"
      "x=1";
  struct Case {
    const char* what;
    const char* section;
    const char* key;
    const char* value;
    std::string expected;
  } cases[] = {
      {"replace keeps the line's start", "TAVRIN", "version", "1.30",
       "; top comment\r\n[Other]\nKey = keep   \r\n\r\n[Tavrin]\r\n  Version  =1.30\r\n; note\nRecDir1=c:\\a\r\n"
       "\r\n[Last]\r\nx=1"},
      {"new key after the section's last line", "Tavrin", "IncludeMasks", "*.*",
       "; top comment\r\n[Other]\nKey = keep   \r\n\r\n[Tavrin]\r\n  Version  =  1.20\r\n; note\nRecDir1=c:\\a\r\n"
       "IncludeMasks=*.*\r\n\r\n[Last]\r\nx=1"},
      {"new key in a last line without line end", "last", "y", "2",
       "; top comment\r\n[Other]\nKey = keep   \r\n\r\n[Tavrin]\r\n  Version  =  1.20\r\n; note\nRecDir1=c:\\a\r\n"
       "\r\n[Last]\r\nx=1\r\ny=2\r\n"},
      {"new section at the end", "New", "k", "v",
       "; top comment\r\n[Other]\nKey = keep   \r\n\r\n[Tavrin]\r\n  Version  =  1.20\r\n; note\nRecDir1=c:\\a\r\n"
       "\r\n[Last]\r\nx=1\r\n\r\n[New]\r\nk=v\r\n"},
  };
  // Each case starts from the same text. A replaced line keeps everything up to its "=", so "
  // Version  =  1.20" becomes "  Version  =1.30": only the blanks after the sign go with the old
  // value.
  for (const auto& c : cases) EXPECT_EQ(p::SetValue(text, c.section, c.key, c.value), c.expected) << c.what;
}

TEST(ProfileText, SetCreatesFromNothingAndAfterBlankTail) {
  // An empty text gets no blank line before its first header.
  EXPECT_EQ(p::SetValue("", "Tavrin", "Version", "1.30"), "[Tavrin]\r\nVersion=1.30\r\n");
  // The text already ends in a blank line, so no second one is added.
  EXPECT_EQ(p::SetValue("[A]\r\n\r\n", "B", "k", "v"), "[A]\r\n\r\n[B]\r\nk=v\r\n");
  EXPECT_EQ(p::SetValue("[A]\r\n", "A", "k", "v"), "[A]\r\nk=v\r\n");
  // Only the first of two equal keys is visible, so only it changes.
  EXPECT_EQ(p::SetValue("[A]\r\nk=1\r\nk=2\r\n", "a", "K", "3"), "[A]\r\nk=3\r\nk=2\r\n");
  // Written values read back through the same rules.
  std::string t = p::SetValue("", "S", "k", "a=b ; c");
  // A ";" starts a comment only at the beginning of a line, and only the first "=" splits it, so
  // both survive in a value.
  EXPECT_EQ(Lookup(t, "s", "K"), "a=b ; c");
}

TEST(ProfileText, DeleteKeyAndSection) {
  const std::string text = "[A]\r\nk=1\n;k=comment\r\nj=2\r\nK = 3\r\n[B]\r\nk=4\r\n\r\n[a]\r\nk=5\r\n[C]\nz=1";
  // Both "k=1" and "K = 3" go: with only the first removed, the value 3 would come to light. The
  // commented line and the second section [a] stay, as neither is seen by a lookup.
  EXPECT_EQ(p::DeleteKey(text, "a", "k"), "[A]\r\n;k=comment\r\nj=2\r\n[B]\r\nk=4\r\n\r\n[a]\r\nk=5\r\n[C]\nz=1");
  EXPECT_EQ(p::DeleteKey(text, "A", "missing"), text);
  EXPECT_EQ(p::DeleteKey(text, "D", "k"), text);
  // Every section of the name goes, so no older copy comes to light.
  EXPECT_EQ(p::DeleteSection(text, "A"), "[B]\r\nk=4\r\n\r\n[C]\nz=1");
  // The deleted section ends the text without a line end; the line before it keeps its own.
  EXPECT_EQ(p::DeleteSection(text, "C"), "[A]\r\nk=1\n;k=comment\r\nj=2\r\nK = 3\r\n[B]\r\nk=4\r\n\r\n[a]\r\nk=5\r\n");
  EXPECT_EQ(p::DeleteSection(text, "none"), text);
  // A section added and deleted again leaves the text as it was, at the
  // end as in the middle.
  for (const char* before : {"[A]\r\nk=1\r\n", "[A]\r\nk=1\r\n\r\n[C]\r\nz=1\r\n", ""}) {
    SCOPED_TRACE(before);
    // SetValue puts a blank line before a section it adds after others. It must go with the
    // section, or each round of adding and deleting would leave the text one line longer.
    EXPECT_EQ(p::DeleteSection(p::SetValue(before, "B", "x", "1"), "B"), before);
  }
}

// A deleted line between a line ending in a lone CR and a line starting
// with LF must not join the two into one CR LF: the blank line would go.
TEST(ProfileText, DeletingKeepsALoneCrApartFromTheNextLf) {
  const std::string text = "[s]\r\nk=1\rdel=2\n\nz=3\r\n[t]\rx=1\r[u]\n\nw=1\n";
  // Without "del=2" and its LF, the CR after "k=1" would meet the LF of the blank line. An LF is
  // put between them: "k=1" now ends in CR LF and the blank line keeps its own LF.
  EXPECT_EQ(p::DeleteKey(text, "s", "del"), "[s]\r\nk=1\r\n\nz=3\r\n[t]\rx=1\r[u]\n\nw=1\n");
  // Here the line before the gap ends in CR LF and a header follows, so nothing is put in.
  EXPECT_EQ(p::DeleteSection(text, "t"), "[s]\r\nk=1\rdel=2\n\nz=3\r\n[u]\n\nw=1\n");
  // The text now ends with the lone CR after "[t]". No LF follows that it could join, so none is
  // added.
  EXPECT_EQ(p::DeleteSection(p::DeleteKey(text, "t", "x"), "u"), "[s]\r\nk=1\rdel=2\n\nz=3\r\n[t]\r");
  std::vector<std::string> keys;
  ASSERT_TRUE(p::SectionKeys(p::DeleteKey(text, "s", "del"), "s", keys));
  EXPECT_EQ(keys, (std::vector<std::string>{"k", "z"}));
}

// Listing 50,000 keys and sections (each twice, in another case) gives each
// once in its first spelling (with its first value); the listing is linear
// in the file's size.
TEST(ProfileText, LargeListingsKeepFirstSpellings) {
  std::string keysText = "[Groups]\r\n", sectionsText;
  // The expected names in file order, used for both the keys and the sections.
  std::vector<std::string> want;
  for (int i = 0; i < 50000; ++i) {
    std::string k = "Group" + std::to_string(i);
    want.push_back(k);
    keysText += k + "=x\r\n";
    sectionsText += "[" + k + "]\r\n";
  }
  // The repeats come after all the first spellings and with another value, so a listing that let a
  // later one win would show "GROUP" or "y".
  for (int i = 0; i < 50000; ++i) {
    keysText += "GROUP" + std::to_string(i) + "=y\r\n";
    sectionsText += "[GROUP" + std::to_string(i) + "]\r\n";
  }
  std::vector<std::string> keys;
  ASSERT_TRUE(p::SectionKeys(keysText, "groups", keys));
  EXPECT_EQ(keys, want);
  std::vector<std::pair<std::string, std::string>> entries;
  ASSERT_TRUE(p::SectionEntries(keysText, "GROUPS", entries));
  // Stops the test here if the size is wrong, as the next line reads the last entry by its index.
  ASSERT_EQ(entries.size(), want.size());
  EXPECT_EQ(entries[49999], (std::pair<std::string, std::string>{"Group49999", "x"}));
  EXPECT_EQ(p::SectionNames(sectionsText), want);
}
