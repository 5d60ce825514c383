// Message boxes that nobody can answer: headless runs and the console
// without a terminal.
#pragma once
#include "win16/types.h"

namespace w16::user {

// The button a box of `style` (MB_OK ... MB_RETRYCANCEL with MB_DEFBUTTONn)
// is answered with when nobody is there to answer it: its default button,
// except that a box offering Retry is never answered Retry, since retrying
// without a person changes nothing and would only ask again: a Retry/Cancel
// box gets Cancel, an Abort/Retry/Ignore box whose default is Retry gets
// Abort.
int UnattendedButton(UINT style);

// When the box on top of the modal windows offers Retry and is not being
// answered yet, answers it with UnattendedButton (its click is posted),
// prints its caption, text and the answer on standard error, and returns
// true. The window manager calls this where a headless program would
// otherwise wait in the box for input that nobody gives.
bool AnswerRetryBoxUnattended();

}  // namespace w16::user
