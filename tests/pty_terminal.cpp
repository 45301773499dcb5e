/*
 * Plays both the terminal and the shell around the real program, on a pseudo-terminal. The
 * constructor forks a shell process, which forks the program as its foreground job and reports the
 * job's process id through a pipe. Output read from the master side goes both into a text log,
 * searched by wait_for, and into a screen model, examined by wait_until. Reading happens only
 * inside the waiting calls and resize, so a test has to keep calling them for the screen to
 * advance.
 */
#include "tests/pty_terminal.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

#include "tests/e2e.hpp"

namespace fixtures {

PtyTerminal::PtyTerminal(const TerminalOptions& opt) : screen_(opt.cols, opt.rows) {
  screen_.feed(opt.shown_before);
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(opt.rows);
  ws.ws_col = static_cast<unsigned short>(opt.cols);
  if (openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) return;
  tcgetattr(slave_, &shell_mode_);
  // Typed before any process is started, so the keys already wait in the terminal when the program
  // first reads.
  if (!opt.typed_ahead.empty()) type(opt.typed_ahead);
  root_ = opt.root.empty() ? e2e::fresh_root() : opt.root;
  for (const auto& [name, bytes] : opt.files) e2e::put_file(root_, name, bytes);
  e2e::Options run;
  run.args = opt.args;
  run.env = opt.env;
  const auto settings = e2e::run_settings(root_, root_.string() + ".cmd.log", run);
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return;
  shell_ = fork();
  if (shell_ == 0) {
    // The shell: leader of the terminal's session.
    setsid();
    // Only a session leader without a terminal can take one, hence setsid first.
    ioctl(slave_, TIOCSCTTY, 0);
    close(master_);
    close(report[0]);
    // The limit passes to the job as well, so neither the program nor the shell repeating its
    // signal leaves a core file.
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    const pid_t job = fork();
    if (job == 0) {
      // The job: a process group of its own, in the terminal's foreground.
      setpgid(0, 0);
      ::signal(SIGTTOU, SIG_IGN);
      // The job's new group is still in the background, where this call would stop it with
      // SIGTTOU; the signal is therefore ignored just for this step.
      tcsetpgrp(slave_, getpid());
      ::signal(SIGTTOU, SIG_DFL);
      for (int fd = 0; fd <= 2; ++fd) dup2(slave_, fd);
      close(slave_);
      close(report[1]);
      e2e::become_korva(settings, run);
    }
    // Set on both sides of the fork, so the group exists whichever process runs first.
    setpgid(job, job);
    if (write(report[1], &job, sizeof job) != sizeof job) _exit(127);
    close(report[1]);
    // Ends as the program ended.
    int status = 0;
    while (waitpid(job, &status, 0) < 0 && errno == EINTR) {
    }
    // The shell dies of the same signal as the program, so the test, which can wait only for its
    // own child, sees the program's real end.
    if (WIFSIGNALED(status)) {
      ::signal(WTERMSIG(status), SIG_DFL);
      raise(WTERMSIG(status));
    }
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 127);
  }
  // Without this close the read below would hang if the shell died before reporting.
  close(report[1]);
  if (shell_ < 0 || read(report[0], &program_, sizeof program_) != sizeof program_) program_ = -1;
  close(report[0]);
}

PtyTerminal::~PtyTerminal() {
  if (shell_ > 0 && !exited_) {
    // The program is the shell's child in a group of its own and would outlive the shell, so it is
    // killed separately.
    if (program_ > 0) kill(program_, SIGKILL);
    kill(shell_, SIGKILL);
    waitpid(shell_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
  if (slave_ >= 0) close(slave_);
}

void PtyTerminal::type(const std::string& keys) {
  if (write(master_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) std::abort();
}

// False means that nothing came in time or the read failed; the callers treat both as silence.
bool PtyTerminal::read_some(int timeout_ms) {
  pollfd p{master_, POLLIN, 0};
  if (poll(&p, 1, timeout_ms) <= 0) return false;
  char buf[4096];
  const ssize_t n = read(master_, buf, sizeof buf);
  if (n <= 0) return false;
  out_.append(buf, static_cast<std::size_t>(n));
  screen_.feed(std::string_view(buf, static_cast<std::size_t>(n)));
  return true;
}

// The search starts after the previous match, so marks must be awaited in the order they are
// printed. The deadline is looked at only when a read brings nothing, so steady output can stretch
// the wait.
bool PtyTerminal::wait_for(const std::string& mark, int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  for (;;) {
    if (const auto at = out_.find(mark, seen_); at != std::string::npos) {
      seen_ = at + mark.size();
      return true;
    }
    if (!read_some(50) && std::chrono::steady_clock::now() > deadline) return false;
  }
}

bool PtyTerminal::wait_until(const std::function<bool(const vt::Terminal&)>& ready, int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!ready(screen_)) {
    if (!read_some(50) && std::chrono::steady_clock::now() > deadline) return false;
  }
  return true;
}

// Output is drained before each check, because a program blocked on a full terminal could not
// exit. Gives the exit code, 128 plus the signal number for a death by signal (SIGKILL, 9, gives
// 137), or -1 when time runs out.
int PtyTerminal::wait_exit(int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  int status = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    while (read_some(0)) {
    }
    if (waitpid(shell_, &status, WNOHANG) == shell_) {
      exited_ = true;
      while (read_some(20)) {
      }
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    read_some(20);
  }
  return -1;
}

void PtyTerminal::resize(int cols, int rows) {
  // Output already waiting was meant for the old size and is drawn before the screen model
  // changes.
  while (read_some(0)) {
  }
  screen_.resize(cols, rows);
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(cols);
  ioctl(master_, TIOCSWINSZ, &ws);  // the program gets the size-change signal
}

void PtyTerminal::signal(int sig) { kill(program_, sig); }

bool PtyTerminal::wait_stopped(int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  const std::string stat = "/proc/" + std::to_string(program_) + "/stat";
  while (std::chrono::steady_clock::now() < deadline) {
    // "pid (name) state ...": the state follows the name's last parenthesis.
    const std::string line = e2e::read_file(stat);
    // The name may itself hold parentheses, so the search runs from the end: in "42 (a) b) T 1"
    // the state is two places after the last one.
    const auto close = line.rfind(')');
    if (close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'T') return true;
    read_some(20);
  }
  return false;
}

// Puts back the mode saved before the program started and writes through the terminal side, so the
// text reaches the screen as a shell's own output would.
void PtyTerminal::shell_takes_terminal(const std::string& printed) {
  tcsetattr(slave_, TCSANOW, &shell_mode_);
  if (write(slave_, printed.data(), printed.size()) != static_cast<ssize_t>(printed.size())) std::abort();
}

termios PtyTerminal::mode() const {
  termios t{};
  tcgetattr(slave_, &t);
  return t;
}

}  // namespace fixtures
