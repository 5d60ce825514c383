// The console driver's reading of the main window: its text as lines (a
// scrolled view read through page by page) and the requests to close it.
#include "console.h"

#include <windows.h>

#include <algorithm>
#include "base/codepage.h"
#include "console_internal.h"
#include "user/automation.h"
#include "user/driver.h"

namespace w16 {

using namespace console_detail;

namespace {

bool IsControlClass(const std::string& lowerClass) {
  for (const char* c : {"button", "edit", "static", "listbox", "scrollbar", "combobox"})
    if (lowerClass == c) return true;
  return false;
}

// The text runs inside a view's client area, y relative to its top.
std::vector<gdi::TextRun> ViewRuns(const user::WindowView& view) {
  std::vector<gdi::TextRun> out;
  const RECT& c = view.clientRect;
  for (gdi::TextRun r : gdi::ScreenText()) {
    if ((r.hwnd != view.hwnd && !IsChild(view.hwnd, r.hwnd)) || r.text.empty() || IsRectEmpty(&r.rect)) continue;
    if (r.y < c.top || r.y >= c.bottom || r.x < c.left || r.x >= c.right) continue;
    r.y -= c.top;
    out.push_back(r);
  }
  return out;
}

void ScrollTo(HWND view, UINT code, int pos) {
  SendMessage(view, WM_VSCROLL, code, MAKELONG((WORD)pos, 0));
  UpdateWindow(view);
}

// Reads a view with a vertical scroll bar page by page from its top, and
// puts it back where it was; empty when it does not scroll.
std::vector<gdi::TextRun> ReadScrolledView(const user::WindowView& view) {
  int low = 0, high = 0;
  GetScrollRange(view.hwnd, SB_VERT, &low, &high);
  if (high <= low) return {};
  int start = GetScrollPos(view.hwnd, SB_VERT);
  std::vector<std::vector<gdi::TextRun>> pages;
  ScrollTo(view.hwnd, SB_TOP, 0);
  pages.push_back(ViewRuns(view));
  // Each page scrolls the view on; a view that stops moving is at its end.
  for (int pos = GetScrollPos(view.hwnd, SB_VERT); pos < high;) {
    ScrollTo(view.hwnd, SB_PAGEDOWN, 0);
    int now = GetScrollPos(view.hwnd, SB_VERT);
    if (now <= pos) break;
    pages.push_back(ViewRuns(view));
    pos = now;
    GetScrollRange(view.hwnd, SB_VERT, &low, &high);
  }
  ScrollTo(view.hwnd, SB_THUMBPOSITION, start);
  return console::MergePages(pages, view.clientRect.bottom - view.clientRect.top);
}

}  // namespace

std::vector<std::string> ConsoleDriver::MainWindowLines(HWND main) {
  user::WindowView mv;
  user::GetWindowView(main, mv);
  std::vector<HWND> windows{main};
  Descendants(main, windows);
  // The views read through or told in words first (reading scrolls the
  // screen, and puts it back), then the screen text around them.
  struct Replacement {
    user::WindowView view;
    std::vector<gdi::TextRun> runs;
    int grow = 0;  // how much longer than the view the runs are
  };
  std::vector<Replacement> replacements;
  for (HWND h : windows) {
    Replacement rep;
    if (h == main || !user::GetWindowView(h, rep.view) || !rep.view.visible) continue;
    const user::WindowView& v = rep.view;
    if (!IsControlClass(LowerClass(h)) && !v.text.empty() && (v.style & WS_CAPTION) != WS_CAPTION) {
      // A view of the program's own that says what it shows in words (a
      // window with a caption shows its text there instead).
      rep.runs.push_back(gdi::TextRun{h, v.clientRect.left, v.clientRect.top, v.clientRect, v.text});
    } else if (v.style & WS_VSCROLL) {
      rep.runs = ReadScrolledView(v);
      if (rep.runs.empty()) continue;
      int height = v.clientRect.bottom - v.clientRect.top, lowest = 0;
      for (gdi::TextRun& r : rep.runs) {
        lowest = std::max(lowest, r.y);
        r.y += v.clientRect.top;
      }
      rep.grow = std::max(0, lowest + 1 - height);
    } else {
      continue;
    }
    replacements.push_back(std::move(rep));
  }
  std::vector<gdi::TextRun> runs = gdi::ScreenText();
  for (const Replacement& rep : replacements) {
    const RECT& c = rep.view.clientRect;
    runs.erase(std::remove_if(runs.begin(), runs.end(),
                              [&](const gdi::TextRun& r) {
                                return (r.hwnd == rep.view.hwnd || IsChild(rep.view.hwnd, r.hwnd)) && r.y >= c.top &&
                                       r.y < c.bottom;
                              }),
               runs.end());
  }
  // What lies below a view read through moves down by what it added.
  auto shift = [&](int y) {
    int by = 0;
    for (const Replacement& rep : replacements)
      if (y >= rep.view.clientRect.bottom) by += rep.grow;
    return by;
  };
  for (gdi::TextRun& r : runs) r.y += shift(r.y);
  RECT area = mv.clientRect;
  for (const Replacement& rep : replacements) {
    int by = shift(rep.view.clientRect.top);
    for (gdi::TextRun r : rep.runs) {
      r.y += by;
      runs.push_back(r);
    }
    area.bottom += rep.grow;
  }
  HDC hdc = GetDC(0);
  HGDIOBJ old = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
  TEXTMETRIC tm{};
  GetTextMetrics(hdc, &tm);
  SelectObject(hdc, old);
  ReleaseDC(0, hdc);
  return console::ScreenLines(runs, windows, area, tm.tmAveCharWidth);
}

void ConsoleDriver::CloseMainWindow() {
  HWND main = MainWindow();
  if (!main) {
    std::fputs("console: the program waits with no window open\n", stderr);
    throw automation::ProgramExit{automation::kExitRanOut};
  }
  user::WindowView v;
  user::GetWindowView(main, v);
  std::vector<std::string> lines = MainWindowLines(main);
  if (lines != lastScreen_ || main != closing_) {
    Print("-- " + AnsiToUtf8(v.text) + " --");
    for (const std::string& l : lines) Print(l);
    lastScreen_ = lines;
  }
  CountCloseRequest(main);
  PostMessage(main, WM_CLOSE, 0, 0);
}

void ConsoleDriver::CountCloseRequest(HWND hwnd) {
  // A window that refuses to close (its own question answered "no" by
  // default) would be asked for ever: after a few refusals the program is
  // ended.
  repeatedCloses_ = hwnd == closing_ ? repeatedCloses_ + 1 : 0;
  closing_ = hwnd;
  if (repeatedCloses_ >= 3) {
    std::fputs("console: the program does not close; it is ended\n", stderr);
    throw automation::ProgramExit{automation::kExitRanOut};
  }
  ++closeRequests_;
}

}  // namespace w16
