// The console's texts: message-box prompts and the answers they take, the
// letters and prompt of a dialog's buttons, the lines of a dialog's texts,
// the pages of a scrolled view joined into one, and progress lines.
#include "console.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string_view>

#include "base/ansi.h"
#include "base/codepage.h"
#include "base/profile_text.h"

namespace w16 {

namespace console {

std::string Answered(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  return std::string(profile::TrimBlanks(line));
}

std::string ButtonLabel(int id) { return WithoutPrefixes(user::BoxButtonLabel(id)); }

std::string ButtonPrompt(unsigned style) {
  user::BoxButtons b = user::BoxButtonsOf(style);
  std::string out;
  for (int i = 0; i < b.count; ++i) {
    std::string label = ButtonLabel(b.ids[i]);
    if (i) out += ' ';
    out += "[" + label.substr(0, 1) + "]" + label.substr(1);
  }
  return out;
}

int ButtonForAnswer(unsigned style, const std::string& answer) {
  std::string a = AnsiLowerText(Answered(answer));
  if (a.empty()) return user::DefaultBoxButton(style);
  user::BoxButtons b = user::BoxButtonsOf(style);
  for (int i = 0; i < b.count; ++i) {
    std::string label = AnsiLowerText(ButtonLabel(b.ids[i]));
    if (a == label || a == label.substr(0, 1)) return b.ids[i];
  }
  return 0;
}

namespace {

bool Answerable(char c) { return std::isalnum((unsigned char)c) != 0; }

}  // namespace

std::vector<char> DialogLetters(const std::vector<std::string>& labels) {
  std::vector<char> letters(labels.size(), 0);
  std::string taken;
  auto free = [&](char c) { return Answerable(c) && taken.find(c) == std::string::npos; };
  // Mnemonics first, so that a label without one does not take the letter
  // another button is known by.
  for (size_t i = 0; i < labels.size(); ++i) {
    char m = MnemonicOf(labels[i]);
    if (m && free(m)) {
      letters[i] = m;
      taken += m;
    }
  }
  for (size_t i = 0; i < labels.size(); ++i) {
    if (letters[i]) continue;
    for (char c : WithoutPrefixes(labels[i])) {
      char u = (char)std::toupper((unsigned char)c);
      if (free(u)) {
        letters[i] = u;
        break;
      }
    }
    for (char d = '1'; !letters[i] && d <= '9'; ++d)
      if (free(d)) letters[i] = d;
    if (letters[i]) taken += letters[i];
  }
  return letters;
}

std::string DialogPrompt(const std::vector<std::string>& labels, const std::vector<char>& letters) {
  std::string out;
  for (size_t i = 0; i < labels.size(); ++i) {
    std::string shown = WithoutPrefixes(labels[i]);
    char letter = i < letters.size() ? letters[i] : 0;
    if (i) out += ' ';
    if (!letter) {
      out += shown;
      continue;
    }
    // The mnemonic's own place when it is the letter, else the first place
    // the letter appears.
    size_t at = std::string::npos, mnemonicAt = 0;
    if (MnemonicOf(labels[i], &mnemonicAt) == letter) at = mnemonicAt;
    if (at == std::string::npos)
      for (size_t j = 0; j < shown.size() && at == std::string::npos; ++j)
        if (std::toupper((unsigned char)shown[j]) == letter) at = j;
    if (at == std::string::npos)
      out += std::string("[") + letter + "] " + shown;
    else
      out += shown.substr(0, at) + "[" + shown.substr(at, 1) + "]" + shown.substr(at + 1);
  }
  return out;
}

int DialogButtonForAnswer(const std::vector<std::string>& labels, const std::vector<char>& letters,
                          const std::string& answer) {
  std::string a = AnsiLowerText(Answered(answer));
  if (a.empty()) return -1;
  for (size_t i = 0; i < labels.size(); ++i) {
    char letter = i < letters.size() ? letters[i] : 0;
    if ((a.size() == 1 && letter && AnsiUpperChar(a[0]) == letter) || a == AnsiLowerText(WithoutPrefixes(labels[i])))
      return (int)i;
  }
  return -1;
}

std::vector<std::string> ScreenLines(const std::vector<gdi::TextRun>& runs, const std::vector<HWND>& windows,
                                     const RECT& area, int charWidth) {
  std::vector<const gdi::TextRun*> mine;
  for (const gdi::TextRun& r : runs)
    if (std::find(windows.begin(), windows.end(), r.hwnd) != windows.end() && !r.text.empty() && r.x >= area.left &&
        r.x < area.right && r.y >= area.top && r.y < area.bottom)
      mine.push_back(&r);
  int left = area.left;
  std::stable_sort(mine.begin(), mine.end(), [](const gdi::TextRun* a, const gdi::TextRun* b) {
    return a->y != b->y ? a->y < b->y : a->x < b->x;
  });
  if (charWidth < 1) charWidth = 1;
  // Lines in ANSI first, as columns are counted in characters of the
  // programs' code page.
  std::vector<std::string> lines;
  for (size_t i = 0; i < mine.size();) {
    std::string line;
    int y = mine[i]->y;
    for (; i < mine.size() && mine[i]->y == y; ++i) {
      int column = std::max(0, (mine[i]->x - left) / charWidth);
      if (!line.empty()) line += ' ';
      if ((int)line.size() < column) line.append((size_t)column - line.size(), ' ');
      line += mine[i]->text;
    }
    lines.push_back(line);
  }
  size_t indent = std::string::npos;
  for (const std::string& l : lines) indent = std::min(indent, l.find_first_not_of(' '));
  for (std::string& l : lines) {
    if (indent != std::string::npos) l.erase(0, std::min(indent, l.size()));
    while (!l.empty() && l.back() == ' ') l.pop_back();
    l = AnsiToUtf8(l);
  }
  return lines;
}

std::vector<gdi::TextRun> MergePages(const std::vector<std::vector<gdi::TextRun>>& pages, int pageHeight) {
  std::vector<gdi::TextRun> merged;
  int offset = 0, bottom = -1;  // the page's place; the lowest y taken
  const std::vector<gdi::TextRun>* before = nullptr;
  for (const std::vector<gdi::TextRun>& page : pages) {
    if (before) {
      // Votes for each shift that moves a run of the page before onto an
      // equal run of this one.
      std::map<int, int> votes;
      for (const gdi::TextRun& a : *before)
        for (const gdi::TextRun& b : page)
          if (a.y > b.y && a.x == b.x && a.text == b.text) ++votes[a.y - b.y];
      // A shift holds only when the two pages agree wherever they overlap
      // (equal texts repeat on many rows, so votes alone mislead); a row
      // cut by the bottom edge of the page before may not have been drawn.
      int cell = 0;
      for (const gdi::TextRun& r : page) cell = std::max(cell, (int)(r.rect.bottom - r.rect.top));
      auto agrees = [&](int s) {
        auto has = [](const std::vector<gdi::TextRun>& in, int y, const gdi::TextRun& r) {
          for (const gdi::TextRun& o : in)
            if (o.y == y && o.x == r.x && o.text == r.text) return true;
          return false;
        };
        for (const gdi::TextRun& b : page)
          if (b.y + s + cell <= pageHeight && !has(*before, b.y + s, b)) return false;
        for (const gdi::TextRun& a : *before)
          if (a.y >= s && !has(page, a.y - s, a)) return false;
        return true;
      };
      int shift = pageHeight, best = 0;
      for (auto [s, n] : votes)
        if (n > best && agrees(s)) {
          best = n;
          shift = s;
        }
      offset += shift;
    }
    int lowest = bottom;
    for (const gdi::TextRun& r : page) {
      if (r.y + offset <= bottom) continue;  // shown by a page before
      gdi::TextRun t = r;
      t.y += offset;
      lowest = std::max(lowest, t.y);
      merged.push_back(t);
    }
    bottom = lowest;
    before = &page;
  }
  return merged;
}

}  // namespace console

namespace console {

bool IsPercentage(const std::string& value) {
  return value.size() >= 2 && value.back() == '%' && value.find_first_not_of("0123456789") == value.size() - 1;
}

std::string ProgressText(const std::vector<Field>& fields, bool withPercentages) {
  // A value of dots and separators only ("..\") names no place.
  auto shown = [&](const Field& f) {
    return f.value.find_first_not_of(".\\/ ") != std::string::npos && (withPercentages || !IsPercentage(f.value));
  };
  // A field under its label makes a form of the dialog: a line for each
  // label and each value, rather than a line that runs them together.
  bool form = std::any_of(fields.begin(), fields.end(), [&](const Field& f) { return f.below && shown(f); });
  // A sentence that ends with a full stop is followed as prose is, not
  // as an item of a list ("... drive ..., Size: 12" keeps its comma).
  auto sentence = [](const std::string& t) { return t.size() >= 2 && t.back() == '.' && t[t.size() - 2] != '.'; };
  std::string text;
  for (const Field& f : fields) {
    if (!shown(f)) continue;
    if (!text.empty()) text += form ? "\n" : sentence(text) ? " " : ", ";
    if (!f.label.empty()) text += f.label + (f.below ? "\n" : " ");
    text += f.value;
  }
  return text;
}

}  // namespace console

}  // namespace w16
