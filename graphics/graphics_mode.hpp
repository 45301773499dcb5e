#pragma once
// The set-up that the numeric command 14 runs, and the leave that 18 runs.

namespace korva {

// Installs the library whatever the flag says (but never twice), sets the
// 1024x768 mode without testing the outcome, then the rest of the set-up.
void enter_graphics_full_setup();
// Leaves graphics mode and puts the console back as `txt` does.
void leave_graphics_mode();

}  // namespace korva
