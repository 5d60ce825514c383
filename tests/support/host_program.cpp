/*
 * Carries a test program from class registration to exit: HostWindowProc posts the WM_QUIT that
 * ends RunMessageLoop, so a class with another procedure has to post it itself.
 */
#include "host_program.h"

namespace w16test {

LRESULT CALLBACK HostWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

ATOM RegisterHostClass(HINSTANCE inst, const HostClass& c) {
  WNDCLASS wc{};
  wc.lpfnWndProc = c.proc;
  wc.hInstance = inst;
  wc.hbrBackground = c.background;
  wc.lpszMenuName = c.menu;
  wc.lpszClassName = c.name;
  return RegisterClass(&wc);
}

HWND CreateHostWindow(HINSTANCE inst, const HostWindow& w, int show) {
  HWND hwnd = CreateWindow(w.className, w.title, w.style, w.x, w.y, w.width, w.height, 0, 0, inst, nullptr);
  ShowWindow(hwnd, show);
  return hwnd;
}

int RunMessageLoop(const std::function<bool(MSG&)>& takesFirst) {
  MSG m{};
  // GetMessage returns 0 once it has fetched WM_QUIT, so after the loop m still holds that
  // message, with the PostQuitMessage code in wParam.
  while (GetMessage(&m, 0, 0, 0)) {
    if (takesFirst && takesFirst(m)) continue;
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  return (int)m.wParam;
}

}  // namespace w16test
