/*
 * Gallery: a small Windows 3.1 program that shows what the platform draws.
 *
 * The main window paints a line in the system font and one in "Helv" 8,
 * a few shapes, a bitmap from the resources and a focus rectangle; below
 * them a long list scrolled with the window's scroll bar; a clock in the
 * corner ticks on a one-second timer. The keys 1 to 6 show the six kinds of
 * message box, and the answer is shown in the window.
 *
 * The menu bar (with its accelerators) opens a dialog holding every
 * control and a directory list, whose results the window shows; the Help
 * menu opens GALLERY.HLP beside the program; File, Program Manager Group
 * holds a DDE conversation with Program Manager that lists its groups and
 * adds one for the gallery.
 */
#include <dde.h>
#include <windows.h>

#include <dos.h>
#include <stdio.h>
#include <string.h>

#include "dialogs.h"
#include "gallery.h"

static HINSTANCE hInst;
static HBITMAP hbmPicture;
static HFONT hfontHelv;
static int nTopItem;      /* first list row shown */
static int cyRow;         /* height of one list row */
static int nRowsShown;    /* rows that fit in the list area */
static RECT rcList;       /* the list area, client coordinates */
static RECT rcClock;      /* the clock, client coordinates */
static char szAnswer[64]; /* the last message box answer */
static BOOL fClock;       /* the clock runs (File, Clock) */
static CHOICES choices;   /* what the controls dialog was left with */
static BOOL fChosen;      /* ... once it has been ended with OK */
static char szFile[128];  /* the file chosen in the directory dialog */
static char szHelpFile[128];
static UINT idsProgman; /* the Program Manager line of the window */

/* The Program Manager conversation: the server's window while it lasts and
   what the next acknowledgement answers. */
static HWND hwndServer;
static int nDdeStep;
static char szGroups[256];
#define DDE_IDLE 0
#define DDE_INITIATE 1
#define DDE_REQUEST 2
#define DDE_EXECUTE 3

#define STATUS_TOP 110
#define LIST_TOP 220

static void LoadText(UINT id, char* buf, int cb) {
  if (!LoadString(hInst, id, buf, cb)) buf[0] = '\0';
}

static void PaintFonts(HDC hdc) {
  char buf[128];
  HFONT hfontOld;

  SetBkMode(hdc, TRANSPARENT);
  LoadText(IDS_SYSTEMFONT, buf, sizeof buf);
  hfontOld = (HFONT)SelectObject(hdc, GetStockObject(SYSTEM_FONT));
  TextOut(hdc, 10, 8, buf, lstrlen(buf));
  SelectObject(hdc, hfontHelv);
  LoadText(IDS_HELVFONT, buf, sizeof buf);
  TextOut(hdc, 10, 28, buf, lstrlen(buf));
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
  TextOut(hdc, 10, STATUS_TOP, buf, lstrlen(buf));
  LoadText(IDS_HINT, buf, sizeof buf);
  TextOut(hdc, 10, STATUS_TOP + 18, buf, lstrlen(buf));
}

static const char* SizeName(int id) {
  return id == IDC_SMALL ? "small" : id == IDC_MEDIUM ? "medium" : id == IDC_LARGE ? "large" : "none";
}

/* What the dialogs and Program Manager gave, one line each. */
static void PaintChoices(HDC hdc) {
  char fmt[96], buf[192];
  int y = STATUS_TOP + 36;

  if (fChosen) {
    LoadText(IDS_CHOSEN1, fmt, sizeof fmt);
    wsprintf(buf, fmt, (LPSTR)choices.szName, (LPSTR)choices.szUpper, choices.cchPassword, choices.nNoteLines);
    TextOut(hdc, 10, y, buf, lstrlen(buf));
    LoadText(IDS_CHOSEN2, fmt, sizeof fmt);
    wsprintf(buf, fmt, (LPSTR)choices.szItem, (LPSTR)(choices.fCheck ? "on" : "off"),
             (LPSTR)(choices.fAutoCheck ? "on" : "off"), choices.n3State, (LPSTR)SizeName(choices.idSize),
             (LPSTR)(choices.idFrame == IDC_ROSEWOOD ? "rosewood" : "gilt"), choices.nScroll);
    TextOut(hdc, 10, y + 18, buf, lstrlen(buf));
  } else {
    LoadText(IDS_NOCHOICE, buf, sizeof buf);
    TextOut(hdc, 10, y, buf, lstrlen(buf));
  }
  if (szFile[0]) {
    LoadText(IDS_FILE, fmt, sizeof fmt);
    wsprintf(buf, fmt, (LPSTR)szFile);
  } else {
    LoadText(IDS_NOFILE, buf, sizeof buf);
  }
  TextOut(hdc, 10, y + 36, buf, lstrlen(buf));
  LoadText(idsProgman, buf, sizeof buf);
  TextOut(hdc, 10, y + 54, buf, lstrlen(buf));
}

static void PaintClock(HDC hdc) {
  struct dostime_t t;
  char buf[16];

  if (fClock) {
    _dos_gettime(&t);
    wsprintf(buf, "%02d:%02d:%02d", t.hour, t.minute, t.second);
  } else {
    buf[0] = '\0';
  }
  SetBkMode(hdc, OPAQUE);
  SetBkColor(hdc, RGB(255, 255, 255));
  DrawText(hdc, buf, -1, &rcClock, DT_RIGHT | DT_SINGLELINE);
}

static void PaintList(HDC hdc) {
  char fmt[64], buf[64];
  int i, y;

  LoadText(IDS_ITEM, fmt, sizeof fmt);
  IntersectClipRect(hdc, rcList.left, rcList.top, rcList.right, rcList.bottom);
  SetBkMode(hdc, TRANSPARENT);
  for (i = nTopItem, y = rcList.top; i < GALLERY_ITEMS && y < rcList.bottom; i++, y += cyRow) {
    wsprintf(buf, fmt, i + 1, GALLERY_ITEMS);
    TextOut(hdc, rcList.left + 4, y, buf, lstrlen(buf));
  }
}

static void ScrollList(HWND hwnd, int nNewTop) {
  int nMax = GALLERY_ITEMS - nRowsShown;
  int dy;

  if (nMax < 0) nMax = 0;
  if (nNewTop < 0) nNewTop = 0;
  if (nNewTop > nMax) nNewTop = nMax;
  dy = nNewTop - nTopItem;
  if (dy == 0) return;
  nTopItem = nNewTop;
  ScrollWindow(hwnd, 0, -dy * cyRow, &rcList, &rcList);
  SetScrollPos(hwnd, SB_VERT, nTopItem, TRUE);
  UpdateWindow(hwnd);
}

static void ShowBox(HWND hwnd, int n) {
  static const UINT styles[6] = {
      MB_OK | MB_ICONASTERISK,           MB_OKCANCEL | MB_ICONQUESTION,
      MB_ABORTRETRYIGNORE | MB_ICONHAND, MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2,
      MB_YESNO | MB_ICONEXCLAMATION,     MB_RETRYCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2,
  };
  static const char* names[8] = {"?", "OK", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No"};
  char text[256], caption[32];
  int id;

  LoadText(IDS_BOX1 + n, text, sizeof text);
  LoadText(IDS_APPNAME, caption, sizeof caption);
  id = MessageBox(hwnd, text, caption, styles[n]);
  lstrcpy(szAnswer, id >= 1 && id <= 7 ? names[id] : names[0]);
  InvalidateRect(hwnd, NULL, TRUE);
}

static void ShowText(HWND hwnd, UINT ids) {
  char text[256], caption[32];
  LoadText(ids, text, sizeof text);
  LoadText(IDS_APPNAME, caption, sizeof caption);
  MessageBox(hwnd, text, caption, MB_OK | MB_ICONASTERISK);
}

/* Puts an argument of a Program Manager command into szOut, in double
   quotes (with quotes doubled) when it holds a character that would
   otherwise end the argument or the command. */
static void QuoteArg(LPCSTR lpsz, char* szOut, int cbOut) {
  int n = 0;
  BOOL fQuote = strpbrk(lpsz, ",()[]\"") != NULL;
  if (fQuote && n < cbOut - 1) szOut[n++] = '"';
  for (; *lpsz && n < cbOut - 3; lpsz++) {
    if (*lpsz == '"' && fQuote) szOut[n++] = '"';
    szOut[n++] = *lpsz;
  }
  if (fQuote) szOut[n++] = '"';
  szOut[n] = '\0';
}

static void EndConversation(HWND hwnd) {
  if (hwndServer) PostMessage(hwndServer, WM_DDE_TERMINATE, (WPARAM)hwnd, 0L);
  hwndServer = 0;
  nDdeStep = DDE_IDLE;
}

/* File, Program Manager Group: finds Program Manager and asks for its
   group list; the rest follows on its answers in DdeMessage. */
static void StartConversation(HWND hwnd) {
  ATOM aApp, aTopic, aItem;

  if (nDdeStep != DDE_IDLE) return;
  aApp = GlobalAddAtom("PROGMAN");
  aTopic = GlobalAddAtom("PROGMAN");
  nDdeStep = DDE_INITIATE;
  hwndServer = 0;
  SendMessage(HWND_BROADCAST, WM_DDE_INITIATE, (WPARAM)hwnd, MAKELONG(aApp, aTopic));
  GlobalDeleteAtom(aApp);
  GlobalDeleteAtom(aTopic);
  if (!hwndServer) {
    nDdeStep = DDE_IDLE;
    idsProgman = IDS_PMNOANSWER;
    InvalidateRect(hwnd, NULL, TRUE);
    UpdateWindow(hwnd);
    ShowText(hwnd, IDS_PMNOANSWER);
    return;
  }
  aItem = GlobalAddAtom("PROGMAN");
  nDdeStep = DDE_REQUEST;
  if (!PostMessage(hwndServer, WM_DDE_REQUEST, (WPARAM)hwnd, MAKELONG(CF_TEXT, aItem))) {
    GlobalDeleteAtom(aItem);
    EndConversation(hwnd);
  }
}

/* Keeps the group list (one name a line) as "Main, Accessories, ...". */
static void TakeGroups(LPCSTR lpsz) {
  int n = 0;
  for (; *lpsz && n < (int)sizeof szGroups - 3; lpsz++) {
    if (*lpsz == '\r') continue;
    if (*lpsz == '\n') {
      if (lpsz[1]) {
        szGroups[n++] = ',';
        szGroups[n++] = ' ';
      }
      continue;
    }
    szGroups[n++] = *lpsz;
  }
  szGroups[n] = '\0';
}

/* Sends the commands that make the Gallery group with an item that starts
   this program. */
static void SendCommands(HWND hwnd) {
  char szExe[128], szArg[160], szCmd[256];
  HGLOBAL hCommands;
  LPSTR lp;

  GetModuleFileName(hInst, szExe, sizeof szExe);
  QuoteArg(szExe, szArg, sizeof szArg);
  wsprintf(szCmd, "[CreateGroup(Gallery)][AddItem(%s,Gallery)]", (LPSTR)szArg);
  hCommands = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, lstrlen(szCmd) + 1);
  if (!hCommands || !(lp = (LPSTR)GlobalLock(hCommands))) {
    if (hCommands) GlobalFree(hCommands);
    EndConversation(hwnd);
    return;
  }
  lstrcpy(lp, szCmd);
  GlobalUnlock(hCommands);
  nDdeStep = DDE_EXECUTE;
  if (!PostMessage(hwndServer, WM_DDE_EXECUTE, (WPARAM)hwnd, MAKELONG(0, hCommands))) {
    GlobalFree(hCommands);
    EndConversation(hwnd);
  }
}

/* The server's side of the conversation. */
static void DdeMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  char fmt[160], text[400];
  HGLOBAL hData;
  DDEDATA FAR* lpData;
  BOOL fRelease, fAckReq;

  switch (msg) {
    case WM_DDE_ACK:
      if (nDdeStep == DDE_INITIATE) {
        /* The first server to answer is kept; any other is let go. */
        if (!hwndServer)
          hwndServer = (HWND)wParam;
        else
          PostMessage((HWND)wParam, WM_DDE_TERMINATE, (WPARAM)hwnd, 0L);
        GlobalDeleteAtom(LOWORD(lParam));
        GlobalDeleteAtom(HIWORD(lParam));
      } else if ((HWND)wParam != hwndServer) {
        return;
      } else if (nDdeStep == DDE_REQUEST) {
        /* No group list: the item atom comes back. */
        GlobalDeleteAtom(HIWORD(lParam));
        EndConversation(hwnd);
        idsProgman = IDS_PMFAILED;
        InvalidateRect(hwnd, NULL, TRUE);
      } else if (nDdeStep == DDE_EXECUTE) {
        GlobalFree((HGLOBAL)HIWORD(lParam));
        EndConversation(hwnd);
        if (LOWORD(lParam) & DDE_FACK) {
          idsProgman = IDS_PMDONE;
          InvalidateRect(hwnd, NULL, TRUE);
          UpdateWindow(hwnd);
          LoadText(IDS_PMREPORT, fmt, sizeof fmt);
          wsprintf(text, fmt, (LPSTR)szGroups);
          LoadText(IDS_APPNAME, fmt, sizeof fmt);
          MessageBox(hwnd, text, fmt, MB_OK | MB_ICONASTERISK);
        } else {
          idsProgman = IDS_PMFAILED;
          InvalidateRect(hwnd, NULL, TRUE);
          UpdateWindow(hwnd);
          ShowText(hwnd, IDS_PMBUSY);
        }
      }
      break;

    case WM_DDE_DATA:
      hData = (HGLOBAL)LOWORD(lParam);
      if ((HWND)wParam != hwndServer || nDdeStep != DDE_REQUEST) {
        GlobalDeleteAtom(HIWORD(lParam));
        break;
      }
      lpData = (DDEDATA FAR*)GlobalLock(hData);
      szGroups[0] = '\0';
      fRelease = fAckReq = FALSE;
      if (lpData) {
        fRelease = lpData->fRelease;
        fAckReq = lpData->fAckReq;
        if (lpData->cfFormat == CF_TEXT) TakeGroups((LPCSTR)lpData + DDE_VALUE_OFFSET);
        GlobalUnlock(hData);
      }
      if (fRelease) GlobalFree(hData);
      if (fAckReq)
        PostMessage(hwndServer, WM_DDE_ACK, (WPARAM)hwnd, MAKELONG(DDE_FACK, HIWORD(lParam)));
      else
        GlobalDeleteAtom(HIWORD(lParam));
      SendCommands(hwnd);
      break;

    case WM_DDE_TERMINATE:
      /* The server ends it, or answers our own end. */
      if ((HWND)wParam == hwndServer) {
        PostMessage(hwndServer, WM_DDE_TERMINATE, (WPARAM)hwnd, 0L);
        hwndServer = 0;
        nDdeStep = DDE_IDLE;
      }
      break;
  }
}

/* The chosen command of the menu, an accelerator or a key. */
static void OnCommand(HWND hwnd, UINT id) {
  HMENU hmenu;

  switch (id) {
    case IDM_BOX1:
    case IDM_BOX2:
    case IDM_BOX3:
    case IDM_BOX4:
    case IDM_BOX5:
    case IDM_BOX6: ShowBox(hwnd, id - IDM_BOX1); break;
    case IDM_CONTROLS:
      if (GalleryDialog(hwnd, hInst, IDM_CONTROLS, &choices, NULL, 0) == IDOK) {
        fChosen = TRUE;
        InvalidateRect(hwnd, NULL, TRUE);
      }
      break;
    case IDM_DIRLIST:
      if (GalleryDialog(hwnd, hInst, IDM_DIRLIST, NULL, szFile, sizeof szFile) == IDOK)
        InvalidateRect(hwnd, NULL, TRUE);
      break;
    case IDM_PROGMAN: StartConversation(hwnd); break;
    case IDM_CLOCK:
      fClock = !fClock;
      hmenu = GetMenu(hwnd);
      CheckMenuItem(hmenu, IDM_CLOCK, MF_BYCOMMAND | (fClock ? MF_CHECKED : MF_UNCHECKED));
      if (fClock)
        SetTimer(hwnd, GALLERY_TIMER, 1000, NULL);
      else
        KillTimer(hwnd, GALLERY_TIMER);
      InvalidateRect(hwnd, &rcClock, TRUE);
      break;
    case IDM_HELPINDEX: WinHelp(hwnd, szHelpFile, HELP_INDEX, 0L); break;
    case IDM_HELPTOPIC: WinHelp(hwnd, szHelpFile, HELP_CONTEXT, HELPID_USING); break;
    case IDM_HELPONHELP: WinHelp(hwnd, szHelpFile, HELP_HELPONHELP, 0L); break;
    case IDM_ABOUT: ShowText(hwnd, IDS_ABOUT); break;
    case IDM_EXIT: DestroyWindow(hwnd); break;
  }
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
  nRowsShown = (cy - LIST_TOP) / cyRow;
  if (nRowsShown < 1) nRowsShown = 1;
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
      hfontHelv = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "Helv");
      if (fClock) SetTimer(hwnd, GALLERY_TIMER, 1000, NULL);
      return 0;

    case WM_SIZE: OnSize(hwnd, LOWORD(lParam), HIWORD(lParam)); return 0;

    case WM_PAINT:
      hdc = BeginPaint(hwnd, &ps);
      PaintFonts(hdc);
      PaintShapes(hdc);
      PaintPicture(hdc);
      PaintFocus(hdc);
      PaintStatus(hdc);
      PaintChoices(hdc);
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
        case VK_UP: SendMessage(hwnd, WM_VSCROLL, SB_LINEUP, 0L); break;
        case VK_DOWN: SendMessage(hwnd, WM_VSCROLL, SB_LINEDOWN, 0L); break;
        case VK_PRIOR: SendMessage(hwnd, WM_VSCROLL, SB_PAGEUP, 0L); break;
        case VK_NEXT: SendMessage(hwnd, WM_VSCROLL, SB_PAGEDOWN, 0L); break;
        case VK_HOME: SendMessage(hwnd, WM_VSCROLL, SB_TOP, 0L); break;
        case VK_END: SendMessage(hwnd, WM_VSCROLL, SB_BOTTOM, 0L); break;
      }
      return 0;

    case WM_CHAR:
      if (wParam >= '1' && wParam <= '6')
        OnCommand(hwnd, IDM_BOX1 + (wParam - '1'));
      else if (wParam == '7')
        OnCommand(hwnd, IDM_CONTROLS);
      else if (wParam == '8')
        OnCommand(hwnd, IDM_DIRLIST);
      return 0;

    case WM_COMMAND: OnCommand(hwnd, wParam); return 0;

    case WM_DDE_ACK:
    case WM_DDE_DATA:
    case WM_DDE_TERMINATE: DdeMessage(hwnd, msg, wParam, lParam); return 0;

    case WM_DESTROY:
      EndConversation(hwnd);
      WinHelp(hwnd, szHelpFile, HELP_QUIT, 0L);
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
  HACCEL hAccel;
  char szName[32];
  char* p;

  (void)lpszCmdLine;
  hInst = hInstance;
  hbmPicture = 0;
  hfontHelv = 0;
  nTopItem = 0;
  szAnswer[0] = '\0';
  szFile[0] = '\0';
  fClock = TRUE;
  fChosen = FALSE;
  idsProgman = IDS_PMNONE;
  hwndServer = 0;
  nDdeStep = DDE_IDLE;
  LoadText(IDS_APPNAME, szName, sizeof szName);

  /* The help file lives beside the program. */
  GetModuleFileName(hInstance, szHelpFile, sizeof szHelpFile);
  p = strrchr(szHelpFile, '\\');
  p = p ? p + 1 : szHelpFile;
  *p = '\0';
  LoadText(IDS_HELPFILE, szName, sizeof szName);
  if (lstrlen(szHelpFile) + lstrlen(szName) < (int)sizeof szHelpFile) lstrcat(szHelpFile, szName);
  LoadText(IDS_APPNAME, szName, sizeof szName);

  /* Each run of the program has its own classes: register them even when
     another copy runs (hPrevInstance), which cannot share them here. */
  (void)hPrevInstance;
  {
    memset(&wc, 0, sizeof wc);
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = GalleryWndProc;
    wc.hInstance = hInstance;
    wc.hIcon = LoadIcon(hInstance, "GalleryIcon");
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    wc.lpszMenuName = "GalleryMenu";
    wc.lpszClassName = "Gallery";
    if (!RegisterClass(&wc)) return 1;
  }

  hwnd = CreateWindow("Gallery", szName, WS_OVERLAPPEDWINDOW | WS_VSCROLL, 40, 30, 560, 440, 0, 0, hInstance, NULL);
  if (!hwnd) return 1;
  hAccel = LoadAccelerators(hInstance, "GalleryAccel");
  ShowWindow(hwnd, nCmdShow);
  UpdateWindow(hwnd);

  while (GetMessage(&msg, 0, 0, 0)) {
    if (!TranslateAccelerator(hwnd, hAccel, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  return (int)msg.wParam;
}
