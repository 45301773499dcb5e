#pragma once
// One session of the real varno234 on a pipe, for tests that type many
// lines into it: lines go in, and each batch of them ends with a line that
// prints a mark, so that the test knows when they are through.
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
  PipedSession(const std::filesystem::path& root, const Options& opt);
  PipedSession(const PipedSession&) = delete;
  PipedSession& operator=(const PipedSession&) = delete;
  // Ends the session with the end of its input; one that does not end (a
  // line left waiting) is stopped.
  ~PipedSession();

  pid_t pid() const { return pid_; }

  // Types the lines and waits until they are through, `limit` at the most.
  // False when the session ended, stopped taking lines, or ran past the
  // limit (then it is stopped).
  bool type(const std::string& lines, std::chrono::seconds limit = std::chrono::seconds(120));

  // What the last lines printed, for a report.
  std::string last_output(std::size_t bytes) const;

 private:
  pid_t pid_ = -1;
  int to_ = -1, from_ = -1;
  struct sigaction pipe_action_ {};
  int marks_ = 0;
  std::string out_;
  std::size_t seen_ = 0;
};

}  // namespace e2e
