/*
 * Builds and releases the program-wide state that the setup dialogs use. SetupHost passes
 * StartSetup and EndSetup as a pair to ProgramHost. A failed file table ends the start with false
 * before the paths, the setup reset and the bitmaps are reached; EndSetup releases the bitmaps and
 * the table.
 */
#include "harness.h"

#include "bitmaps.h"
#include "options_dialog.h"
#include "program_state.h"
#include "script_state.h"
#include "text_resources.h"

namespace setuptest {
namespace {

bool StartSetup(HINSTANCE inst) {
  InitTextResources(inst);
  if (!CreateFileTable()) return false;
  lstrcpy(StartDir, "C:\\");
  lstrcpy(ProgramDir, "c:\\");
  lstrcpy(HelpPath, "c:\\TAVRIN.HLP");
  ResetSetup();
  BitmapTable[BMP_CROSSMARK] = LoadBitmap(inst, "CrossMark");
  BitmapTable[BMP_OPTIONAL] = LoadBitmap(inst, "Optional");
  BitmapTable[BMP_TICKMARK] = LoadBitmap(inst, "TickMark");
  return true;
}

void EndSetup() {
  // Relies on the three bitmaps having consecutive slots, from BMP_CROSSMARK to BMP_TICKMARK.
  for (int slot = BMP_CROSSMARK; slot <= BMP_TICKMARK; slot++) {
    DeleteObject(BitmapTable[slot]);
    BitmapTable[slot] = 0;
  }
  DestroyFileTable(0);
}

}  // namespace

SetupHost::SetupHost(bool memory, std::vector<std::pair<char, std::string>> drives)
    : ProgramHost({StartSetup, EndSetup}, memory, std::move(drives)) {}

}  // namespace setuptest
