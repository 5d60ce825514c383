// The help-file reader, the caption rule, the topic look-ups and the line
// wrapper, without a window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/help_internal.h"

namespace {

using w16::help::HelpFile;

// One text exercises the line rules together. Before the first topic only the title line counts.
// Blank lines end a paragraph however many there are, plain lines are joined with a space, and an
// indented line starts a line of its own. CR LF and LF both end a line, and the last line needs
// neither.
TEST(HelpFileParse, TopicsTitleAndParagraphs) {
  const std::string text =
      "; comment lines before the first topic are skipped\r\n"
      "@title Sample\r\n"
      "@topic 7 First Topic\r\n"
      "\r\n"
      "One line\r\n"
      "joined to the next.\r\n"
      "\r\n"
      "\r\n"
      "Second paragraph.\r\n"
      "  an indented line\r\n"
      "\tand a tabbed one\r\n"
      "@@topic is text here\r\n"
      "@topic x not a topic line\r\n"
      "@TOPIC 12\n"
      "Last.";
  HelpFile f;
  ASSERT_TRUE(w16::help::Parse(text, f));
  EXPECT_EQ(f.title, "Sample");
  ASSERT_EQ(f.topics.size(), 2u);
  EXPECT_EQ(f.topics[0].number, 7);
  EXPECT_EQ(f.topics[0].title, "First Topic");
  using Para = std::vector<std::string>;
  ASSERT_EQ(f.topics[0].paragraphs.size(), 2u);
  EXPECT_EQ(f.topics[0].paragraphs[0], Para{"One line joined to the next."});
  // The tab becomes four spaces. The doubled @ yields a single one, and a topic line without a
  // number is kept as text; both are joined to the indented line before them.
  EXPECT_EQ(f.topics[0].paragraphs[1], (Para{"Second paragraph.", "  an indented line",
                                             "    and a tabbed one @topic is text here @topic x not a "
                                             "topic line"}));
  EXPECT_EQ(f.topics[1].number, 12);
  // A topic without a title is named after its number; the directive itself is matched in any
  // case.
  EXPECT_EQ(f.topics[1].title, "Topic 12");
  EXPECT_EQ(f.topics[1].paragraphs, std::vector<Para>{Para{"Last."}});
}

TEST(HelpFileParse, TitleOnlyBeforeTopicsAndNoTopicIsNoFile) {
  HelpFile f;
  EXPECT_FALSE(w16::help::Parse("@title Only a title\nsome words\n", f));
  EXPECT_FALSE(w16::help::Parse("", f));
  ASSERT_TRUE(w16::help::Parse("@topic 1 A\n@title Late\ntext\n", f));
  // The same HelpFile went through a failed parse with a title in it, so this also shows that
  // nothing of the earlier text is left over.
  EXPECT_EQ(f.title, "");
  ASSERT_EQ(f.topics.size(), 1u);
  ASSERT_EQ(f.topics[0].paragraphs.size(), 1u);
  EXPECT_EQ(f.topics[0].paragraphs[0][0], "@title Late text");
}

// A title gets " Help" added, but "How to Use Help", given with no path, stays as it is. Without a
// title the caption uses the file name in capitals, cut after the last backslash or the drive
// colon.
TEST(HelpFileCaption, TitleOrFileName) {
  struct Case {
    const char* title;
    const char* path;
    const char* caption;
  } cases[] = {
      {"Tavrin", "C:\\APP\\TAVRIN.HLP", "Tavrin Help"},
      {"How to Use Help", "", "How to Use Help"},
      {"", "C:\\APP\\TAVRIN.HLP", "Help - TAVRIN.HLP"},
      {"", "a:setup.hlp", "Help - SETUP.HLP"},
  };
  for (const Case& c : cases) {
    HelpFile f;
    f.title = c.title;
    f.path = c.path;
    EXPECT_EQ(w16::help::CaptionOf(f), c.caption) << c.title << " " << c.path;
  }
}

// Both look-ups return a position in topics, not a topic number, and -1 for no match. The first
// topic wins, for a repeated number as for a word found in several titles. Keywords match in any
// case, and an empty one matches nothing.
TEST(HelpFileLookup, NumbersAndKeywords) {
  HelpFile f;
  ASSERT_TRUE(w16::help::Parse("@topic 5 Opening Files\n@topic 9 Saving Files\n@topic 5 Duplicate\n", f));
  EXPECT_EQ(w16::help::FindTopic(f, 5), 0);
  EXPECT_EQ(w16::help::FindTopic(f, 9), 1);
  EXPECT_EQ(w16::help::FindTopic(f, 6), -1);
  EXPECT_EQ(w16::help::FindKeyword(f, "saving"), 1);
  EXPECT_EQ(w16::help::FindKeyword(f, "FILES"), 0);
  EXPECT_EQ(w16::help::FindKeyword(f, "printing"), -1);
  EXPECT_EQ(w16::help::FindKeyword(f, ""), -1);
}

TEST(HelpFileLookup, HelpOnHelpHasNumberedTopics) {
  auto f = w16::help::HelpOnHelp();
  ASSERT_TRUE(f);
  ASSERT_GE(f->topics.size(), 3u);
  EXPECT_EQ(w16::help::CaptionOf(*f), "How to Use Help");
  for (size_t i = 0; i < f->topics.size(); ++i) {
    // The built-in topics are numbered 1, 2, 3 and so on in their order, so number i + 1 sits at
    // position i.
    EXPECT_EQ(w16::help::FindTopic(*f, (long)i + 1), (int)i);
    EXPECT_FALSE(f->topics[i].paragraphs.empty()) << f->topics[i].title;
  }
}

TEST(HelpWrap, BreaksAtBlanksAndInsideLongWords) {
  // Counts each character as one unit, so the widths in the table are numbers of characters.
  auto chars = [](const std::string& s) { return (int)s.size(); };
  using Lines = std::vector<std::string>;
  struct Case {
    const char* line;
    int width;
    Lines want;
  } cases[] = {
      {"the quick brown fox", 10, {"the quick", "brown fox"}},
      {"the quick brown fox", 100, {"the quick brown fox"}},
      {"abcdefghijklm", 5, {"abcde", "fghij", "klm"}},
      {"ab abcdefghijkl x", 5, {"ab", "abcde", "fghij", "kl x"}},
      {"  ab cd", 5, {"  ab", "cd"}},
      {"a   b", 10, {"a b"}},
      {"", 10, {""}},
      {"wide", 0, {"w", "i", "d", "e"}},
  };
  // In "ab abcdefghijkl x" at 5, the long word starts on a new line, is cut into abcde and fghij,
  // and its rest kl still takes the x. Leading blanks are kept while inner runs shrink to one. An
  // empty line gives one empty line, and width 0 still places one character per line.
  for (const Case& c : cases) {
    Lines got = w16::help::Wrap(c.line, c.width, chars);
    EXPECT_EQ(got, c.want) << '"' << c.line << "\" at " << c.width;
  }
}

}  // namespace
