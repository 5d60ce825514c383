// Input injection for the drivers, automation and tests. Events queue up as
// a user's input would and become messages when the program reads its
// queue: hit-testing, capture, activation, focus, key states and double
// clicks all apply. Coordinates are screen coordinates.
#pragma once
#include "win16/types.h"

namespace w16::user {

// A key press or release by virtual-key code; Shift, Ctrl and Alt are
// keys like any other (VK_SHIFT, VK_CONTROL, VK_MENU) and their state is kept.
void InjectKey(UINT vk, bool down);
// A typed character (code page 1252): a WM_CHAR to the focus window.
void InjectChar(BYTE ch);
void InjectMouseMove(int x, int y);
// button: 0 left, 1 right, 2 middle.
void InjectMouseButton(int button, bool down, int x, int y);
// True while raw input waits to be read.
bool InputPending();

}  // namespace w16::user
