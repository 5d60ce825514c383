// The window manager's own state and the helpers its source files share:
// classes, the window tree, the queue, timers, input state and the open
// display contexts. Everything lives in one per-context UserState.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "gdi/region.h"
#include "win16/types.h"
#include "win16/user.h"
#include "window_internal.h"

namespace w16::user {

struct WndClass {
  std::string name;  // as registered
  UINT style = 0;
  WNDPROC proc = nullptr;
  int cbClsExtra = 0, cbWndExtra = 0;
  HINSTANCE inst = 0;
  HICON icon = 0;
  HCURSOR cursor = 0;
  HBRUSH background = 0;
  std::string menuName;  // "" when none; "#N" for a numbered menu
  bool hasMenuName = false;
  std::vector<uint8_t> extra;
  ATOM atom = 0;
  int windows = 0;  // windows of this class alive
};

struct ScrollBarState {
  int min = 0, max = 0, pos = 0;
  UINT disabled = 0;  // ESB_DISABLE_* bits
};

struct Window {
  HWND hwnd = 0;
  std::shared_ptr<WndClass> cls;
  WNDPROC proc = nullptr;
  DWORD style = 0, exStyle = 0;
  std::string text;
  HWND parent = 0;  // the desktop for top-level windows; 0 only for the desktop
  HWND owner = 0;
  HINSTANCE inst = 0;
  WORD id = 0;        // child id (GWW_ID); for top-level windows the menu
  HMENU menu = 0;     // top-level windows only
  RECT wr{};          // window rectangle, in the parent's client coordinates
  RECT cr{};          // client rectangle, same coordinates
  RECT normalRect{};  // restored position while minimized or maximized
  bool hasNormalRect = false;
  POINT iconPos{-1, -1};       // where the icon goes when minimized
  std::vector<HWND> children;  // top of the z-order first
  std::vector<uint8_t> extra;
  std::vector<std::pair<std::string, HANDLE>> props;
  gdi::Region update;  // client coordinates
  bool ncDirty = false;
  bool erase = false;
  bool needSize = true;  // WM_SIZE/WM_MOVE not sent yet
  bool destroying = false;
  bool redrawOff = false;  // WM_SETREDRAW FALSE
  ScrollBarState sb[2];    // SB_HORZ, SB_VERT
  bool inPaint = false;
  bool ncActive = false;  // caption drawn active (WM_NCACTIVATE)
};

struct Timer {
  HWND hwnd = 0;
  UINT id = 0;
  UINT elapse = 0;
  TIMERPROC proc = nullptr;
  uint32_t due = 0;
  std::function<void()> internal;  // layer timers (caret, scroll repeat)
  bool countsForWait = true;       // the headless clock may jump to it
};

// A raw input event, turned into messages when the program reads its queue.
struct RawInput {
  enum Kind { Key, Char, MouseMove, MouseButton } kind = MouseMove;
  UINT vk = 0;
  bool down = false;
  int button = 0;  // 0 left, 1 right, 2 middle
  int x = 0, y = 0;
  BYTE ch = 0;
};

// A layer-side mouse tracker (caption drag, frame sizing, scroll bar): while
// set, raw mouse events go to it instead of becoming messages.
struct Tracker {
  HWND hwnd = 0;
  std::function<void(int x, int y)> move;
  std::function<void(int x, int y)> up;
};

struct OpenDC {
  HDC hdc = 0;
  HWND hwnd = 0;
  bool window = false;   // GetWindowDC
  bool hasClip = false;  // BeginPaint: limited to the update region
  gdi::Region clip;      // screen coordinates
  bool clipChildren = false;
};

struct CaretState {
  HWND hwnd = 0;
  int width = 0, height = 0;
  int x = 0, y = 0;
  int hideCount = 1;  // shown when 0
  bool on = false;    // drawn on the screen now
  UINT blinkTime = 500;
  uint32_t lastToggle = 0;
  HBITMAP bitmap = 0;
};

// The message queue, timers and the hooks of the wait (message.cpp).
struct QueueState {
  std::deque<MSG> posted;
  std::deque<RawInput> raw;
  bool quitPosted = false;
  int quitCode = 0;
  DWORD msgTime = 0;
  POINT msgPos{0, 0};
  int sendDepth = 0;
  std::vector<Timer> timers;
  UINT nextTimerId = 1;
  std::function<bool()> idleHook;
  std::function<void()> stalledHook;
  bool inIdleHook = false;
  uint64_t presentedGeneration = ~0ull;
};

// Focus, activation, keyboard and mouse (input.cpp, cursor.cpp).
struct InputState {
  HWND focus = 0, active = 0, capture = 0;
  HWND sysModal = 0;
  bool appActive = false;
  BYTE keyState[256] = {};      // as seen through the messages read
  BYTE asyncState[256] = {};    // now
  BYTE asyncPressed[256] = {};  // pressed since the last GetAsyncKeyState
  POINT cursorPos{0, 0};
  RECT cursorClip{};
  bool cursorClipped = false;
  HCURSOR cursor = 0;
  int cursorCount = 0;
  UINT dblClickTime = 500;
  bool swapButtons = false;
  struct {
    HWND hwnd = 0;
    UINT msg = 0;
    uint32_t time = 0;
    POINT pt{0, 0};
    bool valid = false;
  } lastClick;
  bool altAlone = false;  // Alt pressed with no other key since
  std::unique_ptr<Tracker> tracker;
  HWND lastMouseWindow = 0;
};

// The open display contexts, the caret and the system colours (paint.cpp,
// caret.cpp).
struct PaintState {
  std::vector<OpenDC> dcs;
  // Controls whose new text is yet to be painted (see DeferTextPaint), and
  // when the first of them was set (steady clock, nanoseconds).
  std::vector<HWND> textsToPaint;
  int64_t textsSince = 0;
  uint64_t textChanges = 0;  // texts deferred so far
  CaretState caret;
  COLORREF sysColors[21];
  std::vector<HBRUSH> sysBrushes;  // lazily created solid brushes per colour
};

// USER's state, made on first use by US(), in this order: the display
// driver first (the headless one switches the context to its virtual clock
// before any window or timer reads the time), then this object (the system
// colours, the desktop window covering the screen, the cursor in the
// screen's middle), then the bare desktop painted.
struct UserState {
  UserState();
  ~UserState();

  // The window tree and the classes. Win looks windows up by handle very
  // often (every paint asks many times): `byHandle` answers directly.
  std::unordered_map<HWND, std::unique_ptr<Window>> windows;
  std::vector<Window*> byHandle = std::vector<Window*>(0x10000, nullptr);
  std::vector<std::shared_ptr<WndClass>> classes;
  HWND desktop = 0;
  WORD nextHandle = 0x2000;
  ATOM nextAtom = 0xC100;

  QueueState queue;
  InputState input;
  PaintState painting;

  std::vector<std::pair<HWND, bool>> modalStack;
  MenuBarHooks menuHooks;

  // Counts the changes that can alter which windows there are and what
  // their captions say: a window made or destroyed, shown or hidden,
  // reparented, restyled, enabled or disabled, activated, a modal loop
  // begun or ended, the text of a top-level window set. A script's wait
  // for a caption looks again only when it has moved.
  uint64_t windowChanges = 0;
};

UserState& US();
Window* Win(HWND hwnd);  // null when not a window (or the desktop is asked for and absent)
Window* Desktop();
bool IsTopLevel(const Window* w);  // parent is the desktop
Window* TopLevelOf(Window* w);
LRESULT Send(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Geometry, all in screen coordinates.
POINT ParentClientOrigin(const Window* w);
RECT ScreenWindowRect(const Window* w);
RECT ScreenClientRect(const Window* w);
bool ReallyVisible(const Window* w);  // it and every ancestor visible, no minimized ancestor
// The part of the screen where the window (client area only, or the whole
// window) shows; children cut out when clipChildren.
gdi::Region VisibleRegion(const Window* w, bool clientOnly, bool clipChildren);
bool ClipsChildren(const Window* w);

// Painting (paint.cpp)
void InvalidateScreen(const gdi::Region& screen);  // uncovered area
void InvalidateTree(Window* w, const gdi::Region& screen, bool erase);
void RefreshOpenDCs();
void PaintDesktop(const gdi::Region& screen);
bool NeedsPaint(const Window* w);
Window* FindWindowToPaint(HWND filter);
void PaintIconic(Window* w);
// A control's text has changed: it is painted (invalidated and updated) at
// the latest when the screen is next shown or read: within a sixtieth of a
// second of real time (the headless clock stands still while the program
// is busy), when the program waits, and before a snapshot, a dump or an
// automation step reads the screen. A program that sets progress texts for
// every file of a long run is then not slowed by thousands of paints that
// nobody could see.
void DeferTextPaint(HWND hwnd);
// Paints the controls of DeferTextPaint now; `due`: only when the oldest
// has waited a sixtieth of a second.
void PaintDeferredTexts(bool due = false);
void ForgetTextPaint(HWND hwnd);  // the control is being destroyed
HBRUSH SysColorBrush(int index);
HBRUSH RealBrush(HBRUSH hbr);  // (HBRUSH)(COLOR_x + 1) to a brush

// Non-client area (nonclient.cpp)
RECT DefaultClientRect(const Window* w, const RECT& windowRect);  // same coordinates as windowRect
void DrawNonClient(Window* w);
int NcHitTest(Window* w, POINT screen);
LRESULT NcLButtonDown(Window* w, int hit, POINT screen);
LRESULT NcLButtonDblClk(Window* w, int hit, POINT screen);
void GetMinMaxInfo(Window* w, MINMAXINFO& mmi);
bool HasCaption(const Window* w);
int FrameWidth(const Window* w);
// How far a window's scroll bars lie over its border: one pixel on a
// bordered window, so that the bar's outline and the border are one line.
int ScrollBarOverlap(const Window* w);
int MenuBarHeight(const Window* w);
RECT CaptionRect(const Window* w);  // window-relative coordinates
LRESULT SysCommand(Window* w, WPARAM cmd, LPARAM lParam);

// The z-order links of the window tree (window_tree.cpp). WM_PARENTNOTIFY
// goes up the chain of child windows that do not turn it off.
void Unlink(Window* w);
void LinkAt(Window* w, HWND after);  // after: a sibling, HWND_TOP or HWND_BOTTOM
void ParentNotify(Window* w, WPARAM event, LPARAM lParam);

// Classes (window_class.cpp). Class and property names are compared
// upper-cased; an atom given as MAKEINTATOM is its own key.
std::string UpperName(const char* s);
std::string NameKey(LPCSTR name);
// A registered class, or one of the layer's own registered now; null if none.
std::shared_ptr<WndClass> FindOrProvideClass(LPCSTR name);
// The extra bytes of a class or window, little-endian; reads outside them
// give 0 (writers check the offset first).
WORD ExtraWord(const std::vector<uint8_t>& v, int off);
void SetExtraWord(std::vector<uint8_t>& v, int off, WORD x);
LONG ExtraLong(const std::vector<uint8_t>& v, int off);
void SetExtraLong(std::vector<uint8_t>& v, int off, LONG x);

// Window positions (window_pos.cpp)
BOOL SetWindowPosImpl(Window* w, HWND after, int x, int y, int cx, int cy, UINT flags);
void ActivateWindow(HWND hwnd, int how);  // how: WA_ACTIVE or WA_CLICKACTIVE
void ActivateAnother(HWND leaving);
RECT IconRect(Window* w);  // where a minimized window's icon sits, parent coordinates

// Window scroll bars (winscroll.cpp)
RECT ScrollBarRect(const Window* w, int bar);  // window-relative, empty when the bar is off
void DrawScrollBars(Window* w, HDC hdc);       // hdc: the window DC
LRESULT ScrollBarButtonDown(Window* w, int bar, POINT screen);

// Queue and timers (message.cpp)
void PostRaw(const RawInput& in);
void AddInternalTimer(HWND hwnd, UINT id, UINT elapse, std::function<void()> fn, bool countsForWait);
void RemoveInternalTimer(HWND hwnd, UINT id);
void RemoveWindowTimers(HWND hwnd);
void RemoveWindowMessages(HWND hwnd);

// Input (input.cpp)
bool TranslateRaw(const RawInput& in, MSG& out);  // false when it makes no message
void ForgetWindowInput(HWND hwnd);                // focus, capture, trackers of a dying window
void SetKeyStateFromMessage(const MSG& m);

// Caret (caret.cpp)
void CaretHideForPaint(HWND hwnd);
void CaretRestoreAfterPaint(HWND hwnd);
void CaretBlink();
void CaretWindowDestroyed(HWND hwnd);

// Drawing helpers for the layer's own parts (nonclient.cpp)
void FillSys(HDC hdc, const RECT& r, int colorIndex);
void DrawRaisedBox(HDC hdc, const RECT& r);  // a Windows 3.1 button face
enum ArrowDir { kArrowUp, kArrowDown, kArrowLeft, kArrowRight };
void DrawArrow(HDC hdc, const RECT& box, ArrowDir dir, int colorIndex);

// Icons (cursor.cpp)
bool DrawIconAt(HDC hdc, int x, int y, HICON icon);

}  // namespace w16::user
