// The queue, timers on the virtual clock, the idle and stalled hooks.
#include "base/clock.h"
#include "user/idle.h"
#include "user/window_internal.h"
#include "user_fixture.h"

using namespace usertest;

namespace {

// Tests post messages or set timers, then fetch with GetMessage or PeekMessage and compare what
// comes out and when. Most windows here are hidden popups, so no paint message gets in between the
// ones a test expects. Hooks and callbacks write into variables of the running test, so a test
// that installs them also takes them out or kills its timers at the end.
class MessageTest : public UserTest {};

TEST_F(MessageTest, PostedMessagesComeInOrderWithFiltersAndNoRemove) {
  HWND a = Top(0, 0, 50, 50, WS_POPUP);
  HWND b = Top(0, 0, 50, 50, WS_POPUP);
  PostMessage(a, WM_USER + 1, 1, 0);
  PostMessage(b, WM_USER + 2, 2, 0);
  PostMessage(a, WM_USER + 3, 3, 0);
  MSG m;
  // PM_NOREMOVE leaves b's message in the queue, so it turns up again as the last of the three.
  // The range filter then takes the third message ahead of the first.
  ASSERT_TRUE(PeekMessage(&m, b, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(m.message, (UINT)WM_USER + 2);
  ASSERT_TRUE(PeekMessage(&m, 0, WM_USER + 3, WM_USER + 3, PM_REMOVE));
  EXPECT_EQ(m.wParam, 3);
  ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
  EXPECT_EQ(m.message, (UINT)WM_USER + 1);
  ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
  EXPECT_EQ(m.message, (UINT)WM_USER + 2);
  EXPECT_FALSE(PeekMessage(&m, 0, WM_USER, WM_USER + 10, PM_REMOVE));
  // 0x7777 is not the handle of a window, so the post must fail.
  EXPECT_FALSE(PostMessage(0x7777, WM_USER, 0, 0));

  PostMessage(a, WM_USER, 0, 0);
  PostQuitMessage(3);
  ASSERT_TRUE(GetMessage(&m, 0, 0, 0));  // posted messages before WM_QUIT
  // GetMessage returns zero for WM_QUIT, whose wParam carries the exit code 3.
  EXPECT_FALSE(GetMessage(&m, 0, 0, 0));
  EXPECT_EQ(m.message, (UINT)WM_QUIT);
  EXPECT_EQ(m.wParam, 3);
}

TEST_F(MessageTest, WindowTimersTickOnTheVirtualClockWhileTheProgramWaits) {
  HWND h = Top(0, 0, 50, 50, WS_POPUP);
  // The exact tick values below hold only on a virtual clock.
  ASSERT_TRUE(w16::clock::IsVirtual());
  DWORD start = GetTickCount();
  ASSERT_EQ(SetTimer(h, 7, 100, nullptr), 7);
  std::vector<DWORD> ticks;
  MSG m;
  // Nothing in the loop advances the clock: GetMessage itself moves it on to the next due timer
  // when the queue is empty.
  while (ticks.size() < 3 && GetMessage(&m, 0, 0, 0)) {
    if (m.message == WM_TIMER) {
      EXPECT_EQ(m.hwnd, h);
      EXPECT_EQ(m.wParam, 7);
      ticks.push_back(GetTickCount() - start);
    }
    DispatchMessage(&m);
  }
  EXPECT_EQ(ticks, (std::vector<DWORD>{100, 200, 300}));
  EXPECT_TRUE(KillTimer(h, 7));
  EXPECT_FALSE(KillTimer(h, 7));
}

// A timer callback has no argument for user data, so the test passes its vector through this
// pointer and must set it before the timers start.
std::vector<DWORD>* g_fired;
void CALLBACK OnTimer(HWND, UINT msg, UINT, DWORD time) {
  EXPECT_EQ(msg, (UINT)WM_TIMER);
  g_fired->push_back(time);
}

TEST_F(MessageTest, TimerCallbacksRunFromDispatchAndTheFasterTimerFiresFirst) {
  std::vector<DWORD> fired;
  g_fired = &fired;
  DWORD start = GetTickCount();
  // Without a window the system picks the id, so both ids are kept for KillTimer and must differ.
  UINT slow = SetTimer(0, 0, 250, OnTimer);
  UINT fast = SetTimer(0, 0, 100, OnTimer);
  ASSERT_NE(slow, fast);
  MSG m;
  while (fired.size() < 4 && GetMessage(&m, 0, 0, 0)) DispatchMessage(&m);
  for (DWORD& t : fired) t -= start;
  // The 100 ms timer gives 100, 200 and 300, and the 250 ms one falls between the last two.
  EXPECT_EQ(fired, (std::vector<DWORD>{100, 200, 250, 300}));
  KillTimer(0, slow);
  KillTimer(0, fast);
}

TEST_F(MessageTest, IdleHookRunsWhenNothingIsQueuedAndStalledHookEndsTheWait) {
  HWND h = Top(0, 0, 50, 50, WS_POPUP);
  int idle = 0, stalled = 0;
  // Returning true says there may be new work, so the queue is looked at again; false lets the
  // wait go on. The first call posts the message that the first GetMessage then returns.
  w16::user::SetIdleHook([&] {
    ++idle;
    if (idle == 1) {
      PostMessage(h, WM_USER, 9, 0);
      return true;
    }
    return false;
  });
  w16::user::SetStalledHook([&] { ++stalled; });
  MSG m;
  ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
  EXPECT_EQ(m.message, (UINT)WM_USER);
  EXPECT_EQ(stalled, 0);
  // Nothing left and no timer: the program would wait for ever.
  EXPECT_FALSE(GetMessage(&m, 0, 0, 0));
  EXPECT_EQ(stalled, 1);
  EXPECT_GE(idle, 2);
  // PeekMessage asks the hook but never stalls.
  EXPECT_FALSE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(stalled, 1);
  // Both hooks refer to locals of this test, so they must be cleared before it returns.
  w16::user::SetIdleHook(nullptr);
  w16::user::SetStalledHook(nullptr);
}

TEST_F(MessageTest, ModalLoopRunsUntilItsFlagIsSet) {
  HWND h = Top(0, 0, 50, 50, WS_POPUP);
  bool done = false;
  int seen = 0;
  Rec().hook = [&](HWND, UINT m, WPARAM, LPARAM, LRESULT&) {
    // The second WM_USER sets the flag. The loop has to test it before fetching again, or it would
    // also take WM_USER + 5.
    if (m == WM_USER && ++seen == 2) done = true;
    return false;
  };
  w16::user::PushModal(h);
  EXPECT_EQ(w16::user::TopModal(), h);
  PostMessage(h, WM_USER, 0, 0);
  PostMessage(h, WM_USER, 0, 0);
  PostMessage(h, WM_USER + 5, 0, 0);
  EXPECT_TRUE(w16::user::RunModalLoop(h, done));
  w16::user::PopModal();
  EXPECT_EQ(w16::user::TopModal(), 0);
  MSG m;
  ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));  // left for the outer loop
  EXPECT_EQ(m.message, (UINT)WM_USER + 5);
}

}  // namespace
