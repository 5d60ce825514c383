// What the console driver's files share: reading a dialog's controls and
// the terminal's input. Private to the driver.
#pragma once
#include <windows.h>

#include <set>
#include <string>
#include <vector>

#include "console.h"
#include "user/driver.h"

namespace w16::console_detail {

using console::DialogField;

// A control's class name in lower case.
std::string LowerClass(HWND hwnd);
// Static styles whose text is a label of their own.
bool IsTextStatic(DWORD style);
// Whether a control's text is news of the work (a progress line's field).
bool ShowsProgress(HWND hwnd);
// Every descendant window of `hwnd`.
void Descendants(HWND hwnd, std::vector<HWND>& out);
// A control's text on one line: its lines joined by a blank.
std::string OneLine(const std::string& text);
// A control's text as the screen shows it, on one line (UTF-8): a static
// text loses its "&" prefixes.
std::string ShownText(const user::WindowView& v);
// The order the eye reads controls in: top to bottom, left to right.
bool ReadingOrder(const user::WindowView& a, const user::WindowView& b);
bool IsRadio(const user::WindowView& v);
// The controls of a dialog a person can change, in the dialog's order.
std::vector<DialogField> FieldsOf(HWND dlg);
// The windows those fields are made of.
std::set<HWND> FieldWindows(const std::vector<DialogField>& fields);

struct DialogParts {
  std::vector<user::WindowView> buttons;
  std::vector<user::WindowView> texts;
  std::vector<user::WindowView> documents;
};
DialogParts PartsOf(HWND dlg, const std::set<HWND>& fieldWindows);
// Waits for input on `fd` or a close signal nobody has taken (false).
bool InputOrCloseSignal(int fd);
// What a box's Close command answers.
int BoxCloseAnswer(unsigned style);
// The program's main window.
HWND MainWindow();

}  // namespace w16::console_detail
