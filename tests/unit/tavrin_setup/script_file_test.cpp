// Script files: the format as written, the version check, the reader's
// values and defaults, the mask lists and the file-name rule.
#include <gtest/gtest.h>

#include "harness.h"
#include "options_dialog.h"
#include "script_file.h"
#include "script_state.h"

using setuptest::SetupHost;

namespace {

// The name is in upper case here, while Write puts "c:\s.tds" in ScriptPath. The expected messages
// depend on which of the two a function was given: CheckScriptFile gets this one and shows
// "C:\S.TDS", LoadScript's mask messages show "c:\s.tds".
const char kScript[] = "C:\\S.TDS";

// Runs the script functions inside a SetupHost, where the global setup, ScriptPath and the file
// system live. A test puts a file in place with Write or by saving, loads it with Load, and
// compares a copy of the record taken by Loaded.
class ScriptFileTest : public ::testing::Test {
 protected:
  // Gives the test a script file and a setup in its initial state, so a loop can call it once per
  // case without masks or options of the case before showing through.
  void Write(const std::string& content) {
    host_.Now([content] {
      SetupHost::Fs().AddFile(kScript, content);
      ResetSetup();
      // The paths are set after ResetSetup, so they hold whatever the reset does to them.
      // ScriptDir is the root the tests expect when a script gives none.
      lstrcpy(ScriptPath, "c:\\s.tds");
      lstrcpy(ScriptDir, "C:\\HOME");
    });
  }
  std::string Content() {
    return host_.app().Get([] {
      std::string c;
      return SetupHost::Fs().ReadFile(kScript, c) ? c : std::string("<missing>");
    });
  }
  // LoadScript of kScript, answering the boxes it shows with OK.
  int Load(const std::vector<std::string>& messages = {}) {
    // Static, so that the lambda can set it without a capture. It goes back to -1 before each run,
    // which tells a call that did not finish from one that returned 0 or 1.
    static int result;
    result = -1;
    // Started rather than run with Now, because LoadScript may stop at a message box that has to
    // be answered from here before it can return.
    host_.Start([] { result = LoadScript(0); });
    for (const std::string& m : messages) host_.Answer(m, "OK");
    // EXPECT and not ASSERT: the ASSERT macros return without a value, so they cannot be used in a
    // function that returns int.
    EXPECT_TRUE(host_.WaitFinished());
    return result;
  }
  SetupRecord Loaded() {
    // The colons are needed: testing::Test has a member called Setup that would hide the global
    // record inside a fixture.
    return host_.app().Get([] { return ::Setup; });
  }
  SetupHost host_;
};

// List 0 gives the include masks, any other value the exclude masks. Entries at or beyond the
// count are left out, since they are not part of the list.
std::vector<std::string> Masks(const SetupRecord& s, int list) {
  std::vector<std::string> out;
  int n = list ? s.ExcludeCount : s.IncludeCount;
  for (int i = 0; i < n; i++) out.push_back(list ? s.ExcludeMasks[i] : s.IncludeMasks[i]);
  return out;
}

TEST_F(ScriptFileTest, SaveWritesTheTenKeysInTheirOrderUnderOneSection) {
  host_.Now([] {
    // A zeroed local record, apart from the global one, so OverWriteROs is written as 0 and the
    // later load cannot succeed merely because the global setup already held these values.
    SetupRecord s{};
    lstrcpy(s.RecDir1, "c:\\work\\letters");
    lstrcpy(s.RecDir2, "a:\\");
    lstrcpy(s.IncludeMasks[0], "*.DOC");
    lstrcpy(s.IncludeMasks[1], "*.TXT");
    lstrcpy(s.ExcludeMasks[0], "*.BAK");
    s.IncludeCount = 2;
    s.ExcludeCount = 1;
    s.ConfirmCopies = s.ConfirmOverWrites = 1;
    s.UpdateDir1 = s.UpdateDir2 = 1;
    SaveScript(kScript, SetupOptions(&s), s.RecDir1, s.RecDir2, s.IncludeCount, s.ExcludeCount, s.IncludeMasks,
               s.ExcludeMasks);
  });
  EXPECT_EQ(Content(),
            "[Tavrin]\r\nVersion=1.30\r\nConfirmCopies=1\r\nConfirmOverWrites=1\r\nOverWriteROs=0\r\n"
            "UpdateDir1=1\r\nUpdateDir2=1\r\nRecDir1=c:\\work\\letters\r\nRecDir2=a:\\\r\n"
            "IncludeMasks=*.DOC,*.TXT\r\nExcludeMasks=*.BAK\r\n");
  // It reads back as the same setup.
  host_.Now([] { lstrcpy(ScriptPath, kScript); });
  ASSERT_EQ(Load(), 1);
  SetupRecord s = Loaded();
  EXPECT_STREQ(s.RecDir1, "c:\\work\\letters");
  EXPECT_STREQ(s.RecDir2, "a:\\");
  EXPECT_EQ(Masks(s, 0), (std::vector<std::string>{"*.DOC", "*.TXT"}));
  EXPECT_EQ(Masks(s, 1), (std::vector<std::string>{"*.BAK"}));
  // SetupOptions gives the five options as consecutive WORDs: ConfirmCopies, ConfirmOverWrites,
  // OverWriteROs, UpdateDir1, UpdateDir2. The other tests compare them in this order too.
  EXPECT_EQ(std::vector<WORD>(SetupOptions(&s), SetupOptions(&s) + 5), (std::vector<WORD>{1, 1, 0, 1, 1}));
}

TEST_F(ScriptFileTest, SaveKeepsOtherSectionsAndKeysAndReplacesValuesWhereTheyStand) {
  Write("[Other]\r\nVersion=9\r\n[Tavrin]\r\nNote=mine\r\nVersion=0.5\r\nRecDir1=x\r\n");
  host_.Now([] {
    lstrcpy(::Setup.RecDir1, "C:\\ONE");
    SaveSetup(kScript);
  });
  std::string c = Content();
  // rfind with position 0 tests for a prefix. Version=9 belongs to another section and stays, Note
  // stays, and 0.5 and x are replaced on their own lines; the keys the file lacked come after
  // them.
  EXPECT_EQ(c.rfind("[Other]\r\nVersion=9\r\n[Tavrin]\r\nNote=mine\r\nVersion=1.30\r\nRecDir1=C:\\ONE\r\n", 0), 0u)
      << c;
  // An empty list is still written, as a key with no value.
  EXPECT_NE(c.find("ExcludeMasks=\r\n"), std::string::npos) << c;
}

// The pointers are not owned: they refer to literals or to strings of the test that outlive the
// table. The result is 1 when the script may be loaded and 0 when it may not.
struct VersionCase {
  const char* content;
  const char* message;  // empty: no question
  const char* button;
  int result;
};

TEST_F(ScriptFileTest, CheckScriptFileReadsTheVersionAndAsksAboutOthers) {
  const std::string notScript = "The file\rC:\\S.TDS\ris not a valid script file.";
  const std::string older =
      "The script file\rC:\\S.TDS\rwas created with an earlier version of Tandrel.  Some options may be set to "
      "defaults.\r\rContinue?";
  const std::string newer =
      "The script file\rC:\\S.TDS\rwas created with a more recent version of Tandrel.  Some options may not be "
      "recognised.\r\rContinue?";
  const std::string binary("\x01\x02\0\xff[Tavrin\0Version=1.30\x7f", 22);
  // The part after the dot is a whole number, not a decimal fraction: 1.2 is minor version 2 and
  // so older than 1.30, as 0x0102 is less than 0x011E. An empty version reads as 0 and is older
  // too, a negative one is no version at all. Trailing letters and a doubled dot do not matter.
  const VersionCase cases[] = {
      {"[Tavrin]\r\nRecDir1=C:\\\r\n", notScript.c_str(), "OK", 0},
      {"[Other]\r\nVersion=1.30\r\n", notScript.c_str(), "OK", 0},
      {binary.c_str(), notScript.c_str(), "OK", 0},
      {"[Tavrin]\r\nVersion=-1.30\r\n", notScript.c_str(), "OK", 0},
      {"[Tavrin]\r\nVersion=1.2\r\n", older.c_str(), "Yes", 1},
      {"[Tavrin]\r\nVersion=1.2\r\n", older.c_str(), "No", 0},
      {"[Tavrin]\r\nVersion=\r\n", older.c_str(), "Yes", 1},
      {"[Tavrin]\r\nVersion=1.29\r\n", older.c_str(), "No", 0},
      {"[Tavrin]\r\nVersion=2.0\r\n", newer.c_str(), "No", 0},
      {"[Tavrin]\r\nVersion=1.31\r\n", newer.c_str(), "Yes", 1},
      {"[Tavrin]\r\nVersion=1.30\r\n", "", "", 1},
      {"[Tavrin]\r\nVersion=1.30b\r\n", "", "", 1},
      {"[Tavrin]\r\nVersion=1..30\r\n", "", "", 1},
  };
  for (const VersionCase& c : cases) {
    SCOPED_TRACE(c.content);
    // The binary case holds NULs: write it with its length.
    Write(c.content == binary.c_str() ? binary : std::string(c.content));
    static int result;
    result = -1;
    host_.Start([] { result = CheckScriptFile(0, kScript); });
    if (*c.message) host_.Answer(c.message, c.button);
    ASSERT_TRUE(host_.WaitFinished());
    EXPECT_EQ(result, c.result);
  }
}

TEST_F(ScriptFileTest, AFileWithoutLineEndsOrWithHugeLinesIsNoScript) {
  const std::string notScript = "The file\rC:\\S.TDS\ris not a valid script file.";
  // The second content has section and key on one line, which does not count as a section header.
  // The third has a proper header, but its key VersionX merely begins with Version, so it must not
  // match.
  for (const std::string& content : {std::string(100000, 'x'), "[Tavrin] Version=1.30 " + std::string(5000, 'v'),
                                     "[Tavrin]\r\n" + std::string(20000, '=') + "\r\nVersionX=1.30\r\n"}) {
    Write(content);
    static int result;
    result = -1;
    host_.Start([] { result = CheckScriptFile(0, kScript); });
    host_.Answer(notScript, "OK");
    ASSERT_TRUE(host_.WaitFinished());
    EXPECT_EQ(result, 0);
  }
}

TEST(ScriptNumberTest, ReadsTheLeadingNumberToItsLow16Bits) {
  // Leading blanks and one sign are accepted, and reading stops at the first character that is no
  // digit. 70000 - 65536 gives 4464, and 65535 has all 16 bits set, which is -1 as a short. In
  // "+-3" the second sign ends the number before any digit.
  const std::pair<const char*, short> cases[] = {
      {"0", 0},       {"1", 1},        {"-1", -1},    {"5", 5}, {"", 0},       {"abc", 0}, {"  +7x", 7},
      {"\t-12", -12}, {"70000", 4464}, {"65535", -1}, {"-", 0}, {"12 34", 12}, {"+-3", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadScriptNumber(c.first), c.second) << c.first;
  // A number of any length keeps the low 16 bits of its value without
  // overflowing: 10^20 mod 65536.
  unsigned low = 1;
  // Reducing at each step keeps low below 65536, so the product fits an unsigned. 10^20 contains
  // the factor 2^20, so the expected value is 0.
  for (int i = 0; i < 20; i++) low = (low * 10) % 65536;
  EXPECT_EQ(ReadScriptNumber("100000000000000000000"), (short)(WORD)low);
  short major = 0;
  // The major version goes in the high byte and the minor in the low one: 1 and 30 (0x1E) give
  // 0x011E.
  EXPECT_EQ(ReadScriptVersion("1.30", &major), 0x011E);
  EXPECT_EQ(major, 1);
  EXPECT_EQ(ReadScriptVersion("1.2", &major), 0x0102);
  EXPECT_EQ(ReadScriptVersion("2.0", &major), 0x0200);
  EXPECT_EQ(ReadScriptVersion("", &major), 0);
  // A major version of -1 leaves 0xFF in the high byte. As an unsigned value that would rank above
  // every real version, so the sign has to be taken from major.
  EXPECT_EQ(ReadScriptVersion("-1.00", &major), 0xFF00);
  EXPECT_EQ(major, -1);
}

TEST_F(ScriptFileTest, OptionValuesAndTheirDefaults) {
  Write(
      "[Tavrin]\r\nVersion=1.30\r\nConfirmCopies=-1\r\nConfirmOverWrites=\r\nOverWriteROs=5\r\n"
      "UpdateDir1=0\r\n");
  ASSERT_EQ(Load(), 1);
  SetupRecord s = Loaded();
  // -1 and a missing key give the initial value, empty reads as 0, 5 stays 5.
  EXPECT_EQ(std::vector<WORD>(SetupOptions(&s), SetupOptions(&s) + 5), (std::vector<WORD>{0, 0, 5, 0, 1}));
  Write("[Tavrin]\r\nVersion=1.30\r\nConfirmCopies=1\r\nUpdateDir2=-1\r\nUpdateDir1=-2\r\n");
  ASSERT_EQ(Load(), 1);
  s = Loaded();
  // Of the negative values just -1 stands for the initial value: UpdateDir2=-1 gives 1, while -2
  // is kept as its 16 bits, 0xFFFE.
  EXPECT_EQ(std::vector<WORD>(SetupOptions(&s), SetupOptions(&s) + 5), (std::vector<WORD>{1, 0, 0, 0xFFFE, 1}));
}

TEST_F(ScriptFileTest, AFileWithOnlyTheVersionLoadsAsTheInitialSetupWithScriptDirRoots) {
  Write("[Tavrin]\r\nVersion=1.30\r\n");
  host_.Now([] {
    // An old root is left in the setup so that the test can tell a default put there by the load
    // from a field the load did not touch.
    lstrcpy(::Setup.RecDir1, "X:\\OLD");
    ::Setup.ExcludeCount = 0;
  });
  ASSERT_EQ(Load(), 1);
  SetupRecord s = Loaded();
  EXPECT_STREQ(s.RecDir1, "C:\\HOME");
  EXPECT_STREQ(s.RecDir2, "C:\\HOME");
  EXPECT_EQ(Masks(s, 0), (std::vector<std::string>{"*.*"}));
  EXPECT_TRUE(Masks(s, 1).empty());
  EXPECT_EQ(std::vector<WORD>(SetupOptions(&s), SetupOptions(&s) + 5), (std::vector<WORD>{0, 0, 0, 1, 1}));
}

TEST_F(ScriptFileTest, ARootIsReadUpTo65CharactersAndALongerOneIsNotCut) {
  // Three characters of drive and backslash and 62 letters make 65. RecDir2 gets one more, and
  // falls back as a whole because a shortened path would name another directory.
  const std::string root65 = "C:\\" + std::string(62, 'D');
  Write("[Tavrin]\r\nVersion=1.30\r\nRecDir1=" + root65 + "\r\nRecDir2=" + root65 + "X\r\n");
  ASSERT_EQ(Load(), 1);
  SetupRecord s = Loaded();
  EXPECT_EQ(std::string(s.RecDir1), root65);
  EXPECT_STREQ(s.RecDir2, "C:\\HOME");  // 66 characters: the default
}

// One pair of lists and what is left after loading it. The expected masks also apply when result
// is 0, and messages holds the boxes in the order they appear.
struct MaskCase {
  const char* include;  // nullptr: no key
  const char* exclude;
  std::vector<std::string> messages;
  int result;
  std::vector<std::string> includeMasks, excludeMasks;
};

TEST_F(ScriptFileTest, MaskListsAndWhatAFailedLoadLeaves) {
  std::string twenty, twentyOne;
  // Builds M0.* to M20.*, joined by commas. The first string stops after M19.*, exactly at the
  // limit, and the second goes one mask over it.
  for (int i = 0; i < 21; i++) {
    std::string m = "M" + std::to_string(i) + ".*";
    if (i < 20) twenty += (i ? "," : "") + m;
    twentyOne += (i ? "," : "") + m;
  }
  std::vector<std::string> twentyMasks;
  for (int i = 0; i < 20; i++) twentyMasks.push_back("M" + std::to_string(i) + ".*");
  // Empty items between commas are skipped and masks are put in upper case. A blank after a comma
  // belongs to the mask, hence the two blanks before *.DOC in the message. The include list is
  // handled first: if it fails, both lists keep their initial contents, but if the exclude list
  // fails, the include masks are already stored.
  const MaskCase cases[] = {
      {",,*.TXT,,", nullptr, {}, 1, {"*.TXT"}, {}},
      {"*.txt,,A?.dOc", "*.bak", {}, 1, {"*.TXT", "A?.DOC"}, {"*.BAK"}},
      {"", "", {}, 1, {"*.*"}, {}},
      {nullptr, nullptr, {}, 1, {"*.*"}, {}},
      {"*.txt, *.doc", "*.BAK", {"Invalid character in filename  *.DOC."}, 0, {"*.*"}, {}},
      {"*.TXT",
       "ABCDEFGHI",
       {"Only eight characters are permitted\rin the first part of a filename."},
       0,
       {"*.TXT"},
       {}},
      {twenty.c_str(), twenty.c_str(), {}, 1, twentyMasks, twentyMasks},
      {twentyOne.c_str(), "*.BAK", {"Too many Include masks\rspecified in script file\rc:\\s.tds."}, 0, {"*.*"}, {}},
      {"*.TXT", twentyOne.c_str(), {"Too many Exclude masks\rspecified in script file\rc:\\s.tds."}, 0, {"*.TXT"}, {}},
  };
  for (const MaskCase& c : cases) {
    SCOPED_TRACE(c.include ? c.include : "(none)");
    std::string file = "[Tavrin]\r\nVersion=1.30\r\nRecDir1=D:\\FROM\r\nOverWriteROs=1\r\n";
    // A null pointer leaves the key out, while an empty string writes it with no value; both must
    // give the initial list.
    if (c.include) file += std::string("IncludeMasks=") + c.include + "\r\n";
    if (c.exclude) file += std::string("ExcludeMasks=") + c.exclude + "\r\n";
    Write(file);
    EXPECT_EQ(Load(c.messages), c.result);
    SetupRecord s = Loaded();
    EXPECT_EQ(Masks(s, 0), c.includeMasks);
    EXPECT_EQ(Masks(s, 1), c.excludeMasks);
    // Options and roots read before a failure stay loaded.
    EXPECT_STREQ(s.RecDir1, "D:\\FROM");
    EXPECT_EQ(s.OverWriteROs, 1);
  }
}

TEST_F(ScriptFileTest, TwentyMasksOfTwelveCharactersWriteAndReadBackWhole) {
  host_.Now([] {
    // Six letters, two digits and four more characters make 12, the longest valid mask. The number
    // makes every mask different, so a lost or swapped one shows.
    for (int i = 0; i < MAX_MASKS; i++) wsprintf(::Setup.IncludeMasks[i], "ABCDEF%02d.TX?", i);
    for (int i = 0; i < MAX_MASKS; i++) wsprintf(::Setup.ExcludeMasks[i], "ZYXWVU%02d.B*K", i);
    ::Setup.IncludeCount = ::Setup.ExcludeCount = MAX_MASKS;
    lstrcpy(ScriptPath, kScript);
    SaveSetup(kScript);
  });
  std::string c = Content();
  size_t at = c.find("IncludeMasks=");
  ASSERT_NE(at, std::string::npos);
  // 20 masks of 12 characters and 19 commas make 259; 13 is the length of "IncludeMasks=". The
  // list reader therefore has to take more than the 255 characters that are read of an option.
  EXPECT_EQ(c.find("\r\n", at) - at - 13, 259u);
  // Copied before the reset below, which would otherwise wipe what the loaded lists are compared
  // with.
  SetupRecord saved = Loaded();
  host_.Now([] {
    ResetSetup();
    lstrcpy(ScriptPath, kScript);
  });
  ASSERT_EQ(Load(), 1);
  SetupRecord s = Loaded();
  EXPECT_EQ(Masks(s, 0), Masks(saved, 0));
  EXPECT_EQ(Masks(s, 1), Masks(saved, 1));
  // The comparisons above would also pass if both lists were equally short, so the count is
  // checked against the limit itself.
  EXPECT_EQ(s.IncludeCount, 20);
}

TEST_F(ScriptFileTest, AListLongerThanTheReaderTakesIsRefusedNotCut) {
  const std::string tooMany = "Too many Include masks\rspecified in script file\rc:\\s.tds.";
  // Twenty-one masks of twelve characters (272 characters).
  std::string list;
  // Each mask is nine characters plus a letter from A to U and "XX", which makes 12; 21 of them
  // with 20 commas give the 272.
  for (int i = 0; i < 21; i++) list += (i ? "," : "") + std::string("ABCDEFGH.") + (char)('A' + i) + "XX";
  Write("[Tavrin]\r\nVersion=1.30\r\nIncludeMasks=" + list + "\r\n");
  EXPECT_EQ(Load({tooMany}), 0);
  // Runs of commas that push a mask beyond what the reader takes.
  Write("[Tavrin]\r\nVersion=1.30\r\nIncludeMasks=*.TXT" + std::string(300, ',') + "*.DOC\r\n");
  // The list holds two masks, far below the limit, but *.DOC lies behind 300 commas. Dropping it
  // silently would change which files are selected, so the load fails.
  EXPECT_EQ(Load({tooMany}), 0);
  EXPECT_EQ(Masks(Loaded(), 0), (std::vector<std::string>{"*.*"}));
  // A huge mask is too long, whatever part of it is read.
  Write("[Tavrin]\r\nVersion=1.30\r\nIncludeMasks=" + std::string(5000, 'Q') + "\r\n");
  // The message shows just the first 79 of the 5000 characters.
  EXPECT_EQ(Load({"The filename " + std::string(79, 'Q') + " is too long."}), 0);
}

TEST_F(ScriptFileTest, HugeValuesGiveTheKeysDefaultOrTheMessageThatFits) {
  std::string file = "[Tavrin]\r\nVersion=1.30\r\n";
  file += "ConfirmCopies=" + std::string(3000, '1') + "\r\n";  // a number of 3000 digits
  file += "UpdateDir1=" + std::string(3000, ' ') + "\r\n";     // blanks only: empty
  file += "RecDir1=C:\\" + std::string(3000, 'r') + "\r\n";
  file += "ExcludeMasks=" + std::string(3000, ',') + "\r\n";
  Write(file);
  // Nothing but commas up to what the reader takes: what may follow is not
  // known, so the list is refused rather than read as empty.
  ASSERT_EQ(Load({"Too many Exclude masks\rspecified in script file\rc:\\s.tds."}), 0);
  // The exclude list is read last, so everything before it is in the setup although the load
  // failed.
  SetupRecord s = Loaded();
  // The initial value is 0, so this shows that the digits were read. A number ending in 1 is odd,
  // so its low 16 bits cannot be 0.
  EXPECT_NE(s.ConfirmCopies, 0);  // 255 of its digits, kept to 16 bits
  // ReadScriptNumber returns a short. Without the cast a negative one would be widened with its
  // sign and differ from the WORD in the record.
  EXPECT_EQ(s.ConfirmCopies, (WORD)ReadScriptNumber(std::string(255, '1').c_str()));
  // The initial value is 1, so the 0 comes from the blank value and not from a default.
  EXPECT_EQ(s.UpdateDir1, 0);
  EXPECT_STREQ(s.RecDir1, "C:\\HOME");
  EXPECT_EQ(Masks(s, 0), (std::vector<std::string>{"*.*"}));
  EXPECT_EQ(Masks(s, 1), std::vector<std::string>{});
}

TEST_F(ScriptFileTest, ASetupSavedAndLoadedAgainIsUnchanged) {
  host_.Now([] {
    // The values differ from the initial ones where a default could hide a loss, and include a
    // path with a blank. The masks include the shortest valid forms, such as a lone dot and a name
    // with an empty second part.
    lstrcpy(::Setup.RecDir1, "d:\\a b\\c");
    lstrcpy(::Setup.RecDir2, "E:\\");
    ::Setup.ConfirmCopies = 1;
    ::Setup.OverWriteROs = 1;
    ::Setup.UpdateDir2 = 0;
    lstrcpy(::Setup.IncludeMasks[0], "*.TXT");
    lstrcpy(::Setup.IncludeMasks[1], "?.*");
    lstrcpy(::Setup.IncludeMasks[2], ".");
    ::Setup.IncludeCount = 3;
    lstrcpy(::Setup.ExcludeMasks[0], "ABC.");
    ::Setup.ExcludeCount = 1;
    SaveSetup(kScript);
  });
  SetupRecord saved = Loaded();
  // Back to the initial setup, so that equal values afterwards can only have come from the file.
  host_.Now([] {
    ResetSetup();
    lstrcpy(ScriptPath, kScript);
  });
  ASSERT_EQ(Load(), 1);
  SetupRecord s = Loaded();
  EXPECT_STREQ(s.RecDir1, saved.RecDir1);
  EXPECT_STREQ(s.RecDir2, saved.RecDir2);
  EXPECT_EQ(Masks(s, 0), Masks(saved, 0));
  EXPECT_EQ(Masks(s, 1), Masks(saved, 1));
  EXPECT_EQ(std::vector<WORD>(SetupOptions(&s), SetupOptions(&s) + 5),
            std::vector<WORD>(SetupOptions(&saved), SetupOptions(&saved) + 5));
}

struct NameCase {
  const char* name;
  const char* message;  // empty: valid
};

TEST(ValidateFileNameTest, EveryRuleInItsOrder) {
  SetupHost host;
  // Several names break more than one rule, and the message shows which is checked first.
  // ABCDEFGHIJ.TXT has 14 characters and is refused for its whole length, while ABCDEFGHI.TXT has
  // 13, passes that check and fails on its first part of nine. Without a dot the nine letters get
  // the message about eight characters. Names are put in upper case before they are shown, and
  // drive or directory separators are invalid characters.
  const NameCase cases[] = {
      {"README", ""},
      {"ABCDEFGHI", "Only eight characters are permitted\rin the first part of a filename."},
      {"A.B.C", "Too many full stop separators\rin filename A.B.C."},
      {"ABCDEFGHI.TXT", "The first part of the filename\rABCDEFGHI.TXT is too long."},
      {"ABC.TEXT", "The second part of the filename\rABC.TEXT is too long."},
      {"ABCDEFGHIJ.TXT", "The filename ABCDEFGHIJ.TXT is too long."},
      {"", "No filename entered."},
      {"a+b.txt", "Invalid character in filename A+B.TXT."},
      {"A B", "Invalid character in filename A B."},
      {"C:X", "Invalid character in filename C:X."},
      {"A\\B", "Invalid character in filename A\\B."},
      {".TXT", ""},
      {"ABC.", ""},
      {"*.*", ""},
      {".", ""},
      {"a?c.t*", ""},
      {"ABCDEFGH.TXT", ""},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.name);
    static int result;
    result = -1;
    std::string name = c.name;
    // The name is captured by value, so the running call has its own copy.
    host.Start([name] { result = ValidateFileName(0, name.c_str()); });
    if (*c.message) host.Answer(c.message, "OK");
    ASSERT_TRUE(host.WaitFinished());
    EXPECT_EQ(result, *c.message ? 0 : 1);
  }
}

}  // namespace
