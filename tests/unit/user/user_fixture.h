// A headless platform context with a recording window class for the window
// manager's tests.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <optional>
#include <vector>

#include "test_support.h"

namespace usertest {

struct Logged {
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};

// What the recording window procedure saw, and an optional hook that may
// answer a message itself (returning true and setting the result).
struct Recorder {
  std::vector<Logged> log;
  std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)> hook;
  std::vector<UINT> Messages(HWND h = 0, bool skipNoise = true) const;
  int Count(HWND h, UINT msg) const;
  void Clear() { log.clear(); }
};
Recorder& Rec();

// One row of an expected message sequence: the window and the message, and
// wParam and lParam where the row gives them.
struct Step {
  HWND hwnd;
  UINT msg;
  std::optional<WPARAM> wParam = std::nullopt;
  std::optional<LPARAM> lParam = std::nullopt;
};
// Checks that the recorded messages that `filter` keeps are, in order, the
// rows of `table`.
void ExpectSequence(const std::function<bool(const Logged&)>& filter, const std::vector<Step>& table);

LRESULT CALLBACK RecordingProc(HWND, UINT, WPARAM, LPARAM);

class UserTest : public ::testing::Test {
 protected:
  UserTest();
  ~UserTest() override;
  // Registers "Rec" (CS_DBLCLKS as asked) with a white background.
  void RegisterRec(UINT style = 0, const char* name = "Rec");
  HWND Top(int x, int y, int cx, int cy, DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE, const char* cls = "Rec");
  HWND Child(HWND parent, int id, int x, int y, int cx, int cy, DWORD style = WS_CHILD | WS_VISIBLE,
             const char* cls = "Rec");
  // Reads and dispatches every message there is (idle hook off).
  void Pump();
  w16test::TestContext ctx_;
};

w16::Options HeadlessOptions();

}  // namespace usertest
