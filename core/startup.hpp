#pragma once
// Start-up and end of the run.

namespace korva {

// Runs start-up (with the program's arguments), the outer loop and the end
// of the run. Returns the program's exit status.
int run_environment(int argc, char** argv);

// The interrupt signal handler, with the signal blocked (it stays pending).
void block_interrupt_signal();

// The start-up allocation of every stack and table.
void allocate_start_up_state();

}  // namespace korva
