#include "platform/process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/command_interpreter.hpp"
#include "platform/command_log.hpp"
#include "platform/console.hpp"
#include "platform/keyboard.hpp"
#include "platform/program_search.hpp"
#include "platform/settings.hpp"

extern char** environ;

namespace platform {

namespace {

// The child gets the terminal as the user keeps it: the user's own screen,
// colours, cursor and line mode; afterwards the environment takes it back
// and repaints its screen.
void before_child() {
  console_release();
  keyboard_restore();
  std::fflush(nullptr);
}

void after_child() {
  keyboard_raw();
  console_reclaim();
}

// An argument vector cannot carry a NUL byte: the program would get a
// shorter argument than the one given ("a<NUL>b" as "a"), so it is not
// started at all.
bool fits_argument_vector(const std::vector<std::string>& argv) {
  for (const auto& a : argv)
    if (a.find('\0') != std::string::npos) return false;
  return true;
}

std::vector<char*> c_argv(std::vector<std::string>& argv) {
  std::vector<char*> out;
  for (auto& a : argv) out.push_back(a.data());
  out.push_back(nullptr);
  return out;
}

// Signals a child must not inherit as caught, ignored or blocked.
void default_child_signals(sigset_t& set) {
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGQUIT);
  sigaddset(&set, SIGPIPE);
  sigaddset(&set, SIGXFSZ);
}

// The pipe between a child's output and the environment.
struct Pipe {
  int read_end = -1, write_end = -1;
  Pipe() = default;
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  ~Pipe() {
    close_read_end();
    close_write_end();
  }
  bool open() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    read_end = fds[0];
    write_end = fds[1];
    return true;
  }
  void close_read_end() {
    if (read_end >= 0) close(std::exchange(read_end, -1));
  }
  void close_write_end() {
    if (write_end >= 0) close(std::exchange(write_end, -1));
  }
};

// Writes what comes through `from` to `to` until the child closes its end
// or `to` fails.
void copy_through(int from, std::FILE* to) {
  char buf[65536];
  for (;;) {
    const ssize_t n = read(from, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    if (std::fwrite(buf, 1, static_cast<std::size_t>(n), to) != static_cast<std::size_t>(n) || std::ferror(to)) return;
  }
}

std::vector<std::string> with_translated_args(const std::vector<std::string>& argv, const std::string& path) {
  std::vector<std::string> out = host_arguments(argv);
  out[0] = argv[0].empty() ? path : argv[0];
  return out;
}

}  // namespace

int spawn_and_wait(const std::string& path, const std::vector<std::string>& argv, ChildIo io) {
  if (!fits_argument_vector(argv)) return -1;
  std::vector<std::string> args = argv.empty() ? std::vector<std::string>{path} : argv;
  auto cargv = c_argv(args);

  Pipe through;
  if (io.copy_out) {
    if (!through.open()) return -1;
    io.out = through.write_end;
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (io.in >= 0) posix_spawn_file_actions_adddup2(&actions, io.in, STDIN_FILENO);
  if (io.out >= 0) posix_spawn_file_actions_adddup2(&actions, io.out, STDOUT_FILENO);

  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, defaults;
  sigemptyset(&none);
  default_child_signals(defaults);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  before_child();
  pid_t pid = -1;
  const int err = posix_spawn(&pid, path.c_str(), &actions, &attr, cargv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);

  int result = -1;
  if (err == 0) {
    if (io.copy_out) {
      through.close_write_end();  // the end of the child's output is seen
      copy_through(through.read_end, io.copy_out);
      through.close_read_end();
    }
    int status = 0;
    pid_t r;
    do r = waitpid(pid, &status, 0);
    while (r < 0 && errno == EINTR);
    if (r == pid) result = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  after_child();
  return result;
}

int exec_program(const std::string& path, const std::vector<std::string>& argv) {
  if (!fits_argument_vector(argv)) {
    errno = EINVAL;
    return -1;
  }
  std::vector<std::string> args = argv.empty() ? std::vector<std::string>{path} : argv;
  auto cargv = c_argv(args);

  before_child();
  // Ignoring SIGINT for a moment drops one that is pending while blocked, so
  // unblocking it cannot run the handler or end us before the exec.
  struct sigaction ignore {}, old_int {}, old_quit {}, old_pipe {}, old_size {}, dfl {};
  ignore.sa_handler = SIG_IGN;
  dfl.sa_handler = SIG_DFL;
  sigaction(SIGINT, &ignore, &old_int);
  sigset_t none, old_mask;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, &old_mask);
  sigaction(SIGINT, &dfl, nullptr);
  sigaction(SIGQUIT, &dfl, &old_quit);
  sigaction(SIGPIPE, &dfl, &old_pipe);
  sigaction(SIGXFSZ, &dfl, &old_size);

  execv(path.c_str(), cargv.data());

  const int saved = errno;
  sigaction(SIGINT, &ignore, nullptr);
  sigprocmask(SIG_SETMASK, &old_mask, nullptr);
  sigaction(SIGINT, &old_int, nullptr);
  sigaction(SIGQUIT, &old_quit, nullptr);
  sigaction(SIGPIPE, &old_pipe, nullptr);
  sigaction(SIGXFSZ, &old_size, nullptr);
  after_child();
  errno = saved;
  return -1;
}

int start_waiting(const std::vector<std::string>& argv) {
  if (argv.empty()) return -1;
  log_start(argv);
  if (settings().cmd_dry) return 0;
  const FoundProgram prog = find_program(argv[0]);
  switch (prog.kind) {
    case FoundProgram::Kind::none: return -1;
    case FoundProgram::Kind::batch: return run_batch_file(prog.path, argv);
    case FoundProgram::Kind::host: return spawn_and_wait(prog.path, with_translated_args(argv, prog.path));
  }
  return -1;
}

int start_in_place(const std::vector<std::string>& argv) {
  if (argv.empty()) return -1;
  log_exec(argv);
  if (settings().cmd_dry) return -1;
  const FoundProgram prog = find_program(argv[0]);
  switch (prog.kind) {
    case FoundProgram::Kind::none: return -1;
    case FoundProgram::Kind::batch: {
      // The batch file takes the environment's place on the user's screen.
      before_child();
      console_hand_over_for_good();
      const int status = run_batch_file(prog.path, argv);
      std::fflush(nullptr);
      std::exit(status);
    }
    case FoundProgram::Kind::host: return exec_program(prog.path, with_translated_args(argv, prog.path));
  }
  return -1;
}

int restart_self() {
  log_exec({"VARNO234"});
  if (settings().cmd_dry) return -1;
  char self[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  const std::string name = n > 0 ? std::string(self, static_cast<std::size_t>(n)) : "varno234";
  return exec_program("/proc/self/exe", {name});
}

}  // namespace platform
