#include "platform/terminal_resize.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

namespace {

volatile sig_atomic_t resized = 0;
int wake_pipe[2] = {-1, -1};

void on_resize(int) { terminal_content_lost(); }

}  // namespace

void terminal_content_lost() {
  const int saved = errno;
  resized = 1;
  const char byte = 1;
  if (wake_pipe[1] >= 0 && write(wake_pipe[1], &byte, 1) < 0) {
    // Full pipe: a wake-up already waits.
  }
  errno = saved;
}

void watch_terminal_size() {
  if (wake_pipe[0] >= 0) return;
  if (pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    wake_pipe[0] = wake_pipe[1] = -1;
    return;
  }
  struct sigaction sa {};
  sa.sa_handler = on_resize;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &sa, nullptr);
}

bool take_terminal_resize() {
  if (wake_pipe[0] < 0) return false;
  // A change that comes while this runs is taken now or left for the next
  // call, never lost: the flag is cleared before the pipe is drained.
  bool changed = resized != 0;
  resized = 0;
  char drain[64];
  while (read(wake_pipe[0], drain, sizeof drain) > 0) changed = true;
  return changed;
}

int terminal_resize_fd() { return wake_pipe[0]; }

bool terminal_size(int fd, int& cols, int& rows) {
  winsize ws{};
  if (ioctl(fd, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return false;
  cols = ws.ws_col;
  rows = ws.ws_row;
  return true;
}

}  // namespace platform
