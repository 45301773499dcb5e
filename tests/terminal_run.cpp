/*
 * Runs the program in a child process on a pseudo-terminal while the parent gathers its output in
 * screen_. Waiting for text moves seen_ past each match, so waits must follow the order of the
 * output. The destructor kills and reaps a child that is still running.
 */
#include "tests/terminal_run.hpp"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

namespace e2e {

namespace {
const char* const kBannerEnd = "STARTED BY THE COMMAND  Z3";
}

TerminalRun::TerminalRun(const Options& opt) {
  const std::filesystem::path root = opt.root.empty() ? fresh_root() : opt.root;
  const auto env = run_settings(root, root.string() + ".cmd.log", opt);
  pid_ = fork();
  if (pid_ == 0) {
    setsid();
    for (int fd = 0; fd <= 2; ++fd) dup2(pty_.slave(), fd);
    become_korva(env, opt);
  }
  wait_for(kBannerEnd);
}

TerminalRun::~TerminalRun() {
  if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

bool TerminalRun::wait_for(const std::string& text, int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  for (;;) {
    const auto at = screen_.find(text, seen_);
    if (at != std::string::npos) {
      seen_ = at + text.size();
      return true;
    }
    if (std::chrono::steady_clock::now() > deadline) return false;
    screen_ += pty_.received();
  }
}

int TerminalRun::wait_exit(int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  int status = 0;
  // Output is read while waiting, so the child cannot stall on a full terminal buffer.
  while (waitpid(pid_, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) return -1;
    screen_ += pty_.received();
  }
  // Tells the destructor that the child is already reaped.
  pid_ = -1;
  screen_ += pty_.received();
  // A child ended by signal 9 gives 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace e2e
