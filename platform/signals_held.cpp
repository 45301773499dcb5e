/*
 * Builds the sets of ending signals once, and blocks signals for the length of a scope. A holder
 * saves the calling thread's mask and puts it back when destroyed, so it must end on the thread
 * that made it, and nested holders must end in reverse order.
 */
#include "platform/signals_held.hpp"

#include <pthread.h>

namespace platform {

namespace {

struct EndingSignals {
  sigset_t all;
  sigset_t sent;
};

// The one list of the ending signals; every other use is derived from it.
const EndingSignals& ending_signal_sets() {
  static const EndingSignals sets = [] {
    EndingSignals s;
    sigemptyset(&s.all);
    sigemptyset(&s.sent);
    const auto sent = [&s](int sig) {
      sigaddset(&s.all, sig);
      sigaddset(&s.sent, sig);
    };
    for (const int sig : {SIGHUP, SIGQUIT, SIGTERM, SIGABRT, SIGALRM, SIGVTALRM, SIGPROF, SIGUSR1, SIGUSR2, SIGIO,
                          SIGXCPU})
      sent(sig);
#ifdef SIGPWR
    sent(SIGPWR);
#endif
#ifdef SIGSTKFLT
    sent(SIGSTKFLT);
#endif
    // The real-time signals the C library leaves to programs.
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) sent(sig);
    // Entered in `all` only, which keeps fault signals out of what the holds block.
    for (const int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS}) sigaddset(&s.all, sig);
    return s;
  }();
  return sets;
}

}  // namespace

const sigset_t& ending_signals() { return ending_signal_sets().all; }
const sigset_t& sent_ending_signals() { return ending_signal_sets().sent; }

SignalsHeld::SignalsHeld(std::initializer_list<int> signals) {
  sigset_t held;
  sigemptyset(&held);
  for (const int sig : signals) sigaddset(&held, sig);
  pthread_sigmask(SIG_BLOCK, &held, &old_);
}

SignalsHeld::SignalsHeld(const sigset_t& signals) { pthread_sigmask(SIG_BLOCK, &signals, &old_); }

// Restores the whole mask instead of unblocking, so a signal an outer holder blocked stays
// blocked.
SignalsHeld::~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }

void ignore_pipe_and_size_signals() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
  sigaction(SIGXFSZ, &ignore, nullptr);
}

}  // namespace platform
