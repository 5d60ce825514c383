// w16rc: the resource compiler. Reads a classic resource script (with the
// headers it includes and the XPM pictures it names) and writes a C++ source
// file holding the compiled resources for the platform layer.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace rc {

// Any error stops the compiler; it prints "FILE(LINE): error: REASON".
struct Error : std::runtime_error {
  Error(std::string f, int l, const std::string& reason) : std::runtime_error(reason), file(std::move(f)), line(l) {}
  std::string file;
  int line;
};

enum class Tok { Ident, Number, String, Punct, End };

struct Token {
  Tok kind = Tok::End;
  std::string text;     // identifier name, punctuator, or decoded string bytes
  int64_t value = 0;    // numbers
  bool isLong = false;  // number written with an L suffix
  std::string file;
  int line = 0;
};

// Splits one line of source (comments already removed) into tokens.
// Strings are decoded (escapes, "" for a quote) into ANSI bytes.
std::vector<Token> Tokenize(const std::string& line, const std::string& file, int lineNo);

// The value of a classic constant (WS_*, BS_*, VK_*, IDOK, ...), if known.
bool LookupConstant(const std::string& name, int64_t& value);

// Reads the script and everything it includes into one token stream,
// handling #include, #define, #undef, #if/#ifdef/#ifndef/#elif/#else/#endif
// and #pragma once. Lines of included .h and .c files other than
// preprocessor lines are skipped.
class Preprocessor {
 public:
  explicit Preprocessor(std::vector<std::string> includeDirs) : includeDirs_(std::move(includeDirs)) {}
  void Define(const std::string& name, const std::string& value);
  void Run(const std::string& path);
  const std::vector<Token>& tokens() const { return out_; }
  // Every file read, the script first.
  const std::vector<std::string>& files() const { return files_; }
  std::string Resolve(const std::string& name, const std::string& fromFile, bool angle) const;

 private:
  struct Macro {
    std::vector<Token> body;
  };
  struct Cond {
    bool parentActive, active, taken, seenElse;
    int line;
  };
  void ProcessFile(const std::string& path, const Token* from);
  void Directive(const std::string& text, const std::string& file, int line, bool header, std::vector<Cond>& conds);
  // Replaces macros in `in` (not those in `active`, which are being
  // expanded), appending to `out`. Macros may make a line at most
  // kMaxExpansion tokens long, through at most kMaxMacroDepth nested macros;
  // beyond that it is an error, not a machine out of memory or stack.
  static constexpr size_t kMaxExpansion = 1 << 16;
  static constexpr size_t kMaxMacroDepth = 256;
  void Expand(const std::vector<Token>& in, std::vector<Token>& out, std::set<std::string>& active);
  bool Active(const std::vector<Cond>& conds) const { return conds.empty() || conds.back().active; }
  int64_t EvalCondition(const std::string& text, const std::string& file, int line);

  std::vector<std::string> includeDirs_;
  std::map<std::string, Macro> macros_;
  std::set<std::string> onceFiles_;
  std::vector<std::string> files_;
  std::vector<Token> out_;
  int depth_ = 0;
};

// Evaluates a C-style integer expression at tokens[pos], stopping at the
// first token that cannot continue it. Identifiers are looked up with
// `name`, which throws for unknown names. `stopAtBar` leaves a top-level
// "|" to the caller (style expressions handle "| NOT X" themselves).
using NameLookup = std::function<int64_t(const Token&)>;
int64_t EvalExpr(const std::vector<Token>& tokens, size_t& pos, const NameLookup& name, bool stopAtBar = false);

// The compiled resources.
struct ResName {
  bool isId = false;
  uint16_t id = 0;
  std::string name;
};

struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB
  std::vector<uint8_t> mask;     // 1 = transparent
  bool anyTransparent = false;
};

// Reads an XPM 3 picture (the C-array form).
Picture ReadXpm(const std::string& path);

struct Control {
  std::string className, text;
  uint16_t id = 0;
  uint32_t style = 0;
  int x = 0, y = 0, cx = 0, cy = 0;
};

struct Dialog {
  ResName name;
  uint32_t style = 0;
  int x = 0, y = 0, cx = 0, cy = 0;
  std::string caption;
  bool hasMenu = false, hasClass = false, hasFont = false;
  std::string menu, className, fontName;
  int pointSize = 0;
  std::vector<Control> controls;
};

struct MenuNode {
  std::string text;
  uint16_t id = 0;
  uint16_t flags = 0;
  std::vector<MenuNode> children;
};

struct Menu {
  ResName name;
  std::vector<MenuNode> items;
};

struct Accel {
  uint8_t fVirt = 0;
  uint16_t key = 0, cmd = 0;
};

struct AccelTable {
  ResName name;
  std::vector<Accel> entries;
};

struct Bitmap {
  ResName name;
  Picture picture;
};

struct RcData {
  ResName name;
  std::vector<uint8_t> bytes;
};

struct Script {
  std::map<uint16_t, std::string> strings;
  std::vector<Dialog> dialogs;
  std::vector<Menu> menus;
  std::vector<AccelTable> accelerators;
  std::vector<Bitmap> bitmaps, icons;
  std::vector<RcData> rcdata;
  std::vector<std::string> pictureFiles;  // for the dependency file
};

// Parses the preprocessed token stream.
Script Parse(const std::vector<Token>& tokens, const Preprocessor& pp);

// Writes the C++ source that defines and registers the module.
std::string Emit(const Script& s, const std::string& moduleName, const std::string& scriptPath);

}  // namespace rc
