#pragma once
// Puts the language back where start-up left it, without restarting the
// process: for the fuzzer and long-run checks that run many sessions in one
// process. Graphics and console state are left alone.
#include <cstdint>

namespace korva {

// Start-up allocation and the word table, once per process (idempotent).
// Afterwards the blocks that start-up made are remembered, and a reset never
// gives any of them back, whatever a program wrote into a definition.
void session_start();

// Closes a load without its report, leaves compile mode, drops every hook,
// empties every stack (giving back its texts), forgets every user
// definition (its name, code block and variable storage), closes the files
// of a character conversion and sets the run flag again. Blocks that programs took themselves and did not give back
// stay taken: they are the program's, as they would be in one long session.
void session_reset();

}  // namespace korva
