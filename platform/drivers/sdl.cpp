#include "sdl.h"

#include <windows.h>

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/codepage.h"
#include "base/context.h"
#include "gdi/display.h"
#include "user/driver.h"

namespace w16 {

namespace sdl {

bool PresentPacer::Changed(uint64_t now) {
  pending_ = true;
  return Due(now);
}

bool PresentPacer::Due(uint64_t now) const { return pending_ && (!any_ || now - last_ >= interval_); }

int64_t PresentPacer::Delay(uint64_t now) const {
  if (!pending_) return -1;
  if (!any_ || now - last_ >= interval_) return 0;
  return (int64_t)(interval_ - (now - last_));
}

void PresentPacer::Presented(uint64_t now) {
  last_ = now;
  any_ = true;
  pending_ = false;
}

int ChooseScale(int requested, int screenW, int screenH, int desktopW, int desktopH) {
  if (requested >= 1) return std::min(requested, 8);
  if (screenW > 0 && screenH > 0 && desktopW >= 2 * screenW && desktopH >= 2 * screenH) return 2;
  return 1;
}

bool KeyMakesCharacter(UINT vk) {
  // What TranslateMessage turns into WM_CHAR: letters, digits, the blank,
  // Enter, Backspace, Tab, Escape, the keypad's digits and operators and
  // the punctuation keys.
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return true;
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return true;
  switch (vk) {
    case VK_SPACE:
    case VK_RETURN:
    case VK_BACK:
    case VK_TAB:
    case VK_ESCAPE:
    case VK_MULTIPLY:
    case VK_ADD:
    case VK_SUBTRACT:
    case VK_DECIMAL:
    case VK_DIVIDE:
    case 0xBA:
    case 0xBB:
    case 0xBC:
    case 0xBD:
    case 0xBE:
    case 0xBF:
    case 0xC0:
    case 0xDB:
    case 0xDC:
    case 0xDD:
    case 0xDE: return true;
  }
  return false;
}

std::string TypedCharacters(const std::string& utf8, bool keyMadeIt) {
  std::string out;
  size_t i = 0;
  while (i < utf8.size()) {
    unsigned char c = (unsigned char)utf8[i];
    unsigned cp = 0;
    int len = 1;
    if (c < 0x80)
      cp = c;
    else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      len = 2;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      len = 3;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      len = 4;
    } else {
      ++i;
      continue;
    }  // a stray continuation byte
    if (i + (size_t)len > utf8.size()) break;
    bool bad = false;
    for (int k = 1; k < len; ++k) {
      unsigned char cc = (unsigned char)utf8[i + (size_t)k];
      if ((cc & 0xC0) != 0x80) bad = true;
      cp = (cp << 6) | (cc & 0x3F);
    }
    i += bad ? 1 : (size_t)len;
    if (bad) continue;
    if (cp < 0x80) {
      // The key's own WM_KEYDOWN gives this one through TranslateMessage.
      if (keyMadeIt || cp < 0x20) continue;
      out += (char)cp;
      continue;
    }
    int a = UnicodeToAnsi(cp);
    if (a >= 0x80) out += (char)a;
  }
  return out;
}

UINT VirtualKeyFor(int32_t keycode, bool numLock) {
  if (keycode >= 'a' && keycode <= 'z') return (UINT)(keycode - 'a' + 'A');
  if (keycode >= '0' && keycode <= '9') return (UINT)keycode;
  if (keycode >= SDLK_F1 && keycode <= SDLK_F12) return (UINT)(VK_F1 + (keycode - SDLK_F1));
  switch (keycode) {
    case SDLK_RETURN: return VK_RETURN;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_SEMICOLON: return 0xBA;
    case SDLK_EQUALS: return 0xBB;
    case SDLK_COMMA: return 0xBC;
    case SDLK_MINUS: return 0xBD;
    case SDLK_PERIOD: return 0xBE;
    case SDLK_SLASH: return 0xBF;
    case SDLK_BACKQUOTE: return 0xC0;
    case SDLK_LEFTBRACKET: return 0xDB;
    case SDLK_BACKSLASH: return 0xDC;
    case SDLK_RIGHTBRACKET: return 0xDD;
    case SDLK_QUOTE: return 0xDE;
    case SDLK_CAPSLOCK: return VK_CAPITAL;
    case SDLK_PRINTSCREEN: return VK_SNAPSHOT;
    case SDLK_SCROLLLOCK: return VK_SCROLL;
    case SDLK_PAUSE: return VK_PAUSE;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_HOME: return VK_HOME;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_END: return VK_END;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_UP: return VK_UP;
    case SDLK_NUMLOCKCLEAR: return VK_NUMLOCK;
    case SDLK_KP_DIVIDE: return VK_DIVIDE;
    case SDLK_KP_MULTIPLY: return VK_MULTIPLY;
    case SDLK_KP_MINUS: return VK_SUBTRACT;
    case SDLK_KP_PLUS: return VK_ADD;
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_KP_0: return numLock ? VK_NUMPAD0 : VK_INSERT;
    case SDLK_KP_1: return numLock ? VK_NUMPAD0 + 1 : VK_END;
    case SDLK_KP_2: return numLock ? VK_NUMPAD0 + 2 : VK_DOWN;
    case SDLK_KP_3: return numLock ? VK_NUMPAD0 + 3 : VK_NEXT;
    case SDLK_KP_4: return numLock ? VK_NUMPAD0 + 4 : VK_LEFT;
    case SDLK_KP_5: return numLock ? VK_NUMPAD0 + 5 : VK_CLEAR;
    case SDLK_KP_6: return numLock ? VK_NUMPAD0 + 6 : VK_RIGHT;
    case SDLK_KP_7: return numLock ? VK_NUMPAD0 + 7 : VK_HOME;
    case SDLK_KP_8: return numLock ? VK_NUMPAD0 + 8 : VK_UP;
    case SDLK_KP_9: return numLock ? VK_NUMPAD0 + 9 : VK_PRIOR;
    case SDLK_KP_PERIOD: return numLock ? VK_DECIMAL : VK_DELETE;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
  }
  return 0;
}

UINT VirtualKeyForScancode(int scancode) {
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return (UINT)('A' + (scancode - SDL_SCANCODE_A));
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) return (UINT)('1' + (scancode - SDL_SCANCODE_1));
  if (scancode == SDL_SCANCODE_0) return '0';
  return 0;
}

int SystemCursorFor(int idc) {
  switch (idc) {
    case 0: return -1;
    case 32513: return SDL_SYSTEM_CURSOR_IBEAM;
    case 32514: return SDL_SYSTEM_CURSOR_WAIT;
    case 32515: return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case 32640: return SDL_SYSTEM_CURSOR_SIZEALL;
    case 32642: return SDL_SYSTEM_CURSOR_SIZENWSE;
    case 32643: return SDL_SYSTEM_CURSOR_SIZENESW;
    case 32644: return SDL_SYSTEM_CURSOR_SIZEWE;
    case 32645: return SDL_SYSTEM_CURSOR_SIZENS;
  }
  // The arrow, and the shapes the host has no cursor for (the up arrow, the
  // icon cursor).
  return SDL_SYSTEM_CURSOR_ARROW;
}

}  // namespace sdl

struct SdlDriver::Impl {
  std::string error;
  bool videoUp = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0, scale = 1;
  sdl::PresentPacer pacer;
  int presents = 0;
  std::string title;
  std::array<SDL_Cursor*, SDL_NUM_SYSTEM_CURSORS> cursors{};
  int cursorShape = SDL_SYSTEM_CURSOR_ARROW;
  // The virtual key each host key went down as, so that its release is the
  // same key whatever the modifiers did meanwhile.
  std::array<UINT, SDL_NUM_SCANCODES> keyDown{};
  bool lastKeyMakesChar = false;
  bool captured = false;
  uint64_t lastHostRead = 0;  // when SDL last read the host's events (us)
  // The clipboard callbacks outlive nothing: they ask this first.
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);

  void Draw();
  void HandleEvent(const SDL_Event& e);
  void Key(const SDL_KeyboardEvent& k, bool down);
  void ReleaseKeys();
  void CloseRequest();
  void FollowCapture();
};

namespace {

// Microseconds of the host's steady clock.
uint64_t NowUs() {
  static const uint64_t freq = SDL_GetPerformanceFrequency();
  uint64_t c = SDL_GetPerformanceCounter();
  return c / freq * 1000000 + c % freq * 1000000 / freq;
}

int ModifierCount(const std::array<UINT, SDL_NUM_SCANCODES>& down, UINT vk) {
  int n = 0;
  for (UINT v : down)
    if (v == vk) ++n;
  return n;
}

}  // namespace

void SdlDriver::Impl::Draw() {
  const gdi::Framebuffer& fb = gdi::Screen();
  if (texture && fb.width == width && fb.height == height) {
    SDL_UpdateTexture(texture, nullptr, fb.pixels.data(), fb.width * 4);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
  }
  ++presents;
  pacer.Presented(NowUs());
}

void SdlDriver::Impl::Key(const SDL_KeyboardEvent& k, bool down) {
  SDL_Scancode sc = k.keysym.scancode;
  if (sc < 0 || sc >= SDL_NUM_SCANCODES) return;
  if (!down) {
    UINT vk = keyDown[(size_t)sc];
    if (!vk) return;
    keyDown[(size_t)sc] = 0;
    // Both Shift keys are one VK_SHIFT: it goes up with the last of them.
    if (ModifierCount(keyDown, vk) == 0) user::InjectKey(vk, false);
    return;
  }
  UINT vk = sdl::VirtualKeyFor(k.keysym.sym, (k.keysym.mod & KMOD_NUM) != 0);
  if (!vk && (k.keysym.mod & (KMOD_CTRL | KMOD_ALT))) vk = sdl::VirtualKeyForScancode(sc);
  lastKeyMakesChar = vk && sdl::KeyMakesCharacter(vk);
  if (!vk) return;
  keyDown[(size_t)sc] = vk;
  // A held key repeats as further key-downs (the previous-state bit set).
  user::InjectKey(vk, true);
}

void SdlDriver::Impl::ReleaseKeys() {
  // The host window lost the keyboard: keys held now are never seen going
  // up, so they go up here (no Alt stays down after switching windows).
  for (auto& vk : keyDown) {
    if (!vk) continue;
    UINT v = vk;
    vk = 0;
    if (ModifierCount(keyDown, v) == 0) user::InjectKey(v, false);
  }
}

void SdlDriver::Impl::CloseRequest() { user::PostCloseRequest(); }

void SdlDriver::Impl::FollowCapture() {
  // SetCapture: the host window keeps the mouse while the program holds it,
  // so that a drag past the window's edge goes on.
  bool want = GetCapture() != 0;
  if (want != captured) {
    SDL_CaptureMouse(want ? SDL_TRUE : SDL_FALSE);
    captured = want;
  }
}

void SdlDriver::Impl::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: Key(e.key, e.type == SDL_KEYDOWN); break;
    case SDL_TEXTINPUT:
      for (char c : sdl::TypedCharacters(e.text.text, lastKeyMakesChar)) user::InjectChar((BYTE)c);
      break;
    case SDL_MOUSEMOTION: user::InjectMouseMove(e.motion.x, e.motion.y); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      int b = e.button.button == SDL_BUTTON_LEFT     ? 0
              : e.button.button == SDL_BUTTON_RIGHT  ? 1
              : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                     : -1;
      if (b >= 0) user::InjectMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN, e.button.x, e.button.y);
      break;
    }
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: CloseRequest(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: ReleaseKeys(); break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: pacer.Changed(NowUs()); break;
      }
      break;
  }
}

SdlDriver::SdlDriver() : impl_(std::make_unique<Impl>()) {
  Impl& d = *impl_;
  // The program's own signals stay its own; presenting never waits for the
  // display's refresh; pixels are zoomed as squares.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // The window's own framebuffer (shared memory on X11) rather than an
  // OpenGL texture behind it: no GL stack is loaded for a 2D picture.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // SDL talks to the session bus for input methods; nothing else here does,
  // so the bus library is shut down with SDL and leaves nothing behind.
  SDL_SetHint("SDL_SHUTDOWN_DBUS_ON_QUIT", "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    d.error = SDL_GetError();
    return;
  }
  d.videoUp = true;
  const Options& o = Ctx().options();
  const gdi::Framebuffer& fb = gdi::Screen();
  d.width = fb.width;
  d.height = fb.height;
  SDL_DisplayMode mode{};
  int dw = 0, dh = 0;
  if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
    dw = mode.w;
    dh = mode.h;
  }
  d.scale = sdl::ChooseScale(o.scale, d.width, d.height, dw, dh);
  d.title = o.programName;
  d.window = SDL_CreateWindow(d.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, d.width * d.scale,
                              d.height * d.scale, SDL_WINDOW_SHOWN);
  if (!d.window) {
    d.error = SDL_GetError();
    return;
  }
  // The software renderer: one 32-bit picture zoomed by an integer is all
  // there is to draw, it starts at once and never waits for the display.
  d.renderer = SDL_CreateRenderer(d.window, -1, SDL_RENDERER_SOFTWARE);
  if (!d.renderer) d.renderer = SDL_CreateRenderer(d.window, -1, 0);
  if (!d.renderer) {
    d.error = SDL_GetError();
    return;
  }
  // The renderer maps the window to the screen's pixels, mouse coordinates
  // included, whatever size the host gives the window.
  SDL_RenderSetLogicalSize(d.renderer, d.width, d.height);
  SDL_RenderSetIntegerScale(d.renderer, SDL_TRUE);
  d.texture = SDL_CreateTexture(d.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, d.width, d.height);
  if (!d.texture) {
    d.error = SDL_GetError();
    return;
  }
  SDL_StartTextInput();
  std::weak_ptr<bool> alive = d.alive;
  user::HostClipboard clip;
  clip.get = [alive](std::string& utf8) {
    if (alive.expired() || !SDL_HasClipboardText()) return false;
    char* t = SDL_GetClipboardText();
    if (!t) return false;
    utf8 = t;
    SDL_free(t);
    return !utf8.empty();
  };
  clip.set = [alive](const std::string& utf8) {
    if (!alive.expired()) SDL_SetClipboardText(utf8.c_str());
  };
  user::SetHostClipboard(std::move(clip));
  d.Draw();
}

SdlDriver::~SdlDriver() {
  Impl& d = *impl_;
  d.alive.reset();
  for (SDL_Cursor* c : d.cursors)
    if (c) SDL_FreeCursor(c);
  if (d.texture) SDL_DestroyTexture(d.texture);
  if (d.renderer) SDL_DestroyRenderer(d.renderer);
  if (d.window) SDL_DestroyWindow(d.window);
  if (d.videoUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

bool SdlDriver::ok() const { return impl_->texture != nullptr; }
const std::string& SdlDriver::error() const { return impl_->error; }
int SdlDriver::presents() const { return impl_->presents; }
int SdlDriver::scale() const { return impl_->scale; }
const std::string& SdlDriver::title() const { return impl_->title; }
uint32_t SdlDriver::windowId() const { return impl_->window ? SDL_GetWindowID(impl_->window) : 0; }

void SdlDriver::Present() {
  if (!ok()) return;
  if (impl_->pacer.Changed(NowUs())) impl_->Draw();
}

void SdlDriver::PumpEvents() {
  if (!ok()) return;
  Impl& d = *impl_;
  // The message loop looks here on every GetMessage and PeekMessage, which
  // a busy program calls thousands of times a second: the host's event
  // source is read at most once a millisecond, SDL's own queue every time.
  uint64_t now = NowUs();
  if (now - d.lastHostRead >= 1000) {
    d.lastHostRead = now;
    SDL_PumpEvents();
  }
  SDL_Event e;
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) d.HandleEvent(e);
  d.FollowCapture();
  if (d.pacer.Due(NowUs())) d.Draw();
}

void SdlDriver::WaitForEvents(uint32_t timeoutMs) {
  if (!ok()) return;
  Impl& d = *impl_;
  // A change waiting to be shown shortens the wait.
  int64_t delay = d.pacer.Delay(NowUs());
  if (delay >= 0) timeoutMs = (uint32_t)std::min<int64_t>(timeoutMs, (delay + 999) / 1000);
  SDL_Event e;
  if (timeoutMs == 0) return;
  if (SDL_WaitEventTimeout(&e, (int)timeoutMs)) d.HandleEvent(e);
}

void SdlDriver::SetCursorShape(int idc) {
  if (!ok()) return;
  Impl& d = *impl_;
  int shape = sdl::SystemCursorFor(idc);
  if (shape < 0) {
    SDL_ShowCursor(SDL_DISABLE);
    return;
  }
  SDL_ShowCursor(SDL_ENABLE);
  SDL_Cursor*& c = d.cursors[(size_t)shape];
  if (!c) c = SDL_CreateSystemCursor((SDL_SystemCursor)shape);
  if (c && shape != d.cursorShape) SDL_SetCursor(c);
  d.cursorShape = shape;
}

void SdlDriver::SetTitle(const std::string& utf8) {
  Impl& d = *impl_;
  d.title = utf8.empty() ? Ctx().options().programName : utf8;
  if (d.window) SDL_SetWindowTitle(d.window, d.title.c_str());
}

namespace {
bool Set(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}
}  // namespace

std::unique_ptr<Driver> OpenSdlDriver(std::string& error) {
  // Without a display SDL goes on to try the console's frame buffer and
  // input devices, which can block for a long time: no display, no window.
  if (!Set("SDL_VIDEODRIVER")) {
    if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY")) {
      error = "there is no display: DISPLAY and WAYLAND_DISPLAY are not set";
      return nullptr;
    }
    // Only an X display: SDL need not try Wayland first (and complain).
    if (!Set("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  }
  auto d = std::make_unique<SdlDriver>();
  if (d->ok()) return d;
  error = d->error();
  return nullptr;
}

}  // namespace w16
