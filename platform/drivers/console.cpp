#include "drivers/console.h"

#include <unistd.h>
#include <windows.h>
// Until windows.h names it, the message box header is included here.
#include "win16/msgbox.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <thread>

#include "kernel/codepage.h"
#include "kernel/context.h"
#include "user/automation.h"
#include "user/user_state.h"
#include "user/window_internal.h"

namespace w16 {

namespace console {

namespace {

struct Buttons {
  int ids[3];
  int count;
};

Buttons ButtonsOf(unsigned style) {
  switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, IDCANCEL, 0}, 2};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, IDRETRY, IDIGNORE}, 3};
    case MB_YESNOCANCEL: return {{IDYES, IDNO, IDCANCEL}, 3};
    case MB_YESNO: return {{IDYES, IDNO, 0}, 2};
    case MB_RETRYCANCEL: return {{IDRETRY, IDCANCEL, 0}, 2};
    default: return {{IDOK, 0, 0}, 1};
  }
}

std::string Lower(std::string s) {
  for (char& c : s) c = (char)std::tolower((unsigned char)c);
  return s;
}

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace((unsigned char)s[b])) ++b;
  while (e > b && std::isspace((unsigned char)s[e - 1])) --e;
  return s.substr(b, e - b);
}

}  // namespace

std::string ButtonLabel(int id) {
  switch (id) {
    case IDOK: return "OK";
    case IDCANCEL: return "Cancel";
    case IDABORT: return "Abort";
    case IDRETRY: return "Retry";
    case IDIGNORE: return "Ignore";
    case IDYES: return "Yes";
    case IDNO: return "No";
  }
  return "";
}

std::string ButtonPrompt(unsigned style) {
  Buttons b = ButtonsOf(style);
  std::string out;
  for (int i = 0; i < b.count; ++i) {
    std::string label = ButtonLabel(b.ids[i]);
    if (i) out += ' ';
    out += "[" + label.substr(0, 1) + "]" + label.substr(1);
  }
  return out;
}

int DefaultButton(unsigned style) {
  Buttons b = ButtonsOf(style);
  int def = (int)((style & MB_DEFMASK) >> 8);
  return b.ids[def < b.count ? def : 0];
}

int ButtonForAnswer(unsigned style, const std::string& answer) {
  std::string a = Lower(Trim(answer));
  if (a.empty()) return DefaultButton(style);
  Buttons b = ButtonsOf(style);
  for (int i = 0; i < b.count; ++i) {
    std::string label = Lower(ButtonLabel(b.ids[i]));
    if (a == label || a == label.substr(0, 1)) return b.ids[i];
  }
  return 0;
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

}  // namespace console

namespace {

// Text lines of a message box or control (CR, CR LF and LF break lines).
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> out{""};
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out.emplace_back();
    } else {
      out.back() += c;
    }
  }
  return out;
}

std::string LowerClass(HWND hwnd) {
  user::WindowView v;
  if (!user::GetWindowView(hwnd, v)) return "";
  std::string s = v.className;
  for (char& c : s) c = (char)std::tolower((unsigned char)c);
  return s;
}

// Controls whose text is a label of their own rather than news of the
// work: buttons, lists, scroll bars.
bool ShowsProgress(HWND hwnd) {
  std::string c = LowerClass(hwnd);
  for (const char* skip : {"button", "listbox", "scrollbar", "combobox"})
    if (c.find(skip) != std::string::npos) return false;
  return true;
}

void Descendants(HWND hwnd, std::vector<HWND>& out) {
  user::WindowView v;
  if (!user::GetWindowView(hwnd, v)) return;
  // The children in the order of the dialog (bottom of the z-order is the
  // first created).
  for (auto it = v.children.rbegin(); it != v.children.rend(); ++it) {
    out.push_back(*it);
    Descendants(*it, out);
  }
}

// A program or automation timer still to come (the caret's blinking and
// other layer timers do not count).
bool TimerPending() {
  for (const user::Timer& t : user::US().timers)
    if (t.countsForWait) return true;
  return false;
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

ConsoleDriver::ConsoleDriver(std::FILE* in, std::FILE* out, bool interactive)
    : in_(in), out_(out), interactive_(interactive && in != nullptr) {}

bool ConsoleDriver::Automated() const { return !Ctx().options().automate.empty(); }

void ConsoleDriver::Print(const std::string& utf8Line) {
  std::fputs(utf8Line.c_str(), out_);
  std::fputc('\n', out_);
  std::fflush(out_);
  lastLine_ = utf8Line;
}

int ConsoleDriver::AskMessageBox(const std::string& caption, const std::string& text, unsigned style) {
  // Under automation the box is a window that the script answers.
  if (Automated()) return 0;
  Print("-- " + AnsiToUtf8(caption) + " --");
  for (const std::string& line : SplitLines(text)) Print(AnsiToUtf8(line));
  int def = console::DefaultButton(style);
  std::string prompt = console::ButtonPrompt(style) + " (Enter: " + console::ButtonLabel(def) + ")? ";
  // Nobody to ask, or nobody answering any more: the default button, as
  // Enter would give.
  auto byDefault = [&] {
    std::fputs((console::ButtonLabel(def) + "\n").c_str(), out_);
    std::fflush(out_);
    return def;
  };
  for (;;) {
    std::fputs(prompt.c_str(), out_);
    if (!interactive_ || inputEnded_) return byDefault();
    std::fflush(out_);
    std::string answer;
    char buf[256];
    bool got = false;
    while (std::fgets(buf, sizeof buf, in_)) {
      got = true;
      answer += buf;
      if (!answer.empty() && answer.back() == '\n') break;
    }
    if (!got) {
      inputEnded_ = true;
      return byDefault();
    }
    // A terminal shows what was typed; answers from a file or a pipe are
    // shown here, so that the transcript reads the same.
    if (!::isatty(::fileno(in_))) {
      if (answer.empty() || answer.back() != '\n') answer += '\n';
      std::fputs(answer.c_str(), out_);
    }
    if (int id = console::ButtonForAnswer(style, answer)) return id;
    Print("Please answer " + console::ButtonPrompt(style) + ", or Enter for " + console::ButtonLabel(def) + ".");
  }
}

void ConsoleDriver::PrintProgress() {
  HWND modal = user::TopModal();
  if (modal != modal_) {
    modal_ = modal;
    seen_.clear();
    checkedGeneration_ = ~0ull;
    if (modal) {
      user::WindowView v;
      if (user::GetWindowView(modal, v) && !v.text.empty()) Print("-- " + AnsiToUtf8(v.text) + " --");
    }
  }
  if (!modal) return;
  // Texts show on the screen when they are painted: nothing new to see
  // while the screen stays the same.
  uint64_t g = gdi::Screen().generation;
  if (g == checkedGeneration_) return;
  checkedGeneration_ = g;
  std::vector<HWND> controls;
  Descendants(modal, controls);
  for (HWND c : controls) {
    user::WindowView v;
    if (!user::GetWindowView(c, v) || !v.visible || !ShowsProgress(c)) continue;
    std::string& before = seen_[c];
    if (v.text == before) continue;
    before = v.text;
    std::string line;
    for (const std::string& part : SplitLines(v.text)) {
      if (part.empty()) continue;
      if (!line.empty()) line += ' ';
      line += part;
    }
    line = AnsiToUtf8(line);
    if (!line.empty() && line != lastLine_) Print(line);
  }
}

void ConsoleDriver::PumpEvents() { PrintProgress(); }

void ConsoleDriver::CloseMainWindow() {
  HWND main = MainWindow();
  if (!main) {
    std::fputs("console: the program waits with no window open\n", stderr);
    throw automation::ProgramExit{automation::kExitRanOut};
  }
  user::WindowView v;
  user::GetWindowView(main, v);
  std::vector<HWND> windows{main};
  Descendants(main, windows);
  HDC hdc = GetDC(0);
  HGDIOBJ old = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
  TEXTMETRIC tm{};
  GetTextMetrics(hdc, &tm);
  SelectObject(hdc, old);
  ReleaseDC(0, hdc);
  std::vector<std::string> lines = console::ScreenLines(gdi::ScreenText(), windows, v.clientRect, tm.tmAveCharWidth);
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

void ConsoleDriver::WaitForEvents(uint32_t timeoutMs) {
  PrintProgress();
  if (!Automated()) {
    HWND modal = user::TopModal();
    if (!modal) {
      // The program waits for its user, and nobody can click here.
      CloseMainWindow();
      return;
    }
    if (!TimerPending()) {
      // A dialog that waits for input that cannot come: it is closed as its
      // Close command would close it (Cancel), rather than waiting for ever.
      CountCloseRequest(modal);
      PostMessage(modal, WM_SYSCOMMAND, SC_CLOSE, 0);
      return;
    }
  }
  // Nothing but a timer can wake the program: sleep until it is due.
  std::this_thread::sleep_for(std::chrono::milliseconds(std::max<uint32_t>(timeoutMs, 1)));
}

}  // namespace w16
