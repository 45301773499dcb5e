#pragma once
// One switch for every wait of the environment: the pauses of the loader and
// the console, the sleeping words, the farewell. With KORVA_NOWAIT=1 in the
// environment (or after skip_waits(true)) every wait returns at once, so
// fuzzing and long-run checks never sleep; what the waits guard is unchanged.
#include <cstdint>

namespace platform {

// True when waits are skipped (KORVA_NOWAIT=1, read on first use, or set).
bool waits_skipped();
// Sets the switch from the program itself (tests, the fuzzer).
void skip_waits(bool skip);

}  // namespace platform
