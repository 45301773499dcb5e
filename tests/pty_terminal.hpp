#pragma once
// The real varno234 on a pseudo-terminal, as a user at a terminal runs it:
// the test types keys, resizes the window and sends signals, and sees both
// the bytes printed and the screen a terminal would show for them. As a
// shell with job control starts it, the program runs in a process group of
// its own under a parent of the terminal's session, so a stop signal stops it.
#include <sys/types.h>
#include <termios.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/terminal_emulator.hpp"

namespace fixtures {

struct TerminalOptions {
  int cols = 80, rows = 25;
  std::map<std::string, std::string> env;  // settings over those of e2e::run_settings
  std::vector<std::string> args;           // command-line arguments
  std::map<std::string, std::string> files;  // put into drive C: first
  std::filesystem::path root;    // the drive C: to use; a fresh one when empty
  std::string typed_ahead;       // keys waiting before the program starts
  std::string shown_before;      // what the user's screen showed before the start
};

class PtyTerminal {
 public:
  explicit PtyTerminal(const TerminalOptions& opt = {});
  ~PtyTerminal();
  PtyTerminal(const PtyTerminal&) = delete;
  PtyTerminal& operator=(const PtyTerminal&) = delete;

  void type(const std::string& keys);
  // Reads what the program prints until `mark` shows up in the bytes after
  // the mark the previous wait found (or time runs out).
  bool wait_for(const std::string& mark, int seconds = 10);
  // Reads until the screen satisfies `ready` (or time runs out).
  bool wait_until(const std::function<bool(const vt::Terminal&)>& ready, int seconds = 10);
  // Waits for the program to end; its exit status (128 + the signal when
  // killed), -1 if it did not end in time.
  int wait_exit(int seconds = 10);

  // The window changes size, as when the user drags it.
  void resize(int cols, int rows);
  // Sends a signal to the program itself.
  void signal(int sig);
  // Waits until the program is stopped (by a stop signal); false if it
  // does not stop in time.
  bool wait_stopped(int seconds = 10);
  // What a shell does when its job stops: prints on the terminal and puts
  // its own line mode back (the mode the terminal had before the start).
  void shell_takes_terminal(const std::string& printed);
  termios mode() const;
  const std::string& out() const { return out_; }
  const vt::Terminal& screen() const { return screen_; }
  const std::filesystem::path& root() const { return root_; }

 private:
  bool read_some(int timeout_ms);

  int master_ = -1, slave_ = -1;
  termios shell_mode_{};
  pid_t shell_ = -1;    // the stand-in shell, parent of the program
  pid_t program_ = -1;
  bool exited_ = false;
  std::string out_;
  std::size_t seen_ = 0;  // where the next wait_for starts looking
  vt::Terminal screen_;
  std::filesystem::path root_;
};

}  // namespace fixtures
