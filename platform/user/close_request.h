// Close requests from the host: closing the host window, and the signals
// with which the host asks a program to end.
#pragma once

namespace w16::user {

// Asks the window a user would be closing to close, as its Close command
// does: the modal window on top, else the active top-level window, else the
// topmost visible one. Nothing when there is no window.
void PostCloseRequest();

// SIGINT, SIGTERM and SIGHUP reach the program as a close request (the real
// main installs this): each is delivered with PostCloseRequest the next time
// the program looks for input. A second signal ends the process at once, as
// the default action of the signal would, after removing the work files
// the program marked (SetHostWorkFile).
void CatchCloseSignals();

// True once for a signal that has arrived and not yet been delivered, which
// the caller then delivers in its own way (the console answers the question
// it is asking at the terminal as the question's Close would).
bool TakeCloseSignal();

// Delivers a signal that has arrived with PostCloseRequest. The message
// functions call it whenever they look for input.
void DeliverCloseSignal();

}  // namespace w16::user
