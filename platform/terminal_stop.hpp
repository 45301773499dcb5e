#pragma once
// Stops sent from outside: `kill -TSTP` (or a shell's job control), and
// `kill -STOP`, which cannot be caught, each followed by a continue (`fg`).
//
// Before the process stops, the terminal goes back to the user as it was
// before the start (line mode, the user's own screen), so the shell's
// prompt shows where it should. When the process goes on, the terminal is
// taken back: raw keys at once, and the screen painted afresh at the next
// key wait or drawing. SIGSTOP gives nothing back, but a shell puts its own
// line mode on the terminal while the job is stopped: the continue takes
// the terminal back all the same.
//
// Ctrl-Z typed at the environment is a key (raw mode sends no signal).

namespace platform {

using TerminalStep = void (*)();

// Registers what a layer that changes the terminal does around a stop:
// `give_back` before it (the last registered first), `take_back` when the
// process goes on (the first registered first). Both run in signal
// handlers: async-signal-safe, and doing nothing while the layer does not
// hold the terminal (a child has it, say). At most a handful.
void hand_over_terminal_on_stop(TerminalStep give_back, TerminalStep take_back);

}  // namespace platform
