// Input injection for the drivers, automation and tests. Events queue up as
// a user's input would and become messages when the program reads its
// queue: hit-testing, capture, activation, focus, key states and double
// clicks all apply. Coordinates are screen coordinates.
#pragma once
#include "user/driver.h"
#include "win16/types.h"

namespace w16::user {

// True while raw input waits to be read.
bool InputPending();

}  // namespace w16::user
