#pragma once
// Entering and leaving graphics mode.

namespace korva {

// The set-up the numeric command 14 runs, and the leave that 18 runs.
void tesniinit1();
void tesniexinit2();

}  // namespace korva
