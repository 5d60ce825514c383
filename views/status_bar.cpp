// The status bar in the bottom band: the help line of the menu being
// browsed, the totals of a successful run, or the date and the time.
#include <dos.h>
#include <windows.h>

#include "bitmaps.h"
#include "text_resources.h"
#include "views.h"

StatusState Status;

#define DATE_X 90
#define TIME_X 290
#define DATE_GAP 8

// Now, from the platform clock. The date is read on both sides of the time
// so that a read across midnight cannot pair a new time with the old date.
static void ReadNow(void) {
  struct dosdate_t date, again;
  struct dostime_t time;
  _dos_getdate(&date);
  _dos_gettime(&time);
  _dos_getdate(&again);
  if (again.day != date.day) {
    date = again;
    _dos_gettime(&time);
  }
  Status.minute = time.minute;
  Status.hour = time.hour;
  Status.day = date.day;
  Status.month = (short)(date.month - 1);
  Status.year = (short)(date.year - 1900);
  Status.weekday = date.dayofweek;
}

// The bar shows the clock unless a menu's help line or the totals are on.
static BOOL ShowsClock(void) {
  if (Status.menuHelp) return FALSE;
  return !(Status.showTotals && Files.resultsReady);
}

static void DrawDate(HDC hdc) {
  char text[40];
  LPSTR format = ResString(IDS_DATEFORMAT);
  LPSTR dayName = ResString(IDS_DAYNAME_BASE + Status.weekday);
  LPSTR monthName = ResString(IDS_MONTHNAME_BASE + Status.month);
  wsprintf(text, format, dayName, (int)Status.day, monthName, 1900 + Status.year);
  // The date starts at DATE_X; a date too wide for the room before the
  // time starts further left, so that the two never run into each other.
  int x = TIME_X - DATE_GAP - LOWORD(GetTextExtent(hdc, text, lstrlen(text)));
  if (x > DATE_X) x = DATE_X;
  if (x < 0) x = 0;
  TextOut(hdc, x, 0, text, lstrlen(text));
  Status.shownDay = Status.day;
}

static void DrawTime(HDC hdc) {
  char text[6];
  wsprintf(text, ResString(IDS_TIMEFORMAT), (int)(Status.hour % 24), (int)(Status.minute % 60));
  TextOut(hdc, TIME_X, 0, text, lstrlen(text));
  Status.shownMinute = Status.minute;
}

// The four totals: files, copied or updated, left alone, errors.
static void TotalCounts(int counts[4]) {
  counts[0] = Files.totals.files;
  counts[1] = Files.totals.copied;
  counts[2] = Files.totals.leftAlone + Files.totals.notDone;
  counts[3] = Files.totals.errors;
}

// While the totals are on, the bar's window text says them in words
// ("8 files, 4 copied or updated, 3 left alone, 0 errors"), for whatever
// reads windows rather than pictures (the console, scripts); otherwise it
// is empty.
static void DescribeTotals(HWND hwnd) {
  char text[100] = "";
  if (Status.showTotals && Files.resultsReady) {
    int counts[4];
    TotalCounts(counts);
    wsprintf(text, ResString(IDS_TOTALSTEXT), counts[0], counts[1], counts[2], counts[3]);
  }
  SetWindowText(hwnd, text);
}

static void DrawTotals(HDC hdc, int width) {
  static const WORD icons[4] = {BMP_TOTFILES, BMP_TOTCOPY, BMP_EXCLUDED, BMP_COPYERR};
  int counts[4];
  TotalCounts(counts);
  int x0 = width / 2 - 130;
  for (int i = 0; i < 4; i++) {
    char text[8];
    // The counts' own pictures are made on the bar's grey; those borrowed
    // from the list lose the list's background.
    if (icons[i] == BMP_EXCLUDED || icons[i] == BMP_COPYERR)
      DrawBitmapClear(hdc, x0 + 65 * i, 1, icons[i], PALE_YELLOW);
    else
      DrawBitmap(hdc, x0 + 65 * i, 1, icons[i]);
    wsprintf(text, "%d", counts[i]);
    TextOut(hdc, x0 + 65 * i + 25, 0, text, lstrlen(text));
  }
}

static void OnPaint(HWND hwnd) {
  PAINTSTRUCT ps;
  RECT client;
  HDC hdc = BeginPaint(hwnd, &ps);
  GetClientRect(hwnd, &client);
  SetBkColor(hdc, BAR_GREY);
  if (Status.menuHelp) {
    if (Status.helpEntry != -1)
      DrawText(hdc, ResString((WORD)Status.helpEntry), -1, &client, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOCLIP);
  } else if (Status.showTotals && Files.resultsReady) {
    DrawTotals(hdc, client.right);
  } else {
    DrawDate(hdc);
    DrawTime(hdc);
  }
  EndPaint(hwnd, &ps);
}

// Each second: the texts that changed are drawn again. A new date is drawn
// over a cleared strip, so that no remains of a longer old one stay.
static void OnTimer(HWND hwnd) {
  ReadNow();
  if (!ShowsClock()) return;
  if (Status.day == Status.shownDay && Status.minute == Status.shownMinute) return;
  HDC hdc = GetDC(hwnd);
  SetBkColor(hdc, BAR_GREY);
  if (Status.day != Status.shownDay) {
    RECT client, strip;
    GetClientRect(hwnd, &client);
    SetRect(&strip, 0, 0, TIME_X, client.bottom);
    FillRect(hdc, &strip, BarBrush);
    DrawDate(hdc);
  }
  if (Status.minute != Status.shownMinute) DrawTime(hdc);
  ReleaseDC(hwnd, hdc);
}

static short SystemCommandHelp(WPARAM command) {
  switch (command & 0xFFF0) {
    case SC_SIZE: return IDS_HELP_SIZE;
    case SC_MOVE: return IDS_HELP_MOVE;
    case SC_MINIMIZE: return IDS_HELP_MINIMIZE;
    case SC_CLOSE: return IDS_HELP_CLOSE;
    case SC_TASKLIST: return IDS_HELP_TASKLIST;
    default: return -1;
  }
}

static void OnMenuSelect(HWND hwnd, WPARAM command, WORD flags, WORD menu) {
  if (flags == 0xFFFF && menu == 0) {
    Status.menuHelp = 0;
  } else if (flags & MF_SYSMENU) {
    Status.menuHelp = 1;
    Status.helpEntry = SystemCommandHelp(command);
  } else if (flags & MF_POPUP) {
    return;  // the pop-up's own line comes when it opens
  } else if (flags & MF_SEPARATOR) {
    Status.menuHelp = 1;
    Status.helpEntry = -1;
  } else {
    Status.menuHelp = 1;
    Status.helpEntry = (short)(command + IDS_HELP_COMMAND_BASE);
  }
  InvalidateRect(hwnd, NULL, TRUE);
}

static void OnMenuPopup(HWND hwnd, WORD position, WORD systemMenu) {
  Status.menuHelp = 1;
  Status.helpEntry = (short)(systemMenu == 1 ? IDS_HELP_SYSMENU : IDS_HELP_POPUP_BASE + position);
  InvalidateRect(hwnd, NULL, TRUE);
}

LRESULT CALLBACK STATUSBARWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      Status = StatusState{};
      Status.helpEntry = -1;
      Status.shownDay = Status.shownMinute = -1;
      ReadNow();
      SetTimer(hwnd, STATUS_TIMER, 1000, NULL);
      return 0;
    case WM_DESTROY: KillTimer(hwnd, STATUS_TIMER); return 0;
    case WM_PAINT: OnPaint(hwnd); return 0;
    case WM_TIMER: OnTimer(hwnd); return 0;
    case WM_LBUTTONDBLCLK:
      if (Status.results) {
        Status.showTotals = !Status.showTotals;
        DescribeTotals(hwnd);
        InvalidateRect(hwnd, NULL, TRUE);
      }
      return 0;
    case SBM_RESULTS:
      Status.results = Status.showTotals = wParam ? 1 : 0;
      DescribeTotals(hwnd);
      InvalidateRect(hwnd, NULL, TRUE);
      return 0;
    case SBM_MENUSELECT: OnMenuSelect(hwnd, wParam, LOWORD(lParam), HIWORD(lParam)); return 0;
    case SBM_MENUPOPUP: OnMenuPopup(hwnd, LOWORD(lParam), HIWORD(lParam)); return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}
