#include "platform/terminal_restore.hpp"

#include <signal.h>

#include <array>
#include <cstdlib>

namespace platform {

namespace {

constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};

std::array<TerminalUndo, 4> undos{};
volatile sig_atomic_t undo_count = 0;
std::array<struct sigaction, std::size(kEndingSignals)> previous{};

void run_undos() {
  for (int i = undo_count; i-- > 0;) undos[static_cast<std::size_t>(i)]();
}

void on_ending_signal(int sig) {
  run_undos();
  // The signal now does what it did before: ends the process, or reaches
  // the handler that was there first (a sanitizer's report, say).
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i)
    if (kEndingSignals[i] == sig) sigaction(sig, &previous[i], nullptr);
  raise(sig);
}

void install_once() {
  static bool done = false;
  if (done) return;
  done = true;
  std::atexit(run_undos);
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
    struct sigaction old {};
    if (sigaction(kEndingSignals[i], nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
    previous[i] = old;
    struct sigaction sa {};
    sa.sa_handler = on_ending_signal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_NODEFER;
    sigaction(kEndingSignals[i], &sa, nullptr);
  }
}

}  // namespace

void restore_terminal_on_exit(TerminalUndo undo) {
  install_once();
  for (int i = 0; i < undo_count; ++i)
    if (undos[static_cast<std::size_t>(i)] == undo) return;
  if (undo_count < static_cast<int>(undos.size())) {
    undos[static_cast<std::size_t>(undo_count)] = undo;
    undo_count = undo_count + 1;
  }
}

}  // namespace platform
