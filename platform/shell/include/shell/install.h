// What the shell adds to the layer below it: SHELL.DLL's exports for
// LoadLibrary and GetProcAddress, and the Program Manager's server.
#pragma once

namespace w16::shell {

// Registers both; the start-up code calls it (more calls do nothing new).
void Install();

}  // namespace w16::shell
