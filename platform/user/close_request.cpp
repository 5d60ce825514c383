#include "user/close_request.h"

#include <signal.h>

#include <windows.h>

#include "dos/work_files.h"
#include "user_state.h"
#include "window_internal.h"

namespace w16::user {

namespace {

// Signals received and delivered; set from the handler, read by the
// program's thread.
volatile sig_atomic_t received = 0;
volatile sig_atomic_t delivered = 0;

extern "C" void OnCloseSignal(int sig) {
  if (received) {
    // The second: the process ends as the signal's default action ends it,
    // without the files the program was still writing.
    dos::RemoveWorkFilesNow();
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, nullptr);
    raise(sig);
    return;
  }
  received = 1;
}

}  // namespace

void PostCloseRequest() {
  HWND target = TopModal();
  if (!target) {
    HWND a = GetActiveWindow();
    while (a && (GetWindowLong(a, GWL_STYLE) & WS_CHILD)) a = GetParent(a);
    target = a;
  }
  if (!target)
    for (HWND h : TopLevelWindows())
      if (IsWindowVisible(h)) {
        target = h;
        break;
      }
  if (target) PostMessage(target, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void CatchCloseSignals() {
  // Calls the signal interrupts go on; what waits for a person (the
  // console's prompt) waits for these signals as well.
  struct sigaction sa {};
  sa.sa_handler = OnCloseSignal;
  sa.sa_flags = SA_RESTART;
  sigemptyset(&sa.sa_mask);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &sa, nullptr);
}

bool TakeCloseSignal() {
  if (received == delivered) return false;
  delivered = received;
  return true;
}

void DeliverCloseSignal() {
  if (TakeCloseSignal()) PostCloseRequest();
}

}  // namespace w16::user
