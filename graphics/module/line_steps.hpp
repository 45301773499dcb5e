#pragma once
// The library's line walk, begun at any of its steps.
//
// The library walks a line along its longer axis, one pixel a step from
// the first end to the second, both included, and moves one pixel along
// the other axis whenever its error term says so. Over n steps and m pixels
// on the other axis, step k has moved floor((2mk + n) / 2n) pixels on it.
// So the steps of a long line that land in a box, and the error term the
// walk holds at the first of them, can be had without walking the rest:
// walked from there, the points are the library's to the pixel.
#include <algorithm>
#include <cstdint>

namespace korva::drawing {

struct Box {
  std::int64_t left, top, right, bottom;  // inclusive
  bool holds(std::int64_t x, std::int64_t y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

class LineSteps {
 public:
  LineSteps(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2);

  // Calls point(x, y) for every point of the walk that lies in `box`, in
  // the walk's order.
  template <typename Point>
  void walk_within(const Box& box, Point point) const {
    const Span steps = steps_within(box);
    if (steps.first > steps.last) return;
    // The walk's error term, kept between 0 and 2n: how far step k is past
    // its last move on the other axis.
    const Wide start = Wide{2 * moves_} * steps.first + steps_;
    const std::int64_t period = std::max<std::int64_t>(2 * steps_, 1);
    std::int64_t p = along_start_ + along_sign_ * steps.first;
    std::int64_t q = across_start_ + across_sign_ * static_cast<std::int64_t>(start / period);
    std::int64_t error = static_cast<std::int64_t>(start % period);
    for (std::int64_t k = steps.first; k <= steps.last; ++k) {
      if (x_leads_)
        point(p, q);
      else
        point(q, p);
      p += along_sign_;
      error += 2 * moves_;
      if (error >= period) {
        error -= period;
        q += across_sign_;
      }
    }
  }

 private:
  using Wide = __int128;
  struct Span {
    std::int64_t first, last;  // empty when first > last
  };
  // The steps whose points lie in the box: a run, as both axes move
  // monotonically.
  Span steps_within(const Box& box) const;

  bool x_leads_;
  std::int64_t along_start_, across_start_;
  std::int64_t along_sign_, across_sign_;
  std::int64_t steps_;  // n: the last step; 0 for a single point
  std::int64_t moves_;  // m: the moves on the other axis, 0 <= m <= n
};

}  // namespace korva::drawing
