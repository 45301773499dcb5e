#pragma once
// One session of the real varno234 on a pipe, for tests that type many
// lines into it: lines go in, and a line that prints a mark follows them,
// so that the test knows when they are through.
#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "tests/e2e.hpp"

namespace e2e {

class PipedSession {
 public:
  // A session in the drive `root`, with the settings of `opt` (its env).
  // `guard` bounds how long its end, at the end of its input, may take.
  PipedSession(const std::filesystem::path& root, const Options& opt,
               std::chrono::seconds guard = std::chrono::seconds(60));
  PipedSession(const PipedSession&) = delete;
  PipedSession& operator=(const PipedSession&) = delete;
  // Ends the session with the end of its input; one left waiting by a line
  // is stopped at once, one that does not end within the guard too.
  virtual ~PipedSession();

  pid_t pid() const { return pid_; }

  // Types the text. False when the session takes no more.
  bool send(const std::string& text);

  // Types a line that prints a mark and waits for it, `limit` at the most:
  // what was typed before is through. What was printed since the mark
  // before is `printed()`. False when the session ended first or ran past
  // the limit (then it is left for stopping).
  bool through(std::chrono::seconds limit);

  // Types the lines and waits until they are through.
  bool type(const std::string& lines, std::chrono::seconds limit) { return send(lines) && through(limit); }

  const std::string& printed() const { return printed_; }
  // Why the last call failed.
  const std::string& trouble() const { return trouble_; }

  // What the last lines printed, for a report.
  std::string last_output(std::size_t bytes) const;

 protected:
  enum class Output { none, some, ended };

  // Takes what the session printed, waiting up to `ms` for it.
  Output take_output(int ms);
  // The end of the pipe the session reads its input from.
  int input() const { return to_; }

  std::string trouble_;
  bool stuck_ = false;  // a line left it waiting: it is stopped at the end
  bool ended_ = false;  // it has ended and been waited for

 private:
  pid_t pid_ = -1;
  int to_ = -1, from_ = -1;
  std::chrono::seconds guard_;
  struct sigaction pipe_action_ {};
  int marks_ = 0;
  std::string out_, printed_;
  std::size_t seen_ = 0;
};

}  // namespace e2e
