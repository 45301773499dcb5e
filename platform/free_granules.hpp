#pragma once
// Which granules of a stretch are free: one bit each, and a tree over them
// that tells the free runs below each node, so that the lowest or the
// highest run of a given length is found in a few steps however many there
// are. Granules given back merge with the free ones beside them by
// themselves: a run is any stretch of set bits.
//
// Both live in pages committed as they are touched; bits and nodes read 0
// where nothing is free, so the map costs memory only where free granules
// are or were.
#include <cstdint>

namespace lang::detail {

class FreeGranules {
 public:
  static constexpr std::uint32_t kNone = ~0u;
  // A chunk: eight words of bits, a leaf of the tree.
  static constexpr std::uint32_t kChunkGranules = 512;

  // `granules`: a power of two, at least two chunks. None free.
  explicit FreeGranules(std::uint32_t granules);
  FreeGranules(const FreeGranules&) = delete;
  FreeGranules& operator=(const FreeGranules&) = delete;
  ~FreeGranules();

  bool is_free(std::uint32_t g) const { return ((free_[g / 64] >> (g % 64)) & 1u) != 0; }
  // Mark [g, g + n) free, or no longer free (n >= 1, within the map).
  void give(std::uint32_t g, std::uint32_t n) { set(g, n, true); }
  void take(std::uint32_t g, std::uint32_t n) { set(g, n, false); }
  // The ends of the free run that ends just before `end` or starts at
  // `start`; `end` or `start` itself when there is none.
  std::uint32_t start_of_run_before(std::uint32_t end) const;
  std::uint32_t end_of_run_from(std::uint32_t start) const { return next_taken(start, granules_); }

  // First granule of the lowest run of at least n free granules, or the
  // place of n granules at the top of the highest such run; kNone when no
  // run is that long (n >= 1).
  std::uint32_t lowest_fit(std::uint32_t n) const { return fit(n, false); }
  std::uint32_t highest_fit(std::uint32_t n) const { return fit(n, true); }
  std::uint32_t longest_run() const;

 private:
  // The free runs of a node's span: from its first granule on, up to its
  // last one, and the longest anywhere in it.
  struct Runs {
    std::uint32_t prefix, suffix, longest;
  };

  std::uint32_t fit(std::uint32_t n, bool highest) const;
  void set(std::uint32_t g, std::uint32_t n, bool free);
  Runs runs_of(std::uint32_t node) const;
  // True when the node changed.
  bool store(std::uint32_t node, Runs r);
  Runs chunk_runs(std::uint32_t chunk) const;
  // The runs of a node of 2 * half granules from those of its children.
  Runs joined(std::uint32_t node, std::uint32_t half) const;
  // Brings the tree up to date after [g, g + n) was given or taken.
  void update(std::uint32_t g, std::uint32_t n, bool free);
  std::uint32_t next_free(std::uint32_t g, std::uint32_t end) const;
  std::uint32_t next_taken(std::uint32_t g, std::uint32_t end) const;

  std::uint32_t granules_;
  std::uint32_t chunks_;
  std::uint64_t* free_;  // bit per granule: 1 free
  // Node 1 is the root, node k's children are 2k and 2k + 1, chunk c is
  // node chunks_ + c.
  Runs* nodes_;
};

}  // namespace lang::detail
