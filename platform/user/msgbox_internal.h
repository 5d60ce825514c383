// Message boxes that nobody can answer: headless runs and the console
// without a terminal.
#pragma once
#include "user/driver.h"
#include "win16/types.h"

namespace w16::user {

// When the box on top of the modal windows offers Retry and is not being
// answered yet, answers it with UnattendedButton (its click is posted),
// prints its caption, text and the answer on standard error, and returns
// true. The window manager calls this where a headless program would
// otherwise wait in the box for input that nobody gives.
bool AnswerRetryBoxUnattended();

}  // namespace w16::user
