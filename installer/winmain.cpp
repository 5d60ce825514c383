// Setlark's entry point (the wizard's start-up replaces this scaffold).
#include "setlark.h"

int PASCAL WinMain(HINSTANCE hInst, HINSTANCE, LPSTR, int) {
  AppInstance = hInst;
  return 0;
}
