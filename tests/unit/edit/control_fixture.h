// A headless context with a parent window that records the notifications
// (WM_COMMAND) and colour requests (WM_CTLCOLOR) of the controls it holds,
// and input helpers that go through the real input queue. Shared by the
// edit and list-box tests (header only).
#pragma once
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "test_support.h"
#include "user/input.h"
#include "win16/clipboard.h"
#include "win16/edit.h"
#include "win16/listbox.h"

namespace ctltest {

struct Note {
  WORD id;
  HWND ctl;
  WORD code;
};

struct ParentLog {
  std::vector<Note> notes;
  std::vector<std::pair<HWND, WORD>> ctlColors;  // control, CTLCOLOR_ type
  std::vector<std::string> textAtChange;         // the control's text at each EN_CHANGE
};

// Returns a reference so that the fixture can set and clear the pointer. It is null outside a
// fixture's life, and ParentProc then records nothing.
inline ParentLog*& Log() {
  static ParentLog* log = nullptr;
  return log;
}

inline LRESULT CALLBACK ParentProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (ParentLog* log = Log()) {
    if (m == WM_COMMAND) {
      // In the 16-bit packing wParam is the control id, and lParam holds the control in its low
      // word and the notification code in its high word.
      log->notes.push_back(Note{w, (HWND)LOWORD(l), HIWORD(l)});
      if (HIWORD(l) == EN_CHANGE) {
        char buf[256] = "";
        // Read while the notification is being handled, which shows that the control had its new
        // text before telling the parent. Text beyond 255 characters is cut.
        GetWindowText((HWND)LOWORD(l), buf, sizeof buf);
        log->textAtChange.push_back(buf);
      }
    }
    if (m == WM_CTLCOLOR) log->ctlColors.emplace_back((HWND)LOWORD(l), HIWORD(l));
  }
  return DefWindowProc(h, m, w, l);
}

inline w16::Options Headless() {
  w16::Options o;
  o.driver = "headless";
  o.screenWidth = 640;
  o.screenHeight = 480;
  o.memoryFileSystem = true;
  return o;
}

class ControlTest : public ::testing::Test {
 protected:
  ControlTest() : ctx_(Headless()) {
    // Set before the parent window exists, so that its procedure has a log from its first message.
    Log() = &log_;
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ParentProc;
    wc.hInstance = 0x0100;
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszClassName = "CtlParent";
    RegisterClass(&wc);
    parent_ = CreateWindow("CtlParent", "Parent", WS_POPUP | WS_VISIBLE, 0, 0, 500, 400, 0, 0, 0x0100, nullptr);
    SetActiveWindow(parent_);
    Pump();
  }
  // Members go in reverse order, so log_ dies before ctx_. Clearing the pointer keeps messages
  // sent during the teardown from writing into a dead log.
  ~ControlTest() override { Log() = nullptr; }

  HWND Make(const char* cls, DWORD style, int x, int y, int cx, int cy, const char* text = "", int id = 100) {
    HWND h = CreateWindow(cls, text, WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, parent_, (HMENU)id, 0x0100, nullptr);
    Pump();
    return h;
  }

  void Pump() {
    MSG m;
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
  }

  // A key press; mods: 'S' Shift, 'C' Ctrl, 'A' Alt, in any combination.
  void Key(UINT vk, const std::string& mods = "") {
    std::vector<UINT> held;
    // Any letter other than S or C counts as Alt.
    for (char c : mods) held.push_back(c == 'S' ? VK_SHIFT : c == 'C' ? VK_CONTROL : VK_MENU);
    for (UINT k : held) w16::user::InjectKey(k, true);
    w16::user::InjectKey(vk, true);
    w16::user::InjectKey(vk, false);
    // Modifiers go up in the reverse of the order they went down, after the key itself.
    for (auto it = held.rbegin(); it != held.rend(); ++it) w16::user::InjectKey(*it, false);
    Pump();
  }
  void Type(const std::string& s) {
    // The cast keeps characters such as E9 from turning negative on the way.
    for (char c : s) w16::user::InjectChar((BYTE)c);
    Pump();
  }
  POINT ToScreen(HWND h, int x, int y) {
    POINT p{x, y};
    ClientToScreen(h, &p);
    return p;
  }
  void Press(HWND h, int x, int y, bool down) {
    POINT p = ToScreen(h, x, y);
    // The pointer moves first, so the button event happens where the pointer already is.
    w16::user::InjectMouseMove(p.x, p.y);
    w16::user::InjectMouseButton(0, down, p.x, p.y);
    Pump();
  }
  void Click(HWND h, int x, int y) {
    Press(h, x, y, true);
    Press(h, x, y, false);
  }
  void MoveTo(HWND h, int x, int y) {
    POINT p = ToScreen(h, x, y);
    w16::user::InjectMouseMove(p.x, p.y);
    Pump();
  }

  std::string Text(HWND h) {
    int n = GetWindowTextLength(h);
    // One place more than the length for the null that GetWindowText writes; it is cut off again
    // below.
    std::string s((size_t)n + 1, '\0');
    GetWindowText(h, s.data(), n + 1);
    s.resize((size_t)n);
    return s;
  }
  std::vector<WORD> Codes(HWND ctl) const {
    std::vector<WORD> out;
    for (const Note& n : log_.notes)
      if (n.ctl == ctl) out.push_back(n.code);
    return out;
  }
  int CountCode(HWND ctl, WORD code) const {
    int k = 0;
    // Each comparison adds 0 or 1, so the sum is the number of matches.
    for (const Note& n : log_.notes) k += n.ctl == ctl && n.code == code;
    return k;
  }

  // Declared first so that it is built before and destroyed after the log and the window handle.
  w16test::TestContext ctx_;
  ParentLog log_;
  HWND parent_ = 0;
};

}  // namespace ctltest
