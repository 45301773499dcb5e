// Prints how fast the ansi console shows printed lines on a terminal, what a
// full repaint of the screen costs in bytes and time, and how much processor
// time varno234 uses while it waits for a key, in text mode and, when a
// display is there, in graphics mode.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "core/interpreter.hpp"
#include "core/line_state.hpp"
#include "core/startup.hpp"
#include "core/word_table.hpp"
#include "platform/ansi_renderer.hpp"
#include "platform/console.hpp"
#include "text/console_output.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void run_line(const char* line) {
  const std::size_t n = std::strlen(line);
  korva::text_line[0] = static_cast<std::uint8_t>(n);
  std::memcpy(korva::text_line + 1, line, n);
  korva::interpret_text_line();
}

// A terminal of 80x25 that takes everything written to it, as a fast
// terminal would; the bytes are counted.
class DrainedTerminal {
 public:
  DrainedTerminal() {
    winsize ws{};
    ws.ws_col = 80;
    ws.ws_row = 25;
    if (openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) std::exit(1);
    reader_ = std::thread([this] {
      char buf[65536];
      while (!stop_) {
        pollfd p{master_, POLLIN, 0};
        if (poll(&p, 1, 20) <= 0) continue;
        const ssize_t n = read(master_, buf, sizeof buf);
        if (n > 0) bytes_ += static_cast<std::size_t>(n);
      }
    });
  }
  ~DrainedTerminal() {
    stop_ = true;
    reader_.join();
  }
  int slave() const { return slave_; }
  std::size_t bytes() const { return bytes_; }

 private:
  int master_ = -1, slave_ = -1;
  std::atomic<bool> stop_{false};
  std::atomic<std::size_t> bytes_{0};
  std::thread reader_;
};

void print_speed() {
  DrainedTerminal term;
  setenv("KORVA_CONSOLE", "ansi", 1);
  const int saved_stdout = dup(STDOUT_FILENO);
  dup2(term.slave(), STDOUT_FILENO);
  korva::allocate_start_up_state();
  korva::register_builtin_words();
  run_line("//sublime lines for// :a_printed_line_of_the_benchmark pop |next super|");
  double times[2];
  const int counts[2] = {2000, 300000};
  for (int i = 0; i < 2; ++i) {
    char line[32];
    std::snprintf(line, sizeof line, "%d lines", counts[i]);
    const auto start = Clock::now();
    run_line(line);
    korva::console_flush();
    times[i] = seconds_since(start);
  }
  platform::console_release();
  dup2(saved_stdout, STDOUT_FILENO);
  for (int i = 0; i < 2; ++i)
    std::printf("ansi console: %d printed lines shown in %.1f ms\n", counts[i], times[i] * 1e3);
}

void full_repaint() {
  struct Screenful {
    const char* name;
    bool colourful;
  };
  for (const Screenful kind : {Screenful{"80x25 letters in one colour", false},
                               Screenful{"80x25 block glyphs, each row in its own colours", true}}) {
    platform::Screen s;
    if (kind.colourful) {
      for (int r = 0; r < platform::kScreenRows; ++r) {  // inserted rows take the current colours
        s.textcolor(1 + r % 15);
        s.textbackground(r % 8);
        s.gotoxy(1, 1);
        s.insline();
      }
    }
    for (int r = 0; r < platform::kScreenRows; ++r) {
      for (int c = 0; c < platform::kScreenCols; ++c) {
        s.gotoxy(c + 1, r + 1);
        s.put(static_cast<std::uint8_t>(kind.colourful ? 176 + c % 48 : 'a' + (r + c) % 26));
      }
    }
    platform::AnsiRenderer r;
    const int rounds = 2000;
    std::size_t bytes = 0;
    const auto start = Clock::now();
    for (int i = 0; i < rounds; ++i) {
      r.invalidate();
      bytes = r.render(s, 80, 25).size();
    }
    std::printf("full repaint, %s: %zu bytes, %.1f us\n", kind.name, bytes, seconds_since(start) * 1e6 / rounds);
  }
}

// The line editor's cursor in text and in graphics mode, as the ansi
// console shows them.
constexpr const char* kTextGlyph = "\xE2\x96\x93";
constexpr const char* kGraphicsGlyph = "\xE2\x96\x88";

long cpu_ticks(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string skip;
  for (int i = 0; i < 11; ++i) fields >> skip;  // state .. cmajflt
  long utime = 0, stime = 0;
  fields >> utime >> stime;
  return utime + stime;
}

// The processor time varno234 uses in 2 s at its prompt, once `typed` has
// been typed and the prompt with `glyph` (UTF-8) is drawn.
void idle_cpu(const char* what, const std::string& typed, const char* glyph) {
  int master = -1;
  winsize ws{};
  ws.ws_col = 80;
  ws.ws_row = 25;
  const pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
  if (pid == 0) {
    setenv("KORVA_CONSOLE", "ansi", 1);
    setenv("KORVA_CMDDRY", "1", 1);
    setenv("KORVA_SPEAKER", "off", 1);
    setenv("KORVA_NOWAIT", "1", 1);
    const std::string root = "/tmp/korva-console-bench-" + std::to_string(getpid());
    setenv("KORVA_ROOT", root.c_str(), 1);
    execl(KORVA_BIN, KORVA_BIN, static_cast<char*>(nullptr));
    _exit(127);
  }
  // Until the prompt is drawn, then quiet.
  std::string out;
  const auto wait_for = [&](const std::string& mark) {
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (out.find(mark) == std::string::npos && Clock::now() < deadline) {
      pollfd p{master, POLLIN, 0};
      if (poll(&p, 1, 50) > 0) {
        char buf[4096];
        const ssize_t n = read(master, buf, sizeof buf);
        if (n > 0) out.append(buf, static_cast<std::size_t>(n));
      }
    }
    return out.find(mark) != std::string::npos;
  };
  bool ready = wait_for(kTextGlyph);
  if (ready && !typed.empty()) {
    out.clear();
    ready = write(master, typed.data(), typed.size()) == static_cast<ssize_t>(typed.size()) && wait_for(glyph);
  }
  if (ready) {
    const long before = cpu_ticks(pid);
    const auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const long used = cpu_ticks(pid) - before;
    std::printf("waiting for a key%s: %ld clock ticks of processor time in %.1f s (%ld ticks a second)\n", what, used,
                seconds_since(start), sysconf(_SC_CLK_TCK));
  } else {
    std::printf("waiting for a key%s: the prompt did not come\n", what);
  }
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  close(master);
}

}  // namespace

int main() {
  print_speed();
  full_repaint();
  idle_cpu("", "", kTextGlyph);
  const char* display = std::getenv("DISPLAY");
  if (display && *display)
    idle_cpu(" in graphics mode", "graph\r", kGraphicsGlyph);
  else
    std::printf("waiting for a key in graphics mode: no display (run under xvfb-run -a)\n");
  return 0;
}
