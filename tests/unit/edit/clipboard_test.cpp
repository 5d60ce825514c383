// The clipboard: opening rules, ownership of the data handles, the text
// formats converted into each other, delayed rendering, the viewer chain
// and the text shared with a host clipboard.
#include <cstring>
#include <string>

#include "control_fixture.h"
#include "user/driver.h"

using namespace ctltest;

namespace {

// Makes a movable global block holding the text and its closing zero, the form the clipboard
// expects. The caller owns it until SetClipboardData accepts it.
HGLOBAL Block(const std::string& s) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, (DWORD)s.size() + 1);
  std::memcpy(GlobalLock(h), s.c_str(), s.size() + 1);
  GlobalUnlock(h);
  return h;
}

std::string Read(UINT format) {
  std::string out = "<none>";
  HANDLE h = GetClipboardData(format);
  if (const char* p = h ? (const char*)GlobalLock(h) : nullptr) {
    out = p;
    GlobalUnlock(h);
  }
  return out;
}

// Asks about the handle without touching the memory, so it can be used on a block that has been
// freed.
bool Alive(HGLOBAL h) { return GlobalFlags(h) != GMEM_INVALID_HANDLE; }

class ClipboardTest : public ControlTest {
 protected:
  HWND Other() { return Make("EDIT", 0, 0, 0, 50, 20, "", 200); }
};

// Opening again from the same window does not nest: after two opens, one close is enough to let
// the other window in.
TEST_F(ClipboardTest, OnlyOneWindowHasItOpenAndDataNeedsItOpen) {
  HWND other = Other();
  EXPECT_EQ(SetClipboardData(CF_TEXT, Block("x")), 0);  // not open
  EXPECT_FALSE(EmptyClipboard());
  EXPECT_FALSE(CloseClipboard());
  ASSERT_TRUE(OpenClipboard(parent_));
  EXPECT_EQ(GetOpenClipboardWindow(), parent_);
  EXPECT_FALSE(OpenClipboard(other));
  EXPECT_TRUE(OpenClipboard(parent_));  // the same window again
  EXPECT_TRUE(EmptyClipboard());
  // Ownership comes from emptying the clipboard, which makes the window that opened it the owner.
  EXPECT_EQ(GetClipboardOwner(), parent_);
  EXPECT_TRUE(CloseClipboard());
  EXPECT_TRUE(OpenClipboard(other));
  EXPECT_TRUE(CloseClipboard());
}

TEST_F(ClipboardTest, DataBelongsToTheClipboardUntilEmptiedOrReplaced) {
  ASSERT_TRUE(OpenClipboard(parent_));
  EmptyClipboard();
  HGLOBAL first = Block("first");
  EXPECT_EQ(SetClipboardData(CF_TEXT, first), first);
  HGLOBAL second = Block("second");
  SetClipboardData(CF_TEXT, second);
  EXPECT_FALSE(Alive(first));  // replaced: freed
  EXPECT_EQ(Read(CF_TEXT), "second");
  // Registered names ignore case, so both spellings give the same number, from C000 upwards, and
  // the name read back keeps the first spelling.
  UINT fmt = RegisterClipboardFormat("Tandrel Rows");
  EXPECT_GE(fmt, 0xC000);
  EXPECT_EQ(RegisterClipboardFormat("tandrel rows"), fmt);
  char name[32];
  EXPECT_GT(GetClipboardFormatName(fmt, name, sizeof name), 0);
  EXPECT_STREQ(name, "Tandrel Rows");
  HGLOBAL rows = Block("rows");
  SetClipboardData(fmt, rows);
  EXPECT_EQ(CountClipboardFormats(), 3);  // CF_TEXT, the rows, CF_OEMTEXT made from CF_TEXT
  // Enumeration starts with 0 and passes the last answer back in. Formats come in the order they
  // were set, with the converted one after them, and 0 marks the end.
  EXPECT_EQ(EnumClipboardFormats(0), (UINT)CF_TEXT);
  EXPECT_EQ(EnumClipboardFormats(CF_TEXT), fmt);
  EXPECT_EQ(EnumClipboardFormats(fmt), (UINT)CF_OEMTEXT);
  EXPECT_EQ(EnumClipboardFormats(CF_OEMTEXT), 0u);
  EmptyClipboard();
  EXPECT_FALSE(Alive(second));
  EXPECT_FALSE(Alive(rows));
  EXPECT_EQ(CountClipboardFormats(), 0);
  CloseClipboard();
  // This query works with the clipboard closed, unlike reading the data.
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
}

TEST_F(ClipboardTest, TextAndOemTextStandForEachOther) {
  ASSERT_TRUE(OpenClipboard(parent_));
  EmptyClipboard();
  SetClipboardData(CF_TEXT, Block("caf\xE9"));
  CloseClipboard();
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_OEMTEXT));
  ASSERT_TRUE(OpenClipboard(parent_));
  EXPECT_EQ(Read(CF_OEMTEXT), "caf\x82");  // e acute in code page 437
  EmptyClipboard();
  // The way back: 8B is i with diaeresis in code page 437 and becomes EF in 1252.
  SetClipboardData(CF_OEMTEXT, Block("na\x8Bve"));
  EXPECT_EQ(Read(CF_TEXT), "na\xEFve");
  CloseClipboard();
  UINT priority[] = {CF_BITMAP, CF_TEXT};
  // Returns the first listed format that is present. The bitmap is absent, so text wins; when the
  // clipboard has data but nothing from the list, the answer is -1.
  EXPECT_EQ(GetPriorityClipboardFormat(priority, 2), CF_TEXT);
  UINT none[] = {CF_BITMAP};
  EXPECT_EQ(GetPriorityClipboardFormat(none, 1), -1);
}

struct RenderLog {
  std::vector<UINT> asked;
  int destroyed = 0;
};
// Lets the plain window procedure reach the test's local log. It must stay set for as long as the
// owner window can receive messages.
RenderLog* g_render = nullptr;

LRESULT CALLBACK OwnerProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_RENDERFORMAT) {
    g_render->asked.push_back(w);
    // The owner does not open the clipboard here: the window asking for the data already has it
    // open.
    SetClipboardData(w, Block("rendered"));
    return 0;
  }
  if (m == WM_DESTROYCLIPBOARD) ++g_render->destroyed;
  return DefWindowProc(h, m, w, l);
}

TEST_F(ClipboardTest, DelayedRenderingAsksTheOwnerOnce) {
  RenderLog log;
  g_render = &log;
  WNDCLASS wc{};
  wc.lpfnWndProc = OwnerProc;
  wc.lpszClassName = "ClipOwner";
  RegisterClass(&wc);
  HWND owner = CreateWindow("ClipOwner", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  ASSERT_TRUE(OpenClipboard(owner));
  EmptyClipboard();
  // A handle of 0 promises the format without supplying data. It counts as available at once, and
  // the owner is asked only when someone reads it.
  SetClipboardData(CF_TEXT, 0);
  CloseClipboard();
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  ASSERT_TRUE(OpenClipboard(parent_));
  EXPECT_EQ(Read(CF_TEXT), "rendered");
  // The first read stored the rendered block, so the second finds it and the owner's log keeps a
  // single entry.
  EXPECT_EQ(Read(CF_TEXT), "rendered");
  EXPECT_EQ(log.asked, std::vector<UINT>{CF_TEXT});
  EmptyClipboard();  // the old owner is told
  EXPECT_EQ(log.destroyed, 1);
  CloseClipboard();
  // The window goes before the pointer is cleared, since OwnerProc writes through it when a
  // clipboard message arrives.
  DestroyWindow(owner);
  g_render = nullptr;
}

TEST_F(ClipboardTest, TheViewerHearsOfEveryChange) {
  int draws = 0;
  // A lambda turns into a window procedure only if it captures nothing; a static pointer can be
  // used without capture.
  static int* counter = nullptr;
  counter = &draws;
  WNDCLASS wc{};
  wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_DRAWCLIPBOARD) ++*counter;
    return DefWindowProc(h, m, w, l);
  };
  wc.lpszClassName = "ClipViewer";
  RegisterClass(&wc);
  HWND viewer = CreateWindow("ClipViewer", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  EXPECT_EQ(SetClipboardViewer(viewer), 0);
  // Joining the chain already brings one WM_DRAWCLIPBOARD, so a viewer can show the current
  // contents.
  EXPECT_EQ(draws, 1);
  OpenClipboard(parent_);
  EmptyClipboard();
  SetClipboardData(CF_TEXT, Block("v"));
  CloseClipboard();
  // Emptying and setting between one open and close count as a single change, so the count goes
  // from 1 to 2.
  EXPECT_EQ(draws, 2);
  OpenClipboard(parent_);  // opened and closed without a change
  CloseClipboard();
  EXPECT_EQ(draws, 2);
  EXPECT_TRUE(ChangeClipboardChain(viewer, 0));
  EXPECT_EQ(GetClipboardViewer(), 0);
  DestroyWindow(viewer);
}

// Two local variables play the host's clipboard, and the link's functions read and write them.
TEST_F(ClipboardTest, TextIsSharedWithTheHostInUtf8WithLineFeeds) {
  std::string host;
  bool hostHas = false;
  w16::user::HostClipboard link;
  // The return value says whether the host has text, so an empty clipboard can be told from an
  // empty string.
  link.get = [&](std::string& out) {
    out = host;
    return hostHas;
  };
  link.set = [&](const std::string& text) {
    host = text;
    hostHas = true;
  };
  w16::user::SetHostClipboard(link);

  ASSERT_TRUE(OpenClipboard(parent_));
  EmptyClipboard();
  SetClipboardData(CF_TEXT, Block("caf\xE9\r\nline 2"));
  CloseClipboard();
  // Byte E9 becomes C3 A9, and the CR LF pair becomes a single line feed.
  EXPECT_EQ(host, "caf\xC3\xA9\nline 2");

  // Text copied on the host reaches the program, converted; characters
  // code page 1252 lacks become '?'.
  host = "na\xC3\xAFve\n\xE2\x82\xAC 5 \xE4\xB8\xAD";
  ASSERT_TRUE(OpenClipboard(parent_));
  EXPECT_EQ(Read(CF_TEXT), "na\xEFve\r\n\x80 5 ?");
  // Text from the host was set by no window here, so there is no owner.
  EXPECT_EQ(GetClipboardOwner(), 0);
  CloseClipboard();

  // An edit control pastes it like any clipboard text.
  HWND e = Make("EDIT", WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL, 10, 10, 200, 80);
  host = "from host\nsecond";
  SendMessage(e, WM_PASTE, 0, 0);
  EXPECT_EQ(Text(e), "from host\r\nsecond");
  EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 2);
  // The functions hold references to this test's locals, so the link has to be removed before they
  // go out of scope.
  w16::user::SetHostClipboard({});
}

}  // namespace
