// Setlark's read-me viewer: any file, with the checksum the information
// file would give it, is shown whole in the read-only view (or refused when
// it is too large to check), and the view scrolls and paints through it.
#include <windows.h>

#include <cstring>

#include "base/context.h"
#include "dos/memory_fs.h"
#include "dos/services.h"
#include "drivers/driver.h"
#include "fuzz.h"
#include "setlark.h"
#include "setlark_ids.h"
#include "startup/run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static w16::Context* ctx = [] {
    w16::Options o;
    o.memoryFileSystem = true;
    o.programName = "SETLARK";
    auto* c = new w16::Context(o);
    w16::InstallDriver(w16::CreateDriver("headless"));
    return c;
  }();
  (void)ctx;
  std::string text = fuzz::Text(data, size);
  w16::dos::MemoryFs()->AddFile("C:\\APP\\README.TXT", text);
  lstrcpy(InstallInfo.DestDir, "C:\\APP");
  lstrcpy(InstallInfo.ReadMeFile, "README.TXT");
  // A changed file in one input of eight, so that both outcomes are seen.
  bool changed = size > 0 && data[0] % 8 == 0;
  InstallInfo.ReadMeCheckSum = (WORD)(Crc16((const BYTE*)data, (WORD)size) ^ (changed ? 1 : 0));

  // The read-me panel, whose view takes no input; the step it posts itself
  // to read the file is taken out, and the file read here instead.
  HWND panel = CreateDialog(w16::kProgramInstance, "ReadMe", 0, READMEDLGPROC);
  if (!panel) __builtin_trap();
  MSG m;
  while (PeekMessage(&m, 0, 0, 0, PM_REMOVE))
    if (m.message != WM_COMMAND || m.wParam != IDM_STEP_START) DispatchMessage(&m);
  HWND view = GetDlgItem(panel, IDC_RM_VIEW);
  WORD result = ReadReadMe(panel, view);
  WORD expected = size >= 65536 ? 98 : changed ? 98 : 96;
  if (result != expected) __builtin_trap();
  if (result == 96) {
    // The text up to its first NUL, as a window text holds it.
    if ((size_t)GetWindowTextLength(view) != std::strlen(text.c_str())) __builtin_trap();
    for (WPARAM key : {VK_DOWN, VK_DOWN, VK_UP, VK_RIGHT, VK_LEFT, VK_DELETE, VK_INSERT}) {
      SendMessage(view, WM_KEYDOWN, key, 0);
      UpdateWindow(view);
    }
    for (WORD code : {SB_PAGEDOWN, SB_BOTTOM, SB_LINEUP, SB_TOP}) {
      SendMessage(view, WM_VSCROLL, code, 0);
      UpdateWindow(view);
    }
    SendMessage(view, WM_CHAR, 'x', 0);
    if ((size_t)GetWindowTextLength(view) != std::strlen(text.c_str())) __builtin_trap();
  }
  DestroyWindow(panel);
  return 0;
}
