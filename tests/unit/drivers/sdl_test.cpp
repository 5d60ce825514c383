// The sdl driver: its tables (keys, characters, cursors, zoom), the pacing
// of presentations, and the driver itself on SDL's off-screen video driver
// with host events pushed into SDL's queue.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "drivers/sdl.h"
#include "test_support.h"

#include <SDL.h>

namespace {

using w16::sdl::PresentPacer;

// Covers how typed text and key presses share the work. When the key already yields the character
// through TranslateMessage, the plain letter is left out of the result, or the program would get
// it twice. An accented letter comes back even with the flag set, since no key makes it. Input is
// UTF-8, output is code page 1252, one byte per character.
TEST(SdlTables, TypedCharactersTakeWhatTheKeysCannotGive) {
  struct Case {
    const char* utf8;
    bool keyMadeIt;
    const char* ansi;
  } cases[] = {
      {"a", true, ""},                      // TranslateMessage makes it from the key
      {"a", false, "a"},                    // a composed character: only the text has it
      {"\xC3\xA9", true, "\xE9"},           // e acute: never from a key
      {"\xE2\x82\xAC", false, "\x80"},      // the euro sign
      {"\xE4\xB8\xAD", false, ""},          // not in code page 1252: dropped
      {"x\xC3\xBC\x80y", false, "x\xFCy"},  // a stray byte is skipped
      {"\xC3", false, ""},                  // cut short
      {"\t", false, ""},                    // control characters come from keys only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(w16::sdl::TypedCharacters(c.utf8, c.keyMadeIt), c.ansi);
  }
}

// A request of 0 lets the function choose: 2 if the doubled size fits the desktop both ways,
// otherwise 1. An 800 by 600 size needs 1600 by 1200, so 1599 by 1200 fails on width and 1920 by
// 1080 on height. The automatic choice stays at 2 even where 4 would fit, as 640 by 480 on 3840 by
// 2160 shows. An explicit 3 is taken though it does not fit, 20 is cut to 8, and an empty desktop
// gives 1.
TEST(SdlTables, ScaleIsAskedOrFitsTheDesktopTwice) {
  struct Case {
    int requested, w, h, dw, dh, scale;
  } cases[] = {
      {0, 800, 600, 1600, 1200, 2}, {0, 800, 600, 1599, 1200, 1}, {0, 800, 600, 1920, 1080, 1},
      {0, 640, 480, 3840, 2160, 2}, {3, 800, 600, 1024, 768, 3},  {0, 800, 600, 0, 0, 1},
      {20, 800, 600, 1024, 768, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.requested << " " << c.dw << "x" << c.dh);
    EXPECT_EQ(w16::sdl::ChooseScale(c.requested, c.w, c.h, c.dw, c.dh), c.scale);
  }
}

// Times are plain microsecond arguments, so no real clock is involved. Presenting at 1000000 with
// an interval of 16000 makes 1016000 the next allowed moment.
TEST(SdlPacer, AtMostOnePresentationPerSixtiethOfASecond) {
  // A sixtieth of a second is 16666.67 microseconds; rounding up keeps the rate from going above
  // 60.
  EXPECT_EQ(PresentPacer::kSixtieth, 16667u);
  PresentPacer p(16000);
  // -1 means there is no change to wait for, which differs from 0, present now.
  EXPECT_EQ(p.Delay(0), -1);
  EXPECT_TRUE(p.Changed(1000000));  // the first one goes at once
  // The pacer does not assume that a true answer led to a presentation; the caller reports it
  // here, and the interval counts from this time.
  p.Presented(1000000);
  EXPECT_FALSE(p.Due(1001000));
  EXPECT_FALSE(p.Changed(1005000));  // too soon: it waits
  // 1016000 - 1005000 leaves 11000 to wait.
  EXPECT_EQ(p.Delay(1005000), 11000);
  EXPECT_FALSE(p.Changed(1010000));  // more changes do not add presentations
  // The limit is inclusive: one microsecond early is refused, the exact moment is accepted.
  EXPECT_FALSE(p.Due(1015999));
  EXPECT_TRUE(p.Due(1016000));
  EXPECT_EQ(p.Delay(1016000), 0);
  // Reporting the presentation also clears the waiting change, so Due stays false at 1100000
  // although the interval has long passed.
  p.Presented(1016000);
  EXPECT_FALSE(p.Due(1100000));  // nothing changed since
  EXPECT_EQ(p.Delay(1100000), -1);
  // A change long after the last presentation goes at once.
  EXPECT_TRUE(p.Changed(2000000));
}

// SDL names letter keys by their lower-case character while virtual keys use the upper-case one.
// Left and right modifiers fold into one virtual key, and a key with no counterpart gives 0.
TEST(SdlTables, KeysToVirtualKeys) {
  struct Case {
    int32_t key;
    // Matters for the keypad rows: the same key is the digit 7 with Num Lock on and Home with it
    // off.
    bool numLock;
    UINT vk;
  } cases[] = {
      {'a', false, 'A'},
      {'z', false, 'Z'},
      {'7', false, '7'},
      {SDLK_RETURN, false, VK_RETURN},
      {SDLK_F10, false, VK_F10},
      {SDLK_F12, false, VK_F12},
      {SDLK_LALT, false, VK_MENU},
      {SDLK_RALT, false, VK_MENU},
      {SDLK_RSHIFT, false, VK_SHIFT},
      {SDLK_LCTRL, false, VK_CONTROL},
      {SDLK_PAGEDOWN, false, VK_NEXT},
      {SDLK_DELETE, false, VK_DELETE},
      {SDLK_KP_7, true, VK_NUMPAD0 + 7},
      {SDLK_KP_7, false, VK_HOME},
      {SDLK_KP_PERIOD, false, VK_DELETE},
      {SDLK_KP_ENTER, false, VK_RETURN},
      {SDLK_SEMICOLON, false, 0xBA},
      {SDLK_QUOTE, false, 0xDE},
      {SDLK_LGUI, false, 0},
      {0xE9, false, 0},  // a key of another layout
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(w16::sdl::VirtualKeyFor(c.key, c.numLock), c.vk);
  }
  // This lookup goes by the key's position, whatever character the host layout puts there. Letters
  // and digits are found; F1 gives 0.
  EXPECT_EQ(w16::sdl::VirtualKeyForScancode(SDL_SCANCODE_C), (UINT)'C');
  EXPECT_EQ(w16::sdl::VirtualKeyForScancode(SDL_SCANCODE_0), (UINT)'0');
  EXPECT_EQ(w16::sdl::VirtualKeyForScancode(SDL_SCANCODE_F1), 0u);
}

// SDL has no up-arrow shape, so IDC_UPARROW falls back to the ordinary arrow.
TEST(SdlTables, CursorShapes) {
  struct Case {
    LPCSTR idc;
    int cursor;
  } cases[] = {
      {IDC_ARROW, SDL_SYSTEM_CURSOR_ARROW},       {IDC_IBEAM, SDL_SYSTEM_CURSOR_IBEAM},
      {IDC_WAIT, SDL_SYSTEM_CURSOR_WAIT},         {IDC_CROSS, SDL_SYSTEM_CURSOR_CROSSHAIR},
      {IDC_SIZE, SDL_SYSTEM_CURSOR_SIZEALL},      {IDC_SIZENWSE, SDL_SYSTEM_CURSOR_SIZENWSE},
      {IDC_SIZENESW, SDL_SYSTEM_CURSOR_SIZENESW}, {IDC_SIZEWE, SDL_SYSTEM_CURSOR_SIZEWE},
      {IDC_SIZENS, SDL_SYSTEM_CURSOR_SIZENS},     {IDC_UPARROW, SDL_SYSTEM_CURSOR_ARROW},
  };
  // The IDC_ constants are small integers dressed as string pointers, so the cast recovers the
  // number and never reads through the pointer.
  for (const Case& c : cases) EXPECT_EQ(w16::sdl::SystemCursorFor((int)(uintptr_t)c.idc), c.cursor);
  // An id without a cursor gives -1, because 0 is itself a valid SDL shape, the arrow.
  EXPECT_EQ(w16::sdl::SystemCursorFor(0), -1);
}

// ---------------------------------------------------------------------------
// The driver on the off-screen video driver

struct Seen {
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};
// Global because a window procedure is a plain function with no access to the fixture. Entries
// stand in order of arrival, and the tests compare that order.
std::vector<Seen> g_seen;

// Records just the input and closing messages, so that painting, focus and activation traffic
// cannot upset the exact sequences the tests expect. Recording comes before handling, so a message
// sent from within the default handling lands after the one that caused it.
LRESULT CALLBACK RecordProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_CHAR:
    case WM_SYSCHAR:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_CLOSE:
    case WM_SYSCOMMAND: g_seen.push_back({msg, wParam, lParam}); break;
  }
  if (msg == WM_CLOSE) return 0;                                                  // stays open for the next test step
  if (msg == WM_SYSKEYDOWN || msg == WM_SYSKEYUP || msg == WM_SYSCHAR) return 0;  // no menu loop
  // The default procedure turns WM_SYSCOMMAND with SC_CLOSE into WM_CLOSE, which the closing test
  // depends on.
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Gives each test a new context, a new driver and one visible, focused window whose messages are
// recorded. Tests push host events into SDL's queue, call Pump to carry them through the driver to
// the window, then look at g_seen.
class SdlDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL picks its video driver from this variable when video starts, so it has to be set before
    // the SdlDriver is made. The 1 replaces a value already in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    g_seen.clear();
    ctx_ = std::make_unique<w16test::TestContext>();
    auto d = std::make_unique<w16::SdlDriver>();
    // A fatal failure in SetUp keeps the test body from running, so no test uses a driver that did
    // not start.
    ASSERT_TRUE(d->ok()) << d->error();
    // The plain pointer is taken before the move on the next line empties the unique_ptr; after
    // that the fixture only borrows the driver.
    driver_ = d.get();
    w16::InstallDriver(std::move(d));
    WNDCLASS wc{};
    // Without this style a quick second press arrives as another WM_LBUTTONDOWN and never as
    // WM_LBUTTONDBLCLK.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = RecordProc;
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = "Rec";
    RegisterClass(&wc);
    hwnd_ = CreateWindow("Rec", "Caf\xE9 list", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200, 0, 0, 0, nullptr);
    SetFocus(hwnd_);
    // Creation and focus leave messages behind; they are drained and the record cleared, so index
    // 0 is the first message a test causes itself.
    Pump();
    g_seen.clear();
  }
  void TearDown() override {
    // The borrowed pointer is dropped before the context is torn down.
    driver_ = nullptr;
    ctx_.reset();
  }

  // Runs until the queue is empty. TranslateMessage posts WM_CHAR for a key press, and the same
  // loop then picks that message up. Pushed events have no effect on the window before this runs.
  void Pump() {
    MSG m;
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
  }
  // The symbol is what the host layout gives, the scancode is the key's position, and the
  // modifiers are passed separately: pushing an Alt press does not set them on later events. SDL
  // copies the event, so a local variable is enough.
  void PushKey(int32_t sym, SDL_Scancode sc, bool down, bool repeat = false, Uint16 mod = 0) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = sc;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  }
  void PushText(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // Copies at most what the fixed array in the event holds and always ends it with a zero.
    SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
    SDL_PushEvent(&e);
  }
  // The event's click count stays 0, so a double click has to be recognised from the presses
  // themselves and not from SDL's count.
  void PushButton(bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = driver_->windowId();
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }
  void PushWindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = driver_->windowId();
    e.window.event = what;
    SDL_PushEvent(&e);
  }
  // Keeps just the message numbers, so a whole sequence can be compared in one assertion.
  std::vector<UINT> Messages() const {
    std::vector<UINT> out;
    for (const Seen& s : g_seen) out.push_back(s.msg);
    return out;
  }

  std::unique_ptr<w16test::TestContext> ctx_;
  w16::SdlDriver* driver_ = nullptr;
  HWND hwnd_ = 0;
};

// A press of 'a' reaches the program as a key and also as text, and must still give one WM_CHAR.
// The foreign key has no virtual key, so neither its press nor its release is seen, and its text
// supplies the character.
TEST_F(SdlDriverTest, KeysAndTextMakeEachCharacterOnce) {
  PushKey('a', SDL_SCANCODE_A, true);
  PushText("a");
  PushKey('a', SDL_SCANCODE_A, true, true);  // the host's key repeat
  PushText("a");
  PushKey('a', SDL_SCANCODE_A, false);
  PushKey(0xE9, SDL_SCANCODE_2, true);  // a key of another layout: only its text counts
  PushText("\xC3\xA9");
  PushKey(0xE9, SDL_SCANCODE_2, false);
  Pump();
  std::vector<UINT> want = {WM_KEYDOWN, WM_CHAR, WM_KEYDOWN, WM_CHAR, WM_KEYUP, WM_CHAR};
  ASSERT_EQ(Messages(), want);
  EXPECT_EQ(g_seen[0].wParam, (WPARAM)'A');
  EXPECT_EQ(g_seen[1].wParam, (WPARAM)'a');
  EXPECT_EQ(g_seen[0].lParam & (1 << 30), 0);  // first press
  EXPECT_NE(g_seen[2].lParam & (1 << 30), 0);  // repeat: the key was down before
  EXPECT_EQ(g_seen[5].wParam, (WPARAM)0xE9);
}

// With Alt down, keys arrive as the WM_SYS messages. Both Shift keys share VK_SHIFT, so releasing
// the left one while the right is held must not report Shift as up.
TEST_F(SdlDriverTest, AltMakesSystemKeysAndShiftGoesUpWithTheLastShiftKey) {
  PushKey(SDLK_LALT, SDL_SCANCODE_LALT, true);
  PushKey('f', SDL_SCANCODE_F, true, false, KMOD_LALT);
  PushKey('f', SDL_SCANCODE_F, false, false, KMOD_LALT);
  PushKey(SDLK_LALT, SDL_SCANCODE_LALT, false);
  PushKey(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, true);
  PushKey(SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, true);
  PushKey(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, false);
  Pump();
  ASSERT_GE(g_seen.size(), 4u);
  EXPECT_EQ(g_seen[0].msg, (UINT)WM_SYSKEYDOWN);
  EXPECT_EQ(g_seen[0].wParam, (WPARAM)VK_MENU);
  EXPECT_EQ(g_seen[1].msg, (UINT)WM_SYSKEYDOWN);
  EXPECT_EQ(g_seen[1].wParam, (WPARAM)'F');
  EXPECT_NE(g_seen[1].lParam & (1 << 29), 0);  // the Alt bit
  // Clears the record while one Shift key is still held, so that the WM_KEYUP found at the end can
  // come only from the last release.
  g_seen.clear();
  // GetKeyState sets the top bit of a signed 16-bit value for a held key, so down reads as
  // negative.
  EXPECT_LT(GetKeyState(VK_SHIFT), 0) << "the right Shift key is still down";
  PushKey(SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, false);
  Pump();
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
  ASSERT_EQ(Messages(), std::vector<UINT>{WM_KEYUP});
}

// The test pushes no release for Ctrl. The WM_KEYUP must come from the loss of focus alone, or the
// program would go on believing Ctrl is held.
TEST_F(SdlDriverTest, LosingTheKeyboardReleasesHeldKeys) {
  PushKey(SDLK_LCTRL, SDL_SCANCODE_LCTRL, true);
  Pump();
  EXPECT_LT(GetKeyState(VK_CONTROL), 0);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  Pump();
  EXPECT_GE(GetKeyState(VK_CONTROL), 0);
  ASSERT_EQ(Messages(), (std::vector<UINT>{WM_KEYDOWN, WM_KEYUP}));
  EXPECT_EQ(g_seen[1].wParam, (WPARAM)VK_CONTROL);
}

TEST_F(SdlDriverTest, ClicksAtScreenPointsAndDoubleClicks) {
  RECT rc;
  GetClientRect(hwnd_, &rc);
  POINT p{20, 30};
  // The host event carries screen points, and the window should get back the client point 20, 30
  // it started from.
  ClientToScreen(hwnd_, &p);
  PushButton(true, p.x, p.y);
  PushButton(false, p.x, p.y);
  PushButton(true, p.x, p.y);
  PushButton(false, p.x, p.y);
  Pump();
  // The second press is replaced by the double-click message, not followed by it, and still has
  // its own release.
  ASSERT_EQ(Messages(), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}));
  EXPECT_EQ(LOWORD(g_seen[0].lParam), 20);
  EXPECT_EQ(HIWORD(g_seen[0].lParam), 30);
}

TEST_F(SdlDriverTest, ClosingTheHostWindowAsksTheActiveWindowToClose) {
  PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  Pump();
  ASSERT_EQ(Messages(), (std::vector<UINT>{WM_SYSCOMMAND, WM_CLOSE}));
  // The low four bits of a WM_SYSCOMMAND wParam belong to the system, so they are masked off
  // before comparing.
  EXPECT_EQ(g_seen[0].wParam & 0xFFF0, (WPARAM)SC_CLOSE);
}

// The title is UTF-8, so the caption's byte E9 becomes C3 A9. It follows both a new caption and a
// change of active window, with no Pump in between.
TEST_F(SdlDriverTest, TheActiveCaptionIsTheHostTitle) {
  EXPECT_EQ(driver_->title(), "Caf\xC3\xA9 list");
  SetWindowText(hwnd_, "Second");
  EXPECT_EQ(driver_->title(), "Second");
  HWND other = CreateWindow("Rec", "Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 100, 100, 0, 0, 0, nullptr);
  SetActiveWindow(other);
  EXPECT_EQ(driver_->title(), "Other");
}

TEST_F(SdlDriverTest, PaintingInATightLoopPresentsAtMost60TimesASecond) {
  int before = driver_->presents();
  Uint64 start = SDL_GetTicks64();
  for (int i = 0; i < 400; ++i) {
    InvalidateRect(hwnd_, nullptr, TRUE);
    Pump();
  }
  Uint64 elapsed = SDL_GetTicks64() - start;
  int made = driver_->presents() - before;
  // Allows one presentation at the start, one for each sixtieth elapsed and one for rounding: 100
  // ms gives 1 + 6 + 1 = 8. As this is an upper bound on measured time, a slow machine does not
  // fail it.
  EXPECT_LE(made, 1 + (int)(elapsed * 60 / 1000) + 1) << elapsed << " ms";
  // The last change is shown once the interval has passed, from the wait.
  InvalidateRect(hwnd_, nullptr, TRUE);
  Pump();
  int now = driver_->presents();
  // Up to five waits of 20 ms, about six intervals in all, ending as soon as the count moves.
  // Nothing is painted here, so a new presentation can only show the earlier change.
  for (int i = 0; i < 5 && driver_->presents() == now; ++i) {
    driver_->WaitForEvents(20);
    driver_->PumpEvents();
  }
  EXPECT_GT(driver_->presents(), now);
}

TEST_F(SdlDriverTest, TheClipboardIsTheHosts) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 32);
  // The literal is split because 'e' is a hex digit and would otherwise be read as part of the
  // escape before it.
  lstrcpy((LPSTR)GlobalLock(h),
          "Gr\xFC\xDF"
          "e\r\nzwei");
  GlobalUnlock(h);
  ASSERT_TRUE(OpenClipboard(hwnd_));
  EmptyClipboard();
  // From here on the clipboard owns the block, so the test does not free it.
  SetClipboardData(CF_TEXT, h);
  CloseClipboard();
  char* host = SDL_GetClipboardText();
  EXPECT_STREQ(host,
               "Gr\xC3\xBC\xC3\x9F"
               "e\nzwei");
  // SDL hands out a copy that the caller must free with SDL's own function.
  SDL_free(host);

  SDL_SetClipboardText("from the host \xE2\x82\xAC");
  ASSERT_TRUE(OpenClipboard(hwnd_));
  HANDLE got = GetClipboardData(CF_TEXT);
  ASSERT_TRUE(got);
  // The euro sign's three UTF-8 bytes become the single byte 80 of code page 1252. The handle
  // stays the clipboard's; the test locks and unlocks it but does not free it.
  EXPECT_STREQ((LPCSTR)GlobalLock(got), "from the host \x80");
  GlobalUnlock(got);
  CloseClipboard();
}

}  // namespace
