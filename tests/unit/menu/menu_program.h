// A small program with a menu bar, accelerators and a system menu, run by
// the in-process test API, that records the menu messages its main window
// receives.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>

#include <ostream>
#include <vector>

#include "kernel/resource_data.h"
#include "w16_app.h"

namespace menutest {

enum : UINT {
  kNew = 101,
  kOpen = 102,
  kSave = 103,
  kExit = 106,
  kDir1 = 107,
  kOptions = 111,
  kReconcile = 112,
  kIndex = 118,
  kAbout = 120,
  kNotInMenu = 130,
  kAsciiA = 131,
  kAltB = 132,
};

// Posted to the main window with a pop-up menu in wParam: the window
// tracks it with TrackPopupMenu at (50, 50).
constexpr UINT kTrackPopup = WM_USER + 1;

// The resources: menu "TestMenu" and accelerators "TestKeys".
const w16::res::Module& TestModule();

// One recorded message; lParam is kept as the 32 bits Windows 3.1 packs.
struct Msg {
  UINT msg;
  WPARAM wParam;
  DWORD lParam;
  bool operator==(const Msg& o) const { return msg == o.msg && wParam == o.wParam && lParam == o.lParam; }
};
std::ostream& operator<<(std::ostream& os, const Msg& m);

Msg Select(UINT id, UINT flags, HMENU menu);
Msg Closed();
Msg InitMenu(HMENU menu);
Msg InitPopup(HMENU popup, int index, bool system);
Msg Command(UINT id, WORD code = 0);
Msg SysCommand(UINT cmd);
// DefWindowProc's own request for the menu: Alt, F10 (0) or Alt+letter.
Msg KeyMenu(char key);

struct Handles {
  HWND main;
  HMENU bar, script, setup, help, sys;
};

class MenuProgramTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The messages recorded since the last call, and forgets them.
  std::vector<Msg> Take();
  // The screen-text run that reads `text`: its rectangle, its centre.
  RECT TextRect(const std::string& text);
  POINT TextCentre(const std::string& text);
  bool HasText(const std::string& text);
  Handles h_{};
  w16test::App app_;
};

}  // namespace menutest
