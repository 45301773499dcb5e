// libFuzzer target: arbitrary bytes as typed lines or as a program text, run
// by the real interpreter in this process, with a session reset after each.
//
// The first byte picks the form: even - the rest are typed lines; odd - the
// rest is a program text, loaded as FUZZ.TXT. Either way the rest is also
// stored as FUZZ.TXT, so a typed ":fuzz in" loads it too.
//
// Commands are logged but never run (KORVA_CMDDRY=1), keys meet the end of
// input (standard input is /dev/null), waits return at once (KORVA_NOWAIT=1),
// the speaker is silent. A program that runs on longer than a user would
// wait for is ended as a user would end it; a loop inside a word that cannot
// be ended so is left to libFuzzer's timeout and counts as a hang.
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "core/executor.hpp"
#include "core/interpreter.hpp"
#include "core/line_state.hpp"
#include "core/loader.hpp"
#include "core/session_reset.hpp"
#include "core/state.hpp"
#include "platform/dos_path.hpp"
#include "platform/settings.hpp"
#include "platform/waits.hpp"

namespace fs = std::filesystem;

namespace {

// Longest a program may run per input before it is ended, and most lines a
// load may hand out (a text that loads itself would go on for ever).
constexpr auto kRunLimit = std::chrono::milliseconds(100);
constexpr int kLoadLineLimit = 5000;

std::atomic<long long> deadline_ns{0};  // 0: no input running
std::mutex watchdog_mutex;  // an input's end and the watchdog's writes never overlap

long long now_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Ends a runaway program: the executor stops at a code position of 0 and the
// interpreter at a cleared run flag. Written again every few milliseconds until
// the input is over, since a running routine may set the position again.
void watchdog() {
  for (;;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    std::lock_guard lock(watchdog_mutex);
    const long long d = deadline_ns.load();
    if (d != 0 && now_ns() > d) {
      korva::keep_running = 0;
      korva::instruction_pointer = 0;
    }
  }
}

fs::path own_dir;  // removed when the fuzzer exits
fs::path root;
std::set<fs::path> starter_paths;

// Files and folders a program made in drive C: are removed, so each input
// starts from the same drive.
void tidy_drive() {
  std::error_code ec;
  std::set<fs::path> extra;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!starter_paths.contains(it->path())) {
      extra.insert(it->path());
      it.disable_recursion_pending();
    }
  }
  for (const auto& p : extra) fs::remove_all(p, ec);
}

void set_line(const std::uint8_t* p, std::size_t n) {
  if (n > 255) n = 255;  // as the line editor keeps it
  korva::text_line[0] = static_cast<std::uint8_t>(n);
  std::memcpy(korva::text_line + 1, p, n);
}

void pump_load() {
  for (int n = 0; n < kLoadLineLimit && korva::load_active != 0 && korva::keep_running != 0; ++n)
    korva::interpret_next_line();
}

void run_typed(const std::uint8_t* data, std::size_t size) {
  std::size_t start = 0;
  while (start <= size && korva::keep_running != 0) {
    std::size_t end = start;
    while (end < size && data[end] != '\n') ++end;
    set_line(data + start, end - start);
    korva::interpret_text_line();
    pump_load();
    start = end + 1;
  }
}

void run_program_text() {
  const char* name = "fuzz";
  korva::next_load_name[0] = static_cast<std::uint8_t>(std::strlen(name));
  std::memcpy(korva::next_load_name + 1, name, korva::next_load_name[0]);
  korva::start_load();
  pump_load();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* tmp = std::getenv("TMPDIR");
  std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/korva-fuzz-XXXXXX";
  const char* dir = mkdtemp(templ.data());
  if (!dir) return 1;
  own_dir = dir;
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(own_dir, ec);
  });
  root = own_dir / "c";
  setenv("KORVA_ROOT", root.c_str(), 1);
  setenv("KORVA_CONSOLE", "plain", 1);
  setenv("KORVA_CMDDRY", "1", 1);
  setenv("KORVA_NOWAIT", "1", 1);
  setenv("KORVA_SPEAKER", "off", 1);
  setenv("KORVA_COM1", "/dev/null", 1);
  setenv("KORVA_COM2", "/dev/null", 1);
  unsetenv("KORVA_CMDLOG");
  // Graphics words meet no display: no window opens while fuzzing.
  unsetenv("DISPLAY");
  // Keys meet the end of input; what is printed goes nowhere.
  const int null_fd = open("/dev/null", O_RDWR);
  dup2(null_fd, STDIN_FILENO);
  dup2(null_fd, STDOUT_FILENO);
  close(null_fd);
  platform::skip_waits(true);
  platform::reload_settings();
  platform::korva_root();
  platform::change_folder(platform::kHomeFolder);
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    starter_paths.insert(it->path());
  korva::session_start();
  // libFuzzer times slow inputs by SIGALRM, and sets its handler after this
  // returns only on a signal still at its default: the session's clean-up
  // handler is taken off it again.
  signal(SIGALRM, SIG_DFL);
  std::thread(watchdog).detach();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool program_text = (data[0] & 1) != 0;
  ++data;
  --size;
  {
    std::ofstream f(root / "draun" / "draunian" / "FUZZ.TXT", std::ios::binary);
    f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  korva::session_reset();
  platform::change_folder(platform::kHomeFolder);
  deadline_ns = now_ns() + std::chrono::duration_cast<std::chrono::nanoseconds>(kRunLimit).count();
  if (program_text)
    run_program_text();
  else
    run_typed(data, size);
  {
    std::lock_guard lock(watchdog_mutex);
    deadline_ns = 0;
  }
  korva::session_reset();
  tidy_drive();
  return 0;
}
