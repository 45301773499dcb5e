#include "graphics/module/arc_walk.hpp"

#include <allegro.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "graphics/module/circle_steps.hpp"
#include "graphics/module/drawing.hpp"
#include "graphics/monotone_search.hpp"

namespace korva::drawing {

namespace {

using Wide = __int128;

// One end of an arc as the library works it out: r times the cosine and
// the negated sine of the angle (y grows downward), rounded half away from
// zero, and the quadrant it lies in (0 to 3 counter-clockwise from the
// upper right).
struct ArcEnd {
  std::int64_t x, y;
  int quadrant;
};

ArcEnd arc_end(std::int64_t r, std::int32_t angle) {
  const double radians = (angle & 0xffffff) * (AL_PI * 2 / (1 << 24));
  const double c = std::cos(radians) * static_cast<double>(r), s = -std::sin(radians) * static_cast<double>(r);
  const auto rounded = [](double v) { return static_cast<std::int64_t>(v < 0 ? v - 0.5 : v + 0.5); };
  return {rounded(c), rounded(s), c >= 0 ? (s <= 0 ? 0 : 3) : (s <= 0 ? 1 : 2)};
}

// The library's arc walk, exact for any radius. On a screen it plots the
// points that land there and jumps over the stretches that lie off it;
// without one it gives every stretch it can jump over whole, and the
// other points one by one.
class ArcWalk {
 public:
  ArcWalk(BITMAP* s, std::int64_t x, std::int64_t y, std::int64_t r, int colour)
      : s_(s), x_(x), y_(y), r_(std::llabs(r)), rr_(Wide{r} * r), colour_(colour) {}
  ArcWalk(std::int64_t r, std::vector<ArcStretch>& stretches)
      : r_(std::llabs(r)), rr_(Wide{r} * r), stretches_(&stretches) {}

  void walk(std::int64_t r, std::int32_t from, std::int32_t to) {
    const ArcEnd start = arc_end(r, from), end = arc_end(r, to);
    px_ = start.x;
    py_ = start.y;
    q_ = start.quadrant;
    int last_q = end.quadrant;
    // The last quadrant comes after the first, a full turn on when the
    // arc ends before it begins within one quadrant.
    if (q_ > last_q)
      last_q += 4;
    else if (q_ == last_q &&
             ((to & 0xffffff) < (from & 0xffffff) || ((from & 0xffffff) < 0x400000 && (to & 0xffffff) >= 0xc00000)))
      last_q += 4;
    last_q_ = last_q;
    ex_ = end.x;
    ey_ = end.y;
    dy_ = ((q_ + 1) & 2) == 0 ? -1 : 1;
    dx_ = (q_ & 2) == 0 ? -1 : 1;
    for (;;) {
      // At an axis the walk turns into the next quadrant, or ends.
      if ((q_ & 1) == 0 ? px_ == 0 : py_ == 0) {
        if (q_ == last_q_) break;
        ++q_;
        if ((q_ & 1) != 0)
          dy_ = -dy_;
        else
          dx_ = -dx_;
      }
      if (q_ == last_q_ && reached(px_, ex_, dx_) && reached(py_, ey_, dy_)) break;
      if (jump()) continue;
      plot(px_, py_);
      step();
    }
    if (px_ != start.x || py_ != start.y || start.quadrant == last_q_) plot(px_, py_);
  }

 private:
  static bool reached(std::int64_t v, std::int64_t end, int direction) { return direction > 0 ? v >= end : v <= end; }

  void plot(std::int64_t px, std::int64_t py) const {
    if (stretches_)
      stretches_->push_back({ArcStretch::Kind::point, px, py, 1, 0, 0});
    else
      put_on_screen(s_, x_ + px, y_ + py, colour_);
  }
  bool on_screen() const {
    return !stretches_ && x_ + px_ >= 0 && y_ + py_ >= 0 && x_ + px_ < s_->w && y_ + py_ < s_->h;
  }

  // One step to the neighbour ahead nearest the circle, as the library
  // chooses it.
  void step() {
    const auto off = [&](std::int64_t a, std::int64_t b) {
      const Wide v = Wide{a} * a + Wide{b} * b - rr_;
      return v < 0 ? -v : v;
    };
    const Wide across = off(px_ + dx_, py_), both = off(px_ + dx_, py_ + dy_), down = off(px_, py_ + dy_);
    const bool move_x = down >= std::min(across, both), move_y = across > std::min(both, down);
    if (move_x) px_ += dx_;
    if (move_y) py_ += dy_;
  }

  // Jumps over the points ahead that draw nothing, when the walk keeps to
  // the nearest rows (or columns) there: true when it moved.
  bool jump() {
    if (on_screen()) return false;
    const std::int64_t u = std::llabs(px_), v = std::llabs(py_);
    const bool toward_axis = (q_ & 1) == 0;  // x falls to 0 in this quadrant, y in the next
    // Along x: one column a step, the row the nearest. It holds from a
    // point on the nearest row while the row moves at most one a column
    // and the step straight down is never the nearest: when x falls, while
    // x is at most one past y; when x grows, while it stays two short.
    if (v == nearest_row(r_, u) && (toward_axis ? u <= v + 1 : u + 2 <= v)) {
      std::int64_t steps = toward_axis ? u : last_holding(u);
      if (q_ == last_q_) {
        if (reached(px_, ex_, dx_)) return false;
        steps = std::min<std::int64_t>(steps, std::llabs(ex_ - px_));
      }
      const int y_sign = toward_axis ? dy_ : -dy_;
      return leap(std::min(steps, first_on_screen(true, y_sign, steps)), true, y_sign);
    }
    if (u == nearest_row(r_, v) && (toward_axis ? v + 2 <= u : v <= u + 1)) {
      std::int64_t steps = toward_axis ? last_holding(v) : v;
      if (q_ == last_q_) {
        if (reached(py_, ey_, dy_)) return false;
        steps = std::min<std::int64_t>(steps, std::llabs(ey_ - py_));
      }
      const int x_sign = toward_axis ? -dx_ : dx_;
      return leap(std::min(steps, first_on_screen(false, x_sign, steps)), false, x_sign);
    }
    return false;
  }

  // How many steps from `lead` (growing) the walk keeps to the nearest
  // row: one more than the last lead + k still two short of its row.
  std::int64_t last_holding(std::int64_t lead) const {
    return last_where(1, r_, [&](std::int64_t k) { return lead + k + 2 <= nearest_row(r_, lead + k); }) + 1;
  }

  // The point k steps ahead along x (or y), the other coordinate the
  // nearest row (column) with the given sign.
  std::int64_t lead_at(bool along_x, std::int64_t k) const { return (along_x ? px_ : py_) + (along_x ? dx_ : dy_) * k; }
  std::int64_t other_at(bool along_x, int sign, std::int64_t k) const {
    return sign * nearest_row(r_, std::llabs(lead_at(along_x, k)));
  }

  // The first of the next `limit` steps whose point lies on the screen, or
  // `limit` when none does.
  std::int64_t first_on_screen(bool along_x, int sign, std::int64_t limit) const {
    if (stretches_) return limit;
    const std::int64_t lead_origin = along_x ? x_ : y_, other_origin = along_x ? y_ : x_;
    const std::int64_t lead_size = along_x ? s_->w : s_->h, other_size = along_x ? s_->h : s_->w;
    const std::int64_t lead = lead_at(along_x, 0), direction = along_x ? dx_ : dy_;
    // The steps whose lead lands on the screen ...
    std::int64_t from = direction > 0 ? -lead_origin - lead : lead_origin + lead - (lead_size - 1);
    std::int64_t to = direction > 0 ? lead_size - 1 - lead_origin - lead : lead_origin + lead;
    from = std::max<std::int64_t>(from, 0);
    to = std::min(to, limit - 1);
    if (from > to) return limit;
    // ... and among them the first whose other coordinate does: that one
    // moves one way only, so the steps where it is on the screen are a run.
    const auto other = [&](std::int64_t k) { return other_origin + other_at(along_x, sign, k); };
    const bool rising = other(to) >= other(from);
    const auto before = [&](std::int64_t k) { return rising ? other(k) < 0 : other(k) > other_size - 1; };
    const std::int64_t lo = first_where(from, to, [&](std::int64_t k) { return !before(k); });
    if (lo > to) return limit;
    const std::int64_t o = other(lo);
    return o >= 0 && o <= other_size - 1 ? lo : limit;
  }

  // Moves `steps` ahead when that passes over at least one point.
  bool leap(std::int64_t steps, bool along_x, int sign) {
    if (steps < 2) return false;
    if (stretches_)
      stretches_->push_back({along_x ? ArcStretch::Kind::along_x : ArcStretch::Kind::along_y, px_, py_, steps,
                             along_x ? dx_ : dy_, sign});
    const std::int64_t lead = lead_at(along_x, steps), other = sign * nearest_row(r_, std::llabs(lead));
    px_ = along_x ? lead : other;
    py_ = along_x ? other : lead;
    return true;
  }

  BITMAP* s_ = nullptr;
  std::int64_t x_ = 0, y_ = 0, r_;
  Wide rr_;
  int colour_ = 0;
  std::vector<ArcStretch>* stretches_ = nullptr;
  std::int64_t px_ = 0, py_ = 0, ex_ = 0, ey_ = 0;
  int q_ = 0, last_q_ = 0, dx_ = 0, dy_ = 0;
};

}  // namespace

std::vector<ArcStretch> arc_stretches(std::int64_t r, std::int32_t from, std::int32_t to) {
  std::vector<ArcStretch> stretches;
  ArcWalk(r, stretches).walk(r, from, to);
  return stretches;
}

void walked_arc(BITMAP* s, std::int64_t x, std::int64_t y, std::int32_t from, std::int32_t to, std::int64_t r,
                int colour) {
  ArcWalk(s, x, y, r, colour).walk(r, from, to);
}

}  // namespace korva::drawing
