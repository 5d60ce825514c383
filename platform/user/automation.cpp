#include "user/automation.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "kernel/ansi.h"
#include "kernel/codepage.h"
#include "kernel/context.h"
#include "win16/user.h"

namespace w16::automation {

// ---------------------------------------------------------------------------
// Reading scripts

bool SplitLine(const std::string& line, std::vector<std::string>& words, std::string& error) {
  words.clear();
  size_t i = 0, n = line.size();
  while (i < n) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      ++i;
      continue;
    }
    if (c == '#') break;  // a comment runs to the end of the line
    std::string word;
    if (c == '"') {
      ++i;
      bool closed = false;
      while (i < n) {
        char d = line[i];
        if (d == '\\' && i + 1 < n && (line[i + 1] == '"' || line[i + 1] == '\\')) {
          word += line[i + 1];
          i += 2;
        } else if (d == '"') {
          ++i;
          closed = true;
          break;
        } else {
          word += d;
          ++i;
        }
      }
      if (!closed) {
        error = "unterminated quoted argument";
        return false;
      }
      if (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
        error = "a quoted argument must be followed by a blank";
        return false;
      }
    } else {
      while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '\n') word += line[i++];
    }
    words.push_back(word);
  }
  return true;
}

namespace {

enum Arg : char { kText = 't', kNumber = 'n', kOnOff = 'o', kKey = 'k' };

struct CommandSpec {
  const char* name;
  const char* args;  // one letter per argument; an upper-case letter is optional
};

const CommandSpec kCommands[] = {
    {"wait", "t"},         {"wait-text", "t"},  {"wait-item", "nt"},  {"wait-gone", "t"},
    {"expect", "t"},       {"expect-not", "t"}, {"press", "t"},       {"type", "t"},
    {"key", "k"},          {"settext", "nt"},   {"select", "nt"},     {"dblclick", "nT"},
    {"check", "no"},       {"click", "nn"},     {"dblclick-at", "nn"}, {"menu", "n"},
    {"advance", "n"},      {"snapshot", "t"},   {"dump", "t"},        {"log", "t"},
};

const CommandSpec* FindCommand(const std::string& name) {
  for (const CommandSpec& c : kCommands)
    if (name == c.name) return &c;
  return nullptr;
}

bool ParseNumber(const std::string& s, long& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(s.c_str(), &end, 0);
  if (*end || errno) return false;
  out = v;
  return true;
}

struct KeyName {
  const char* name;
  UINT vk;
};
const KeyName kKeyNames[] = {
    {"enter", VK_RETURN},   {"return", VK_RETURN}, {"escape", VK_ESCAPE}, {"esc", VK_ESCAPE},
    {"tab", VK_TAB},        {"space", VK_SPACE},   {"up", VK_UP},         {"down", VK_DOWN},
    {"left", VK_LEFT},      {"right", VK_RIGHT},   {"home", VK_HOME},     {"end", VK_END},
    {"pageup", VK_PRIOR},   {"pagedown", VK_NEXT}, {"insert", VK_INSERT}, {"delete", VK_DELETE},
    {"backspace", VK_BACK},
};

std::string Lower(const std::string& s) {
  std::string r = s;
  for (char& c : r) c = (char)std::tolower((unsigned char)c);
  return r;
}

}  // namespace

bool ParseKey(const std::string& text, KeyChord& out) {
  out = KeyChord{};
  std::string rest = text;
  for (;;) {
    size_t plus = rest.find('+');
    if (plus == std::string::npos || plus + 1 >= rest.size()) break;  // "+" alone is not a modifier
    std::string mod = Lower(rest.substr(0, plus));
    if (mod == "shift")
      out.shift = true;
    else if (mod == "ctrl" || mod == "control")
      out.ctrl = true;
    else if (mod == "alt")
      out.alt = true;
    else
      return false;
    rest = rest.substr(plus + 1);
  }
  if (rest.size() == 1 && std::isalnum((unsigned char)rest[0])) {
    out.vk = (UINT)std::toupper((unsigned char)rest[0]);
    return true;
  }
  std::string key = Lower(rest);
  for (const KeyName& k : kKeyNames)
    if (key == k.name) {
      out.vk = k.vk;
      return true;
    }
  if (key.size() >= 2 && key[0] == 'f') {
    long n = 0;
    if (ParseNumber(key.substr(1), n) && n >= 1 && n <= 12 && std::isdigit((unsigned char)key[1])) {
      out.vk = (UINT)(VK_F1 + n - 1);
      return true;
    }
  }
  return false;
}

bool ValidateStep(const Step& step, std::string& error) {
  const CommandSpec* spec = FindCommand(step.name);
  if (!spec) {
    error = "unknown command \"" + step.name + "\"";
    return false;
  }
  std::string kinds = spec->args;
  size_t required = 0;
  for (char k : kinds)
    if (std::islower((unsigned char)k)) ++required;
  if (step.args.size() < required || step.args.size() > kinds.size()) {
    error = step.name + " takes " + std::to_string(required) +
            (required == kinds.size() ? "" : " or " + std::to_string(kinds.size())) +
            (kinds.size() == 1 ? " argument" : " arguments") + ", not " + std::to_string(step.args.size());
    return false;
  }
  for (size_t i = 0; i < step.args.size(); ++i) {
    const std::string& a = step.args[i];
    char kind = (char)std::tolower((unsigned char)kinds[i]);
    long n = 0;
    std::string ansi;
    switch (kind) {
      case kNumber:
        if (!ParseNumber(a, n) || n < -32768 || n > 65535 || (step.name == "advance" && n < 0)) {
          error = "\"" + a + "\" is not a number that " + step.name + " takes";
          return false;
        }
        break;
      case kOnOff:
        if (Lower(a) != "on" && Lower(a) != "off") {
          error = "check wants on or off, not \"" + a + "\"";
          return false;
        }
        break;
      case kKey: {
        KeyChord k;
        if (!ParseKey(a, k)) {
          error = "unknown key \"" + a + "\"";
          return false;
        }
        break;
      }
      default:
        if (!Utf8ToAnsi(a, ansi) && !a.empty()) {
          error = "\"" + a + "\" holds a character the programs cannot show";
          return false;
        }
    }
  }
  return true;
}

bool ParseScript(const std::string& text, std::vector<Step>& steps, int& errorLine, std::string& error) {
  steps.clear();
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> words;
    if (!SplitLine(line, words, error)) {
      errorLine = lineNo;
      return false;
    }
    if (words.empty()) continue;
    Step s;
    s.line = lineNo;
    s.name = words[0];
    s.args.assign(words.begin() + 1, words.end());
    s.source = line;
    size_t start = s.source.find_first_not_of(" \t");
    if (start != std::string::npos) s.source.erase(0, start);
    if (!ValidateStep(s, error)) {
      errorLine = lineNo;
      return false;
    }
    steps.push_back(std::move(s));
  }
  return true;
}

// ---------------------------------------------------------------------------
// Matching

std::string NormaliseText(const std::string& ansi) {
  // Every "&" is dropped, on both sides of a comparison: "&Yes" matches
  // "yes", and "Save && Exit" matches "save & exit".
  std::string out;
  for (char c : ansi)
    if (c != '&') out += AnsiLowerChar(c);
  return out;
}

bool TextContains(const std::string& shownAnsi, const std::string& wantedAnsi) {
  return NormaliseText(shownAnsi).find(NormaliseText(wantedAnsi)) != std::string::npos;
}

bool TextEquals(const std::string& shownAnsi, const std::string& wantedAnsi) {
  return NormaliseText(shownAnsi) == NormaliseText(wantedAnsi);
}

// ---------------------------------------------------------------------------
// The log

void LogLine(const std::string& ansiText) {
  const std::string& path = Ctx().options().log;
  if (path.empty()) return;
  // Opened for each line, so that every line is on disk even if the program
  // ends abruptly.
  std::ofstream out(path, std::ios::app | std::ios::binary);
  out << AnsiToUtf8(ansiText) << '\n';
}

}  // namespace w16::automation
