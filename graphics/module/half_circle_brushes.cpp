// Half-circle brushes along a line, worked out row by row of the screen.
//
// Every brush is the same half circle, put at each point of the line's walk
// in one colour, so the line leaves their union. On one side of their
// centres' column the half circle's points on any of its rows form a run,
// and the runs of neighbouring rows touch. On a screen row, the copies put
// at one row of the line are shifts of one another by one pixel a step:
// together they cover, on each side, one run. From one row of the line to
// the next these runs move as the line and the circle do. Where the two
// move opposite ways, or the line not at all, the runs of consecutive rows
// touch, so all of them make one run, from the least left end to the most
// right end. Where they move the same way, both ends move one way only, and
// a pixel is left out only between two rows at which both move a whole run.
// So a screen row is had without visiting the line's rows one by one,
// whatever the length of the line and the size of the brush.
#include <allegro.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <vector>

#include "graphics/module/arc_walk.hpp"
#include "graphics/module/circle_steps.hpp"
#include "graphics/module/drawing.hpp"
#include "graphics/module/line_steps.hpp"
#include "graphics/module/row_memo.hpp"
#include "graphics/monotone_search.hpp"

namespace korva::drawing {

namespace {

struct Run {
  std::int64_t left, right;  // inclusive; empty when left > right
  bool empty() const { return left > right; }
};

enum Side { kLeftSide = 0, kRightSide = 1 };

// The brush: the upper half of the circle of radius r (the lower half for
// a negative r), as the library's arc walk draws it, row by row.
class HalfCircle {
 public:
  explicit HalfCircle(std::int64_t r)
      : radius_(std::llabs(r)),
        stretches_(arc_stretches(r, 0, itofix(128))),
        rows_(rows_of(radius_, stretches_)),
        runs_{Memo([this](std::int64_t py) { return runs_on(kLeftSide, py); }),
              Memo([this](std::int64_t py) { return runs_on(kRightSide, py); })} {
    for (const Side side : {kLeftSide, kRightSide})
      drift_[side] = sign(run(side, rows_.right).left - run(side, rows_.left).left);
  }
  HalfCircle(const HalfCircle&) = delete;
  HalfCircle& operator=(const HalfCircle&) = delete;

  // Its rows, as offsets from the centre's (y grows downward).
  std::int64_t first_row() const { return rows_.left; }
  std::int64_t last_row() const { return rows_.right; }
  // The columns of its points on row py, offsets from the centre's, left
  // of it or right of it (the centre's column on both sides).
  const Run& run(Side side, std::int64_t py) { return runs_[side].at(py); }
  // Which way a side's runs move, as the row grows: -1, 0 or 1.
  int drift(Side side) const { return drift_[side]; }

  // The ends of a side's run on row py, give or take kStray: the outer end
  // where the circle leaves the row, the inner where it enters it.
  long double model_end(Side side, bool right_end, std::int64_t py) const {
    const long double v = std::fabs(static_cast<long double>(py)), r = static_cast<long double>(radius_);
    const bool outer = (side == kRightSide) == right_end;
    const long double off = outer ? v - 0.5L : v + 0.5L;
    const long double x = std::sqrt(std::max<long double>(0, r * r - off * off));
    return side == kRightSide ? x : -x;
  }
  static constexpr long double kStray = 2;

 private:
  using Memo = RowMemo<Run, std::function<Run(std::int64_t)>>;

  static int sign(std::int64_t v) { return (v > 0) - (v < 0); }

  static Run rows_of(std::int64_t radius, const std::vector<ArcStretch>& stretches) {
    Run rows{stretches.front().py, stretches.front().py};
    for (const ArcStretch& s : stretches) {
      const ArcStretch end = last_of(radius, s);
      rows = {std::min({rows.left, s.py, end.py}), std::max({rows.right, s.py, end.py})};
    }
    return rows;
  }

  // The last point of a stretch.
  static ArcStretch last_of(std::int64_t radius, const ArcStretch& s) {
    ArcStretch end = s;
    if (s.kind == ArcStretch::Kind::along_x) {
      end.px = s.px + s.lead_step * (s.count - 1);
      end.py = s.other_sign * nearest_row(radius, std::llabs(end.px));
    }
    if (s.kind == ArcStretch::Kind::along_y) {
      end.py = s.py + s.lead_step * (s.count - 1);
      end.px = s.other_sign * nearest_row(radius, std::llabs(end.py));
    }
    return end;
  }

  Run runs_on(Side side, std::int64_t py) const {
    Run run{1, 0};
    const auto take = [&](std::int64_t a, std::int64_t b) {
      if (side == kRightSide) a = std::max<std::int64_t>(a, 0);
      if (side == kLeftSide) b = std::min<std::int64_t>(b, 0);
      if (a > b) return;
      run = run.empty() ? Run{a, b} : Run{std::min(run.left, a), std::max(run.right, b)};
    };
    for (const ArcStretch& s : stretches_) {
      switch (s.kind) {
        case ArcStretch::Kind::point:
          if (s.py == py) take(s.px, s.px);
          break;
        case ArcStretch::Kind::along_y: {
          const std::int64_t i = (py - s.py) * s.lead_step;
          if (i < 0 || i >= s.count) break;
          const std::int64_t px = s.other_sign * nearest_row(radius_, std::llabs(py));
          take(px, px);
          break;
        }
        case ArcStretch::Kind::along_x: {
          if (py != 0 && (py > 0) != (s.other_sign > 0)) break;
          // The columns whose nearest row is |py|, within the stretch's.
          const std::int64_t v = std::llabs(py);
          if (v > radius_) break;
          std::int64_t least = v + 1 <= radius_ ? last_column_reaching(radius_, v + 1) + 1 : 0;
          std::int64_t most = v == 0 ? std::numeric_limits<std::int64_t>::max() : last_column_reaching(radius_, v);
          const std::int64_t a = s.px, b = last_of(radius_, s).px;
          least = std::max<std::int64_t>(least, std::min(std::llabs(a), std::llabs(b)));
          most = std::min<std::int64_t>(most, std::max(std::llabs(a), std::llabs(b)));
          if (least > most) break;
          if ((a != 0 ? a : b) > 0)
            take(least, most);
          else
            take(-most, -least);
          break;
        }
      }
    }
    return run;
  }

  std::int64_t radius_;
  std::vector<ArcStretch> stretches_;
  Run rows_;  // the first row and the last
  Memo runs_[2];
  int drift_[2] = {0, 0};
};

// The half circles put at every point of a line, row by row of the screen.
class HalfCircleRows {
 public:
  HalfCircleRows(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int64_t r)
      : line_(x1, y1, x2, y2),
        circle_(r),
        x1_(x1),
        y1_(y1),
        y_sign_(y2 < y1 ? -1 : 1),
        x_move_(line_.rows() > 1 ? (x2 > x1) - (x2 < x1) : 0),
        one_x_a_row_(std::llabs(y2 - y1) > std::llabs(x2 - x1)) {
    if (y2 != y1) slope_ = static_cast<long double>(x2 - x1) / static_cast<long double>(y2 - y1);
    half_run_ = std::fabs(slope_) / 2;
  }

  // The rows of the screen the half circles can reach.
  std::int64_t first_y() const { return std::min(y_at(0), y_at(line_.rows() - 1)) + circle_.first_row(); }
  std::int64_t last_y() const { return std::max(y_at(0), y_at(line_.rows() - 1)) + circle_.last_row(); }

  // Adds the runs that screen row y gets, cut to 0..width-1.
  void row(std::int64_t y, std::int64_t width, std::vector<Run>& runs) {
    for (const Side side : {kLeftSide, kRightSide}) side_row(side, y, width, runs);
  }

 private:
  static constexpr long double kStray = HalfCircle::kStray + 1.5L;  // and the line's
  static constexpr std::int64_t kFar = std::int64_t{1} << 40;
  // Past this many rows a stretch of one x, on average, the stretches are
  // gone through one by one rather than the rows.
  static constexpr std::int64_t kRowsAStretch = 8;

  std::int64_t y_at(std::int64_t j) const { return y1_ + y_sign_ * j; }

  // The x of the line's first and last step on its row j, least first.
  Run line_row(std::int64_t j) const {
    Run r{0, 0};
    line_.for_each_row(j, j, [&](std::int64_t, std::int64_t a, std::int64_t b) { r = {std::min(a, b), std::max(a, b)}; });
    return r;
  }
  Run cover(Side side, std::int64_t y, std::int64_t j, Run line) {
    const Run& c = circle_.run(side, y - y_at(j));
    return {line.left + c.left, line.right + c.right};
  }
  Run cover(Side side, std::int64_t y, std::int64_t j) { return cover(side, y, j, line_row(j)); }

  void side_row(Side side, std::int64_t y, std::int64_t width, std::vector<Run>& runs) {
    // The line's rows whose copies have a row at y.
    const std::int64_t low_y = y - circle_.last_row(), high_y = y - circle_.first_row();
    std::int64_t from = y_sign_ > 0 ? low_y - y1_ : y1_ - high_y, to = y_sign_ > 0 ? high_y - y1_ : y1_ - low_y;
    from = std::max<std::int64_t>(from, 0);
    to = std::min(to, line_.rows() - 1);
    if (from > to) return;
    // As j grows the circle's runs move this way, and the line's this way.
    const int circle_move = -y_sign_ * circle_.drift(side);
    if (x_move_ != 0 && x_move_ == circle_move) {
      moving_one_way(side, y, from, to, width, runs);
      return;
    }
    const std::int64_t right = most(side, true, y, from, to, -1, width);
    if (right < 0) return;
    const std::int64_t left = -most(side, false, y, from, to, -width, 1);
    if (left > width - 1) return;
    runs.push_back({std::max<std::int64_t>(left, 0), std::min(right, width - 1)});
  }

  // The most of the right ends (or, negated, of the left ends) of the
  // copies of rows from..to on screen row y; or an answer past `low` or
  // `high` when the exact one lies beyond it and so does not matter.
  std::int64_t most(Side side, bool right_end, std::int64_t y, std::int64_t from, std::int64_t to, std::int64_t low,
                    std::int64_t high) {
    const auto exact = [&](std::int64_t j, Run line) {
      const Run c = cover(side, y, j, line);
      return right_end ? c.right : -c.left;
    };
    const auto model = [&](std::int64_t j) {
      const long double along = static_cast<long double>(x1_) + slope_ * static_cast<long double>(y_at(j) - y1_);
      const long double x = right_end ? along + half_run_ : along - half_run_;
      const long double end = x + circle_.model_end(side, right_end, y - y_at(j));
      return right_end ? end : -end;
    };
    // The line's first and last rows hold part of a run only: they are
    // taken exactly, and the model serves the rows between.
    std::int64_t best = -kFar;
    const std::int64_t inner_from = std::max<std::int64_t>(from, 1), inner_to = std::min(to, line_.rows() - 2);
    if (inner_from > inner_to) return most_row_by_row(from, to, exact);
    for (const std::int64_t j : {from, to})
      if (j < inner_from || j > inner_to) best = std::max(best, exact(j, line_row(j)));
    // Right ends on the right side and left ends on the left follow a
    // concave curve: the most lies near its top. The others a convex one:
    // the most lies near its ends.
    const bool concave = (side == kRightSide) == right_end;
    long double top;
    Run window[2] = {{1, 0}, {1, 0}};
    if (concave) {
      const std::int64_t peak = extreme_of(model, inner_from, inner_to, true);
      top = model(peak);
      const long double floor_value = top - 2 * kStray - 1;
      window[0] = {first_below(model, floor_value, peak, inner_from, -1) + 1,
                   first_below(model, floor_value, peak, inner_to, 1) - 1};
    } else {
      top = std::max(model(inner_from), model(inner_to));
      const long double floor_value = top - 2 * kStray - 1;
      const std::int64_t valley = extreme_of(model, inner_from, inner_to, false);
      if (model(valley) >= floor_value) {
        window[0] = {inner_from, inner_to};
      } else {
        window[0] = {inner_from, first_below(model, floor_value, inner_from, valley, 1) - 1};
        window[1] = {first_below(model, floor_value, inner_to, valley, -1) + 1, inner_to};
      }
    }
    if (top - kStray > static_cast<long double>(high)) return high;
    if (top + kStray < static_cast<long double>(low) && best < low) return low;
    for (const Run& w : window)
      if (!w.empty()) best = std::max(best, most_within(side, right_end, y, w, exact));
    return best;
  }

  // The row between a and b (either order) where the model is most (or
  // least): it is concave (or convex) there.
  template <typename Model>
  static std::int64_t extreme_of(Model model, std::int64_t a, std::int64_t b, bool most) {
    const auto better = [&](std::int64_t i, std::int64_t j) { return most ? model(i) > model(j) : model(i) < model(j); };
    while (b - a > 2) {
      const std::int64_t m1 = a + (b - a) / 3, m2 = b - (b - a) / 3;
      if (better(m2, m1))
        a = m1 + 1;
      else
        b = m2;
    }
    std::int64_t best = a;
    for (std::int64_t j = a + 1; j <= b; ++j)
      if (better(j, best)) best = j;
    return best;
  }
  // From `start` on to `end`, a `step` (1 or -1) at a time, along which the
  // model falls: the first row where it is below floor_value (one past
  // `end` when there is none).
  template <typename Model>
  static std::int64_t first_below(Model model, long double floor_value, std::int64_t start, std::int64_t end, int step) {
    const auto below = [&](std::int64_t j) { return model(j) < floor_value; };
    return step > 0 ? first_where(start, end, below) : last_where(end, start, below);
  }
  // The exact most over the line's rows from..to, taken one by one.
  template <typename Exact>
  std::int64_t most_row_by_row(std::int64_t from, std::int64_t to, Exact exact) const {
    std::int64_t best = -kFar;
    line_.for_each_row(from, to, [&](std::int64_t row_y, std::int64_t a, std::int64_t b) {
      best = std::max(best, exact(y_sign_ * (row_y - y1_), Run{std::min(a, b), std::max(a, b)}));
    });
    return best;
  }
  // The exact most over the rows of the window. Where the line keeps one
  // x for many rows, only one row of each such stretch can hold the most:
  // there the line's part stays put, and the circle's moves one way.
  template <typename Exact>
  std::int64_t most_within(Side side, bool right_end, std::int64_t y, Run window, Exact exact) {
    if (!one_x_a_row_) return most_row_by_row(window.left, window.right, exact);
    std::int64_t best = -kFar;
    // As j grows, the circle's part moves this way: the stretch's last row
    // holds its most when it grows, the first when not.
    const bool at_last = (right_end ? 1 : -1) * -y_sign_ * circle_.drift(side) > 0;
    const std::int64_t x_first = line_.x_at(window.left), x_last = line_.x_at(window.right);
    const std::int64_t stretches = std::llabs(x_last - x_first) + 1;
    if (stretches * kRowsAStretch < window.right - window.left + 1) {
      // Few stretches: straight to each.
      const std::int64_t x_step = x_last >= x_first ? 1 : -1;
      for (std::int64_t x = x_first;; x += x_step) {
        LineSteps::Span rows = line_.steps_within({x, -kFar, x, kFar});
        rows.first = std::max(rows.first, window.left);
        rows.last = std::min(rows.last, window.right);
        if (!rows.empty()) best = std::max(best, exact(at_last ? rows.last : rows.first, Run{x, x}));
        if (x == x_last) break;
      }
      return best;
    }
    std::int64_t before = x_first;
    line_.for_each_row(window.left, window.right, [&](std::int64_t row_y, std::int64_t x, std::int64_t) {
      const std::int64_t j = y_sign_ * (row_y - y1_);
      if (j == window.left ? !at_last : x != before) {
        if (at_last && j != window.left) best = std::max(best, exact(j - 1, Run{before, before}));
        if (!at_last) best = std::max(best, exact(j, Run{x, x}));
      }
      before = x;
    });
    if (at_last) best = std::max(best, exact(window.right, Run{before, before}));
    return best;
  }

  // The line and the circle move the same way: both ends of the copies'
  // runs move one way only as j grows. The rows whose runs meet the screen
  // are a stretch; together they cover from its first run to its last,
  // but for a pixel between two rows at which both moved a whole run.
  void moving_one_way(Side side, std::int64_t y, std::int64_t from, std::int64_t to, std::int64_t width,
                      std::vector<Run>& runs) {
    const bool rising = x_move_ > 0;
    // The first row whose run reaches the screen, and the last.
    const auto reaches_from = [&](std::int64_t j) {
      const Run c = cover(side, y, j);
      return rising ? c.right >= 0 : c.left <= width - 1;
    };
    const auto reaches_to = [&](std::int64_t j) {
      const Run c = cover(side, y, j);
      return rising ? c.left <= width - 1 : c.right >= 0;
    };
    const std::int64_t first = first_where(from, to, reaches_from);
    const std::int64_t last = last_where(first, to, reaches_to);
    if (first > last) return;
    const Run a = cover(side, y, first), b = cover(side, y, last);
    Run whole = rising ? Run{a.left, b.right} : Run{b.left, a.right};
    // The pixels left out between rows t and t + 1, where the line moved.
    std::vector<Run> gaps;
    const auto between = [&](std::int64_t t) {
      const Run here = cover(side, y, t), next = cover(side, y, t + 1);
      const Run gap = rising ? Run{here.right + 1, next.left - 1} : Run{next.right + 1, here.left - 1};
      if (!gap.empty()) gaps.push_back(gap);
    };
    if (!one_x_a_row_) {
      for (std::int64_t t = first; t < last; ++t) between(t);
    } else {
      const std::int64_t x_last = line_.x_at(last);
      for (std::int64_t x = line_.x_at(first); x != x_last; x += x_move_) {
        const std::int64_t t = line_.steps_within({x, -kFar, x, kFar}).last;
        if (t >= first && t < last) between(t);
      }
    }
    std::sort(gaps.begin(), gaps.end(), [](const Run& p, const Run& q) { return p.left < q.left; });
    for (const Run& gap : gaps) {
      emit({whole.left, gap.left - 1}, width, runs);
      whole.left = std::max(whole.left, gap.right + 1);
    }
    emit(whole, width, runs);
  }

  static void emit(Run run, std::int64_t width, std::vector<Run>& runs) {
    run.left = std::max<std::int64_t>(run.left, 0);
    run.right = std::min(run.right, width - 1);
    if (!run.empty()) runs.push_back(run);
  }

  LineSteps line_;
  HalfCircle circle_;
  std::int64_t x1_, y1_;
  int y_sign_;
  int x_move_;
  bool one_x_a_row_;
  long double slope_ = 0, half_run_ = 0;
};

}  // namespace

void paint_half_circles_by_rows(BITMAP* s, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                                std::int64_t r, int colour) {
  HalfCircleRows rows(x1, y1, x2, y2, r);
  std::vector<Run> runs;
  const std::int64_t from = std::max<std::int64_t>(0, rows.first_y()), to = std::min<std::int64_t>(s->h - 1, rows.last_y());
  for (std::int64_t y = from; y <= to; ++y) {
    runs.clear();
    rows.row(y, s->w, runs);
    for (const Run& run : runs) hline(s, static_cast<int>(run.left), static_cast<int>(y), static_cast<int>(run.right), colour);
  }
}

}  // namespace korva::drawing
