// Prints how long the command interpreter takes, and how much memory, for
// command lines of many IF or CALL prefixes ("IF a==a IF a==a ... ECHO x"),
// and for such a line in a batch file (where the limit of 127 characters
// holds). Each run is a child process of its own, so that its peak memory is
// its own.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/scratch_drive.hpp"
#include "platform/command_interpreter.hpp"

namespace {

std::string times(const std::string& s, int n) {
  std::string out;
  out.reserve(s.size() * static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Runs the line in a child; prints the seconds and the child's peak memory.
void measure(const char* what, int n, const std::string& line) {
  const pid_t pid = fork();
  if (pid == 0) {
    const auto start = std::chrono::steady_clock::now();
    platform::run_command_line(line);
    const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fprintf(stderr, "%-22s n=%6d  %8.4f s", what, n, t);
    std::fflush(stderr);
    _exit(0);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  std::fprintf(stderr, "  peak %7ld KB\n", usage.ru_maxrss);
}

}  // namespace

int main() {
  const ScratchDrive drive("korva-command-bench-drive");
  const std::filesystem::path& root = drive.root();
  platform::run_command_line("cd \\");
  rusage self{};
  getrusage(RUSAGE_SELF, &self);
  std::fprintf(stderr, "memory of the bench before the runs: %ld KB\n", self.ru_maxrss);
  for (const int n : {1000, 3000, 10000, 100000}) {
    measure("command line, IF", n, times("IF a==a ", n) + "ECHO x > NUL");
    measure("command line, CALL", n, times("CALL ", n) + "ECHO x > NUL");
    std::ofstream(root / "long.bat", std::ios::binary) << "@" << times("IF a==a ", n) << "ECHO x > NUL\r\n";
    measure("batch line, IF", n, "long.bat");
  }
  return 0;
}
