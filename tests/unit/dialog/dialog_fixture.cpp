/*
 * Runs a small windowed program for the dialog tests, with its own resource module, a substitute
 * list box class and dialog procedures that record what they receive. Open() posts a message to
 * the main window, MainProc creates the dialog with TestDlgProc, and both write handles, commands
 * and results into one shared Program object, which the fixture's getters read back through app_.
 * SetUp resets that object before it starts the program, so a test must change settings such as
 * initResult after SetUp and before Open().
 */
#include "dialog_fixture.h"

#include <cstring>

#include "host_program.h"
#include "kernel/resource_data.h"

namespace dlgtest {

namespace {

using w16::res::DialogItem;
using w16::res::DialogTemplate;

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// Item order is creation order, and so the Tab order: Alpha, Beta, Red, OK, Cancel, Help. WS_GROUP
// on Red starts the radio group and WS_GROUP on OK ends it, so moving either changes what the
// arrow keys reach. Alpha and Beta share the mnemonic "a" on purpose of the search test.
const DialogItem kTestItems[] = {
    {"STATIC", "&Name:", kLabel, kChild | SS_LEFT, 4, 4, 40, 10},
    {"BUTTON", "&Alpha", kAlpha, kChild | WS_TABSTOP | BS_AUTOCHECKBOX, 4, 16, 60, 12},
    {"BUTTON", "Bet&a", kBeta, kChild | WS_TABSTOP | BS_AUTOCHECKBOX, 4, 30, 60, 12},
    {"BUTTON", "Colour", kGroup, kChild | BS_GROUPBOX, 76, 0, 60, 48},
    {"BUTTON", "&Red", kRed, kChild | WS_GROUP | WS_TABSTOP | BS_AUTORADIOBUTTON, 80, 4, 50, 12},
    {"BUTTON", "&Green", kGreen, kChild | BS_AUTORADIOBUTTON, 80, 18, 50, 12},
    {"BUTTON", "Bl&ue", kBlue, kChild | BS_AUTORADIOBUTTON, 80, 32, 50, 12},
    {"BUTTON", "&OK", IDOK, kChild | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON, 140, 4, 40, 14},
    {"BUTTON", "Cancel", IDCANCEL, kChild | WS_TABSTOP | BS_PUSHBUTTON, 140, 22, 40, 14},
    {"BUTTON", "&Help", kHelp, kChild | WS_TABSTOP | BS_PUSHBUTTON, 140, 40, 40, 14},
    {"STATIC", "Some words to wrap over lines", kWrapped, kChild | WS_GROUP | SS_LEFT, 4, 60, 80, 40},
    {"STATIC", "#7", kIcon, kChild | SS_ICON, 100, 60, 0, 0},
};

const DialogItem kPanelItems[] = {
    {"STATIC", "Working", kLabel, kChild | SS_CENTER, 0, 0, 80, 10},
};

// The first item needs the class TESTLIST, which TestMain registers before any dialog can be
// opened.
const DialogItem kDirItems[] = {
    {"TESTLIST", "", kDirList, kChild | WS_TABSTOP, 4, 4, 80, 60},
    {"STATIC", "", kDirStatic, kChild | SS_LEFT, 4, 70, 120, 10},
    {"BUTTON", "OK", IDOK, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 100, 4, 40, 14},
};

// The label stands directly before the edit control because a label's mnemonic passes the focus to
// the control after it. TestDlgProc also opens this template as the nested dialog.
const DialogItem kFormItems[] = {
    {"STATIC", "&Folder:", kFolderLabel, kChild | SS_LEFT, 4, 6, 30, 10},
    {"EDIT", "", kFolderEdit, kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 36, 4, 90, 12},
    {"LISTBOX", "", kFolderList, kChild | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_SORT | LBS_NOTIFY, 4, 20, 80, 60},
    {"STATIC", "", kFolderShown, kChild | SS_LEFT, 4, 84, 120, 10},
    {"BUTTON", "&OK", IDOK, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 134, 4, 40, 14},
    {"BUTTON", "&Cancel", IDCANCEL, kChild | WS_TABSTOP | BS_PUSHBUTTON, 134, 22, 40, 14},
};

// The order must match kNames and the template index enum, and kModule states the number of
// entries as a literal 4.
const DialogTemplate kDialogs[] = {
    {"Test", 0, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 20, 20, 190, 110, "Test Dialog", nullptr, nullptr,
     "Helv", 8, kTestItems, (int)(sizeof kTestItems / sizeof kTestItems[0])},
    {"Panel", 0, 0x80000040L, 10, 10, 80, 10, "", nullptr, nullptr, "Helv", 8, kPanelItems, 1},
    {"Dirs", 0, WS_POPUP | WS_CAPTION | DS_MODALFRAME, 10, 10, 150, 90, "Dirs", nullptr, nullptr, "Helv", 8, kDirItems,
     3},
    {"Form", 0, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 10, 10, 180, 100, "Form", nullptr, nullptr, "Helv",
     8, kFormItems, (int)(sizeof kFormItems / sizeof kFormItems[0])},
};
// MainProc indexes this with the wParam of the open messages, so callers must pass 0 to 3.
const char* const kNames[] = {"Test", "Panel", "Dirs", "Form"};

// Icon 7: red, with a transparent column at the left.
struct IconPixels {
  uint32_t pixels[32 * 32];
  uint8_t mask[32 * 32];
  IconPixels() {
    for (int i = 0; i < 32 * 32; ++i) {
      pixels[i] = 0xFF0000;
      // A mask of 1 marks a transparent pixel. Index 64 is column 0 of row 2 and gets 1, index 65
      // is column 1 and gets 0.
      mask[i] = i % 32 == 0 ? 1 : 0;
    }
  }
};
// Defined before kIcons, which keeps pointers into its arrays.
const IconPixels kIconPixels;
const w16::res::NamedBitmap kIcons[] = {{nullptr, 7, {32, 32, kIconPixels.pixels, kIconPixels.mask}}};

const w16::res::Module kModule = {"DLGTEST", nullptr, 0, kDialogs, 4, nullptr, 0, nullptr,
                                  0,         nullptr, 0, kIcons,   1, nullptr, 0};

// Ties the registration to the lifetime of a static object, so the templates can be found before
// the first test starts.
struct ModuleRegistration {
  ModuleRegistration() { w16::res::RegisterModule(&kModule); }
  ~ModuleRegistration() { w16::res::UnregisterModule(&kModule); }
};
const ModuleRegistration registration;

// A list box stand-in that answers the messages the directory lists use.
struct FakeList {
  std::vector<std::string> items;
  int sel = -1;
};
// Holds one entry per live TESTLIST window, added at WM_NCCREATE and erased at WM_NCDESTROY.
std::vector<std::pair<HWND, FakeList>> lists;

// The pointer leads into the vector, so it holds only until a list is added or erased.
FakeList* ListOf(HWND h) {
  for (auto& [hwnd, l] : lists)
    if (hwnd == h) return &l;
  return nullptr;
}

LRESULT CALLBACK FakeListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The entry is added before the lookup, so that WM_NCCREATE itself already finds it.
  if (msg == WM_NCCREATE) lists.emplace_back(hwnd, FakeList{});
  FakeList* l = ListOf(hwnd);
  // A window can get messages before WM_NCCREATE, when it has no entry yet.
  if (!l) return DefWindowProc(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_USER + 1:  // LB_ADDSTRING
      l->items.push_back((const char*)lParam);
      return (LRESULT)l->items.size() - 1;
    case WM_USER + 5:  // LB_RESETCONTENT
      l->items.clear();
      l->sel = -1;
      return 0;
    case WM_USER + 7:  // LB_SETCURSEL
      // The cast turns a wParam of 0xFFFF into -1, which clears the selection. With three items,
      // index 2 is kept and index 3 gives -1.
      l->sel = (short)wParam < (int)l->items.size() ? (short)wParam : -1;
      return l->sel;
    case WM_USER + 9:  // LB_GETCURSEL
      return l->sel;
    case WM_USER + 10:  // LB_GETTEXT
      if ((size_t)wParam >= l->items.size()) return -1;
      std::strcpy((char*)lParam, l->items[wParam].c_str());
      return (LRESULT)l->items[wParam].size();
    case WM_USER + 11:  // LB_GETTEXTLEN
      // The length leaves out the terminating zero, so a buffer for LB_GETTEXT needs one byte
      // more.
      return (size_t)wParam < l->items.size() ? (LRESULT)l->items[wParam].size() : -1;
    case WM_USER + 12:  // LB_GETCOUNT
      return (LRESULT)l->items.size();
    case WM_NCDESTROY:
      for (auto it = lists.begin(); it != lists.end(); ++it)
        if (it->first == hwnd) {
          // From here l no longer points to this window's list and must not be used.
          lists.erase(it);
          break;
        }
      break;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

Program program;

BOOL CALLBACK NestedDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG: P().nested = hwnd; return TRUE;
    case WM_COMMAND:
      // Ends with the bare id, so a nested result of IDCANCEL cannot be confused with the outer
      // dialog's 1000 + IDCANCEL.
      if (wParam == IDOK || wParam == IDCANCEL) EndDialog(hwnd, (int)wParam);
      return TRUE;
  }
  return FALSE;
}

BOOL CALLBACK TestDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Program& p = P();
  switch (msg) {
    case WM_INITDIALOG:
      p.dialog = hwnd;
      p.initParam = lParam;
      p.initFocusParam = (HWND)wParam;
      // Pairs with an initResult of FALSE, since TRUE lets the dialog manager set the focus
      // itself.
      if (p.initFocusId) SetFocus(GetDlgItem(hwnd, p.initFocusId));
      if (p.endInInit) EndDialog(hwnd, 77);
      return p.initResult;
    case WM_COMMAND:
      // The low word of lParam is the control's handle and the high word the notification code.
      // Recording comes before EndDialog, so the closing command is in the list too.
      p.commands.push_back(Command{wParam, HIWORD(lParam), LOWORD(lParam) == GetDlgItem(hwnd, wParam)});
      if (p.endOnCommands && (wParam == IDOK || wParam == IDCANCEL)) EndDialog(hwnd, 1000 + wParam);
      if (p.nestOnHelp && wParam == kHelp) {
        // DialogBox returns only when the inner dialog has ended, so nested stays set for exactly
        // the time it is open.
        p.nestedResult = DialogBox(0, "Form", hwnd, NestedDlgProc);
        p.nested = 0;
      }
      return TRUE;
    case WM_CTLCOLOR:
      p.ctlColors.emplace_back((HWND)LOWORD(lParam), (int)HIWORD(lParam));
      if (p.staticBrush && HIWORD(lParam) == CTLCOLOR_STATIC) return (BOOL)p.staticBrush;
      return FALSE;
  }
  return FALSE;
}

LRESULT CALLBACK MainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Program& p = P();
  switch (msg) {
    case kOpenModal: {
      ++p.opened;
      // This call runs its own message loop until the dialog ends. Meanwhile p.dialog holds the
      // handle that WM_INITDIALOG stored.
      int r = DialogBoxParam(GetWindowWord(hwnd, GWW_HINSTANCE), kNames[wParam], hwnd, TestDlgProc, lParam);
      p.result = r;
      // Lets Open() return false when the dialog has already ended, as it does with endInInit.
      p.dialog = 0;
      return 0;
    }
    case kOpenModeless:
      ++p.opened;
      p.dialog = CreateDialogParam(GetWindowWord(hwnd, GWW_HINSTANCE), kNames[wParam], hwnd, TestDlgProc, lParam);
      // The templates lack WS_VISIBLE, and unlike DialogBoxParam, CreateDialogParam then leaves
      // the dialog hidden.
      if (p.dialog) ShowWindow(p.dialog, SW_SHOW);
      return 0;
  }
  return w16test::HostWindowProc(hwnd, msg, wParam, lParam);
}

int PASCAL TestMain(HINSTANCE inst, HINSTANCE, LPSTR, int show) {
  w16test::RegisterHostClass(inst, {.name = "Main", .proc = MainProc});
  RegisterFakeList();
  P().main = w16test::CreateHostWindow(
      inst, {.className = "Main", .title = "Main", .x = 0, .y = 0, .width = 640, .height = 480}, show);
  // A modeless dialog takes its keyboard first.
  return w16test::RunMessageLoop([](MSG& m) { return P().dialog && IsDialogMessage(P().dialog, &m); });
}

}  // namespace

Program& P() { return program; }

// Returns false when RegisterClass refuses the class, for instance because the name is taken.
bool RegisterFakeList() {
  WNDCLASS lc{};
  lc.lpfnWndProc = FakeListProc;
  lc.lpszClassName = "TESTLIST";
  return RegisterClass(&lc) != 0;
}

void DialogTest::SetUp() {
  program = Program{};
  lists.clear();
  ASSERT_TRUE(app_.Start(TestMain));
}

// Also runs after a failed assertion, when a dialog may still be open.
void DialogTest::TearDown() { app_.Kill(); }

bool DialogTest::Open(int index, bool modal, LPARAM param) {
  // The message is posted, not sent: a sent kOpenModal would not return until the dialog had
  // ended.
  app_.Call([=] { PostMessage(P().main, modal ? kOpenModal : kOpenModeless, (WPARAM)index, param); });
  return app_.Get([] { return P().dialog != 0 && IsWindow(P().dialog); });
}

HWND DialogTest::Item(int id) {
  return app_.Get([id] { return GetDlgItem(P().dialog, id); });
}

// Gives -1 when the focus is outside the dialog, and also when it is on the dialog window itself,
// which is not its own child.
int DialogTest::FocusId() {
  return app_.Get([] {
    HWND f = GetFocus();
    return f && IsChild(P().dialog, f) ? GetDlgCtrlID(f) : -1;
  });
}

// Keeps only the button type bits, so the result has a meaning for buttons only.
UINT DialogTest::Style(int id) {
  return app_.Get([id] { return (UINT)(GetWindowLong(GetDlgItem(P().dialog, id), GWL_STYLE) & BS_TYPEMASK); });
}

bool DialogTest::Checked(int id) {
  return app_.Get([id] { return IsDlgButtonChecked(P().dialog, id) == BST_CHECKED; });
}

std::vector<Command> DialogTest::Commands() {
  return app_.Get([] { return P().commands; });
}

void DialogTest::ClearCommands() {
  app_.Call([] { P().commands.clear(); });
}

// Stays -99 until a modal dialog has ended. Opening a modeless one does not change it.
int DialogTest::Result() {
  return app_.Get([] { return P().result; });
}

}  // namespace dlgtest
