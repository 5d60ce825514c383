#include "console.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

#include "base/ansi.h"
#include "base/clock.h"
#include "base/codepage.h"
#include "base/context.h"
#include "console_internal.h"
#include "user/driver.h"

namespace w16 {

namespace console_detail {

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

}  // namespace console_detail

using namespace console_detail;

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
