/*
 * Gallery: a small Windows 3.1 program that shows what the platform draws.
 *
 * The main window paints a line in the system font and one in "Helv" 8,
 * a few shapes, a bitmap from the resources and a focus rectangle; below
 * them a long list scrolled with the window's scroll bar; a clock in the
 * corner ticks on a one-second timer. The keys 1 to 6 show the six kinds of
 * message box, and the answer is shown in the window.
 */
#include <windows.h>
#include "win16/msgbox.h"

#include <dos.h>
#include <stdio.h>
#include <string.h>

#include "gallery.h"

// One window procedure drives the program through the file-level state below. A size message
// derives the row height, the list and clock rectangles and the scroll range; painting and
// scrolling then read them, so they depend on a size message having come first. A paint message
// runs the painters in a fixed order on one device context, because some leave its background mode
// or clipping changed for those that follow. Keys are turned into scroll messages, while digits
// and commands lead to the same message box routine, whose answer is kept for the next paint.
static HINSTANCE hInst;
static HBITMAP hbmPicture;
static HFONT hfontHelv;
static int nTopItem;      /* first list row shown */
static int cyRow;         /* height of one list row */
static int nRowsShown;    /* rows that fit in the list area */
static RECT rcList;       /* the list area, client coordinates */
static RECT rcClock;      /* the clock, client coordinates */
static char szAnswer[64]; /* the last message box answer */

#define LIST_TOP 150

// A string that cannot be loaded leaves buf empty, so callers can pass it on to lstrlen or
// wsprintf without a check.
static void LoadText(UINT id, char* buf, int cb) {
  if (!LoadString(hInst, id, buf, cb)) buf[0] = '\0';
}

static void PaintFonts(HDC hdc) {
  char buf[128];
  HFONT hfontOld;

  // The transparent mode stays set in the device context; PaintFocus and PaintStatus draw their
  // text with it.
  SetBkMode(hdc, TRANSPARENT);
  LoadText(IDS_SYSTEMFONT, buf, sizeof buf);
  hfontOld = (HFONT)SelectObject(hdc, GetStockObject(SYSTEM_FONT));
  TextOut(hdc, 10, 8, buf, lstrlen(buf));
  SelectObject(hdc, hfontHelv);
  LoadText(IDS_HELVFONT, buf, sizeof buf);
  TextOut(hdc, 10, 28, buf, lstrlen(buf));
  // The later painters draw in the font put back here, and the list rows must use it because
  // OnSize measures their height in a context's default font.
  SelectObject(hdc, hfontOld);
}

static void PaintShapes(HDC hdc) {
  HPEN hpen, hpenOld;
  HBRUSH hbr, hbrOld;

  hpen = CreatePen(PS_SOLID, 2, RGB(0, 0, 128));
  hbr = CreateSolidBrush(RGB(255, 255, 0));
  hpenOld = (HPEN)SelectObject(hdc, hpen);
  hbrOld = (HBRUSH)SelectObject(hdc, hbr);
  Rectangle(hdc, 10, 50, 60, 100);
  Ellipse(hdc, 70, 50, 130, 100);
  RoundRect(hdc, 140, 50, 200, 100, 16, 16);
  SelectObject(hdc, GetStockObject(BLACK_PEN));
  MoveTo(hdc, 210, 50);
  LineTo(hdc, 260, 100);
  MoveTo(hdc, 260, 50);
  LineTo(hdc, 210, 100);
  // An object must not be deleted while it is selected, so the old pen and brush go back in before
  // the DeleteObject calls.
  SelectObject(hdc, hpenOld);
  SelectObject(hdc, hbrOld);
  DeleteObject(hpen);
  DeleteObject(hbr);
}

static void PaintPicture(HDC hdc) {
  HDC hdcMem;
  HBITMAP hbmOld;
  BITMAP bm;

  if (!hbmPicture) return;
  GetObject(hbmPicture, sizeof bm, &bm);
  hdcMem = CreateCompatibleDC(hdc);
  hbmOld = (HBITMAP)SelectObject(hdcMem, hbmPicture);
  BitBlt(hdc, 270, 50, bm.bmWidth, bm.bmHeight, hdcMem, 0, 0, SRCCOPY);
  // A bitmap can be selected into only one memory context at a time; taking it out here lets the
  // next paint select it again.
  SelectObject(hdcMem, hbmOld);
  DeleteDC(hdcMem);
}

static void PaintFocus(HDC hdc) {
  char buf[32];
  RECT rc;

  LoadText(IDS_FOCUS, buf, sizeof buf);
  SetRect(&rc, 330, 60, 400, 84);
  DrawText(hdc, buf, -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  DrawFocusRect(hdc, &rc);
}

static void PaintStatus(HDC hdc) {
  char fmt[64], buf[128];

  if (szAnswer[0]) {
    LoadText(IDS_ANSWER, fmt, sizeof fmt);
    wsprintf(buf, fmt, (LPSTR)szAnswer);
  } else {
    LoadText(IDS_NOANSWER, buf, sizeof buf);
  }
  TextOut(hdc, 10, 110, buf, lstrlen(buf));
  LoadText(IDS_HINT, buf, sizeof buf);
  TextOut(hdc, 10, 128, buf, lstrlen(buf));
}

static void PaintClock(HDC hdc) {
  struct dostime_t t;
  char buf[16];

  _dos_gettime(&t);
  wsprintf(buf, "%02d:%02d:%02d", t.hour, t.minute, t.second);
  // The timer repaints the clock without erasing it first. Opaque text on white, the colour of the
  // class brush, covers the previous digits.
  SetBkMode(hdc, OPAQUE);
  SetBkColor(hdc, RGB(255, 255, 255));
  DrawText(hdc, buf, -1, &rcClock, DT_RIGHT | DT_SINGLELINE);
}

static void PaintList(HDC hdc) {
  char fmt[64], buf[64];
  int i, y;

  LoadText(IDS_ITEM, fmt, sizeof fmt);
  // The clipping cuts off a partly visible last row at the list's edge. It stays in force for the
  // context, which is why PaintWindow's sequence ends with the list.
  IntersectClipRect(hdc, rcList.left, rcList.top, rcList.right, rcList.bottom);
  SetBkMode(hdc, TRANSPARENT);
  for (i = nTopItem, y = rcList.top; i < GALLERY_ITEMS && y < rcList.bottom; i++, y += cyRow) {
    wsprintf(buf, fmt, i + 1, GALLERY_ITEMS);
    TextOut(hdc, rcList.left + 4, y, buf, lstrlen(buf));
  }
}

// Clamps the wanted top row, so callers may pass targets beyond either end. With 15 rows shown the
// limit is 85: a page down from 80 asks for 95, gets 85, and the picture moves up 5 rows.
static void ScrollList(HWND hwnd, int nNewTop) {
  int nMax = GALLERY_ITEMS - nRowsShown;
  int dy;

  if (nMax < 0) nMax = 0;
  if (nNewTop < 0) nNewTop = 0;
  if (nNewTop > nMax) nNewTop = nMax;
  dy = nNewTop - nTopItem;
  if (dy == 0) return;
  // The new top row is stored before scrolling because the repaint of the uncovered strip, forced
  // by UpdateWindow, reads it.
  nTopItem = nNewTop;
  ScrollWindow(hwnd, 0, -dy * cyRow, &rcList, &rcList);
  SetScrollPos(hwnd, SB_VERT, nTopItem, TRUE);
  UpdateWindow(hwnd);
}

// n must be 0 to 5, since it indexes styles and is added to IDS_BOX1; both callers test the range.
// Key '3' gives n = 2 and text 13.
static void ShowBox(HWND hwnd, int n) {
  static const UINT styles[6] = {
      MB_OK | MB_ICONASTERISK,
      MB_OKCANCEL | MB_ICONQUESTION,
      MB_ABORTRETRYIGNORE | MB_ICONHAND,
      MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2,
      MB_YESNO | MB_ICONEXCLAMATION,
      MB_RETRYCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2,
  };
  static const char* names[8] = {"?", "OK", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No"};
  char text[256], caption[32];
  int id;

  LoadText(IDS_BOX1 + n, text, sizeof text);
  LoadText(IDS_APPNAME, caption, sizeof caption);
  id = MessageBox(hwnd, text, caption, styles[n]);
  // The button ids run from IDOK (1) to IDNO (7) and index names directly; another result, such as
  // 0 when no box could be shown, becomes "?".
  lstrcpy(szAnswer, id >= 1 && id <= 7 ? names[id] : names[0]);
  InvalidateRect(hwnd, NULL, TRUE);
}

static void OnSize(HWND hwnd, int cx, int cy) {
  TEXTMETRIC tm;
  HDC hdc;

  hdc = GetDC(hwnd);
  GetTextMetrics(hdc, &tm);
  ReleaseDC(hwnd, hdc);
  cyRow = tm.tmHeight + tm.tmExternalLeading;
  SetRect(&rcList, 0, LIST_TOP, cx, cy);
  SetRect(&rcClock, cx - 100, 8, cx - 10, 8 + tm.tmHeight);
  // Only whole rows count: a client height of 390 with 16-pixel rows gives 240 / 16 = 15. A window
  // shorter than LIST_TOP would give a negative count, so the minimum of 1 keeps paging moving.
  nRowsShown = (cy - LIST_TOP) / cyRow;
  if (nRowsShown < 1) nRowsShown = 1;
  // The range is set without redrawing because SetScrollPos below redraws the bar once with both
  // values.
  SetScrollRange(hwnd, SB_VERT, 0, GALLERY_ITEMS - nRowsShown, FALSE);
  if (nTopItem > GALLERY_ITEMS - nRowsShown) nTopItem = GALLERY_ITEMS - nRowsShown;
  SetScrollPos(hwnd, SB_VERT, nTopItem, TRUE);
}

LRESULT CALLBACK GalleryWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  PAINTSTRUCT ps;
  HDC hdc;

  switch (msg) {
    case WM_CREATE:
      hbmPicture = LoadBitmap(hInst, "Picture");
      // A negative height asks for character height rather than cell height; 8 points at 96 dots
      // per inch are 8 * 96 / 72, about 11 pixels.
      hfontHelv = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "Helv");
      SetTimer(hwnd, GALLERY_TIMER, 1000, NULL);
      return 0;

    case WM_SIZE:
      OnSize(hwnd, LOWORD(lParam), HIWORD(lParam));
      return 0;

    case WM_PAINT:
      hdc = BeginPaint(hwnd, &ps);
      PaintFonts(hdc);
      PaintShapes(hdc);
      PaintPicture(hdc);
      PaintFocus(hdc);
      PaintStatus(hdc);
      PaintClock(hdc);
      PaintList(hdc);
      EndPaint(hwnd, &ps);
      return 0;

    case WM_TIMER:
      hdc = GetDC(hwnd);
      PaintClock(hdc);
      ReleaseDC(hwnd, hdc);
      return 0;

    case WM_VSCROLL:
      switch (wParam) {
        case SB_LINEUP: ScrollList(hwnd, nTopItem - 1); break;
        case SB_LINEDOWN: ScrollList(hwnd, nTopItem + 1); break;
        case SB_PAGEUP: ScrollList(hwnd, nTopItem - nRowsShown); break;
        case SB_PAGEDOWN: ScrollList(hwnd, nTopItem + nRowsShown); break;
        case SB_TOP: ScrollList(hwnd, 0); break;
        case SB_BOTTOM: ScrollList(hwnd, GALLERY_ITEMS); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: ScrollList(hwnd, (int)LOWORD(lParam)); break;
      }
      return 0;

    case WM_KEYDOWN:
      switch (wParam) {
        // Going through WM_VSCROLL gives the keys the same steps and limits as the scroll bar.
        case VK_UP: SendMessage(hwnd, WM_VSCROLL, SB_LINEUP, 0L); break;
        case VK_DOWN: SendMessage(hwnd, WM_VSCROLL, SB_LINEDOWN, 0L); break;
        case VK_PRIOR: SendMessage(hwnd, WM_VSCROLL, SB_PAGEUP, 0L); break;
        case VK_NEXT: SendMessage(hwnd, WM_VSCROLL, SB_PAGEDOWN, 0L); break;
        case VK_HOME: SendMessage(hwnd, WM_VSCROLL, SB_TOP, 0L); break;
        case VK_END: SendMessage(hwnd, WM_VSCROLL, SB_BOTTOM, 0L); break;
      }
      return 0;

    case WM_CHAR:
      if (wParam >= '1' && wParam <= '6') ShowBox(hwnd, wParam - '1');
      return 0;

    case WM_COMMAND:
      if (wParam >= IDM_BOX1 && wParam <= IDM_BOX6)
        ShowBox(hwnd, wParam - IDM_BOX1);
      else if (wParam == IDM_EXIT)
        DestroyWindow(hwnd);
      return 0;

    case WM_DESTROY:
      KillTimer(hwnd, GALLERY_TIMER);
      if (hbmPicture) DeleteObject(hbmPicture);
      if (hfontHelv) DeleteObject(hfontHelv);
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpszCmdLine, int nCmdShow) {
  WNDCLASS wc;
  HWND hwnd;
  MSG msg;
  char szName[32];

  (void)lpszCmdLine;
  // hInst has to be set before LoadText is called and before CreateWindow, whose WM_CREATE loads
  // the bitmap with it.
  hInst = hInstance;
  hbmPicture = 0;
  hfontHelv = 0;
  nTopItem = 0;
  szAnswer[0] = '\0';
  LoadText(IDS_APPNAME, szName, sizeof szName);

  /* Each run of the program has its own classes: register them even when
     another copy runs (hPrevInstance), which cannot share them here. */
  (void)hPrevInstance;
  {
    memset(&wc, 0, sizeof wc);
    // These styles invalidate the whole window on a change of size, so OnSize can move the clock
    // and list without invalidating anything itself.
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = GalleryWndProc;
    wc.hInstance = hInstance;
    wc.hIcon = LoadIcon(hInstance, "GalleryIcon");
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = "Gallery";
    if (!RegisterClass(&wc)) return 1;
  }

  hwnd = CreateWindow("Gallery", szName, WS_OVERLAPPEDWINDOW | WS_VSCROLL, 40, 30, 520, 400, 0, 0,
                      hInstance, NULL);
  if (!hwnd) return 1;
  ShowWindow(hwnd, nCmdShow);
  UpdateWindow(hwnd);

  // GetMessage returns 0 for WM_QUIT, which WM_DESTROY posts; its wParam is the exit status.
  while (GetMessage(&msg, 0, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return (int)msg.wParam;
}
