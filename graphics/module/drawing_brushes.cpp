// Lines painted with a brush at every point of their walk.
//
// A brush is drawn in one colour, so a line leaves the union of its
// brushes, and a brush that covers only what the others cover adds
// nothing. A few small brushes are drawn one by one. Many or large ones
// are worked out row by row of the screen instead: every filled brush
// covers, on each of its rows, a run of pixels holding its own point, and
// the points of consecutive steps are neighbours, so the brushes of a line
// cover on each screen row one run, from the leftmost to the rightmost
// pixel any of them reaches there. That run is found without visiting the
// steps that cannot reach its ends, whatever the length of the line and
// the size of the brush.
#include <allegro.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "graphics/module/circle_steps.hpp"
#include "graphics/module/drawing.hpp"
#include "graphics/module/line_steps.hpp"
#include "graphics/module/row_memo.hpp"

namespace korva::drawing {

namespace {

// Up to this many steps within reach of the screen, brushes the library
// draws whole are drawn one by one.
constexpr std::int64_t kFewBrushes = 4096;
constexpr std::int64_t kSmallBrush = 1024;
// Past this many half circles crossing the screen, their union is worked
// out row by row.
constexpr std::int64_t kManyHalfCircles = 256;

struct Run {
  std::int64_t left, right;  // inclusive; empty when left > right
};

void run_on_screen(BITMAP* s, Run run, std::int64_t y, int colour) {
  if (run.left > run.right || y < 0 || y >= s->h || run.right < 0 || run.left >= s->w) return;
  hline(s, static_cast<int>(std::max<std::int64_t>(run.left, 0)), static_cast<int>(y),
        static_cast<int>(std::min<std::int64_t>(run.right, s->w - 1)), colour);
}

// The half widths of the library's filled circle, row by row from the
// centre.
class HalfWidths {
 public:
  explicit HalfWidths(std::int64_t r) : steps_(r), known_([this](std::int64_t d) { return steps_.half_width(d); }) {}
  HalfWidths(const HalfWidths&) = delete;
  HalfWidths& operator=(const HalfWidths&) = delete;
  std::int64_t at(std::int64_t d) { return known_.at(d); }

 private:
  CircleSteps steps_;
  RowMemo<std::int64_t, std::function<std::int64_t(std::int64_t)>> known_;
};

// The discs of radius r >= 0 along a line, row by row.
//
// On screen row Y the discs reach, rightward, the most of
// x + w(|Y - y|) over the line's rows y within r of Y, x being the
// rightmost point of the line on its row y and w the disc's half width
// (leftward the same, mirrored). Along the line's rows that is a concave
// curve (a line plus a circle) give or take a few pixels: the exact value
// is sought only where the curve comes within those few pixels of its top.
class DiscRows {
 public:
  DiscRows(const LineSteps& line, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int64_t r)
      : line_(line), widths_(r), x1_(x1), y1_(y1), r_(r), y_sign_(y2 < y1 ? -1 : 1) {
    x_low_ = std::min(x1, x2);
    x_high_ = std::max(x1, x2);
    // A level line is one row, its x running from end to end.
    if (y2 != y1) {
      slope_ = static_cast<long double>(x2 - x1) / static_cast<long double>(y2 - y1);
      half_run_ = std::fabs(slope_) / 2;
    } else {
      half_run_ = static_cast<long double>(x_high_ - x_low_) + 1;
    }
  }

  // The pixels of screen row y the discs cover.
  Run row(std::int64_t y, std::int64_t screen_width) {
    // The line's rows within r of y.
    std::int64_t from = y_sign_ > 0 ? y - r_ - y1_ : y1_ - y - r_, to = y_sign_ > 0 ? y + r_ - y1_ : y1_ - y + r_;
    from = std::max<std::int64_t>(from, 0);
    to = std::min(to, line_.rows() - 1);
    if (from > to) return {1, 0};
    const std::int64_t right = farthest(y, +1, from, to, -1, screen_width);
    if (right < 0) return {1, 0};
    return {-farthest(y, -1, from, to, -screen_width, 1), right};
  }

 private:
  // How far the curve may stray from the exact values: the line's extreme
  // x on a row lies within 1 of its straight course, the half width within
  // 2 of the circle's (see DiscWidthsFollowTheCircle in the tests).
  static constexpr long double kStray = 3.5L;

  // The most of side * x + w over rows from..to, or an answer past `low`
  // or `high` (side * the screen's edges, widened by one) when the exact
  // value lies beyond it and so does not matter.
  std::int64_t farthest(std::int64_t y, int side, std::int64_t from, std::int64_t to, std::int64_t low,
                        std::int64_t high) {
    auto curve = [&](std::int64_t j) { return course(y, side, j); };
    // The top of the concave curve ...
    std::int64_t a = from, b = to;
    while (b - a > 2) {
      const std::int64_t m1 = a + (b - a) / 3, m2 = b - (b - a) / 3;
      if (curve(m1) < curve(m2))
        a = m1 + 1;
      else
        b = m2;
    }
    std::int64_t top = a;
    for (std::int64_t j = a + 1; j <= b; ++j)
      if (curve(j) > curve(top)) top = j;
    const long double peak = curve(top);
    if (peak - kStray > static_cast<long double>(high)) return high;
    if (peak + kStray < static_cast<long double>(low)) return low;
    // ... and the rows near it, where the exact top can lie.
    const long double floor_value = peak - 2 * kStray - 1;
    std::int64_t lo = from, hi = top;
    while (lo < hi) {
      const std::int64_t mid = lo + (hi - lo) / 2;
      if (curve(mid) >= floor_value)
        hi = mid;
      else
        lo = mid + 1;
    }
    const std::int64_t window_from = lo;
    lo = top;
    hi = to;
    while (lo < hi) {
      const std::int64_t mid = hi - (hi - lo) / 2;
      if (curve(mid) >= floor_value)
        lo = mid;
      else
        hi = mid - 1;
    }
    std::int64_t best = low;
    line_.for_each_row(window_from, lo, [&](std::int64_t row_y, std::int64_t x_first, std::int64_t x_last) {
      const std::int64_t x = side > 0 ? std::max(x_first, x_last) : -std::min(x_first, x_last);
      best = std::max(best, x + widths_.at(std::llabs(y - row_y)));
    });
    return best;
  }

  // The straight course of side * (the line's extreme x on its row j) plus
  // the circle's half width at that row's distance from y.
  long double course(std::int64_t y, int side, std::int64_t j) const {
    const std::int64_t row_y = y1_ + y_sign_ * j;
    const long double along = static_cast<long double>(x1_) + slope_ * static_cast<long double>(row_y - y1_);
    const long double x = side > 0 ? std::min<long double>(static_cast<long double>(x_high_), along + half_run_)
                                   : -std::max<long double>(static_cast<long double>(x_low_), along - half_run_);
    const long double off = std::max<long double>(0, std::fabs(static_cast<long double>(y - row_y)) - 0.5L);
    const long double r = static_cast<long double>(r_);
    return x + std::sqrt(std::max<long double>(0, r * r + 0.25L - off * off));
  }

  const LineSteps& line_;
  HalfWidths widths_;
  std::int64_t x1_, y1_, r_;
  std::int64_t y_sign_;
  std::int64_t x_low_, x_high_;
  long double slope_ = 0, half_run_ = 0;
};

// The x and x + y of a line's steps at the two ends of a run of steps:
// both move one way only along a line, so these are their extremes.
struct Extremes {
  std::int64_t x_least, x_most, sum_least, sum_most;
};

Extremes extremes(const LineSteps& line, LineSteps::Span steps) {
  const std::int64_t xa = line.x_at(steps.first), xb = line.x_at(steps.last);
  const std::int64_t sa = xa + line.y_at(steps.first), sb = xb + line.y_at(steps.last);
  return {std::min(xa, xb), std::max(xa, xb), std::min(sa, sb), std::max(sa, sb)};
}

// What a square or triangle brush of size s covers on screen row y: the
// brushes whose rows span y are those of the steps whose y lies from y - s
// to y (s >= 0) or from y to y - s (s < 0).
Run square_or_triangle_row(const LineSteps& line, Brush brush, std::int64_t s, std::int64_t y) {
  const LineSteps::Span steps = s >= 0 ? line.steps_with_y(y - s, y) : line.steps_with_y(y, y - s);
  if (steps.empty()) return {1, 0};
  const Extremes e = extremes(line, steps);
  if (brush == Brush::square) return s >= 0 ? Run{e.x_least, e.x_most + s} : Run{e.x_least + s, e.x_most};
  // The triangle's row at distance d from its point runs from x to
  // x + s - d (or from x + s - d to x when s < 0).
  return s >= 0 ? Run{e.x_least, e.sum_most + s - y} : Run{e.sum_least + s - y, e.x_most};
}

void draw_brush(BITMAP* s, std::int64_t x, std::int64_t y, std::int64_t size, Brush brush, int colour,
                bool& covered) {
  switch (brush) {
    case Brush::disc:
      covered = filled_circle(s, x, y, size, colour);
      break;
    case Brush::square:
      covered = filled_rectangle(s, x, y, x + size, y + size, colour);
      break;
    case Brush::triangle:
      covered = filled_triangle(s, x, y, x, y + size, x + size, y, colour);
      break;
    case Brush::half_circle:
      arc_outline(s, x, y, 0, itofix(128), size, colour);
      break;
  }
}

// The steps at which a circle of radius r around the line's point can
// cross the screen: neither too far from the screen to touch it nor so near
// that the screen lies wholly inside it. At most two runs of steps.
class CrossingSteps {
 public:
  CrossingSteps(BITMAP* s, const LineSteps& line, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                std::int64_t r)
      : w_(s->w), h_(s->h), x1_(x1), y1_(y1), dx_(x2 - x1), dy_(y2 - y1), n_(line.last_step()) {
    const long double radius = static_cast<long double>(std::llabs(r));
    // A step's point lies within half a pixel of the straight line, and the
    // circle's points within a pixel of the true circle: the margins keep
    // every step that can draw.
    const auto near = around(0, n_, [&](long double t) { return nearest(t); }, radius + 2);
    if (near.empty()) return;
    runs_[0] = {static_cast<std::int64_t>(std::floor(near.from)), static_cast<std::int64_t>(std::ceil(near.to))};
    const auto inside = around(near.from, near.to, [&](long double t) { return farthest(t); }, radius - 3);
    if (!inside.empty()) {
      runs_[1] = {static_cast<std::int64_t>(std::floor(inside.to)) + 1, runs_[0].last};
      runs_[0].last = static_cast<std::int64_t>(std::ceil(inside.from)) - 1;
    }
  }
  const LineSteps::Span (&runs() const)[2] { return runs_; }

 private:
  struct Stretch {
    long double from, to;
    bool empty() const { return from > to; }
  };
  long double x_at(long double t) const { return x1_ + (n_ ? dx_ * t / n_ : 0); }
  long double y_at(long double t) const { return y1_ + (n_ ? dy_ * t / n_ : 0); }
  // The distance from the point at t to the screen's nearest and farthest pixel.
  long double nearest(long double t) const {
    const long double x = x_at(t), y = y_at(t);
    const long double ox = std::max<long double>({0, -x, x - (w_ - 1)}), oy = std::max<long double>({0, -y, y - (h_ - 1)});
    return std::hypot(ox, oy);
  }
  long double farthest(long double t) const {
    const long double x = x_at(t), y = y_at(t);
    return std::hypot(std::max(std::fabs(x), std::fabs(x - (w_ - 1))), std::max(std::fabs(y), std::fabs(y - (h_ - 1))));
  }
  // Where the convex function f stays at or below `most` over [from, to].
  template <typename F>
  static Stretch around(long double from, long double to, F f, long double most) {
    long double a = from, b = to;
    for (int i = 0; i < 200 && b - a > 1e-6L; ++i) {
      const long double m1 = a + (b - a) / 3, m2 = b - (b - a) / 3;
      if (f(m1) < f(m2))
        b = m2;
      else
        a = m1;
    }
    const long double low = (a + b) / 2;
    if (f(low) > most) return {1, 0};
    auto edge = [&](long double inner, long double outer) {
      if (f(outer) <= most) return outer;
      for (int i = 0; i < 200 && std::fabs(outer - inner) > 1e-6L; ++i) {
        const long double mid = (inner + outer) / 2;
        (f(mid) <= most ? inner : outer) = mid;
      }
      return inner;
    };
    return {edge(low, from), edge(low, to)};
  }

  long double w_, h_, x1_, y1_, dx_, dy_, n_;
  LineSteps::Span runs_[2] = {{1, 0}, {1, 0}};
};

}  // namespace

void paint_line_by_rows(BITMAP* s, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                        std::int64_t size, Brush brush, int colour) {
  const LineSteps line(x1, y1, x2, y2);
  if (brush == Brush::disc) {
    if (size < 0) return;
    DiscRows discs(line, x1, y1, x2, y2, size);
    const std::int64_t from = std::max<std::int64_t>(0, std::min(y1, y2) - size);
    const std::int64_t to = std::min<std::int64_t>(s->h - 1, std::max(y1, y2) + size);
    for (std::int64_t y = from; y <= to; ++y) run_on_screen(s, discs.row(y, s->w), y, colour);
    return;
  }
  for (std::int64_t y = 0; y < s->h; ++y) run_on_screen(s, square_or_triangle_row(line, brush, size, y), y, colour);
}

void paint_line(BITMAP* s, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int64_t size,
                Brush brush, int colour) {
  const LineSteps line(x1, y1, x2, y2);
  const std::int64_t reach = std::llabs(size) + 1;
  Box reaching{-reach, -reach, s->w - 1 + reach, s->h - 1 + reach};
  if (brush == Brush::disc && size < 0) {
    // The library draws a disc of negative radius only when its centre
    // lies |r| - 1 or more inside every edge.
    reaching = {reach - 2, reach - 2, s->w - reach + 1, s->h - reach + 1};
  }
  const LineSteps::Span steps = line.steps_within(reaching);
  if (steps.empty()) return;
  const bool few = steps.last - steps.first < kFewBrushes && std::llabs(size) <= kSmallBrush;
  if (brush != Brush::half_circle && !(brush == Brush::disc && size < 0) && !few) {
    paint_line_by_rows(s, x1, y1, x2, y2, size, brush, colour);
    return;
  }
  bool covered = false;
  const auto draw = [&](std::int64_t x, std::int64_t y) {
    if (!covered) draw_brush(s, x, y, size, brush, colour, covered);
  };
  if (brush != Brush::half_circle) {
    line.walk_within(reaching, draw);
    return;
  }
  const CrossingSteps crossing(s, line, x1, y1, x2, y2, size);
  std::int64_t count = 0;
  for (const LineSteps::Span& run : crossing.runs()) count += std::max<std::int64_t>(run.last - run.first + 1, 0);
  if (count <= kManyHalfCircles) {
    for (const LineSteps::Span& run : crossing.runs()) line.walk_steps(run, draw);
    return;
  }
  // Many half circles cross the screen, each mostly over pixels the others
  // set: their union is worked out row by row.
  paint_half_circles_by_rows(s, x1, y1, x2, y2, size, colour);
}

}  // namespace korva::drawing
