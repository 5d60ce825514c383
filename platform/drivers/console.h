// The console driver: no window, a person at a terminal, or answers read
// from a file or a pipe. Message boxes are printed and answered at a prompt
// (once the answers have ended the default button, but never Retry: see
// user::UnattendedButton), the changing texts of a modal dialog are printed
// as progress lines, a dialog that waits for its user is asked: its texts,
// each field a person could change (an edit field's text, a choice of radio
// buttons or list items by number, a check box by y or n), then its push
// buttons; and when the program waits with no modal window open the whole
// text of its main window (its scrolled views read through page by page) is
// printed and the window is asked to close. At a terminal timers run on the
// real clock and a wait sleeps until the next one is due; without one the
// program runs on the virtual clock.
#pragma once
#include <chrono>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "gdi/display.h"
#include "user/driver.h"
#include "win16/types.h"

namespace w16 {

namespace console {

// An answer as it was meant: the line read without its line end and the
// blanks around it.
std::string Answered(std::string_view line);

// The buttons of a message box style (MB_OK ... MB_RETRYCANCEL) as the
// prompt shows them: "[Y]es [N]o [C]ancel".
std::string ButtonPrompt(unsigned style);
// The button an answer names: its letter or its whole word, any case, blanks
// around ignored; an empty answer is the default button; 0 when the answer
// names none of the buttons.
int ButtonForAnswer(unsigned style, const std::string& answer);
// The label of a button id without its brackets ("Yes").
std::string ButtonLabel(int id);

// The letters (upper case) that answer to a dialog's push buttons, given
// their labels with "&": each button's mnemonic, else (and when another
// button has that mnemonic already) the first letter or digit of its label
// not yet taken, else the first free digit from 1; 0 when none is left.
std::vector<char> DialogLetters(const std::vector<std::string>& labels);
// The buttons as the prompt shows them: "[Y]es Yes to [A]ll [N]o [C]ancel"
// (a letter that is not in the label goes before it: "[1] ...").
std::string DialogPrompt(const std::vector<std::string>& labels, const std::vector<char>& letters);
// The index of the button an answer names: its letter or its whole label
// (without "&"), any case, blanks around ignored; -1 for none (and for an
// empty answer, which is the caller's default).
int DialogButtonForAnswer(const std::vector<std::string>& labels, const std::vector<char>& letters,
                          const std::string& answer);

// The screen text runs of the given windows that start inside `area` (the
// main window's client area: no caption, no menu bar) as lines (UTF-8):
// sorted by y, then x, one line per row; runs keep their columns (x /
// charWidth from the area's left), with at least one blank between runs,
// and the indentation that all lines share is dropped.
std::vector<std::string> ScreenLines(const std::vector<gdi::TextRun>& runs, const std::vector<HWND>& windows,
                                     const RECT& area, int charWidth);

// One changing text of a dialog with its label ("Filename:"), UTF-8; the
// label is empty for a text without one. `below`: the value stands under
// its label (a question and the field that answers it), not beside it.
struct Field {
  std::string label, value;
  bool below = false;
};
// The progress text of a dialog's fields: "Label value" or the value alone,
// joined by ", " on one line; when a value stands under its label, every
// label and value on a line of its own instead. Fields without a value, or
// whose value names no place ("..\\"), are left out, and so are
// percentages ("45%") unless `withPercentages`.
std::string ProgressText(const std::vector<Field>& fields, bool withPercentages = true);
// Whether a field's value is a percentage: digits and "%".
bool IsPercentage(const std::string& value);

// The pages of a scrolled view put together: each page holds the view's
// text runs with y relative to the view's client top, after one scroll
// down from the page before. Where a page overlaps the one before, it is
// placed by the shift under which the two agree wherever they overlap
// (same texts at the same places) with the most runs lined up; without
// such a shift it follows `pageHeight` below. The result holds each
// run once, y relative to the first page's top.
std::vector<gdi::TextRun> MergePages(const std::vector<std::vector<gdi::TextRun>>& pages, int pageHeight);

// A control of a dialog that a person can change, as the console asks it:
// a one-line edit field that can be typed in, a group of radio buttons, a
// list box of single choice with items, a check box (two states; one of
// three states is left as it is). The label of a field (not of a check
// box, which has its own) is the static text or group box that comes just
// before it in the dialog, as a mnemonic's label does.
struct DialogField {
  enum Kind { kText, kChoice, kCheck } kind = kText;
  HWND label = 0;
  std::vector<HWND> controls;  // the field, or the group's radio buttons
};

}  // namespace console

class ConsoleDriver : public Driver {
 public:
  // Standard input and output: the answers are the lines of standard
  // input, typed at a terminal or read from a file or a pipe (then echoed
  // after their questions); once it ends every question takes its default.
  ConsoleDriver();
  // Any pair of streams (tests); `atTerminal` false: nobody can act while
  // a timer runs, and the program runs on the virtual clock. `in` null:
  // no answers at all.
  ConsoleDriver(std::FILE* in, std::FILE* out, bool atTerminal);

  std::string name() const override { return "console"; }
  bool isHeadless() const override { return false; }
  int AskMessageBox(const std::string& caption, const std::string& text, unsigned style) override;
  void PumpEvents() override;
  void WaitForEvents(uint32_t timeoutMs) override;

  // How many close requests the driver has sent.
  int closeRequests() const { return closeRequests_; }

 private:
  // Prints a text as lines, each with its control characters made
  // visible (ShowControls): every text printed came from the program.
  void Print(const std::string& utf8Text);
  // Writes a text without a line end (a prompt, an echoed answer), its
  // control characters made visible.
  void Write(const std::string& utf8);
  // Progress lines: one line for each change of the modal dialog's texts,
  // at most a few a second (`flush`: print a change held back now). Into a
  // file or a pipe a change of percentages alone makes no line: a log gets
  // a line for each new item, not for each step of a bar.
  void PrintProgress();
  void PrintProgress(bool flush);
  void FlushProgress();
  void CloseMainWindow();
  // The text of the main window as lines: every scrolled view read through
  // page by page, a view of the program's own class that describes itself
  // in its window text shown as that text.
  std::vector<std::string> MainWindowLines(HWND main);
  void CountCloseRequest(HWND hwnd);
  bool Automated() const;
  // One answer line from the terminal; false when nobody is there or the
  // input has ended.
  bool ReadAnswer(std::string& answer);
  // True when a blocked dialog is to be asked now: it has no timer of its
  // own pending (one that is pending means the dialog is still busy).
  bool DialogWaits(HWND dlg);
  // Asks a waiting dialog at the terminal: its texts, then one field not
  // yet asked (a wait each), then its buttons, and presses the button
  // answered; false when it has no enabled push button to press.
  bool AskDialog(HWND dlg);
  // Asks one field (its label, what it holds, a prompt) and changes it as
  // a person would; false when a close request ended the question.
  bool AskField(const console::DialogField& f);
  void NotePrinted(const std::string& line) { printedForModal_.insert(line); }

  std::FILE* in_;
  std::FILE* out_;
  bool atTerminal_;
  bool outTerminal_;  // out_ is a terminal (else a file or a pipe: a log)
  bool inputEnded_ = false;
  bool closeAsked_ = false;    // the last ReadAnswer was ended by a close signal
  HWND modal_ = 0;             // the modal window whose texts are followed
  std::string progressLine_;   // the modal's last progress line
  std::string progressFirst_;  // and its first field
  std::string lastProgressPrinted_;
  std::string lastProgressCounted_;  // lastProgressPrinted_ without its percentages
  std::vector<console::Field> pendingFields_;
  bool progressPending_ = false;  // progressLine_ is still to be printed
  std::chrono::steady_clock::time_point lastProgress_{};
  std::set<std::string> printedForModal_;  // lines shown for it (header, texts)
  std::set<HWND> askedFields_;             // its fields asked since its last button
  HWND pressed_ = 0;                       // the dialog last answered by default
  int repeatedPresses_ = 0;
  std::string lastLine_;
  uint64_t checkedGeneration_ = ~0ull, checkedTexts_ = ~0ull;
  std::vector<std::string> lastScreen_;
  HWND closing_ = 0;  // the window last asked to close
  int closeRequests_ = 0, repeatedCloses_ = 0;
};

}  // namespace w16
