// Close requests from the host: closing the host window, and the signals
// with which the host asks a program to end.
#pragma once
#include "user/driver.h"

namespace w16::user {

// SIGINT, SIGTERM and SIGHUP reach the program as a close request (the real
// main installs this): each is delivered with PostCloseRequest the next time
// the program looks for input. A second signal ends the process at once, as
// the default action of the signal would, after removing the work files
// the program marked (SetHostWorkFile).
void CatchCloseSignals();

// Delivers a signal that has arrived with PostCloseRequest. The message
// functions call it whenever they look for input.
void DeliverCloseSignal();

}  // namespace w16::user
