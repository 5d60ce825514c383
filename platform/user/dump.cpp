/*
 * Turns the open windows and the text on the screen into one readable text report. CollectWindows
 * copies each top-level window and, recursively, its children into a tree of plain Window values,
 * and CollectScreenText copies the text runs. Format works on those copies alone and asks no live
 * window for anything. Collected strings stay ANSI until Quote converts them to UTF-8 for output.
 */
#include "dump.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "base/codepage.h"
#include "gdi/display.h"
#include "user_state.h"
#include "win16/controls.h"
#include "win16/listbox.h"
#include "win16/user.h"

namespace w16::dump {

std::string Quote(const std::string& ansi) {
  std::string out = "\"";
  // Escaping after the conversion is sound because UTF-8 multi-byte sequences contain no ASCII
  // bytes, so a quote or backslash found here is a real one.
  for (char c : AnsiToUtf8(ansi)) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      default: out += c;
    }
  }
  out += '"';
  return out;
}

namespace {
void FormatWindow(const Window& w, int depth, std::string& out) {
  out.append((size_t)depth * 2, ' ');
  out += w.className + " " + Quote(w.text) + " id=" + std::to_string(w.id) + " " + std::to_string(w.x) + "," +
         std::to_string(w.y) + " " + std::to_string(w.width) + "x" + std::to_string(w.height);
  if (w.hidden) out += " hidden";
  if (w.disabled) out += " disabled";
  if (w.focus) out += " focus";
  if (w.active) out += " active";
  if (w.checked) out += " checked";
  if (w.isListBox) {
    out += " items:";
    for (const std::string& item : w.items) out += " " + Quote(item);
  }
  out += '\n';
  for (const Window& c : w.children) FormatWindow(c, depth + 1, out);
}
}  // namespace

std::string Format(const std::vector<Window>& topLevel, std::vector<TextRun> runs) {
  std::string out;
  for (const Window& w : topLevel) FormatWindow(w, 0, out);
  out += "screen text:\n";
  // Runs at (y, x) 20 5, 10 40 and 10 8 print as 10 8, 10 40, 20 5; runs at the same position keep
  // their given order.
  std::stable_sort(runs.begin(), runs.end(),
                   [](const TextRun& a, const TextRun& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
  for (const TextRun& r : runs) out += std::to_string(r.y) + " " + std::to_string(r.x) + " " + Quote(r.text) + "\n";
  return out;
}

namespace {

bool SameName(const std::string& a, const char* b) {
  if (a.size() != std::strlen(b)) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
  return true;
}
}  // namespace

std::string TextOf(HWND hwnd) {
  int n = GetWindowTextLength(hwnd);
  // The spare 256 bytes hold the terminator and leave room if the text is longer than the length
  // reported.
  std::string buf((size_t)std::max(n, 0) + 256, '\0');
  int got = GetWindowText(hwnd, buf.data(), (int)buf.size());
  buf.resize((size_t)std::clamp(got, 0, (int)buf.size()));
  return buf;
}

std::string ClassOf(HWND hwnd) {
  char buf[128] = "";
  GetClassName(hwnd, buf, sizeof buf);
  return buf;
}

bool IsListBox(HWND hwnd) { return SameName(ClassOf(hwnd), "LISTBOX"); }

std::vector<std::string> ListItems(HWND list) {
  std::vector<std::string> items;
  LRESULT n = SendMessage(list, LB_GETCOUNT, 0, 0);
  // An LB_ERR count is negative, so the loop does not run.
  for (LRESULT i = 0; i < n && i < 0x8000; ++i) {
    LRESULT len = SendMessage(list, LB_GETTEXTLEN, (WPARAM)i, 0);
    // A skipped item shifts the later ones, so a position in the result can differ from the list
    // box index.
    if (len < 0) continue;
    std::string buf((size_t)len + 1, '\0');
    SendMessage(list, LB_GETTEXT, (WPARAM)i, (LPARAM)buf.data());
    buf.resize(std::strlen(buf.c_str()));
    items.push_back(buf);
  }
  return items;
}

bool IsCheckable(HWND hwnd) {
  if (!SameName(ClassOf(hwnd), "BUTTON")) return false;
  // The button type is a number within the masked bits, not a set of flags, so it is compared
  // whole.
  switch (GetWindowLong(hwnd, GWL_STYLE) & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_RADIOBUTTON:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_AUTORADIOBUTTON: return true;
    default: return false;
  }
}

// The indeterminate state of a three-state box is 2, so it counts as checked.
bool IsChecked(HWND hwnd) { return SendMessage(hwnd, BM_GETCHECK, 0, 0) != 0; }

namespace {
Window Collect(HWND h, bool topLevel) {
  Window w;
  w.className = ClassOf(h);
  w.text = TextOf(h);
  // In a top-level window this word holds the menu handle, not an id.
  w.id = topLevel ? 0 : GetWindowWord(h, GWW_ID);
  RECT r{};
  GetWindowRect(h, &r);
  w.x = r.left;
  w.y = r.top;
  w.width = r.right - r.left;
  w.height = r.bottom - r.top;
  DWORD style = (DWORD)GetWindowLong(h, GWL_STYLE);
  // Reads the window's own style bit, so a visible child of a hidden parent is not marked hidden.
  w.hidden = !(style & WS_VISIBLE);
  w.disabled = (style & WS_DISABLED) != 0;
  w.focus = GetFocus() == h;
  w.active = GetActiveWindow() == h;
  w.checked = IsCheckable(h) && IsChecked(h);
  if (IsListBox(h)) {
    w.isListBox = true;
    w.items = ListItems(h);
  }
  for (HWND c = GetWindow(h, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) w.children.push_back(Collect(c, false));
  return w;
}
}  // namespace

std::vector<Window> CollectWindows() {
  std::vector<HWND> tops;
  EnumWindows(
      [](HWND h, LPARAM p) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
        return TRUE;
      },
      (LPARAM)&tops);
  std::vector<Window> out;
  for (HWND h : tops) out.push_back(Collect(h, true));
  return out;
}

std::vector<TextRun> CollectScreenText() {
  user::PaintDeferredTexts();
  std::vector<TextRun> out;
  for (const gdi::TextRun& r : gdi::ScreenText()) out.push_back(TextRun{r.x, r.y, r.text});
  return out;
}

// The two collectors may run in either order, so neither may depend on the other.
std::string DumpScreen() { return Format(CollectWindows(), CollectScreenText()); }

}  // namespace w16::dump
