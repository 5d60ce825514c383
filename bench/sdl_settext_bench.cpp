// SetWindowText on a static control 10,000 times in a tight loop that pumps
// the messages between the calls, shown in a real window by the sdl driver
// (run under an X server: bench/sdl_settext.sh starts Xvfb), against the
// same loop on the headless driver, which presents nothing. Prints the time
// per call of both, their ratio, and the presentations the sdl driver made,
// which must stay at most 60 a second: the exit status is 1 when they do
// not.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/context.h"
#include "drivers/headless.h"
#include "drivers/sdl.h"
#include "startup/run.h"

namespace {

constexpr int kCalls = 10000;

struct Result {
  double seconds = 0;
  int presents = 0;
  bool ok = false;
};

void Pump() {
  MSG m;
  while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
}

Result Run(const char* driver, const std::string& prefix) {
  w16::Options o;
  o.prefix = prefix;
  o.driver = driver;
  o.memoryFileSystem = true;
  o.scale = 1;
  o.programName = "SETTEXT";
  w16::InstallModules();
  w16::Context ctx(o);
  Result r;
  w16::Driver& d = w16::CurrentDriver();
  if (d.name() != driver) return r;  // no window could be opened
  WNDCLASS wc{};
  wc.lpfnWndProc = DefWindowProc;
  wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
  wc.lpszClassName = "SetTextMain";
  RegisterClass(&wc);
  HWND main = CreateWindow("SetTextMain", "SetWindowText", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 400, 120, 0, 0, 0,
                           nullptr);
  HWND label = CreateWindow("STATIC", "", WS_CHILD | WS_VISIBLE | SS_LEFT, 10, 10, 300, 20, main, (HMENU)1, 0, nullptr);
  if (!main || !label) return r;
  Pump();
  auto presents = [&d]() {
    if (auto* s = dynamic_cast<w16::SdlDriver*>(&d)) return s->presents();
    if (auto* h = dynamic_cast<w16::HeadlessDriver*>(&d)) return h->presents();
    return 0;
  };
  int before = presents();
  char text[32];
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kCalls; ++i) {
    wsprintf(text, "Copying file %d", i + 1);
    SetWindowText(label, text);
    Pump();
  }
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  r.presents = presents() - before;
  r.ok = true;
  DestroyWindow(main);
  return r;
}

}  // namespace

int main() {
  char tmpl[] = "/tmp/w16bench.XXXXXX";
  const char* dir = mkdtemp(tmpl);
  if (!dir) return 1;
  Result sdl = Run("sdl", dir);
  Result headless = Run("headless", dir);
  std::string rm = std::string("rm -rf '") + dir + "'";
  if (std::system(rm.c_str()) != 0) std::fprintf(stderr, "cannot remove %s\n", dir);
  if (!sdl.ok || !headless.ok) {
    std::fprintf(stderr, "sdl_settext: no window (is DISPLAY set?)\n");
    return 1;
  }
  double sdlUs = sdl.seconds * 1e6 / kCalls, headlessUs = headless.seconds * 1e6 / kCalls;
  double rate = sdl.presents / sdl.seconds;
  // Presentations are a sixtieth of a second apart at the least; the first
  // may come at once.
  int allowed = 1 + (int)(sdl.seconds * 60);
  std::printf("%d SetWindowText calls on a static control, messages pumped between them\n", kCalls);
  std::printf(
      "  sdl driver (Xvfb):  %8.2f us per call, %d presentations in %.3f s (%.1f a second, at most %d allowed)\n",
      sdlUs, sdl.presents, sdl.seconds, rate, allowed);
  std::printf("  headless driver:    %8.2f us per call\n", headlessUs);
  std::printf("  ratio sdl/headless: %8.2f\n", headlessUs > 0 ? sdlUs / headlessUs : 0.0);
  if (sdl.presents > allowed) {
    std::printf("  FAIL: more than 60 presentations a second\n");
    return 1;
  }
  return 0;
}
