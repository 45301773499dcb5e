#pragma once
// The free space of the language's memory, in granules: one open stretch in
// the middle, and the holes that blocks given back leave among the others.
//
// Short blocks are taken from the bottom, long ones from the top: from a
// hole on their own side, else from the open stretch, else from any hole.
// So the texts, variables and small arrays a session keeps gather low and
// never split the room between them and the large arrays. A block given
// back beside the open stretch joins it, with the hole below or above it;
// any other becomes a hole, merged with the holes beside it. Making and
// freeing at the edges of the open stretch costs a compare or two; only
// the holes are kept in a map.
#include <cstdint>

#include "platform/free_granules.hpp"

namespace lang::detail {

class FreeSpace {
 public:
  static constexpr std::uint32_t kNone = FreeGranules::kNone;

  // [first, end) free, end a power of two (the map's size).
  FreeSpace(std::uint32_t first, std::uint32_t end);

  // First granule of n (>= 1) taken for a short or a long block; kNone
  // when no free run is that long.
  std::uint32_t take_low(std::uint32_t n);
  std::uint32_t take_high(std::uint32_t n);
  void give(std::uint32_t g, std::uint32_t n);

  // The longest free run. Changes nothing.
  std::uint32_t longest_run() const;

 private:
  std::uint32_t take_hole(std::uint32_t g, std::uint32_t n);

  FreeGranules holes_;
  std::uint32_t open_start_, open_end_;
};

}  // namespace lang::detail
