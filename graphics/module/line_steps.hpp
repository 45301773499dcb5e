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
  struct Span {
    std::int64_t first, last;  // empty when first > last
    bool empty() const { return first > last; }
  };

  LineSteps(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2);

  // The last step: the walk takes steps 0 to last_step().
  std::int64_t last_step() const { return steps_; }
  // The point of step k (0 <= k <= last_step()).
  std::int64_t x_at(std::int64_t k) const { return x_leads_ ? along_at(k) : across_at(k); }
  std::int64_t y_at(std::int64_t k) const { return x_leads_ ? across_at(k) : along_at(k); }
  // The steps whose points lie in the box: a run, as both axes move
  // monotonically.
  Span steps_within(const Box& box) const;
  // The steps whose y lies between `low` and `high`, whatever their x.
  Span steps_with_y(std::int64_t low, std::int64_t high) const;

  // The line's rows: every y from the first end's to the second's, the
  // steps on each a run. Counted from the first end's row.
  std::int64_t rows() const { return (x_leads_ ? moves_ : steps_) + 1; }
  // Calls row(y, x_first, x_last) for the rows from..to (0 <= from <=
  // to < rows()), in the walk's order: the row's y and the x of its first
  // and its last step.
  template <typename Row>
  void for_each_row(std::int64_t from, std::int64_t to, Row row) const {
    if (!x_leads_) {
      // One step a row: x moves as the walk's error term says.
      const std::int64_t period = 2 * steps_;
      const Wide start = Wide{2 * moves_} * from + steps_;
      std::int64_t moved = static_cast<std::int64_t>(start / period), error = static_cast<std::int64_t>(start % period);
      for (std::int64_t j = from; j <= to; ++j) {
        const std::int64_t x = across_start_ + across_sign_ * moved;
        row(along_at(j), x, x);
        error += 2 * moves_;
        if (error >= period) {
          error -= period;
          ++moved;
        }
      }
      return;
    }
    // A row j > 0 begins at the first step k with 2mk >= (2j - 1)n: with
    // A = (2j - 1)n + 2m - 1, at floor(A / 2m); A grows by 2n a row.
    const std::int64_t divisor = std::max<std::int64_t>(2 * moves_, 1);
    const Wide a = (2 * Wide{from + 1} - 1) * steps_ + divisor - 1;
    std::int64_t next_first = static_cast<std::int64_t>(a / divisor), rest = static_cast<std::int64_t>(a % divisor);
    const std::int64_t gain = (2 * steps_) / divisor, gain_rest = (2 * steps_) % divisor;
    std::int64_t first = from == 0 ? 0 : row_start(from);
    for (std::int64_t j = from; j <= to; ++j) {
      const std::int64_t last = j == moves_ ? steps_ : next_first - 1;
      row(across_at_row(j), along_at(first), along_at(last));
      first = next_first;
      next_first += gain;
      rest += gain_rest;
      if (rest >= divisor) {
        rest -= divisor;
        ++next_first;
      }
    }
  }

  // Calls point(x, y) for every point of the walk that lies in `box`, in
  // the walk's order.
  template <typename Point>
  void walk_within(const Box& box, Point point) const {
    walk_steps(steps_within(box), point);
  }

  // Calls point(x, y) for the steps steps.first to steps.last, in order.
  template <typename Point>
  void walk_steps(Span steps, Point point) const {
    steps.first = std::max<std::int64_t>(steps.first, 0);
    steps.last = std::min(steps.last, steps_);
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
  std::int64_t along_at(std::int64_t k) const { return along_start_ + along_sign_ * k; }
  std::int64_t across_at_row(std::int64_t j) const { return across_start_ + across_sign_ * j; }
  // The first step of row j > 0 of a line led by x.
  std::int64_t row_start(std::int64_t j) const {
    return static_cast<std::int64_t>(((2 * Wide{j} - 1) * steps_ + 2 * moves_ - 1) / (2 * moves_));
  }
  std::int64_t across_at(std::int64_t k) const {
    const std::int64_t period = std::max<std::int64_t>(2 * steps_, 1);
    return across_start_ + across_sign_ * static_cast<std::int64_t>((Wide{2 * moves_} * k + steps_) / period);
  }

  bool x_leads_;
  std::int64_t along_start_, across_start_;
  std::int64_t along_sign_, across_sign_;
  std::int64_t steps_;  // n: the last step; 0 for a single point
  std::int64_t moves_;  // m: the moves on the other axis, 0 <= m <= n
};

}  // namespace korva::drawing
