#include "harness.h"

#include <gtest/gtest.h>

#include "copy.h"
#include "dos/dos_internal.h"
#include "program_state.h"
#include "text_resources.h"

namespace enginetest {
namespace {

struct HostState {
  HWND window = 0;
  std::function<void()> work;
  bool finished = true;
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
      SetWindowText(hwnd, "Engine host done");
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
  if (!CreateFileTable() || !AllocCopyBuffer()) return 1;
  lstrcpy(StartDir, "C:\\");
  InitSetupRecord(&::Setup, StartDir);
  WNDCLASS wc{};
  wc.lpfnWndProc = HostProc;
  wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
  wc.lpszClassName = "EngineHost";
  RegisterClass(&wc);
  host.window = CreateWindow("EngineHost", "Engine host", WS_OVERLAPPEDWINDOW, 0, 0, 500, 300, 0, 0, inst, nullptr);
  ShowWindow(host.window, show);
  MSG m;
  while (GetMessage(&m, 0, 0, 0)) {
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  DestroyFileTable(0);
  FreeCopyBuffer();
  return (int)m.wParam;
}

}  // namespace

w16::Options HostOptions(const std::string& logPath, bool memory) {
  w16::Options o = memory ? w16test::App::MemoryOptions() : w16test::App::HostOptions();
  o.programName = "TAVRIN";
  o.log = logPath;
  return o;
}

EngineHost::EngineHost(bool memory, std::vector<std::pair<char, std::string>> drives) {
  host = HostState{};
  logPath_ = logDir_ / "boxes.log";
  w16::Options o = HostOptions(logPath_, memory);
  o.drives = std::move(drives);
  EXPECT_TRUE(app_.Start(HostMain, "", o));
  app_.Wait("Engine host");
}

EngineHost::~EngineHost() {
  if (app_.running()) app_.Close();
}

HWND EngineHost::window() { return host.window; }

void EngineHost::Start(const std::function<void()>& f) {
  app_.Call([f] {
    host.work = f;
    host.finished = false;
    SetWindowText(host.window, "Engine host busy");
    PostMessage(host.window, WM_HOST_RUN, 0, 0);
  });
}

bool EngineHost::Finished() {
  return app_.Get([] { return host.finished; });
}

bool EngineHost::WaitFinished() {
  // The work ends by renaming the window; a box that waits for an answer
  // keeps it from ending, and the wait runs out.
  return app_.Wait("Engine host done") && Finished();
}

w16::dos::MemoryFileSystem& EngineHost::Fs() { return *w16::dos::MemoryFs(); }

std::vector<std::string> EngineHost::Boxes(const std::string& caption) {
  std::vector<std::string> out;
  const std::string prefix = "message box \"" + caption + "\" \"";
  for (const std::string& line : app_.LogLines()) {
    if (line.rfind(prefix, 0) != 0) continue;
    std::string rest = line.substr(prefix.size());
    size_t arrow = rest.rfind("\" -> ");
    if (arrow == std::string::npos) continue;
    out.push_back(rest.substr(0, arrow) + " -> " + rest.substr(arrow + 5));
  }
  return out;
}

void EngineHost::ResetSetup(const std::string& dir1, const std::string& dir2) {
  Now([dir1, dir2] {
    ClearFileTable(0);
    DirRecord FAR* dir = LockDir(0, Files.root);
    dir->present[0] = dir->present[1] = 0;
    UnlockRecord(Files.root);
    InitSetupRecord(&::Setup, "C:\\");
    lstrcpyn(::Setup.RecDir1, dir1.c_str(), MAX_ROOT);
    lstrcpyn(::Setup.RecDir2, dir2.c_str(), MAX_ROOT);
  });
}

std::string Logged(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\\' ? std::string("\\\\") : c == '\r' ? std::string("\\r") : std::string(1, c);
  return out;
}

FileEntry EntryNamed(const std::string& name) {
  FileEntry out{};
  for (HANDLE h = GetEntryAt(0, 0); h; h = NextFileEntry(0, h)) {
    FileEntry FAR* e = LockEntry(0, h);
    if (name == e->name) out = *e;
    UnlockRecord(h);
  }
  return out;
}

std::vector<std::string> EntryNames() {
  std::vector<std::string> out;
  for (HANDLE h = GetEntryAt(0, 0); h; h = NextFileEntry(0, h)) {
    FileEntry FAR* e = LockEntry(0, h);
    out.push_back(e->name);
    UnlockRecord(h);
  }
  return out;
}

}  // namespace enginetest
