// Scrolling a window of text line by line, headless: ScrollWindow moves the
// pixels and only the uncovered line is repainted, against repainting the
// whole window every time. Prints frames per second of both and the ratio.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "base/context.h"
#include "startup/run.h"

namespace {

// Run advances the shared g_top before each repaint, and TextProc reads it to number the lines it
// draws, so scrolled pixels and newly painted rows agree. main fixes g_lineHeight and the window
// size first, then times full invalidation and scrolling on the same window. The second timing
// continues from the line where the first stopped.
constexpr int kRows = 60;
constexpr int kSteps = 1000;
int g_top = 0;  // first document line shown
int g_lineHeight = 16;

LRESULT CALLBACK TextProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    // Rounds the top down and the bottom up so partly covered rows are drawn. With 16-pixel lines,
    // a strip from 944 to 960 gives first 59 and last 60, so one row.
    int first = ps.rcPaint.top / g_lineHeight, last = (ps.rcPaint.bottom + g_lineHeight - 1) / g_lineHeight;
    char line[80];
    for (int row = first; row < last && row < kRows; ++row) {
      int n = wsprintf(line, "Line %d of the document, with some text to draw", g_top + row + 1);
      TextOut(hdc, 4, row * g_lineHeight, line, n);
    }
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

double Run(HWND hwnd, bool scroll) {
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kSteps; ++i) {
    ++g_top;
    if (scroll)
      ScrollWindow(hwnd, 0, -g_lineHeight, nullptr, nullptr);
    else
      InvalidateRect(hwnd, nullptr, TRUE);
    // Paints at once; without it, the invalidated areas of successive steps would merge into fewer
    // paints.
    UpdateWindow(hwnd);
  }
  double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return kSteps / s;
}

}  // namespace

int main() {
  char tmpl[] = "/tmp/w16bench.XXXXXX";
  const char* dir = mkdtemp(tmpl);
  if (!dir) return 1;
  w16::Options o;
  o.prefix = dir;
  o.driver = "headless";
  o.memoryFileSystem = true;
  o.screenWidth = 800;
  o.screenHeight = 1100;
  o.programName = "BENCH";
  int rc = 0;
  w16::InstallModules();
  {
    // This block ends the context's lifetime before its prefix directory is removed.
    w16::Context ctx(o);
    WNDCLASS wc{};
    wc.lpfnWndProc = TextProc;
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszClassName = "BenchText";
    RegisterClass(&wc);
    HDC screen = GetDC(0);
    TEXTMETRIC tm;
    GetTextMetrics(screen, &tm);
    ReleaseDC(0, screen);
    // Must be set before the window exists, because painting divides by it.
    g_lineHeight = tm.tmHeight > 0 ? tm.tmHeight : 16;
    RECT r{0, 0, 600, kRows * g_lineHeight};
    AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
    HWND hwnd = CreateWindow("BenchText", "Scroll", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, r.right - r.left,
                             r.bottom - r.top, 0, 0, 0, nullptr);
    // Keeps the first full paint out of the timings.
    UpdateWindow(hwnd);
    double whole = Run(hwnd, false);
    double scrolled = Run(hwnd, true);
    std::printf("scroll: %d rows, %d steps\n", kRows, kSteps);
    std::printf("  repaint whole window: %.0f frames/s\n", whole);
    std::printf("  ScrollWindow + strip: %.0f frames/s\n", scrolled);
    std::printf("  ratio: %.2f times as fast\n", whole > 0 ? scrolled / whole : 0.0);
    DestroyWindow(hwnd);
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return rc;
}
