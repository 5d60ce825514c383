// The dump: a readable picture of the screen for automation and tests.
//
// First the window tree, one line per window, top-level windows in z-order
// (top first) and children indented by two blanks under their parent:
//
//   CLASS "TEXT" id=N x,y WxH [hidden] [disabled] [focus] [active] [checked] [items: "A" "B"]
//
// x,y is the window's top-left corner in screen coordinates (the numbers the
// `click` command takes), W and H its outer size. Then a line "screen text:"
// and every text run on the screen, one per line, `y x "TEXT"`, sorted by y,
// then x. Texts are written in UTF-8; a double quote or backslash in a text is
// written \" or \\, a carriage return \r, a line feed \n and a tab \t, so
// every entry stays on one line.
#pragma once
#include <string>
#include <vector>

#include "win16/types.h"

namespace w16::dump {

struct Window {
  std::string className;  // ANSI
  std::string text;       // ANSI
  int id = 0;
  int x = 0, y = 0, width = 0, height = 0;
  bool hidden = false, disabled = false, focus = false, active = false, checked = false;
  bool isListBox = false;
  std::vector<std::string> items;  // list box items (ANSI)
  std::vector<Window> children;    // in z-order, top first
};

struct TextRun {
  int x = 0, y = 0;
  std::string text;  // ANSI
};

// Quotes an ANSI text as the dump writes it.
std::string Quote(const std::string& ansi);
std::string Format(const std::vector<Window>& topLevel, std::vector<TextRun> runs);

// What one window shows, read through its messages (ANSI).
std::string TextOf(HWND hwnd);
std::string ClassOf(HWND hwnd);
bool IsListBox(HWND hwnd);                      // class LISTBOX
std::vector<std::string> ListItems(HWND list);  // LB_GETCOUNT, LB_GETTEXT
bool IsCheckable(HWND hwnd);                    // a BUTTON with a check box or radio button style
bool IsChecked(HWND hwnd);                      // BM_GETCHECK non-zero

// Collects the windows and screen text of the current context.
std::vector<Window> CollectWindows();
std::vector<TextRun> CollectScreenText();
// Format(CollectWindows(), CollectScreenText()).
std::string DumpScreen();

}  // namespace w16::dump
