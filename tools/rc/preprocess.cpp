// The preprocessor: files, comments, #include, #define and the conditional
// lines, producing one token stream for the parser.
#include <sys/stat.h>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "base/ansi.h"
#include "base/codepage.h"
#include "rc.h"

namespace rc {
namespace {

bool ReadFile(const std::string& path, std::string& out) {
  struct stat st;
  // Accepts regular files only, so a directory of that name is refused here. On this failure `out`
  // is left unchanged.
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

// "a/b.rc" gives "a" and "b.rc" gives ".". For "/b.rc" the result is empty, which still works in
// Resolve because it appends "/" and the name.
std::string DirOf(const std::string& path) {
  size_t s = path.find_last_of('/');
  return s == std::string::npos ? "." : path.substr(0, s);
}

// Decides which files are read for their directives alone; their other lines never reach the
// parser. A dot in a directory name does not count: "inc.h/app" is no header.
bool IsHeader(const std::string& path) {
  size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return false;
  std::string ext = w16::AnsiLowerText(path.substr(dot));
  return ext == ".h" || ext == ".c" || ext == ".hpp" || ext == ".hh";
}

std::string Canonical(const std::string& path) {
  char buf[PATH_MAX];
  return realpath(path.c_str(), buf) ? std::string(buf) : path;
}

// Replaces comments by a blank, keeping line breaks and the contents of
// string and character literals.
std::string StripComments(const std::string& s) {
  // A small state machine over the characters. Each comment leaves one blank behind, so that the
  // words on either side of it do not join.
  std::string out;
  out.reserve(s.size());
  enum { Normal, InString, InChar, Line, Block } st = Normal;
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    char n = i + 1 < s.size() ? s[i + 1] : 0;
    switch (st) {
      case Normal:
        if (c == '/' && n == '/')
          st = Line, ++i, out += ' ';
        else if (c == '/' && n == '*')
          st = Block, ++i, out += ' ';
        else {
          if (c == '"')
            st = InString;
          else if (c == '\'')
            st = InChar;
          out += c;
        }
        break;
      case InString:
      case InChar:
        out += c;
        // Copies an escaped character along with its backslash, so that \" does not end the
        // string. A line break does end a literal, which keeps a lone apostrophe from hiding
        // comments on later lines.
        if (c == '\\' && n && n != '\n')
          out += n, ++i;
        else if ((st == InString && c == '"') || (st == InChar && c == '\'') || c == '\n')
          st = Normal;
        break;
      case Line:
        if (c == '\n') st = Normal, out += c;
        break;
      case Block:
        // Line breaks inside a block comment are kept, or the line numbers of everything below
        // would be wrong.
        if (c == '*' && n == '/')
          st = Normal, ++i;
        else if (c == '\n')
          out += c;
        break;
    }
  }
  return out;
}

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace((unsigned char)s[b])) ++b;
  while (e > b && std::isspace((unsigned char)s[e - 1])) --e;
  return s.substr(b, e - b);
}

// For text that is valid UTF-8: the line of the first character code page
// 1252 cannot hold. 0 when the text is not valid UTF-8 (then it is taken as
// code page 1252 bytes) or when every character fits.
int FirstUnrepresentableLine(const std::string& s) {
  int line = 1, firstBad = 0;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = (unsigned char)s[i];
    if (c == '\n') ++line;
    if (c < 0x80) {
      ++i;
      continue;
    }
    // n is the number of bytes that follow the lead byte. Bytes that cannot start a character give
    // -1, and the text is then not UTF-8.
    int n = c >= 0xF8 ? -1 : c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC2 ? 1 : -1;
    if (n < 0 || i + n >= s.size()) return 0;
    // Keeps the data bits of the lead byte: for C3 A9, n is 1 and the mask 0x1F leaves 3, and the
    // next byte then makes it 0xE9.
    unsigned cp = c & (0x3F >> n);
    for (int k = 1; k <= n; ++k) {
      unsigned char d = (unsigned char)s[i + k];
      if ((d & 0xC0) != 0x80) return 0;
      cp = cp << 6 | (d & 0x3F);
    }
    // Reading goes on after the first misfit, because a malformed byte further down would still
    // make the whole text code page 1252.
    if (!firstBad && w16::UnicodeToAnsi(cp) < 0) firstBad = line;
    i += n + 1;
  }
  return firstBad;
}

}  // namespace

void Preprocessor::Define(const std::string& name, const std::string& value) {
  // The body is stored without replacing the names in it; Expand does that at each use. Defining a
  // name again replaces its body.
  macros_[name].body = Tokenize(value, "<command line>", 0);
}

std::string Preprocessor::Resolve(const std::string& name, const std::string& fromFile, bool angle) const {
  struct stat st;
  // An absolute path is taken as it is or not at all, without a search.
  if (!name.empty() && name[0] == '/') return stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? name : "";
  std::vector<std::string> dirs;
  // The quoted form looks beside the including file first; the angle form uses the include path
  // only.
  if (!angle && !fromFile.empty()) dirs.push_back(DirOf(fromFile));
  dirs.insert(dirs.end(), includeDirs_.begin(), includeDirs_.end());
  // Scripts written for DOS use backslashes in paths.
  std::string rel = name;
  for (char& c : rel)
    if (c == '\\') c = '/';
  for (const std::string& d : dirs) {
    std::string p = d + "/" + rel;
    if (stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return p;
  }
  return "";
}

void Preprocessor::Run(const std::string& path) {
  ProcessFile(path, nullptr);
  // The parser depends on this closing End token. It takes the position of the last real token, so
  // that a missing END is reported where the text stops.
  Token end;
  end.kind = Tok::End;
  end.file = path;
  end.line = out_.empty() ? 1 : out_.back().line;
  if (!out_.empty()) end.file = out_.back().file;
  out_.push_back(end);
}

// `from` is the place of the #include, for error messages. It is null only for the script itself,
// which is opened at depth 0 and so cannot reach the depth error that uses it.
void Preprocessor::ProcessFile(const std::string& path, const Token* from) {
  if (depth_ > 32) throw Error(from->file, from->line, "#include nested too deeply");
  std::string raw;
  if (!ReadFile(path, raw)) {
    if (from) throw Error(from->file, from->line, "cannot open '" + path + "'");
    throw Error(path, 0, "cannot open the script");
  }
  std::string canonical = Canonical(path);
  // Comes after the file is read but before it is recorded, so a skipped repeat adds nothing to
  // files_.
  if (onceFiles_.count(canonical)) return;
  files_.push_back(path);
  // Scripts are UTF-8 when they are valid UTF-8 (and representable in
  // code page 1252); anything else is taken as code page 1252 already.
  std::string text;
  // The conversion fails for malformed UTF-8 and for characters without a code page 1252 byte
  // alike. The second look tells these apart, since only the latter is an error.
  if (!w16::Utf8ToAnsi(raw, text)) {
    int bad = FirstUnrepresentableLine(raw);
    if (bad > 0) throw Error(path, bad, "character not in code page 1252");
    text = raw;
  }
  text = StripComments(text);
  bool header = IsHeader(path);

  ++depth_;
  // Belongs to this one file, so a conditional cannot start in one file and end in another.
  std::vector<Cond> conds;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    // Joined lines are reported under the number of their first line.
    int first = ++lineNo;
    // Backslash-newline continues a line.
    while (!line.empty() && line.back() == '\\') {
      line.pop_back();
      std::string next;
      if (!std::getline(in, next)) break;
      ++lineNo;
      line += next;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string t = Trim(line);
    if (!t.empty() && t[0] == '#') {
      Directive(Trim(t.substr(1)), path, first, header, conds);
      continue;
    }
    // Lines in a skipped branch are never tokenized, so they may contain anything.
    if (header || !Active(conds) || t.empty()) continue;
    std::set<std::string> active;
    std::vector<Token> expanded;
    // Uses the macros as they stand at this point, so a #define affects only the lines after it.
    Expand(Tokenize(line, path, first), expanded, active);
    out_.insert(out_.end(), std::make_move_iterator(expanded.begin()), std::make_move_iterator(expanded.end()));
  }
  --depth_;
  if (!conds.empty()) throw Error(path, conds.back().line, "#if without #endif");
}

// Replaces names recursively. `active` holds the macros being replaced right now, and a name found
// in it is passed through as it is: with A defined as A + 1, the inner A stays and the recursion
// ends.
void Preprocessor::Expand(const std::vector<Token>& in, std::vector<Token>& out, std::set<std::string>& active) {
  for (const Token& t : in) {
    auto it = t.kind == Tok::Ident ? macros_.find(t.text) : macros_.end();
    if (it == macros_.end() || active.count(t.text)) {
      // Applies only inside a macro, so a long line of plain data is not limited. It stops
      // definitions that each use the one before twice: 17 such steps would make 131072 tokens.
      if (!active.empty() && out.size() >= kMaxExpansion)
        throw Error(t.file, t.line, "macro expansion too large (over 65536 tokens)");
      out.push_back(t);
      continue;
    }
    if (active.size() >= kMaxMacroDepth) throw Error(t.file, t.line, "macros nested too deeply (at most 256 levels)");
    std::vector<Token> body = it->second.body;
    // The copied tokens take the position of the use, so errors point there and not at the
    // #define.
    for (Token& b : body) b.file = t.file, b.line = t.line;
    active.insert(t.text);
    Expand(body, out, active);
    active.erase(t.text);
  }
}

int64_t Preprocessor::EvalCondition(const std::string& text, const std::string& file, int line) {
  std::vector<Token> raw = Tokenize(text, file, line), replaced;
  for (size_t i = 0; i < raw.size(); ++i) {
    // Handled before Expand, which would otherwise replace the very name being asked about by its
    // value.
    if (raw[i].kind == Tok::Ident && raw[i].text == "defined") {
      bool paren = i + 1 < raw.size() && raw[i + 1].text == "(";
      size_t n = i + (paren ? 2 : 1);
      if (n >= raw.size() || raw[n].kind != Tok::Ident) throw Error(file, line, "bad 'defined' in #if");
      // Copying the token keeps its file and line for the number that takes its place.
      Token v = raw[i];
      v.kind = Tok::Number;
      v.value = macros_.count(raw[n].text) ? 1 : 0;
      replaced.push_back(v);
      i = n;
      if (paren) {
        if (i + 1 >= raw.size() || raw[i + 1].text != ")") throw Error(file, line, "bad 'defined' in #if");
        ++i;
      }
      continue;
    }
    replaced.push_back(raw[i]);
  }
  std::vector<Token> toks;
  std::set<std::string> active;
  Expand(replaced, toks, active);
  if (toks.empty()) throw Error(file, line, "#if without a condition");
  size_t pos = 0;
  // As in C, a name that is not defined counts as 0 (the classic
  // constants count as defined, as if windows.h had been read).
  int64_t v = EvalExpr(toks, pos, [](const Token& k) -> int64_t {
    int64_t c;
    return LookupConstant(k.text, c) ? c : 0;
  });
  // Tokens left over mean that the expression ended early, as in "1 2".
  if (pos != toks.size()) throw Error(file, line, "bad #if expression");
  return v;
}

void Preprocessor::Directive(const std::string& text, const std::string& file, int line, bool header,
                             std::vector<Cond>& conds) {
  size_t n = 0;
  while (n < text.size() && (std::isalnum((unsigned char)text[n]) || text[n] == '_')) ++n;
  std::string name = text.substr(0, n);
  std::string rest = Trim(text.substr(n));
  // Conditional lines are handled even in skipped text, because their nesting has to be followed.
  // All other directives count only when this is true.
  bool active = Active(conds);

  auto firstIdent = [&](const char* what) {
    size_t e = 0;
    while (e < rest.size() && (std::isalnum((unsigned char)rest[e]) || rest[e] == '_')) ++e;
    if (e == 0) throw Error(file, line, std::string("#") + what + " needs a name");
    return rest.substr(0, e);
  };

  if (name == "ifdef" || name == "ifndef") {
    // In skipped text the name is not even looked at, so a missing one is no error there.
    bool v = active && (macros_.count(firstIdent(name.c_str())) != 0) == (name == "ifdef");
    // Pushed for skipped blocks too, so that each #endif closes its own #if.
    conds.push_back({active, v, v, false, line});
    return;
  }
  if (name == "if") {
    bool v = false;
    if (active) {
      try {
        // If a header's condition cannot be evaluated, v stays false and a later #else branch is
        // used.
        v = EvalCondition(rest, file, line) != 0;
      } catch (const Error&) {
        if (!header) throw;  // headers may test what only a C compiler knows
      }
    }
    conds.push_back({active, v, v, false, line});
    return;
  }
  if (name == "elif" || name == "else" || name == "endif") {
    if (conds.empty()) throw Error(file, line, "#" + name + " without #if");
    Cond& c = conds.back();
    if (name == "endif") {
      conds.pop_back();
      return;
    }
    if (c.seenElse) throw Error(file, line, "#" + name + " after #else");
    if (name == "else") {
      c.seenElse = true;
      // Active only if the surrounding text is and no earlier branch was taken.
      c.active = c.parentActive && !c.taken;
      c.taken = true;
      return;
    }
    bool v = false;
    // Once a branch has been taken, later conditions are not evaluated, so an error in them does
    // not matter.
    if (c.parentActive && !c.taken) {
      try {
        v = EvalCondition(rest, file, line) != 0;
      } catch (const Error&) {
        if (!header) throw;
      }
    }
    c.active = v;
    c.taken = c.taken || v;
    return;
  }
  if (!active) return;

  if (name == "define") {
    std::string macro = firstIdent("define");
    std::string body = rest.substr(macro.size());
    // Only a parenthesis directly after the name makes a function-like macro. In "#define A (1)"
    // the body starts with a blank, so A is kept.
    if (!body.empty() && body[0] == '(') return;  // function-like macros are of no use here
    try {
      macros_[macro].body = Tokenize(body, file, line);
    } catch (const Error&) {
      if (!header) throw;
      // Also drops an earlier body of that name, so an outdated value is not used by mistake.
      macros_.erase(macro);
    }
    return;
  }
  if (name == "undef") {
    macros_.erase(firstIdent("undef"));
    return;
  }
  if (name == "include") {
    if (rest.size() < 2 || !((rest[0] == '"' && rest.find('"', 1) != std::string::npos) ||
                             (rest[0] == '<' && rest.find('>', 1) != std::string::npos)))
      throw Error(file, line, "#include expects \"FILE\" or <FILE>");
    bool angle = rest[0] == '<';
    // Takes what stands between the delimiters and ignores the rest of the line.
    std::string inc = rest.substr(1, rest.find(angle ? '>' : '"', 1) - 1);
    std::string found = Resolve(inc, file, angle);
    // System headers that are not on the include path (windows.h and the
    // like) are skipped: the compiler knows the classic constants itself.
    if (found.empty() && angle) return;
    // A header's own includes matter only for the names they define; a name
    // that is missing because of them is reported where it is used.
    if (found.empty() && header) return;
    Token from;
    from.file = file;
    from.line = line;
    if (found.empty()) throw Error(file, line, "cannot open include file '" + inc + "'");
    ProcessFile(found, &from);
    return;
  }
  if (name == "pragma") {
    // Takes effect from the next #include of this file; the current reading goes on.
    if (Trim(rest) == "once") onceFiles_.insert(Canonical(file));
    return;
  }
  if (name == "error") throw Error(file, line, "#error " + rest);
  if (name.empty() || header) return;  // a lone '#', or C-only lines in headers
  throw Error(file, line, "unknown preprocessor line '#" + name + "'");
}

}  // namespace rc
