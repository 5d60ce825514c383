// A program with a main window that opens the test dialogs when told, and
// the dialog templates it uses (a resource module of the tests' own).
#pragma once
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "test_support.h"
#include "w16_app.h"

namespace dlgtest {

constexpr UINT kOpenModal = WM_USER + 1;     // wParam: the template's index
constexpr UINT kOpenModeless = WM_USER + 2;  // the same, modeless

// Template indices.
enum { kTest = 0, kPanel = 1, kDirs = 2, kForm = 3 };

// Control ids of the "Test" template.
enum {
  kLabel = 100,
  kAlpha = 101,
  kBeta = 102,
  kRed = 201,
  kGreen = 202,
  kBlue = 203,
  kGroup = 204,
  kHelp = 301,
  kWrapped = 401,
  kIcon = 402,
  kDirList = 501,
  kDirStatic = 502,
  kFolderLabel = 600,
  kFolderEdit = 601,
  kFolderList = 602,
  kFolderShown = 603,
};

struct Command {
  int id;
  int code;
  bool controlMatches;  // LOWORD(lParam) was the control with that id
};

// What the program and its dialog procedure saw.
struct Program {
  HWND main = 0;
  HWND dialog = 0;   // the dialog now open (0 when none)
  int result = -99;  // DialogBox's result
  int opened = 0;
  LPARAM initParam = 0;
  HWND initFocusParam = 0;
  BOOL initResult = TRUE;
  int initFocusId = 0;  // when not 0, WM_INITDIALOG gives this control the focus itself
  std::vector<Command> commands;
  bool endOnCommands = true;                    // IDOK and IDCANCEL end the dialog with 1000 + id
  std::vector<std::pair<HWND, int>> ctlColors;  // control and type of each WM_CTLCOLOR
  HBRUSH staticBrush = 0;                       // answered for CTLCOLOR_STATIC when set
  bool endInInit = false;                       // WM_INITDIALOG ends the dialog with 77
  bool nestOnHelp = false;                      // the Help button opens "Form" over the dialog
  HWND nested = 0;
  int nestedResult = -99;
};
Program& P();
// Registers "TESTLIST", a list box stand-in (in the current context).
bool RegisterFakeList();

// Starts the program; the tests then open dialogs with Open().
class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Opens a template modally (or modeless) and returns once it is idle.
  bool Open(int index, bool modal = true, LPARAM param = 42);
  HWND Item(int id);
  int FocusId();
  UINT Style(int id);
  bool Checked(int id);
  std::vector<Command> Commands();
  void ClearCommands();
  int Result();

  w16test::App app_;
};

}  // namespace dlgtest
