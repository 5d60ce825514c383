// Display drivers: what shows the screen and where input comes from.
// sdl (a real window), headless (tests and automation, virtual clock) and
// console. The driver of a context is chosen from its options on first use.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace w16 {

class Driver {
 public:
  virtual ~Driver() = default;
  virtual std::string name() const = 0;
  // The framebuffer changed (gdi::Screen().generation moved).
  virtual void Present() {}
  // Host input into the layer's input queue (user/input.h).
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

// "headless", "sdl" or "console"; unknown names give the headless driver.
// When the sdl driver cannot open its window, the console driver runs
// instead (with a line on standard error), unless the options asked for
// sdl by name: then the line says why and the result is null.
std::unique_ptr<Driver> CreateDriver(const std::string& name);
// The name chosen from the options: --driver, else headless with
// --automate, else sdl when a display is available, else console.
std::string DefaultDriverName();
// The current context's driver, created on first use.
Driver& CurrentDriver();
// Replaces the current context's driver (start-up code, tests).
void InstallDriver(std::unique_ptr<Driver> driver);

}  // namespace w16
