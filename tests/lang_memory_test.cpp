// The language memory's allocator under long churns of mixed sizes, checked
// against a model of the live blocks: no two live blocks overlap, each keeps
// what was written in it, a release of anything but a live block's start
// changes nothing, and once everything is given back a block as long as the
// longest free run before fits again (with nothing live: the whole region).
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

#include "platform/lang_memory.hpp"
#include "tests/row_names.hpp"

namespace {

struct Mix {
  const char* title;
  std::uint64_t seed;
  int steps;
  std::size_t most_live;       // blocks live at most; then the next step frees
  std::uint32_t text_percent;  // 3 to 64 bytes
  std::uint32_t mid_percent;   // 65 to 4096 bytes; the rest are arrays
  std::uint32_t array_min, array_max;
};

class LangMemoryChurn : public ::testing::TestWithParam<Mix> {};

TEST_P(LangMemoryChurn, KeepsBlocksApartAndGivesTheRegionBack) {
  const Mix& mix = GetParam();
  std::uint64_t seed = mix.seed;
  const auto next = [&seed] {  // xorshift: the same churn on every run
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    return seed;
  };
  const bool nothing_live = lang::blocks_in_use() == 0;
  const std::uint64_t blocks_before = lang::blocks_in_use();
  if (nothing_live) {
    const lang::Addr whole = lang::alloc(lang::kSize - 64);
    EXPECT_NE(whole, 0u) << "the region less its first granules, never handed out";
    lang::release(whole);
  }
  const std::uint32_t largest_before = lang::largest_free_run();

  struct Block {
    lang::Addr at;
    std::uint32_t bytes;
    std::int32_t stamp;
  };
  std::vector<Block> live;
  std::map<lang::Addr, lang::Addr> spans;  // start -> end of each live block
  std::int32_t stamps = 0;
  int made = 0, refused = 0;
  const auto stamp_of = [](const Block& b) {
    return std::pair{lang::rd32(b.at), b.bytes >= 8 ? lang::rd32(b.at + b.bytes - 4) : b.stamp};
  };
  const auto give_back = [&](std::size_t k) {
    const Block b = live[k];
    ASSERT_EQ(stamp_of(b), std::pair(b.stamp, b.stamp)) << "block " << b.at << " was written by another";
    const std::uint64_t blocks = lang::blocks_in_use();
    // Releases of what is not a live block's start are ignored.
    for (const lang::Addr not_a_start : {b.at + 4, b.at + 16 * (b.bytes > 16), lang::Addr{7}, lang::kBias + lang::kSize}) {
      if (not_a_start != b.at) lang::release(not_a_start);
    }
    ASSERT_EQ(lang::blocks_in_use(), blocks);
    lang::release(b.at);
    ASSERT_EQ(lang::blocks_in_use(), blocks - 1);
    ASSERT_FALSE(lang::is_live_block(b.at));
    lang::release(b.at);  // twice: ignored
    ASSERT_EQ(lang::blocks_in_use(), blocks - 1);
    spans.erase(b.at);
    live[k] = live.back();
    live.pop_back();
  };

  for (int step = 0; step < mix.steps; ++step) {
    const std::uint64_t r = next();
    if (!live.empty() && (live.size() >= mix.most_live || (r & 1) != 0)) {
      give_back(static_cast<std::size_t>((r >> 8) % live.size()));
      if (HasFatalFailure()) return;
      continue;
    }
    const std::uint32_t kind = static_cast<std::uint32_t>((r >> 1) % 100);
    const auto pick = static_cast<std::uint32_t>(r >> 32);
    std::uint32_t bytes;
    if (kind < mix.text_percent)
      bytes = 3 + pick % 62;
    else if (kind < mix.text_percent + mix.mid_percent)
      bytes = 65 + pick % 4032;
    else
      bytes = mix.array_min + pick % (mix.array_max - mix.array_min + 1);
    const lang::Addr a = lang::alloc(bytes);
    if (a == 0) {
      ++refused;
      continue;
    }
    ++made;
    ASSERT_TRUE(lang::in_region(a, bytes));
    ASSERT_EQ((a - lang::kBias) % 16, 0u);
    ASSERT_GE(lang::block_size(a), bytes);
    ASSERT_LT(lang::block_size(a), bytes + 16);
    const lang::Addr end = a + lang::block_size(a);
    const auto after = spans.lower_bound(a);
    ASSERT_TRUE(after == spans.end() || after->first >= end) << "block " << a << " overlaps a live one";
    ASSERT_TRUE(after == spans.begin() || std::prev(after)->second <= a) << "block " << a << " overlaps a live one";
    spans.emplace(a, end);
    const Block b{a, bytes, ++stamps};
    lang::wr32(a, b.stamp);  // both ends only: the pages of large blocks stay untouched
    if (bytes >= 8) lang::wr32(a + bytes - 4, b.stamp);
    live.push_back(b);
  }
  while (!live.empty()) {
    give_back(live.size() - 1);
    if (HasFatalFailure()) return;
  }
  EXPECT_GT(made, mix.steps / 4);
  EXPECT_EQ(lang::blocks_in_use(), blocks_before);
  // The request frees the parked blocks first if it must.
  const lang::Addr whole = lang::alloc(largest_before);
  EXPECT_NE(whole, 0u) << "freed blocks did not merge (" << refused << " refused)";
  lang::release(whole);
  EXPECT_GE(lang::largest_free_run(), largest_before);
}

INSTANTIATE_TEST_SUITE_P(Mixes, LangMemoryChurn, ::testing::Values(
    // Short texts between arrays, as a session makes them.
    Mix{"texts between arrays", 0x2545f4914f6cdd1du, 300000, 3000, 80, 17, 65536, 64u << 20},
    // More texts live at once than are parked for reuse.
    Mix{"many texts at once", 0x9e3779b97f4a7c15u, 200000, 20000, 95, 5, 4097, 8192},
    // Arrays large enough to fill the region: requests are refused, and the
    // parked texts must merge for the next ones to fit.
    Mix{"the region filled and emptied", 0xd1b54a32d192ed03u, 60000, 64, 60, 10, 1u << 20, 160u << 20}),
    named_by_title<&Mix::title>);

TEST(LangMemory, AskingForTheLongestFreeRunChangesNothing) {
  const lang::Addr parked = lang::alloc(16);
  lang::release(parked);
  ASSERT_EQ(lang::next_recycled_block(16), parked);
  const std::uint64_t blocks = lang::blocks_in_use();
  const std::uint32_t longest = lang::largest_free_run();
  EXPECT_EQ(lang::largest_free_run(), longest);
  EXPECT_EQ(lang::blocks_in_use(), blocks);
  EXPECT_EQ(lang::next_recycled_block(16), parked) << "the parked block was freed";
}

}  // namespace
