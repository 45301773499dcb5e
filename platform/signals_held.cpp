#include "platform/signals_held.hpp"

#include <pthread.h>

namespace platform {

SignalsHeld::SignalsHeld(std::initializer_list<int> signals) {
  sigset_t held;
  sigemptyset(&held);
  for (const int sig : signals) sigaddset(&held, sig);
  pthread_sigmask(SIG_BLOCK, &held, &old_);
}

SignalsHeld::~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }

}  // namespace platform
