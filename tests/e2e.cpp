/*
 * Runs a program as a child process on files or a pipe and turns its raw console output into text
 * that tests can compare. korva prepares a root folder and a work folder beside it, forks, and
 * polls the child until it ends or the time limit passes; the child side goes through become_korva
 * and does not return. The captured output then passes through after_banner and transcript, and
 * the helpers further down filter echoed input and prompts out of that transcript. Roots are left
 * on disk, so a test can look into them or pass one to a second run.
 */
#include "tests/e2e.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace e2e {

namespace fs = std::filesystem;

// The process id keeps test processes running side by side apart, and the atomic counter keeps
// calls within one process apart. Process ids are reused, so a folder left by an earlier process
// is wiped first.
fs::path fresh_root() {
  static std::atomic<int> counter{0};
  fs::path base = fs::temp_directory_path() /
                  ("korva-e2e-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
  fs::remove_all(base);
  fs::create_directories(base / "draun" / "draunian");
  return base;
}

void put_file(const fs::path& root, const std::string& rel, const std::string& bytes) {
  fs::path p = root / rel;
  fs::create_directories(p.parent_path());
  std::ofstream f(p, std::ios::binary);
  f << bytes;
}

std::string read_file(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// Values from opt.env replace the defaults. An empty value stays in the map, because become_korva
// needs to see it to unset a variable that the child would otherwise inherit.
std::map<std::string, std::string> run_settings(const fs::path& root, const fs::path& log, const Options& opt) {
  std::map<std::string, std::string> env = {
      {"KORVA_CONSOLE", "plain"}, {"KORVA_ROOT", root.string()},
      {"KORVA_CMDDRY", "1"},      {"KORVA_CMDLOG", log.string()},
      {"KORVA_SPEAKER", "off"},   {"KORVA_SEED", "1"},
  };
  for (const auto& [k, v] : opt.env) env[k] = v;
  return env;
}

void become_korva(const std::map<std::string, std::string>& env, const Options& opt) {
  for (const auto& [k, v] : env) {
    if (v.empty())
      unsetenv(k.c_str());
    else
      setenv(k.c_str(), v.c_str(), 1);
  }
  // An inherited DISPLAY is dropped, so a run reaches a display only when its settings name one.
  unsetenv("DISPLAY");
  if (auto d = env.find("DISPLAY"); d != env.end() && !d->second.empty()) setenv("DISPLAY", d->second.c_str(), 1);
  std::vector<std::string> args = {opt.program.empty() ? std::string(KORVA_BIN) : opt.program.string()};
  args.insert(args.end(), opt.args.begin(), opt.args.end());
  std::vector<char*> argv;
  // These pointers lead into the strings of args, so args must not change between here and execv.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  execv(argv[0], argv.data());
  // Reached only when execv fails. _exit skips the exit handlers and stream buffers that the fork
  // copied from the test process.
  _exit(127);
}

Run korva(const std::string& input, const Options& opt) {
  Run run;
  run.root = opt.root.empty() ? fresh_root() : opt.root;
  fs::create_directories(run.root / "draun" / "draunian");
  // Beside the root, not in it, so tests that count the entries of the drive don't see these
  // files.
  const fs::path work = run.root.string() + ".io";
  fs::create_directories(work);
  const fs::path in = work / "stdin", out = work / "stdout", err = work / "stderr", log = work / "cmd.log";
  put_file(work, "stdin", input);
  // With a reused root, an earlier log would otherwise be read back as this run's.
  fs::remove(log);
  int pipe_ends[2] = {-1, -1};
  if (opt.later_input && pipe(pipe_ends) != 0) return run;

  const auto env = run_settings(run.root, log, opt);
  pid_t pid = fork();
  if (pid == 0) {
    int i = opt.later_input ? pipe_ends[0] : open(in.c_str(), O_RDONLY);
    // If the child kept its copy of the write end, its standard input would never reach an end.
    if (opt.later_input) close(pipe_ends[1]);
    int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(i, 0);
    dup2(o, 1);
    dup2(e, 2);
    become_korva(env, opt);
  }
  std::thread feeder;
  if (opt.later_input) {
    // With the parent's read end closed, the child's end decides whether a write can still
    // succeed.
    close(pipe_ends[0]);
    feeder = std::thread([&opt, &input, fd = pipe_ends[1]] {
      // A program that has ended takes nothing more: the write fails.
      sigset_t pipe_signal;
      sigemptyset(&pipe_signal);
      sigaddset(&pipe_signal, SIGPIPE);
      // SIGPIPE goes to the thread that wrote, so blocking it here is enough to turn it into a
      // failed write instead of the end of the test process.
      pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);
      const auto give = [fd](const std::string& bytes) {
        // A pipe may take only part of the bytes: if 4096 of 5000 go in, the next round offers the
        // remaining 904.
        for (std::size_t at = 0; at < bytes.size();) {
          const ssize_t n = write(fd, bytes.data() + at, bytes.size() - at);
          if (n <= 0) return;
          at += static_cast<std::size_t>(n);
        }
      };
      give(input);
      give(opt.later_input());
      close(fd);
    });
  }
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(opt.timeout_seconds);
  rusage usage{};
  for (;;) {
    pid_t r = wait4(pid, &status, WNOHANG, &usage);
    if (r == pid) {
      // A child ended by a signal gets 128 plus its number, so SIGTERM (15) gives 143.
      run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      break;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      // SIGKILL cannot be caught, so this blocking wait ends; it reaps the child and fills in
      // usage.
      wait4(pid, &status, 0, &usage);
      run.status = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // Joined after the child is gone, when a feeder stuck on a full pipe gets its write failed. The
  // thread uses opt and input by reference, so it must end before this function returns.
  if (feeder.joinable()) feeder.join();
  run.peak_kb = usage.ru_maxrss;
  run.out = read_file(out);
  run.err = read_file(err);
  if (fs::exists(log)) run.cmdlog = read_file(log);
  return run;
}

std::string after_banner(const std::string& out) {
  const std::string mark = "ALTHOUGH THIS IS USUALLY STARTED BY THE COMMAND  Z3\n";
  auto p = out.find(mark);
  return p == std::string::npos ? out : out.substr(p + mark.size());
}

// Replays the output on one line buffer with a cursor. For "a", the glyph B2, backspace, blank,
// backspace, newline, the blank overwrites the glyph and leaves "a ", and finish_line then cuts
// that blank, giving "a".
std::string transcript(const std::string& out) {
  const std::string printed = after_banner(out);
  std::string result, line;
  std::size_t cursor = 0;
  bool edited = false;
  // Just one blank goes, and only on a line that held a backspace, so trailing blanks the program
  // printed on other lines survive.
  auto finish_line = [&] {
    // The editor wipes its glyph with a blank before the line end.
    if (edited && !line.empty() && line.back() == ' ') line.pop_back();
    result += line;
    line.clear();
    cursor = 0;
    edited = false;
  };
  for (char c : printed) {
    if (c == '\b') {
      if (cursor > 0) --cursor;
      edited = true;
    } else if (c == '\n') {
      finish_line();
      result += '\n';
    } else {
      if (cursor < line.size())
        line[cursor] = c;
      else
        line += c;
      ++cursor;
    }
  }
  // A glyph left at the end of an unfinished line is the cursor.
  while (!line.empty() && (line.back() == '\xB2' || line.back() == '\xDB')) line.pop_back();
  finish_line();
  return result;
}

// Drops every line that starts with three blanks, even one the program indented itself; printed is
// narrower and also compares with the input.
std::string unprompted_lines(const std::string& all) {
  std::string shown;
  for (std::size_t from = 0; from < all.size();) {
    std::size_t to = all.find('\n', from);
    if (to == std::string::npos) to = all.size();
    const std::string line = all.substr(from, to - from);
    if (!line.empty() && !line.starts_with("   ")) shown += line + "\n";
    from = to + 1;
  }
  return shown;
}

std::string session(const std::string& input, const Options& opt) { return transcript(korva(input, opt).out); }

namespace {

std::string without_last_prompt(std::string t) {
  const std::string tail = "   \n";
  if (t.ends_with(tail)) t.erase(t.size() - tail.size());
  return t;
}

}  // namespace

std::string shown(const std::string& input, const Options& opt) { return without_last_prompt(session(input, opt)); }

std::string printed(const std::string& input, const Options& opt) { return printed(input, korva(input, opt)); }

// A line counts as an echo when the text after its three blanks occurs anywhere in the input, not
// just as a whole line. With "3 pop" typed, a printed "   3" is dropped too, and so is a bare
// prompt, since empty text is found in any input.
std::string printed(const std::string& input, const Run& run) {
  const std::string all = without_last_prompt(transcript(run.out));
  std::string result;
  std::size_t start = 0;
  while (start < all.size()) {
    std::size_t end = all.find('\n', start);
    if (end == std::string::npos) end = all.size();
    const std::string line = all.substr(start, end - start);
    const bool echo = line.rfind("   ", 0) == 0 && input.find(line.substr(3)) != std::string::npos;
    // A last line without a newline stays without one.
    if (!echo) result += end == all.size() ? line : line + "\n";
    start = end + 1;
  }
  return result;
}

// Pops print the top item first, so the lines are gathered in printed order and joined in reverse:
// "2" then "1" gives "1 2". Whatever the line itself prints is gathered as well and ends up at the
// right.
std::string stack_after(const std::string& line, int pops) {
  std::string popper;
  for (int i = 0; i < pops; ++i) popper += "pop ";
  const std::string input = line + "\n" + popper + "\n";
  const std::string all = session(input);
  std::vector<std::string> items;
  std::size_t start = 0;
  while (start < all.size()) {
    std::size_t end = all.find('\n', start);
    if (end == std::string::npos) end = all.size();
    const std::string l = all.substr(start, end - start);
    const bool echo = l.rfind("   ", 0) == 0 && (l == "   " || input.find(l.substr(3)) != std::string::npos);
    if (!echo) items.push_back(l.empty() ? "''" : l);
    start = end + 1;
  }
  std::string result;
  for (auto it = items.rbegin(); it != items.rend(); ++it) result += (result.empty() ? "" : " ") + *it;
  return result;
}

}  // namespace e2e
