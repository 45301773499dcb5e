// Prints how long each picture operation takes on one 200 x 200 picture,
// and, on an X display (for instance under xvfb-run -a), how long painting
// a picture buffer on the screen takes through its words.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>

#include <cstdlib>

#include "bench/scratch_drive.hpp"
#include "core/session_reset.hpp"
#include "core/word_routines.hpp"
#include "graphics/display_mode.hpp"
#include "graphics/picture_buffer.hpp"
#include "graphics/picture_operations.hpp"
#include "graphics/screen.hpp"
#include "platform/waits.hpp"
#include "stacks/main_stack.hpp"

namespace {

using namespace korva::picture;

struct Operation {
  const char* word;
  void (*run)(std::uint8_t*);
};

const Operation kOperations[] = {
    {"qvp-cleanse", cleanse},
    {"qvp-invert", invert},
    {"qvp-convert-to-01", convert_to_01},
    {"qvp-reverse", reverse},
    {"qvp-contrast", contrast},
    {"qvp-contrast2", contrast2},
    {"qvp-up-colors", up_colors},
    {"qvp-sharp", sharp},
    {"qvp-threshold", [](std::uint8_t* p) { threshold(p, 150); }},
    {"qvp-normal", normal},
    {"qvp-contours", contours},
    {"qvp-kinky", kinky},
    {"qvp-polish", polish},
    {"qvp-xy-switch", xy_switch},
    {"qvp-rotate", rotate},
    {"qvp-stretch", stretch},
    {"qvp-angel", [](std::uint8_t* p) { angel(p, 0, 300); }},
    {"qvp-angel, new angle", [](std::uint8_t* p) {
       static int tenths = 0;
       angel(p, 0, ++tenths);
     }},
    {"qvp-num-mover", [](std::uint8_t* p) { num_mover(p, 7); }},
    {"qvp-mover", [](std::uint8_t* p) { num_mover(p, 3); }},
};

// Best time of `rounds` runs of `run`, each after `prepare`, in
// microseconds: other work on the machine only ever makes a run slower.
template <typename Prepare, typename Run>
double best_us(int rounds, Prepare prepare, Run run) {
  double best = 1e9;
  for (int i = 0; i < rounds; ++i) {
    prepare();
    const auto start = std::chrono::steady_clock::now();
    run();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best * 1e6;
}

constexpr int kCheckRounds = 200;

// Painting a full buffer at each size through the words, as a program does.
void bench_painting() {
  if (!std::getenv("DISPLAY")) {
    std::printf("painting: needs an X display (xvfb-run -a)\n");
    return;
  }
  setenv("KORVA_CONSOLE", "plain", 1);
  platform::skip_waits(true);
  korva::session_start();
  korva::word_graph();
  if (!korva::screen_is_set()) {
    std::printf("painting: no graphics mode could be set\n");
    return;
  }
  korva::word_ram_minus_sector_minus_enable();
  const std::int32_t sector = korva::pop_int();
  std::uint8_t* cells = korva::picture::cells_at(static_cast<lang::Addr>(sector));
  for (std::size_t i = 0; i < kCells; ++i) cells[i] = static_cast<std::uint8_t>(128 + i % 64);
  const struct {
    const char* word;
    void (*routine)();
  } kPaints[] = {{"paint-qvp", korva::word_paint_minus_qvp},
                 {"paint-qvp-compact", korva::word_paint_minus_qvp_minus_compact},
                 {"paint-qvp-more-compact", korva::word_paint_minus_qvp_minus_more_minus_compact},
                 {"paint-qvp-yet-more-compact", korva::word_paint_minus_qvp_minus_yet_minus_more_minus_compact}};
  std::printf("painting one 200x200 buffer on the screen (best of 50 runs each):\n");
  for (const auto& paint : kPaints) {
    const double us = best_us(
        50,
        [&] {
          korva::push_int(101);
          korva::push_int(101);
          korva::push_int(sector);
        },
        paint.routine);
    std::printf("  %-26s %8.1f us\n", paint.word, us);
  }
  korva::text_mode();
}

// The test every word that writes a whole picture makes first: that the
// picture reaches none of the environment's own blocks.
void bench_environment_check() {
  setenv("KORVA_CONSOLE", "plain", 1);
  korva::session_start();
  korva::word_ram_minus_sector_minus_enable();
  const auto sector = static_cast<lang::Addr>(korva::pop_int());
  const double us = best_us(kCheckRounds, [] {}, [&] {
    if (!korva::picture::writable_cells_at(sector)) std::printf("refused\n");
  });
  std::printf("  %-20s %8.1f us\n", "(the block check)", us);
}

void fill(std::uint8_t* p) {
  for (std::size_t i = 0; i < kCells; ++i) p[i] = static_cast<std::uint8_t>(128 + (i * 37 + i / 200) % 64);
}

}  // namespace

int main() {
  const ScratchDrive drive("korva-picture-bench-drive");
  static std::array<std::uint8_t, kCells> picture;
  constexpr int kRounds = 200;
  std::printf("picture operations on one 200x200 buffer (best of %d runs each):\n", kRounds);
  for (const Operation& op : kOperations) {
    const double us = best_us(kRounds, [&] { fill(picture.data()); }, [&] { op.run(picture.data()); });
    std::printf("  %-20s %8.1f us\n", op.word, us);
  }
  bench_environment_check();
  bench_painting();
  return 0;
}
