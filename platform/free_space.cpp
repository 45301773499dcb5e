/*
 * Serves runs of granules from one open stretch, kept as two bounds, and from a map of holes
 * outside it. A granule of the open stretch is never marked in the map, so taking from its edges
 * only moves a bound. Giving back beside it clears the adjoining hole's bits as the bound passes
 * over them.
 */
#include "platform/free_space.hpp"

#include <algorithm>

namespace lang::detail {

FreeSpace::FreeSpace(std::uint32_t first, std::uint32_t end) : holes_(end), open_start_(first), open_end_(end) {}

std::uint32_t FreeSpace::take_hole(std::uint32_t g, std::uint32_t n) {
  holes_.take(g, n);
  return g;
}

std::uint32_t FreeSpace::take_low(std::uint32_t n) {
  const std::uint32_t hole = holes_.lowest_fit(n);
  // The lowest fit lying above the open stretch proves no hole below it fits.
  if (hole != kNone && hole < open_start_) return take_hole(hole, n);
  if (open_end_ - open_start_ >= n) {
    open_start_ += n;
    return open_start_ - n;
  }
  return hole != kNone ? take_hole(hole, n) : kNone;
}

std::uint32_t FreeSpace::take_high(std::uint32_t n) {
  const std::uint32_t hole = holes_.highest_fit(n);
  if (hole != kNone && hole >= open_end_) return take_hole(hole, n);
  if (open_end_ - open_start_ >= n) {
    open_end_ -= n;
    return open_end_;
  }
  return hole != kNone ? take_hole(hole, n) : kNone;
}

void FreeSpace::give(std::uint32_t g, std::uint32_t n) {
  // With open_start_ 100 and granules 80 to 89 a hole, give(90, 10) moves open_start_ to 80 and
  // unmarks those ten.
  if (g + n == open_start_) {
    open_start_ = holes_.start_of_run_before(g);
    if (open_start_ != g) holes_.take(open_start_, g - open_start_);
  } else if (g == open_end_) {
    open_end_ = holes_.end_of_run_from(g + n);
    if (open_end_ != g + n) holes_.take(g + n, open_end_ - (g + n));
  } else {
    holes_.give(g, n);
  }
}

std::uint32_t FreeSpace::longest_run() const { return std::max(holes_.longest_run(), open_end_ - open_start_); }

}  // namespace lang::detail
