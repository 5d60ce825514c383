/*
 * Finds cut dialog texts by walking the direct children and measuring each one's text with
 * DrawText in the control's own font. The layout functions from user/dialog_internal.h supply the
 * rectangle and format, so the measurement follows the control's layout; classes other than BUTTON
 * and STATIC are passed over.
 */
#include "layout_check.h"

#include "user/dialog_internal.h"

namespace w16test {

std::string WindowTextOf(HWND hwnd) {
  char buf[1024] = "";
  GetWindowText(hwnd, buf, sizeof buf);
  return buf;
}

std::vector<std::string> CutTexts(HWND dlg) {
  std::vector<std::string> cut;
  for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    std::string text = WindowTextOf(c);
    if (text.empty()) continue;
    char cls[32] = "";
    GetClassName(c, cls, sizeof cls);
    HDC hdc = GetDC(c);
    HFONT font = (HFONT)SendMessage(c, WM_GETFONT, 0, 0);
    // A null WM_GETFONT reply means the control uses the system font; measuring in another font
    // would give wrong sizes.
    HGDIOBJ old = SelectObject(hdc, font ? (HGDIOBJ)font : GetStockObject(SYSTEM_FONT));
    RECT area;
    UINT format = 0;
    bool hasText = lstrcmpi(cls, "BUTTON") == 0   ? w16::user::ButtonLabelLayout(c, hdc, area, format)
                   : lstrcmpi(cls, "STATIC") == 0 ? w16::user::StaticTextLayout(c, area, format)
                                                  : false;
    if (hasText) {
      // Measured as drawn: wrapped at the area's width where the control
      // wraps; alignment does not change the size.
      RECT need = area;
      DrawText(hdc, text.c_str(), -1, &need, (format & ~(DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM)) | DT_CALCRECT);
      int needW = need.right - need.left, needH = need.bottom - need.top;
      int haveW = area.right - area.left, haveH = area.bottom - area.top;
      // An exact fit passes: a text needing 60x13 in 60x13 is not cut, one needing 61x13 is
      // reported.
      if (needW > haveW || needH > haveH)
        cut.push_back(std::to_string(GetDlgCtrlID(c)) + " \"" + text + "\" needs " + std::to_string(needW) + "x" +
                      std::to_string(needH) + " in " + std::to_string(haveW) + "x" + std::to_string(haveH));
    }
    SelectObject(hdc, old);
    ReleaseDC(c, hdc);
  }
  return cut;
}

}  // namespace w16test
