// Prints how fast the graphics words run: a full-screen clear, lines painted
// with a brush and single points, each through its word as a program calls
// it, beside a text-stack `add`; and what entering and leaving graphics mode
// costs; shapes reaching far beyond the screen (the slowest forms random
// lines of the drawing words have found among them); and the brushes and a disc
// drawn where the mouse pointer stands, with the pointer shown and hidden. Needs an X display (for instance:
// xvfb-run -a build/graphics_bench).
#include <allegro.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/scratch_drive.hpp"
#include "core/session_reset.hpp"
#include "core/state.hpp"
#include "core/word_routines.hpp"
#include "graphics/display_mode.hpp"
#include "graphics/screen.hpp"
#include "platform/waits.hpp"
#include "stacks/cell_stack.hpp"
#include "stacks/main_stack.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Runs `round` n times and gives the rate per second (best of 2 tries).
template <typename Round>
double per_second(int n, Round round) {
  double best = 1e9;
  for (int t = 0; t < 2; ++t) {
    const auto start = Clock::now();
    for (int i = 0; i < n; ++i) round(i);
    best = std::min(best, seconds_since(start));
  }
  return n / best;
}

// A word with its operands, run `rounds` times a measure.
struct TypedWord {
  const char* name;
  std::vector<int> operands;
  void (*word)();
  int rounds;
  bool on_var_stack = false;  // the operands are var-stack cells

  // The line a program would type.
  std::string line() const {
    std::string typed;
    for (const int v : operands) typed += (on_var_stack ? "^" : "") + std::to_string(v) + " ";
    return typed + name;
  }
  void push_operands() const {
    for (const int v : operands)
      if (on_var_stack)
        korva::var_stack().push(v);
      else
        korva::push_int(v);
  }
};

// Words drawn over the middle of the screen, where the pointer is put.
const TypedWord kUnderPointer[] = {
    {"paintline", {1, 1, 1024, 768, 100, 1, 5}, korva::word_paintline, 2},
    {"paintline", {1, 1, 1024, 768, 100, 2, 5}, korva::word_paintline, 2},
    {"paintline", {1, 1, 1024, 768, 100, 3, 5}, korva::word_paintline, 2},
    {"paintline", {1, 1, 1024, 768, 100, 4, 5}, korva::word_paintline, 2},
    {"circlefill", {512, 384, 300, 5}, korva::word_circlefill, 100},
};

// Brushes and shapes reaching far beyond the screen: painted lines of
// huge brushes from one end of the number range to the other, brushes
// whose edge crosses the screen from a billion pixels away, and half
// circles that cross it from a long stretch of their line.
const TypedWord kFarShapes[] = {
    {"paintline", {-9000, -9000, 9000, 9000, 8191, 1, 5}, korva::word_paintline, 1},
    {"paintline", {100, 100, 101, 101, 8000, 3, 77}, korva::word_paintline, 1},
    {"paintline", {-100000, 384, 100000, 400, 5000000, 2, 9}, korva::word_paintline, 1},
    {"paintline", {-2147483647 - 1, 384, 2147483647, 400, 5000000, 2, 9}, korva::word_paintline, 1},
    {"paintline", {-2147483647 - 1, 384, 2147483647, 400, 5000000, 3, 9}, korva::word_paintline, 1},
    {"paintline", {-2147483647 - 1, 384, 2147483647, 400, 5000000, 1, 9}, korva::word_paintline, 1},
    {"paintline", {-2147483647 - 1, 384, 2147483647, 400, 5000000, 0, 9}, korva::word_paintline, 1},
    {"paintline", {-4999999, 385, -4999999, 385, 6000000, 1, 9}, korva::word_paintline, 1},
    {"paintline", {-699999999, -2114213689, 2000000001, 585786311, 1000000000, 1, 9}, korva::word_paintline, 1},
    {"paintline", {-2147483135, -2147483647 - 1, -2147483135, 2147483647, 2147483647, 1, 9}, korva::word_paintline, 1},
    // Half circles crossing the screen from 120,001 steps: each is walked.
    {"paintline", {-59999, 5000385, 60001, 5000385, 5000300, 0, 9}, korva::word_paintline, 1},
    {"circlefill", {-8500, 384, 9000, 30}, korva::word_circlefill, 100},
    // Half circles of radius 10^9 and 2 * 10^9 whose tops cross the screen.
    {"paintline", {-999999, 1000000385, 1000001, 1000000385, 1000000000, 4, 9}, korva::word_paintline, 1},
    {"paintline", {-2147483647 - 1, 2000000385, 2147483647, 2000000385, 2000000000, 4, 5}, korva::word_paintline, 1},
    {"paintline", {-2147483647 - 1, 2000000385, 2147483647, 2000000385, 2000000000, 0, 5}, korva::word_paintline, 1},
    {"paintline", {-1000000000, 1000000000, 1000000000, 1000000000, 1000000000, 4, 15}, korva::word_paintline, 1},
    {"paintlinev", {15, 4, 1000000000, 1000000000, 1000000000, 1000000000, -1000000000}, korva::word_paintlinev, 1, true},
    // Far half circles the search found slowest.
    {"paintline", {84352, -91924, 173363153, 173363152, 173363153, -1073741543, 67109795}, korva::word_paintline, 1},
    {"paintlinev", {1284737104, 1, 985, 112, 18455, 986, 987}, korva::word_paintlinev, 1, true},
    // Filled vector shapes: a cube near the top of the range, whose corner
    // sums wrap; shapes whose corners lie 10^6 and 2^31 pixels out; and the
    // slowest shapes the search found, a side billions long.
    {"qvp-cube", {0, 2147483647, 33, 1}, korva::word_qvp_minus_cube, 1},
    {"qvp-cube", {255, 2147483647, 1042, 1}, korva::word_qvp_minus_cube, 1},
    {"qvp-solid-parallelogram", {-1000000, 0, 1000000, 1, 0, -1000000, 1, 1000000, 5},
     korva::word_qvp_minus_solid_minus_parallelogram, 1},
    {"qvp-solid-parallelogram", {-2147483647 - 1, 0, 2147483647, 1, 0, -2147483647 - 1, 1, 2147483647, 5},
     korva::word_qvp_minus_solid_minus_parallelogram, 1},
    {"qvp-solid-parallelogram", {-1, -1, 2147483646, 2147483647, -4193432, -4193433, -24538, -9611, -3},
     korva::word_qvp_minus_solid_minus_parallelogram, 1},
    {"qvp-solid-parallelogram", {-2096792, -2096793, 452, 453, 2147480720, 1, -2096791, 452, 2147483646},
     korva::word_qvp_minus_solid_minus_parallelogram, 1},
};

// Seconds a run of the word takes.
double seconds_each(const TypedWord& u) {
  return 1 / per_second(u.rounds, [&](int) {
           u.push_operands();
           u.word();
         });
}

}  // namespace

int main() {
  if (!std::getenv("DISPLAY")) {
    std::fprintf(stderr, "graphics_bench: no DISPLAY (run it under xvfb-run -a)\n");
    return 1;
  }
  const ScratchDrive drive("korva-graphics-bench-drive");
  setenv("KORVA_CONSOLE", "plain", 1);
  platform::skip_waits(true);
  korva::session_start();

  // A cycle whose mode set failed would be timed as a quick one.
  constexpr int kCycles = 20;
  const auto start = Clock::now();
  for (int i = 0; i < kCycles; ++i) {
    korva::word_graph();
    const bool entered = korva::screen_is_set();
    korva::text_mode();
    if (!entered) {
      std::fprintf(stderr, "graphics_bench: cycle %d could not set the graphics mode\n", i + 1);
      return 1;
    }
  }
  const double cycle = seconds_since(start) / kCycles;

  korva::word_graph();
  if (!korva::screen_is_set()) {
    std::fprintf(stderr, "graphics_bench: no graphics mode could be set\n");
    return 1;
  }
  korva::word_unshowmouse();
  const double clears = per_second(200, [](int) { korva::word_cls(); });
  const double lines = per_second(10000, [](int i) {
    korva::push_int(1 + i % 1000);
    korva::push_int(1 + i % 700);
    korva::push_int(1 + (i * 7) % 1000);
    korva::push_int(1 + (i * 3) % 700);
    korva::push_int(3);
    korva::push_int(1 + i % 4);
    korva::push_int(i % 256);
    korva::word_paintline();
  });
  const double points = per_second(10000, [](int i) {
    korva::push_int(1 + i % 1024);
    korva::push_int(1 + i / 1024);
    korva::push_int(i % 256);
    korva::word_putpixel();
  });
  // Brushes and shapes that reach far beyond the screen.
  std::vector<double> far_seconds;
  for (const TypedWord& f : kFarShapes) far_seconds.push_back(seconds_each(f));
  position_mouse(512, 384);
  std::array<std::array<double, 2>, std::size(kUnderPointer)> under{};
  for (std::size_t i = 0; i < std::size(kUnderPointer); ++i) {
    korva::word_showmouse();
    under[i][0] = seconds_each(kUnderPointer[i]);
    korva::word_unshowmouse();
    under[i][1] = seconds_each(kUnderPointer[i]);
  }
  const double adds = per_second(10000, [](int i) {
    korva::push_int(i);
    korva::push_int(7);
    korva::word_add();
    korva::pop_free();
  });
  korva::text_mode();

  std::printf("graphics words (best of 2 runs each):\n");
  std::printf("  enter and leave graphics mode   %10.1f ms a cycle\n", cycle * 1e3);
  std::printf("  full-screen clear (cls)         %10.0f per second\n", clears);
  std::printf("  paintline, size 3, modes 1-4    %10.0f per second\n", lines);
  std::printf("  putpixel                        %10.0f per second\n", points);
  std::printf("  add (two texts in, one out)     %10.0f per second\n", adds);
  std::printf("  putpixel costs %.1f times an add\n", adds / points);
  std::printf("far shapes (seconds a run):\n");
  for (std::size_t i = 0; i < std::size(kFarShapes); ++i)
    std::printf("  %-90s %8.3f s\n", kFarShapes[i].line().c_str(), far_seconds[i]);
  std::printf("drawn where the pointer stands, the pointer shown and hidden (ratio at most 1.5):\n");
  for (std::size_t i = 0; i < std::size(kUnderPointer); ++i)
    std::printf("  %-32s shown %9.3f ms  hidden %9.3f ms  ratio %5.2f\n", kUnderPointer[i].line().c_str(),
                under[i][0] * 1e3, under[i][1] * 1e3, under[i][0] / under[i][1]);
  return 0;
}
