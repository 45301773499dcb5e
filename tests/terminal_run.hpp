#pragma once
// varno234 on a pseudo-terminal: its keyboard is a terminal (raw, Ctrl-C
// arrives as the key 3), and the test types and reads as a user would.
#include <sys/types.h>

#include <string>

#include "tests/e2e.hpp"
#include "tests/pty_pair.hpp"

namespace e2e {

class TerminalRun {
 public:
  // Starts the run in the drive of `opt` (a fresh one when none is given)
  // and waits for its start banner.
  explicit TerminalRun(const Options& opt);
  ~TerminalRun();
  TerminalRun(const TerminalRun&) = delete;
  TerminalRun& operator=(const TerminalRun&) = delete;

  void type(const std::string& keys) { pty_.send(keys); }
  // Reads the screen until `text` shows after what earlier waits consumed;
  // false when it did not within `seconds`.
  bool wait_for(const std::string& text, int seconds = 20);
  // Waits for the end of the run: its exit status, -1 when it did not end.
  int wait_exit(int seconds = 20);
  // Everything shown so far.
  const std::string& screen() const { return screen_; }

 private:
  fixtures::PtyPair pty_;
  pid_t pid_ = -1;
  std::string screen_;
  std::size_t seen_ = 0;
};

}  // namespace e2e
