// The automation language as text: words, commands, keys, matching, and the
// dump format.
#include <gtest/gtest.h>
#include <windows.h>

#include "user/automation.h"
#include "user/dump.h"

namespace au = w16::automation;

// Checks the automation language and the dump format on plain values, with no program running.
// Text goes from SplitLine, which yields words, to ParseScript, which yields steps or the line and
// reason of the first error, while ParseKey reads key chords. The matching functions and the dump
// formatter are tested on their own. Tables of cases drive the parser tests, and the input is
// printed with a mismatch to show which row failed.
TEST(AutomationScript, SplitsWordsQuotesAndComments) {
  struct Case {
    const char* line;
    std::vector<std::string> words;
  } cases[] = {
      {"wait Gallery", {"wait", "Gallery"}},
      {"  press   \"Yes please\"  # and a comment", {"press", "Yes please"}},
      {"type \"say \\\"hi\\\" \\\\ C:\\DIR\"", {"type", "say \"hi\" \\ C:\\DIR"}},
      {"press C#", {"press", "C#"}},
      {"# only a comment", {}},
      {"type \"\"", {"type", ""}},
      {"\t\r", {}},
  };
  // The rows fix the finer rules: # opens a comment only at the start of a word, so C# survives;
  // "" is a word of its own; inside quotes a backslash escapes a quote or a backslash and
  // otherwise stays, as in C:\DIR.
  for (const Case& c : cases) {
    std::vector<std::string> words;
    std::string error;
    ASSERT_TRUE(au::SplitLine(c.line, words, error)) << c.line << ": " << error;
    EXPECT_EQ(words, c.words) << c.line;
  }
  std::vector<std::string> words;
  std::string error;
  EXPECT_FALSE(au::SplitLine("press \"OK", words, error));
  // A closing quote must end the word; text joined to it is an error.
  EXPECT_FALSE(au::SplitLine("press \"OK\"x", words, error));
}

TEST(AutomationScript, ParsesEveryCommandAndNamesTheBadLine) {
  const char* good =
      "# every command once\n"
      "wait Gallery\r\n"
      "wait-text \"Hello world\"\n"
      "wait-item 101 Item\n"
      "wait-gone About\n"
      "expect OK\n"
      "expect-not Error\n"
      "press OK\n"
      "press 6\n"
      "type \"abc def\"\n"
      "key Alt+F\n"
      "settext 12 \"x\"\n"
      "select 12 \"b.txt\"\n"
      "dblclick 12\n"
      "dblclick 12 b.txt\n"
      "check 13 on\n"
      "check 13 OFF\n"
      "click 10 20\n"
      "dblclick-at 10 20\n"
      "menu 0x65\n"
      "advance 1000\n"
      "snapshot out.png\n"
      "dump out.txt\n"
      "log \"step done\"\n";
  std::vector<au::Step> steps;
  int line = 0;
  std::string error;
  ASSERT_TRUE(au::ParseScript(good, steps, line, error)) << line << ": " << error;
  // Stops the test on a wrong count, since steps[22] is read below.
  ASSERT_EQ(steps.size(), 23u);
  EXPECT_EQ(steps[0].line, 2);
  EXPECT_EQ(steps[0].name, "wait");
  EXPECT_EQ(steps[2].args, (std::vector<std::string>{"101", "Item"}));
  // source keeps the line as written, quotes included.
  EXPECT_EQ(steps[22].source, "log \"step done\"");

  struct Bad {
    const char* script;
    int line;
    const char* reason;
  } bad[] = {
      {"wait A\nfrobnicate\n", 2, "unknown command"},
      {"press\n", 1, "takes 1 argument"},
      {"click 10\n", 1, "takes 2 arguments"},
      {"dblclick 1 a b\n", 1, "takes 1 or 2"},
      {"\n\nmenu file\n", 3, "not a number"},
      {"advance -5\n", 1, "not a number"},
      {"check 3 maybe\n", 1, "on or off"},
      {"key Hyper+X\n", 1, "unknown key"},
      {"key F13\n", 1, "unknown key"},
      {"log \"open\n", 1, "unterminated"},
  };
  for (const Bad& b : bad) {
    EXPECT_FALSE(au::ParseScript(b.script, steps, line, error)) << b.script;
    EXPECT_EQ(line, b.line) << b.script;
    EXPECT_NE(error.find(b.reason), std::string::npos) << b.script << " -> " << error;
  }
}

TEST(AutomationScript, KeyNames) {
  struct Case {
    const char* text;
    UINT vk;
    bool shift, ctrl, alt;
  } cases[] = {
      {"Enter", VK_RETURN, false, false, false},
      {"escape", VK_ESCAPE, false, false, false},
      {"f", 'F', false, false, false},
      {"Alt+F", 'F', false, false, true},
      {"Shift+Tab", VK_TAB, true, false, false},
      {"Ctrl+Shift+Home", VK_HOME, true, true, false},
      {"F1", VK_F1, false, false, false},
      {"F12", VK_F12, false, false, false},
      {"7", '7', false, false, false},
      {"PageDown", VK_NEXT, false, false, false},
      {"Backspace", VK_BACK, false, false, false},
  };
  for (const Case& c : cases) {
    // A new chord for each row, so no modifier can be left over from the row before.
    au::KeyChord k;
    ASSERT_TRUE(au::ParseKey(c.text, k)) << c.text;
    // A letter has the virtual key of its capital: "f" gives 'F' with shift off.
    EXPECT_EQ(k.vk, c.vk) << c.text;
    EXPECT_EQ(k.shift, c.shift) << c.text;
    EXPECT_EQ(k.ctrl, c.ctrl) << c.text;
    EXPECT_EQ(k.alt, c.alt) << c.text;
  }
  au::KeyChord k;
  // A modifier alone, an unknown modifier, two letters without a plus and a bare plus are all
  // refused; function keys start at F1.
  for (const char* badKey : {"", "F0", "Alt+", "Meta+A", "ab", "+"}) EXPECT_FALSE(au::ParseKey(badKey, k)) << badKey;
}

TEST(AutomationScript, MatchingIgnoresAmpersandAndCase) {
  EXPECT_TRUE(au::TextEquals("&Yes", "yes"));
  // A doubled ampersand in a caption stands for one real one, and a script writes just that one.
  EXPECT_TRUE(au::TextEquals("Save && Exit", "save & exit"));
  EXPECT_FALSE(au::TextEquals("&Yes", "Ye"));
  EXPECT_TRUE(au::TextContains("Copying file C:\\A.TXT", "a.txt"));
  // The bytes are code page 1252, where C9 and E9 are the capital and small form of one letter.
  EXPECT_TRUE(au::TextContains("\xC9t\xE9", "\xE9T\xC9"));  // accented letters fold too
  EXPECT_FALSE(au::TextContains("Cancel", "OK"));
}

TEST(DumpFormat, TreeFlagsItemsAndSortedScreenText) {
  w16::dump::Window main;
  main.className = "Main";
  main.text = "Gallery \"1\"";
  main.x = 10;
  main.y = 20;
  main.width = 300;
  main.height = 200;
  main.active = true;
  w16::dump::Window list;
  list.className = "LISTBOX";
  list.id = 12;
  list.x = 15;
  list.y = 45;
  list.width = 100;
  list.height = 50;
  list.isListBox = true;
  list.items = {"a.txt", "b\\c"};
  list.focus = true;
  w16::dump::Window box;
  box.className = "BUTTON";
  box.text = "&Check";
  box.id = 13;
  box.checked = true;
  box.disabled = true;
  box.hidden = true;
  // The vector takes copies, so both children must be filled in before this line.
  main.children = {list, box};
  // Runs are given as x, y, text but printed y first and sorted by y, then x: {5, 50} comes out as
  // "50 5", ahead of "50 30".
  std::vector<w16::dump::TextRun> runs = {{30, 50, "second"}, {5, 50, "first"}, {0, 60, "Line\rtwo"}};
  EXPECT_EQ(w16::dump::Format({main}, runs),
            "Main \"Gallery \\\"1\\\"\" id=0 10,20 300x200 active\n"
            "  LISTBOX \"\" id=12 15,45 100x50 focus items: \"a.txt\" \"b\\\\c\"\n"
            "  BUTTON \"&Check\" id=13 0,0 0x0 hidden disabled checked\n"
            "screen text:\n"
            "50 5 \"first\"\n"
            "50 30 \"second\"\n"
            "60 0 \"Line\\rtwo\"\n");
  // A window text in code page 1252 becomes UTF-8 in the dump: E9 turns into C3 A9.
  EXPECT_EQ(w16::dump::Quote("caf\xE9"), "\"caf\xC3\xA9\"");
}
