#include "graphics/module/circle_steps.hpp"

#include <cmath>

namespace korva::drawing {

namespace {

using Wide = __int128;

// The largest n with n * n <= v (v >= 0).
std::int64_t floor_sqrt(Wide v) {
  auto n = static_cast<std::int64_t>(std::sqrt(static_cast<long double>(v)));
  while (n > 0 && Wide{n} * n > v) --n;
  while (Wide{n + 1} * (n + 1) <= v) ++n;
  return n;
}

}  // namespace

std::int64_t nearest_row(std::int64_t r, std::int64_t k) {
  if (k == 0) return r;
  const Wide t = Wide{r} * r - Wide{k} * k;  // y^2 - y < t
  if (t <= 0) return 0;
  std::int64_t y = (1 + floor_sqrt(4 * t - 3)) / 2;
  while (y > 0 && Wide{y} * (y - 1) >= t) --y;
  while (Wide{y + 1} * y < t) ++y;
  return y;
}

// k^2 + v^2 - v < r^2 (for k > 0; column 0 holds row r).
std::int64_t last_column_reaching(std::int64_t r, std::int64_t v) {
  return floor_sqrt(Wide{r} * r - Wide{v} * v + v - 1);
}

// The walk's error term at step k holding row y is (k+1)^2 + y^2 - y - r^2;
// it keeps the row while that is negative. So as long as the row never has
// to fall by two in one step (true while the column stays two short of the
// row), the row at step k is the largest y with k^2 + y^2 - y < r^2.
std::int64_t CircleSteps::closed_row(std::int64_t k) const { return nearest_row(r_, k); }

CircleSteps::CircleSteps(std::int64_t radius) : r_(radius) {
  // The last step at which the closed form is known to hold.
  std::int64_t lo = 0, hi = r_;
  while (lo < hi) {
    const std::int64_t mid = lo + (hi - lo + 1) / 2;
    if (mid + 2 <= closed_row(mid))
      lo = mid;
    else
      hi = mid - 1;
  }
  safe_ = lo;
  // From there the walk itself, as the library does it, to its end.
  std::int64_t cx = safe_, cy = closed_row(safe_);
  Wide df = Wide{cx + 1} * (cx + 1) + Wide{cy} * cy - cy - Wide{r_} * r_;
  do {
    tail_.push_back({cx, cy});
    const std::int64_t d_e = 3 + 2 * cx, d_se = 5 + 2 * cx - 2 * cy;
    if (df < 0) {
      df += d_e;
    } else {
      df += d_se;
      --cy;
    }
    ++cx;
  } while (cx <= cy);
  last_ = tail_.back().column;
}

std::int64_t CircleSteps::row_at(std::int64_t k) const {
  return k <= safe_ ? closed_row(k) : tail_[static_cast<std::size_t>(k - safe_)].row;
}

std::int64_t CircleSteps::last_step_reaching(std::int64_t d) const {
  if (row_at(0) < d) return -1;
  // In the tail first (few steps), else by the closed form: the largest k
  // with k^2 < r^2 - d^2 + d.
  for (auto it = tail_.rbegin(); it != tail_.rend(); ++it)
    if (it->row >= d) return it->column;
  const Wide t = Wide{r_} * r_ - Wide{d} * d + d;
  return t <= 0 ? -1 : floor_sqrt(t - 1);
}

std::int64_t CircleSteps::half_width(std::int64_t d) const {
  std::int64_t w = -1;
  // The rows of the steps' columns span the step's row either way ...
  if (d <= last_) w = row_at(d);
  // ... and the row of a step that goes down spans its column.
  const std::int64_t k = last_step_reaching(d);
  if (k >= 0 && row_at(k) == d && k > w) w = k;
  return w;
}

}  // namespace korva::drawing
