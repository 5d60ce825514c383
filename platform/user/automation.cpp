#include "user/automation.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include "base/ansi.h"
#include "base/clock.h"
#include "base/codepage.h"
#include "base/context.h"
#include "dump.h"
#include "gdi/display.h"
#include "idle.h"
#include "input.h"
#include "kernel/log.h"
#include "msgbox_internal.h"
#include "user_state.h"
#include "win16/listbox.h"
#include "win16/user.h"
#include "window_internal.h"

namespace w16::automation {

// ---------------------------------------------------------------------------
// Reading scripts

bool SplitLine(const std::string& line, std::vector<std::string>& words, std::string& error) {
  words.clear();
  size_t i = 0, n = line.size();
  while (i < n) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      ++i;
      continue;
    }
    if (c == '#') break;  // a comment runs to the end of the line
    std::string word;
    if (c == '"') {
      ++i;
      bool closed = false;
      while (i < n) {
        char d = line[i];
        if (d == '\\' && i + 1 < n && (line[i + 1] == '"' || line[i + 1] == '\\')) {
          word += line[i + 1];
          i += 2;
        } else if (d == '"') {
          ++i;
          closed = true;
          break;
        } else {
          word += d;
          ++i;
        }
      }
      if (!closed) {
        error = "unterminated quoted argument";
        return false;
      }
      if (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
        error = "a quoted argument must be followed by a blank";
        return false;
      }
    } else {
      while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '\n') word += line[i++];
    }
    words.push_back(word);
  }
  return true;
}

namespace {

enum Arg : char { kText = 't', kNumber = 'n', kOnOff = 'o', kKey = 'k' };

// What a command's handler is given: the step's name and arguments,
// whether the step has just begun, whether nothing else can happen now
// (stalled), and for a command on a control, that control.
struct Call {
  const std::string& name;
  const std::vector<std::string>& a;
  bool first;
  bool stalled;
  HWND control;
};

// What a command works on: the whole screen, or a control of the active
// window named by its id (the first argument), which may have to be enabled.
enum Target : char { kNoControl, kControl, kEnabledControl };

struct CommandSpec {
  const char* name;
  const char* args;  // one letter per argument; an upper-case letter is optional
  Target target;
  Outcome (*run)(const Call&);
};

// The table of commands follows their handlers, with the engine below.
const CommandSpec* FindCommand(const std::string& name);

bool ParseNumber(const std::string& s, long& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(s.c_str(), &end, 0);
  if (*end || errno) return false;
  out = v;
  return true;
}

struct KeyName {
  const char* name;
  UINT vk;
};
const KeyName kKeyNames[] = {
    {"enter", VK_RETURN},  {"return", VK_RETURN},  {"escape", VK_ESCAPE}, {"esc", VK_ESCAPE},    {"tab", VK_TAB},
    {"space", VK_SPACE},   {"up", VK_UP},          {"down", VK_DOWN},     {"left", VK_LEFT},     {"right", VK_RIGHT},
    {"home", VK_HOME},     {"end", VK_END},        {"pageup", VK_PRIOR},  {"pagedown", VK_NEXT}, {"insert", VK_INSERT},
    {"delete", VK_DELETE}, {"backspace", VK_BACK},
};

}  // namespace

bool ParseKey(const std::string& text, KeyChord& out) {
  out = KeyChord{};
  std::string rest = text;
  for (;;) {
    size_t plus = rest.find('+');
    if (plus == std::string::npos || plus + 1 >= rest.size()) break;  // "+" alone is not a modifier
    std::string mod = AnsiLowerText(rest.substr(0, plus));
    if (mod == "shift")
      out.shift = true;
    else if (mod == "ctrl" || mod == "control")
      out.ctrl = true;
    else if (mod == "alt")
      out.alt = true;
    else
      return false;
    rest = rest.substr(plus + 1);
  }
  if (rest.size() == 1 && std::isalnum((unsigned char)rest[0])) {
    out.vk = (UINT)std::toupper((unsigned char)rest[0]);
    return true;
  }
  std::string key = AnsiLowerText(rest);
  for (const KeyName& k : kKeyNames)
    if (key == k.name) {
      out.vk = k.vk;
      return true;
    }
  if (key.size() >= 2 && key[0] == 'f') {
    long n = 0;
    if (ParseNumber(key.substr(1), n) && n >= 1 && n <= 12 && std::isdigit((unsigned char)key[1])) {
      out.vk = (UINT)(VK_F1 + n - 1);
      return true;
    }
  }
  return false;
}

bool ValidateStep(const Step& step, std::string& error) {
  const CommandSpec* spec = FindCommand(step.name);
  if (!spec) {
    error = "unknown command \"" + step.name + "\"";
    return false;
  }
  std::string kinds = spec->args;
  size_t required = 0;
  for (char k : kinds)
    if (std::islower((unsigned char)k)) ++required;
  if (step.args.size() < required || step.args.size() > kinds.size()) {
    error = step.name + " takes " + std::to_string(required) +
            (required == kinds.size() ? "" : " or " + std::to_string(kinds.size())) +
            (kinds.size() == 1 ? " argument" : " arguments") + ", not " + std::to_string(step.args.size());
    return false;
  }
  for (size_t i = 0; i < step.args.size(); ++i) {
    const std::string& a = step.args[i];
    char kind = (char)std::tolower((unsigned char)kinds[i]);
    long n = 0;
    std::string ansi;
    switch (kind) {
      case kNumber:
        if (!ParseNumber(a, n) || n < -32768 || n > 65535 || (step.name == "advance" && n < 0)) {
          error = "\"" + a + "\" is not a number that " + step.name + " takes";
          return false;
        }
        break;
      case kOnOff:
        if (AnsiLowerText(a) != "on" && AnsiLowerText(a) != "off") {
          error = "check wants on or off, not \"" + a + "\"";
          return false;
        }
        break;
      case kKey: {
        KeyChord k;
        if (!ParseKey(a, k)) {
          error = "unknown key \"" + a + "\"";
          return false;
        }
        break;
      }
      default:
        if (!Utf8ToAnsi(a, ansi) && !a.empty()) {
          error = "\"" + a + "\" holds a character the programs cannot show";
          return false;
        }
    }
  }
  return true;
}

bool ParseScript(const std::string& text, std::vector<Step>& steps, int& errorLine, std::string& error) {
  steps.clear();
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> words;
    if (!SplitLine(line, words, error)) {
      errorLine = lineNo;
      return false;
    }
    if (words.empty()) continue;
    Step s;
    s.line = lineNo;
    s.name = words[0];
    s.args.assign(words.begin() + 1, words.end());
    s.source = line;
    size_t start = s.source.find_first_not_of(" \t");
    if (start != std::string::npos) s.source.erase(0, start);
    if (!ValidateStep(s, error)) {
      errorLine = lineNo;
      return false;
    }
    steps.push_back(std::move(s));
  }
  return true;
}

// ---------------------------------------------------------------------------
// Matching

std::string NormaliseText(const std::string& ansi) {
  // Every "&" is dropped, on both sides of a comparison: "&Yes" matches
  // "yes", and "Save && Exit" matches "save & exit".
  std::string out;
  for (char c : ansi)
    if (c != '&') out += AnsiLowerChar(c);
  return out;
}

bool TextContains(const std::string& shownAnsi, const std::string& wantedAnsi) {
  return NormaliseText(shownAnsi).find(NormaliseText(wantedAnsi)) != std::string::npos;
}

bool TextEquals(const std::string& shownAnsi, const std::string& wantedAnsi) {
  return NormaliseText(shownAnsi) == NormaliseText(wantedAnsi);
}

// ---------------------------------------------------------------------------
// The log

void LogLine(const std::string& utf8Text) { AppendLogLine(utf8Text); }

// ---------------------------------------------------------------------------
// What the engine uses of the window manager: its idle hooks, the raw input
// queue (input as the user gives it) and the stack of modal windows.

namespace {

void SetHooks(std::function<bool()> idle, std::function<void()> stalled) {
  user::SetIdleHook(std::move(idle));
  user::SetStalledHook(std::move(stalled));
}

void KeyInput(UINT vk, bool down) { user::InjectKey(vk, down); }
void CharInput(char c) { user::InjectChar((BYTE)c); }
void MouseMove(int x, int y) { user::InjectMouseMove(x, y); }
void MouseButton(bool down, int x, int y) { user::InjectMouseButton(0, down, x, y); }

HWND TopModalWindow() {
  HWND m = user::TopModal();
  return IsWindow(m) ? m : 0;
}

// While a wait runs, a layer timer stands at its limit: the headless clock,
// which jumps from timer to timer while the program waits, then reaches the
// limit instead of finding nothing to wait for.
constexpr UINT kWaitTimerId = 0xA070;
void SetWaitTimer(uint32_t ms) {
  user::AddInternalTimer(
      0, kWaitTimerId, (UINT)std::min<uint32_t>(ms, 0xFFFF), [] {}, true);
}
void KillWaitTimer() { user::RemoveInternalTimer(0, kWaitTimerId); }

// ---------------------------------------------------------------------------
// Windows as the commands see them

using dump::ClassOf;
using dump::IsCheckable;
using dump::IsChecked;
using dump::IsListBox;
using dump::ListItems;
using dump::TextOf;

bool IsButtonLike(HWND hwnd) { return AnsiLowerText(ClassOf(hwnd)).find("button") != std::string::npos; }

std::vector<HWND> ChildrenOf(HWND hwnd) {
  std::vector<HWND> out;
  for (HWND c = GetWindow(hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) out.push_back(c);
  return out;
}

void Descendants(HWND hwnd, std::vector<HWND>& out) {
  for (HWND c : ChildrenOf(hwnd)) {
    out.push_back(c);
    Descendants(c, out);
  }
}

// Everything a window shows: its text, its list items, and the screen text
// drawn in it.
void ShownTexts(HWND hwnd, const std::vector<gdi::TextRun>& runs, std::vector<std::string>& out) {
  out.push_back(TextOf(hwnd));
  if (IsListBox(hwnd))
    for (std::string& item : ListItems(hwnd)) out.push_back(std::move(item));
  for (const gdi::TextRun& r : runs)
    if (r.hwnd == hwnd) out.push_back(r.text);
}

bool Shows(HWND hwnd, bool withDescendants, const std::string& wanted) {
  std::vector<HWND> windows{hwnd};
  if (withDescendants) Descendants(hwnd, windows);
  user::PaintDeferredTexts();
  std::vector<gdi::TextRun> runs = gdi::ScreenText();
  std::vector<std::string> texts;
  for (HWND w : windows)
    if (w == hwnd || IsWindowVisible(w)) ShownTexts(w, runs, texts);
  for (const std::string& t : texts)
    if (TextContains(t, wanted)) return true;
  return false;
}

HWND FindControl(HWND parent, long id) {
  std::vector<HWND> all;
  Descendants(parent, all);
  for (HWND c : all)
    if (GetWindowWord(c, GWW_ID) == (WORD)id) return c;
  return 0;
}

POINT CentreOf(HWND hwnd) {
  RECT r;
  GetWindowRect(hwnd, &r);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

void ClickAt(int x, int y, int times) {
  MouseMove(x, y);
  for (int i = 0; i < times; ++i) {
    MouseButton(true, x, y);
    MouseButton(false, x, y);
  }
}

std::string Ansi(const std::string& utf8) {
  std::string a;
  Utf8ToAnsi(utf8, a);
  return a;
}

long Number(const std::string& s) {
  long n = 0;
  ParseNumber(s, n);
  return n;
}

std::string Quoted(const std::string& ansi) { return dump::Quote(ansi); }

// ---------------------------------------------------------------------------
// The engine

constexpr uint32_t kWaitLimitMs = 60000;

struct EngineState {
  Source source;
  bool attached = false;
  bool active = false;  // `current` has started and not finished
  Step current;
  uint32_t startTick = 0;
  uint32_t target = 0;  // advance: the tick to reach
  int clicks = 0;       // check: clicks given so far
  int depth = 0;        // re-entrance guard
  // A wait for a caption that did not hold: the windows' changes and the
  // clock when it looked (see UserState::windowChanges).
  bool looked = false;
  uint64_t lookedAtChanges = 0;
  uint32_t lookedAtTick = 0;
};

EngineState& Engine() { return State<EngineState>(); }

Outcome Fail(const std::string& why) { return Outcome{Status::Failed, why}; }
Outcome Ok() { return Outcome{}; }

// A wait: Done when the condition holds, Pending until the limit, then
// Failed with the text that `what` makes. Its timer, which lets the
// headless clock move on to the limit, is set when the wait begins.
Outcome Waiting(bool holds, bool stalled, bool first, const std::function<std::string()>& what) {
  if (holds) return Ok();
  // The program waits in a box that offers Retry, and the script waits for
  // something else: nobody is there to answer the box, which is answered
  // without Retry (see user::AnswerRetryBoxUnattended) rather than left
  // until the wait runs out.
  if (user::AnswerRetryBoxUnattended()) return Outcome{Status::Busy, ""};
  EngineState& e = Engine();
  uint32_t waited = clock::TickCount() - e.startTick;
  if (waited >= kWaitLimitMs || stalled) {
    if (waited < kWaitLimitMs) clock::Advance(kWaitLimitMs - waited);  // nothing can change: the time passes
    return Fail(what() + " (waited 60 seconds)");
  }
  if (first) SetWaitTimer(kWaitLimitMs - waited);
  return Outcome{Status::Pending, ""};
}

bool AnyCaptionContains(const std::string& wanted) {
  std::vector<HWND> tops;
  EnumWindows(
      [](HWND h, LPARAM p) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
        return TRUE;
      },
      (LPARAM)&tops);
  for (HWND h : tops)
    if (IsWindowVisible(h) && TextContains(TextOf(h), wanted)) return true;
  return false;
}

Outcome NoActive() { return Fail("there is no active window"); }

// What a wait for a caption says changes only with the windows: a busy
// program polls for messages many thousands of times between two changes,
// and such a wait looks again only when they or the clock have moved.
Outcome WaitCaption(const Call& c) {
  EngineState& e = Engine();
  bool present = c.name == "wait";
  uint64_t changes = user::US().windowChanges;
  uint32_t now = clock::TickCount();
  if (!c.first && !c.stalled && e.looked && e.lookedAtChanges == changes && e.lookedAtTick == now)
    return Outcome{Status::Pending, ""};
  HWND active = ActiveWindow();
  const std::string wanted = Ansi(c.a[0]);
  bool holds = present ? active && TextContains(TextOf(active), wanted) : !AnyCaptionContains(wanted);
  e.looked = !holds;
  e.lookedAtChanges = changes;
  e.lookedAtTick = now;
  return Waiting(holds, c.stalled, c.first, [&] {
    return present ? "no active window with the caption " + Quoted(wanted)
                   : "a window with the caption " + Quoted(wanted) + " is still there";
  });
}

Outcome WaitText(const Call& c) {
  HWND active = ActiveWindow();
  return Waiting(active && Shows(active, true, Ansi(c.a[0])), c.stalled, c.first,
                 [&] { return "the active window does not show " + Quoted(Ansi(c.a[0])); });
}

Outcome WaitItem(const Call& c) {
  HWND active = ActiveWindow();
  HWND item = active ? FindControl(active, Number(c.a[0])) : 0;
  return Waiting(item && Shows(item, true, Ansi(c.a[1])), c.stalled, c.first,
                 [&] { return "control " + c.a[0] + " of the active window does not show " + Quoted(Ansi(c.a[1])); });
}

Outcome Expect(const Call& c) {
  HWND active = ActiveWindow();
  if (!active) return NoActive();
  bool shows = Shows(active, true, Ansi(c.a[0]));
  if (shows == (c.name == "expect")) return Ok();
  return Fail(std::string("the active window ") + (shows ? "shows " : "does not show ") + Quoted(Ansi(c.a[0])));
}

Outcome Press(const Call& c) {
  HWND active = ActiveWindow();
  if (!active) return NoActive();
  std::vector<HWND> all;
  Descendants(active, all);
  long id = 0;
  bool byId = ParseNumber(c.a[0], id);
  HWND found = 0;
  for (int pass = 0; pass < 2 && !found; ++pass)
    for (HWND h : all) {
      if (!IsWindowVisible(h) || (pass == 0 && !IsButtonLike(h))) continue;
      if (byId ? GetWindowWord(h, GWW_ID) == (WORD)id : TextEquals(TextOf(h), Ansi(c.a[0]))) {
        found = h;
        break;
      }
    }
  if (!found) return Fail("the active window has no button " + Quoted(Ansi(c.a[0])));
  if (!IsWindowEnabled(found)) return Fail("the button " + Quoted(TextOf(found)) + " is disabled");
  POINT p = CentreOf(found);
  ClickAt(p.x, p.y, 1);
  return Ok();
}

Outcome Type(const Call& c) {
  for (char ch : Ansi(c.a[0])) CharInput(ch);
  return Ok();
}

Outcome Key(const Call& c) {
  KeyChord k;
  ParseKey(c.a[0], k);
  if (k.shift) KeyInput(VK_SHIFT, true);
  if (k.ctrl) KeyInput(VK_CONTROL, true);
  if (k.alt) KeyInput(VK_MENU, true);
  KeyInput(k.vk, true);
  KeyInput(k.vk, false);
  if (k.alt) KeyInput(VK_MENU, false);
  if (k.ctrl) KeyInput(VK_CONTROL, false);
  if (k.shift) KeyInput(VK_SHIFT, false);
  return Ok();
}

Outcome ClickPoint(const Call& c) {
  ClickAt((int)Number(c.a[0]), (int)Number(c.a[1]), c.name == "click" ? 1 : 2);
  return Ok();
}

Outcome Menu(const Call& c) {
  HWND top = GetActiveWindow();
  while (top && (GetWindowLong(top, GWL_STYLE) & WS_CHILD)) top = GetParent(top);
  if (!top) return Fail("there is no active top-level window");
  PostMessage(top, WM_COMMAND, (WPARAM)Number(c.a[0]), 0);
  return Ok();
}

Outcome Advance(const Call& c) {
  EngineState& e = Engine();
  if (c.first) e.target = e.startTick + (uint32_t)Number(c.a[0]);
  uint32_t now = clock::TickCount();
  if ((int32_t)(e.target - now) <= 0) return Ok();
  // Small steps, so that every timer that falls due on the way runs in
  // its turn; with nothing left to run the rest passes at once.
  uint32_t step = c.stalled ? e.target - now : std::min<uint32_t>(e.target - now, 10);
  clock::Advance(step);
  return Outcome{Status::Busy, ""};
}

// Snapshots and dumps are written under a temporary name and renamed into
// place, so that whoever watches for the file (a test, a script) never
// reads half of one.
Outcome Snapshot(const Call& c) {
  std::string part = c.a[0] + ".part";
  user::PaintDeferredTexts();
  if (!gdi::WritePng(part) || std::rename(part.c_str(), c.a[0].c_str()) != 0) {
    std::remove(part.c_str());
    return Fail("cannot write " + c.a[0]);
  }
  return Ok();
}

Outcome Dump(const Call& c) {
  std::string part = c.a[0] + ".part";
  std::ofstream out(part, std::ios::binary | std::ios::trunc);
  out << dump::DumpScreen();
  out.close();
  if (!out || std::rename(part.c_str(), c.a[0].c_str()) != 0) {
    std::remove(part.c_str());
    return Fail("cannot write " + c.a[0]);
  }
  return Ok();
}

Outcome Log(const Call& c) {
  LogLine(c.a[0]);
  return Ok();
}

// The commands on one control of the active window.

Outcome SetText(const Call& c) {
  SetWindowText(c.control, Ansi(c.a[1]).c_str());
  return Ok();
}

Outcome Select(const Call& c) {
  if (!IsListBox(c.control)) return Fail("control " + c.a[0] + " is not a list box");
  std::vector<std::string> items = ListItems(c.control);
  size_t i = 0;
  while (i < items.size() && !TextEquals(items[i], Ansi(c.a[1]))) ++i;
  if (i == items.size()) return Fail("list box " + c.a[0] + " has no item " + Quoted(Ansi(c.a[1])));
  SetFocus(c.control);
  if (GetWindowLong(c.control, GWL_STYLE) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL))
    SendMessage(c.control, LB_SETSEL, TRUE, (LPARAM)i);
  else if (SendMessage(c.control, LB_SETCURSEL, (WPARAM)i, 0) == LB_ERR)
    return Fail("list box " + c.a[0] + " does not select " + Quoted(Ansi(c.a[1])));
  WORD id = GetWindowWord(c.control, GWW_ID);
  HWND parent = GetParent(c.control);
  PostMessage(parent, WM_COMMAND, id, MAKELPARAM(c.control, LBN_SELCHANGE));
  if (c.name == "dblclick") PostMessage(parent, WM_COMMAND, id, MAKELPARAM(c.control, LBN_DBLCLK));
  return Ok();
}

// With an item: the item selected and double-clicked; without: a double
// click on the control's middle.
Outcome DblClick(const Call& c) {
  if (c.a.size() == 2) return Select(c);
  POINT p = CentreOf(c.control);
  ClickAt(p.x, p.y, 2);
  return Ok();
}

Outcome Check(const Call& c) {
  EngineState& e = Engine();
  if (!IsCheckable(c.control)) return Fail("control " + c.a[0] + " is not a check box or radio button");
  bool want = AnsiLowerText(c.a[1]) == "on";
  bool is = IsChecked(c.control);
  if (is == want) return Ok();
  if (e.clicks >= 3) return Fail("control " + c.a[0] + " does not turn " + AnsiLowerText(c.a[1]));
  ++e.clicks;
  RECT r;
  GetClientRect(c.control, &r);
  LPARAM at = MAKELPARAM(r.right / 2, r.bottom / 2);
  PostMessage(c.control, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessage(c.control, WM_LBUTTONUP, 0, at);
  return Outcome{Status::Busy, ""};
}

const CommandSpec kCommands[] = {
    {"wait", "t", kNoControl, WaitCaption},
    {"wait-text", "t", kNoControl, WaitText},
    {"wait-item", "nt", kNoControl, WaitItem},
    {"wait-gone", "t", kNoControl, WaitCaption},
    {"expect", "t", kNoControl, Expect},
    {"expect-not", "t", kNoControl, Expect},
    {"press", "t", kNoControl, Press},
    {"type", "t", kNoControl, Type},
    {"key", "k", kNoControl, Key},
    {"settext", "nt", kControl, SetText},
    {"select", "nt", kEnabledControl, Select},
    {"dblclick", "nT", kEnabledControl, DblClick},
    {"check", "no", kEnabledControl, Check},
    {"click", "nn", kNoControl, ClickPoint},
    {"dblclick-at", "nn", kNoControl, ClickPoint},
    {"menu", "n", kNoControl, Menu},
    {"advance", "n", kNoControl, Advance},
    {"snapshot", "t", kNoControl, Snapshot},
    {"dump", "t", kNoControl, Dump},
    {"log", "t", kNoControl, Log},
};

const CommandSpec* FindCommand(const std::string& name) {
  for (const CommandSpec& c : kCommands)
    if (name == c.name) return &c;
  return nullptr;
}

Outcome Execute(const Step& step, bool first, bool stalled) {
  EngineState& e = Engine();
  if (first) {
    e.startTick = clock::TickCount();
    e.clicks = 0;
  }
  if (step.call) {
    step.call();
    return Ok();
  }
  const CommandSpec* spec = FindCommand(step.name);
  if (!spec) return Fail("unknown command \"" + step.name + "\"");
  Call call{step.name, step.args, first, stalled, 0};
  if (spec->target != kNoControl) {
    HWND active = ActiveWindow();
    if (!active) return NoActive();
    call.control = FindControl(active, Number(step.args[0]));
    if (!call.control) return Fail("the active window has no control " + step.args[0]);
    if (spec->target == kEnabledControl && !IsWindowEnabled(call.control))
      return Fail("control " + step.args[0] + " is disabled");
  }
  return spec->run(call);
}

std::string StepText(const Step& s) {
  std::string text = s.source;
  if (text.empty()) {
    text = s.name;
    for (const std::string& a : s.args) text += " " + dump::Quote(Ansi(a));
  }
  return s.line ? "line " + std::to_string(s.line) + ": " + text : text;
}

// Runs (or goes on with) the current step. True when something was done.
bool RunOnce(bool stalled) {
  EngineState& e = Engine();
  bool first = false;
  if (!e.active) {
    Step next;
    if (!e.source.next || !e.source.next(next)) {
      if (e.source.ranOut) e.source.ranOut(stalled);
      return false;
    }
    e.current = std::move(next);
    e.active = true;
    first = true;
  }
  Outcome o = Execute(e.current, first, stalled);
  if (o.status == Status::Pending) return false;
  if (o.status == Status::Busy) return true;
  e.active = false;
  KillWaitTimer();
  Step done = std::move(e.current);
  e.current = Step{};
  if (!done.call)
    LogLine("automation: " + StepText(done) + (o.status == Status::Failed ? ": FAILED: " + o.message : ""));
  if (e.source.finished) e.source.finished(done, o);
  return true;
}

struct DepthGuard {
  int& d;
  explicit DepthGuard(int& depth) : d(depth) { ++d; }
  ~DepthGuard() { --d; }
};

bool IdleHook() {
  EngineState& e = Engine();
  if (e.depth > 0) return false;  // a step's own message loop: never a step inside a step
  DepthGuard g(e.depth);
  return RunOnce(false);
}

void StalledHook() {
  EngineState& e = Engine();
  if (e.depth > 0) return;
  DepthGuard g(e.depth);
  // Nothing is queued and no timer is due: a wait can no longer come true,
  // and a script that has nothing more to say has run out.
  RunOnce(true);
}

}  // namespace

HWND ActiveWindow() {
  HWND a = GetActiveWindow();
  if (!IsWindow(a)) a = 0;
  HWND m = TopModalWindow();
  // A window that the modal loop leaves enabled (the help window, opened
  // from a dialog's Help button) is the active one while it has the focus.
  if (m && a && a != m && IsWindowEnabled(a) && !IsChild(a, m)) {
    HWND owner = m;
    while (owner && owner != a) owner = GetWindow(owner, GW_OWNER);
    if (!owner) return a;
  }
  return m ? m : a;
}

void Attach(Source source) {
  EngineState& e = Engine();
  e.source = std::move(source);
  e.attached = true;
  e.active = false;
  SetHooks(IdleHook, StalledHook);
}

void Detach() {
  EngineState& e = Engine();
  e.attached = false;
  e.source = Source{};
  SetHooks(nullptr, nullptr);
}

std::string CurrentDump() { return dump::DumpScreen(); }

namespace {

// A script is a regular file of at most 16 MiB: a device (/dev/zero) would
// be read for ever and a FIFO would block the start, so neither is opened
// for reading (the open does not wait, and the file is checked once open).
constexpr off_t kScriptLimit = 16 << 20;

bool ReadScriptFile(const std::string& path, std::string& text, std::string& error) {
  struct stat st;
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    error = "is not a regular file";
    return false;
  }
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot be read";
    return false;
  }
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (!ok)
    error = "is not a regular file";
  else if (st.st_size > kScriptLimit)
    ok = false, error = "is larger than 16 MiB";
  char buf[65536];
  while (ok) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false, error = "cannot be read";
    if (n <= 0) break;
    text.append(buf, (size_t)n);
    if ((off_t)text.size() > kScriptLimit) ok = false, error = "is larger than 16 MiB";
  }
  ::close(fd);
  return ok;
}

}  // namespace

bool StartScript(const std::string& path) {
  std::string text, error;
  if (!ReadScriptFile(path, text, error)) {
    std::fprintf(stderr, "automation: %s %s\n", path.c_str(), error.c_str());
    return false;
  }
  auto steps = std::make_shared<std::vector<Step>>();
  int line = 0;
  if (!ParseScript(text, *steps, line, error)) {
    std::fprintf(stderr, "%s:%d: %s\n", path.c_str(), line, error.c_str());
    LogLine("automation: " + path + ":" + std::to_string(line) + ": " + error);
    return false;
  }
  auto index = std::make_shared<size_t>(0);
  Source s;
  s.next = [steps, index](Step& out) {
    if (*index >= steps->size()) return false;
    out = (*steps)[(*index)++];
    return true;
  };
  s.finished = [path](const Step& step, const Outcome& o) {
    if (o.status != Status::Failed) return;
    std::string text = "automation: " + path + ": " + StepText(step) + ": " + o.message + "\n" + dump::DumpScreen();
    std::fputs(text.c_str(), stderr);
    throw ProgramExit{kExitStepFailed};
  };
  // The script has run out: the program is ended once it waits for input,
  // that is when the clock has moved on while it was idle (a busy program
  // polling with PeekMessage keeps the virtual clock still) or when nothing
  // is left that could wake it.
  auto idleSince = std::make_shared<int64_t>(-1);
  s.ranOut = [path, idleSince](bool stalled) {
    uint32_t now = clock::TickCount();
    if (!stalled && (*idleSince < 0 || (uint32_t)*idleSince == now)) {
      *idleSince = now;
      return;
    }
    LogLine("automation: the script has run out");
    std::string text =
        "automation: " + path + ": the script has run out and the program waits for input\n" + dump::DumpScreen();
    std::fputs(text.c_str(), stderr);
    throw ProgramExit{kExitRanOut};
  };
  Attach(std::move(s));
  return true;
}

}  // namespace w16::automation
