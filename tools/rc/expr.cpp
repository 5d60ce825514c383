// Integer expressions: numbers, names, parentheses and the C operators,
// evaluated by precedence climbing.
#include "rc.h"

namespace rc {
namespace {

// Works on the caller's token list and position through references, so whatever it consumes is
// consumed for the caller too. Reading stops at the first token that cannot continue the
// expression, and judging that token is left to the caller.
struct Evaluator {
  const std::vector<Token>& t;
  size_t& pos;
  const NameLookup& name;
  int depth = 0;  // parentheses and unary operators open around the current primary

  // Deeper than any real expression, and shallow enough for the stack.
  static constexpr int kMaxDepth = 256;
  // Each call is paired with a --depth once the nested value has been read. Binary's recursion on
  // its right side needs no count, because minPrec rises at each step and ends above 10.
  void Enter() {
    if (++depth > kMaxDepth) Fail("expression nested too deeply (at most 256 levels)");
  }

  const Token& Peek() const {
    static const Token kEnd;
    return pos < t.size() ? t[pos] : kEnd;
  }
  // Reports at the current token, or at the last one when the position is past the end.
  [[noreturn]] void Fail(const std::string& why) const {
    if (t.empty()) throw Error("", 0, why);
    const Token& k = pos < t.size() ? t[pos] : t.back();
    throw Error(k.file, k.line, why);
  }

  // Gives 0 for punctuation that is no binary operator, such as "," or ")", and this is what ends
  // the loop in Binary.
  static int Precedence(const std::string& op) {
    static const struct {
      const char* op;
      int prec;
    } kOps[] = {{"||", 1}, {"&&", 2}, {"|", 3},  {"^", 4},  {"&", 5}, {"==", 6}, {"!=", 6}, {"<", 7},  {"<=", 7},
                {">", 7},  {">=", 7}, {"<<", 8}, {">>", 8}, {"+", 9}, {"-", 9},  {"*", 10}, {"/", 10}, {"%", 10}};
    for (const auto& o : kOps)
      if (op == o.op) return o.prec;
    return 0;
  }

  int64_t Primary() {
    const Token& k = Peek();
    if (k.kind == Tok::Number) {
      ++pos;
      return k.value;
    }
    if (k.kind == Tok::Ident) {
      ++pos;
      return name(k);
    }
    if (k.kind == Tok::Punct) {
      if (k.text == "(") {
        ++pos;
        Enter();
        // Inside parentheses "|" is an ordinary operator again, even if the outer expression stops
        // at it.
        int64_t v = Binary(1, false);
        --depth;
        if (Peek().kind != Tok::Punct || Peek().text != ")") Fail("expected ')'");
        ++pos;
        return v;
      }
      if (k.text == "-" || k.text == "+" || k.text == "~" || k.text == "!") {
        ++pos;
        Enter();
        // The operand is a Primary, so a sign binds tighter than any binary operator: -2 + 3 is 1.
        int64_t v = Primary();
        --depth;
        if (k.text == "-") return -v;
        // Masked to 32 bits, so ~0 is 4294967295 and not -1.
        if (k.text == "~") return ~v & 0xFFFFFFFF;
        if (k.text == "!") return !v;
        return v;
      }
    }
    if (k.kind == Tok::End) Fail("expected a number at the end of the input");
    Fail("expected a number, found '" + k.text + "'");
  }

  // The right side is read with prec + 1, which makes equal operators group to the left: in 10 - 4
  // - 3 the inner call returns 4 at the second "-", lhs becomes 6, then 3.
  int64_t Binary(int minPrec, bool stopAtBar) {
    int64_t lhs = Primary();
    for (;;) {
      const Token& k = Peek();
      if (k.kind != Tok::Punct) return lhs;
      int prec = Precedence(k.text);
      if (prec == 0 || prec < minPrec) return lhs;
      if (stopAtBar && k.text == "|") return lhs;
      std::string op = k.text;
      ++pos;
      int64_t rhs = Binary(prec + 1, stopAtBar);
      // Both sides are evaluated before any operator is applied, so a zero divisor to the right of
      // && or || fails as well.
      if ((op == "/" || op == "%") && rhs == 0) Fail("division by zero");
      if (op == "||")
        lhs = lhs || rhs;
      else if (op == "&&")
        lhs = lhs && rhs;
      else if (op == "|")
        lhs = lhs | rhs;
      else if (op == "^")
        lhs = lhs ^ rhs;
      else if (op == "&")
        lhs = lhs & rhs;
      else if (op == "==")
        lhs = lhs == rhs;
      else if (op == "!=")
        lhs = lhs != rhs;
      else if (op == "<")
        lhs = lhs < rhs;
      else if (op == "<=")
        lhs = lhs <= rhs;
      else if (op == ">")
        lhs = lhs > rhs;
      else if (op == ">=")
        lhs = lhs >= rhs;
      else if (op == "<<")
        lhs = (int64_t)((uint64_t)lhs << (rhs & 31)) & 0xFFFFFFFF;
      else if (op == ">>")
        lhs = lhs >> (rhs & 31);
      else if (op == "+")
        lhs = (int64_t)((uint64_t)lhs + (uint64_t)rhs);
      else if (op == "-")
        lhs = (int64_t)((uint64_t)lhs - (uint64_t)rhs);
      else if (op == "*")
        lhs = (int64_t)((uint64_t)lhs * (uint64_t)rhs);
      else if (op == "/")
        lhs = lhs / rhs;
      else
        lhs = lhs % rhs;
      // Keep values in the 32-bit range the resources store.
      if (lhs > 0xFFFFFFFFll || lhs < -0x80000000ll) lhs = (int64_t)(int32_t)(uint32_t)lhs;
    }
  }
};

}  // namespace

// On return pos is at the first unread token.
int64_t EvalExpr(const std::vector<Token>& tokens, size_t& pos, const NameLookup& name, bool stopAtBar) {
  Evaluator e{tokens, pos, name};
  return e.Binary(1, stopAtBar);
}

}  // namespace rc
