/*
 * Keeps track of which granules are free and finds room for a block at the lowest or highest
 * place. A bitmap holds one bit per granule, set when free, and a binary tree above it sums up the
 * free runs of ever larger spans. Each change writes the bits first and then repairs the tree from
 * the chunks towards the root, since the chunk summaries are read back from the bitmap. A search
 * goes down the tree to a single chunk and scans bits only there.
 */
#include "platform/free_granules.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/reserved_pages.hpp"

namespace lang::detail {

namespace {
constexpr std::uint32_t kWordBits = 64;
constexpr std::uint32_t kChunkWords = FreeGranules::kChunkGranules / kWordBits;
constexpr std::uint64_t kAll = ~std::uint64_t{0};
}  // namespace

// The tree is laid out as a heap: node 1 is the root, the children of node k are 2k and 2k+1, and
// the chunks are nodes chunks_ to 2*chunks_-1, with slot 0 unused. The span arithmetic in update
// and fit holds only for a power of two of chunks.
FreeGranules::FreeGranules(std::uint32_t granules)
    : granules_(granules),
      chunks_(granules / kChunkGranules),
      free_(static_cast<std::uint64_t*>(reserve_pages(granules / 8))),
      nodes_(static_cast<Runs*>(reserve_pages(sizeof(Runs) * 2 * std::size_t{chunks_}))) {}

FreeGranules::~FreeGranules() {
  release_pages(free_, granules_ / 8);
  release_pages(nodes_, sizeof(Runs) * 2 * std::size_t{chunks_});
}

// Needs n of at least 1, as the last granule is g + n - 1. For g = 60 and n = 10, head covers bits
// 60 to 63 of word 0 and tail bits 0 to 5 of word 1.
void FreeGranules::set(std::uint32_t g, std::uint32_t n, bool free) {
  const std::uint32_t last = g + n - 1;
  const std::uint32_t first_word = g / kWordBits, last_word = last / kWordBits;
  const auto apply = [&](std::uint32_t w, std::uint64_t mask) {
    if (free)
      free_[w] |= mask;
    else
      free_[w] &= ~mask;
  };
  const std::uint64_t head = kAll << (g % kWordBits);
  const std::uint64_t tail = kAll >> (kWordBits - 1 - last % kWordBits);
  if (first_word == last_word) {
    apply(first_word, head & tail);
  } else {
    apply(first_word, head);
    std::memset(free_ + first_word + 1, free ? 0xFF : 0, sizeof(std::uint64_t) * (last_word - first_word - 1));
    apply(last_word, tail);
  }
  update(g, n, free);
}

FreeGranules::Runs FreeGranules::runs_of(std::uint32_t node) const { return nodes_[node]; }

// Tells whether the node changed, which update uses to decide if the level above needs work.
bool FreeGranules::store(std::uint32_t node, Runs r) {
  Runs& at = nodes_[node];
  // Written only when it changes: a page of spans with nothing free stays untouched.
  if (at.prefix == r.prefix && at.suffix == r.suffix && at.longest == r.longest) return false;
  at = r;
  return true;
}

// Goes through the bitmap word by word, carrying in `run` the free stretch that reaches the end of
// the last word, so runs across word borders count in full.
FreeGranules::Runs FreeGranules::chunk_runs(std::uint32_t chunk) const {
  Runs r{0, 0, 0};
  bool prefix_open = true;
  std::uint32_t run = 0;  // free granules just before the word at hand
  for (std::uint32_t k = 0; k < kChunkWords; ++k) {
    const std::uint64_t x = ~free_[chunk * kChunkWords + k];  // the granules not free
    if (x == 0) {
      run += kWordBits;
      continue;
    }
    const auto low = static_cast<std::uint32_t>(std::countr_zero(x));
    run += low;
    if (prefix_open) r.prefix = run;
    prefix_open = false;
    r.longest = std::max(r.longest, run);
    if (x != kAll) {
      // The free runs between the word's lowest and highest taken granule.
      std::uint64_t y = x >> low;
      for (;;) {
        // Skips taken granules. A word taken throughout never gets here, which keeps this shift
        // below 64.
        y >>= std::countr_one(y);
        if (y == 0) break;
        const auto gap = static_cast<std::uint32_t>(std::countr_zero(y));
        r.longest = std::max(r.longest, gap);
        y >>= gap;
      }
    }
    // The free granules above the word's highest taken one start the run carried into the next
    // word.
    run = static_cast<std::uint32_t>(std::countl_zero(x));
  }
  if (prefix_open) r.prefix = run;
  r.suffix = run;
  r.longest = std::max(r.longest, run);
  return r;
}

// `half` is the span of one child. A prefix reaches into the right child only when the left is
// wholly free: with half 64, a left prefix of 64 and a right prefix of 10 give 74.
FreeGranules::Runs FreeGranules::joined(std::uint32_t node, std::uint32_t half) const {
  const Runs l = runs_of(2 * node), r = runs_of(2 * node + 1);
  return {l.prefix == half ? half + r.prefix : l.prefix, r.suffix == half ? half + l.suffix : r.suffix,
          std::max({l.longest, r.longest, l.suffix + r.prefix})};
}

void FreeGranules::update(std::uint32_t g, std::uint32_t n, bool free) {
  const std::uint32_t end = g + n;
  // A node whose whole span lies in [g, end) is now all free or none of it:
  // only the nodes over the two edges are worked out from those below.
  const auto inside = [&](std::uint32_t start, std::uint32_t span) { return start >= g && start + span <= end; };
  const auto uniform = [&](std::uint32_t span) { return free ? Runs{span, span, span} : Runs{0, 0, 0}; };
  const std::uint32_t first = g / kChunkGranules, last = (end - 1) / kChunkGranules;
  bool changed = false;
  for (std::uint32_t c = first; c <= last; ++c) {
    changed |= store(chunks_ + c, inside(c * kChunkGranules, kChunkGranules) ? uniform(kChunkGranules) : chunk_runs(c));
  }
  // Nothing above a node that stays the same changes.
  if (first == last) {
    // The common case, a short block: one path up, often only a few steps.
    std::uint32_t half = kChunkGranules;
    for (std::uint32_t node = (chunks_ + first) / 2; changed && node != 0; node /= 2, half *= 2)
      changed = store(node, joined(node, half));
    return;
  }
  std::uint32_t lo = (chunks_ + first) / 2, hi = (chunks_ + last) / 2;
  // `level` is the number of the first node on the level, so node - level counts spans of 2 * half
  // granules from the start.
  for (std::uint32_t level = chunks_ / 2, half = kChunkGranules; changed && lo != 0;
       lo /= 2, hi /= 2, level /= 2, half *= 2) {
    changed = false;
    for (std::uint32_t node = lo; node <= hi; ++node)
      changed |= store(node, inside((node - level) * 2 * half, 2 * half) ? uniform(2 * half) : joined(node, half));
  }
}

std::uint32_t FreeGranules::next_free(std::uint32_t g, std::uint32_t end) const {
  if (g >= end) return end;
  std::uint32_t w = g / kWordBits;
  std::uint64_t x = free_[w] & (kAll << (g % kWordBits));
  while (x == 0) {
    // The bound is tested before the next word is read, so no word starting at or past `end` is
    // touched.
    if (++w * kWordBits >= end) return end;
    x = free_[w];
  }
  return std::min(end, w * kWordBits + static_cast<std::uint32_t>(std::countr_zero(x)));
}

std::uint32_t FreeGranules::next_taken(std::uint32_t g, std::uint32_t end) const {
  if (g >= end) return end;
  std::uint32_t w = g / kWordBits;
  std::uint64_t x = ~free_[w] & (kAll << (g % kWordBits));
  while (x == 0) {
    if (++w * kWordBits >= end) return end;
    x = ~free_[w];
  }
  return std::min(end, w * kWordBits + static_cast<std::uint32_t>(std::countr_zero(x)));
}

// Gives the granule just after the last taken one below `end`, or `end` itself when the granule
// before it is taken. With end 70 and granule 65 the last one taken, the answer is 66.
std::uint32_t FreeGranules::start_of_run_before(std::uint32_t end) const {
  for (std::uint32_t g = end; g != 0; g = (g - 1) / kWordBits * kWordBits) {
    const std::uint32_t last = g - 1;
    const std::uint64_t up_to_last = kAll >> (kWordBits - 1 - last % kWordBits);
    if (const std::uint64_t not_free = ~free_[last / kWordBits] & up_to_last; not_free != 0)
      return last / kWordBits * kWordBits + kWordBits - static_cast<std::uint32_t>(std::countl_zero(not_free));
  }
  return 0;
}

std::uint32_t FreeGranules::longest_run() const { return runs_of(1).longest; }

std::uint32_t FreeGranules::fit(std::uint32_t n, bool highest) const {
  // From here on the span at hand is known to hold a run of n; the descent relies on that when it
  // takes the other side unchecked.
  if (n == 0 || n > longest_run()) return kNone;
  std::uint32_t node = 1, start = 0;
  for (std::uint32_t half = granules_ / 2; node < chunks_; half /= 2) {
    const Runs l = runs_of(2 * node), r = runs_of(2 * node + 1);
    // The side searched first, then a run across the middle, then the other side.
    const bool first_side = highest ? r.longest >= n : l.longest >= n;
    // With the middle at 64, a left suffix of 3, a right prefix of 5 and n = 6, the lowest start
    // is 61 and the highest 63.
    if (!first_side && l.suffix + r.prefix >= n) return highest ? start + half + r.prefix - n : start + half - l.suffix;
    const bool right = highest == first_side;
    node = 2 * node + (right ? 1 : 0);
    if (right) start += half;
  }
  // Within the chunk: the first run long enough, or the top of the last one.
  std::uint32_t found = kNone;
  for (std::uint32_t g = start, end = start + kChunkGranules; g < end;) {
    g = next_free(g, end);
    if (g == end) break;
    const std::uint32_t e = next_taken(g, end);
    if (e - g >= n) {
      if (!highest) return g;
      // Overwritten by each later run that fits, so the last one wins, with the block at its top
      // end.
      found = e - n;
    }
    g = e;
  }
  return found;
}

}  // namespace lang::detail
