/*
 * Hosts one Setlark dialog at a time and lets a test watch and steer it. StartSteps sets the
 * globals the dialogs use and makes the backdrop window. BackdropProc then notes each progress
 * command and, at a chosen report, posts a cancel or close to the active dialog. StepsHost reaches
 * this state through Now and Get. StartSteps clears InstallInfo and the cancel settings, so a test
 * sets them after constructing its host.
 */
#include "harness.h"

#include "text_resources.h"

namespace stepstest {
namespace {

std::vector<int> progress;
size_t cancelAtReport;  // 0: never
bool closeInstead;      // the host asks the program to close instead

LRESULT CALLBACK BackdropProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_COMMAND && wParam == WZ_PROGRESS) {
    progress.push_back(LOWORD(lParam));
    // The report is already counted here, so 1 cancels at the first one and 0 cannot match.
    // Equality makes the request go out once, not again at each later report.
    if (progress.size() == cancelAtReport) {
      // The user clicks Cancel: the button tells the dialog when the
      // program next reads its messages. A close request (a signal, the
      // host window closed) reaches the dialog as its Close command.
      HWND dialog = GetActiveWindow();
      if (closeInstead)
        PostMessage(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
      else
        PostMessage(dialog, WM_COMMAND, IDCANCEL, MAKELONG(GetDlgItem(dialog, IDCANCEL), BN_CLICKED));
    }
    HDC hdc = GetDC(hwnd);
    DrawProgressBar(hdc, &ProgressRect, LOWORD(lParam));
    ReleaseDC(hwnd, hdc);
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

bool StartSteps(HINSTANCE inst) {
  InitTextResources(inst);
  InstallInfo = INSTALLINFO{};
  StepFailed = 0;
  AppInstance = inst;
  WindowsVersion = 0x030A;
  FillBrush = CreateSolidBrush(RGB(0, 0, 255));
  progress.clear();
  cancelAtReport = 0;
  closeInstead = false;
  WNDCLASS wc{};
  wc.lpfnWndProc = BackdropProc;
  wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
  wc.lpszClassName = "StepsBackdrop";
  RegisterClass(&wc);
  int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
  DisplayWindow = CreateWindow("StepsBackdrop", "", WS_POPUP, 0, 0, cx, cy, 0, 0, inst, nullptr);
  // A box of 240 x 40 pixels, centred across and 30 below the middle. At 800 x 600 the left is
  // (800 - 240) / 2 = 280 and the top (600 - 40) / 2 + 30 = 310.
  SetRect(&ProgressRect, (cx - 240) / 2, (cy - 40) / 2 + 30, (cx - 240) / 2 + 240, (cy - 40) / 2 + 70);
  return DisplayWindow != 0;
}

void EndSteps() {
  DeleteObject(FillBrush);
  FillBrush = 0;
  DisplayWindow = 0;
}

}  // namespace

void UseSampleInstall() {
  lstrcpy(InstallInfo.AppName, "Sample Editor");
  lstrcpy(InstallInfo.AppExecName, "SAMPLE.EXE");
  lstrcpy(InstallInfo.SourceDir, "A:");
  lstrcpy(InstallInfo.DestDir, "C:\\SAMPLE");
  lstrcpy(InstallInfo.ProgramPath, "C:\\SAMPLE\\SAMPLE.EXE");
  InstallInfo.PMoption = 203;
  lstrcpy(InstallInfo.GroupName, "Sample Tools");
  lstrcpy(InstallInfo.GroupPath, "C:\\WINDOWS\\SAMPLE.GRP");
  lstrcpy(InstallInfo.GroupCaption, "Sample Editor");
  lstrcpy(InstallInfo.ReadMeFile, "README.TXT");
  InstallInfo.ReadMeCheckSum = 10673;
  lstrcpy(InstallInfo.SetupAssoc, "SMP");
}

StepsHost::StepsHost(bool memory, std::vector<std::pair<char, std::string>> drives)
    : ProgramHost({StartSteps, EndSteps}, memory, std::move(drives)) {}

StepsHost::~StepsHost() {
  if (app().running()) Now([] { ShowWindow(DisplayWindow, SW_HIDE); });
}

std::string StepsHost::Answer(const std::string& button) {
  if (!app().Wait("Setlark") || !app().Press(button)) return "<no box>";
  // The boxes of every caption that holds "Setlark", in the order shown.
  std::vector<std::string> boxes;
  for (const std::string& line : app().LogLines()) {
    const std::string head = "message box \"Setlark";
    if (line.rfind(head, 0) != 0) continue;
    // In `message box "Setlark" "Disk full" -> ...` textAt is the caption's closing quote, and 3
    // more skips to the D. The arrow is sought from the end, so the text may hold one itself.
    size_t textAt = line.find("\" \"", head.size());
    size_t arrow = line.rfind("\" -> ");
    if (textAt == std::string::npos || arrow == std::string::npos) continue;
    boxes.push_back(line.substr(textAt + 3, arrow - textAt - 3));
  }
  // Exactly one box may be new since the last Answer. If a test answered one by other means, two
  // are new and this call fails, as do later ones, because answered_ stays behind.
  if (boxes.size() != answered_ + 1) return "<no box>";
  answered_ = boxes.size();
  return boxes.back();
}

std::vector<int> StepsHost::Progress() {
  return app().Get([] { return progress; });
}

void StepsHost::CancelAtReport(size_t n, bool close) {
  Now([n, close] {
    cancelAtReport = n;
    closeInstead = close;
  });
}

void StepsHost::ShowBackdrop() {
  Now([] {
    ShowWindow(DisplayWindow, SW_SHOW);
    UpdateWindow(DisplayWindow);
  });
}

std::string Content(const std::string& path) {
  std::string content;
  if (!tavrintest::ProgramHost::Fs().ReadFile(path, content)) return "<missing>";
  return content;
}

}  // namespace stepstest
