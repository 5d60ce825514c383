// The progress panel that the COPY step shows on the backdrop: a raised
// light-grey box with its caption above it, and a bar that fills from the
// left with the percentage written across it.
#include "setlark.h"
#include "setlark_ids.h"
#include "text_resources.h"

static void FrameWith(HDC hdc, int left, int top, int right, int bottom, int stockBrush) {
  RECT rc = {left, top, right, bottom};
  FrameRect(hdc, &rc, (HBRUSH)GetStockObject(stockBrush));
}

void DrawProgressPanel(HDC hdc, const RECT FAR* rect) {
  int l = rect->left, t = rect->top, r = rect->right, b = rect->bottom;
  // Black outside, then white on the top and left and grey on the right and
  // bottom, so that the panel looks raised.
  FrameWith(hdc, l, t, r, b, BLACK_BRUSH);
  FrameWith(hdc, l + 1, t + 1, r - 1, b - 1, GRAY_BRUSH);
  FrameWith(hdc, l + 1, t + 1, r - 2, b - 2, WHITE_BRUSH);
  RECT inside = {l + 2, t + 2, r - 2, b - 2};
  FillRect(hdc, &inside, (HBRUSH)GetStockObject(LTGRAY_BRUSH));

  // The caption, centred in a band 50 pixels above the panel and 200 wider.
  RECT band = {l + 2 - 100, t + 2 - 50, r - 2 + 100, b - 2 - 50};
  SetBkMode(hdc, OPAQUE);
  SetBkColor(hdc, RGB(255, 255, 255));
  SetTextColor(hdc, RGB(0, 0, 0));
  LPSTR caption = ResString(IDS_COPYING);
  DrawText(hdc, caption, -1, &band, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
}

void DrawProgressBar(HDC hdc, const RECT FAR* rect, WORD percentage) {
  int l = rect->left, t = rect->top, r = rect->right, b = rect->bottom;
  RECT text = {l + 4, t + 4, r - 4, b - 4};
  // The fill edge. Information files whose sizes are too small give
  // percentages above 100: the bar is then full, and never painted past
  // the panel.
  long edge = l + ((long)(r - l) * percentage) / 100;
  int f = edge > r ? r : (int)edge;
  char szPercent[8];
  wsprintf(szPercent, "%u%%", (UINT)percentage);

  // The empty part: black on light grey.
  HRGN clip = CreateRectRgn(f + 1, t, r, b);
  SelectClipRgn(hdc, clip);
  SetBkMode(hdc, OPAQUE);
  SetBkColor(hdc, RGB(192, 192, 192));
  SetTextColor(hdc, RGB(0, 0, 0));
  DrawText(hdc, szPercent, -1, &text, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  SelectClipRgn(hdc, 0);
  DeleteObject(clip);

  // The filled part: white on the fill colour.
  clip = CreateRectRgn(l, t, f, b);
  SelectClipRgn(hdc, clip);
  RECT fill = {l, t, f, b};
  FillRect(hdc, &fill, FillBrush);
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, RGB(255, 255, 255));
  DrawText(hdc, szPercent, -1, &text, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  SelectClipRgn(hdc, 0);
  DeleteObject(clip);
}

void EraseProgressPanel(HWND window, const RECT FAR* rect) {
  HDC hdc = GetDC(window);
  HBRUSH white = (HBRUSH)GetStockObject(WHITE_BRUSH);
  RECT panel = *rect;
  FillRect(hdc, &panel, white);
  RECT withCaption = {rect->left, rect->top - 50, rect->right, rect->bottom + 50};
  FillRect(hdc, &withCaption, white);
  ReleaseDC(window, hdc);
}
