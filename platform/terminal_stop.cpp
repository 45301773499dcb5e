#include "platform/terminal_stop.hpp"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace platform {

namespace {

struct Layer {
  TerminalStep give_back = nullptr;
  TerminalStep take_back = nullptr;
};

std::array<Layer, 4> layers{};
volatile sig_atomic_t layer_count = 0;

void take_terminal_back() {
  for (int i = 0; i < layer_count; ++i) layers[static_cast<std::size_t>(i)].take_back();
}

void install(int sig, void (*handler)(int));

// Other threads (the sound's) leave stops to the main thread, so that a
// stop held off there waits for it.
bool passed_to_main_thread(int sig) {
  if (gettid() == getpid()) return false;
  tgkill(getpid(), getpid(), sig);
  return true;
}

void on_stop(int sig) {
  if (passed_to_main_thread(sig)) return;
  const int saved = errno;
  for (int i = layer_count; i-- > 0;) layers[static_cast<std::size_t>(i)].give_back();
  // Now stop as the signal does by default. It waits, blocked while this
  // handler runs, until it is unblocked below; the process goes on there.
  struct sigaction by_default {};
  by_default.sa_handler = SIG_DFL;
  sigemptyset(&by_default.sa_mask);
  sigaction(SIGTSTP, &by_default, nullptr);
  raise(SIGTSTP);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  pthread_sigmask(SIG_UNBLOCK, &stop, nullptr);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  install(SIGTSTP, on_stop);
  // Also when no stop came (the system drops it for a process group that
  // no shell looks after).
  take_terminal_back();
  errno = saved;
}

void on_continue(int sig) {
  if (passed_to_main_thread(sig)) return;
  const int saved = errno;
  take_terminal_back();
  errno = saved;
}

void install(int sig, void (*handler)(int)) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  // The continue that ends a stop is handled once the stop's handler is done.
  sigaddset(&sa.sa_mask, SIGCONT);
  sa.sa_flags = SA_RESTART;
  sigaction(sig, &sa, nullptr);
}

void install_once() {
  static bool done = false;
  if (done) return;
  done = true;
  // A program started with stops ignored (by a shell without job control)
  // keeps ignoring them.
  struct sigaction old {};
  if (sigaction(SIGTSTP, nullptr, &old) == 0 && old.sa_handler == SIG_DFL) install(SIGTSTP, on_stop);
  install(SIGCONT, on_continue);
}

}  // namespace

void hand_over_terminal_on_stop(TerminalStep give_back, TerminalStep take_back) {
  install_once();
  for (int i = 0; i < layer_count; ++i)
    if (layers[static_cast<std::size_t>(i)].give_back == give_back) return;
  if (layer_count < static_cast<int>(layers.size())) {
    layers[static_cast<std::size_t>(layer_count)] = Layer{give_back, take_back};
    layer_count = layer_count + 1;
  }
}

}  // namespace platform
