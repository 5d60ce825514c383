// The message queue: posted messages, input, paint and timer messages in
// the Windows order; sending; the idle and stalled hooks; timers; modal
// loops.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "base/clock.h"
#include "base/context.h"
#include "gdi/display.h"
#include "idle.h"
#include "input.h"
#include "msgbox_internal.h"
#include "user/close_request.h"
#include "user/driver.h"
#include "user/hooks.h"
#include "user_state.h"
#include "win16/dde.h"
#include "window_internal.h"

namespace w16::user {

namespace {

// Input passes through two stages. The driver's events wait in `queue.raw`, and PickMessage turns
// them one at a time into messages held here until a caller's filter accepts them. A message that
// does not match stays for a later call.
struct InputQueue {
  std::deque<MSG> converted;  // input turned into messages, not yet read
};

// Both bounds zero means no filter, as in the Windows API; otherwise both ends are included.
bool InRange(UINT msg, UINT lo, UINT hi) { return (lo == 0 && hi == 0) || (msg >= lo && msg <= hi); }

// Tells whether a caller's filter lo..hi could accept anything from the group a..b. A filter of
// WM_PAINT alone ends below WM_KEYFIRST, so raw keys are left untranslated for it.
bool RangeOverlaps(UINT a, UINT b, UINT lo, UINT hi) {
  if (lo == 0 && hi == 0) return true;
  return !(hi < a || lo > b);
}

// A null filter accepts everything, including messages with no window. A given window must match
// exactly; its children do not count.
bool MatchesWindow(HWND msgHwnd, HWND filter) { return !filter || msgHwnd == filter; }

// Used for messages made up at the moment they are read (quit, paint, timer). Posted ones carry
// the time and cursor position of the posting instead.
void StampNow(MSG& m) {
  UserState& s = US();
  m.time = clock::TickCount();
  m.pt = s.input.cursorPos;
}

void DefaultStalled() {
  std::fprintf(stderr, "win16: the program waits for input that will never come; windows:");
  for (HWND h : TopLevelWindows()) {
    WindowView v;
    if (GetWindowView(h, v)) std::fprintf(stderr, " %s \"%s\"", v.className.c_str(), v.text.c_str());
  }
  std::fprintf(stderr, "\n");
  std::fflush(stderr);
  // The same code that GetMessage puts into its WM_QUIT when a stalled hook is set and returns.
  std::exit(71);
}

// Runs the internal timers that are due; true when one ran.
bool RunInternalTimers(HWND filter) {
  UserState& s = US();
  uint32_t now = clock::TickCount();
  for (size_t i = 0; i < s.queue.timers.size(); ++i) {
    Timer& t = s.queue.timers[i];
    // The signed difference keeps the test right when the tick count wraps: with due 0xFFFFFFF0
    // and now 0x10 it gives 32, so the timer is due.
    if (!t.internal || (int32_t)(now - t.due) < 0 || !MatchesWindow(t.hwnd, filter)) continue;
    // Rearmed before the call and by at least 1 ms. With an elapse of 0 the timer would otherwise
    // stay due on the same tick, and PickMessage would keep running it.
    t.due = now + std::max<UINT>(1, t.elapse);
    // The callback may add or remove timers, which can invalidate `t`, so a copy is called. For
    // the same reason the scan ends after one timer and the caller starts it afresh.
    auto fn = t.internal;
    fn();
    return true;
  }
  return false;
}

// The timer message due first, if any.
bool DueTimer(MSG& out, HWND filter, bool remove) {
  UserState& s = US();
  uint32_t now = clock::TickCount();
  Timer* best = nullptr;
  for (auto& t : s.queue.timers) {
    if (t.internal || (int32_t)(now - t.due) < 0 || !MatchesWindow(t.hwnd, filter)) continue;
    // The strict comparison lets the timer that comes first in the list win when two are due on
    // the same tick.
    if (!best || (int32_t)(t.due - best->due) < 0) best = &t;
  }
  if (!best) return false;
  out = MSG{};
  out.hwnd = best->hwnd;
  out.message = WM_TIMER;
  out.wParam = best->id;
  // DispatchMessage finds the callback here and calls it instead of the window procedure.
  out.lParam = (LPARAM)best->proc;
  StampNow(out);
  // The next period counts from now, so missed periods collapse into one message: elapse 100, due
  // at 1000, read at 1350, next due at 1450. Without removal the timer stays due and is reported
  // again.
  if (remove) best->due = now + std::max<UINT>(1, best->elapse);
  return true;
}

// Looks for a message in the Windows order: posted messages, WM_QUIT,
// input, paint, timers. Paint work that needs no message (a frame alone,
// an icon) and the layer's own timers are done on the way.
bool PickMessage(MSG& out, HWND hwnd, UINT lo, UINT hi, bool remove) {
  UserState& s = US();
  InputQueue& iq = State<InputQueue>();
  // Every piece of work done on the way starts the search over, since it may have posted something
  // that ranks higher. The bound ends a search in which such work never runs out; that counts as
  // no message.
  for (int guard = 0; guard < 100000; ++guard) {
    for (auto it = s.queue.posted.begin(); it != s.queue.posted.end(); ++it) {
      if (MatchesWindow(it->hwnd, hwnd) && InRange(it->message, lo, hi)) {
        out = *it;
        if (remove) s.queue.posted.erase(it);
        return true;
      }
    }
    // WM_QUIT is a flag, not a queue entry, so posted messages that match are delivered before it.
    // A call that filters by window does not see it.
    if (s.queue.quitPosted && !hwnd && InRange(WM_QUIT, lo, hi)) {
      out = MSG{};
      out.message = WM_QUIT;
      out.wParam = (WPARAM)s.queue.quitCode;
      StampNow(out);
      if (remove) s.queue.quitPosted = false;
      return true;
    }
    // Raw input is translated only when the filter could accept its kind, so a caller asking for
    // paint or timers leaves it in place.
    bool wantKeys = RangeOverlaps(WM_KEYFIRST, WM_KEYLAST, lo, hi);
    bool wantMouse =
        RangeOverlaps(WM_MOUSEFIRST, WM_MOUSELAST, lo, hi) || RangeOverlaps(WM_NCMOUSEMOVE, WM_NCMBUTTONDBLCLK, lo, hi);
    bool found = false;
    for (auto it = iq.converted.begin(); it != iq.converted.end(); ++it) {
      if (MatchesWindow(it->hwnd, hwnd) && InRange(it->message, lo, hi)) {
        out = *it;
        if (remove) {
          iq.converted.erase(it);
          // The key state follows the messages actually taken, not the raw events, so
          // TranslateMessage sees Shift and Ctrl as they were for the key being read. A peek
          // without removal leaves it alone.
          SetKeyStateFromMessage(out);
        }
        found = true;
        break;
      }
    }
    if (found) return true;
    if (!s.queue.raw.empty()) {
      const RawInput& in = s.queue.raw.front();
      bool isKey = in.kind == RawInput::Key || in.kind == RawInput::Char;
      if ((isKey && wantKeys) || (!isKey && wantMouse)) {
        // `in` refers to the front element, which pop_front destroys, hence the copy.
        RawInput r = in;
        s.queue.raw.pop_front();
        MSG m{};
        // An event that yields no message is simply dropped. Either way the next pass looks at the
        // converted list again before translating more.
        if (TranslateRaw(r, m)) iq.converted.push_back(m);
        continue;
      }
    }
    if (InRange(WM_PAINT, lo, hi)) {
      if (Window* w = FindWindowToPaint(hwnd)) {
        if (w->style & WS_MINIMIZE) {
          PaintIconic(w);
          continue;
        }
        // Only the frame is dirty. The flag is cleared before the send, so a frame dirtied again
        // by the procedure is not lost, and the next pass does not find the same work.
        if (w->update.empty() && !w->erase) {
          w->ncDirty = false;
          Send(w->hwnd, WM_NCPAINT, 1, 0);
          continue;
        }
        out = MSG{};
        out.hwnd = w->hwnd;
        out.message = WM_PAINT;
        StampNow(out);
        // Nothing is cleared here, even with `remove`: WM_PAINT is derived from the window's state
        // and comes back until the window has been painted or DispatchMessage drops its update
        // region.
        return true;
      }
    }
    // The layer's own timers run whatever message range was asked for, and also on a peek without
    // removal; only the window filter holds them back.
    if (RunInternalTimers(hwnd)) continue;
    if (InRange(WM_TIMER, lo, hi) && DueTimer(out, hwnd, remove)) return true;
    return false;
  }
  return false;
}

// Compares the screen's generation with the one last shown, so the driver presents only after a
// change.
void PresentIfChanged() {
  UserState& s = US();
  uint64_t g = gdi::Screen().generation;
  if (g != s.queue.presentedGeneration) {
    s.queue.presentedGeneration = g;
    CurrentDriver().Present();
  }
}

// Milliseconds to the next timer (-1: none). Only timers the headless
// clock may jump to count when `forJump`.
int64_t NextTimerDelay(bool forJump) {
  UserState& s = US();
  uint32_t now = clock::TickCount();
  int64_t best = -1;
  for (auto& t : s.queue.timers) {
    if (forJump && !t.countsForWait) continue;
    int64_t d = (int32_t)(t.due - now);
    // An overdue timer counts as a delay of 0, which keeps -1 free to mean that there is none.
    if (d < 0) d = 0;
    if (best < 0 || d < best) best = d;
  }
  return best;
}

// Nothing to do: run the idle hook; when blocking, wait (or move the
// virtual clock to the next timer). False when the program would wait for
// ever and the stalled hook returned.
bool IdleOrWait(bool blocking) {
  // True tells the caller to search the queue again; false ends its loop. When not blocking, true
  // comes only from an idle hook that did something.
  UserState& s = US();
  if (blocking) PaintDeferredTexts();  // the program waits: now is the time
  PresentIfChanged();
  CaretBlink();
  // The hook may itself read messages and so come back here; the flag keeps it from being entered
  // twice. It is called through a copy, so replacing the hook from inside does not destroy the
  // running function.
  if (s.queue.idleHook && !s.queue.inIdleHook) {
    s.queue.inIdleHook = true;
    auto hook = s.queue.idleHook;
    bool did = hook();
    US().queue.inIdleHook = false;
    if (did) return true;
  }
  if (!blocking) return false;
  Driver& d = CurrentDriver();
  // A headless program would wait in a box that offers Retry with no script
  // to answer it: it is answered without Retry (a script's waits do the
  // same for a box they are not waiting for).
  if (!s.queue.idleHook && d.isHeadless() && AnswerRetryBoxUnattended()) return true;
  if (d.isHeadless()) {
    int64_t next = NextTimerDelay(true);
    if (next >= 0) {
      // Headless time passes by jumping: if the next counting timer is 250 ms away, the clock
      // moves on by 250 and the caller's next search finds it due.
      if (next > 0) clock::Advance((uint32_t)next);
      return true;
    }
    if (s.queue.stalledHook) {
      auto hook = s.queue.stalledHook;
      hook();
    } else {
      DefaultStalled();
    }
    return false;
  }
  int64_t next = NextTimerDelay(false);
  // The wait is limited to 1000 ms, also when no timer is set, so the caller's loop comes round to
  // carets, hooks and deferred texts again.
  d.WaitForEvents(next < 0 ? 1000u : (uint32_t)std::min<int64_t>(next, 1000));
  d.PumpEvents();
  DeliverCloseSignal();
  return true;
}

// Feeds GetMessageTime and GetMessagePos. PeekMessage calls it too, even when the message stays in
// the queue.
void NoteRetrieved(const MSG& m) {
  UserState& s = US();
  s.queue.msgTime = m.time;
  s.queue.msgPos = m.pt;
}

}  // namespace

void PostRaw(const RawInput& in) { US().queue.raw.push_back(in); }

void AddInternalTimer(HWND hwnd, UINT id, UINT elapse, std::function<void()> fn, bool countsForWait) {
  // At most one internal timer exists per window and id; adding it again replaces the old one.
  RemoveInternalTimer(hwnd, id);
  Timer t;
  t.hwnd = hwnd;
  t.id = id;
  t.elapse = elapse;
  t.due = clock::TickCount() + elapse;
  t.internal = std::move(fn);
  // When false, the timer still runs once due, but the headless clock does not jump ahead for its
  // sake.
  t.countsForWait = countsForWait;
  US().queue.timers.push_back(std::move(t));
}

// The test for `internal` spares a program's timer that happens to have the same window and id.
void RemoveInternalTimer(HWND hwnd, UINT id) {
  auto& v = US().queue.timers;
  v.erase(
      std::remove_if(v.begin(), v.end(), [&](const Timer& t) { return t.internal && t.hwnd == hwnd && t.id == id; }),
      v.end());
}

// Takes both the program's timers and the layer's own for this window.
void RemoveWindowTimers(HWND hwnd) {
  auto& v = US().queue.timers;
  v.erase(std::remove_if(v.begin(), v.end(), [&](const Timer& t) { return t.hwnd == hwnd; }), v.end());
}

// Clears posted and converted messages. Raw input stays, as it has not yet been turned into a
// message for a window.
void RemoveWindowMessages(HWND hwnd) {
  auto& p = US().queue.posted;
  p.erase(std::remove_if(p.begin(), p.end(), [&](const MSG& m) { return m.hwnd == hwnd; }), p.end());
  auto& c = State<InputQueue>().converted;
  c.erase(std::remove_if(c.begin(), c.end(), [&](const MSG& m) { return m.hwnd == hwnd; }), c.end());
}

bool InputPending() { return !US().queue.raw.empty() || !State<InputQueue>().converted.empty(); }

void SetIdleHook(std::function<bool()> hook) { US().queue.idleHook = std::move(hook); }
void SetStalledHook(std::function<void()> hook) { US().queue.stalledHook = std::move(hook); }

void PushModal(HWND hwnd) {
  // The flag starts false; TopModal passes over entries where it is set.
  US().modalStack.emplace_back(hwnd, false);
  ++US().windowChanges;
}

void PopModal() {
  auto& m = US().modalStack;
  if (!m.empty()) m.pop_back();
  ++US().windowChanges;
}

// Searches from the newest entry down, also skipping windows that no longer exist, so a stale
// entry does not hide the modal window below it.
HWND TopModal() {
  auto& m = US().modalStack;
  for (auto it = m.rbegin(); it != m.rend(); ++it)
    if (!it->second && Win(it->first)) return it->first;
  return 0;
}

// `done` is a reference read on each turn, so a handler run by DispatchMessage can end the loop by
// setting it. The result is false only for WM_QUIT; a destroyed window also gives true.
bool RunModalLoop(HWND hwnd, const bool& done, const std::function<bool(MSG&)>& filter) {
  while (!done && Win(hwnd)) {
    MSG m;
    if (!GetMessage(&m, 0, 0, 0)) {
      // GetMessage has used up the quit flag. It is set again with the same code so that the
      // enclosing loop ends as well.
      PostQuitMessage((int)m.wParam);
      return false;
    }
    // A filter that returns true has dealt with the message, which then is neither translated nor
    // dispatched.
    if (filter && filter(m)) continue;
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  return true;
}

// Despite the name this is a delay in milliseconds, not a tick time; -1 means no timer that the
// headless clock may jump to.
int64_t NextTimerDue() { return NextTimerDelay(true); }

namespace {
std::atomic<DdeInitiateHook> g_ddeInitiateHook{nullptr};
}  // namespace

void SetDdeInitiateHook(DdeInitiateHook hook) { g_ddeInitiateHook.store(hook); }

// Counts the program's timers on the window or its descendants; internal timers and those without
// a window are left out.
bool HasOwnTimer(HWND window) {
  for (const Timer& t : US().queue.timers)
    if (!t.internal && t.hwnd && (t.hwnd == window || IsChild(window, t.hwnd))) return true;
  return false;
}

}  // namespace w16::user

using namespace w16::user;

LRESULT WINAPI SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (hwnd == HWND_BROADCAST) {
    // A server that comes into being when first looked for (the layer's
    // Program Manager) is made before the windows are asked.
    if (msg == WM_DDE_INITIATE)
      if (DdeInitiateHook hook = g_ddeInitiateHook.load()) hook();
    // A broadcast drops the individual results and returns 0.
    for (HWND h : TopLevelWindows()) Send(h, msg, wParam, lParam);
    return 0;
  }
  return Send(hwnd, msg, wParam, lParam);
}

BOOL WINAPI PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  UserState& s = US();
  auto post = [&](HWND h) {
    MSG m{};
    m.hwnd = h;
    m.message = msg;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = w16::clock::TickCount();
    m.pt = s.input.cursorPos;
    s.queue.posted.push_back(m);
  };
  if (hwnd == HWND_BROADCAST) {
    for (HWND h : TopLevelWindows()) post(h);
    return TRUE;
  }
  // A null window is allowed: the message is queued without one, and DispatchMessage ignores it
  // unless it is a timer message with a callback. A window that is gone makes the call fail.
  if (hwnd && !Win(hwnd)) return FALSE;
  post(hwnd);
  return TRUE;
}

BOOL WINAPI PostAppMessage(HTASK, UINT msg, WPARAM wParam, LPARAM lParam) {
  // One task: the message goes to the program's queue with no window.
  return PostMessage(0, msg, wParam, lParam);
}

// A second call before delivery only replaces the code; one WM_QUIT is delivered.
void WINAPI PostQuitMessage(int code) {
  UserState& s = US();
  s.queue.quitPosted = true;
  s.queue.quitCode = code;
}

BOOL WINAPI GetMessage(MSG FAR* out, HWND hwnd, UINT lo, UINT hi) {
  MSG m{};
  for (;;) {
    // A program that polls while it works sees its new texts painted a
    // sixtieth of a second later at most.
    PaintDeferredTexts(true);
    w16::CurrentDriver().PumpEvents();
    DeliverCloseSignal();
    if (PickMessage(m, hwnd, lo, hi, true)) break;
    // The stalled hook came back with nothing to wait for, so the program is told to quit, which
    // also unwinds nested modal loops.
    if (!IdleOrWait(true)) {
      m = MSG{};
      m.message = WM_QUIT;
      m.wParam = 71;
      break;
    }
  }
  NoteRetrieved(m);
  if (out) *out = m;
  return m.message != WM_QUIT;
}

BOOL WINAPI PeekMessage(MSG FAR* out, HWND hwnd, UINT lo, UINT hi, UINT flags) {
  MSG m{};
  bool remove = (flags & PM_REMOVE) != 0;
  for (;;) {
    // A program that polls while it works sees its new texts painted a
    // sixtieth of a second later at most.
    PaintDeferredTexts(true);
    w16::CurrentDriver().PumpEvents();
    DeliverCloseSignal();
    if (PickMessage(m, hwnd, lo, hi, remove)) break;
    // Goes round again only if the idle hook did some work, which may have produced a message.
    if (!IdleOrWait(false)) return FALSE;
  }
  NoteRetrieved(m);
  if (out) *out = m;
  return TRUE;
}

void WINAPI WaitMessage(void) {
  for (;;) {
    // A program that polls while it works sees its new texts painted a
    // sixtieth of a second later at most.
    PaintDeferredTexts(true);
    w16::CurrentDriver().PumpEvents();
    DeliverCloseSignal();
    MSG m;
    // Looks without removing, so the message is still there for the GetMessage or PeekMessage that
    // follows.
    if (PickMessage(m, 0, 0, 0, false)) return;
    if (!IdleOrWait(true)) return;
  }
}

namespace {
// Maps a virtual key to a character by the US layout; 0 means that the key gives none.
BYTE CharForKey(UINT vk, bool shift, bool caps, bool ctrl) {
  if (vk >= 'A' && vk <= 'Z') {
    // Ctrl with a letter gives 1 to 26: for 'C', 67 - 65 + 1 = 3.
    if (ctrl) return (BYTE)(vk - 'A' + 1);
    // Shift and Caps Lock cancel each other. Without either, 'A' (65) becomes 97, 'a'.
    return (BYTE)((shift != caps) ? vk : vk + 32);
  }
  if (ctrl) {
    if (vk == VK_RETURN) return '\n';
    if (vk == VK_BACK) return 0x7F;
    if (vk == 0xDB) return 0x1B;
    if (vk == 0xDC) return 0x1C;
    if (vk == 0xDD) return 0x1D;
    if (vk == VK_CANCEL) return 3;
    return 0;
  }
  if (vk >= '0' && vk <= '9') return shift ? (BYTE) ")!@#$%^&*("[vk - '0'] : (BYTE)vk;
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return (BYTE)('0' + vk - VK_NUMPAD0);
  switch (vk) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_BACK: return 8;
    case VK_TAB: return 9;
    case VK_ESCAPE: return 27;
    case VK_MULTIPLY: return '*';
    case VK_ADD: return '+';
    case VK_SUBTRACT: return '-';
    case VK_DECIMAL: return '.';
    case VK_DIVIDE: return '/';
    case 0xBA: return shift ? ':' : ';';
    case 0xBB: return shift ? '+' : '=';
    case 0xBC: return shift ? '<' : ',';
    case 0xBD: return shift ? '_' : '-';
    case 0xBE: return shift ? '>' : '.';
    case 0xBF: return shift ? '?' : '/';
    case 0xC0: return shift ? '~' : '`';
    case 0xDB: return shift ? '{' : '[';
    case 0xDC: return shift ? '|' : '\\';
    case 0xDD: return shift ? '}' : ']';
    case 0xDE: return shift ? '"' : '\'';
  }
  return 0;
}
}  // namespace

BOOL WINAPI TranslateMessage(const MSG FAR* m) {
  if (!m || (m->message != WM_KEYDOWN && m->message != WM_SYSKEYDOWN)) return FALSE;
  UserState& s = US();
  bool shift = (s.input.keyState[VK_SHIFT] & 0x80) != 0;
  bool ctrl = (s.input.keyState[VK_CONTROL] & 0x80) != 0;
  bool alt = (s.input.keyState[VK_MENU] & 0x80) != 0;
  // Caps Lock is read from the toggle bit 0x01, the other keys from the held-down bit 0x80.
  bool caps = (s.input.keyState[VK_CAPITAL] & 0x01) != 0;
  // Ctrl together with Alt is not treated as Ctrl, so the key gives its ordinary character.
  BYTE ch = CharForKey(m->wParam, shift, caps, ctrl && !alt);
  if (!ch) return FALSE;
  MSG c = *m;
  c.message = m->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
  c.wParam = ch;
  // Posted messages rank before input, so the character is read before the next key. The copy
  // keeps the key's window, lParam, time and position.
  s.queue.posted.push_back(c);
  return TRUE;
}

LONG WINAPI DispatchMessage(const MSG FAR* m) {
  if (!m) return 0;
  if (m->message == WM_TIMER && m->lParam) {
    TIMERPROC proc = (TIMERPROC)m->lParam;
    // The timer may have been killed since the message was read.
    bool alive = false;
    for (auto& t : US().queue.timers)
      if (!t.internal && t.hwnd == m->hwnd && t.id == m->wParam) alive = true;
    if (alive) proc(m->hwnd, WM_TIMER, m->wParam, w16::clock::TickCount());
    return 0;
  }
  Window* w = Win(m->hwnd);
  if (!w) return 0;
  // The procedure may destroy the window, so `w` is looked up again before its paint state is
  // touched.
  LRESULT r = Send(m->hwnd, m->message, m->wParam, m->lParam);
  if (m->message == WM_PAINT) {
    // A window procedure that did not call BeginPaint would get WM_PAINT
    // for ever: its update region is dropped.
    if ((w = Win(m->hwnd))) {
      w->update.clear();
      w->erase = false;
      w->ncDirty = false;
    }
  }
  return (LONG)r;
}

BOOL WINAPI InSendMessage(void) { return FALSE; }

DWORD WINAPI GetMessageTime(void) { return US().queue.msgTime; }

DWORD WINAPI GetMessagePos(void) {
  POINT p = US().queue.msgPos;
  return (DWORD)MAKELONG(p.x, p.y);
}

LONG WINAPI GetMessageExtraInfo(void) { return 0; }

DWORD WINAPI GetQueueStatus(UINT flags) {
  UserState& s = US();
  UINT st = 0;
  if (!s.queue.posted.empty() || s.queue.quitPosted) st |= QS_POSTMESSAGE;
  for (auto& r : s.queue.raw) {
    if (r.kind == RawInput::Key || r.kind == RawInput::Char)
      st |= QS_KEY;
    else if (r.kind == RawInput::MouseMove)
      st |= QS_MOUSEMOVE;
    else
      st |= QS_MOUSEBUTTON;
  }
  // Converted messages are not looked at one by one, so both kinds are reported.
  if (!w16::State<InputQueue>().converted.empty()) st |= QS_KEY | QS_MOUSEBUTTON;
  if (FindWindowToPaint(0)) st |= QS_PAINT;
  uint32_t now = w16::clock::TickCount();
  for (auto& t : s.queue.timers)
    if (!t.internal && (int32_t)(now - t.due) >= 0) st |= QS_TIMER;
  st &= flags;
  // Both halves carry the same bits; changes since the last call are not tracked separately.
  return MAKELONG(st, st);
}

BOOL WINAPI GetInputState(void) { return InputPending() ? TRUE : FALSE; }

DWORD WINAPI GetTickCount(void) { return w16::clock::TickCount(); }
DWORD WINAPI GetCurrentTime(void) { return w16::clock::TickCount(); }
// One fixed handle stands for the single task; GetWindowTask gives the same one for any existing
// window, so the two compare equal.
HTASK WINAPI GetCurrentTask(void) { return 0x0F00; }
HTASK WINAPI GetWindowTask(HWND hwnd) { return IsWindow(hwnd) ? 0x0F00 : 0; }
BOOL WINAPI SetMessageQueue(int) { return TRUE; }

void WINAPI Yield(void) {
  MSG m;
  // Nothing is taken from the queue, but the peek pumps the driver, runs due internal timers and
  // gives the idle hook a turn.
  PeekMessage(&m, 0, 0, 0, PM_NOREMOVE);
}

UINT WINAPI SetTimer(HWND hwnd, UINT id, UINT timeout, TIMERPROC proc) {
  UserState& s = US();
  if (hwnd && !Win(hwnd)) return 0;
  if (!hwnd) {
    do {
      // Without a window the caller's id is ignored. The counter skips 0, which would mean
      // failure, and the loop skips ids still in use by windowless timers.
      id = s.queue.nextTimerId++;
      if (s.queue.nextTimerId == 0) s.queue.nextTimerId = 1;
    } while (std::any_of(s.queue.timers.begin(), s.queue.timers.end(),
                         [&](const Timer& t) { return !t.hwnd && t.id == id; }));
  }
  // Setting an existing timer again changes its period and callback and restarts it, rather than
  // adding a second one.
  for (auto& t : s.queue.timers)
    if (!t.internal && t.hwnd == hwnd && t.id == id) {
      t.elapse = timeout;
      t.proc = proc;
      t.due = w16::clock::TickCount() + std::max<UINT>(1, timeout);
      return hwnd ? (id ? id : 1) : id;
    }
  Timer t;
  t.hwnd = hwnd;
  t.id = id;
  t.elapse = timeout;
  t.proc = proc;
  t.due = w16::clock::TickCount() + std::max<UINT>(1, timeout);
  s.queue.timers.push_back(t);
  return hwnd ? (id ? id : 1) : id;
}

// Internal timers cannot be killed from here; an id that matches only one of them gives FALSE.
BOOL WINAPI KillTimer(HWND hwnd, UINT id) {
  auto& v = US().queue.timers;
  auto it =
      std::find_if(v.begin(), v.end(), [&](const Timer& t) { return !t.internal && t.hwnd == hwnd && t.id == id; });
  if (it == v.end()) return FALSE;
  v.erase(it);
  return TRUE;
}
