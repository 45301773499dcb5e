// Prints how fast the executor runs compiled code and how fast the outer
// interpreter takes typed words, and the language memory left in use.
#include <chrono>
#include <cstdio>
#include <cstring>

#include "core/compiler.hpp"
#include "core/interpreter.hpp"
#include "core/line_state.hpp"
#include "core/startup.hpp"
#include "core/word_table.hpp"
#include "platform/lang_memory.hpp"

namespace {

void run_line(const char* line) {
  const std::size_t n = std::strlen(line);
  korva::textline[0] = static_cast<std::uint8_t>(n);
  std::memcpy(korva::textline + 1, line, n);
  korva::interpret_textline();
}

double seconds_for(const char* line) {
  const auto start = std::chrono::steady_clock::now();
  run_line(line);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
  korva::initvars();
  korva::initialize_hyperc();
  const auto blocks_before = lang::blocks_in_use();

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
  std::fprintf(stderr, "language memory: %llu blocks more in use after the runs than before (the definition)\n",
               static_cast<unsigned long long>(lang::blocks_in_use() - blocks_before));
  return 0;
}
