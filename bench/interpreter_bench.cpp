// Prints how fast the executor runs compiled code, how fast the outer
// interpreter takes typed words, how fast the loader reads a program text
// made of one very long line, how fast the language memory hands out and
// takes back blocks in a long churn and how large a block fits after it,
// the most memory a session holds beside the bytes of its arrays, and the
// language memory left in use.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/compiler.hpp"
#include "core/interpreter.hpp"
#include "core/line_state.hpp"
#include "core/loader.hpp"
#include "core/startup.hpp"
#include "core/word_table.hpp"
#include "platform/lang_memory.hpp"

namespace {

void run_line(const char* line) {
  const std::size_t n = std::strlen(line);
  korva::text_line[0] = static_cast<std::uint8_t>(n);
  std::memcpy(korva::text_line + 1, line, n);
  korva::interpret_text_line();
}

double seconds_for(const char* line) {
  const auto start = std::chrono::steady_clock::now();
  run_line(line);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Loads the program text LONG.TXT, one line of `chars` characters: a long
// remark around a single long word, so that the figure is the loader's own
// (reading the line and cutting it into pieces); gives the seconds taken.
double seconds_to_load_one_line(const std::filesystem::path& root, std::size_t chars) {
  std::string line = "**** ";
  line.resize(chars - 2, 'x');
  line += " {";
  std::ofstream(root / "LONG.TXT", std::ios::binary) << line << "\r\n";
  const char* name = "\\long";
  korva::next_load_name[0] = static_cast<std::uint8_t>(std::strlen(name));
  std::memcpy(korva::next_load_name + 1, name, korva::next_load_name[0]);
  const auto start = std::chrono::steady_clock::now();
  korva::start_load();
  while (korva::load_active != 0) korva::interpret_next_line();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Makes and frees blocks of mixed sizes, as a long session does: mostly
// texts, some arrays, now and then a large one, with a few thousand live at
// a time and each freed at a random later point. Gives the seconds taken;
// nothing made here is live afterwards.
double seconds_for_churn(int steps) {
  std::uint64_t seed = 0x9e3779b97f4a7c15u;
  const auto next = [&seed] {
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    return seed;
  };
  std::vector<lang::Addr> live;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < steps; ++i) {
    const std::uint64_t r = next();
    if (!live.empty() && (live.size() > 4000 || (r & 1) != 0)) {
      const std::size_t k = (r >> 8) % live.size();
      lang::release(live[k]);
      live[k] = live.back();
      live.pop_back();
      continue;
    }
    const std::uint32_t kind = (r >> 1) % 100;
    std::uint32_t bytes;
    if (kind < 85)
      bytes = 3 + static_cast<std::uint32_t>((r >> 16) % 62);  // a short text
    else if (kind < 97)
      bytes = 64 + static_cast<std::uint32_t>((r >> 16) % 4000);  // a long text or a small array
    else
      bytes = 4096 + static_cast<std::uint32_t>((r >> 16) % (4u << 20));  // an array
    if (const lang::Addr a = lang::alloc(bytes)) live.push_back(a);
  }
  for (const lang::Addr a : live) lang::release(a);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

long resident_kb() {
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Makes `count` arrays of `cells` cells with %make in a compiled loop, in a
// process of its own started before anything else, and prints the bytes the
// arrays hold beside how much the process grew at most: the rest is the
// allocator's bookkeeping.
void print_peak_for_arrays(const std::filesystem::path& root, int count, int cells) {
  std::fflush(stderr);
  const pid_t child = fork();
  if (child == 0) {
    setenv("KORVA_ROOT", root.c_str(), 1);
    korva::allocate_start_up_state();
    korva::register_builtin_words();
    char line[96];
    std::snprintf(line, sizeof line, "//sublime grab for// %d %%make rm |next super|", cells);
    run_line(line);
    const std::uint64_t live_before = lang::bytes_in_use();
    const long start_kb = resident_kb();
    std::snprintf(line, sizeof line, "%d grab", count);
    run_line(line);
    const double live_mb = static_cast<double>(lang::bytes_in_use() - live_before) / (1 << 20);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double grew_mb = static_cast<double>(usage.ru_maxrss - start_kb) / 1024;
    std::fprintf(stderr,
                 "language memory: %d arrays of %d cells, %.0f MB live: the session grew by %.0f MB at most "
                 "(%.1f%% more), %.0f MB resident at most\n",
                 count, cells, live_mb, grew_mb, 100 * (grew_mb - live_mb) / live_mb,
                 static_cast<double>(usage.ru_maxrss) / 1024);
    std::fflush(stderr);
    _exit(0);
  }
  int status = 0;
  if (child > 0) waitpid(child, &status, 0);
}

}  // namespace

int main() {
  // Drive C: of the bench's own, for the program texts it loads.
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "korva-bench-drive";
  std::filesystem::create_directories(root);
  print_peak_for_arrays(root, 190000, 1340);
  print_peak_for_arrays(root, 2500000, 10);
  setenv("KORVA_ROOT", root.c_str(), 1);
  korva::allocate_start_up_state();
  korva::register_builtin_words();
  const auto blocks_before = lang::blocks_in_use();

  const std::uint32_t largest_before = lang::largest_free_run();
  // The first churn also lays out the allocator's bookkeeping; the second
  // runs on what the first left.
  const int steps = 4000000;
  for (const char* which : {"first", "second"}) {
    const double tc = seconds_for_churn(steps);
    std::fprintf(stderr, "language memory: %s churn, %d makes and frees of mixed sizes in %.3f s, %.1f ns each\n",
                 which, steps, tc, tc * 1e9 / steps);
  }
  std::fprintf(stderr, "language memory: longest free run, before the churns %u MB, after them %u MB\n",
               largest_before >> 20, lang::largest_free_run() >> 20);

  // A counted loop whose body is a literal push and a pop by the test.
  run_line("//sublime spin for// :y maybe// |on |next super|");
  const int loops = 2000000;
  char line[64];
  std::snprintf(line, sizeof line, "%d spin", loops);
  const double t = seconds_for(line);
  // Each iteration runs five cells: for2, the literal, the test, next (and the jump target).
  std::fprintf(stderr, "executor: %d loop iterations in %.3f s, %.1f ns per iteration\n", loops, t, t * 1e9 / loops);

  std::string words;
  for (int i = 0; i < 40; ++i) words += ":a pop ";
  words.resize(250);
  words = words.substr(0, words.rfind(" pop") + 4);
  const int lines = 20000;
  const auto start = std::chrono::steady_clock::now();
  std::FILE* devnull = std::freopen("/dev/null", "w", stdout);
  for (int i = 0; i < lines; ++i) run_line(words.c_str());
  const double ti = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  (void)devnull;
  std::fprintf(stderr, "interpreter: %d lines of typed words in %.3f s, %.1f us per line\n", lines, ti, ti * 1e6 / lines);
  for (const std::size_t megabytes : {4, 8}) {
    const std::size_t chars = megabytes << 20;
    const double tl = seconds_to_load_one_line(root, chars);
    std::fprintf(stderr, "loader: a program text of one line of %zu characters (%zu MB) in %.3f s, %.1f ns per character\n",
                 chars, megabytes, tl, tl * 1e9 / static_cast<double>(chars));
  }
  std::filesystem::remove_all(root);
  std::fprintf(stderr, "language memory: %llu blocks more in use after the runs than before (the definition)\n",
               static_cast<unsigned long long>(lang::blocks_in_use() - blocks_before));
  return 0;
}
