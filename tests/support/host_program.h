// The pieces of a small host program for tests that run a WinMain of their
// own: register the main window's class, create and show the main window,
// run the message loop until WM_QUIT.
//
//   int PASCAL OwnerMain(HINSTANCE inst, HINSTANCE, LPSTR, int show) {
//     w16test::RegisterHostClass(inst, {.name = "Owner", .proc = OwnerProc});
//     g.main = w16test::CreateHostWindow(inst, {.className = "Owner", .title = "Owner"}, show);
//     return w16test::RunMessageLoop();
//   }
#pragma once
#include <windows.h>

#include <functional>

namespace w16test {

struct HostClass {
  const char* name = nullptr;
  WNDPROC proc = nullptr;
  HBRUSH background = (HBRUSH)(COLOR_WINDOW + 1);
  const char* menu = nullptr;  // menu resource name, when the class has one
};

// The main window's default handling: the program ends (WM_QUIT, code 0)
// when the window is destroyed; everything else goes to DefWindowProc.
LRESULT CALLBACK HostWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Registers the class for the program instance; the atom (0 on failure).
ATOM RegisterHostClass(HINSTANCE inst, const HostClass& c);

struct HostWindow {
  const char* className = nullptr;
  const char* title = nullptr;
  DWORD style = WS_OVERLAPPEDWINDOW;
  int x = 10;
  int y = 10;
  int width = 300;
  int height = 200;
};

// Creates the top-level window and shows it with the program's show command.
HWND CreateHostWindow(HINSTANCE inst, const HostWindow& w, int show);

// Gets and dispatches messages until WM_QUIT and returns its wParam. When
// takesFirst is given it sees each message first; a message it handles
// (true) is neither translated nor dispatched (IsDialogMessage,
// TranslateAccelerator).
int RunMessageLoop(const std::function<bool(MSG&)>& takesFirst = {});

}  // namespace w16test
