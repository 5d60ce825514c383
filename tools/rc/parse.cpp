// The statements of a resource script: STRINGTABLE, DIALOG, MENU,
// ACCELERATORS, BITMAP, ICON and RCDATA.
#include <strings.h>
#include <cctype>

#include "rc.h"

namespace rc {
namespace {

constexpr uint32_t WS_POPUP = 0x80000000, WS_CHILD = 0x40000000, WS_VISIBLE = 0x10000000, WS_CAPTION = 0x00C00000,
                   WS_BORDER = 0x00800000, WS_SYSMENU = 0x00080000, WS_GROUP = 0x00020000, WS_TABSTOP = 0x00010000,
                   DS_SETFONT = 0x40;

// Lets statement keywords be compared with == against upper-case literals, whatever case the
// script uses.
std::string Upper(std::string s) {
  for (char& c : s) c = (char)std::toupper((unsigned char)c);
  return s;
}

// The control statements that take a text, and the ones that do not, with
// the class and the style each gives its control besides WS_CHILD |
// WS_VISIBLE (the classic defaults).
struct ControlKind {
  const char* keyword;
  const char* className;
  uint32_t style;
  // When false, the statement goes straight from its keyword to the id.
  bool hasText;
};
// ICON and CONTROL are missing here because their operands come in another order; ControlStatement
// handles them after searching this table. A new entry needs an upper-case keyword, since it is
// compared with the result of Upper.
const ControlKind kControls[] = {
    {"LTEXT", "STATIC", 0x00 | WS_GROUP, true},
    {"CTEXT", "STATIC", 0x01 | WS_GROUP, true},
    {"RTEXT", "STATIC", 0x02 | WS_GROUP, true},
    {"PUSHBUTTON", "BUTTON", 0x00 | WS_TABSTOP, true},
    {"DEFPUSHBUTTON", "BUTTON", 0x01 | WS_TABSTOP, true},
    {"CHECKBOX", "BUTTON", 0x02 | WS_TABSTOP, true},
    {"AUTOCHECKBOX", "BUTTON", 0x03 | WS_TABSTOP, true},
    {"RADIOBUTTON", "BUTTON", 0x04 | WS_TABSTOP, true},
    {"STATE3", "BUTTON", 0x05 | WS_TABSTOP, true},
    {"AUTO3STATE", "BUTTON", 0x06 | WS_TABSTOP, true},
    {"GROUPBOX", "BUTTON", 0x07, true},
    {"AUTORADIOBUTTON", "BUTTON", 0x09, true},
    {"EDITTEXT", "EDIT", 0x00 | WS_BORDER | WS_TABSTOP, false},
    {"LISTBOX", "LISTBOX", 0x01 | WS_BORDER, false},
    {"COMBOBOX", "COMBOBOX", 0x01 | WS_TABSTOP, false},
    {"SCROLLBAR", "SCROLLBAR", 0x00, false},
};

// CONTROL may spell these in any case; ControlStatement stores the spelling given here.
const char* const kPredefinedClasses[] = {"BUTTON", "EDIT", "STATIC", "LISTBOX", "SCROLLBAR", "COMBOBOX"};

// Each keyword is one bit, so options combine with "or": GRAYED and CHECKED together give 0x0009.
const struct {
  const char* keyword;
  uint16_t flag;
} kMenuOptions[] = {
    {"GRAYED", 0x0001},       {"INACTIVE", 0x0002},  {"CHECKED", 0x0008},
    {"MENUBARBREAK", 0x0020}, {"MENUBREAK", 0x0040}, {"HELP", 0x4000},
};

// The flags are collected in fVirt. ASCII adds no bit, and its 0 is what Accelerators recognises
// it by.
const struct {
  const char* keyword;
  uint8_t flag;
} kAccelOptions[] = {
    {"VIRTKEY", 0x01}, {"NOINVERT", 0x02}, {"SHIFT", 0x04}, {"CONTROL", 0x08}, {"ALT", 0x10}, {"ASCII", 0x00},
};

// Accepted and ignored: SkipLoadOptions reads past them and nothing is stored.
const char* const kLoadOptions[] = {"PRELOAD", "LOADONCALL", "FIXED", "MOVEABLE", "DISCARDABLE", "PURE", "IMPURE"};

// A recursive descent parser: Statement reads a name and a type, then hands over to the method for
// that type, which adds one finished resource to s_. The first error throws and ends the parse.
// The token list must not be empty and must close with an End token, since the loops stop only
// there or at an END.
class Parser {
 public:
  Parser(const std::vector<Token>& t, const Preprocessor& pp) : t_(t), pp_(pp) {}

  Script Run() {
    while (Peek().kind != Tok::End) Statement();
    // Moves the result out, so a Parser is good for one Run.
    return std::move(s_);
  }

 private:
  // Looking past the end yields the last token, which is End. The references stay valid while
  // parsing goes on, because the list does not change; callers rely on this when they keep a token
  // for a later error message.
  const Token& Peek(size_t k = 0) const { return pos_ + k < t_.size() ? t_[pos_ + k] : t_.back(); }
  const Token& Next() {
    const Token& k = Peek();
    // Stays on the last token instead of passing it, so pos_ is always a valid index. EvalExpr
    // moves pos_ too, but it never consumes an End token.
    if (pos_ < t_.size() - 1) ++pos_;
    return k;
  }
  [[noreturn]] void Fail(const Token& at, const std::string& why) const { throw Error(at.file, at.line, why); }
  static std::string Describe(const Token& k) {
    if (k.kind == Tok::End) return "the end of the script";
    if (k.kind == Tok::String) return "\"" + k.text + "\"";
    return "'" + k.text + "'";
  }
  // Keywords match in any case, and only as identifiers: a quoted "BEGIN" is a string and does not
  // match.
  static bool Is(const Token& k, const char* kw) { return k.kind == Tok::Ident && strcasecmp(k.text.c_str(), kw) == 0; }
  static bool IsPunct(const Token& k, const char* p) { return k.kind == Tok::Punct && k.text == p; }
  // Consumes the token only when it matches, which makes it usable for optional punctuation.
  bool Accept(const char* p) {
    if (!IsPunct(Peek(), p)) return false;
    Next();
    return true;
  }
  void Expect(const char* p) {
    if (!Accept(p)) Fail(Peek(), std::string("syntax error: expected '") + p + "', found " + Describe(Peek()));
  }
  void ExpectComma() { Expect(","); }
  void Begin() {
    if (Is(Peek(), "BEGIN") || IsPunct(Peek(), "{")) {
      Next();
      return;
    }
    Fail(Peek(), "syntax error: expected BEGIN, found " + Describe(Peek()));
  }
  // Consumes the closing token, so it belongs in the condition of a block's loop, once per item.
  // Failing at End keeps an unclosed block from looping forever.
  bool AtEnd() {
    if (Is(Peek(), "END") || IsPunct(Peek(), "}")) {
      Next();
      return true;
    }
    if (Peek().kind == Tok::End) Fail(Peek(), "syntax error: missing END");
    return false;
  }
  std::string String(const char* what) {
    if (Peek().kind != Tok::String)
      Fail(Peek(), std::string("syntax error: expected ") + what + ", found " + Describe(Peek()));
    return Next().text;
  }

  // Names still present after preprocessing are no macros, so they must be classic constants; any
  // other is reported at its own token. The expression ends at the first token that is no
  // operator, such as a comma or a keyword.
  int64_t Number(const char* what = "name") {
    return EvalExpr(t_, pos_, [this, what](const Token& k) -> int64_t {
      int64_t v;
      if (!LookupConstant(k.text, v)) Fail(k, std::string("unknown ") + what + " '" + k.text + "'");
      return v;
    });
  }
  int Int() { return (int)Number(); }
  // Keeps the low 16 bits, so an id written as -1 becomes 65535.
  uint16_t Word() { return (uint16_t)Number(); }

  // A style: terms joined by "|", each added to `base`, or removed from it
  // when written "NOT term".
  uint32_t Style(uint32_t base) {
    uint32_t v = base;
    do {
      bool remove = false;
      if (Is(Peek(), "NOT")) {
        Next();
        remove = true;
      }
      // Evaluation stops before a "|" outside parentheses, so NOT covers one term only. NOT (A |
      // B) removes both.
      uint32_t term = (uint32_t)EvalExpr(
          t_, pos_,
          [this](const Token& k) -> int64_t {
            int64_t c;
            if (!LookupConstant(k.text, c)) Fail(k, "unknown style name '" + k.text + "'");
            return c;
          },
          true);
      // With base 0x50000000, "NOT 0x10000000 | 0x00800000" first leaves 0x40000000 and then gives
      // 0x40800000.
      v = remove ? v & ~term : v | term;
    } while (Accept("|"));
    return v;
  }

  // A resource name: an identifier, a string, or a number (an expression
  // such as (IDD_BASE + 1) after the defines are replaced).
  ResName Name() {
    const Token& k = Peek();
    ResName n;
    if (k.kind == Tok::Number || IsPunct(k, "(")) {
      int64_t v = Number();
      // 0 is refused too: numbered resources run from 1 to 65535.
      if (v < 1 || v > 0xFFFF) Fail(k, "resource number out of range: " + std::to_string(v));
      n.isId = true;
      n.id = (uint16_t)v;
    } else if (k.kind == Tok::Ident || k.kind == Tok::String) {
      Next();
      if (k.text.empty()) Fail(k, "empty resource name");
      n.name = k.text;
    } else {
      Fail(k, "syntax error: expected a resource name, found " + Describe(k));
    }
    return n;
  }
  // Number 7 becomes "#7". Dialog stores its menu in this form as well as using it in messages.
  static std::string NameText(const ResName& n) { return n.isId ? "#" + std::to_string(n.id) : n.name; }
  // A number never equals a name, so 7 and "7" are two resources. Names are compared without
  // regard to case.
  static bool SameName(const ResName& a, const ResName& b) {
    return a.isId == b.isId && (a.isId ? a.id == b.id : strcasecmp(a.name.c_str(), b.name.c_str()) == 0);
  }
  // Looks through one list only, so a menu and a dialog may share a name. Called before the
  // resource is read and added, or it would find itself.
  template <class V>
  void CheckUnique(const V& list, const ResName& n, const Token& at, const char* what) {
    for (const auto& r : list)
      if (SameName(r.name, n)) Fail(at, std::string("duplicate ") + what + " '" + NameText(n) + "'");
  }

  // Starts over at the head of the list after each match, so the words may come in any order and
  // repeat. The first other token stays unread.
  void SkipLoadOptions() {
    for (bool more = true; more;) {
      more = false;
      for (const char* o : kLoadOptions)
        if (Is(Peek(), o)) {
          Next();
          more = true;
          break;
        }
    }
  }

  void Statement() {
    const Token& first = Peek();
    // Tested before a name is read, because a string table has none.
    if (Is(first, "STRINGTABLE")) {
      Next();
      StringTable();
      return;
    }
    if (first.kind != Tok::Ident && first.kind != Tok::Number && first.kind != Tok::String && !IsPunct(first, "("))
      Fail(first, "syntax error: unexpected " + Describe(first));
    // For "100 DIALOG" the number ends at DIALOG, which is no operator, and so the type is left
    // for the next step.
    ResName name = Name();
    const Token& type = Peek();
    if (type.kind != Tok::Ident)
      Fail(type, "syntax error: expected a resource type after " + Describe(first) + ", found " + Describe(type));
    std::string kw = Upper(Next().text);
    if (kw == "DIALOG")
      Dialog(name, first);
    else if (kw == "MENU")
      MenuStatement(name, first);
    else if (kw == "ACCELERATORS")
      Accelerators(name, first);
    else if (kw == "BITMAP")
      Picture(name, first, false);
    else if (kw == "ICON")
      Picture(name, first, true);
    else if (kw == "RCDATA")
      RcDataStatement(name, first);
    else
      Fail(type, "unknown resource type '" + type.text + "'");
  }

  // All tables of a script go into one map, so an id must be unique across the whole script and
  // not just within its block.
  void StringTable() {
    SkipLoadOptions();
    Begin();
    while (!AtEnd()) {
      const Token& at = Peek();
      int64_t id = Number();
      if (id < 0 || id > 0xFFFF) Fail(at, "string id out of range: " + std::to_string(id));
      // The comma between id and text is optional.
      Accept(",");
      std::string text = String("a string");
      // emplace does not replace an existing entry; its false result is how a repeated id is
      // noticed.
      if (!s_.strings.emplace((uint16_t)id, text).second) Fail(at, "duplicate string id " + std::to_string(id));
    }
  }

  void Dialog(const ResName& name, const Token& at) {
    CheckUnique(s_.dialogs, name, at, "dialog");
    rc::Dialog d;
    d.name = name;
    SkipLoadOptions();
    d.x = Int();
    ExpectComma();
    d.y = Int();
    ExpectComma();
    d.cx = Int();
    ExpectComma();
    d.cy = Int();
    // The style of a dialog without a STYLE line. STYLE starts again from 0 and so drops these
    // bits.
    d.style = WS_POPUP | WS_BORDER | WS_SYSMENU;
    bool hasCaption = false;
    // The option lines may come in any order, and a repeated one overrides the earlier. The first
    // token that is no option ends the loop, and Begin then checks it.
    for (;;) {
      const Token& k = Peek();
      if (Is(k, "STYLE")) {
        Next();
        d.style = Style(0);
      } else if (Is(k, "CAPTION")) {
        Next();
        d.caption = String("a caption string");
        hasCaption = true;
      } else if (Is(k, "FONT")) {
        Next();
        d.pointSize = Int();
        ExpectComma();
        d.fontName = String("a font name");
        d.hasFont = true;
      } else if (Is(k, "MENU")) {
        Next();
        // Kept as text whether it was a name or a number: 5 is stored as "#5".
        d.menu = NameText(Name());
        d.hasMenu = true;
      } else if (Is(k, "CLASS")) {
        Next();
        const Token& c = Next();
        if (c.kind == Tok::String || c.kind == Tok::Ident)
          d.className = c.text;
        else if (c.kind == Tok::Number)
          d.className = "#" + c.text;
        else
          Fail(c, "syntax error: expected a class name, found " + Describe(c));
        d.hasClass = true;
      } else {
        break;
      }
    }
    // A caption brings its title bar, a font the flag that says so.
    if (hasCaption) d.style |= WS_CAPTION;
    // Done after the loop, so a STYLE line written below CAPTION or FONT cannot clear these bits.
    if (d.hasFont) d.style |= DS_SETFONT;
    Begin();
    while (!AtEnd()) d.controls.push_back(ControlStatement());
    s_.dialogs.push_back(std::move(d));
  }

  // Control text: a string, or a number/name for an icon ("#123" or NAME).
  std::string ControlText(bool allowName) {
    const Token& k = Peek();
    if (k.kind == Tok::String) return Next().text;
    if (k.kind == Tok::Number) {
      Next();
      return "#" + std::to_string((uint16_t)k.value);
    }
    if (allowName && k.kind == Tok::Ident) return Next().text;
    Fail(k, "syntax error: expected the control's text, found " + Describe(k));
  }

  void Rect(Control& c) {
    c.x = Int();
    ExpectComma();
    c.y = Int();
    ExpectComma();
    c.cx = Int();
    ExpectComma();
    c.cy = Int();
  }

  // Reads one control, with the keyword deciding the order of the operands. Table entries take
  // [text,] id, x, y, cx, cy [, style].
  Control ControlStatement() {
    const Token& k = Next();
    Control c;
    uint32_t base = WS_CHILD | WS_VISIBLE;
    if (k.kind == Tok::Ident) {
      std::string kw = Upper(k.text);
      for (const ControlKind& ck : kControls) {
        if (kw != ck.keyword) continue;
        c.className = ck.className;
        if (ck.hasText) {
          c.text = ControlText(false);
          ExpectComma();
        }
        c.id = Word();
        ExpectComma();
        Rect(c);
        c.style = base | ck.style;
        // A written style builds on the default, so NOT can take a default bit away: LTEXT starts
        // as 0x50020000, and NOT WS_GROUP leaves 0x50000000.
        if (Accept(",")) c.style = Style(c.style);
        return c;
      }
      if (kw == "ICON") {
        // ICON text, id, x, y [, cx, cy [, style]]: a static showing an icon.
        c.className = "STATIC";
        c.text = ControlText(true);
        ExpectComma();
        c.id = Word();
        ExpectComma();
        c.x = Int();
        ExpectComma();
        c.y = Int();
        c.style = base | 0x03;
        // Without a size, cx and cy keep the values of a fresh Control.
        if (Accept(",")) {
          c.cx = Int();
          ExpectComma();
          c.cy = Int();
          if (Accept(",")) c.style = Style(c.style);
        }
        return c;
      }
      if (kw == "CONTROL") {
        c.text = ControlText(true);
        ExpectComma();
        c.id = Word();
        ExpectComma();
        const Token& cls = Next();
        if (cls.kind != Tok::String && cls.kind != Tok::Ident)
          Fail(cls, "syntax error: expected a class name, found " + Describe(cls));
        c.className = cls.text;
        // Replaces "Button" by "BUTTON"; the name of any other class stays as written.
        for (const char* p : kPredefinedClasses)
          if (strcasecmp(p, cls.text.c_str()) == 0) c.className = p;
        ExpectComma();
        // Here the style is required and stands before the rectangle. It adds to WS_CHILD |
        // WS_VISIBLE alone, with no default from the class.
        c.style = Style(base);
        ExpectComma();
        Rect(c);
        return c;
      }
    }
    Fail(k, "unknown control statement " + Describe(k));
  }

  uint16_t MenuOptions() {
    uint16_t flags = 0;
    for (;;) {
      // A comma is only looked past at first. It is consumed together with a known option, so
      // options may be separated by commas or just by blanks.
      size_t look = IsPunct(Peek(), ",") ? 1 : 0;
      bool found = false;
      for (const auto& o : kMenuOptions)
        if (Is(Peek(look), o.keyword)) {
          if (look) Next();
          Next();
          flags |= o.flag;
          found = true;
          break;
        }
      if (!found) {
        // After a comma some option must follow, so an unknown word is reported here by name
        // instead of as a stray comma.
        if (look && Peek(1).kind == Tok::Ident && !Is(Peek(1), "MENUITEM") && !Is(Peek(1), "POPUP"))
          Fail(Peek(1), "unknown menu option '" + Peek(1).text + "'");
        return flags;
      }
    }
  }

  // Pop-ups inside pop-ups, as deep as any menu goes and far less deep
  // than would exhaust the stack.
  static constexpr int kMaxMenuDepth = 16;

  // Reads one BEGIN ... END block and calls itself for each POPUP, so the nodes form a tree. The
  // depth is tested before anything is read.
  std::vector<MenuNode> MenuItems(int depth = 1) {
    std::vector<MenuNode> items;
    if (depth > kMaxMenuDepth) Fail(Peek(), "menu nested too deeply (at most 16 levels of POPUP)");
    Begin();
    while (!AtEnd()) {
      const Token& k = Next();
      MenuNode n;
      if (Is(k, "MENUITEM")) {
        if (Is(Peek(), "SEPARATOR")) {
          Next();
          // A separator has neither text nor id; this flag is all that marks it.
          n.flags = 0x0800;
        } else {
          n.text = String("the item's text");
          ExpectComma();
          n.id = Word();
          n.flags = MenuOptions();
        }
      } else if (Is(k, "POPUP")) {
        n.text = String("the pop-up's text");
        // 0x0010 marks an item that opens a pop-up. The options stand before the block, so they
        // are read before the children.
        n.flags = MenuOptions() | 0x0010;
        n.children = MenuItems(depth + 1);
      } else {
        Fail(k, "syntax error: expected MENUITEM or POPUP, found " + Describe(k));
      }
      items.push_back(std::move(n));
    }
    return items;
  }

  void MenuStatement(const ResName& name, const Token& at) {
    CheckUnique(s_.menus, name, at, "menu");
    SkipLoadOptions();
    Menu m;
    m.name = name;
    m.items = MenuItems();
    s_.menus.push_back(std::move(m));
  }

  void Accelerators(const ResName& name, const Token& at) {
    CheckUnique(s_.accelerators, name, at, "accelerator table");
    SkipLoadOptions();
    rc::AccelTable table;
    table.name = name;
    Begin();
    while (!AtEnd()) {
      const Token& ev = Peek();
      // A quoted key can be understood only once the options after it are known, as VIRTKEY
      // changes its code. It is therefore kept in `key` and turned into a code below.
      bool isString = ev.kind == Tok::String;
      std::string key;
      int64_t code = 0;
      if (isString)
        key = Next().text;
      else
        code = Number("key name");
      ExpectComma();
      Accel a;
      a.cmd = Word();
      bool ascii = false;
      while (Accept(",")) {
        const Token& o = Next();
        bool found = false;
        for (const auto& opt : kAccelOptions)
          if (Is(o, opt.keyword)) {
            a.fVirt |= opt.flag;
            if (opt.flag == 0) ascii = true;
            found = true;
          }
        if (!found) Fail(o, "unknown accelerator option " + Describe(o));
      }
      bool virt = a.fVirt & 0x01;
      if (virt && ascii) Fail(ev, "accelerator is both VIRTKEY and ASCII");
      if (isString) {
        if (key.size() == 2 && key[0] == '^') {
          int c = std::toupper((unsigned char)key[1]);
          // "@" to "_" map to the codes 0 to 31: "^c" is raised to "C", 67, and minus 64 gives 3.
          if (c < '@' || c > '_') Fail(ev, "invalid control character \"" + key + "\"");
          if (virt) Fail(ev, "a control character \"" + key + "\" cannot be VIRTKEY");
          code = c - '@';
        } else if (key.size() == 1) {
          // With VIRTKEY "a" becomes 65; without it the code stays 97.
          code = (unsigned char)key[0];
          // Virtual-key codes of the letters are the upper-case letters.
          if (virt) code = std::toupper((int)code);
        } else {
          Fail(ev, "invalid accelerator key \"" + key + "\"");
        }
      }
      if (code < 0 || code > 0xFFFF) Fail(ev, "accelerator key out of range");
      a.key = (uint16_t)code;
      table.entries.push_back(a);
    }
    s_.accelerators.push_back(std::move(table));
  }

  // BITMAP and ICON share all of this and differ only in the list that receives the picture.
  void Picture(const ResName& name, const Token& at, bool icon) {
    CheckUnique(icon ? s_.icons : s_.bitmaps, name, at, icon ? "icon" : "bitmap");
    SkipLoadOptions();
    // The position of the first token bounds an unquoted name: without the test for the same line,
    // the loop would swallow the next statement. The tokens are joined without the blanks between
    // them.
    const Token& f = Peek();
    std::string file;
    if (f.kind == Tok::String) {
      file = Next().text;
    } else {
      // An unquoted file name: everything written on the same line.
      while (Peek().kind != Tok::End && Peek().kind != Tok::String && Peek().file == f.file && Peek().line == f.line)
        file += Next().text;
    }
    if (file.empty()) Fail(f, "syntax error: expected a picture file name");
    size_t dot = file.find_last_of('.');
    if (dot == std::string::npos || strcasecmp(file.c_str() + dot, ".xpm") != 0)
      Fail(f, "picture '" + file + "' is not an XPM file");
    // Looked up from the directory of the file that holds this statement, which may be an included
    // one, and then along the include path.
    std::string path = pp_.Resolve(file, f.file, false);
    if (path.empty()) Fail(f, "cannot open picture file '" + file + "'");
    Bitmap b;
    b.name = name;
    b.picture = ReadXpm(path);
    // Recorded so that main can list the picture in the dependency file.
    s_.pictureFiles.push_back(path);
    (icon ? s_.icons : s_.bitmaps).push_back(std::move(b));
  }

  void RcDataStatement(const ResName& name, const Token& at) {
    CheckUnique(s_.rcdata, name, at, "RCDATA resource");
    SkipLoadOptions();
    RcData r;
    r.name = name;
    Begin();
    while (!AtEnd()) {
      if (Peek().kind == Tok::String) {
        // The string's bytes go in as they are, with no terminating zero added.
        const std::string& t = Next().text;
        r.bytes.insert(r.bytes.end(), t.begin(), t.end());
      } else {
        // Must be read before Number moves on. The first token decides the width of the whole
        // expression.
        bool isLong = Peek().isLong;
        uint32_t v = (uint32_t)Number();
        // Low byte first: 0x1234 is stored as 34 12.
        for (int i = 0; i < (isLong ? 4 : 2); ++i) r.bytes.push_back((uint8_t)(v >> (8 * i)));
      }
      Accept(",");
    }
    s_.rcdata.push_back(std::move(r));
  }

  // The parser only refers to the tokens and the preprocessor, so both must outlive it.
  const std::vector<Token>& t_;
  const Preprocessor& pp_;
  // Shared with EvalExpr, which advances it by reference.
  size_t pos_ = 0;
  Script s_;
};

}  // namespace

Script Parse(const std::vector<Token>& tokens, const Preprocessor& pp) {
  // Peek and Next count on a last token, so an empty list must not reach the Parser.
  if (tokens.empty()) return {};
  return Parser(tokens, pp).Run();
}

}  // namespace rc
