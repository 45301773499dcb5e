// Prints how long each picture operation takes on one 200 x 200 picture.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>

#include "graphics/picture_buffer.hpp"
#include "graphics/picture_operations.hpp"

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

void fill(std::uint8_t* p) {
  for (std::size_t i = 0; i < kCells; ++i) p[i] = static_cast<std::uint8_t>(128 + (i * 37 + i / 200) % 64);
}

}  // namespace

int main() {
  static std::array<std::uint8_t, kCells> picture;
  constexpr int kRounds = 200;
  std::printf("picture operations on one 200x200 buffer (best of %d runs each):\n", kRounds);
  for (const Operation& op : kOperations) {
    // The best of the runs, on a fresh picture each: other work on the
    // machine only ever makes a run slower.
    double best = 1e9;
    for (int i = 0; i < kRounds; ++i) {
      fill(picture.data());
      const auto start = std::chrono::steady_clock::now();
      op.run(picture.data());
      best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::printf("  %-20s %8.1f us\n", op.word, best * 1e6);
  }
  return 0;
}
