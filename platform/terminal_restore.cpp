#include "platform/terminal_restore.hpp"

#include <signal.h>

#include <array>
#include <cstdlib>

#include "platform/signals_held.hpp"

namespace platform {

namespace {

std::array<TerminalUndo, 4> undos{};
volatile sig_atomic_t undo_count = 0;
std::array<TerminalUndo, 4> cleanups{};
volatile sig_atomic_t cleanup_count = 0;
// What each ending signal did before the handler took it over, by number.
std::array<struct sigaction, NSIG> previous{};

void run_undos() {
  for (int i = cleanup_count; i-- > 0;) cleanups[static_cast<std::size_t>(i)]();
  for (int i = undo_count; i-- > 0;) undos[static_cast<std::size_t>(i)]();
}

void on_ending_signal(int sig) {
  run_undos();
  // The signal now does what it did before: ends the process, or reaches
  // the handler that was there first (a sanitizer's report, say).
  sigaction(sig, &previous[static_cast<std::size_t>(sig)], nullptr);
  raise(sig);
}

void install_once() {
  static bool done = false;
  if (done) return;
  done = true;
  std::atexit(run_undos);
  for (int sig = 1; sig < NSIG; ++sig) {
    if (!sigismember(&ending_signals(), sig)) continue;
    struct sigaction old {};
    if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
    // A handler already there for a signal sent from outside need not end
    // the process (a profiler's clock): it is left alone. One for a fault
    // (a sanitizer's report) runs after the clean-up.
    if (old.sa_handler != SIG_DFL && sigismember(&sent_ending_signals(), sig)) continue;
    previous[static_cast<std::size_t>(sig)] = old;
    struct sigaction sa {};
    sa.sa_handler = on_ending_signal;
    // A second signal waits until the clean-up is done, and the signal
    // itself is taken as soon as it is raised again.
    sa.sa_mask = sent_ending_signals();
    sigdelset(&sa.sa_mask, sig);
    sa.sa_flags = SA_NODEFER;
    sigaction(sig, &sa, nullptr);
  }
}

template <std::size_t N>
void add_once(std::array<TerminalUndo, N>& steps, volatile sig_atomic_t& count, TerminalUndo step) {
  install_once();
  for (int i = 0; i < count; ++i)
    if (steps[static_cast<std::size_t>(i)] == step) return;
  if (count < static_cast<int>(N)) {
    steps[static_cast<std::size_t>(count)] = step;
    count = count + 1;
  }
}

}  // namespace

void restore_terminal_on_exit(TerminalUndo undo) { add_once(undos, undo_count, undo); }

void clean_up_on_exit(TerminalUndo step) { add_once(cleanups, cleanup_count, step); }

}  // namespace platform
