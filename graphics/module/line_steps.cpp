#include "graphics/module/line_steps.hpp"

#include <cstdlib>

namespace korva::drawing {

LineSteps::LineSteps(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2)
    : x_leads_(std::llabs(x2 - x1) >= std::llabs(y2 - y1)) {
  const std::int64_t d_along = x_leads_ ? x2 - x1 : y2 - y1, d_across = x_leads_ ? y2 - y1 : x2 - x1;
  along_start_ = x_leads_ ? x1 : y1;
  across_start_ = x_leads_ ? y1 : x1;
  along_sign_ = d_along < 0 ? -1 : 1;
  across_sign_ = d_across < 0 ? -1 : 1;
  steps_ = std::llabs(d_along);
  moves_ = std::llabs(d_across);
}

LineSteps::Span LineSteps::steps_within(const Box& box) const {
  const std::int64_t along_low = x_leads_ ? box.left : box.top, along_high = x_leads_ ? box.right : box.bottom;
  const std::int64_t across_low = x_leads_ ? box.top : box.left, across_high = x_leads_ ? box.bottom : box.right;
  // The steps whose leading coordinate is in the box ...
  Span s = along_sign_ > 0 ? Span{along_low - along_start_, along_high - along_start_}
                           : Span{along_start_ - along_high, along_start_ - along_low};
  s.first = std::max<std::int64_t>(s.first, 0);
  s.last = std::min(s.last, steps_);
  // ... and those that have moved between `low` and `high` pixels across.
  const Span moved = across_sign_ > 0 ? Span{across_low - across_start_, across_high - across_start_}
                                      : Span{across_start_ - across_high, across_start_ - across_low};
  if (moved.first > moves_ || moved.last < 0) return {1, 0};
  // Step k has moved floor((2mk + n) / 2n): at least a from the first k with
  // 2mk >= (2a - 1)n, at most b up to the last k with 2mk < (2b + 1)n.
  const Wide n = steps_, m = moves_;
  if (moved.first > 0) {
    const Wide need = (2 * Wide{moved.first} - 1) * n;
    s.first = std::max(s.first, static_cast<std::int64_t>((need + 2 * m - 1) / (2 * m)));
  }
  if (moved.last < moves_) s.last = std::min(s.last, static_cast<std::int64_t>(((2 * Wide{moved.last} + 1) * n - 1) / (2 * m)));
  return s;
}

LineSteps::Span LineSteps::steps_with_y(std::int64_t low, std::int64_t high) const {
  // Wider than any line's x, yet far from overflow.
  constexpr std::int64_t kAnyX = std::int64_t{1} << 40;
  return steps_within(Box{-kAnyX, low, kAnyX, high});
}

}  // namespace korva::drawing
