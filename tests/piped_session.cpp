#include "tests/piped_session.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace e2e {

PipedSession::PipedSession(const std::filesystem::path& root, const Options& opt) {
  const auto env = run_settings(root, {}, opt);
  int in[2], out[2];
  if (pipe(in) != 0) return;
  if (pipe(out) != 0) {
    close(in[0]);
    close(in[1]);
    return;
  }
  pid_ = fork();
  if (pid_ == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, 2);
    for (const int fd : {in[0], in[1], out[0], out[1], quiet}) close(fd);
    become_korva(env, opt);
  }
  close(in[0]);
  close(out[1]);
  to_ = in[1];
  from_ = out[0];
  // A session that has ended takes no more lines: the write fails.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &pipe_action_);
}

PipedSession::~PipedSession() {
  if (to_ >= 0) close(to_);  // the end of its input ends the session
  if (from_ >= 0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (char buf[4096];;) {
      pollfd p{from_, POLLIN, 0};
      if (std::chrono::steady_clock::now() > deadline) {
        kill(pid_, SIGKILL);
        break;
      }
      if (poll(&p, 1, 100) > 0 && read(from_, buf, sizeof buf) <= 0) break;
    }
    close(from_);
  }
  if (pid_ > 0) waitpid(pid_, nullptr, 0);
  sigaction(SIGPIPE, &pipe_action_, nullptr);
}

bool PipedSession::type(const std::string& lines, std::chrono::seconds limit) {
  if (pid_ <= 0) return false;
  const std::string mark = "@@" + std::to_string(++marks_) + "@@";
  const std::string input = lines + "}" + mark + "} pop\n";
  for (std::size_t at = 0; at < input.size();) {
    const ssize_t n = write(to_, input.data() + at, input.size() - at);
    if (n <= 0) return false;
    at += static_cast<std::size_t>(n);
  }
  const auto deadline = std::chrono::steady_clock::now() + limit;
  const std::string printed = "\n" + mark + "\n";
  while (out_.find(printed, seen_) == std::string::npos) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid_, SIGKILL);
      return false;
    }
    pollfd p{from_, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char buf[65536];
    const ssize_t n = read(from_, buf, sizeof buf);
    if (n <= 0) return false;
    out_.append(buf, static_cast<std::size_t>(n));
  }
  seen_ = out_.find(printed, seen_) + printed.size();
  return true;
}

std::string PipedSession::last_output(std::size_t bytes) const {
  return out_.size() <= bytes ? out_ : out_.substr(out_.size() - bytes);
}

}  // namespace e2e
