#pragma once
// Putting the terminal back however the process ends. Each layer that
// changes the terminal (raw keys, the alternate screen) registers what
// undoes it; the undos run at exit and, before the signal takes its course,
// from the handlers of the signals that end the process. An undo must be
// async-signal-safe and do nothing when there is nothing to undo.
namespace platform {

using TerminalUndo = void (*)();

// Registers `undo` (once per function; at most a handful).
void restore_terminal_on_exit(TerminalUndo undo);

}  // namespace platform
