// The allocator's free space on a small stretch, under random takes and
// gives, checked against a plain array of flags: the map of holes finds the
// lowest and the highest run of each length and the longest one; the free
// space hands out only free granules, refuses only when no run is long
// enough, and is one run again once everything is given back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/free_granules.hpp"
#include "platform/free_space.hpp"
#include "tests/row_names.hpp"

namespace {

using lang::detail::FreeGranules;
using lang::detail::FreeSpace;

// A whole number of chunks, so random runs can lie across the borders between chunks.
constexpr std::uint32_t kGranules = 16 * FreeGranules::kChunkGranules;
constexpr std::uint32_t kNone = FreeGranules::kNone;

struct Flags {
  std::vector<bool> free = std::vector<bool>(kGranules, false);

  // The run counter holds the free granules ending at g, so the first time it reaches n the run
  // began at g + 1 - n: with 5, 6 and 7 free and n = 3, it stops at g = 7 and returns 5.
  std::uint32_t lowest(std::uint32_t n) const {
    for (std::uint32_t g = 0, run = 0; g < kGranules; ++g) {
      run = free[g] ? run + 1 : 0;
      if (run == n) return g + 1 - n;
    }
    return kNone;
  }
  std::uint32_t highest(std::uint32_t n) const {
    // The test comes before the decrement, so the body sees kGranules - 1 down to 0. Scanning
    // down, g is itself the start of the run: with 5 to 9 free and n = 3, the answer is 7.
    for (std::uint32_t g = kGranules, run = 0; g-- > 0;) {
      run = free[g] ? run + 1 : 0;
      if (run == n) return g;
    }
    return kNone;
  }
  std::uint32_t longest() const {
    std::uint32_t best = 0;
    for (std::uint32_t g = 0, run = 0; g < kGranules; ++g) {
      run = free[g] ? run + 1 : 0;
      best = std::max(best, run);
    }
    return best;
  }
  bool all_free(std::uint32_t g, std::uint32_t n) const {
    return std::all_of(free.begin() + g, free.begin() + g + n, [](bool f) { return f; });
  }
};

struct Mix {
  const char* title;
  std::uint64_t seed;
  std::uint32_t longest_change;  // granules taken or given at once, at most
};

// The seed must not be 0, which the shifts would keep at 0 forever. An equal seed repeats the same
// steps, so a failing step number can be reached again.
struct XorShift {
  std::uint64_t seed;
  std::uint64_t operator()() {
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    return seed;
  }
};

class FreeSpaceAgainstFlags : public ::testing::TestWithParam<Mix> {};

TEST_P(FreeSpaceAgainstFlags, TheMapOfHolesFindsTheRunsASearchFinds) {
  XorShift next{GetParam().seed};
  FreeGranules map(kGranules);
  Flags flags;
  ASSERT_EQ(map.longest_run(), 0u);
  for (int step = 0; step < 1500; ++step) {
    const std::uint64_t r = next();
    const auto n = 1 + static_cast<std::uint32_t>((r >> 8) % GetParam().longest_change);
    // There are kGranules - n + 1 possible starts, which keeps g + n within the map.
    const auto g = static_cast<std::uint32_t>((r >> 32) % (kGranules - n + 1));
    const bool give = (r & 3) != 0 || step % 400 > 300;  // fills with free runs, then takes them for a while
    if (give)
      map.give(g, n);
    else
      map.take(g, n);
    // A give may cover granules already free and a take ones already taken; the flags simply end
    // up at the new state, and the map must agree.
    for (std::uint32_t k = g; k < g + n; ++k) flags.free[k] = give;
    ASSERT_EQ(map.is_free(g), give);
    ASSERT_EQ(map.longest_run(), flags.longest()) << "step " << step;
    for (const std::uint32_t want : {1u, 2u, 63u, 64u, 65u, 511u, 512u, 700u, 1500u, map.longest_run()}) {
      ASSERT_EQ(map.lowest_fit(want), flags.lowest(want)) << "step " << step << ", " << want << " granules";
      ASSERT_EQ(map.highest_fit(want), flags.highest(want)) << "step " << step << ", " << want << " granules";
    }
    // After a take this stays at g + n, as the granule before it is not free; after a give it goes
    // down to g or lower.
    std::uint32_t start = g + n;
    while (start != 0 && flags.free[start - 1]) --start;
    ASSERT_EQ(map.start_of_run_before(g + n), start) << "step " << step;
    std::uint32_t end = g;
    while (end != kGranules && flags.free[end]) ++end;
    ASSERT_EQ(map.end_of_run_from(g), end) << "step " << step;
  }
}

TEST_P(FreeSpaceAgainstFlags, HandsOutOnlyFreeGranulesAndTakesThemAllBack) {
  XorShift next{GetParam().seed};
  // Granules below kFirst stay unfree in the flags, so handing one out fails the all_free check.
  constexpr std::uint32_t kFirst = 4;
  FreeSpace space(kFirst, kGranules);
  Flags flags;
  for (std::uint32_t g = kFirst; g < kGranules; ++g) flags.free[g] = true;
  struct Block {
    std::uint32_t g, n;
  };
  std::vector<Block> live;
  for (int step = 0; step < 6000; ++step) {
    const std::uint64_t r = next();
    if (!live.empty() && (r & 3) == 0) {
      const std::size_t k = (r >> 8) % live.size();
      space.give(live[k].g, live[k].n);
      for (std::uint32_t i = 0; i < live[k].n; ++i) flags.free[live[k].g + i] = true;
      // The order of live blocks does not matter, so the last one fills the gap. The flags must be
      // set first, while live[k] still names the block given back.
      live[k] = live.back();
      live.pop_back();
    } else {
      const auto n = 1 + static_cast<std::uint32_t>((r >> 8) % GetParam().longest_change);
      const bool high = ((r >> 40) & 1) != 0;
      const std::uint32_t g = high ? space.take_high(n) : space.take_low(n);
      if (g == kNone) {
        ASSERT_LT(flags.longest(), n) << "step " << step << ": refused " << n << " granules";
      } else {
        // The bound is tested first because all_free reads the flags without checking it.
        ASSERT_TRUE(g + n <= kGranules && flags.all_free(g, n)) << "step " << step << ": " << n << " at " << g;
        for (std::uint32_t i = 0; i < n; ++i) flags.free[g + i] = false;
        live.push_back({g, n});
      }
    }
    // Also catches neighbours left unjoined: giving back 10 to 19 beside a free 20 to 29 must
    // count as 20.
    ASSERT_EQ(space.longest_run(), flags.longest()) << "step " << step;
  }
  for (const Block& b : live) space.give(b.g, b.n);
  EXPECT_EQ(space.longest_run(), kGranules - kFirst);
  // Taking the whole length succeeds only if the free granules form one run, which must then start
  // at kFirst.
  EXPECT_EQ(space.take_high(kGranules - kFirst), kFirst);
}

INSTANTIATE_TEST_SUITE_P(Mixes, FreeSpaceAgainstFlags, ::testing::Values(
    Mix{"short runs", 0x2545f4914f6cdd1du, 40},
    Mix{"runs across words and chunks", 0x9e3779b97f4a7c15u, 1300}),
    named_by_title<&Mix::title>);

}  // namespace
