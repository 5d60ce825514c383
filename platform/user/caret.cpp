// The caret: one per program, drawn by exclusive-or so that drawing it
// twice removes it, blinking on the platform clock.
#include <windows.h>

#include "user_state.h"

namespace w16::user {

namespace {

// Keeps the single caret's window, place, size and visibility in the shared user state. Draw
// inverts the pixels only when the wanted state differs from `on`, so each drawing is later undone
// by exactly one more at the same place. A hide count of 0 lets the caret show and blink;
// CreateCaret starts it at 1, so ShowCaret must follow.
constexpr UINT kBlinkTimer = 0xFE02;

void Xor(CaretState& c) {
  Window* w = Win(c.hwnd);
  if (!w) return;
  HDC hdc = GetDC(c.hwnd);
  if (!hdc) return;
  PatBlt(hdc, c.x, c.y, c.width, c.height, DSTINVERT);
  ReleaseDC(c.hwnd, hdc);
}

void Draw(bool on) {
  CaretState& c = US().painting.caret;
  if (c.on == on || !c.hwnd) return;
  Xor(c);
  c.on = on;
}

void Blink() {
  CaretState& c = US().painting.caret;
  if (c.hwnd && c.hideCount == 0) Draw(!c.on);
}

void StartBlinking() {
  CaretState& c = US().painting.caret;
  // Headless, blinking follows the clock when it moves for other reasons;
  // the clock never jumps only to blink the caret.
  AddInternalTimer(0, kBlinkTimer, c.blinkTime, Blink, false);
}

}  // namespace

void CaretHideForPaint(HWND hwnd) {
  CaretState& c = US().painting.caret;
  if (c.hwnd == hwnd && c.hwnd) Draw(false);
}

void CaretRestoreAfterPaint(HWND hwnd) {
  CaretState& c = US().painting.caret;
  // Draws again only if the program has not hidden the caret, so painting does not undo a
  // HideCaret.
  if (c.hwnd == hwnd && c.hwnd && c.hideCount == 0) Draw(true);
}

void CaretBlink() {}

void CaretWindowDestroyed(HWND hwnd) {
  CaretState& c = US().painting.caret;
  if (c.hwnd != hwnd) return;
  c.on = false;  // the window's pixels are gone with it
  c.hwnd = 0;
  RemoveInternalTimer(0, kBlinkTimer);
}

}  // namespace w16::user

using namespace w16::user;

void WINAPI CreateCaret(HWND hwnd, HBITMAP bmp, int width, int height) {
  if (!Win(hwnd)) return;
  // The old caret must be erased with its own window, place and size before these are overwritten.
  DestroyCaret();
  CaretState& c = US().painting.caret;
  c.hwnd = hwnd;
  c.bitmap = bmp;
  c.width = width > 0 ? width : GetSystemMetrics(SM_CXBORDER);
  c.height = height > 0 ? height : GetSystemMetrics(SM_CYBORDER);
  c.x = c.y = 0;
  c.hideCount = 1;
  c.on = false;
}

void WINAPI DestroyCaret(void) {
  CaretState& c = US().painting.caret;
  if (!c.hwnd) return;
  Draw(false);
  c.hwnd = 0;
  c.hideCount = 1;
  RemoveInternalTimer(0, kBlinkTimer);
}

void WINAPI ShowCaret(HWND hwnd) {
  CaretState& c = US().painting.caret;
  if (!c.hwnd || (hwnd && hwnd != c.hwnd) || c.hideCount == 0) return;
  // Hides add up: after two calls of HideCaret, only the second ShowCaret brings the caret back.
  if (--c.hideCount == 0) {
    Draw(true);
    StartBlinking();
  }
}

void WINAPI HideCaret(HWND hwnd) {
  CaretState& c = US().painting.caret;
  if (!c.hwnd || (hwnd && hwnd != c.hwnd)) return;
  if (c.hideCount++ == 0) {
    Draw(false);
    RemoveInternalTimer(0, kBlinkTimer);
  }
}

void WINAPI SetCaretPos(int x, int y) {
  CaretState& c = US().painting.caret;
  if (!c.hwnd) return;
  bool was = c.on;
  // Erased before the position changes, since inverting at the new place would leave the old image
  // on the screen.
  Draw(false);
  c.x = x;
  c.y = y;
  if (was || c.hideCount == 0) {
    // Shown at once after a move, even if the blink had it off, so the caret stays visible while
    // typing.
    Draw(true);
    if (c.hideCount == 0) StartBlinking();
  }
}

void WINAPI GetCaretPos(LPPOINT pt) {
  if (!pt) return;
  CaretState& c = US().painting.caret;
  *pt = POINT{c.x, c.y};
}

void WINAPI SetCaretBlinkTime(UINT ms) {
  CaretState& c = US().painting.caret;
  c.blinkTime = ms ? ms : 500;
  if (c.hwnd && c.hideCount == 0) StartBlinking();
}

UINT WINAPI GetCaretBlinkTime(void) { return US().painting.caret.blinkTime; }
