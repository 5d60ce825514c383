#include "harness.h"

#include <gtest/gtest.h>

#include "bitmaps.h"
#include "dos/dos_internal.h"
#include "options_dialog.h"
#include "program_state.h"
#include "script_state.h"
#include "text_resources.h"

namespace setuptest {
namespace {

struct HostState {
  HWND window = 0;
  std::function<void()> work;
  bool finished = true;
  int result = -100;
};
HostState host;

#define WM_HOST_RUN (WM_USER + 77)

LRESULT CALLBACK HostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_HOST_RUN: {
      std::function<void()> work = std::move(host.work);
      host.work = nullptr;
      if (work) work();
      host.finished = true;
      return 0;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

int PASCAL HostMain(HINSTANCE inst, HINSTANCE, LPSTR, int show) {
  InitTextResources(inst);
  if (!CreateFileTable()) return 1;
  lstrcpy(StartDir, "C:\\");
  lstrcpy(ProgramDir, "c:\\");
  lstrcpy(HelpPath, "c:\\TAVRIN.HLP");
  ResetSetup();
  BitmapTable[BMP_CROSSMARK] = LoadBitmap(inst, "CrossMark");
  BitmapTable[BMP_OPTIONAL] = LoadBitmap(inst, "Optional");
  BitmapTable[BMP_TICKMARK] = LoadBitmap(inst, "TickMark");
  WNDCLASS wc{};
  wc.lpfnWndProc = HostProc;
  wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
  wc.lpszClassName = "SetupHost";
  RegisterClass(&wc);
  host.window = CreateWindow("SetupHost", "Setup host", WS_OVERLAPPEDWINDOW, 0, 0, 600, 400, 0, 0, inst, nullptr);
  ShowWindow(host.window, show);
  MSG m;
  while (GetMessage(&m, 0, 0, 0)) {
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  for (int slot = BMP_CROSSMARK; slot <= BMP_TICKMARK; slot++) {
    DeleteObject(BitmapTable[slot]);
    BitmapTable[slot] = 0;
  }
  DestroyFileTable(0);
  return (int)m.wParam;
}

}  // namespace

SetupHost::SetupHost(bool memory, std::vector<std::pair<char, std::string>> drives) {
  host = HostState{};
  logPath_ = logDir_ / "boxes.log";
  w16::Options o = memory ? w16test::App::MemoryOptions() : w16test::App::HostOptions();
  o.programName = "TAVRIN";
  o.log = logPath_;
  o.drives = std::move(drives);
  EXPECT_TRUE(app_.Start(HostMain, "", o));
  app_.Wait("Setup host");
}

SetupHost::~SetupHost() {
  if (app_.running()) app_.Close();
}

HWND SetupHost::window() { return host.window; }

void SetupHost::Start(const std::function<void()>& f) {
  app_.Call([f] {
    host.work = f;
    host.finished = false;
    PostMessage(host.window, WM_HOST_RUN, 0, 0);
  });
}

bool SetupHost::Finished() {
  return app_.Get([] { return host.finished; });
}

bool SetupHost::WaitFinished() {
  for (int i = 0; i < 1000; i++)
    if (Finished()) return true;
  return false;
}

void SetupHost::StartDialog(const char* name, DLGPROC proc, void* request) {
  HWND owner = host.window;
  host.result = -100;
  Start([=] { host.result = DialogBoxParam(ResInstance(), name, owner, proc, (LPARAM)request); });
}

int SetupHost::Result() { return app_.Get([] { return host.result; }); }

w16::dos::MemoryFileSystem& SetupHost::Fs() { return *w16::dos::MemoryFs(); }

std::vector<std::string> SetupHost::Boxes() {
  std::vector<std::string> out;
  const std::string prefix = "message box \"Tandrel\" \"";
  for (const std::string& line : app_.LogLines()) {
    if (line.rfind(prefix, 0) != 0) continue;
    std::string rest = line.substr(prefix.size());
    size_t arrow = rest.rfind("\" -> ");
    if (arrow == std::string::npos) continue;
    out.push_back(rest.substr(0, arrow) + " -> " + rest.substr(arrow + 5));
  }
  return out;
}

void SetupHost::Answer(const std::string& text, const std::string& button) {
  ASSERT_TRUE(app_.Wait("Tandrel"));
  ASSERT_TRUE(app_.Press(button));
  std::vector<std::string> boxes = Boxes();
  ASSERT_EQ(boxes.size(), answered_ + 1);
  EXPECT_EQ(boxes.back(), Logged(text) + " -> " + button);
  answered_ = boxes.size();
}

std::string SetupHost::AnswerAny(const std::string& button) {
  if (!app_.Wait("Tandrel") || !app_.Press(button)) return "<no box>";
  std::vector<std::string> boxes = Boxes();
  if (boxes.size() != answered_ + 1) return "<no box>";
  answered_ = boxes.size();
  return boxes.back().substr(0, boxes.back().size() - button.size() - 4);
}

std::string Logged(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\')
      out += "\\\\";
    else if (c == '\r')
      out += "\\r";
    else if (c == '\n')
      out += "\\n";
    else if (c == '\t')
      out += "\\t";
    else if (c == '"')
      out += "\\\"";
    else
      out += c;
  }
  return out;
}

std::vector<std::string> ListItems(SetupHost& host, int id) {
  return host.app().Get([id] {
    std::vector<std::string> out;
    HWND list = GetDlgItem(GetActiveWindow(), id);
    LRESULT n = SendMessage(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; i++) {
      char item[256] = "";
      SendMessage(list, LB_GETTEXT, (WPARAM)i, (LPARAM)item);
      out.push_back(item);
    }
    return out;
  });
}

std::string ItemText(SetupHost& host, int id) {
  return host.app().Get([id] {
    char text[256] = "";
    GetDlgItemText(GetActiveWindow(), id, text, sizeof text);
    return std::string(text);
  });
}

}  // namespace setuptest
