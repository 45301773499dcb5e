// The filled four-sided shape: lines between matching steps of two of its
// sides, spreading from their midpoints outward. A side can be billions of
// pixels long, and so many of its lines can cross the screen: the lines
// that cannot reach the window are skipped a range at a time, and those
// that do go into a bitset of the window a row or a column at a time, so
// that each pixel is put once.
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <tuple>
#include <utility>
#include <vector>

#include "graphics/vector_drawing.hpp"
#include "graphics/monotone_search.hpp"
#include "graphics/vector_line.hpp"
#include "stacks/arith.hpp"

namespace korva::vector_drawing {

namespace {

constexpr std::int64_t kInt32Least = INT32_MIN, kInt32Most = INT32_MAX;
constexpr std::int64_t kWrap = std::int64_t{1} << 32;

// The steps of one side from its midpoint, as a line's steps go.
struct SideSteps {
  Point from;
  double cos_d, sin_d;
  int sign;

  SideSteps(Point p, double direction, int s) : from(p), cos_d(std::cos(direction)), sin_d(std::sin(direction)), sign(s) {}

  // One coordinate before it wraps; a truncation past the int range
  // stands at its least value from there on.
  std::int64_t unwrapped(std::int32_t origin, double unit, std::int64_t k) const {
    const std::int64_t moved = to_int32(static_cast<double>(k) * unit);
    return sign > 0 ? origin + moved : origin - moved;
  }
  Point at(std::int64_t k) const { return step_from(from, cos_d, sin_d, k, sign); }
  // What a coordinate does at step k: whether its truncation ran past the
  // int range, and which way it wrapped. Along the steps each changes once
  // at the most, in this order, so a coordinate in the same state at two
  // steps stays in it between them, moving one way.
  int state(std::int32_t origin, double unit, std::int64_t k) const {
    const double v = static_cast<double>(k) * unit;
    if (!(v > -2147483649.0 && v < 2147483648.0)) return 3;
    const std::int64_t u = unwrapped(origin, unit, k);
    return u < kInt32Least ? 0 : u > kInt32Most ? 2 : 1;
  }
  int states(std::int64_t k) const { return state(from.x, cos_d, k) * 4 + state(from.y, sin_d, k); }

  // True when this side and the other move alike at every step from..to,
  // their truncations never running past the int range. A move along an
  // axis, less the whole pixels a step of the nearest whole unit gives,
  // changes one way only along the steps (each step moves by 0 or by the
  // unit's sign): where it is the same at both ends it holds between.
  bool steps_alike(const SideSteps& other, std::int64_t first_step, std::int64_t last_step) const {
    return last_alike(other, first_step, last_step) == last_step;
  }
  // The last step up to last_step to which this side and the other move
  // alike from first_step on; first_step - 1 when they never do.
  std::int64_t last_alike(const SideSteps& other, std::int64_t first_step, std::int64_t last_step) const {
    if (sign != other.sign) return first_step - 1;
    const auto rest = [&](double unit, std::int64_t k) {
      return static_cast<std::int64_t>(to_int32(static_cast<double>(k) * unit)) - k * std::lround(unit);
    };
    std::int64_t last = last_step;
    for (const auto& [mine, theirs] : {std::pair{cos_d, other.cos_d}, std::pair{sin_d, other.sin_d}}) {
      if (std::lround(mine) != std::lround(theirs)) return first_step - 1;
      for (const double unit : {mine, theirs}) {
        if (std::fabs(static_cast<double>(last_step) * unit) >= 2147483647.0) return first_step - 1;
        const std::int64_t held = rest(unit, first_step);
        last = last_where(first_step + 1, last, [&](std::int64_t k) { return rest(unit, k) == held; });
      }
    }
    return last;
  }
};

struct Range {
  std::int64_t least, most;
  bool meets(std::int64_t low, std::int64_t high) const { return least <= high && most >= low; }
};

Range span(std::int64_t a, std::int64_t b) { return {std::min(a, b), std::max(a, b)}; }

// The midpoints a sum of coordinates from `sums` gives, in up to three
// ranges: the sums that wrap below, those that do not, and those that
// wrap above.
struct Halves {
  Range parts[3];
  bool present[3];
};

Halves halves_of(Range sums) {
  Halves h{};
  const Range bands[3] = {{sums.least, std::min(sums.most, kInt32Least - 1)},
                          {std::max(sums.least, kInt32Least), std::min(sums.most, kInt32Most)},
                          {std::max(sums.least, kInt32Most + 1), sums.most}};
  const std::int64_t shift[3] = {kWrap, 0, -kWrap};
  for (int i = 0; i < 3; ++i) {
    h.present[i] = bands[i].least <= bands[i].most;
    if (h.present[i]) h.parts[i] = {(bands[i].least + shift[i]) / 2, (bands[i].most + shift[i]) / 2};
  }
  return h;
}

using Box = std::array<Range, 2>;

// True when some box (1 - t) a + t b with t in [0, most] comes within
// `margin` of the window: for t up to 1, the convex hull of the boxes.
bool sweep_meets(const Box& a, const Box& b, long double most, const Window& w, std::int64_t margin) {
  const long double low[2] = {static_cast<long double>(w.left - margin), static_cast<long double>(w.bottom - margin)};
  const long double high[2] = {static_cast<long double>(w.right + margin), static_cast<long double>(w.top + margin)};
  long double t_least = 0, t_most = most;
  // p + t (q - p) <= limit (or >= limit) narrows t.
  auto keep = [&](long double p, long double q, long double limit, bool at_most) {
    const long double slope = q - p, room = limit - p;
    if (slope == 0) {
      if (at_most ? room < 0 : room > 0) t_most = -1;
      return;
    }
    const long double t = room / slope;
    if ((slope > 0) == at_most)
      t_most = std::min(t_most, t + 1e-9L);
    else
      t_least = std::max(t_least, t - 1e-9L);
  };
  for (std::size_t axis = 0; axis < 2; ++axis) {
    keep(static_cast<long double>(a[axis].least), static_cast<long double>(b[axis].least), high[axis], true);
    keep(static_cast<long double>(a[axis].most), static_cast<long double>(b[axis].most), low[axis], false);
  }
  return t_least <= t_most;
}

// Runs of bits along lines of bits: the rows of the window, or its columns.
class BitLines {
 public:
  BitLines(std::int64_t lines, std::int64_t length) : words_a_line_((length + 63) / 64) {
    bits_.assign(static_cast<std::size_t>(lines * words_a_line_), 0);
  }
  // Sets bits from..to (0-based, within the line) of a line.
  void set(std::int64_t line, std::int64_t from, std::int64_t to) {
    for (std::int64_t at = from; at <= to;) {
      const std::int64_t word = at / 64, end = std::min(to, (word + 1) * 64 - 1), count = end - at + 1;
      const std::uint64_t mask = (count == 64 ? ~std::uint64_t{0} : ((std::uint64_t{1} << count) - 1)) << (at % 64);
      bits_[static_cast<std::size_t>(line * words_a_line_ + word)] |= mask;
      at = end + 1;
    }
  }
  // Calls at(line, bit) for every bit set.
  template <typename At>
  void each(At at) const {
    for (std::size_t i = 0; i < bits_.size(); ++i)
      for (std::uint64_t v = bits_[i]; v != 0; v &= v - 1)
        at(static_cast<std::int64_t>(i) / words_a_line_,
           static_cast<std::int64_t>(i) % words_a_line_ * 64 + __builtin_ctzll(v));
  }

 private:
  std::int64_t words_a_line_;
  std::vector<std::uint64_t> bits_;
};

// The window's pixels that the lines have put: runs along rows go into
// the rows' bits, runs along columns into the columns', each a word at a
// time.
class WindowPixels {
 public:
  WindowPixels(const Window& w, const Plot& plot)
      : window_(w),
        width_(std::max<std::int64_t>(w.right - w.left + 1, 0)),
        height_(std::max<std::int64_t>(w.top - w.bottom + 1, 0)),
        kept_(width_ * height_ <= kMostPixels),
        rows_(kept_ ? height_ : 0, width_),
        columns_(kept_ ? width_ : 0, height_),
        plot_(plot) {}

  const Window& window() const { return window_; }

  void point(std::int64_t x, std::int64_t y) { row(y, x, x); }
  void row(std::int64_t y, std::int64_t x1, std::int64_t x2) { run(false, y, x1, x2); }
  void column(std::int64_t x, std::int64_t y1, std::int64_t y2) { run(true, x, y1, y2); }

  // Puts every pixel set, once.
  void put() {
    columns_.each([&](std::int64_t x, std::int64_t y) { rows_.set(y, x, x); });
    rows_.each([&](std::int64_t y, std::int64_t x) { put_point(window_.left + x, window_.bottom + y); });
  }

 private:
  // A window larger than any screen keeps no bits: its points are put as
  // they come.
  static constexpr std::int64_t kMostPixels = std::int64_t{1} << 26;

  void put_point(std::int64_t x, std::int64_t y) const { plot_(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)); }

  // The run from..to along a row at y = at (along a column at x = at, when
  // `upright`), cut to the window.
  void run(bool upright, std::int64_t at, std::int64_t from, std::int64_t to) {
    if (from > to) std::swap(from, to);
    const std::int64_t across_low = upright ? window_.left : window_.bottom, across_high = upright ? window_.right : window_.top;
    const std::int64_t along_low = upright ? window_.bottom : window_.left, along_high = upright ? window_.top : window_.right;
    from = std::max(from, along_low);
    to = std::min(to, along_high);
    if (at < across_low || at > across_high || from > to) return;
    if (kept_)
      (upright ? columns_ : rows_).set(at - across_low, from - along_low, to - along_low);
    else
      for (std::int64_t v = from; v <= to; ++v) {
        if (upright)
          put_point(at, v);
        else
          put_point(v, at);
      }
  }

  Window window_;
  std::int64_t width_, height_;
  bool kept_;
  BitLines rows_, columns_;
  const Plot& plot_;
};

// The last j from `from` on, up to hi, where f keeps the value it has at
// `from`: f moves one way only.
template <typename F>
std::int64_t last_alike(std::int64_t from, std::int64_t hi, F f) {
  const std::int64_t v = f(from);
  std::int64_t lo = from, step = 1;
  while (lo + step <= hi && f(lo + step) == v) {
    lo += step;
    step *= 2;
  }
  return first_where(lo + 1, std::min(hi, lo + step), [&](std::int64_t j) { return f(j) != v; }) - 1;
}

// One side of a slanted line, points g + sign * (trunc(j cos), trunc(j
// sin)) for steps j, where none wraps: both coordinates move one way.
// Along the one that moves most, each value of the other holds for a run
// of steps, which lands as a run of pixels on a row (or a column).
void add_side(const LineShape& line, int sign, std::int64_t first, std::int64_t last, WindowPixels& pixels) {
  const Window& w = pixels.window();
  const bool level = std::fabs(line.cos_d) >= std::fabs(line.sin_d);
  const auto moved = [&](double unit, std::int64_t j) {
    return static_cast<std::int64_t>(sign * to_int32(static_cast<double>(j) * unit));
  };
  const auto major = [&](std::int64_t j) {
    return (level ? line.middle.x : line.middle.y) + moved(level ? line.cos_d : line.sin_d, j);
  };
  const auto minor = [&](std::int64_t j) {
    return (level ? line.middle.y : line.middle.x) + moved(level ? line.sin_d : line.cos_d, j);
  };
  // The steps whose point lies in the window along each axis: a run, as the
  // point moves one way.
  auto [from, to] = run_within(first, last, major, level ? w.left : w.bottom, level ? w.right : w.top);
  std::tie(from, to) = run_within(from, to, minor, level ? w.bottom : w.left, level ? w.top : w.right);
  for (std::int64_t j = from; j <= to;) {
    const std::int64_t end = last_alike(j, to, minor);
    if (level)
      pixels.row(minor(j), major(j), major(end));
    else
      pixels.column(minor(j), major(j), major(end));
    j = end + 1;
  }
}

// Puts the points of the line from a to b that lie in the window, as
// draw_line puts them.
void add_line(Point a, Point b, WindowPixels& pixels) {
  const LineShape line = line_shape(a, b);
  if (line.kind == LineShape::Kind::upright) {
    pixels.column(a.x, a.y, b.y);
    return;
  }
  if (line.kind == LineShape::Kind::level) {
    pixels.row(a.y, a.x, b.x);
    return;
  }
  pixels.point(line.middle.x, line.middle.y);
  const auto [first, last] = steps_near(line, pixels.window());
  if (first > last) return;
  // Steps that may wrap, or run past the int range, are put one by one.
  constexpr std::int64_t kMost = INT32_MAX;
  if (last >= kMost || std::llabs(line.middle.x) + last >= kMost || std::llabs(line.middle.y) + last >= kMost) {
    for (std::int64_t k = first; k <= last; ++k)
      for (const int sign : {1, -1}) {
        const Point p = step_of(line, k, sign);
        pixels.point(p.x, p.y);
      }
    return;
  }
  for (const int sign : {1, -1}) add_side(line, sign, first, last, pixels);
}

// The points of a line relative to its anchor (a slanted line's midpoint,
// another line's first end), a column or a row of them at a time: on any
// column (row) they make one run, as both coordinates move one way along
// each half of the line.
class LinePattern {
 public:
  explicit LinePattern(const LineShape& line) : line_(line) {}

  Point anchor() const { return line_.kind == LineShape::Kind::slanted ? line_.middle : line_.a; }
  // How far from the anchor its points reach along x (along y, `on_row`).
  std::int64_t extent(bool on_row) const {
    if (line_.kind != LineShape::Kind::slanted)
      return on_row ? std::llabs(static_cast<std::int64_t>(line_.b.y) - line_.a.y)
                    : std::llabs(static_cast<std::int64_t>(line_.b.x) - line_.a.x);
    return std::llabs(static_cast<std::int64_t>(to_int32(static_cast<double>(line_.half) * (on_row ? line_.sin_d : line_.cos_d))));
  }
  // The offsets along y of its points on the column x offsets away from
  // the anchor (along x on the row, when `on_row`); empty when none.
  Range run(std::int64_t offset, bool on_row) const {
    Range r{1, 0};
    const auto take = [&](std::int64_t lo, std::int64_t hi) {
      if (lo > hi) std::swap(lo, hi);
      r = r.least > r.most ? Range{lo, hi} : Range{std::min(r.least, lo), std::max(r.most, hi)};
    };
    if (line_.kind != LineShape::Kind::slanted) {
      // A stretch from the anchor along one axis.
      const bool upright = line_.kind == LineShape::Kind::upright;
      const std::int64_t length = upright ? static_cast<std::int64_t>(line_.b.y) - line_.a.y
                                          : static_cast<std::int64_t>(line_.b.x) - line_.a.x;
      if (upright == on_row) {
        if (offset >= std::min<std::int64_t>(0, length) && offset <= std::max<std::int64_t>(0, length)) take(0, 0);
      } else if (offset == 0) {
        take(0, length);
      }
      return r;
    }
    if (offset == 0) take(0, 0);
    const double along = on_row ? line_.sin_d : line_.cos_d, across = on_row ? line_.cos_d : line_.sin_d;
    for (const int sign : {1, -1}) {
      const auto f = [&](std::int64_t j) { return sign * static_cast<std::int64_t>(to_int32(static_cast<double>(j) * along)); };
      const auto [lo, hi] = run_within(1, line_.half, f, offset, offset);
      if (lo > hi) continue;
      const auto g = [&](std::int64_t j) { return sign * static_cast<std::int64_t>(to_int32(static_cast<double>(j) * across)); };
      take(g(lo), g(hi));
    }
    return r;
  }

 private:
  LineShape line_;
};

// Fills the shape by the lines between matching steps of its two sides,
// drawing only those that can reach the window.
class Filling {
 public:
  Filling(SideSteps first, SideSteps second, WindowPixels& pixels)
      : first_(first), second_(second), window_(pixels.window()), pixels_(pixels) {}

  void lines(std::int64_t from, std::int64_t to) {
    if (from > to) return;
    if (to - from < kFewLines) {
      for (std::int64_t k = from; k <= to; ++k) add_line(first_.at(k), second_.at(k), pixels_);
      return;
    }
    if (first_.states(from) == first_.states(to) && second_.states(from) == second_.states(to)) {
      const Point a0 = first_.at(from), a1 = first_.at(to), b0 = second_.at(from), b1 = second_.at(to);
      const Box a = {span(a0.x, a1.x), span(a0.y, a1.y)}, b = {span(b0.x, b1.x), span(b0.y, b1.y)};
      if (!may_reach(a, b)) return;
      if (along_one_axis(a, b)) return;
      if (flat_across(a, b, from, to)) return;
      if (shifted_copies(from, to)) return;
      // Split where the sides stop moving alike, so that the first part's
      // lines are copies of one another, when that part is a good share.
      const std::int64_t alike = first_.last_alike(second_, from, to);
      if (alike - from >= (to - from) / 4 && alike < to) {
        lines(from, alike);
        lines(alike + 1, to);
        return;
      }
    }
    const std::int64_t middle = from + (to - from) / 2;
    lines(from, middle);
    lines(middle + 1, to);
  }

 private:
  static constexpr std::int64_t kFewLines = 16;
  // Up to this many columns (rows) of a path, shifted copies of a line are
  // put a column (row) of the path at a time.
  static constexpr std::int64_t kFewGroups = 64;
  // How far past the segment between its ends a line's points can stray
  // while its midpoint does not wrap: the midpoint's truncation, the
  // direction taken from it, one step past each end and the steps'
  // truncations come to less than five pixels.
  static constexpr std::int64_t kStray = 6;
  // A step's truncation, and the rounding of its direction, move it less
  // than this.
  static constexpr std::int64_t kTruncation = 3;

  // Whether a line from box a to box b can plot in the window. Its points
  // lie near the segment between its ends, unless a sum of its ends'
  // coordinates wraps: then its midpoint g lands elsewhere, and its points
  // lie on the segment through g toward b, as far either way as half the
  // line's length. Steps that wrap, or whose truncation runs past the int
  // range, land more than a billion pixels away.
  bool may_reach(const Box& a, const Box& b) const {
    if (sweep_meets(a, b, 1, window_, kStray)) return true;
    const Halves hx = halves_of({a[0].least + b[0].least, a[0].most + b[0].most});
    const Halves hy = halves_of({a[1].least + b[1].least, a[1].most + b[1].most});
    const double dx = static_cast<double>(std::max(b[0].most - a[0].least, a[0].most - b[0].least));
    const double dy = static_cast<double>(std::max(b[1].most - a[1].least, a[1].most - b[1].least));
    const long double half = std::hypot(dx, dy) / 2 + 2;
    for (std::size_t i = 0; i < 3; ++i)
      for (std::size_t j = 0; j < 3; ++j) {
        if (!hx.present[i] || !hy.present[j] || (i == 1 && j == 1)) continue;
        const Box g = {hx.parts[i], hy.parts[j]};
        // The points are g + s (b - g) for |s| up to half / |b - g|; past g
        // that is (1 - s) g + s b', with b' = 2g - b.
        const long double gap = std::hypot(static_cast<long double>(gap_between(g[0], b[0])),
                                           static_cast<long double>(gap_between(g[1], b[1])));
        if (gap < 1) {
          const auto reach = static_cast<std::int64_t>(half) + kTruncation;
          if (g[0].meets(window_.left - reach, window_.right + reach) && g[1].meets(window_.bottom - reach, window_.top + reach))
            return true;
          continue;
        }
        const Box beyond = {Range{2 * g[0].least - b[0].most, 2 * g[0].most - b[0].least},
                            Range{2 * g[1].least - b[1].most, 2 * g[1].most - b[1].least}};
        if (sweep_meets(g, b, half / gap, window_, kTruncation) || sweep_meets(g, beyond, half / gap, window_, kTruncation))
          return true;
      }
    return false;
  }

  static std::int64_t gap_between(Range p, Range q) { return std::max<std::int64_t>({0, p.least - q.most, q.least - p.most}); }

  // Lines whose ends lie beyond the window's left and right edges, each so
  // flat that it rises less than a row over the window, put each the
  // whole row of their midpoint there, and nothing else. Their midpoints'
  // rows move one way along the steps (both sides' steps rise, or both
  // fall), a row at a time at the most.
  bool flat_across(const Box& a, const Box& b, std::int64_t from, std::int64_t to) const {
    constexpr std::int64_t kBeyond = 3;  // a line's points reach within two of its ends
    const bool across = (a[0].most <= window_.left - kBeyond && b[0].least >= window_.right + kBeyond) ||
                        (b[0].most <= window_.left - kBeyond && a[0].least >= window_.right + kBeyond);
    if (!across) return false;
    const Range sum_x{a[0].least + b[0].least, a[0].most + b[0].most}, sum_y{a[1].least + b[1].least, a[1].most + b[1].most};
    for (const Range& sum : {sum_x, sum_y})
      if (sum.least < INT32_MIN || sum.most > INT32_MAX) return false;
    // The midpoint, and the run and rise from it to the second end.
    const Range gx{sum_x.least / 2 - 1, sum_x.most / 2 + 1}, gy{sum_y.least / 2 - 1, sum_y.most / 2 + 1};
    const double run_least = static_cast<double>(gap_between(b[0], gx));
    const double run_most = static_cast<double>(std::max(std::llabs(b[0].most - gx.least), std::llabs(b[0].least - gx.most)));
    const double rise = static_cast<double>(std::max(std::llabs(b[1].most - gy.least), std::llabs(b[1].least - gy.most)));
    if (run_least < 1) return false;
    // The steps whose x can lie in the window come before `reach`; there
    // they rise by less than half a row.
    const double reach_x = static_cast<double>(std::max(gx.most - window_.left, window_.right - gx.least)) + 2;
    const double reach = reach_x * std::hypot(run_most, rise) / run_least + 2;
    if (rise / run_least * reach >= 0.5) return false;
    // And no step wraps, nor runs past the int range.
    const double length = std::hypot(static_cast<double>(std::max(a[0].most, b[0].most) - std::min(a[0].least, b[0].least)),
                                     static_cast<double>(std::max(a[1].most, b[1].most) - std::min(a[1].least, b[1].least)));
    const double far = static_cast<double>(std::max({std::llabs(gx.least), std::llabs(gx.most), std::llabs(gy.least), std::llabs(gy.most)}));
    if (far + length / 2 + 2 >= INT32_MAX) return false;
    const Point p0 = first_.at(from), q0 = second_.at(from), p1 = first_.at(to), q1 = second_.at(to);
    const std::int64_t y0 = midpoint(p0, q0).y, y1 = midpoint(p1, q1).y;
    for (std::int64_t y = std::min(y0, y1); y <= std::max(y0, y1); ++y) pixels_.row(y, window_.left, window_.right);
    return true;
  }

  // Where both sides step alike, every line is the first shifted by its
  // first end's move (when the halving of its ends' sums keeps its way):
  // together they put that line's points moved along the path of the
  // first end. Gone through a column (or a row) of the path at a time,
  // when those are few: each puts, on each column of the window, the run
  // of the line's points there, stretched over its rows.
  bool shifted_copies(std::int64_t from, std::int64_t to) const {
    const Point p0 = first_.at(from), q0 = second_.at(from), p1 = first_.at(to), q1 = second_.at(to);
    if (!first_.steps_alike(second_, from, to)) return false;
    for (const auto& [p, q, pe, qe] : {std::array<std::int64_t, 4>{p0.x, q0.x, p1.x, q1.x}, std::array<std::int64_t, 4>{p0.y, q0.y, p1.y, q1.y}}) {
      const std::int64_t s0 = p + q, s1 = pe + qe;
      if (s0 < INT32_MIN || s0 > INT32_MAX || s1 < INT32_MIN || s1 > INT32_MAX) return false;
      if ((q - p) % 2 != 0 && (s0 < 0) != (s1 < 0)) return false;
    }
    const LineShape line = line_shape(p0, q0);
    const LinePattern pattern(line);
    const Point anchor = pattern.anchor();
    // No step of any copy may wrap.
    const std::int64_t spread = std::max(std::llabs(p1.x - p0.x), std::llabs(p1.y - p0.y));
    if (line.kind == LineShape::Kind::slanted &&
        std::max(std::llabs(anchor.x), std::llabs(anchor.y)) + spread + line.half >= INT32_MAX)
      return false;
    const std::int64_t columns = std::llabs(p1.x - p0.x) + 1, rows = std::llabs(p1.y - p0.y) + 1;
    if (std::min(columns, rows) > kFewGroups) return false;
    const bool by_columns = columns <= rows;
    const auto along = [&](std::int64_t k) { return by_columns ? first_.at(k).x : first_.at(k).y; };
    const auto across = [&](std::int64_t k) { return by_columns ? first_.at(k).y : first_.at(k).x; };
    const std::int64_t start = by_columns ? p0.x : p0.y, end = by_columns ? p1.x : p1.y;
    const std::int64_t step = end >= start ? 1 : -1;
    const std::int64_t anchor_along = by_columns ? anchor.x : anchor.y, anchor_across = by_columns ? anchor.y : anchor.x;
    const std::int64_t low = by_columns ? window_.left : window_.bottom, high = by_columns ? window_.right : window_.top;
    for (std::int64_t v = start;; v += step) {
      // The steps whose first end stands on this column (row) of the path.
      const auto [k_first, k_last] = run_within(from, to, along, v, v);
      if (k_first <= k_last) {
        const Range moved = span(across(k_first) - (by_columns ? p0.y : p0.x), across(k_last) - (by_columns ? p0.y : p0.x));
        const std::int64_t shift = anchor_along + (v - start);
        // The line's runs move one way from column to column: those that
        // reach the window's rows are a stretch of them.
        const std::int64_t across_low = by_columns ? window_.bottom : window_.left;
        const std::int64_t across_high = by_columns ? window_.top : window_.right;
        const auto run_at = [&](std::int64_t w) { return pattern.run(w - shift, !by_columns); };
        const auto below = [&](const Range& r) { return anchor_across + moved.most + r.most < across_low; };
        const auto above = [&](const Range& r) { return anchor_across + moved.least + r.least > across_high; };
        const std::int64_t extent = pattern.extent(!by_columns);
        std::int64_t w_from = std::max(low, shift - extent), w_to = std::min(high, shift + extent);
        if (w_from <= w_to) {
          const bool rising = run_at(w_to).most >= run_at(w_from).most;
          // Before the stretch the runs lie beyond one edge of the rows,
          // after it beyond the other (an empty run counts as beyond).
          const auto before = [&](std::int64_t w) {
            const Range r = run_at(w);
            return r.least > r.most ? w < shift : (rising ? below(r) : above(r));
          };
          const auto after = [&](std::int64_t w) {
            const Range r = run_at(w);
            return r.least > r.most ? w > shift : (rising ? above(r) : below(r));
          };
          w_from = first_where(w_from, w_to, [&](std::int64_t w) { return !before(w); });
          w_to = first_where(w_from, w_to, [&](std::int64_t w) { return after(w); }) - 1;
        }
        for (std::int64_t w = w_from; w <= w_to; ++w) {
          const Range r = run_at(w);
          if (r.least > r.most) continue;
          const std::int64_t lo = anchor_across + moved.least + r.least, hi = anchor_across + moved.most + r.most;
          if (by_columns)
            pixels_.column(w, lo, hi);
          else
            pixels_.row(w, lo, hi);
        }
      }
      if (v == end) break;
    }
    return true;
  }

  // Lines that all lie on one column (or row) plot, between them, the
  // stretch from the least to the most of their ends: their ends move a
  // pixel a step at the most, so the stretches join. That stretch is
  // drawn once. False when the lines are not all such.
  bool along_one_axis(const Box& a, const Box& b) const {
    for (std::size_t axis = 0; axis < 2; ++axis) {
      const std::size_t other = 1 - axis;
      const bool fixed = a[axis].least == a[axis].most && b[axis].least == b[axis].most && a[axis].least == b[axis].least;
      if (!fixed) continue;
      const std::int64_t c = a[axis].least;
      const std::int64_t low = std::min(a[other].least, b[other].least), high = std::max(a[other].most, b[other].most);
      if (axis == 0)
        pixels_.column(c, low, high);
      else
        pixels_.row(c, low, high);
      return true;
    }
    return false;
  }

  SideSteps first_, second_;
  const Window& window_;
  WindowPixels& pixels_;
};

}  // namespace

void solid_parallelogram(Point e, Point f, Point g, Point h, const Window& window, const Plot& plot) {
  const Point m = midpoint(e, f), n = midpoint(g, h);
  const double u = half_turn_direction(static_cast<double>(f.y) - m.y, static_cast<double>(f.x) - m.x);
  const double w = half_turn_direction(static_cast<double>(g.y) - n.y, static_cast<double>(g.x) - n.x);
  const std::int64_t steps = std::min(half_steps(e, f), half_steps(g, h));
  WindowPixels pixels(window, plot);
  add_line(m, n, pixels);
  // Each line is drawn in the one colour, so the order in which the lines
  // of the two halves are drawn changes nothing on the screen.
  for (const int sign : {1, -1}) Filling(SideSteps(m, u, sign), SideSteps(n, w, sign), pixels).lines(1, steps);
  pixels.put();
}

}  // namespace korva::vector_drawing
