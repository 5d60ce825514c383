// The help system's inner parts: the help-file reader, the line wrapper and
// the help window's control ids (for tests and automation scripts).
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "win16/types.h"

namespace w16::help {

// Child ids of the help window.
constexpr int kIndexButton = 101;  // "&Index"
constexpr int kBackButton = 102;   // "&Back"
constexpr int kTopicList = 103;    // the list box of the index view
constexpr int kTopicText = 104;    // the topic text, drawn and scrolled

// The class names of the help window and of its text view.
extern const char kWindowClass[];
extern const char kTextClass[];

struct Topic {
  int number = 0;
  std::string title;
  // Paragraphs of the text; each holds one or more lines that are wrapped
  // one by one (a text line that starts with a blank starts a new line).
  std::vector<std::vector<std::string>> paragraphs;
};

struct HelpFile {
  std::string path;   // the full DOS path; empty for the built-in topics
  std::string title;  // from "@title", may be empty
  std::vector<Topic> topics;
};

// Reads the text of a help file (ANSI). False when it holds no topic.
bool Parse(const std::string& text, HelpFile& out);

// "<title> Help" (the title alone when it ends in "Help"), else
// "Help - NAME.EXT" from the path.
std::string CaptionOf(const HelpFile& file);

// The position in file.topics of the first topic numbered n, or -1.
int FindTopic(const HelpFile& file, long n);
// The first topic whose title contains the keyword (case ignored), or -1.
int FindKeyword(const HelpFile& file, const std::string& keyword);

// The layer's own topics on using the help window.
std::shared_ptr<const HelpFile> HelpOnHelp();

// Breaks one line into lines no wider than width (as measure tells): at
// blanks, and inside a word only when the word alone is too wide. Leading
// blanks of the line stay as an indent of its first line.
std::vector<std::string> Wrap(const std::string& line, int width,
                              const std::function<int(const std::string&)>& measure);

// The help window of the current context, or 0.
HWND Window();

}  // namespace w16::help
