#pragma once
// Putting the terminal back however the process ends (and removing the
// files of unfinished writes, cutting unfinished appends back). Each layer
// that changes the terminal (raw keys, the alternate screen) registers what
// undoes it; the undos run at exit and, before the signal takes its course,
// from the handlers of the ending signals (platform/signals_held.hpp). An
// undo must be async-signal-safe and do nothing when there is nothing to
// undo.

namespace platform {

using TerminalUndo = void (*)();

// Registers `undo` (once per function; at most a handful).
void restore_terminal_on_exit(TerminalUndo undo);

// Registers a step of the same kind for what an end must not leave on the
// disk (the unfinished writes of platform/unfinished_writes.hpp); the
// handlers are set up even when the terminal is never changed. Clean-ups run
// before the undos.
void clean_up_on_exit(TerminalUndo step);

}  // namespace platform
