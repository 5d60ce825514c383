// USER's driver interface: the one way between the window manager and the
// display drivers (sdl, headless, console). USER calls a driver through
// the Driver class; a driver calls USER through the entry points below and
// the public API, and includes no other USER header.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "win16/types.h"

namespace w16 {

class Driver {
 public:
  virtual ~Driver() = default;
  virtual std::string name() const = 0;
  // The framebuffer changed (gdi::Screen().generation moved).
  virtual void Present() {}
  // Host input into the layer's input queue (the Inject entry points).
  virtual void PumpEvents() {}
  // Blocks until host input arrives or the time passes (real clock only).
  virtual void WaitForEvents(uint32_t timeoutMs) { (void)timeoutMs; }
  // Headless drivers run on the virtual clock and never wait.
  virtual bool isHeadless() const = 0;
  // The cursor shape the program set: an IDC_* number (32512...), or 0 for none.
  virtual void SetCursorShape(int idc) { (void)idc; }
  // The active window's caption (UTF-8), for a host window title.
  virtual void SetTitle(const std::string& utf8) { (void)utf8; }
  // A message box about to open (caption and text in code page 1252, the
  // MB_* style). A driver that answers it itself (the console) returns the
  // button's id (IDOK...); 0 lets the box open as a window.
  virtual int AskMessageBox(const std::string& caption, const std::string& text, unsigned style) {
    (void)caption;
    (void)text;
    (void)style;
    return 0;
  }
};

// The current context's driver, made on first use by the driver factory.
Driver& CurrentDriver();
// Replaces the current context's driver (start-up code, tests).
void InstallDriver(std::unique_ptr<Driver> driver);
// What makes a context's driver when it has none: the drivers register it
// at start-up (w16::InstallModules). Without one a context runs with a
// driver that shows nothing, reads no input and is headless.
using DriverFactory = std::unique_ptr<Driver> (*)();
void SetDriverFactory(DriverFactory factory);

}  // namespace w16

namespace w16::user {

// Input. Events queue up as a user's input would and become messages when
// the program reads its queue: hit-testing, capture, activation, focus, key
// states and double clicks all apply. Coordinates are screen coordinates.
//
// A key press or release by virtual-key code; Shift, Ctrl and Alt are
// keys like any other (VK_SHIFT, VK_CONTROL, VK_MENU) and their state is kept.
void InjectKey(UINT vk, bool down);
// A typed character (code page 1252): a WM_CHAR to the focus window.
void InjectChar(BYTE ch);
void InjectMouseMove(int x, int y);
// button: 0 left, 1 right, 2 middle.
void InjectMouseButton(int button, bool down, int x, int y);

// Asks the window a user would be closing to close, as its Close command
// does: the modal window on top, else the active top-level window, else the
// topmost visible one. Nothing when there is no window.
void PostCloseRequest();
// True once for a close signal (SIGINT, SIGTERM, SIGHUP) that has arrived
// and not yet been delivered, which the caller then delivers in its own way
// (the console answers the question it is asking at the terminal as the
// question's Close would).
bool TakeCloseSignal();

// The clipboard's link to the host: a driver with a host clipboard (sdl)
// sets a pair of callbacks, and CF_TEXT is then shared with the host.
//
// Texts cross in UTF-8 with LF line ends on the host side; the clipboard
// converts to code page 1252 with CR LF on the way in and back on the way
// out. When the program reads the clipboard and the host's text differs
// from what the program last put there, the host's text replaces CF_TEXT
// (and the clipboard owner becomes none).
struct HostClipboard {
  // True with the host's text; false when the host holds no text.
  std::function<bool(std::string& utf8)> get;
  // Puts text on the host clipboard.
  std::function<void(const std::string& utf8)> set;
};
// For the current context; an empty pair disconnects.
void SetHostClipboard(HostClipboard host);

// A read-only view of each window, for what shows windows in a way of its
// own (the console) and for automation and dumps.
struct WindowView {
  HWND hwnd = 0;
  std::string className;
  std::string text;
  WORD id = 0;
  RECT screenRect{};  // the whole window, screen coordinates
  RECT clientRect{};  // the client area, screen coordinates
  DWORD style = 0, exStyle = 0;
  HWND parent = 0;  // 0 for top-level windows
  HWND owner = 0;
  std::vector<HWND> children;  // top of the z-order first
  bool visible = false;        // it and all its ancestors visible
  bool enabled = false;
  bool focus = false;
  bool active = false;
};
// False when hwnd is not a window.
bool GetWindowView(HWND hwnd, WindowView& out);
// Top-level windows, top of the z-order first.
std::vector<HWND> TopLevelWindows();
// The window of the innermost modal loop (dialog box, message box), 0 when
// no modal loop runs. Automation calls it the active window.
HWND TopModal();
// True for a window made by CreateDialog or DialogBox (still alive).
bool IsDialogWindow(HWND hwnd);
// How many times a control's text has changed so far. A new text may be
// painted a moment later (see DeferTextPaint): what reads texts rather
// than pixels looks here as well as at the screen's generation.
uint64_t TextChanges();

// Milliseconds until the next timer the program (or automation) has set,
// 0 when one is due now; -1 when there is none. The layer's own timers (the
// caret's blinking, scroll repeats) do not count: a driver asks this to
// know whether waiting can ever end.
int64_t NextTimerDue();
// Whether a program timer is set for `window` or one of its descendants (a
// dialog that still has work to do from a timer of its own).
bool HasOwnTimer(HWND window);

// The buttons of a box of `style` (MB_OK ... MB_RETRYCANCEL; the other bits
// are ignored), left to right.
struct BoxButtons {
  int ids[3];
  int count;
};
BoxButtons BoxButtonsOf(UINT style);
// A button's label as the box shows it, with its mnemonic mark ("&Yes");
// "" for an id that no box has.
const char* BoxButtonLabel(int id);
// The id of the default button (MB_DEFBUTTONn, the first when out of range).
int DefaultBoxButton(UINT style);

// The button a box of `style` (MB_OK ... MB_RETRYCANCEL with MB_DEFBUTTONn)
// is answered with when nobody is there to answer it: its default button,
// except that a box offering Retry is never answered Retry, since retrying
// without a person changes nothing and would only ask again: a Retry/Cancel
// box gets Cancel, an Abort/Retry/Ignore box whose default is Retry gets
// Abort.
int UnattendedButton(UINT style);

}  // namespace w16::user
