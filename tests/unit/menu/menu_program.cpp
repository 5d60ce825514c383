#include "menu_program.h"

#include <iomanip>

#include "gdi/display.h"
#include "host_program.h"
#include "kernel/resource_data.h"

namespace menutest {

namespace {

namespace res = w16::res;

const res::MenuItem kScriptItems[] = {
    {"&New\tF2", kNew, 0, nullptr, 0},
    {"&Open ...\tF3", kOpen, 0, nullptr, 0},
    {"&Save ...\tF4", kSave, MF_GRAYED, nullptr, 0},
    {"", 0, MF_SEPARATOR, nullptr, 0},
    {"E&xit\tAlt+F4", kExit, 0, nullptr, 0},
};
const res::MenuItem kSetupItems[] = {
    {"Directory &1 ...", kDir1, 0, nullptr, 0},
    {"&Options ...", kOptions, MF_CHECKED, nullptr, 0},
};
const res::MenuItem kHelpItems[] = {
    {"&Index\tF1", kIndex, 0, nullptr, 0},
    {"", 0, MF_SEPARATOR, nullptr, 0},
    {"&About ...", kAbout, 0, nullptr, 0},
};
// The last number in a pop-up row is the length of its item table, written by hand, so it has to
// change with the table. The order matters too: the fixture takes the pop-ups from positions 0, 1
// and 3, as position 2 is a plain command.
const res::MenuItem kBarItems[] = {
    {"&Script", 0, MF_POPUP, kScriptItems, 5},
    {"Se&tup", 0, MF_POPUP, kSetupItems, 2},
    {"&Reconcile", kReconcile, 0, nullptr, 0},
    {"&Help", 0, MF_POPUP | MF_HELP, kHelpItems, 3},
};
const res::MenuTemplate kMenus[] = {{"TestMenu", 0, kBarItems, 4}};

// Entries with FVIRTKEY match a key, the others a character. F4 appears twice and FALT alone
// separates Save from Exit. The commands of the 'N', 'a' and 'b' entries have no menu item, which
// lets a test see a command arrive without menu messages.
const res::AccelEntry kKeys[] = {
    {FVIRTKEY, VK_F2, kNew},
    {FVIRTKEY, VK_F4, kSave},
    {FVIRTKEY | FALT, VK_F4, kExit},
    {FVIRTKEY, VK_F8, kReconcile},
    {FVIRTKEY | FCONTROL | FSHIFT, 'N', kNotInMenu},
    {FVIRTKEY, VK_F1, kIndex},
    {0, 'a', kAsciiA},
    {FALT, 'b', kAltB},
};
const res::AccelTable kAccels[] = {{"TestKeys", 0, kKeys, (int)(sizeof kKeys / sizeof kKeys[0])}};

const res::Module kModule = {"TEST", nullptr, 0, nullptr, 0, kMenus, 1, kAccels, 1, nullptr, 0, nullptr, 0, nullptr, 0};

// Filled by the window procedure and emptied by Take. Being global, it outlives a test and is
// cleared in SetUp.
std::vector<Msg> g_log;
HWND g_main = 0;

bool Recorded(UINT msg) {
  switch (msg) {
    case WM_INITMENU:
    case WM_INITMENUPOPUP:
    case WM_MENUSELECT:
    case WM_COMMAND:
    case WM_SYSCOMMAND: return true;
  }
  return false;
}

LRESULT CALLBACK MainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Logged before it is handled, so a message that arrives during the handling comes after its
  // cause. The cast keeps the low 32 bits, the form the expected messages use.
  if (Recorded(msg)) g_log.push_back(Msg{msg, wParam, (DWORD)lParam});
  if (msg == kTrackPopup) {
    TrackPopupMenu((HMENU)wParam, TPM_LEFTALIGN, 50, 50, 0, hwnd, nullptr);
    return 0;
  }
  return w16test::HostWindowProc(hwnd, msg, wParam, lParam);
}

int PASCAL MenuMain(HINSTANCE inst, HINSTANCE, LPSTR, int show) {
  w16test::RegisterHostClass(inst, {.name = "MenuTest", .proc = MainProc, .menu = "TestMenu"});
  g_main = w16test::CreateHostWindow(inst,
                                     {.className = "MenuTest",
                                      .title = "Menu Test",
                                      .style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX,
                                      .x = 100,
                                      .y = 80,
                                      .width = 400,
                                      .height = 300},
                                     show);
  UpdateWindow(g_main);
  HACCEL keys = LoadAccelerators(inst, "TestKeys");
  // A message that became an accelerator command is reported as handled by returning true.
  return w16test::RunMessageLoop([keys](MSG& m) { return TranslateAccelerator(g_main, keys, &m) != 0; });
}

}  // namespace

const w16::res::Module& TestModule() { return kModule; }

std::ostream& operator<<(std::ostream& os, const Msg& m) {
  return os << "{msg 0x" << std::hex << m.msg << ", wParam 0x" << m.wParam << ", lParam 0x" << m.lParam << std::dec
            << "}";
}

// The flags go in the low word and the menu in the high word. When the selected item is a pop-up,
// the tests pass the pop-up's handle as the id.
Msg Select(UINT id, UINT flags, HMENU menu) { return Msg{WM_MENUSELECT, id, (DWORD)MAKELONG(flags, menu)}; }
Msg Closed() { return Msg{WM_MENUSELECT, 0, (DWORD)MAKELONG(0xFFFF, 0)}; }
Msg InitMenu(HMENU menu) { return Msg{WM_INITMENU, menu, 0}; }
Msg InitPopup(HMENU popup, int index, bool system) {
  return Msg{WM_INITMENUPOPUP, popup, (DWORD)MAKELONG(index, system ? 1 : 0)};
}
// The code goes in the high word: 1 for an accelerator, 0 for a menu choice.
Msg Command(UINT id, WORD code) { return Msg{WM_COMMAND, id, (DWORD)MAKELONG(0, code)}; }
Msg SysCommand(UINT cmd) { return Msg{WM_SYSCOMMAND, cmd, 0}; }
// The cast through BYTE prevents sign extension: where char is signed, 0xE9 would otherwise become
// 0xFFFFFFE9.
Msg KeyMenu(char key) { return Msg{WM_SYSCOMMAND, SC_KEYMENU, (DWORD)(BYTE)key}; }

void MenuProgramTest::SetUp() {
  g_log.clear();
  g_main = 0;
  res::RegisterModule(&kModule);
  ASSERT_TRUE(app_.Start(MenuMain));
  // Position 2 of the bar has no pop-up, so Help is taken from position 3.
  h_ = app_.Get([] {
    Handles h{};
    h.main = g_main;
    h.bar = GetMenu(g_main);
    h.script = GetSubMenu(h.bar, 0);
    h.setup = GetSubMenu(h.bar, 1);
    h.help = GetSubMenu(h.bar, 3);
    h.sys = GetSystemMenu(g_main, FALSE);
    return h;
  });
  ASSERT_NE(h_.bar, 0);
  ASSERT_NE(h_.script, 0);
  // Drops what was logged during start-up, so a test sees just the messages it causes.
  Take();
}

void MenuProgramTest::TearDown() {
  // The program is stopped first, as it uses the module's resources while it runs.
  app_.Kill();
  res::UnregisterModule(&kModule);
}

std::vector<Msg> MenuProgramTest::Take() {
  return app_.Get([] {
    std::vector<Msg> out;
    // Reading and emptying happen in the same call, so no message is lost or returned twice.
    out.swap(g_log);
    return out;
  });
}

// Takes the first run whose whole text matches. A miss fails the test with a screen dump but still
// returns a rectangle, so the caller carries on with -1 in all four edges.
RECT MenuProgramTest::TextRect(const std::string& text) {
  for (const auto& run : app_.Get([] { return w16::gdi::ScreenText(); }))
    if (run.text == text) return run.rect;
  ADD_FAILURE() << "no screen text \"" << text << "\"\n" << app_.Dump();
  return RECT{-1, -1, -1, -1};
}

POINT MenuProgramTest::TextCentre(const std::string& text) {
  RECT r = TextRect(text);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

bool MenuProgramTest::HasText(const std::string& text) {
  for (const auto& run : app_.ScreenText())
    if (run.text == text) return true;
  return false;
}

}  // namespace menutest
