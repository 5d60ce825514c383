#include "console.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <string_view>
#include <thread>

#include "base/ansi.h"
#include "base/clock.h"
#include "base/codepage.h"
#include "base/context.h"
#include "base/profile_text.h"
#include "user/automation.h"
#include "user/driver.h"

namespace w16 {

namespace {

std::string LowerClass(HWND hwnd) {
  user::WindowView v;
  if (!user::GetWindowView(hwnd, v)) return "";
  std::string s = v.className;
  for (char& c : s) c = (char)std::tolower((unsigned char)c);
  return s;
}

// Controls whose text is a label of their own rather than news of the
// work: buttons, lists, scroll bars.
bool IsTextStatic(DWORD style) {
  DWORD type = style & 0x0F;
  return type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP;
}

// An edit control of many lines: a document (a read-me in its viewer).
bool IsDocument(HWND hwnd, DWORD style) { return LowerClass(hwnd) == "edit" && (style & ES_MULTILINE); }

bool ShowsProgress(HWND hwnd) {
  std::string c = LowerClass(hwnd);
  for (const char* skip : {"button", "listbox", "scrollbar", "combobox"})
    if (c.find(skip) != std::string::npos) return false;
  // An icon or a frame has a resource name or nothing for a text.
  if (c == "static" && !IsTextStatic((DWORD)GetWindowLong(hwnd, GWL_STYLE))) return false;
  // A text of many lines is a document to read (a dialog's question prints
  // it line by line), not a state of the work.
  if (IsDocument(hwnd, (DWORD)GetWindowLong(hwnd, GWL_STYLE))) return false;
  return true;
}

void Descendants(HWND hwnd, std::vector<HWND>& out) {
  user::WindowView v;
  if (!user::GetWindowView(hwnd, v)) return;
  // The children in the order of the dialog: a child is created below its
  // older siblings, so the top of the z-order is the first created, as the
  // tab order goes.
  for (HWND child : v.children) {
    out.push_back(child);
    Descendants(child, out);
  }
}

// A program or automation timer still to come (the caret's blinking and
// other layer timers do not count).
bool TimerPending() { return user::NextTimerDue() >= 0; }

// A control's text on one line: its lines joined by a blank.
std::string OneLine(const std::string& text) {
  std::string line;
  for (const std::string& part : w16::SplitLines(text)) {
    if (part.empty()) continue;
    if (!line.empty()) line += ' ';
    line += part;
  }
  return line;
}

// A control's text as the screen shows it, on one line (UTF-8): a static
// text loses its "&" prefixes.
std::string ShownText(const user::WindowView& v) {
  bool prefixed = LowerClass(v.hwnd) == "static" && !(v.style & SS_NOPREFIX);
  return AnsiToUtf8(OneLine(prefixed ? WithoutPrefixes(v.text) : v.text));
}

// The order the eye reads controls in: top to bottom, left to right.
bool ReadingOrder(const user::WindowView& a, const user::WindowView& b) {
  return a.screenRect.top != b.screenRect.top ? a.screenRect.top < b.screenRect.top
                                              : a.screenRect.left < b.screenRect.left;
}

using console::DialogField;

DWORD ButtonType(const user::WindowView& v) { return v.style & 0x0F; }
bool IsRadio(const user::WindowView& v) {
  return LowerClass(v.hwnd) == "button" && (ButtonType(v) == BS_RADIOBUTTON || ButtonType(v) == BS_AUTORADIOBUTTON);
}

// The fields of a dialog in its own order (the order of its tab stops).
std::vector<DialogField> FieldsOf(HWND dlg) {
  std::vector<HWND> controls;
  Descendants(dlg, controls);
  std::vector<user::WindowView> views(controls.size());
  for (size_t i = 0; i < controls.size(); ++i) user::GetWindowView(controls[i], views[i]);
  auto usable = [&](size_t i) { return views[i].visible && views[i].enabled; };
  std::vector<DialogField> fields;
  for (size_t i = 0; i < views.size(); ++i) {
    const user::WindowView& v = views[i];
    if (!usable(i)) continue;
    size_t first = i;
    std::string cls = LowerClass(v.hwnd);
    DialogField f;
    f.controls.push_back(v.hwnd);
    if (cls == "edit" && !(v.style & (ES_MULTILINE | ES_READONLY))) {
      f.kind = DialogField::kText;
    } else if (cls == "listbox" && !(v.style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) &&
               SendMessage(v.hwnd, LB_GETCOUNT, 0, 0) > 0) {
      f.kind = DialogField::kChoice;
    } else if (cls == "button" && (ButtonType(v) == BS_CHECKBOX || ButtonType(v) == BS_AUTOCHECKBOX)) {
      f.kind = DialogField::kCheck;
    } else if (IsRadio(v)) {
      f.kind = DialogField::kChoice;
      size_t j = i + 1;
      for (; j < views.size() && IsRadio(views[j]) && !(views[j].style & WS_GROUP); ++j)
        if (usable(j)) f.controls.push_back(views[j].hwnd);
      i = j - 1;
    } else {
      continue;
    }
    if (f.kind != DialogField::kCheck && first > 0) {
      const user::WindowView& l = views[first - 1];
      std::string lc = LowerClass(l.hwnd);
      if (l.visible && !l.text.empty() &&
          ((lc == "static" && IsTextStatic(l.style)) || (lc == "button" && ButtonType(l) == BS_GROUPBOX)))
        f.label = l.hwnd;
    }
    fields.push_back(f);
  }
  return fields;
}

// The windows that a dialog's fields take: their controls and labels.
std::set<HWND> FieldWindows(const std::vector<DialogField>& fields) {
  std::set<HWND> taken;
  for (const DialogField& f : fields) {
    taken.insert(f.controls.begin(), f.controls.end());
    if (f.label) taken.insert(f.label);
  }
  return taken;
}

// The controls of a dialog that a question shows: its visible enabled
// push buttons with a label, its visible static texts and its documents
// (edit controls of many lines, a read-me in a viewer), each in the order
// the eye reads them (top to bottom, left to right). The labels of its
// fields are not among the texts: each is shown with its field.
struct DialogParts {
  std::vector<user::WindowView> buttons;
  std::vector<user::WindowView> texts;
  std::vector<user::WindowView> documents;
};

DialogParts PartsOf(HWND dlg, const std::set<HWND>& fieldWindows) {
  DialogParts parts;
  std::vector<HWND> controls;
  Descendants(dlg, controls);
  for (HWND c : controls) {
    user::WindowView v;
    if (!user::GetWindowView(c, v) || !v.visible || v.text.empty() || fieldWindows.count(c)) continue;
    std::string cls = LowerClass(c);
    DWORD type = v.style & 0x0F;
    if (cls == "button" && v.enabled && (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_OWNERDRAW))
      parts.buttons.push_back(v);
    else if (cls == "static" && IsTextStatic(v.style))
      parts.texts.push_back(v);
    else if (IsDocument(c, v.style))
      parts.documents.push_back(v);
  }
  std::stable_sort(parts.buttons.begin(), parts.buttons.end(), ReadingOrder);
  std::stable_sort(parts.texts.begin(), parts.texts.end(), ReadingOrder);
  return parts;
}

// Waits until `fd` has input (true) or a close signal has arrived that
// nobody has taken yet (false; see user::CatchCloseSignals). The signals are
// let through only inside the wait itself, so that one arriving just before
// it is not missed.
bool InputOrCloseSignal(int fd) {
  sigset_t closing, before;
  sigemptyset(&closing);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&closing, sig);
  pthread_sigmask(SIG_BLOCK, &closing, &before);
  bool input = false;
  for (;;) {
    if (user::TakeCloseSignal()) break;
    struct pollfd p = {fd, POLLIN, 0};
    int r = ::ppoll(&p, 1, nullptr, &before);
    if (r > 0 || (r < 0 && errno != EINTR)) {
      input = true;  // readable, at its end, or not a descriptor to wait on: the read tells
      break;
    }
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return input;
}

// What a box's Close command answers: Cancel where it has one, else No,
// OK or Abort.
int BoxCloseAnswer(unsigned style) {
  switch (style & MB_TYPEMASK) {
    case MB_OK: return IDOK;
    case MB_YESNO: return IDNO;
    case MB_ABORTRETRYIGNORE: return IDABORT;
    default: return IDCANCEL;
  }
}

// The main window: the active top-level window when it has no owner, else
// the topmost visible one without an owner, else any visible one.
HWND MainWindow() {
  user::WindowView v;
  HWND active = GetActiveWindow();
  if (active && user::GetWindowView(active, v) && !v.parent && !v.owner && v.visible) return active;
  HWND any = 0;
  for (HWND h : user::TopLevelWindows()) {
    if (!user::GetWindowView(h, v) || !v.visible) continue;
    if (!v.owner) return h;
    if (!any) any = h;
  }
  return any;
}

}  // namespace

ConsoleDriver::ConsoleDriver() : ConsoleDriver(stdin, stdout, ::isatty(0) != 0) {}

ConsoleDriver::ConsoleDriver(std::FILE* in, std::FILE* out, bool atTerminal)
    : in_(in),
      out_(out),
      atTerminal_(atTerminal && in != nullptr),
      outTerminal_(out != nullptr && ::fileno(out) >= 0 && ::isatty(::fileno(out)) != 0) {
  // Without a person at a terminal nobody can press Cancel while a panel's
  // timer runs, so its pause gives nothing: the program runs on the
  // virtual clock, and a timer is due as soon as the program waits for it.
  // Answers read from a file or a pipe change nothing there: they were
  // all written before the program started.
  if (!atTerminal_ && !clock::IsVirtual()) clock::UseVirtualClock();
}

bool ConsoleDriver::Automated() const { return !Ctx().options().automate.empty(); }

void ConsoleDriver::Print(const std::string& utf8Text) {
  // A line end inside the text (a lone CR too) starts a new line here
  // rather than moving the cursor back over what was printed.
  for (const std::string& line : w16::SplitLines(utf8Text)) {
    Write(line);
    std::fputc('\n', out_);
  }
  std::fflush(out_);
  lastLine_ = utf8Text;
}

void ConsoleDriver::Write(const std::string& utf8) { std::fputs(ShowControls(utf8).c_str(), out_); }

int ConsoleDriver::AskMessageBox(const std::string& caption, const std::string& text, unsigned style) {
  // Under automation the box is a window that the script answers.
  if (Automated()) return 0;
  FlushProgress();
  Print("-- " + AnsiToUtf8(caption) + " --");
  for (const std::string& line : w16::SplitLines(text)) Print(AnsiToUtf8(line));
  int def = user::DefaultBoxButton(style);
  std::string prompt = console::ButtonPrompt(style) + " (Enter: " + console::ButtonLabel(def) + ")? ";
  // Nobody to ask, or nobody answering any more: the default button, as
  // Enter would give, except that a box offering Retry gets its Cancel (or
  // Abort): retrying without a person would only ask again, for ever.
  auto byDefault = [&] {
    int unattended = user::UnattendedButton(style);
    std::fputs((console::ButtonLabel(unattended) + "\n").c_str(), out_);
    std::fflush(out_);
    return unattended;
  };
  for (;;) {
    Write(prompt);
    std::string answer;
    if (!ReadAnswer(answer)) {
      if (!closeAsked_) return byDefault();
      // The host asked the program to close: the box is answered as its
      // Close command would answer it.
      int closed = BoxCloseAnswer(style);
      std::fputs((console::ButtonLabel(closed) + "\n").c_str(), out_);
      std::fflush(out_);
      return closed;
    }
    if (int id = console::ButtonForAnswer(style, answer)) return id;
    Print("Please answer " + console::ButtonPrompt(style) + ", or Enter for " + console::ButtonLabel(def) + ".");
  }
}

bool ConsoleDriver::ReadAnswer(std::string& answer) {
  answer.clear();
  closeAsked_ = false;
  if (!in_ || inputEnded_) return false;
  std::fflush(out_);
  // Read a byte at a time from the descriptor, so that nothing waits in a
  // buffer where the wait below would not see it.
  int fd = ::fileno(in_);
  bool got = false;
  for (;;) {
    if (!InputOrCloseSignal(fd)) {
      closeAsked_ = true;
      return false;
    }
    char c = 0;
    ssize_t n = ::read(fd, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got = true;
    answer += c;
    if (c == '\n') break;
  }
  if (!got) {
    inputEnded_ = true;
    return false;
  }
  // A terminal shows what was typed; answers from a file or a pipe are
  // shown here, so that the transcript reads the same.
  if (!::isatty(::fileno(in_))) {
    std::string echo = answer;
    while (!echo.empty() && (echo.back() == '\n' || echo.back() == '\r')) echo.pop_back();
    Write(echo);
    std::fputc('\n', out_);
  }
  return true;
}

namespace {

// The text under a label that answers it: the next text in reading order,
// when it starts below the label within its own height, overlaps the
// label's columns and is no label itself (a sentence that asks for a
// directory, and the field that holds it); -1 for none.
int ValueBelow(const std::vector<user::WindowView>& shown, const std::vector<bool>& used, size_t label) {
  size_t j = label + 1;
  if (j >= shown.size() || used[j]) return -1;
  const RECT& r = shown[label].screenRect;
  const RECT& o = shown[j].screenRect;
  std::string text = ShownText(shown[j]);
  if (o.top < r.bottom - 2 || o.top - r.bottom > o.bottom - o.top || o.left >= r.right || o.right <= r.left ||
      (!text.empty() && text.back() == ':'))
    return -1;
  return (int)j;
}

// The fields of a dialog's changing texts in reading order: a static text
// that ends in ":" labels the text to its right on the same row, else the
// text right under it.
std::vector<console::Field> DialogFields(const std::vector<user::WindowView>& shown) {
  std::vector<console::Field> fields;
  std::vector<bool> used(shown.size(), false);
  for (size_t i = 0; i < shown.size(); ++i) {
    if (used[i]) continue;
    std::string text = ShownText(shown[i]);
    const RECT& r = shown[i].screenRect;
    int value = -1;
    bool below = false;
    if (!text.empty() && text.back() == ':') {
      for (size_t j = 0; j < shown.size(); ++j) {
        const RECT& o = shown[j].screenRect;
        if (j == i || used[j] || o.left < r.right - 2 || o.top >= r.bottom || o.bottom <= r.top) continue;
        if (value < 0 || o.left < shown[(size_t)value].screenRect.left) value = (int)j;
      }
      if (value < 0) below = (value = ValueBelow(shown, used, i)) >= 0;
    }
    if (value >= 0) {
      used[(size_t)value] = true;
      fields.push_back({text, ShownText(shown[(size_t)value]), below});
    } else {
      fields.push_back({"", text});
    }
  }
  return fields;
}

// Progress lines come at most this often; changes in between are summed up
// by the next line.
constexpr auto kProgressEvery = std::chrono::milliseconds(250);

}  // namespace

void ConsoleDriver::PrintProgress() { PrintProgress(false); }

void ConsoleDriver::PrintProgress(bool flush) {
  HWND modal = user::TopModal();
  if (modal != modal_) {
    // The last state of the dialog before, when a line is still owed.
    FlushProgress();
    modal_ = modal;
    printedForModal_.clear();
    askedFields_.clear();
    checkedGeneration_ = ~0ull;
    progressLine_.clear();
    progressFirst_.clear();
    lastProgressPrinted_.clear();
    lastProgressCounted_.clear();
    if (modal) {
      user::WindowView v;
      if (user::GetWindowView(modal, v) && !v.text.empty()) {
        Print("-- " + AnsiToUtf8(v.text) + " --");
        NotePrinted(lastLine_);
      }
    }
  }
  if (!modal) return;
  // Nothing new to see while the screen and the texts stay the same.
  uint64_t g = gdi::Screen().generation, texts = user::TextChanges();
  if (g != checkedGeneration_ || texts != checkedTexts_) {
    checkedGeneration_ = g;
    checkedTexts_ = texts;
    std::vector<HWND> controls;
    Descendants(modal, controls);
    // A field and its label are no news of the work: they are asked.
    std::set<HWND> fieldWindows = FieldWindows(FieldsOf(modal));
    std::vector<user::WindowView> shown;
    for (HWND c : controls) {
      user::WindowView v;
      if (user::GetWindowView(c, v) && v.visible && ShowsProgress(c) && !fieldWindows.count(c)) shown.push_back(v);
    }
    std::stable_sort(shown.begin(), shown.end(), ReadingOrder);
    std::vector<console::Field> fields = DialogFields(shown);
    std::string line = console::ProgressText(fields);
    // Into a log, a bar's step is no news: only the rest of the line counts.
    bool news = outTerminal_ || console::ProgressText(fields, false) != lastProgressCounted_;
    if (!line.empty() && line != progressLine_ && news) {
      // A new first text (the dialog's action, its phase) is news of its
      // own: printed at once, after the last state of the phase before.
      std::string first = console::ProgressText({fields.front()});
      if (first != progressFirst_) {
        FlushProgress();
        flush = true;
      }
      progressFirst_ = first;
      progressLine_ = line;
      pendingFields_ = fields;
      progressPending_ = true;
    }
  }
  if (progressPending_ && (flush || std::chrono::steady_clock::now() - lastProgress_ >= kProgressEvery))
    FlushProgress();
}

void ConsoleDriver::FlushProgress() {
  if (!progressPending_) return;
  progressPending_ = false;
  if (progressLine_ == lastProgressPrinted_) return;
  lastProgressPrinted_ = progressLine_;
  lastProgressCounted_ = console::ProgressText(pendingFields_, false);
  Print(progressLine_);
  lastProgress_ = std::chrono::steady_clock::now();
  // A question that follows does not repeat what the line said.
  NotePrinted(progressLine_);
  for (const console::Field& f : pendingFields_) {
    if (!f.label.empty()) NotePrinted(f.label);
    NotePrinted(f.value);
  }
}

void ConsoleDriver::PumpEvents() { PrintProgress(); }

namespace {

bool IsControlClass(const std::string& lowerClass) {
  for (const char* c : {"button", "edit", "static", "listbox", "scrollbar", "combobox"})
    if (lowerClass == c) return true;
  return false;
}

// The text runs inside a view's client area, y relative to its top.
std::vector<gdi::TextRun> ViewRuns(const user::WindowView& view) {
  std::vector<gdi::TextRun> out;
  const RECT& c = view.clientRect;
  for (gdi::TextRun r : gdi::ScreenText()) {
    if ((r.hwnd != view.hwnd && !IsChild(view.hwnd, r.hwnd)) || r.text.empty() || IsRectEmpty(&r.rect)) continue;
    if (r.y < c.top || r.y >= c.bottom || r.x < c.left || r.x >= c.right) continue;
    r.y -= c.top;
    out.push_back(r);
  }
  return out;
}

void ScrollTo(HWND view, UINT code, int pos) {
  SendMessage(view, WM_VSCROLL, code, MAKELONG((WORD)pos, 0));
  UpdateWindow(view);
}

// Reads a view with a vertical scroll bar page by page from its top, and
// puts it back where it was; empty when it does not scroll.
std::vector<gdi::TextRun> ReadScrolledView(const user::WindowView& view) {
  int low = 0, high = 0;
  GetScrollRange(view.hwnd, SB_VERT, &low, &high);
  if (high <= low) return {};
  int start = GetScrollPos(view.hwnd, SB_VERT);
  std::vector<std::vector<gdi::TextRun>> pages;
  ScrollTo(view.hwnd, SB_TOP, 0);
  pages.push_back(ViewRuns(view));
  // Each page scrolls the view on; a view that stops moving is at its end.
  for (int pos = GetScrollPos(view.hwnd, SB_VERT); pos < high;) {
    ScrollTo(view.hwnd, SB_PAGEDOWN, 0);
    int now = GetScrollPos(view.hwnd, SB_VERT);
    if (now <= pos) break;
    pages.push_back(ViewRuns(view));
    pos = now;
    GetScrollRange(view.hwnd, SB_VERT, &low, &high);
  }
  ScrollTo(view.hwnd, SB_THUMBPOSITION, start);
  return console::MergePages(pages, view.clientRect.bottom - view.clientRect.top);
}

}  // namespace

std::vector<std::string> ConsoleDriver::MainWindowLines(HWND main) {
  user::WindowView mv;
  user::GetWindowView(main, mv);
  std::vector<HWND> windows{main};
  Descendants(main, windows);
  // The views read through or told in words first (reading scrolls the
  // screen, and puts it back), then the screen text around them.
  struct Replacement {
    user::WindowView view;
    std::vector<gdi::TextRun> runs;
    int grow = 0;  // how much longer than the view the runs are
  };
  std::vector<Replacement> replacements;
  for (HWND h : windows) {
    Replacement rep;
    if (h == main || !user::GetWindowView(h, rep.view) || !rep.view.visible) continue;
    const user::WindowView& v = rep.view;
    if (!IsControlClass(LowerClass(h)) && !v.text.empty() && (v.style & WS_CAPTION) != WS_CAPTION) {
      // A view of the program's own that says what it shows in words (a
      // window with a caption shows its text there instead).
      rep.runs.push_back(gdi::TextRun{h, v.clientRect.left, v.clientRect.top, v.clientRect, v.text});
    } else if (v.style & WS_VSCROLL) {
      rep.runs = ReadScrolledView(v);
      if (rep.runs.empty()) continue;
      int height = v.clientRect.bottom - v.clientRect.top, lowest = 0;
      for (gdi::TextRun& r : rep.runs) {
        lowest = std::max(lowest, r.y);
        r.y += v.clientRect.top;
      }
      rep.grow = std::max(0, lowest + 1 - height);
    } else {
      continue;
    }
    replacements.push_back(std::move(rep));
  }
  std::vector<gdi::TextRun> runs = gdi::ScreenText();
  for (const Replacement& rep : replacements) {
    const RECT& c = rep.view.clientRect;
    runs.erase(std::remove_if(runs.begin(), runs.end(),
                              [&](const gdi::TextRun& r) {
                                return (r.hwnd == rep.view.hwnd || IsChild(rep.view.hwnd, r.hwnd)) && r.y >= c.top &&
                                       r.y < c.bottom;
                              }),
               runs.end());
  }
  // What lies below a view read through moves down by what it added.
  auto shift = [&](int y) {
    int by = 0;
    for (const Replacement& rep : replacements)
      if (y >= rep.view.clientRect.bottom) by += rep.grow;
    return by;
  };
  for (gdi::TextRun& r : runs) r.y += shift(r.y);
  RECT area = mv.clientRect;
  for (const Replacement& rep : replacements) {
    int by = shift(rep.view.clientRect.top);
    for (gdi::TextRun r : rep.runs) {
      r.y += by;
      runs.push_back(r);
    }
    area.bottom += rep.grow;
  }
  HDC hdc = GetDC(0);
  HGDIOBJ old = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
  TEXTMETRIC tm{};
  GetTextMetrics(hdc, &tm);
  SelectObject(hdc, old);
  ReleaseDC(0, hdc);
  return console::ScreenLines(runs, windows, area, tm.tmAveCharWidth);
}

void ConsoleDriver::CloseMainWindow() {
  HWND main = MainWindow();
  if (!main) {
    std::fputs("console: the program waits with no window open\n", stderr);
    throw automation::ProgramExit{automation::kExitRanOut};
  }
  user::WindowView v;
  user::GetWindowView(main, v);
  std::vector<std::string> lines = MainWindowLines(main);
  if (lines != lastScreen_ || main != closing_) {
    Print("-- " + AnsiToUtf8(v.text) + " --");
    for (const std::string& l : lines) Print(l);
    lastScreen_ = lines;
  }
  CountCloseRequest(main);
  PostMessage(main, WM_CLOSE, 0, 0);
}

void ConsoleDriver::CountCloseRequest(HWND hwnd) {
  // A window that refuses to close (its own question answered "no" by
  // default) would be asked for ever: after a few refusals the program is
  // ended.
  repeatedCloses_ = hwnd == closing_ ? repeatedCloses_ + 1 : 0;
  closing_ = hwnd;
  if (repeatedCloses_ >= 3) {
    std::fputs("console: the program does not close; it is ended\n", stderr);
    throw automation::ProgramExit{automation::kExitRanOut};
  }
  ++closeRequests_;
}

bool ConsoleDriver::DialogWaits(HWND dlg) {
  // A dialog with a timer of its own still to come is busy: it finishes
  // setting itself up (filling its lists) or does its work from that timer
  // (a panel that reads, checks or copies after a pause), so it is let run
  // rather than asked. It is asked once it waits with none pending.
  return !user::HasOwnTimer(dlg);
}

bool ConsoleDriver::AskDialog(HWND dlg) {
  std::vector<DialogField> fields = FieldsOf(dlg);
  DialogParts parts = PartsOf(dlg, FieldWindows(fields));
  if (parts.buttons.empty()) return false;
  user::WindowView dv;
  user::GetWindowView(dlg, dv);
  std::string header = "-- " + AnsiToUtf8(dv.text) + " --";
  // What the progress lines showed of this dialog already is not repeated.
  if (!dv.text.empty() && !printedForModal_.count(header)) {
    Print(header);
    NotePrinted(header);
  }
  for (const user::WindowView& t : parts.texts) {
    std::string shown = ShownText(t);
    if (shown.empty() || printedForModal_.count(shown)) continue;
    Print(shown);
    NotePrinted(shown);
  }
  // A document is printed as its lines, blank ones included (they part its
  // paragraphs), once.
  for (const user::WindowView& doc : parts.documents) {
    if (printedForModal_.count(doc.text)) continue;
    std::vector<std::string> lines = w16::SplitLines(doc.text);
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    for (const std::string& line : lines) Print(AnsiToUtf8(line));
    NotePrinted(doc.text);
  }

  // Then its fields, one for each wait, so that the dialog sees each change
  // (and may answer it, enabling or filling others) before the next is
  // asked.
  for (const DialogField& f : fields) {
    if (askedFields_.count(f.controls.front())) continue;
    askedFields_.insert(f.controls.front());
    if (!AskField(f)) {
      CountCloseRequest(dlg);
      PostMessage(dlg, WM_SYSCOMMAND, SC_CLOSE, 0);
    }
    return true;
  }
  // A dialog that stays open after its button was pressed (a text it
  // refused) asks its fields again.
  askedFields_.clear();

  std::vector<std::string> labels;
  for (const user::WindowView& b : parts.buttons) labels.push_back(b.text);
  std::vector<char> letters = console::DialogLetters(labels);
  // Enter: the default push button; without one (or with it disabled) the
  // dialog's Cancel, as its Close command gives.
  int enter = -1;
  LRESULT def = SendMessage(dlg, DM_GETDEFID, 0, 0);
  if (HIWORD(def) == DC_HASDEFID)
    for (size_t i = 0; i < parts.buttons.size(); ++i)
      if (parts.buttons[i].id == LOWORD(def)) enter = (int)i;
  std::string enterLabel = "Cancel";
  if (enter >= 0) {
    enterLabel = WithoutPrefixes(labels[(size_t)enter]);
  } else {
    for (size_t i = 0; i < parts.buttons.size(); ++i)
      if (parts.buttons[i].id == IDCANCEL) enterLabel = WithoutPrefixes(labels[i]);
  }
  enterLabel = AnsiToUtf8(enterLabel);
  std::string buttons = AnsiToUtf8(console::DialogPrompt(labels, letters));
  std::string prompt = buttons + " (Enter: " + enterLabel + ")? ";

  int chosen = -1;
  bool byDefault = false;
  for (;;) {
    Write(prompt);
    std::string answer;
    if (!ReadAnswer(answer)) {
      if (closeAsked_) {  // the host asked the program to close: so is the dialog
        std::fputs("Close\n", out_);
        std::fflush(out_);
        chosen = -1;
        break;
      }
      Write(enterLabel);
      std::fputc('\n', out_);
      std::fflush(out_);
      chosen = enter;
      byDefault = true;
      break;
    }
    if (console::Answered(answer).empty()) {
      chosen = enter;
      break;
    }
    chosen = console::DialogButtonForAnswer(labels, letters, answer);
    if (chosen >= 0) break;
    Print("Please answer " + buttons + ", or Enter for " + enterLabel + ".");
  }

  // Pressed without anyone answering, the same dialog may stay open (its
  // button checks something and asks again): after a few presses it is
  // closed instead, which ends the program when it refuses.
  if (byDefault) {
    repeatedPresses_ = dlg == pressed_ ? repeatedPresses_ + 1 : 0;
    pressed_ = dlg;
    if (repeatedPresses_ >= 3) chosen = -1;
  } else {
    pressed_ = 0;
    repeatedPresses_ = 0;
  }
  if (chosen < 0) {
    CountCloseRequest(dlg);
    PostMessage(dlg, WM_SYSCOMMAND, SC_CLOSE, 0);
    return true;
  }
  // As a click on the button tells its dialog; posted, so that the dialog
  // procedure runs from its own message loop and not inside this wait.
  const user::WindowView& b = parts.buttons[(size_t)chosen];
  PostMessage(dlg, WM_COMMAND, (WPARAM)b.id, MAKELPARAM(b.hwnd, BN_CLICKED));
  return true;
}

namespace {

// A click on a control, as the mouse gives it: pressed and let go over its
// middle; posted, so that the control and its dialog take it from their
// own message loop.
void Click(HWND control) {
  RECT r;
  GetClientRect(control, &r);
  LPARAM at = MAKELPARAM(r.right / 2, r.bottom / 2);
  PostMessage(control, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessage(control, WM_LBUTTONUP, 0, at);
}

bool IsChecked(HWND button) { return SendMessage(button, BM_GETCHECK, 0, 0) != 0; }

std::vector<std::string> ListItems(HWND list) {
  std::vector<std::string> items;
  LRESULT count = SendMessage(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    LRESULT length = SendMessage(list, LB_GETTEXTLEN, (WPARAM)i, 0);
    std::string item(length > 0 ? (size_t)length : 0, '\0');
    if (length > 0) SendMessage(list, LB_GETTEXT, (WPARAM)i, (LPARAM)item.data());
    items.push_back(item.c_str());
  }
  return items;
}

// A choice's number: digits only, from 1 to `count`; -1 for anything else.
int ChoiceNumber(const std::string& answer, size_t count) {
  if (answer.empty() || answer.size() > 4 || answer.find_first_not_of("0123456789") != std::string::npos) return -1;
  int n = std::stoi(answer);
  return n >= 1 && (size_t)n <= count ? n - 1 : -1;
}

}  // namespace

bool ConsoleDriver::AskField(const DialogField& f) {
  HWND control = f.controls.front();
  user::WindowView v;
  user::GetWindowView(control, v);
  if (f.label) {
    // Not twice in a row: a progress line may have shown it just now, when
    // the field was not yet one (a list still empty).
    user::WindowView l;
    user::GetWindowView(f.label, l);
    std::string label = LowerClass(f.label) == "static" ? ShownText(l) : AnsiToUtf8(OneLine(WithoutPrefixes(l.text)));
    if (label != lastLine_) Print(label);
  }
  std::string prompt, keep;  // keep: what Enter keeps, as it would be typed
  std::string please;        // what a wrong answer is told
  size_t count = 0;
  int current = -1;
  bool checked = false;
  if (f.kind == DialogField::kText) {
    // A password field shows what a window shows of it.
    std::string text = v.style & ES_PASSWORD ? std::string(v.text.size(), '*') : AnsiToUtf8(v.text);
    if (!text.empty()) Print(text);
    prompt = text.empty() ? "Text (Enter leaves it empty)? " : "New text (Enter keeps it)? ";
    if (!(v.style & ES_PASSWORD)) keep = text;
    please = "Please type only characters of code page 1252, or Enter to keep the text.";
  } else if (f.kind == DialogField::kChoice) {
    std::vector<std::string> choices;
    if (LowerClass(control) == "listbox") {
      for (const std::string& item : ListItems(control)) choices.push_back(AnsiToUtf8(OneLine(item)));
      LRESULT sel = SendMessage(control, LB_GETCURSEL, 0, 0);
      if (sel != LB_ERR && sel >= 0 && (size_t)sel < choices.size()) current = (int)sel;
    } else {
      for (HWND radio : f.controls) {
        user::WindowView r;
        user::GetWindowView(radio, r);
        if (current < 0 && IsChecked(radio)) current = (int)choices.size();
        choices.push_back(AnsiToUtf8(OneLine(WithoutPrefixes(r.text))));
      }
    }
    count = choices.size();
    for (size_t i = 0; i < count; ++i) Print("  " + std::to_string(i + 1) + ". " + choices[i]);
    if (current >= 0) keep = std::to_string(current + 1);
    prompt = "Number (Enter: " + (current >= 0 ? keep : "none") + ")? ";
    please = "Please answer a number from 1 to " + std::to_string(count) +
             (current >= 0 ? ", or Enter for " + keep + "." : ", or Enter to choose none.");
  } else {
    checked = IsChecked(control);
    keep = checked ? "y" : "n";
    prompt = AnsiToUtf8(OneLine(WithoutPrefixes(v.text))) + " (y/n, Enter: " + keep + ")? ";
    please = "Please answer y or n, or Enter for " + keep + ".";
  }

  for (;;) {
    Write(prompt);
    std::string line;
    if (!ReadAnswer(line)) {
      // The host asked the program to close; or nobody answers any more,
      // and the field keeps what it holds.
      Write(closeAsked_ ? "Close" : keep);
      std::fputc('\n', out_);
      std::fflush(out_);
      return !closeAsked_;
    }
    std::string answer = console::Answered(line);
    if (answer.empty()) return true;
    if (f.kind == DialogField::kText) {
      std::string ansi;
      if (Utf8ToAnsi(answer, ansi)) {
        // Typed over the whole text, as a person selects it and types: the
        // field takes what its limit lets in and tells its dialog.
        PostMessage(control, EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
        for (char c : ansi)
          if ((unsigned char)c >= 0x20 && c != 0x7F) PostMessage(control, WM_CHAR, (WPARAM)(BYTE)c, 1);
        return true;
      }
    } else if (f.kind == DialogField::kChoice) {
      int chosen = ChoiceNumber(answer, count);
      if (chosen >= 0) {
        if (chosen == current) return true;
        if (LowerClass(control) == "listbox") {
          // As a click on the item: it is selected, and a list that
          // notifies tells its dialog.
          PostMessage(control, LB_SETCURSEL, (WPARAM)chosen, 0);
          if (v.style & LBS_NOTIFY)
            PostMessage(GetParent(control), WM_COMMAND, v.id, MAKELPARAM(control, LBN_SELCHANGE));
        } else {
          Click(f.controls[(size_t)chosen]);
        }
        return true;
      }
    } else {
      std::string a = AnsiLowerText(answer);
      if (a == "y" || a == "yes" || a == "n" || a == "no") {
        if ((a[0] == 'y') != checked) Click(control);
        return true;
      }
    }
    Print(please);
  }
}

void ConsoleDriver::WaitForEvents(uint32_t timeoutMs) {
  // A program that waits shows where it stands.
  PrintProgress(true);
  if (!Automated()) {
    HWND modal = user::TopModal();
    if (!modal) {
      // The program waits for its user, and nobody can click here.
      CloseMainWindow();
      return;
    }
    // Only a real wait leads here (a busy dialog's program peeks at its
    // messages and never waits): a dialog (not a message box, which is
    // asked before it opens) that waits is asked at the terminal, whatever
    // timers run meanwhile.
    if (user::IsDialogWindow(modal) && DialogWaits(modal) && AskDialog(modal)) return;
    if (!TimerPending()) {
      // A dialog that waits for input that cannot come: it is closed as its
      // Close command would close it (Cancel), rather than waiting for ever.
      CountCloseRequest(modal);
      PostMessage(modal, WM_SYSCOMMAND, SC_CLOSE, 0);
      return;
    }
  }
  // Nothing but a timer can wake the program: sleep until it is due, or
  // on the virtual clock move on to it.
  if (clock::IsVirtual())
    clock::Advance(std::max<uint32_t>(timeoutMs, 1));
  else
    std::this_thread::sleep_for(std::chrono::milliseconds(std::max<uint32_t>(timeoutMs, 1)));
}

}  // namespace w16
