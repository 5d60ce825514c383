// The sdl driver: the desktop framebuffer shown in one host window.
//
// The screen is presented from the message loop when it changed, at most
// 60 times a second; a change that comes sooner is presented when the
// interval has passed (from the next look at the queue, or when a wait
// ends), so the program never waits for a presentation. Keys become
// virtual-key input (the window manager makes WM_KEYDOWN or WM_SYSKEYDOWN
// of them), typed characters come from TranslateMessage for what it knows
// and from the host's text input only for characters beyond ASCII, the
// mouse goes in as button and move events (double clicks and capture are
// the window manager's), CF_TEXT is shared with the host clipboard, cursor
// shapes are host system cursors and the active caption is the host title.
// Closing the host window asks the active window to close. Timers and
// automation run on the real clock.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "user/driver.h"
#include "win16/types.h"

namespace w16 {

namespace sdl {

// The virtual key of an SDL key code (the layout's key); the keypad gives
// digits with num lock on and the movement keys with it off. 0 for keys
// that Windows 3.1 has no key for.
UINT VirtualKeyFor(int32_t keycode, bool numLock);
// The letter or digit key at an SDL scancode (the key's place on a US
// keyboard), 0 for others: used for Ctrl and Alt shortcuts when the
// layout's key is no Latin letter.
UINT VirtualKeyForScancode(int scancode);
// True when TranslateMessage makes a character of the key.
bool KeyMakesCharacter(UINT vk);
// The characters of a host text input (UTF-8) that the layer is to type
// (code page 1252): those beyond ASCII, and ASCII ones too when the key
// that typed them makes no character of its own (`keyMadeIt` false).
// Characters code page 1252 lacks are dropped.
std::string TypedCharacters(const std::string& utf8, bool keyMadeIt);
// The SDL system cursor (SDL_SystemCursor value) for an IDC_ number; -1
// for none (the cursor hidden).
int SystemCursorFor(int idc);
// The zoom: the one asked for (1 to 8), else 2 when the desktop holds the
// screen twice over in both directions, else 1.
int ChooseScale(int requested, int screenW, int screenH, int desktopW, int desktopH);

// When to present: at most once every `intervalUs` microseconds (a sixtieth
// of a second by default). Times are microseconds of a steady clock.
class PresentPacer {
 public:
  explicit PresentPacer(uint64_t intervalUs = kSixtieth) : interval_(intervalUs) {}
  static constexpr uint64_t kSixtieth = (1000000 + 59) / 60;
  // The screen changed at `now`; true when it is to be presented at once.
  bool Changed(uint64_t now);
  // True when a change waits and may be presented now.
  bool Due(uint64_t now) const;
  // Microseconds until the waiting change may be presented; -1 when none waits.
  int64_t Delay(uint64_t now) const;
  void Presented(uint64_t now);

 private:
  uint64_t interval_;
  uint64_t last_ = 0;
  bool any_ = false, pending_ = false;
};

}  // namespace sdl

class SdlDriver : public Driver {
 public:
  SdlDriver();
  ~SdlDriver() override;
  // False when no window could be opened (error() says why).
  bool ok() const;
  const std::string& error() const;

  std::string name() const override { return "sdl"; }
  bool isHeadless() const override { return false; }
  void Present() override;
  void PumpEvents() override;
  void WaitForEvents(uint32_t timeoutMs) override;
  void SetCursorShape(int idc) override;
  void SetTitle(const std::string& utf8) override;

  int presents() const;
  int scale() const;
  const std::string& title() const;
  // The host window's id (SDL_GetWindowID), 0 when none.
  uint32_t windowId() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// An sdl driver with its window open, or null with the reason in `error`
// when there is no display or SDL is not built in.
std::unique_ptr<Driver> OpenSdlDriver(std::string& error);

}  // namespace w16
