/*
 * Forks the real program with its input and output on two pipes and holds a typed conversation
 * with it. Each exchange ends with a line that prints a numbered mark; output is gathered until
 * that mark turns up, and what stands before it is the answer. SIGPIPE is ignored while the
 * session object lives, and the former handling returns with its destructor.
 */
#include "tests/piped_session.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace e2e {

using Clock = std::chrono::steady_clock;

PipedSession::PipedSession(const std::filesystem::path& root, const Options& opt, std::chrono::seconds guard)
    : guard_(guard) {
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
  // With out[1] still open here, a read would never report the end of the session's output.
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
  if (pid_ > 0 && !ended_) {
    if (stuck_) kill(pid_, SIGKILL);
    const auto deadline = Clock::now() + guard_;
    // Output is drained during the wait, since a session blocked on a full pipe could not get to
    // the end of its input.
    while (take_output(100) != Output::ended) {
      if (Clock::now() > deadline) {
        kill(pid_, SIGKILL);
        break;
      }
    }
    waitpid(pid_, nullptr, 0);
  }
  if (from_ >= 0) close(from_);
  sigaction(SIGPIPE, &pipe_action_, nullptr);
}

bool PipedSession::send(const std::string& text) {
  if (pid_ <= 0) {
    trouble_ = "the session did not start";
    return false;
  }
  // A pipe may take only part of the text at a time, so the rest is offered again.
  for (std::size_t at = 0; at < text.size();) {
    const ssize_t n = write(to_, text.data() + at, text.size() - at);
    if (n <= 0) {
      trouble_ = "the session took no more input";
      return false;
    }
    at += static_cast<std::size_t>(n);
  }
  return true;
}

// The count makes each mark new, so a late answer to an earlier one cannot match. With
// "7\n@@1@@\n" gathered, printed_ becomes "7" and seen_ moves past the mark's newline, where the
// next search starts.
bool PipedSession::through(std::chrono::seconds limit) {
  const std::string mark = "@@" + std::to_string(++marks_) + "@@";
  if (!send("}" + mark + "} pop\n")) return false;
  const std::string shown = "\n" + mark + "\n";
  const auto deadline = Clock::now() + limit;
  std::size_t at;
  while ((at = out_.find(shown, seen_)) == std::string::npos) {
    if (Clock::now() > deadline) {
      stuck_ = true;
      trouble_ = "no answer within " + std::to_string(limit.count()) + " s";
      return false;
    }
    if (take_output(100) == Output::ended) {
      trouble_ = "the session ended";
      return false;
    }
  }
  printed_ = out_.substr(seen_, at - seen_);
  seen_ = at + shown.size();
  return true;
}

PipedSession::Output PipedSession::take_output(int ms) {
  pollfd p{from_, POLLIN, 0};
  if (poll(&p, 1, ms) <= 0) return Output::none;
  char buf[65536];
  const ssize_t n = read(from_, buf, sizeof buf);
  if (n <= 0) return Output::ended;
  out_.append(buf, static_cast<std::size_t>(n));
  return Output::some;
}

std::string PipedSession::last_output(std::size_t bytes) const {
  return out_.size() <= bytes ? out_ : out_.substr(out_.size() - bytes);
}

}  // namespace e2e
