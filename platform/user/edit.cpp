// The EDIT control: single-line and multi-line text fields with a caret,
// keyboard and mouse selection, word wrap, scrolling, one level of undo,
// the clipboard commands and the notifications to the parent.
//
// The control's state lives in one Edit struct per window; the window
// procedure dispatches to small handlers. Positions are byte offsets into
// the ANSI text; a multi-line text keeps its line ends (CR LF) in the text
// and the layout adds the soft breaks of word wrap.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/ansi.h"
#include "base/context.h"
#include "win16/clipboard.h"
#include "win16/dialog.h"
#include "win16/edit.h"
#include "window_internal.h"

namespace w16::user {

namespace {

// The limit a new control starts with, in bytes. It binds input that passes through Replace with
// `limited` set; SetText and OnCreate store their text without looking at it.
constexpr int kDefaultLimit = 30000;
// What EM_LIMITTEXT stores when its argument is zero, so zero asks for this ceiling and not for an
// empty field.
constexpr int kMaxLimit = 65535;
constexpr int kMarginX = 2;

// `start + len + brk` of one line is the `start` of the next, and the starts rise strictly, which
// the search in LineOf needs. "ab\r\ncd" gives {0,2,2} and {4,2,0}; a text ending in CR LF gets
// one more, empty line for the caret to stand on.
struct Line {
  int start = 0;
  int len = 0;  // without the line end
  int brk = 0;  // characters of the line end that follow (0 for a wrapped line and the last)
};

// The kind of the last change, by which Replace folds a run of key presses into one undo step.
// None closes the run, so the next change saves a new undo state.
enum class Group { None, Typing, Deleting };

// `lines` is a cache computed from the text, the font widths, the format width and the password
// character: code that changes one of these clears layoutValid, and readers run EnsureLayout
// first. The anchor may lie after the caret, so ranges are taken with SelStart and SelEnd.
// WM_NCDESTROY frees the struct, so a pointer to it must be fetched again with Find after a
// message went to the parent.
struct Edit {
  std::string text;
  int anchor = 0, caret = 0;  // the selection runs from anchor to caret
  int limit = kDefaultLimit;
  bool modified = false;
  char passwordChar = 0;
  HFONT font = 0;
  int lineHeight = 16, aveChar = 8;
  int widths[256] = {};
  std::vector<Line> lines;
  bool layoutValid = false;
  int firstLine = 0;  // multi-line: the top line shown
  int xOffset = 0;    // pixels scrolled off to the left
  bool hasVBar = false, hasHBar = false;
  bool hasRect = false;
  RECT rect{};  // EM_SETRECT
  // undo: the whole text before the last change, with its selection
  bool canUndo = false;
  std::string undoText;
  int undoAnchor = 0, undoCaret = 0;
  Group group = Group::None;
  // Where the caret stood after the last change; a change that starts elsewhere begins a new undo
  // step. -1 matches no caret position.
  int groupEnd = -1;
  bool focused = false;
  bool tracking = false;
  bool swallowChar = false;  // the WM_CHAR of a key already acted on
};

// WM_NCCREATE adds an entry and WM_NCDESTROY removes it. The struct is held by pointer, so its
// address stays put while other controls come and go.
struct EditControls {
  std::unordered_map<HWND, std::unique_ptr<Edit>> map;
};

// Null when the window has no state yet or no longer. Callers also use it to test whether the
// control outlived a notification.
Edit* Find(HWND hwnd) {
  auto& m = w16::State<EditControls>().map;
  auto it = m.find(hwnd);
  return it == m.end() ? nullptr : it->second.get();
}

// Read afresh from the window, so a change of ES_READONLY through EM_SETREADONLY counts from the
// next call. The scroll bar styles, in contrast, are latched in hasVBar and hasHBar by OnCreate.
DWORD Style(HWND hwnd) { return (DWORD)GetWindowLong(hwnd, GWL_STYLE); }
bool IsMulti(HWND hwnd) { return (Style(hwnd) & ES_MULTILINE) != 0; }
bool IsReadOnly(HWND hwnd) { return (Style(hwnd) & ES_READONLY) != 0; }
// Word wrap and horizontal scrolling exclude each other: ES_AUTOHSCROLL or a horizontal bar turns
// wrapping off, and while text wraps ClampScroll holds xOffset at 0.
bool Wraps(HWND hwnd, const Edit& e) { return IsMulti(hwnd) && !(Style(hwnd) & ES_AUTOHSCROLL) && !e.hasHBar; }

// SendMessage runs the parent's code before it returns, and that code may change this control or
// destroy it. Notify last, or call Find again before touching the Edit.
void Notify(HWND hwnd, WORD code) {
  HWND parent = GetParent(hwnd);
  if (!parent) return;
  SendMessage(parent, WM_COMMAND, (WPARAM)GetWindowWord(hwnd, GWW_ID), MAKELPARAM(hwnd, code));
}

// ---------------------------------------------------------------------------
// Metrics and layout

void LoadMetrics(HWND hwnd, Edit& e) {
  HDC hdc = GetDC(hwnd);
  if (!hdc) return;
  // Without a font of its own the control measures with the default font of the DC, which is also
  // what OnPaint then draws with, so widths and drawing agree.
  HFONT old = e.font ? (HFONT)SelectObject(hdc, e.font) : 0;
  TEXTMETRIC tm{};
  GetTextMetrics(hdc, &tm);
  // Line height and average width serve as divisors in VisibleLines, PosFromPoint, CharWidth and
  // the scroll bar code, so neither may be zero.
  e.lineHeight = std::max(1, tm.tmHeight);
  e.aveChar = std::max(1, tm.tmAveCharWidth);
  GetCharWidth(hdc, 0, 255, e.widths);
  if (old) SelectObject(hdc, old);
  ReleaseDC(hwnd, hdc);
  e.layoutValid = false;
}

// Measuring (CharWidth) and drawing (DrawRun) both substitute the password character here, so the
// caret lines up with what is painted while `text` keeps the real characters.
char Shown(const Edit& e, char c) { return e.passwordChar ? e.passwordChar : c; }

// The width of one character drawn at line offset x (tabs go to the next
// stop, every eight average characters).
int CharWidth(const Edit& e, int x, char c) {
  // The width of a tab depends on where it starts, so x must be the running offset from the line's
  // start. With aveChar 8 the stops are 64 apart: a tab at x = 70 is 64 - 6 = 58 wide and ends at
  // 128, and one exactly on a stop takes the full 64.
  if (c == '\t' && !e.passwordChar) {
    int stop = 8 * e.aveChar;
    return stop - x % stop;
  }
  // The cast keeps characters from 0x80 up from becoming negative indexes where char is signed.
  return e.widths[(unsigned char)Shown(e, c)];
}

// `from` has to be the start of a line, because x begins at 0 and tab stops are counted from
// there.
int Width(const Edit& e, int from, int to) {
  int x = 0;
  for (int i = from; i < to; ++i) x += CharWidth(e, x, e.text[(size_t)i]);
  return x;
}

// A rectangle from EM_SETRECT is used as it stands. Otherwise a single-line control gets a strip
// one line high, centred in the client area: 24 high with lineHeight 16 gives top 4 and bottom 20.
// A client area lower than the line puts the top at 0, and one narrower than the margins gives
// width 0, not a negative one.
RECT FormatRect(HWND hwnd, const Edit& e) {
  if (e.hasRect) return e.rect;
  RECT r;
  GetClientRect(hwnd, &r);
  r.left += kMarginX;
  r.right = std::max(r.left, r.right - kMarginX);
  if (IsMulti(hwnd)) {
    r.top += 1;
  } else {
    int top = std::max(0, (r.bottom - r.top - e.lineHeight) / 2);
    r.top = top;
    r.bottom = top + e.lineHeight;
  }
  return r;
}

int FormatWidth(HWND hwnd, const Edit& e) {
  RECT r = FormatRect(hwnd, e);
  return std::max(1, (int)(r.right - r.left));
}

// Counts lines that fit whole, but at least one: 100 pixels at lineHeight 16 give 6. OnPaint draws
// one more for the line cut off at the bottom.
int VisibleLines(HWND hwnd, const Edit& e) {
  if (!IsMulti(hwnd)) return 1;
  RECT r = FormatRect(hwnd, e);
  return std::max(1, (int)(r.bottom - r.top) / e.lineHeight);
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsBreak(char c) { return c == '\r' || c == '\n'; }

// Lays a text out into lines: hard line ends, and with word wrap soft
// breaks after the last blank that fits (a word wider than the line is cut).
std::vector<Line> Layout(HWND hwnd, const Edit& e, const std::string& text) {
  std::vector<Line> out;
  int n = (int)text.size();
  // Even an empty text yields one line, so `lines[0]` exists after a layout.
  if (!IsMulti(hwnd)) {
    out.push_back(Line{0, n, 0});
    return out;
  }
  bool wrap = Wraps(hwnd, e);
  int avail = FormatWidth(hwnd, e);
  int i = 0;
  for (;;) {
    int end = i;
    while (end < n && !IsBreak(text[(size_t)end])) ++end;
    int brk = 0;
    // CR LF counts as one line end of two characters; a lone CR or LF is a line end of one.
    if (end < n) brk = (text[(size_t)end] == '\r' && end + 1 < n && text[(size_t)end + 1] == '\n') ? 2 : 1;
    int s = i;
    for (;;) {
      if (!wrap) {
        out.push_back(Line{s, end - s, brk});
        break;
      }
      int x = 0, j = s, lastBlankEnd = -1;
      while (j < end) {
        int w = CharWidth(e, x, text[(size_t)j]);
        // The first character of a piece is taken even if it is too wide, so a piece is not empty.
        // Blanks may hang over the right edge, which keeps them off the start of the next line.
        if (x + w > avail && j > s && !IsBlank(text[(size_t)j])) break;
        x += w;
        ++j;
        if (IsBlank(text[(size_t)j - 1]))
          lastBlankEnd = j;
        else if (x > avail)
          break;
      }
      if (j >= end) {
        // The last piece of a paragraph carries the hard line end. The wrapped pieces before it
        // get brk 0, as no characters lie between them and the next.
        out.push_back(Line{s, end - s, brk});
        break;
      }
      // With characters 8 wide and 40 available, "abc defg" stops at j = 5, before the "e", and
      // the last blank ended at 4, so the lines are "abc " and "defg". Without a blank the word is
      // cut at j.
      int cut = lastBlankEnd > s ? lastBlankEnd : j;
      // Each round has to move s forward, or the loop would push empty lines without end.
      if (cut <= s) cut = s + 1;
      out.push_back(Line{s, cut - s, 0});
      s = cut;
    }
    if (end >= n) break;
    i = end + brk;
  }
  return out;
}

void EnsureLayout(HWND hwnd, Edit& e) {
  if (e.layoutValid) return;
  e.lines = Layout(hwnd, e, e.text);
  e.layoutValid = true;
}

int LineOf(HWND hwnd, Edit& e, int pos) {
  EnsureLayout(hwnd, e);
  auto it = std::upper_bound(e.lines.begin(), e.lines.end(), pos, [](int p, const Line& l) { return p < l.start; });
  return std::max(0, (int)(it - e.lines.begin()) - 1);
}

int LineWidth(const Edit& e, const Line& l) { return Width(e, l.start, l.start + l.len); }

// The client x of a line's first character.
int LineOrigin(HWND hwnd, const Edit& e, const Line& l) {
  RECT r = FormatRect(hwnd, e);
  int fw = std::max(1, (int)(r.right - r.left));
  int w = LineWidth(e, l);
  int shift = 0;
  // Only a line narrower than the format rectangle is aligned; a wider one starts at the left and
  // scrolls. Right alignment keeps one pixel free for the caret after the last character: 60 wide
  // in 100 is shifted by 39.
  if (w < fw) {
    DWORD align = Style(hwnd) & (ES_CENTER | ES_RIGHT);
    if (align == ES_CENTER)
      shift = (fw - w) / 2;
    else if (align == ES_RIGHT)
      shift = fw - w - 1;
  }
  return r.left - e.xOffset + std::max(0, shift);
}

// The last caret position that stays on a line.
int LineEndPos(const Edit& e, size_t index) {
  const Line& l = e.lines[index];
  // The end of a wrapped line is the same offset as the start of the next, and LineOf would place
  // the caret there. So the last position is the one before the line's last character: of the
  // lines {0,4,0} and {4,4,0}, the first ends at 3 and the second at 8.
  if (l.brk == 0 && index + 1 < e.lines.size() && l.len > 0) return l.start + l.len - 1;
  return l.start + l.len;
}

int PosFromX(HWND hwnd, Edit& e, int lineIndex, int clientX) {
  EnsureLayout(hwnd, e);
  const Line& l = e.lines[(size_t)lineIndex];
  int x = clientX - LineOrigin(hwnd, e, l);
  int acc = 0;
  int last = LineEndPos(e, (size_t)lineIndex);
  for (int i = l.start; i < last; ++i) {
    int w = CharWidth(e, acc, e.text[(size_t)i]);
    // The left half of a character gives the position before it, the right half the one after,
    // with the middle pixel of an odd width counted left: a width of 7 gives 4 pixels to the left
    // half. A point beyond the line ends up at its first or last position.
    if (x < acc + w / 2 + (w & 1)) return i;
    acc += w;
  }
  return last;
}

// The point may lie outside the format rectangle when the view is scrolled away from the caret.
// PlaceCaret hands it to the system, and VerticalTarget takes its x as the column to keep.
POINT CaretPoint(HWND hwnd, Edit& e) {
  int li = LineOf(hwnd, e, e.caret);
  const Line& l = e.lines[(size_t)li];
  RECT r = FormatRect(hwnd, e);
  POINT p;
  p.x = LineOrigin(hwnd, e, l) + Width(e, l.start, e.caret);
  p.y = r.top + (li - (IsMulti(hwnd) ? e.firstLine : 0)) * e.lineHeight;
  return p;
}

int PosFromPoint(HWND hwnd, Edit& e, POINT pt) {
  EnsureLayout(hwnd, e);
  int li = 0;
  if (IsMulti(hwnd)) {
    RECT r = FormatRect(hwnd, e);
    int dy = pt.y - r.top;
    // Rounds down for points above the rectangle too, where a plain division would give row 0: dy
    // -1 at lineHeight 16 becomes row -1. Dragging above the top thus reaches the line before
    // firstLine, and MoveTo scrolls to it.
    int row = dy >= 0 ? dy / e.lineHeight : -((-dy + e.lineHeight - 1) / e.lineHeight);
    li = std::clamp(e.firstLine + row, 0, (int)e.lines.size() - 1);
  }
  return PosFromX(hwnd, e, li, pt.x);
}

// Walks the whole cached layout without checking it, so callers run EnsureLayout first.
int MaxLineWidth(const Edit& e) {
  int w = 0;
  for (const Line& l : e.lines) w = std::max(w, LineWidth(e, l));
  return w;
}

// ---------------------------------------------------------------------------
// Scrolling and the caret

void UpdateScrollBars(HWND hwnd, Edit& e) {
  if (!IsMulti(hwnd)) return;
  EnsureLayout(hwnd, e);
  if (e.hasVBar) {
    // The bar stays while the control lives (as Windows keeps it), grayed
    // when there is nothing to scroll; so wrapping never changes width.
    int range = std::max(0, (int)e.lines.size() - VisibleLines(hwnd, e));
    if (range > 0) {
      SetScrollRange(hwnd, SB_VERT, 0, range, FALSE);
      EnableScrollBar(hwnd, SB_VERT, ESB_ENABLE_BOTH);
      SetScrollPos(hwnd, SB_VERT, e.firstLine, TRUE);
    } else {
      // A range with equal ends would make Windows hide the bar, so a dummy range of 0 to 1 stands
      // in while the bar is disabled.
      SetScrollRange(hwnd, SB_VERT, 0, 1, FALSE);
      SetScrollPos(hwnd, SB_VERT, 0, FALSE);
      EnableScrollBar(hwnd, SB_VERT, ESB_DISABLE_BOTH);
    }
  }
  if (e.hasHBar) {
    // The horizontal bar counts in average characters, rounded up so that a partial one can still
    // be reached: a widest line of 250 in a view of 200 with aveChar 8 gives (50 + 7) / 8 = 7.
    // ScrollChars turns the units back into pixels.
    int range = std::max(0, (MaxLineWidth(e) - FormatWidth(hwnd, e) + e.aveChar - 1) / e.aveChar);
    if (range > 0) {
      SetScrollRange(hwnd, SB_HORZ, 0, range, FALSE);
      EnableScrollBar(hwnd, SB_HORZ, ESB_ENABLE_BOTH);
      SetScrollPos(hwnd, SB_HORZ, e.xOffset / e.aveChar, TRUE);
    } else {
      SetScrollRange(hwnd, SB_HORZ, 0, 1, FALSE);
      SetScrollPos(hwnd, SB_HORZ, 0, FALSE);
      EnableScrollBar(hwnd, SB_HORZ, ESB_DISABLE_BOTH);
    }
  }
}

void ClampScroll(HWND hwnd, Edit& e) {
  EnsureLayout(hwnd, e);
  if (IsMulti(hwnd)) {
    // The last line may not rise above the bottom of the view: 10 lines with 6 visible allow
    // firstLine 0 to 4.
    int maxFirst = std::max(0, (int)e.lines.size() - VisibleLines(hwnd, e));
    e.firstLine = std::clamp(e.firstLine, 0, maxFirst);
  } else {
    e.firstLine = 0;
  }
  if (Wraps(hwnd, e)) {
    e.xOffset = 0;
  } else {
    int widest = IsMulti(hwnd) ? MaxLineWidth(e) : LineWidth(e, e.lines[0]);
    // The extra pixel leaves room for the caret behind the widest line: 250 in a view of 200
    // allows offsets up to 51, so a caret at 250 shows at 199, the last pixel inside.
    e.xOffset = std::clamp(e.xOffset, 0, std::max(0, widest - FormatWidth(hwnd, e) + 1));
  }
}

void PlaceCaret(HWND hwnd, Edit& e) {
  // The system has one caret, shared by the windows. Without the focus it may belong to another
  // window, which this call would disturb.
  if (!e.focused) return;
  POINT p = CaretPoint(hwnd, e);
  SetCaretPos(p.x, p.y);
}

// Scrolls so that the caret shows; true when the view moved.
bool ScrollToCaret(HWND hwnd, Edit& e) {
  EnsureLayout(hwnd, e);
  int oldFirst = e.firstLine, oldX = e.xOffset;
  int li = LineOf(hwnd, e, e.caret);
  if (IsMulti(hwnd)) {
    int vis = VisibleLines(hwnd, e);
    if (li < e.firstLine) e.firstLine = li;
    if (li >= e.firstLine + vis) e.firstLine = li - vis + 1;
  }
  if (!Wraps(hwnd, e)) {
    const Line& l = e.lines[(size_t)li];
    int fw = FormatWidth(hwnd, e);
    int cx = Width(e, l.start, e.caret);
    // Sideways the view jumps by about a third of its width, so that moving on through a long line
    // does not scroll at each character. With a width of 300 and offset 0, a caret at 300 asks for
    // offset 100. ClampScroll below cuts the jump back where the text ends soon after the caret.
    if (cx < e.xOffset) e.xOffset = std::max(0, cx - fw / 3);
    if (cx >= e.xOffset + fw) e.xOffset = cx - fw + fw / 3;
  }
  ClampScroll(hwnd, e);
  return e.firstLine != oldFirst || e.xOffset != oldX;
}

// The scroll position has to be settled first, as the scroll bars and the caret are both set from
// it.
void Refresh(HWND hwnd, Edit& e) {
  ScrollToCaret(hwnd, e);
  UpdateScrollBars(hwnd, e);
  InvalidateRect(hwnd, nullptr, TRUE);
  PlaceCaret(hwnd, e);
}

// ---------------------------------------------------------------------------
// Text changes

void SyncWindowText(HWND hwnd, const Edit& e) { DefWindowProc(hwnd, WM_SETTEXT, 0, (LPARAM)e.text.c_str()); }

int SelStart(const Edit& e) { return std::min(e.anchor, e.caret); }
int SelEnd(const Edit& e) { return std::max(e.anchor, e.caret); }

// A position moved off the middle of a CR LF pair.
int Snap(const Edit& e, int pos) {
  // In "ab\r\ncd" position 3 lies between CR and LF and becomes 2. Positions outside the text are
  // pulled to its ends.
  pos = std::clamp(pos, 0, (int)e.text.size());
  if (pos > 0 && pos < (int)e.text.size() && e.text[(size_t)pos - 1] == '\r' && e.text[(size_t)pos] == '\n') --pos;
  return pos;
}

// Converts byte for byte, so the length stays the same. With both case styles set, uppercase wins.
std::string Converted(HWND hwnd, std::string s) {
  DWORD st = Style(hwnd);
  if (st & ES_OEMCONVERT) {
    // Only what the OEM character set can hold (names for DOS files).
    AnsiToOemBuff(s.data(), s.data(), (UINT)s.size());
    OemToAnsiBuff(s.data(), s.data(), (UINT)s.size());
  }
  if (st & ES_UPPERCASE)
    for (char& c : s) c = w16::AnsiUpperChar(c);
  else if (st & ES_LOWERCASE)
    for (char& c : s) c = w16::AnsiLowerChar(c);
  return s;
}

// The text as it would read with the selection replaced. Replace uses it for trials with Fits as
// well as for the change itself.
std::string Composed(const Edit& e, const std::string& ins) {
  return e.text.substr(0, (size_t)SelStart(e)) + ins + e.text.substr((size_t)SelEnd(e));
}

// Whether a text fits where the control has no room to scroll to: a
// single-line control without ES_AUTOHSCROLL holds no more than its width,
// a multi-line one without ES_AUTOVSCROLL and scroll bar no more lines
// than it shows.
bool Fits(HWND hwnd, Edit& e, const std::string& text) {
  DWORD st = Style(hwnd);
  if (!IsMulti(hwnd)) {
    if (st & ES_AUTOHSCROLL) return true;
    int x = 0;
    for (char c : text) x += CharWidth(e, x, c);
    return x <= FormatWidth(hwnd, e);
  }
  if ((st & ES_AUTOVSCROLL) || e.hasVBar) return true;
  // Lays out the trial text on its own and leaves the cached `lines` alone, as the text may yet be
  // refused.
  return (int)Layout(hwnd, e, text).size() <= VisibleLines(hwnd, e);
}

// There is one undo level: this overwrites the state saved before.
void SaveUndo(Edit& e) {
  e.undoText = e.text;
  e.undoAnchor = e.anchor;
  e.undoCaret = e.caret;
  e.canUndo = true;
}

// Replaces the selection with `ins`. User input honours the read-only
// style, the text limit and the room the control has, and says EN_MAXTEXT
// when it was cut; every change is undoable and notified with EN_UPDATE
// and EN_CHANGE. False when nothing changed.
bool Replace(HWND hwnd, std::string ins, bool limited, Group group) {
  Edit* e = Find(hwnd);
  if (!e) return false;
  if (!IsMulti(hwnd)) {
    // A single-line control takes the insertion up to its first line end: "one\r\ntwo" inserts
    // "one".
    size_t cut = ins.find_first_of("\r\n");
    if (cut != std::string::npos) ins.resize(cut);
  }
  ins = Converted(hwnd, ins);
  bool maxText = false;
  if (limited) {
    // The selected text is about to go, so its length counts as room: limit 10, 10 bytes of text
    // and 3 of them selected leave room for 3. The result is negative when SetText stored more
    // than the limit, hence the max with 0 below.
    int room = e->limit - ((int)e->text.size() - (SelEnd(*e) - SelStart(*e)));
    if ((int)ins.size() > std::max(0, room)) {
      ins.resize((size_t)std::max(0, room));
      maxText = true;
    }
    if (!Fits(hwnd, *e, Composed(*e, ins))) {
      // The longest beginning of the insertion that fits.
      size_t lo = 0, hi = ins.size();
      while (lo < hi) {
        // Rounding up makes the search end: with hi = lo + 1 a mid rounded down would stay at lo
        // for ever. Length 0 is accepted without a trial, so an insertion with no room at all
        // becomes empty.
        size_t mid = (lo + hi + 1) / 2;
        if (Fits(hwnd, *e, Composed(*e, ins.substr(0, mid))))
          lo = mid;
        else
          hi = mid - 1;
      }
      ins.resize(lo);
      maxText = true;
    }
    // Never split a CR LF pair.
    if (!ins.empty() && ins.back() == '\r') ins.pop_back();
  }
  if (maxText) {
    Notify(hwnd, EN_MAXTEXT);
    if (!(e = Find(hwnd))) return false;
  }
  // An empty insertion over a selection goes on, as this is how Clear and the delete keys remove
  // text.
  if (ins.empty() && SelStart(*e) == SelEnd(*e)) return false;
  // Typing on at the end of what was just typed, or deleting on backwards
  // from where the last Backspace stopped, stays one undo step.
  bool continues = group != Group::None && e->group == group && e->groupEnd == e->caret &&
                   (group != Group::Typing || e->anchor == e->caret);
  // Typing "abc" saves once, before the "a"; after that groupEnd matches the caret at each key, so
  // one undo takes back all three. Moving the caret resets the group in SetSelection. Only Typing
  // asks for an empty selection, because OnChar selects the character a Backspace removes before
  // it calls here.
  if (!continues) SaveUndo(*e);
  int start = SelStart(*e);
  e->text = Composed(*e, ins);
  e->anchor = e->caret = start + (int)ins.size();
  e->group = group;
  e->groupEnd = e->caret;
  e->modified = true;
  e->layoutValid = false;
  // The struct is complete before the parent hears of the change, since its EN_UPDATE or EN_CHANGE
  // handler may read the text back or set a new one.
  SyncWindowText(hwnd, *e);
  Refresh(hwnd, *e);
  Notify(hwnd, EN_UPDATE);
  if (Find(hwnd)) Notify(hwnd, EN_CHANGE);
  return true;
}

void SetSelection(HWND hwnd, int anchor, int caret, bool scroll) {
  Edit* e = Find(hwnd);
  if (!e) return;
  anchor = Snap(*e, anchor);
  caret = Snap(*e, caret);
  if (anchor == e->anchor && caret == e->caret) return;
  bool hadSel = e->anchor != e->caret;
  e->anchor = anchor;
  e->caret = caret;
  // A moved caret ends the run of typing or deleting, so the next change gets an undo step of its
  // own.
  e->group = Group::None;
  if (scroll) ScrollToCaret(hwnd, *e);
  UpdateScrollBars(hwnd, *e);
  // Moving a bare caret leaves the picture as it is. A repaint is needed when a selection appears,
  // changes or goes, or when the view may have scrolled.
  if (hadSel || anchor != caret || scroll) InvalidateRect(hwnd, nullptr, TRUE);
  PlaceCaret(hwnd, *e);
}

// Null counts as an empty text. Setting the text forgets the undo state and the modified flag and
// sends no notification; the WM_SETTEXT case does that after this returns.
void SetText(HWND hwnd, const char* text) {
  Edit* e = Find(hwnd);
  if (!e) return;
  e->text = Converted(hwnd, text ? text : "");
  e->anchor = e->caret = 0;
  e->firstLine = 0;
  e->xOffset = 0;
  e->modified = false;
  e->canUndo = false;
  e->undoText.clear();
  e->group = Group::None;
  e->layoutValid = false;
  // This goes straight to DefWindowProc; sending WM_SETTEXT to the window would come back here.
  SyncWindowText(hwnd, *e);
  Refresh(hwnd, *e);
}

void Undo(HWND hwnd) {
  Edit* e = Find(hwnd);
  if (!e || !e->canUndo) return;
  // Swapping keeps the undone text as the new undo state, and canUndo stays set, so a second Undo
  // brings the change back.
  std::swap(e->text, e->undoText);
  std::swap(e->anchor, e->undoAnchor);
  std::swap(e->caret, e->undoCaret);
  e->anchor = Snap(*e, e->anchor);
  e->caret = Snap(*e, e->caret);
  e->group = Group::None;
  e->modified = true;
  e->layoutValid = false;
  SyncWindowText(hwnd, *e);
  Refresh(hwnd, *e);
  Notify(hwnd, EN_UPDATE);
  if (Find(hwnd)) Notify(hwnd, EN_CHANGE);
}

// ---------------------------------------------------------------------------
// The clipboard

void Copy(HWND hwnd) {
  Edit* e = Find(hwnd);
  // A password is never handed out.
  if (!e || e->passwordChar || SelStart(*e) == SelEnd(*e)) return;
  std::string sel = e->text.substr((size_t)SelStart(*e), (size_t)(SelEnd(*e) - SelStart(*e)));
  // CF_TEXT ends in a NUL byte, which needs the extra one.
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, (DWORD)sel.size() + 1);
  if (!h) return;
  if (char* p = (char*)GlobalLock(h)) {
    std::memcpy(p, sel.c_str(), sel.size() + 1);
    GlobalUnlock(h);
  }
  if (!OpenClipboard(hwnd)) {
    GlobalFree(h);
    return;
  }
  EmptyClipboard();
  // Once SetClipboardData succeeds the block belongs to the system and must not be freed here;
  // after a failure it is still ours.
  if (!SetClipboardData(CF_TEXT, h)) GlobalFree(h);
  CloseClipboard();
}

void Paste(HWND hwnd) {
  if (IsReadOnly(hwnd) || !OpenClipboard(hwnd)) return;
  std::string text;
  if (HANDLE h = GetClipboardData(CF_TEXT)) {
    if (const char* p = (const char*)GlobalLock(h)) {
      // The block size bounds the search, so data without a NUL byte is not read past its end.
      text.assign(p, strnlen(p, GlobalSize(h)));
      GlobalUnlock(h);
    }
  }
  // The text has been copied out, so the clipboard can be closed before Replace notifies the
  // parent; code there that wants the clipboard would otherwise find it open.
  CloseClipboard();
  if (!text.empty()) Replace(hwnd, text, true, Group::None);
}

void Clear(HWND hwnd) {
  Edit* e = Find(hwnd);
  // Read-only is checked here, since Replace does not test the style itself.
  if (!e || IsReadOnly(hwnd) || SelStart(*e) == SelEnd(*e)) return;
  Replace(hwnd, "", false, Group::None);
}

// ---------------------------------------------------------------------------
// Keyboard

int NextPos(const Edit& e, int pos) {
  // In "a\r\nb" the step from 1 leads to 3, and PrevPos leads from 3 back to 1. At the end of the
  // text the position stays, by which the Delete key sees that nothing follows.
  int n = (int)e.text.size();
  if (pos >= n) return n;
  if (e.text[(size_t)pos] == '\r' && pos + 1 < n && e.text[(size_t)pos + 1] == '\n') return pos + 2;
  return pos + 1;
}

int PrevPos(const Edit& e, int pos) {
  if (pos <= 0) return 0;
  if (pos >= 2 && e.text[(size_t)pos - 2] == '\r' && e.text[(size_t)pos - 1] == '\n') return pos - 2;
  return pos - 1;
}

// 0 is a blank, 1 a line end, 2 a word character, which includes punctuation. A double click
// extends over neighbours of the same class.
int CharClass(char c) { return IsBlank(c) ? 0 : IsBreak(c) ? 1 : 2; }

// Ctrl+Right: past the rest of the word and the blanks after it; a line
// end counts as a word of its own.
int NextWord(const Edit& e, int pos) {
  // In "one  two" position 1 leads to 5, the start of "two". In "one\r\ntwo" position 0 leads to
  // 3, before the line end, and the next step to 5.
  int n = (int)e.text.size();
  if (pos >= n) return n;
  if (IsBreak(e.text[(size_t)pos])) return NextPos(e, pos);
  while (pos < n && CharClass(e.text[(size_t)pos]) == 2) ++pos;
  while (pos < n && IsBlank(e.text[(size_t)pos])) ++pos;
  return pos;
}

// Ctrl+Left: back over blanks, then to the start of the word.
int PrevWord(const Edit& e, int pos) {
  if (pos <= 0) return 0;
  while (pos > 0 && IsBlank(e.text[(size_t)pos - 1])) --pos;
  // Only blanks, if anything, lay between the position and the line end, so the step goes over it
  // to the end of the line before.
  if (pos > 0 && IsBreak(e.text[(size_t)pos - 1])) return PrevPos(e, pos);
  while (pos > 0 && CharClass(e.text[(size_t)pos - 1]) == 2) --pos;
  return pos;
}

// With `extend`, as for Shift or a drag, the anchor stays and the selection stretches to `pos`;
// otherwise both ends meet there.
void MoveTo(HWND hwnd, int pos, bool extend) {
  Edit* e = Find(hwnd);
  if (!e) return;
  SetSelection(hwnd, extend ? e->anchor : pos, pos, true);
}

int VerticalTarget(HWND hwnd, Edit& e, int lines) {
  int li = LineOf(hwnd, e, e.caret);
  int target = std::clamp(li + lines, 0, (int)e.lines.size() - 1);
  // With no line left in that direction, up goes to the start of the first line and down to the
  // end of the last.
  if (target == li) return lines < 0 ? e.lines[(size_t)li].start : LineEndPos(e, (size_t)li);
  // The column is the caret's present x, not a remembered one, so passing through a short line
  // leaves the caret at the shorter column.
  POINT p = CaretPoint(hwnd, e);
  return PosFromX(hwnd, e, target, p.x);
}

bool InDialog(HWND hwnd) {
  HWND parent = GetParent(hwnd);
  if (!parent) return false;
  char cls[16] = "";
  GetClassName(parent, cls, sizeof cls);
  // "#32770" is the system's dialog class. A parent of another class counts as a dialog if it
  // answers DM_GETDEFID as one.
  if (std::strcmp(cls, "#32770") == 0) return true;
  return HIWORD(SendMessage(parent, DM_GETDEFID, 0, 0)) == DC_HASDEFID;
}

// Enter and Escape in a multi-line control inside a dialog act on the
// dialog, as there: Enter presses the default button (unless
// ES_WANTRETURN; Ctrl+Enter always starts a new line) and Escape cancels.
bool DialogKey(HWND hwnd, WPARAM vk, bool ctrl) {
  if (!IsMulti(hwnd) || ctrl || !InDialog(hwnd)) return false;
  HWND parent = GetParent(hwnd);
  if (vk == VK_RETURN && !(Style(hwnd) & ES_WANTRETURN)) {
    LRESULT def = SendMessage(parent, DM_GETDEFID, 0, 0);
    WORD id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : (WORD)IDOK;
    // Posted, not sent: the command may close the dialog and destroy this control, which should
    // not happen while its key handler is still running.
    PostMessage(parent, WM_COMMAND, id, MAKELPARAM(GetDlgItem(parent, id), 0));
    return true;
  }
  if (vk == VK_ESCAPE) {
    PostMessage(parent, WM_COMMAND, IDCANCEL, MAKELPARAM(GetDlgItem(parent, IDCANCEL), 0));
    return true;
  }
  if (vk == VK_TAB) {
    PostMessage(parent, WM_NEXTDLGCTL, (WPARAM)((GetKeyState(VK_SHIFT) & 0x8000) ? 1 : 0), 0);
    return true;
  }
  return false;
}

void OnKeyDown(HWND hwnd, WPARAM vk) {
  Edit* e = Find(hwnd);
  if (!e) return;
  bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  bool multi = IsMulti(hwnd);
  // A flag left from a key whose WM_CHAR did not come would swallow the next character typed.
  e->swallowChar = false;
  switch (vk) {
    case VK_LEFT: MoveTo(hwnd, ctrl ? PrevWord(*e, e->caret) : PrevPos(*e, e->caret), shift); break;
    case VK_RIGHT: MoveTo(hwnd, ctrl ? NextWord(*e, e->caret) : NextPos(*e, e->caret), shift); break;
    case VK_UP: MoveTo(hwnd, multi ? VerticalTarget(hwnd, *e, -1) : PrevPos(*e, e->caret), shift); break;
    case VK_DOWN: MoveTo(hwnd, multi ? VerticalTarget(hwnd, *e, 1) : NextPos(*e, e->caret), shift); break;
    case VK_PRIOR:
    case VK_NEXT:
      if (multi) {
        int vis = VisibleLines(hwnd, *e);
        int target = VerticalTarget(hwnd, *e, vk == VK_PRIOR ? -vis : vis);
        // View and caret move by the same number of lines, so the caret keeps its row on the
        // screen as far as the ends of the text allow.
        e->firstLine += vk == VK_PRIOR ? -vis : vis;
        ClampScroll(hwnd, *e);
        InvalidateRect(hwnd, nullptr, TRUE);
        MoveTo(hwnd, target, shift);
      }
      break;
    case VK_HOME:
      if (multi && !ctrl)
        MoveTo(hwnd, e->lines[(size_t)LineOf(hwnd, *e, e->caret)].start, shift);
      else
        MoveTo(hwnd, 0, shift);
      break;
    case VK_END:
      if (multi && !ctrl)
        MoveTo(hwnd, LineEndPos(*e, (size_t)LineOf(hwnd, *e, e->caret)), shift);
      else
        MoveTo(hwnd, (int)e->text.size(), shift);
      break;
    case VK_DELETE:
      if (shift) {
        Copy(hwnd);
        Clear(hwnd);
      } else if (!IsReadOnly(hwnd)) {
        if (SelStart(*e) == SelEnd(*e)) {
          int to = NextPos(*e, e->caret);
          if (to == e->caret) break;
          // Selects the character after the caret so that Replace has something to remove; NextPos
          // makes a CR LF go as a whole. With Group::None each Delete is an undo step of its own.
          e->anchor = to;
        }
        Replace(hwnd, "", false, Group::None);
      }
      break;
    case VK_INSERT:
      if (ctrl)
        Copy(hwnd);
      else if (shift)
        Paste(hwnd);
      break;
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_TAB:
      // The WM_CHAR of the same key still follows, and without the flag Enter or Tab would also
      // change the text. Find is needed again because DialogKey may send the parent a message.
      if (DialogKey(hwnd, vk, ctrl))
        if ((e = Find(hwnd))) e->swallowChar = true;
      break;
  }
}

// Beeps when the control is read-only and when Replace changed nothing, as in a full field.
void Type(HWND hwnd, const std::string& s, Group group) {
  if (IsReadOnly(hwnd)) {
    MessageBeep(0);
    return;
  }
  if (!Replace(hwnd, s, true, group)) MessageBeep(0);
}

void OnChar(HWND hwnd, WPARAM wParam) {
  Edit* e = Find(hwnd);
  if (!e) return;
  if (e->swallowChar) {
    e->swallowChar = false;
    return;
  }
  char c = (char)(BYTE)wParam;
  bool multi = IsMulti(hwnd);
  switch ((BYTE)c) {
    case 0x08:  // Backspace
      if (IsReadOnly(hwnd)) return;
      if (SelStart(*e) == SelEnd(*e)) {
        int from = PrevPos(*e, e->caret);
        if (from == e->caret) return;
        // As for Delete, the character is selected first. Group::Deleting lets further Backspaces
        // join this undo step, while removing a real selection stands alone.
        e->anchor = from;
        Replace(hwnd, "", false, Group::Deleting);
      } else {
        Replace(hwnd, "", false, Group::None);
      }
      return;
    case 0x03:  // Ctrl+C
      Copy(hwnd);
      return;
    case 0x16:  // Ctrl+V
      Paste(hwnd);
      return;
    case 0x18:  // Ctrl+X
      if (IsReadOnly(hwnd)) return;
      Copy(hwnd);
      Clear(hwnd);
      return;
    case 0x1A:  // Ctrl+Z
      if (!IsReadOnly(hwnd)) Undo(hwnd);
      return;
    case '\r':
    case '\n':  // Enter, Ctrl+Enter
      if (multi) Type(hwnd, "\r\n", Group::None);
      return;
    case '\t':
      if (multi) Type(hwnd, "\t", Group::Typing);
      return;
  }
  // The remaining control codes are not text. The comparison is on BYTE because a signed char from
  // 0x80 up would be negative and be dropped here.
  if ((BYTE)c < 0x20 || (BYTE)c == 0x7F) return;
  Type(hwnd, std::string(1, c), Group::Typing);
}

// ---------------------------------------------------------------------------
// Mouse

POINT PointOf(LPARAM lParam) { return POINT{(short)LOWORD(lParam), (short)HIWORD(lParam)}; }

void OnButtonDown(HWND hwnd, WPARAM keys, LPARAM lParam) {
  // Taking the focus notifies the parent, so the Edit is looked up only afterwards.
  if (GetFocus() != hwnd) SetFocus(hwnd);
  Edit* e = Find(hwnd);
  if (!e) return;
  int pos = PosFromPoint(hwnd, *e, PointOf(lParam));
  MoveTo(hwnd, pos, (keys & MK_SHIFT) != 0);
  if (!(e = Find(hwnd))) return;
  e->tracking = true;
  // With the capture, mouse moves outside the window still arrive, so a drag can go on selecting
  // and scrolling there.
  SetCapture(hwnd);
}

void OnMouseMove(HWND hwnd, LPARAM lParam) {
  Edit* e = Find(hwnd);
  // If another window took the capture, moves over this one no longer extend the selection, even
  // while `tracking` is still set.
  if (!e || !e->tracking || GetCapture() != hwnd) return;
  MoveTo(hwnd, PosFromPoint(hwnd, *e, PointOf(lParam)), true);
}

void OnButtonUp(HWND hwnd) {
  Edit* e = Find(hwnd);
  if (!e || !e->tracking) return;
  e->tracking = false;
  if (GetCapture() == hwnd) ReleaseCapture();
}

// A double click selects the word under the pointer (or the run of blanks).
void OnDoubleClick(HWND hwnd, LPARAM lParam) {
  Edit* e = Find(hwnd);
  if (!e) return;
  int pos = PosFromPoint(hwnd, *e, PointOf(lParam));
  int n = (int)e->text.size();
  // At the end of a line the character before the pointer decides: in "one\r\ntwo" position 3
  // probes 2 and selects "one". On an empty line there is nothing to probe, and the selection
  // stays.
  int probe = pos < n && !IsBreak(e->text[(size_t)pos]) ? pos : pos - 1;
  if (probe < 0 || IsBreak(e->text[(size_t)probe])) return;
  int cls = CharClass(e->text[(size_t)probe]);
  int a = probe, b = probe + 1;
  while (a > 0 && CharClass(e->text[(size_t)a - 1]) == cls) --a;
  while (b < n && CharClass(e->text[(size_t)b]) == cls) ++b;
  SetSelection(hwnd, a, b, true);
}

// ---------------------------------------------------------------------------
// Painting

HBRUSH CtlColor(HWND hwnd, HDC hdc) {
  HWND parent = GetParent(hwnd);
  HBRUSH br = 0;
  // The parent may set text colour and background mode in the DC and returns the brush for the
  // background. A null answer falls back to the system's default.
  if (parent) br = (HBRUSH)SendMessage(parent, WM_CTLCOLOR, (WPARAM)hdc, MAKELPARAM(hwnd, CTLCOLOR_EDIT));
  if (!br) br = (HBRUSH)DefWindowProc(hwnd, WM_CTLCOLOR, (WPARAM)hdc, MAKELPARAM(hwnd, CTLCOLOR_EDIT));
  return br;
}

// Draws text[from, to) of a line from line offset x (origin: the client x
// of the line's start); tabs are gaps. Returns the line offset reached.
int DrawRun(HDC hdc, const Edit& e, int origin, int x, int y, int from, int to) {
  std::string run;
  // The offset where the pending run begins. A tab sends out the run and starts the next one
  // behind itself: with characters 8 wide and stops of 64, "a\tb" draws "a" at 0 and "b" at 64.
  int runX = x;
  auto flush = [&]() {
    if (!run.empty()) TextOut(hdc, origin + runX, y, run.data(), (int)run.size());
    run.clear();
  };
  for (int i = from; i < to; ++i) {
    char c = e.text[(size_t)i];
    int w = CharWidth(e, x, c);
    x += w;
    if (c == '\t' && !e.passwordChar) {
      flush();
      runX = x;
      continue;
    }
    run += Shown(e, c);
  }
  flush();
  return x;
}

void OnPaint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hwnd, &ps);
  Edit* e = Find(hwnd);
  if (!hdc || !e) {
    if (hdc) EndPaint(hwnd, &ps);
    return;
  }
  HBRUSH br = CtlColor(hwnd, hdc);
  // CtlColor ran the parent's code. If the control is gone, the paint still has to be closed with
  // EndPaint.
  if (!(e = Find(hwnd))) {
    EndPaint(hwnd, &ps);
    return;
  }
  RECT client;
  GetClientRect(hwnd, &client);
  FillRect(hdc, &client, br);
  HFONT oldFont = e->font ? (HFONT)SelectObject(hdc, e->font) : 0;
  // Comes after CtlColor so that gray wins over a colour the parent set. The colour read back next
  // is what each line returns to after its selected part.
  if (!IsWindowEnabled(hwnd)) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
  COLORREF textColor = GetTextColor(hdc);
  RECT fr = FormatRect(hwnd, *e);
  RECT clip = fr;
  // Widened to the client height, so that the partly visible line at the bottom is drawn as well.
  if (IsMulti(hwnd)) {
    clip.top = client.top;
    clip.bottom = client.bottom;
  }
  SaveDC(hdc);
  IntersectClipRect(hdc, clip.left, clip.top, clip.right, clip.bottom);
  EnsureLayout(hwnd, *e);
  bool showSel = e->focused || (Style(hwnd) & ES_NOHIDESEL);
  int s0 = SelStart(*e), s1 = SelEnd(*e);
  int first = IsMulti(hwnd) ? e->firstLine : 0;
  int count = IsMulti(hwnd) ? VisibleLines(hwnd, *e) + 1 : 1;
  HBRUSH highlight = CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT));
  for (int li = first; li < (int)e->lines.size() && li < first + count; ++li) {
    const Line& l = e->lines[(size_t)li];
    int y = fr.top + (li - first) * e->lineHeight;
    int origin = LineOrigin(hwnd, *e, l);
    int a = l.start, b = l.start + l.len;
    // Cuts the line into three runs: before, inside and after the selection. A line from 4 to 8
    // with selection 2 to 6 gives ss = 4 and se = 6. When the selection is hidden both are b, so
    // the first run draws the whole line.
    int ss = showSel ? std::clamp(s0, a, b) : b, se = showSel ? std::clamp(s1, a, b) : b;
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, textColor);
    int x = DrawRun(hdc, *e, origin, 0, y, a, ss);
    if (se > ss) {
      // Measured from the line's start and not from ss, so that tabs inside the selection get
      // their true width.
      int w = Width(*e, a, se) - x;
      RECT band{origin + x, y, origin + x + w, y + e->lineHeight};
      FillRect(hdc, &band, highlight);
      SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
      x = DrawRun(hdc, *e, origin, x, y, ss, se);
      SetTextColor(hdc, textColor);
    }
    DrawRun(hdc, *e, origin, x, y, se, b);
  }
  DeleteObject(highlight);
  RestoreDC(hdc, -1);
  if (oldFont) SelectObject(hdc, oldFont);
  EndPaint(hwnd, &ps);
}

// ---------------------------------------------------------------------------
// Scroll bars and messages that scroll

void ScrollLines(HWND hwnd, int lines) {
  // The text position of the caret stays, so the caret may leave the view. Nothing is repainted
  // when ClampScroll takes the whole move back.
  Edit* e = Find(hwnd);
  if (!e || !IsMulti(hwnd)) return;
  int old = e->firstLine;
  e->firstLine += lines;
  ClampScroll(hwnd, *e);
  if (e->firstLine != old) {
    UpdateScrollBars(hwnd, *e);
    InvalidateRect(hwnd, nullptr, TRUE);
    PlaceCaret(hwnd, *e);
  }
}

void ScrollChars(HWND hwnd, int chars) {
  Edit* e = Find(hwnd);
  if (!e || Wraps(hwnd, *e)) return;
  int old = e->xOffset;
  e->xOffset += chars * e->aveChar;
  ClampScroll(hwnd, *e);
  if (e->xOffset != old) {
    UpdateScrollBars(hwnd, *e);
    InvalidateRect(hwnd, nullptr, TRUE);
    PlaceCaret(hwnd, *e);
  }
}

void OnVScroll(HWND hwnd, WPARAM code, LPARAM lParam) {
  Edit* e = Find(hwnd);
  if (!e || !IsMulti(hwnd)) return;
  int vis = VisibleLines(hwnd, *e);
  EnsureLayout(hwnd, *e);
  switch (code) {
    case SB_LINEUP: ScrollLines(hwnd, -1); break;
    case SB_LINEDOWN: ScrollLines(hwnd, 1); break;
    case SB_PAGEUP: ScrollLines(hwnd, -vis); break;
    case SB_PAGEDOWN: ScrollLines(hwnd, vis); break;
    case SB_TOP: ScrollLines(hwnd, -e->firstLine); break;
    case SB_BOTTOM: ScrollLines(hwnd, (int)e->lines.size()); break;
    case SB_THUMBTRACK:
    // The thumb position is absolute and ScrollLines wants a difference: thumb 12 with firstLine 5
    // scrolls by 7.
    case SB_THUMBPOSITION: ScrollLines(hwnd, (short)LOWORD(lParam) - e->firstLine); break;
    // Other codes, such as the one that ends a scroll, move nothing and send no EN_VSCROLL.
    default: return;
  }
  Notify(hwnd, EN_VSCROLL);
}

void OnHScroll(HWND hwnd, WPARAM code, LPARAM lParam) {
  Edit* e = Find(hwnd);
  if (!e) return;
  int page = std::max(1, FormatWidth(hwnd, *e) / e->aveChar);
  switch (code) {
    case SB_LINELEFT: ScrollChars(hwnd, -1); break;
    case SB_LINERIGHT: ScrollChars(hwnd, 1); break;
    case SB_PAGELEFT: ScrollChars(hwnd, -page); break;
    case SB_PAGERIGHT: ScrollChars(hwnd, page); break;
    // ClampScroll cuts a step this large back to the valid range.
    case SB_LEFT: ScrollChars(hwnd, -0x7FFF); break;
    case SB_RIGHT: ScrollChars(hwnd, 0x7FFF); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: ScrollChars(hwnd, (short)LOWORD(lParam) - e->xOffset / e->aveChar); break;
    default: return;
  }
  Notify(hwnd, EN_HSCROLL);
}

// ---------------------------------------------------------------------------
// Line queries

int LineFromChar(HWND hwnd, Edit& e, int pos) {
  // A negative position asks for the line where the selection starts.
  if (pos < 0) pos = SelStart(e);
  return LineOf(hwnd, e, std::min(pos, (int)e.text.size()));
}

LRESULT LineLength(HWND hwnd, Edit& e, int pos) {
  EnsureLayout(hwnd, e);
  if (!IsMulti(hwnd)) return (LRESULT)e.text.size();
  if (pos >= 0) return e.lines[(size_t)LineOf(hwnd, e, std::min(pos, (int)e.text.size()))].len;
  // -1: the characters of the selection's lines that are not selected.
  int la = LineOf(hwnd, e, SelStart(e)), lb = LineOf(hwnd, e, SelEnd(e));
  const Line& a = e.lines[(size_t)la];
  const Line& b = e.lines[(size_t)lb];
  // In the line "hello" with 1 to 3 selected this is 1 before and 2 after, so 3.
  return (SelStart(e) - a.start) + std::max(0, b.start + b.len - SelEnd(e));
}

LRESULT GetLine(HWND hwnd, Edit& e, int line, char* buf) {
  if (!buf) return 0;
  EnsureLayout(hwnd, e);
  WORD max = 0;
  // On entry the first WORD of the buffer holds its size; it must be read before the text
  // overwrites it. memcpy does not care whether the buffer is aligned. No NUL is added, so the
  // caller has to go by the returned count.
  std::memcpy(&max, buf, sizeof max);
  if (!IsMulti(hwnd)) line = 0;
  if (line < 0 || line >= (int)e.lines.size()) return 0;
  const Line& l = e.lines[(size_t)line];
  int n = std::min(l.len, (int)max);
  std::memcpy(buf, e.text.data() + l.start, (size_t)n);
  return n;
}

// ---------------------------------------------------------------------------
// Creation, focus

LRESULT OnCreate(HWND hwnd, const CREATESTRUCT* cs) {
  Edit* e = Find(hwnd);
  // WM_NCCREATE has already made the state; -1 makes the creation of the window fail.
  if (!e) return -1;
  DWORD st = Style(hwnd);
  e->hasVBar = (st & ES_MULTILINE) && (st & WS_VSCROLL);
  e->hasHBar = (st & ES_MULTILINE) && (st & WS_HSCROLL);
  if ((st & ES_PASSWORD) && !(st & ES_MULTILINE)) e->passwordChar = '*';
  LoadMetrics(hwnd, *e);
  e->text = Converted(hwnd, cs && cs->lpszName ? cs->lpszName : "");
  SyncWindowText(hwnd, *e);
  UpdateScrollBars(hwnd, *e);
  return 0;
}

void OnSetFocus(HWND hwnd) {
  Edit* e = Find(hwnd);
  if (!e) return;
  e->focused = true;
  // A new caret starts hidden, so it can be placed first and shown afterwards in the right spot.
  CreateCaret(hwnd, 0, 1, e->lineHeight);
  PlaceCaret(hwnd, *e);
  ShowCaret(hwnd);
  // Without ES_NOHIDESEL a selection is drawn only while the control has the focus, so gaining or
  // losing it changes the picture.
  if (e->anchor != e->caret) InvalidateRect(hwnd, nullptr, TRUE);
  Notify(hwnd, EN_SETFOCUS);
}

void OnKillFocus(HWND hwnd) {
  Edit* e = Find(hwnd);
  if (!e) return;
  e->focused = false;
  // Losing the focus in the middle of a drag ends the drag, or later mouse moves would go on
  // selecting.
  if (e->tracking) {
    e->tracking = false;
    if (GetCapture() == hwnd) ReleaseCapture();
  }
  HideCaret(hwnd);
  DestroyCaret();
  if (e->anchor != e->caret) InvalidateRect(hwnd, nullptr, TRUE);
  Notify(hwnd, EN_KILLFOCUS);
}

// A multi-line control wants every key, except (when the dialog manager
// shows the key it asks about) Enter without ES_WANTRETURN, Escape and Tab,
// which stay the dialog's; Ctrl+Enter and Ctrl+Tab stay the control's.
UINT DlgCode(HWND hwnd, const MSG* m) {
  UINT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
  if (!IsMulti(hwnd)) return code;
  code |= DLGC_WANTALLKEYS;
  if (m && m->message == WM_KEYDOWN && !(GetKeyState(VK_CONTROL) & 0x8000)) {
    bool dialogs =
        (m->wParam == VK_RETURN && !(Style(hwnd) & ES_WANTRETURN)) || m->wParam == VK_ESCAPE || m->wParam == VK_TAB;
    if (dialogs) code &= ~(UINT)DLGC_WANTALLKEYS;
  }
  return code;
}

// The state exists between WM_NCCREATE and WM_NCDESTROY; messages outside that span go to
// DefWindowProc. `e` is good at the start of a case, and a case that goes on after notifying the
// parent has to ask Find again.
LRESULT CALLBACK EditWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    w16::State<EditControls>().map[hwnd] = std::make_unique<Edit>();
    return DefWindowProc(hwnd, msg, wParam, lParam);
  }
  Edit* e = Find(hwnd);
  if (!e) return DefWindowProc(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_CREATE: return OnCreate(hwnd, (const CREATESTRUCT*)lParam);
    // `e` dangles after the erase and must not be used again.
    case WM_NCDESTROY: w16::State<EditControls>().map.erase(hwnd); return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_PAINT: OnPaint(hwnd); return 0;
    case WM_ERASEBKGND: return 1;  // the paint fills the background with the WM_CTLCOLOR brush
    case WM_SIZE:
      // A new width can move the soft breaks. The view is clamped but not scrolled to the caret,
      // so sizing does not pull the reader back to it.
      e->layoutValid = false;
      ClampScroll(hwnd, *e);
      UpdateScrollBars(hwnd, *e);
      InvalidateRect(hwnd, nullptr, TRUE);
      PlaceCaret(hwnd, *e);
      return 0;
    case WM_SETFONT:
      e->font = (HFONT)wParam;
      LoadMetrics(hwnd, *e);
      if (e->focused) {
        // A caret's height is fixed when it is created, so a new line height needs a new caret.
        // Refresh below puts it in place.
        CreateCaret(hwnd, 0, 1, e->lineHeight);
        ShowCaret(hwnd);
      }
      Refresh(hwnd, *e);
      return 0;
    case WM_GETFONT: return (LRESULT)e->font;
    case WM_SETTEXT:
      SetText(hwnd, (const char*)lParam);
      Notify(hwnd, EN_UPDATE);
      if (Find(hwnd)) Notify(hwnd, EN_CHANGE);
      return TRUE;
    case WM_GETTEXT: {
      char* buf = (char*)lParam;
      if (!buf || wParam == 0) return 0;
      // One byte is kept for the NUL: 10 bytes of text into a buffer of 5 copy 4 and return 4.
      int n = std::min((int)e->text.size(), (int)wParam - 1);
      std::memcpy(buf, e->text.data(), (size_t)n);
      buf[n] = '\0';
      return n;
    }
    case WM_GETTEXTLENGTH: return (LRESULT)e->text.size();
    case WM_SETFOCUS: OnSetFocus(hwnd); return 0;
    case WM_KILLFOCUS: OnKillFocus(hwnd); return 0;
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case WM_GETDLGCODE: return DlgCode(hwnd, (const MSG*)lParam);
    case WM_KEYDOWN: OnKeyDown(hwnd, wParam); return 0;
    case WM_CHAR: OnChar(hwnd, wParam); return 0;
    case WM_SYSKEYDOWN:
      // Bit 29 of lParam is set while Alt is held down.
      if (wParam == VK_BACK && (lParam & (1L << 29))) {  // Alt+Backspace
        if (!IsReadOnly(hwnd)) Undo(hwnd);
        return 0;
      }
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_LBUTTONDOWN: OnButtonDown(hwnd, wParam, lParam); return 0;
    case WM_LBUTTONDBLCLK: OnDoubleClick(hwnd, lParam); return 0;
    case WM_MOUSEMOVE: OnMouseMove(hwnd, lParam); return 0;
    case WM_LBUTTONUP: OnButtonUp(hwnd); return 0;
    case WM_CANCELMODE: OnButtonUp(hwnd); return 0;
    case WM_VSCROLL: OnVScroll(hwnd, wParam, lParam); return 0;
    case WM_HSCROLL: OnHScroll(hwnd, wParam, lParam); return 0;
    case WM_CUT:
      if (!IsReadOnly(hwnd) && !e->passwordChar) {
        Copy(hwnd);
        Clear(hwnd);
      }
      return 0;
    case WM_COPY: Copy(hwnd); return 0;
    case WM_PASTE: Paste(hwnd); return 0;
    case WM_CLEAR: Clear(hwnd); return 0;
    case WM_UNDO:
    case EM_UNDO:
      if (!e->canUndo) return FALSE;
      Undo(hwnd);
      return TRUE;
    case EM_CANUNDO: return e->canUndo;
    case EM_EMPTYUNDOBUFFER:
      e->canUndo = false;
      e->undoText.clear();
      e->group = Group::None;
      return 0;
    case EM_GETSEL: return MAKELRESULT(SelStart(*e), SelEnd(*e));
    case EM_SETSEL: {
      int start = (short)LOWORD(lParam), end = (short)HIWORD(lParam);
      int n = (int)e->text.size();
      // A start of -1 drops the selection and leaves the caret; an end of -1 means the end of the
      // text, so 0 and -1 select everything. The view scrolls to the caret when wParam is zero.
      if (start == -1) {
        SetSelection(hwnd, e->caret, e->caret, !wParam);
      } else {
        if (end == -1 || end > n) end = n;
        SetSelection(hwnd, std::min(start, n), end, !wParam);
      }
      return TRUE;
    }
    case EM_REPLACESEL: Replace(hwnd, lParam ? (const char*)lParam : "", true, Group::None); return 0;
    case EM_LIMITTEXT: e->limit = wParam ? (int)wParam : kMaxLimit; return 0;
    case EM_GETMODIFY: return e->modified;
    case EM_SETMODIFY: e->modified = wParam != 0; return 0;
    case EM_SETREADONLY: {
      DWORD st = Style(hwnd);
      SetWindowLong(hwnd, GWL_STYLE, (LONG)(wParam ? (st | ES_READONLY) : (st & ~(DWORD)ES_READONLY)));
      return TRUE;
    }
    case EM_GETLINECOUNT: EnsureLayout(hwnd, *e); return (LRESULT)e->lines.size();
    case EM_LINEINDEX: {
      EnsureLayout(hwnd, *e);
      int line = (short)wParam;
      // A negative line number asks for the caret's line; one past the last line returns -1.
      if (line < 0) line = LineOf(hwnd, *e, e->caret);
      if (line >= (int)e->lines.size()) return -1;
      return e->lines[(size_t)line].start;
    }
    case EM_LINELENGTH: return LineLength(hwnd, *e, (short)wParam);
    case EM_LINEFROMCHAR: return LineFromChar(hwnd, *e, (short)wParam);
    case EM_GETLINE: return GetLine(hwnd, *e, (short)wParam, (char*)lParam);
    case EM_LINESCROLL:
      if (!IsMulti(hwnd)) return FALSE;
      ScrollLines(hwnd, (short)LOWORD(lParam));
      ScrollChars(hwnd, (short)HIWORD(lParam));
      return TRUE;
    case EM_SCROLL: {
      if (!IsMulti(hwnd)) return FALSE;
      int before = e->firstLine;
      int vis = VisibleLines(hwnd, *e);
      int by = wParam == SB_LINEUP     ? -1
               : wParam == SB_LINEDOWN ? 1
               : wParam == SB_PAGEUP   ? -vis
               : wParam == SB_PAGEDOWN ? vis
                                       : 0;
      ScrollLines(hwnd, by);
      e = Find(hwnd);
      return e ? MAKELRESULT((WORD)(e->firstLine - before), TRUE) : 0;
    }
    case EM_GETFIRSTVISIBLELINE:
      if (IsMulti(hwnd)) return e->firstLine;
      // For a single-line control the answer is the offset of the first visible character, not a
      // line number.
      return PosFromX(hwnd, *e, 0, FormatRect(hwnd, *e).left);
    case EM_GETRECT:
      if (lParam) *(RECT*)lParam = FormatRect(hwnd, *e);
      return 0;
    case EM_SETRECT:
    case EM_SETRECTNP:
      if (lParam) {
        e->rect = *(const RECT*)lParam;
        e->hasRect = true;
      } else {
        // Null goes back to the rectangle worked out from the client area.
        e->hasRect = false;
      }
      e->layoutValid = false;
      Refresh(hwnd, *e);
      return 0;
    case EM_SETPASSWORDCHAR:
      if (IsMulti(hwnd)) return 0;
      e->passwordChar = (char)(BYTE)wParam;
      e->layoutValid = false;
      Refresh(hwnd, *e);
      return 0;
    case EM_GETPASSWORDCHAR: return (BYTE)e->passwordChar;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

void RegisterEditClass() {
  WNDCLASS wc{};
  // Without CS_DBLCLKS the window would not receive WM_LBUTTONDBLCLK. CS_GLOBALCLASS lets other
  // modules create controls of this class. No background brush is set, as OnPaint fills the
  // background.
  wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
  wc.lpfnWndProc = EditWndProc;
  wc.hCursor = LoadCursor(0, IDC_IBEAM);
  wc.lpszClassName = "EDIT";
  RegisterClass(&wc);
}

}  // namespace w16::user
