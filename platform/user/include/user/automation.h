// Automation: scripted input for headless runs and tests.
//
// A script is one command per line; `#` at the start of a word (outside
// quotes) starts a comment; arguments are separated by blanks; a double-quoted
// argument may hold blanks, \" and \\ (any other backslash is kept as it is,
// so "C:\DIR" needs no doubling). Every line is checked when the script is
// read, before the program starts: an unknown command, a wrong number of
// arguments, a number that is not one, or an unknown key name stops the run
// with exit status 70 naming the line.
//
// Steps run from the window manager's idle hook: whenever the program looks
// for input and finds none. Input commands queue the input and return; the
// next step runs only when the program is idle again, so a step that opens a
// modal dialog never runs the next step inside itself. A wait fails when 60
// seconds of the platform clock pass with the condition still false (the
// virtual clock moves only while the program is idle). A wait that does not
// hold while the program waits in a message box offering Retry answers the
// box as nobody there can (Cancel or Abort, never Retry: see
// user/msgbox_internal.h) instead of running out.
//
// The active window is the modal window on top (a message box or dialog),
// else the active top-level window. Text matching ignores "&" and case; the
// waits and expectations look for the text anywhere in what is shown
// (contains), `press` wants the whole text of the button.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "win16/types.h"

namespace w16::automation {

// The exit statuses of automated runs.
constexpr int kExitStepFailed = 70;  // a step failed, or the script is malformed
constexpr int kExitRanOut = 71;      // the script ended and the program waits for input

// Thrown from inside the program (out of the idle hook) to end it with a
// status. The code that started the program catches it (RunProgram, the
// in-process test API). Programs never see it.
struct ProgramExit {
  int code;
};

// One command of a script.
struct Step {
  int line = 0;                   // 1-based line number in the script (0 for calls of the test API)
  std::string name;               // the command word, e.g. "wait-text"
  std::vector<std::string> args;  // arguments as written (UTF-8)
  std::string source;             // the line as written, for messages
  // The in-process test API runs functions of its own as steps: when set,
  // the step calls it instead of running a command.
  std::function<void()> call;
};

// Splits one line into words (see above). False, with a reason, on an
// unterminated quote. A line of blanks or a comment gives no words.
bool SplitLine(const std::string& line, std::vector<std::string>& words, std::string& error);

// Checks a command and its arguments: false with a reason when malformed.
bool ValidateStep(const Step& step, std::string& error);

// Parses a whole script. On a malformed line returns false and sets
// `errorLine` and `error` ("unknown command "foo"" ...).
bool ParseScript(const std::string& text, std::vector<Step>& steps, int& errorLine, std::string& error);

// A key as the `key` command names it: "Enter", "F5", "Alt+F", "Shift+Tab",
// "Ctrl+Home", a letter or digit. Letters are case-insensitive.
struct KeyChord {
  UINT vk = 0;
  bool shift = false, ctrl = false, alt = false;
};
bool ParseKey(const std::string& text, KeyChord& out);

// Text matching of the automation language (ANSI texts): every "&" is
// ignored, and case.
std::string NormaliseText(const std::string& ansi);
bool TextContains(const std::string& shownAnsi, const std::string& wantedAnsi);
bool TextEquals(const std::string& shownAnsi, const std::string& wantedAnsi);

// The outcome of running a step once.
// Pending: waiting, nothing done (the clock may move on); Busy: it queued
// input and wants to look again once the program has handled it.
enum class Status { Done, Pending, Busy, Failed };
struct Outcome {
  Status status = Status::Done;
  std::string message;  // why it failed
};

// Runs the steps of one source from the idle hook of the current context.
// `next` hands out the next step (false: there is none now; `ranOut` is then
// called, with stalled true when the program waits with nothing that could
// wake it); `finished` hears of every step that completed or failed.
struct Source {
  std::function<bool(Step&)> next;
  std::function<void(const Step&, const Outcome&)> finished;
  std::function<void(bool stalled)> ranOut;
};
// Installs the idle and stalled hooks of the current context for `source`.
void Attach(Source source);
// Removes them again (the window manager's defaults return).
void Detach();

// The active window as automation sees it (0 when none).
HWND ActiveWindow();

// Runs a whole script file for the program about to start: reads and checks
// it (a malformed line prints "FILE:LINE: REASON" on standard error and
// returns false; the caller ends with status 70), then attaches it. Failing
// steps and the script running out end the program by throwing ProgramExit
// after printing the step and a dump on standard error.
bool StartScript(const std::string& path);

// Appends one line (UTF-8) to the --log file of the current context
// (nothing without --log).
void LogLine(const std::string& utf8Text);

// The dump text of the current screen (see dump.h).
std::string CurrentDump();

}  // namespace w16::automation
