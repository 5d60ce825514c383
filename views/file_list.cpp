// The file list: one row per file of the table after a successful run,
// with its name, a status icon and a status text, a dotted selection and
// one vertical scroll bar.
#include <windows.h>

#include "bitmaps.h"
#include "paths.h"
#include "text_resources.h"
#include "views.h"

ListState List;

// The rows the list shows: the files of the table, but only while the
// table's results are ready (a run that did not reach its end leaves
// entries in the table that are not to be shown, nor scrolled to).
// The row layout: rows start ROW_TOP pixels below the top edge; the name
// (path) is right-aligned in a column that ends at NAME_RIGHT, the status
// icon stands at ICON_LEFT and the status text starts at TEXT_LEFT.
#define ROW_TOP 5
#define ROW_LEFT 5
#define NAME_RIGHT 190
#define NAME_FIT 185  // the width a path is shortened to
#define ICON_LEFT 200
#define TEXT_LEFT 230
#define TEXT_RIGHT 500

static short Rows(void) { return Files.resultsReady ? Files.totals.files : 0; }

static BOOL ShowsRows(void) { return Rows() > 0; }

static void FocusRect(HWND hwnd, short index, RECT FAR* r) {
  RECT client;
  GetClientRect(hwnd, &client);
  int y = (index - List.top) * List.rowHeight + ROW_TOP;
  SetRect(r, ROW_LEFT, y, client.right - ROW_LEFT, y + List.rowHeight - 1);
}

// Inverts the focus rectangle of row `index` in a device context of the
// whole client area.
static void InvertFocus(HWND hwnd, short index) {
  RECT r;
  FocusRect(hwnd, index, &r);
  HDC hdc = GetDC(hwnd);
  DrawFocusRect(hdc, &r);
  ReleaseDC(hwnd, hdc);
}

static void RemoveFocus(HWND hwnd) {
  if (!List.focusShown) return;
  InvertFocus(hwnd, List.selection);
  List.focusShown = FALSE;
}

static void MoveFocus(HWND hwnd, short from, short to) {
  if (List.focusShown) InvertFocus(hwnd, from);
  InvertFocus(hwnd, to);
  List.focusShown = TRUE;
}

void StatusText(LPSTR text, const FileEntry FAR* entry) {
  WORD side = entry->direction > 0 ? IDS_SIDE2 : IDS_SIDE1;
  BYTE s = entry->status;
  text[0] = '\0';
  if (s == FS_UPTODATE) {
    lstrcpyn(text, ResString(IDS_STATUS_BASE), STATUS_TEXT_SIZE);
  } else if (s <= FS_NOROOM) {
    LPSTR prefix = ResString(IDS_STATUS_BASE + s);
    LPSTR suffix = ResString(side);
    wsprintf(text, "%.40s%.20s", prefix, suffix);
  } else if (s == FS_INUSE1 || s == FS_INUSE2) {
    lstrcpyn(text, ResString(s == FS_INUSE1 ? IDS_INUSE1 : IDS_INUSE2), STATUS_TEXT_SIZE);
  } else if (s == FS_EXCLDATE || s == FS_EXCLNAME) {
    LPSTR prefix = ResString(IDS_EXCLUDEDBY);
    LPSTR reason = ResString(IDS_EXCLREASON_BASE + s);
    wsprintf(text, "%.40s%.20s", prefix, reason);
  }
}

WORD StatusIcon(const FileEntry FAR* entry) {
  switch (entry->status) {
    case FS_UPDATED:
    case FS_COPIED:
    case FS_NEEDSUPDATE:
    case FS_NEEDSCOPY:
      if (entry->direction < 0) return BMP_COPIEDL;
      if (entry->direction > 0) return BMP_COPIEDR;
      return BMP_UPTODATE;
    case FS_NOTUPDATED:
    case FS_NOTCOPIED:
    case FS_READONLY:
    case FS_EXCLDATE:
    case FS_EXCLNAME: return BMP_EXCLUDED;
    case FS_COPYERROR:
    case FS_ACCESSDENIED:
    case FS_NOROOM:
    case FS_INUSE1:
    case FS_INUSE2: return BMP_COPYERR;
    default: return BMP_UPTODATE;
  }
}

// Draws row `index` (`entry` of the directory `dir`).
static void DrawRow(HDC hdc, short index, const FileEntry FAR* entry, const DirRecord FAR* dir) {
  char text[PATH_BUFFER];
  int h = List.rowHeight;
  int r = index - List.top;
  JoinPath(text, "..", dir->path, entry->name);
  AnsiLower(text);
  FitPathToWidth(hdc, NAME_FIT, text);
  RECT name = {ROW_LEFT, r * h + ROW_TOP, NAME_RIGHT, (r + 1) * h + ROW_TOP - 1};
  DrawText(hdc, text, -1, &name, DT_RIGHT | DT_SINGLELINE | DT_NOCLIP);
  DrawBitmap(hdc, ICON_LEFT, r * h + ROW_TOP, StatusIcon(entry));
  StatusText(text, entry);
  RECT status = {TEXT_LEFT, r * h + ROW_TOP, TEXT_RIGHT, (r + 1) * h};
  DrawText(hdc, text, -1, &status, DT_LEFT | DT_SINGLELINE | DT_NOCLIP);
}

// Locks the entry and the root record and draws the row; FALSE when a
// record cannot be locked.
static BOOL DrawEntry(HWND hwnd, HDC hdc, short index, HANDLE entryHandle) {
  DirRecord FAR* dir = LockDir(hwnd, Files.root);
  if (!dir) return FALSE;
  FileEntry FAR* entry = LockEntry(hwnd, entryHandle);
  if (!entry) {
    UnlockRecord(Files.root);
    return FALSE;
  }
  DrawRow(hdc, index, entry, dir);
  UnlockRecord(entryHandle);
  UnlockRecord(Files.root);
  return TRUE;
}

static void OnCreate(HWND hwnd) {
  List = ListState{};
  TEXTMETRIC tm;
  HDC hdc = GetDC(hwnd);
  GetTextMetrics(hdc, &tm);
  ReleaseDC(hwnd, hdc);
  List.rowHeight = (short)(tm.tmHeight + tm.tmExternalLeading + 2);
  SetScrollRange(hwnd, SB_VERT, 0, 0, FALSE);
}

static void OnPaint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hwnd, &ps);
  short rows = Rows();
  if (rows <= 0) {
    // The background has been erased: no rows, no focus rectangle.
    List.focusShown = FALSE;
    EndPaint(hwnd, &ps);
    return;
  }
  int h = List.rowHeight;
  int first = List.top + ps.rcPaint.top / h - 1;
  int last = List.top + ps.rcPaint.bottom / h + 1;
  if (first < 0) first = 0;
  if (last > rows - 1) last = rows - 1;
  SetBkMode(hdc, TRANSPARENT);
  HANDLE entry = GetEntryAt(hwnd, (WORD)first);
  if (entry && DrawEntry(hwnd, hdc, (short)first, entry)) {
    for (int index = first + 1; index <= last; index++) {
      entry = NextFileEntry(hwnd, entry);
      if (!entry || !DrawEntry(hwnd, hdc, (short)index, entry)) {
        EndPaint(hwnd, &ps);
        return;
      }
    }
  }
  // The selected row keeps its mark. When the rectangle is on the screen,
  // only the repainted part lost it: invert within the paint's clipping.
  // When it was taken away (before a scroll), draw it whole again.
  RECT r;
  FocusRect(hwnd, List.selection, &r);
  if (List.focusShown) {
    DrawFocusRect(hdc, &r);
  } else {
    InvertFocus(hwnd, List.selection);
    List.focusShown = TRUE;
  }
  EndPaint(hwnd, &ps);
}

static void OnSize(HWND hwnd, int height) {
  short rows = Rows();
  List.visible = (short)(height / List.rowHeight);
  List.pageStep = (short)(List.visible - 1);
  if (rows > List.visible) {
    SetScrollRange(hwnd, SB_VERT, 0, rows - List.visible, TRUE);
  } else {
    List.top = 0;
    SetScrollRange(hwnd, SB_VERT, 0, 0, TRUE);
    InvalidateRect(hwnd, NULL, TRUE);
  }
}

static void OnSetRange(HWND hwnd) {
  short rows = Rows();
  if (rows > List.visible) {
    SetScrollRange(hwnd, SB_VERT, 0, rows - List.visible, FALSE);
    SetScrollPos(hwnd, SB_VERT, List.top, TRUE);
  } else {
    SetScrollRange(hwnd, SB_VERT, 0, 0, TRUE);
  }
}

static short Clamp(int value, int low, int high) {
  if (value < low) return (short)low;
  if (value > high) return (short)high;
  return (short)value;
}

// The new top row for a scroll request; FALSE for requests the list
// ignores (thumb tracking: the list moves when the thumb is released).
static BOOL NewTop(WORD code, short position, short FAR* top) {
  short rows = Rows();
  int max = rows - List.visible;
  int t;
  switch (code) {
    case SB_LINEUP: t = List.top - 1; break;
    case SB_LINEDOWN: t = List.top + 1; break;
    case SB_PAGEUP: t = List.top - List.pageStep; break;
    case SB_PAGEDOWN: t = List.top + List.pageStep; break;
    case SB_THUMBPOSITION: t = position; break;
    case SB_TOP: t = 0; break;
    case SB_BOTTOM: t = max; break;
    default: return FALSE;
  }
  *top = rows <= List.visible ? List.top : Clamp(t, 0, max);
  return TRUE;
}

static void OnVScroll(HWND hwnd, WORD code, short position) {
  short t;
  if (!NewTop(code, position, &t)) return;
  int delta = List.top - t;
  if (delta == 0) {
    if (List.pending != List.selection) {
      MoveFocus(hwnd, List.selection, List.pending);
      List.selection = List.pending;
    }
    return;
  }
  RemoveFocus(hwnd);
  if (List.pending != List.selection) List.selection = List.pending;
  List.top = t;
  int h = List.rowHeight;
  ScrollWindow(hwnd, 0, delta * h, NULL, NULL);
  if (delta > 0) {
    // Rows start ROW_TOP pixels below the top edge: the strip below the
    // uncovered area holds the rest of the last uncovered row.
    RECT client, strip;
    GetClientRect(hwnd, &client);
    SetRect(&strip, 0, delta * h, client.right, delta * h + ROW_TOP + 1);
    InvalidateRect(hwnd, &strip, TRUE);
  }
  UpdateWindow(hwnd);
  SetScrollPos(hwnd, SB_VERT, List.top, TRUE);
}

static void PostScroll(HWND hwnd, WORD code, short position) {
  PostMessage(hwnd, WM_VSCROLL, code, MAKELONG((WORD)position, 0));
}

#define NO_REQUEST 0xFFFF

static void OnKeyDown(HWND hwnd, WPARAM key) {
  if (!ShowsRows()) return;
  short rows = Rows();
  short top = List.top, visible = List.visible, step = List.pageStep, sel = List.selection;
  short pending;
  WORD request = NO_REQUEST;
  switch (key) {
    case VK_PRIOR:
      if (top > step) {
        pending = Clamp(sel - step, 0, rows - 1);
        request = SB_PAGEUP;
      } else {
        pending = 0;
        request = SB_TOP;
      }
      break;
    case VK_NEXT:
      if (top + visible < rows - step) {
        pending = Clamp(sel + step, 0, rows - 1);
        request = SB_PAGEDOWN;
      } else {
        pending = (short)(rows - 1);
        request = SB_BOTTOM;
      }
      break;
    case VK_END:
      pending = (short)(rows - 1);
      if (top + visible - 1 < rows - 1) request = SB_BOTTOM;
      break;
    case VK_HOME:
      pending = 0;
      if (top > 0) request = SB_TOP;
      break;
    case VK_UP:
      pending = Clamp(sel - 1, 0, rows - 1);
      if (pending <= top && top > 0) request = SB_LINEUP;
      break;
    case VK_DOWN:
      pending = Clamp(sel + 1, 0, rows - 1);
      if (top + visible - 1 < pending) request = SB_LINEDOWN;
      break;
    case VK_RETURN: SendMessage(hwnd, WM_LBUTTONDBLCLK, 0, MAKELONG(0, (sel - top) * List.rowHeight + ROW_TOP)); return;
    default: return;
  }
  List.pending = pending;
  if (sel < top) {
    PostScroll(hwnd, SB_THUMBPOSITION, pending);
  } else if (sel > top + visible) {
    PostScroll(hwnd, SB_THUMBPOSITION, (short)(pending - visible + 1));
  } else if (pending == sel) {
    // Already there.
  } else if (request != NO_REQUEST) {
    PostScroll(hwnd, request, 0);
  } else {
    MoveFocus(hwnd, sel, pending);
    List.selection = pending;
  }
}

// The row under client y, kept within the rows.
static short RowAt(int y) { return Clamp(List.top + (y - ROW_TOP) / List.rowHeight, 0, Rows() - 1); }

static void OnButtonDown(HWND hwnd, int y) {
  if (!ShowsRows()) return;
  short index = RowAt(y);
  List.pending = index;
  if (index != List.selection) {
    MoveFocus(hwnd, List.selection, index);
    List.selection = index;
  }
}

static void OnDoubleClick(HWND hwnd, int y) {
  if (!ShowsRows()) return;
  short index = RowAt(y);
  if (index != List.selection) MoveFocus(hwnd, List.selection, index);
  List.selection = List.pending = index;
  FileInfoRequest request;
  request.entry = GetEntryAt(hwnd, (WORD)index);
  if (!request.entry) return;
  request.dir = Files.root;
  DialogBoxParam(ResInstance(), "FileInfo", hwnd, FILEINFODLGPROC, (LPARAM)(FileInfoRequest FAR*)&request);
}

LRESULT CALLBACK DISPLAYWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: OnCreate(hwnd); return 0;
    case WM_SIZE: OnSize(hwnd, HIWORD(lParam)); return 0;
    case WM_PAINT: OnPaint(hwnd); return 0;
    case WM_KEYDOWN: OnKeyDown(hwnd, wParam); return 0;
    case WM_VSCROLL: OnVScroll(hwnd, wParam, (short)LOWORD(lParam)); return 0;
    case WM_LBUTTONDOWN: OnButtonDown(hwnd, (short)HIWORD(lParam)); return 0;
    case WM_LBUTTONDBLCLK: OnDoubleClick(hwnd, (short)HIWORD(lParam)); return 0;
    case WM_COMMAND:
      if (wParam == LVC_SETRANGE) {
        OnSetRange(hwnd);
        return 0;
      }
      if (wParam == LVC_RESET) {
        List.selection = List.pending = List.top = 0;
        return 0;
      }
      break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}
