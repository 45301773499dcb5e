#pragma once
// Holds signals off for a guard's lifetime: those that arrive meanwhile wait
// and take their course when it ends.
#include <signal.h>

#include <initializer_list>

namespace platform {

class SignalsHeld {
 public:
  explicit SignalsHeld(std::initializer_list<int> signals);
  ~SignalsHeld();
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t old_;
};

// The signals that end the process (those a user or the terminal sends):
// held while a file is made and entered in a clean-up's table, so that none
// is made without its entry.
inline SignalsHeld ending_signals_held() { return SignalsHeld{SIGTERM, SIGHUP, SIGQUIT}; }

// A stop: held while bytes go to the terminal, so that what a stop writes
// never cuts them in two.
inline SignalsHeld stop_held_off() { return SignalsHeld{SIGTSTP}; }

}  // namespace platform
