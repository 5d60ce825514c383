/*
 * Runs window manager tests in a headless 640 by 480 context and records the messages that reach
 * windows of the class it registers. The constructor brings up the context, then a Recorder held
 * in one file-wide pointer, then the window class, since RecordingProc is a plain callback and
 * reaches the log only through that pointer. Each message is logged, offered to the hook and, if
 * the hook declines it, passed to DefWindowProc. Tests read the log back through Rec() as a list
 * or a count, or compare it with a table in ExpectSequence.
 */
#include "user_fixture.h"

#include <cstdio>
#include <string>

#include "base/context.h"

namespace usertest {

namespace {
Recorder* g_rec = nullptr;

bool Noise(UINT m) {
  switch (m) {
    case WM_SETCURSOR:
    case WM_NCHITTEST:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
    case WM_CTLCOLOR: return true;
  }
  return false;
}
}  // namespace

// Usable only while a UserTest exists: the pointer is null before and after.
Recorder& Rec() { return *g_rec; }

std::vector<UINT> Recorder::Messages(HWND h, bool skipNoise) const {
  std::vector<UINT> out;
  for (auto& l : log)
    if ((!h || l.hwnd == h) && !(skipNoise && Noise(l.msg))) out.push_back(l.msg);
  return out;
}

int Recorder::Count(HWND h, UINT msg) const {
  int n = 0;
  for (auto& l : log)
    if ((!h || l.hwnd == h) && l.msg == msg) ++n;
  return n;
}

namespace {
std::string Describe(HWND h, UINT msg, const std::optional<WPARAM>& w, const std::optional<LPARAM>& l) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "window %u message 0x%04X", (unsigned)h, msg);
  std::string out = buf;
  if (w) out += " wParam " + std::to_string(*w);
  if (l) {
    std::snprintf(buf, sizeof buf, " lParam 0x%08lX", (unsigned long)(DWORD)*l);
    out += buf;
  }
  return out;
}
}  // namespace

void ExpectSequence(const std::function<bool(const Logged&)>& filter, const std::vector<Step>& table) {
  std::vector<Logged> kept;
  for (const Logged& l : Rec().log)
    if (filter(l)) kept.push_back(l);
  std::string got, want;
  for (const Logged& l : kept) got += Describe(l.hwnd, l.msg, l.wParam, l.lParam) + "\n";
  bool same = kept.size() == table.size();
  for (size_t i = 0; i < table.size(); ++i) {
    const Step& s = table[i];
    want += Describe(s.hwnd, s.msg, s.wParam, s.lParam) + "\n";
    // A wrong length or an earlier difference ends the comparing, so kept[i] is never read past
    // its end, yet the loop still lists every expected row for the report.
    if (!same) continue;
    const Logged& l = kept[i];
    same = l.hwnd == s.hwnd && l.msg == s.msg && (!s.wParam || l.wParam == *s.wParam) &&
           (!s.lParam || l.lParam == *s.lParam);
  }
  EXPECT_TRUE(same) << "expected:\n" << want << "recorded:\n" << got;
}

LRESULT CALLBACK RecordingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (g_rec) {
    // Logged before the hook runs, so messages the hook itself sends come after the one that
    // caused them.
    g_rec->log.push_back(Logged{h, m, w, l});
    LRESULT r = 0;
    if (g_rec->hook && g_rec->hook(h, m, w, l, r)) return r;
  }
  return DefWindowProc(h, m, w, l);
}

w16::Options HeadlessOptions() {
  w16::Options o;
  o.driver = "headless";
  o.screenWidth = 640;
  o.screenHeight = 480;
  o.memoryFileSystem = true;
  return o;
}

UserTest::UserTest() : ctx_(HeadlessOptions()) {
  g_rec = new Recorder();
  RegisterRec();
}

UserTest::~UserTest() {
  // ctx_ is destroyed after this body. With the pointer cleared, a message sent during that goes
  // straight to DefWindowProc.
  delete g_rec;
  g_rec = nullptr;
}

void UserTest::RegisterRec(UINT style, const char* name) {
  WNDCLASS wc{};
  wc.style = style;
  wc.lpfnWndProc = RecordingProc;
  wc.hInstance = 0x0100;
  wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
  wc.lpszClassName = name;
  RegisterClass(&wc);
}

HWND UserTest::Top(int x, int y, int cx, int cy, DWORD style, const char* cls) {
  return CreateWindow(cls, "Top", style, x, y, cx, cy, 0, 0, 0x0100, nullptr);
}

HWND UserTest::Child(HWND parent, int id, int x, int y, int cx, int cy, DWORD style, const char* cls) {
  return CreateWindow(cls, "", style, x, y, cx, cy, parent, (HMENU)id, 0x0100, nullptr);
}

void UserTest::Pump() {
  MSG m;
  while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
}

}  // namespace usertest
