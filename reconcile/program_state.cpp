// Program-wide state that the engine shares with the main window.
#include "program_state.h"

char StartDir[MAX_ROOT];
