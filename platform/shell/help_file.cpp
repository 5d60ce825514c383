// The help files' reader: the text format of topics, the caption a file
// gives the window, finding a topic by number or keyword, the line wrapper,
// and the layer's own topics on using help.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "base/ansi.h"
#include "help_internal.h"

namespace w16::help {

namespace {

// ---------------------------------------------------------------------------
// Reading help files

std::string TrimRight(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.pop_back();
  return s;
}

std::string TrimLeft(const std::string& s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  return s.substr(i);
}

bool IsBlank(const std::string& s) { return TrimLeft(s).empty(); }

// A tab counts as four blanks: the text is drawn in a proportional font,
// where tab stops would mean little.
std::string ExpandTabs(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '\t')
      out += "    ";
    else
      out += c;
  }
  return out;
}

// "@word" at the start of a line followed by a blank or the end: the rest
// of the line, else false.
bool Directive(const std::string& line, const char* word, std::string& rest) {
  size_t n = std::strlen(word);
  if (line.size() < n + 1 || line[0] != '@') return false;
  if (AnsiLowerText(line.substr(1, n)) != word) return false;
  if (line.size() > n + 1 && line[n + 1] != ' ' && line[n + 1] != '\t') return false;
  rest = TrimLeft(line.substr(n + 1));
  return true;
}

// "@topic N Title": the number and the title. A line that names no number
// is not a topic line and stays text.
bool TopicLine(const std::string& line, int& number, std::string& title) {
  std::string rest;
  if (!Directive(line, "topic", rest)) return false;
  size_t i = 0;
  while (i < rest.size() && std::isdigit((unsigned char)rest[i])) ++i;
  if (i == 0 || i > 9) return false;
  if (i < rest.size() && rest[i] != ' ' && rest[i] != '\t') return false;
  number = std::atoi(rest.substr(0, i).c_str());
  title = TrimRight(TrimLeft(rest.substr(i)));
  return true;
}

}  // namespace

bool Parse(const std::string& text, HelpFile& out) {
  out.title.clear();
  out.topics.clear();
  bool titleSeen = false;
  bool inParagraph = false;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = ExpandTabs(TrimRight(text.substr(pos, end - pos)));
    pos = end + 1;

    int number = 0;
    std::string title;
    if (TopicLine(line, number, title)) {
      Topic t;
      t.number = number;
      t.title = title.empty() ? "Topic " + std::to_string(number) : title;
      out.topics.push_back(std::move(t));
      inParagraph = false;
      continue;
    }
    if (out.topics.empty()) {
      // Before the first topic: the file's title, else comment.
      std::string rest;
      if (!titleSeen && Directive(line, "title", rest)) {
        out.title = TrimRight(rest);
        titleSeen = true;
      }
      continue;
    }
    Topic& t = out.topics.back();
    if (IsBlank(line)) {
      inParagraph = false;
      continue;
    }
    // "@@" stands for a text line's own "@".
    if (line.compare(0, 2, "@@") == 0) line.erase(0, 1);
    if (!inParagraph) {
      t.paragraphs.push_back({line});
      inParagraph = true;
    } else if (line[0] == ' ') {
      t.paragraphs.back().push_back(line);
    } else {
      t.paragraphs.back().back() += " " + line;
    }
  }
  return !out.topics.empty();
}

std::string CaptionOf(const HelpFile& file) {
  if (!file.title.empty()) {
    std::string lower = AnsiLowerText(file.title);
    if (lower.size() >= 4 && lower.compare(lower.size() - 4, 4, "help") == 0) return file.title;
    return file.title + " Help";
  }
  std::string name = file.path;
  size_t cut = name.find_last_of("\\:");
  if (cut != std::string::npos) name = name.substr(cut + 1);
  for (char& c : name) c = (char)std::toupper((unsigned char)c);
  return "Help - " + name;
}

int FindTopic(const HelpFile& file, long n) {
  for (size_t i = 0; i < file.topics.size(); ++i)
    if (file.topics[i].number == n) return (int)i;
  return -1;
}

int FindKeyword(const HelpFile& file, const std::string& keyword) {
  std::string key = AnsiLowerText(keyword);
  if (key.empty()) return -1;
  for (size_t i = 0; i < file.topics.size(); ++i)
    if (AnsiLowerText(file.topics[i].title).find(key) != std::string::npos) return (int)i;
  return -1;
}

std::vector<std::string> Wrap(const std::string& line, int width,
                              const std::function<int(const std::string&)>& measure) {
  size_t i = 0;
  while (i < line.size() && line[i] == ' ') ++i;
  std::string cur = line.substr(0, i);
  bool curHasWord = false;
  std::vector<std::string> out;
  while (i < line.size()) {
    size_t e = line.find(' ', i);
    if (e == std::string::npos) e = line.size();
    std::string word = line.substr(i, e - i);
    i = e;
    while (i < line.size() && line[i] == ' ') ++i;
    if (word.empty()) continue;

    std::string candidate = curHasWord ? cur + " " + word : cur + word;
    if (measure(candidate) <= width) {
      cur = std::move(candidate);
      curHasWord = true;
      continue;
    }
    if (curHasWord) {
      out.push_back(cur);
      cur.clear();
      if (measure(word) <= width) {
        cur = word;
        continue;
      }
    }
    // The word alone is too wide: break it where it reaches the edge (at
    // least one character on every line).
    std::string piece = cur;
    size_t base = piece.size();
    for (char c : word) {
      if (piece.size() > base && measure(piece + c) > width) {
        out.push_back(piece);
        piece.clear();
        base = 0;
      }
      piece += c;
    }
    cur = piece;
    curHasWord = true;
  }
  if (curHasWord || out.empty()) out.push_back(TrimRight(cur));
  return out;
}

// ---------------------------------------------------------------------------
// The built-in topics

namespace {

const char kHelpOnHelp[] =
    "@title How to Use Help\n"
    "@topic 1 Using the Help Window\n"
    "The help window shows one topic at a time: its title at the top and its text below.\n"
    "\n"
    "The buttons above the title take you through the help file:\n"
    "  Index shows the list of every topic in the file.\n"
    "  Back returns to the topic or list you saw before.\n"
    "\n"
    "Alt+I presses Index and Alt+B presses Back.\n"
    "@topic 2 Choosing a Topic from the Index\n"
    "Choose Index to see the titles of all the topics in the help file, in the order the "
    "file gives them.\n"
    "\n"
    "To read a topic, double-click its title, or select it with the arrow keys or by typing "
    "its first letter and press Enter.\n"
    "@topic 3 Going Back\n"
    "Choose Back to return to the topic or index you looked at before the one shown now. "
    "Each time you choose Back you go one step further back.\n"
    "\n"
    "When there is nothing to go back to, the Back button is grayed.\n"
    "@topic 4 Scrolling a Long Topic\n"
    "When a topic is longer than the window, a scroll bar appears beside its text.\n"
    "\n"
    "Click the arrows of the scroll bar to move a line at a time, or the bar itself to move a "
    "page at a time, or drag the box. From the keyboard, the Up and Down keys scroll by "
    "lines, Page Up and Page Down by pages, Home and End to the beginning and the end.\n"
    "\n"
    "Making the window wider or narrower wraps the text to the new width.\n"
    "@topic 5 Closing Help\n"
    "To close the help window, choose Close from its Control menu, or press Alt+F4 while it "
    "is active. The program you are using closes it too when it ends.\n";

}  // namespace

std::shared_ptr<const HelpFile> HelpOnHelp() {
  auto file = std::make_shared<HelpFile>();
  Parse(kHelpOnHelp, *file);
  return file;
}

}  // namespace w16::help
