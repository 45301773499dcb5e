#pragma once
// The signals that end the process, and holding signals off.
//
// The ending signals are every signal whose default action ends the process
// and that can be caught, less three the environment treats otherwise:
//   SIGINT   Ctrl-C is a key; the signal is held off for the whole run.
//   SIGPIPE  ignored: a write to a standard output whose reader has gone
//            fails (EPIPE), and the session ends as at the end of its input
//            (platform/console.hpp).
//   SIGXFSZ  ignored: a write past the file-size limit fails (EFBIG) and
//            takes the path of a full disk.
// A handler (platform/terminal_restore.hpp) cleans up before an ending
// signal takes its course: unfinished writes are undone, the terminal is
// put back. An ending signal found ignored when the handlers are set up
// stays ignored; it never ends the process.
//
// They come in two kinds. Those sent from outside (kill, the terminal, a
// timer, a limit) are held off while a file is made and entered in the
// clean-up's table, and every helper thread holds them off for good, so
// that they reach the main thread, where the holds are. Those a fault of
// the process raises in the thread at fault (SIGSEGV, SIGBUS, SIGFPE,
// SIGILL, SIGTRAP, SIGSYS) are never held: one raised while held would end
// the process without its clean-up.
#include <signal.h>

#include <initializer_list>
#include <thread>
#include <utility>

namespace platform {

// All the ending signals, and those of them sent from outside.
const sigset_t& ending_signals();
const sigset_t& sent_ending_signals();

class SignalsHeld {
 public:
  explicit SignalsHeld(std::initializer_list<int> signals);
  explicit SignalsHeld(const sigset_t& signals);
  ~SignalsHeld();
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t old_;
};

// Held while a file is made and entered in a clean-up's table, so that
// none is made without its entry.
inline SignalsHeld ending_signals_held() { return SignalsHeld{sent_ending_signals()}; }

// A stop: held while bytes go to the terminal, so that what a stop writes
// never cuts them in two.
inline SignalsHeld stop_held_off() { return SignalsHeld{SIGTSTP}; }

// Starts a helper thread. It holds the ending signals sent from outside off
// for its whole life (a thread starts with its maker's mask), and so does
// every thread a library starts while `ending_signals_held()` is in force.
template <class Work>
std::thread helper_thread(Work&& work) {
  const auto held = ending_signals_held();
  return std::thread(std::forward<Work>(work));
}

// Sets up what the process does with its signals before anything else
// runs: SIGPIPE and SIGXFSZ ignored (a program started later gets them at
// their defaults again).
void ignore_pipe_and_size_signals();

}  // namespace platform
