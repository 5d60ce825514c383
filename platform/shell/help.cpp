// WinHelp: the help window (the help files are read by help_file.cpp).
//
// The window (class kWindowClass) holds a row of buttons (Index, Back), a
// title band drawn by the window itself, and below it either the topic
// text (a child of class kTextClass that wraps and scrolls the text) or the
// index (a list box of every topic's title). Every view shown goes on a
// history so that Back can return to it, across files too: each history
// entry keeps the file it was read from.
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "base/context.h"
#include "base/trace.h"
#include "dos/services.h"
#include "help_internal.h"

namespace w16::help {

const char kWindowClass[] = "W16Help";
const char kTextClass[] = "W16HelpText";

namespace {

// ---------------------------------------------------------------------------
// The help window

// A help file is read whole; one larger than this is refused, not loaded.
constexpr size_t kHelpFileLimit = 16u << 20;
// ListProc posts this instead of choosing directly, so the list box has finished with the key
// before ChooseFromList hides it and moves the focus.
constexpr UINT kChooseMsg = WM_USER + 1;  // Enter in the list: show the selected topic
constexpr int kMargin = 8;
// The bar's 34 pixels are the 24 of a button plus 5 above and 5 below, matching the y of 5 in
// PlaceChildren; the last row of them carries the line that Paint draws.
constexpr int kButtonWidth = 72, kButtonHeight = 24, kBarHeight = 34;

// One place the user can return to. Holding the file by shared_ptr keeps its topics alive for as
// long as a history entry needs them, even after another file is shown. Only one of scroll and
// listSel matters, depending on whether topic is -1.
struct View {
  std::shared_ptr<const HelpFile> file;
  int topic = -1;   // position in file->topics; -1 for the index
  int scroll = 0;   // first text line shown
  int listSel = 0;  // selected item of the index
};

// Everything the window procedures share. EnsureWindow resets it to these defaults before making a
// window, and WM_DESTROY clears the handles and views.
struct HelpState {
  HWND window = 0, index = 0, back = 0, list = 0, text = 0;
  HFONT titleFont = 0, textFont = 0;
  LONG listProc = 0;  // the list box's own procedure (the list is subclassed)
  bool hasView = false;
  // What was last asked for. Scrolling and list selection do not update it; the live values are in
  // top and in the list box until PushCurrent copies them.
  View view;
  std::vector<View> history;
  // The text view's layout.
  std::vector<std::string> lines;
  int lineHeight = 16;
  int top = 0;      // first line shown
  int visible = 1;  // whole lines that fit
  // Set while LayOut runs: changing the scroll range can show or hide the bar, which resizes the
  // client area and sends WM_SIZE, and TextProc would then start LayOut again from inside itself.
  bool layingOut = false;
  int titleTop = kBarHeight, titleHeight = 24;
};

HelpState& St() { return State<HelpState>(); }

// Null means there is no topic text to show: no view yet, the index, or a position outside the
// file. The pointer goes into the current view's file, so do not keep it across a Navigate or
// GoBack.
const Topic* CurrentTopic() {
  HelpState& st = St();
  if (!st.hasView || !st.view.file || st.view.topic < 0) return nullptr;
  if ((size_t)st.view.topic >= st.view.file->topics.size()) return nullptr;
  return &st.view.file->topics[(size_t)st.view.topic];
}

// The largest first line that still fills the view: 30 lines with 12 visible give 18, and text
// that fits gives 0.
int MaxTop() {
  HelpState& st = St();
  return std::max(0, (int)st.lines.size() - st.visible);
}

// Wraps the current topic to the text view's width; the scroll bar shows
// when the lines do not all fit (and the text is wrapped to the narrower
// width then).
void LayOut() {
  HelpState& st = St();
  if (!st.text) return;
  st.layingOut = true;
  RECT r;
  GetClientRect(st.text, &r);
  // The view's width without a bar: inside its border.
  RECT wr;
  // The window rectangle is used because the client width already lacks the bar when one is
  // showing; measured this way, the wrap does not depend on the bar's present state.
  GetWindowRect(st.text, &wr);
  int cxBar = GetSystemMetrics(SM_CXVSCROLL);
  int full = (wr.right - wr.left) - 2 * GetSystemMetrics(SM_CXBORDER);

  HDC dc = GetDC(st.text);
  HGDIOBJ old = SelectObject(dc, st.textFont);
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  st.lineHeight = std::max(1, tm.tmHeight + tm.tmExternalLeading);
  // PaintText starts kMargin / 2 below the top, so that much is taken off first: a height of 200
  // with 16-pixel lines gives (200 - 4) / 16 = 12. The lower bound of 1 keeps paging and clamping
  // sensible in a tiny window.
  st.visible = std::max(1, (r.bottom - kMargin / 2) / st.lineHeight);
  // The low word of the extent is the width. It is measured in the font selected into dc, so
  // textFont must stay selected until both wraps are done.
  auto measure = [dc](const std::string& s) { return (int)LOWORD(GetTextExtent(dc, s.c_str(), (int)s.size())); };
  auto wrapAll = [&](int width) {
    std::vector<std::string> lines;
    if (const Topic* t = CurrentTopic()) {
      for (size_t p = 0; p < t->paragraphs.size(); ++p) {
        // A blank line separates paragraphs, with none before the first; PaintText skips it but it
        // still takes up a row.
        if (p > 0) lines.push_back("");
        for (const std::string& l : t->paragraphs[p])
          for (std::string& w : Wrap(l, width, measure)) lines.push_back(std::move(w));
      }
    }
    return lines;
  };
  st.lines = wrapAll(std::max(1, full - 2 * kMargin));
  // With a full width of 400 and a 16-pixel bar, the first pass wraps at 384 and this one at 368.
  if ((int)st.lines.size() > st.visible) st.lines = wrapAll(std::max(1, full - cxBar - 2 * kMargin));
  SelectObject(dc, old);
  ReleaseDC(st.text, dc);

  // A new width or height can leave fewer positions to scroll to, so the old top is pulled back
  // into range before the bar is set from it.
  st.top = std::clamp(st.top, 0, MaxTop());
  // An empty range, 0 to 0, is what hides the bar. It is not redrawn here because SetScrollPos
  // redraws it next.
  SetScrollRange(st.text, SB_VERT, 0, MaxTop(), FALSE);
  SetScrollPos(st.text, SB_VERT, st.top, TRUE);
  st.layingOut = false;
  InvalidateRect(st.text, nullptr, TRUE);
}

// Any value may be passed, as it is clamped here. Stopping when nothing changes avoids a repaint
// when, for example, the down arrow is held at the end of the text.
void ScrollTo(int top) {
  HelpState& st = St();
  top = std::clamp(top, 0, MaxTop());
  if (top == st.top) return;
  st.top = top;
  SetScrollPos(st.text, SB_VERT, top, TRUE);
  InvalidateRect(st.text, nullptr, TRUE);
}

// The list and the text get the same rectangle, since ShowView leaves just one of them visible.
// Resizing the text window sends it WM_SIZE, and that is how its text is wrapped anew.
void PlaceChildren() {
  HelpState& st = St();
  if (!st.window) return;
  RECT r;
  GetClientRect(st.window, &r);
  MoveWindow(st.index, kMargin / 2 + 2, 5, kButtonWidth, kButtonHeight, TRUE);
  MoveWindow(st.back, kMargin / 2 + 2 + kButtonWidth + 6, 5, kButtonWidth, kButtonHeight, TRUE);
  int contentTop = st.titleTop + st.titleHeight;
  int h = std::max(0, (int)r.bottom - contentTop);
  MoveWindow(st.list, 0, contentTop, r.right, h, TRUE);
  MoveWindow(st.text, 0, contentTop, r.right, h, TRUE);
}

std::string TitleText() {
  HelpState& st = St();
  if (!st.hasView) return "";
  if (const Topic* t = CurrentTopic()) return t->title;
  return "Index";
}

// Only the title band is invalidated; the views below it repaint themselves.
void InvalidateTitle() {
  HelpState& st = St();
  RECT r;
  GetClientRect(st.window, &r);
  r.top = st.titleTop;
  r.bottom = st.titleTop + st.titleHeight;
  InvalidateRect(st.window, &r, TRUE);
}

// Shows st.view in the window.
void ShowView() {
  HelpState& st = St();
  // A reference, not a copy. The file must not be null, as the caption is taken from it at once.
  const View& v = st.view;
  SetWindowText(st.window, CaptionOf(*v.file).c_str());
  if (v.topic < 0) {
    // Drawing is off while the list is filled, so that a long index does not repaint for every
    // title.
    SendMessage(st.list, WM_SETREDRAW, FALSE, 0);
    SendMessage(st.list, LB_RESETCONTENT, 0, 0);
    for (size_t i = 0; i < v.file->topics.size(); ++i) {
      LRESULT at = SendMessage(st.list, LB_ADDSTRING, 0, (LPARAM)v.file->topics[i].title.c_str());
      // The topic's position travels with the item, so ChooseFromList need not assume that list
      // positions and topic positions agree.
      if (at >= 0) SendMessage(st.list, LB_SETITEMDATA, (WPARAM)at, (LPARAM)i);
    }
    SendMessage(st.list, WM_SETREDRAW, TRUE, 0);
    SendMessage(st.list, LB_SETCURSEL, (WPARAM)std::max(0, v.listSel), 0);
    InvalidateRect(st.list, nullptr, TRUE);
    ShowWindow(st.list, SW_SHOW);
    ShowWindow(st.text, SW_HIDE);
    st.lines.clear();
    SetFocus(st.list);
  } else {
    // The remembered line goes in before LayOut, which clamps it to the text as wrapped at the
    // present width.
    st.top = v.scroll;
    ShowWindow(st.text, SW_SHOW);
    ShowWindow(st.list, SW_HIDE);
    LayOut();
    SetFocus(st.text);
  }
  // Done after the focus has moved to the list or the text, so that a Back button just clicked
  // does not keep the focus when it is disabled.
  EnableWindow(st.back, !st.history.empty());
  InvalidateTitle();
}

// Remembers the view shown now (where it was scrolled to, what the index
// had selected) for Back.
void PushCurrent() {
  HelpState& st = St();
  if (!st.hasView) return;
  // The history entry is a copy completed with the live position, read from the list box or from
  // top, so this must run before ShowView changes either.
  View v = st.view;
  if (v.topic < 0) {
    LRESULT sel = SendMessage(st.list, LB_GETCURSEL, 0, 0);
    v.listSel = sel >= 0 ? (int)sel : 0;
  } else {
    v.scroll = st.top;
  }
  st.history.push_back(std::move(v));
}

// Each WinHelp call reads its file anew, so one file can have several HelpFile objects; equal
// paths count as the same file. A file without a path matches only its own object.
bool SameFile(const View& a, const View& b) {
  return a.file && b.file && (a.file == b.file || (!a.file->path.empty() && a.file->path == b.file->path));
}

void Navigate(View next) {
  HelpState& st = St();
  // Showing the same topic again, or the index while it is up, adds no history entry; otherwise
  // Back would seem to do nothing.
  bool same = st.hasView && SameFile(st.view, next) && st.view.topic == next.topic;
  if (!same) PushCurrent();
  st.view = std::move(next);
  st.hasView = true;
  ShowView();
}

// The view being left is dropped, not pushed: after A, B, C, going back twice shows B and then A,
// and there is no way forward again.
void GoBack() {
  HelpState& st = St();
  if (st.history.empty()) return;
  st.view = std::move(st.history.back());
  st.history.pop_back();
  st.hasView = true;
  ShowView();
}

void ShowIndex() {
  HelpState& st = St();
  if (!st.hasView) return;
  View v;
  v.file = st.view.file;
  // Coming from a topic, the index opens with that topic selected; from the index itself the -1
  // becomes 0.
  v.listSel = std::max(0, st.view.topic);
  Navigate(std::move(v));
}

void ChooseFromList() {
  HelpState& st = St();
  // kChooseMsg is posted, so the view may have changed by the time it arrives; a choice counts
  // only while the index is shown.
  if (!st.hasView || st.view.topic >= 0) return;
  LRESULT sel = SendMessage(st.list, LB_GETCURSEL, 0, 0);
  if (sel < 0) return;
  LRESULT topic = SendMessage(st.list, LB_GETITEMDATA, (WPARAM)sel, 0);
  if (topic < 0 || (size_t)topic >= st.view.file->topics.size()) return;
  View v;
  v.file = st.view.file;
  v.topic = (int)topic;
  Navigate(std::move(v));
}

void Paint(HWND hwnd) {
  HelpState& st = St();
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT r;
  GetClientRect(hwnd, &r);
  // The line between the button row and the title.
  HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
  HGDIOBJ oldPen = SelectObject(dc, shadow);
  MoveTo(dc, 0, st.titleTop - 1);
  LineTo(dc, r.right, st.titleTop - 1);
  // The pen has to be out of the device context before it can be deleted.
  SelectObject(dc, oldPen);
  DeleteObject(shadow);
  std::string title = TitleText();
  if (!title.empty()) {
    HGDIOBJ oldFont = SelectObject(dc, st.titleFont);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    // titleHeight is the font's height plus 12, so centring leaves 6 pixels above and below.
    TextOut(dc, kMargin, st.titleTop + (st.titleHeight - tm.tmHeight) / 2, title.c_str(), (int)title.size());
    SelectObject(dc, oldFont);
  }
  EndPaint(hwnd, &ps);
}

void PaintText(HWND hwnd) {
  HelpState& st = St();
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  HGDIOBJ old = SelectObject(dc, st.textFont);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  int end = std::min((int)st.lines.size(), st.top + st.visible);
  for (int i = st.top; i < end; ++i) {
    const std::string& l = st.lines[(size_t)i];
    if (!l.empty()) TextOut(dc, kMargin, kMargin / 2 + (i - st.top) * st.lineHeight, l.c_str(), (int)l.size());
  }
  SelectObject(dc, old);
  EndPaint(hwnd, &ps);
}

LRESULT CALLBACK TextProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  HelpState& st = St();
  switch (msg) {
    case WM_PAINT: PaintText(hwnd); return 0;
    case WM_SIZE:
      // While CreateWindow is still running, st.text is not yet set, so the sizes sent then are
      // ignored; ShowView lays the text out later.
      if (!st.layingOut && hwnd == st.text) LayOut();
      return 0;
    case WM_VSCROLL: {
      // A page keeps one line of the old view in sight: 12 visible lines move by 11.
      int page = std::max(1, st.visible - 1);
      switch (wParam) {
        case SB_LINEUP: ScrollTo(st.top - 1); break;
        case SB_LINEDOWN: ScrollTo(st.top + 1); break;
        case SB_PAGEUP: ScrollTo(st.top - page); break;
        case SB_PAGEDOWN: ScrollTo(st.top + page); break;
        case SB_THUMBTRACK:
        // In the 16-bit form of this message the code is all of wParam and the thumb position is
        // the low word of lParam.
        case SB_THUMBPOSITION: ScrollTo((short)LOWORD(lParam)); break;
        case SB_TOP: ScrollTo(0); break;
        case SB_BOTTOM: ScrollTo(MaxTop()); break;
      }
      return 0;
    }
    case WM_KEYDOWN: {
      int code = -1;
      switch (wParam) {
        case VK_UP: code = SB_LINEUP; break;
        case VK_DOWN: code = SB_LINEDOWN; break;
        case VK_PRIOR: code = SB_PAGEUP; break;
        case VK_NEXT: code = SB_PAGEDOWN; break;
        case VK_HOME: code = SB_TOP; break;
        case VK_END: code = SB_BOTTOM; break;
      }
      // Keys take the same path as the scroll bar. The zero lParam does no harm, as none of these
      // codes reads a position.
      if (code >= 0) SendMessage(hwnd, WM_VSCROLL, (WPARAM)code, 0);
      return 0;
    }
    case WM_LBUTTONDOWN: SetFocus(hwnd); return 0;
    case WM_GETFONT: return (LRESULT)st.textFont;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// The index's list box: Enter shows the selected topic.
LRESULT CALLBACK ListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_KEYDOWN && wParam == VK_RETURN) {
    PostMessage(GetParent(hwnd), kChooseMsg, 0, 0);
    return 0;
  }
  // The key press handled above is followed by a character message for the same Enter; it is
  // swallowed so that the list box does not act on it.
  if (msg == WM_CHAR && wParam == '\r') return 0;
  return CallWindowProc(St().listProc, hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK HelpProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  HelpState& st = St();
  switch (msg) {
    case WM_CREATE: {
      // Set before CreateWindow returns, because PlaceChildren below does nothing without it.
      st.window = hwnd;
      st.titleFont = CreateFont(-16, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Helv");
      st.textFont = CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Helv");
      HDC dc = GetDC(hwnd);
      HGDIOBJ old = SelectObject(dc, st.titleFont);
      TEXTMETRIC tm{};
      GetTextMetrics(dc, &tm);
      SelectObject(dc, old);
      ReleaseDC(hwnd, dc);
      st.titleHeight = tm.tmHeight + 12;
      DWORD button = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
      st.index = CreateWindow("BUTTON", "&Index", button, 0, 0, 0, 0, hwnd, (HMENU)kIndexButton, 0, nullptr);
      st.back = CreateWindow("BUTTON", "&Back", button | WS_DISABLED, 0, 0, 0, 0, hwnd, (HMENU)kBackButton, 0, nullptr);
      // Neither the list nor the text is created visible; ShowView decides which one appears. The
      // zero sizes last until PlaceChildren.
      st.list = CreateWindow("LISTBOX", "",
                             WS_CHILD | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 0, 0,
                             0, 0, hwnd, (HMENU)kTopicList, 0, nullptr);
      st.text = CreateWindow(kTextClass, "", WS_CHILD | WS_BORDER, 0, 0, 0, 0, hwnd, (HMENU)kTopicText, 0, nullptr);
      // Returning -1 makes CreateWindow fail, and EnsureWindow then resets the state.
      if (!st.index || !st.back || !st.list || !st.text) return -1;
      SendMessage(st.list, WM_SETFONT, (WPARAM)st.textFont, 0);
      st.listProc = SetWindowLong(st.list, GWL_WNDPROC, ListProc);
      PlaceChildren();
      return 0;
    }
    case WM_SIZE: PlaceChildren(); return 0;
    case WM_PAINT: Paint(hwnd); return 0;
    case WM_SETFOCUS:
      // The frame has no use for keys itself, so the focus is passed on to the view on show, for
      // instance when the window is activated.
      if (st.hasView) SetFocus(st.view.topic < 0 ? st.list : st.text);
      return 0;
    case WM_COMMAND:
      if (wParam == kIndexButton && HIWORD(lParam) == BN_CLICKED) ShowIndex();
      if (wParam == kBackButton && HIWORD(lParam) == BN_CLICKED) GoBack();
      if (wParam == kTopicList && HIWORD(lParam) == LBN_DBLCLK) ChooseFromList();
      return 0;
    case kChooseMsg: ChooseFromList(); return 0;
    case WM_SYSCOMMAND:
      // Alt+I and Alt+B, from whichever child has the focus.
      if ((wParam & 0xFFF0) == SC_KEYMENU) {
        char c = (char)std::tolower((int)(lParam & 0xFF));
        if (c == 'i') {
          ShowIndex();
          return 0;
        }
        if (c == 'b') {
          GoBack();
          return 0;
        }
      }
      break;
    case WM_DESTROY:
      // With the handles at zero, LayOut and PlaceChildren return early, and EnsureWindow makes a
      // new window next time.
      st.window = st.index = st.back = st.list = st.text = 0;
      st.hasView = false;
      st.view = View{};
      st.history.clear();
      st.lines.clear();
      return 0;
    case WM_NCDESTROY:
      // The fonts outlive WM_DESTROY because the child windows, which still use textFont, are
      // destroyed between that message and this one.
      if (st.titleFont) DeleteObject(st.titleFont);
      if (st.textFont) DeleteObject(st.textFont);
      st.titleFont = st.textFont = 0;
      break;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

bool RegisterClasses() {
  WNDCLASS wc{};
  // Registering a class twice fails, so a class already there from an earlier help window is left
  // as it is.
  if (!GetClassInfo(0, kWindowClass, &wc)) {
    wc = WNDCLASS{};
    wc.lpfnWndProc = HelpProc;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hIcon = LoadIcon(0, IDI_QUESTION);
    wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    wc.lpszClassName = kWindowClass;
    if (!RegisterClass(&wc)) return false;
  }
  if (!GetClassInfo(0, kTextClass, &wc)) {
    // Cleared because the lookup or registration above left the other class's values, such as its
    // icon, in wc.
    wc = WNDCLASS{};
    wc.lpfnWndProc = TextProc;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszClassName = kTextClass;
    if (!RegisterClass(&wc)) return false;
  }
  return true;
}

// The help window, made when there is none. It stands at the right of the
// screen, so that the program's own window stays in sight beside it.
HWND EnsureWindow() {
  HelpState& st = St();
  if (st.window && IsWindow(st.window)) return st.window;
  st = HelpState{};
  if (!RegisterClasses()) return 0;
  int sx = GetSystemMetrics(SM_CXSCREEN), sy = GetSystemMetrics(SM_CYSCREEN);
  // On a 640 by 480 screen this gives 480 by 420 at x = 640 - 480 - 20 = 140.
  int w = std::min(480, std::max(200, sx - 40));
  int h = std::min(420, std::max(160, sy - 60));
  int x = std::max(0, sx - w - 20), y = 20;
  HWND hwnd = CreateWindow(kWindowClass, "Help", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, x, y, w, h, 0, 0, 0, nullptr);
  if (!hwnd) st = HelpState{};
  return hwnd;
}

bool Show(View v) {
  HWND hwnd = EnsureWindow();
  if (!hwnd) return false;
  // The view is filled in before the window is shown, so it does not first appear empty.
  Navigate(std::move(v));
  ShowWindow(hwnd, IsIconic(hwnd) ? SW_RESTORE : SW_SHOWNORMAL);
  SetActiveWindow(hwnd);
  UpdateWindow(hwnd);
  return true;
}

// DOS error codes: file not found, path not found and invalid drive.
bool IsNotFound(int code) { return code == 2 || code == 3 || code == 15; }

// Reads a help file; on failure tells the user (a box owned by the caller's
// window) and gives null.
std::shared_ptr<const HelpFile> Load(HWND owner, LPCSTR name) {
  // No name given is the one failure that shows no message box.
  if (!name || !*name) return nullptr;
  std::string full = dos::FullPath(name);
  std::string shown = full;
  if (shown.empty()) {
    shown = name;
    for (char& c : shown) c = (char)std::toupper((unsigned char)c);
  }
  std::string data;
  // A name that yields no full path is reported as path not found, without trying to read
  // anything.
  int rc = full.empty() ? 3 : dos::ReadWholeFile(full, data, kHelpFileLimit);
  std::string message;
  auto file = std::make_shared<HelpFile>();
  // Kept for SameFile, which recognises a file by it when it is loaded again.
  file->path = full;
  if (rc == dos::kFileTooLarge)
    message = "The file " + shown + " is too large to be a help file.";
  else if (rc != 0)
    message = (IsNotFound(rc) ? "Cannot find the help file " : "Cannot read the help file ") + shown + ".";
  else if (!Parse(data, *file))
    message = "The file " + shown + " is not a help file.";
  if (!message.empty()) {
    MessageBox(owner && IsWindow(owner) ? owner : 0, message.c_str(), "Help", MB_OK | MB_ICONEXCLAMATION);
    return nullptr;
  }
  return file;
}

}  // namespace

HWND Window() {
  // Looks the state up with find and accepts null, so asking for the window works before help was
  // ever used.
  HelpState* st = Ctx().find<HelpState>();
  return st && st->window && IsWindow(st->window) ? st->window : 0;
}

}  // namespace w16::help

using namespace w16::help;

BOOL WINAPI WinHelp(HWND hwnd, LPCSTR lpszHelpFile, UINT fuCommand, LPARAM dwData) {
  switch (fuCommand) {
    case HELP_QUIT:
      if (HWND w = Window()) DestroyWindow(w);
      // Quitting succeeds even when no help window is open.
      return TRUE;
    case HELP_SETINDEX: W16_FIXME("WinHelp", "HELP_SETINDEX: the index stays the list of topics"); return TRUE;
    case HELP_HELPONHELP: {
      View v;
      v.file = HelpOnHelp();
      v.topic = 0;
      return Show(std::move(v));
    }
    case HELP_CONTEXT:
    case HELP_CONTEXTPOPUP:
    case HELP_INDEX:
    case HELP_KEY:
    case HELP_PARTIALKEY:
    case HELP_FORCEFILE: {
      std::shared_ptr<const HelpFile> file = Load(hwnd, lpszHelpFile);
      // The file is loaded before the window is touched, so a failure leaves any help already on
      // screen as it was.
      if (!file) return FALSE;
      View v;
      v.file = file;
      if (fuCommand == HELP_CONTEXT || fuCommand == HELP_CONTEXTPOPUP) {
        v.topic = FindTopic(*file, (long)dwData);
      } else if (fuCommand == HELP_KEY || fuCommand == HELP_PARTIALKEY) {
        // Without a keyword the index is shown, as it is for HELP_INDEX, which leaves topic at its
        // default of -1.
        v.topic = dwData ? FindKeyword(*file, (LPCSTR)dwData) : -1;
      } else if (fuCommand == HELP_FORCEFILE) {
        HelpState& st = St();
        // If this file is already on show, its current view is taken over, so the topic stays and
        // Navigate adds no history; otherwise the file opens at its index.
        if (Window() && st.hasView && SameFile(st.view, v)) v = st.view;
      }
      return Show(std::move(v));
    }
  }
  W16_FIXME("WinHelp", "command 0x%04X is not carried out", fuCommand);
  return FALSE;
}
