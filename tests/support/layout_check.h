// The layout check of a dialog: which texts of its statics and buttons the
// control's rectangle cuts, measured where the control draws its text.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace w16test {

// A window's text (up to 1 KB).
std::string WindowTextOf(HWND hwnd);

// The texts of a dialog's controls that their rectangles cut, each as
// "ID "TEXT" needs WxH in WxH".
std::vector<std::string> CutTexts(HWND dlg);

}  // namespace w16test
