// The work files a program has marked with SetHostWorkFile.
#pragma once

namespace w16::dos {

// Removes every marked work file. Safe in a signal handler: it only reads
// fixed storage and calls unlink.
void RemoveWorkFilesNow();

}  // namespace w16::dos
