// The installer's report of a failed disk operation.
#pragma once
#include <windows.h>

// 1 and the code when DOS has an extended error recorded for the last
// failed call, else 0 (and the code 0).
WORD ExtendedError(WORD FAR* code);
