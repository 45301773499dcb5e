#pragma once
// The library's circle, worked out for any radius without walking it.
//
// The library draws circles by the midpoint method: it walks the first
// octant from (0, r), one column a step, going down a row when its error
// term says so, and mirrors every step eight ways; the filled circle spans
// the rows between mirrored points. The walk is O(r) and its int arithmetic
// fails for large radii, but the row it holds at any step has a closed
// form, so the points and spans that land on a screen can be had directly,
// exactly as the walk would give them.
#include <cstdint>
#include <vector>

namespace korva::drawing {

// The row nearest the circle of radius r >= 0 at column k >= 0: the largest
// y with k^2 + y^2 - y < r^2 (r at column 0, 0 past the circle). The walk
// of circles and arcs keeps to it wherever it moves by one row a column.
std::int64_t nearest_row(std::int64_t r, std::int64_t k);
// The last column whose nearest row is v or more (1 <= v <= r): the rows of
// a stretch of the walk along x run down by whole runs of columns.
std::int64_t last_column_reaching(std::int64_t r, std::int64_t v);

class CircleSteps {
 public:
  explicit CircleSteps(std::int64_t radius);  // radius >= 0

  // The last step the walk takes (it runs while the column does not pass the row).
  std::int64_t last() const { return last_; }
  // The row held at step k (0 <= k <= last()).
  std::int64_t row_at(std::int64_t k) const;
  // Half the width of the filled circle on the row at distance d (>= 0)
  // from the centre; -1 when the circle does not reach that row.
  std::int64_t half_width(std::int64_t d) const;

 private:
  struct Step {
    std::int64_t column, row;
  };
  // The row at step k by the closed form; exact up to safe_.
  std::int64_t closed_row(std::int64_t k) const;
  // The last step holding a row of at least d, or -1.
  std::int64_t last_step_reaching(std::int64_t d) const;

  std::int64_t r_;
  std::int64_t safe_ = 0;       // the closed form holds for every step up to here
  std::int64_t last_ = 0;
  std::vector<Step> tail_;      // the steps from safe_ to last_, walked
};

}  // namespace korva::drawing
