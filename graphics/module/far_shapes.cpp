// Circles, arcs, triangles and rectangles of any size and place, drawn as
// the library draws them where it can take the numbers.
#include <allegro.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "graphics/module/circle_steps.hpp"
#include "graphics/module/drawing.hpp"

namespace korva::drawing {

namespace {

using Wide = __int128;

// Up to here the library's own routines take a shape whole: its int
// arithmetic has room to spare, and a walk this long is quick.
constexpr std::int64_t kLibraryRadius = 1024;
constexpr std::int64_t kLibraryPlace = std::int64_t{1} << 20;
// do_arc squares the radius in int.
constexpr std::int64_t kLibraryArcRadius = 46340;
// The triangle filler keeps x in fixed point with 18 bits of fraction in
// an int: a corner's x, and the run of a side from its upper to its lower
// corner, must fit. A flat side's run is shifted once more.
constexpr std::int64_t kFillerLeast = -(std::int64_t{1} << 13), kFillerMost = (std::int64_t{1} << 13) - 1;
constexpr std::int64_t kFillerFlatRun = std::int64_t{1} << 12;
// Triangles the filler cannot take are cut to this rectangle around the
// screen, whose pieces it can.
constexpr std::int64_t kTriangleMargin = 1024;

bool library_takes(std::int64_t x, std::int64_t y, std::int64_t r, std::int64_t radius_limit) {
  return std::llabs(r) <= radius_limit && std::llabs(x) <= kLibraryPlace && std::llabs(y) <= kLibraryPlace;
}

// True when a circle of radius r around (x, y) can touch the screen.
bool circle_reaches_screen(BITMAP* s, std::int64_t x, std::int64_t y, std::int64_t r) {
  r = std::llabs(r);
  return x + r >= 0 && x - r < s->w && y + r >= 0 && y - r < s->h;
}

// The library's first test of a circle or disc: it draws nothing when the
// square r + 1 around the centre misses the screen. A negative radius
// turns the square inside out: only small ones near the middle pass.
bool library_skips(BITMAP* s, std::int64_t x, std::int64_t y, std::int64_t r) {
  return x - r - 1 >= s->w || y - r - 1 >= s->h || x + r + 1 < 0 || y + r + 1 < 0;
}

// True when the library's triangle filler takes the corners without
// overflow, and its walk down from the top corner is short.
bool filler_takes(const std::array<std::array<std::int64_t, 2>, 3>& corners) {
  for (std::size_t i = 0; i < 3; ++i) {
    auto [x, y] = corners[i];
    auto [nx, ny] = corners[(i + 1) % 3];
    if (x < kFillerLeast || x > kFillerMost || std::llabs(y) > kLibraryPlace) return false;
    const std::int64_t run = ny > y ? nx - x : x - nx;
    if (ny == y ? std::llabs(run) > kFillerFlatRun : run < kFillerLeast || run > kFillerMost) return false;
  }
  return true;
}

struct Span {
  std::int64_t from, to;  // inclusive; empty when from > to
};

// The steps whose mirrored points can land on a screen line 0..size-1: the
// distances from `centre` to the line's pixels.
Span distances(std::int64_t centre, std::int64_t size) {
  if (centre < 0) return {-centre, size - 1 - centre};
  if (centre > size - 1) return {centre - (size - 1), centre};
  return {0, std::max(centre, size - 1 - centre)};
}

void put_on_screen(BITMAP* s, std::int64_t x, std::int64_t y, int colour) {
  if (x >= 0 && y >= 0 && x < s->w && y < s->h) putpixel(s, static_cast<int>(x), static_cast<int>(y), colour);
}

// A row of pixels from x1 to x2 (either order), the part on the screen.
void span_on_screen(BITMAP* s, std::int64_t x1, std::int64_t x2, std::int64_t y, int colour) {
  if (x1 > x2) std::swap(x1, x2);
  if (y < 0 || y >= s->h || x2 < 0 || x1 >= s->w) return;
  hline(s, static_cast<int>(std::max<std::int64_t>(x1, 0)), static_cast<int>(y),
        static_cast<int>(std::min<std::int64_t>(x2, s->w - 1)), colour);
}

// True when the screen lies well inside the circle, out of reach of its
// outline.
bool screen_inside(BITMAP* s, std::int64_t x, std::int64_t y, std::int64_t r) {
  const Wide reach = Wide{std::llabs(r) - 2};
  if (reach <= 0) return false;
  const Wide dx = std::max(std::llabs(x), std::llabs(s->w - 1 - x)), dy = std::max(std::llabs(y), std::llabs(s->h - 1 - y));
  return dx * dx + dy * dy < reach * reach;
}

// Every point of the circle's walk that can land on the screen, mirrored
// eight ways, to `point`.
template <typename Point>
void circle_points(BITMAP* s, std::int64_t x, std::int64_t y, std::int64_t r, Point point) {
  const CircleSteps steps(r);
  auto visit = [&](Span span) {
    for (std::int64_t k = std::max<std::int64_t>(span.from, 0); k <= std::min(span.to, steps.last()); ++k) {
      const std::int64_t row = steps.row_at(k);
      for (const std::int64_t sx : {-1, 1})
        for (const std::int64_t sy : {-1, 1}) {
          point(sx * k, sy * row);
          point(sx * row, sy * k);
        }
    }
  };
  visit(distances(x, s->w));
  visit(distances(y, s->h));
}

// The points a negative radius gives: the walk stops after its first step.
// Once such a circle is past its first test the library stops clipping,
// and writes a point that lies a pixel off the screen outside the bitmap;
// here the points off the screen are left out.
void negative_radius_points(std::int64_t r, auto point) {
  point(0, r);
  point(0, -r);
  point(r, 0);
  point(-r, 0);
}

// True when (px, py) lies strictly on the left of the edge a-b times the
// triangle's orientation.
Wide cross(std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by, std::int64_t px, std::int64_t py) {
  return Wide{bx - ax} * (py - ay) - Wide{by - ay} * (px - ax);
}

struct PointF {
  double x, y;
};

// Cuts a convex polygon to the half-plane where `inside` holds.
template <typename Inside, typename Cross>
std::vector<PointF> cut(const std::vector<PointF>& poly, Inside inside, Cross crossing) {
  std::vector<PointF> out;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const PointF a = poly[i], b = poly[(i + 1) % poly.size()];
    const bool ia = inside(a), ib = inside(b);
    if (ia) out.push_back(a);
    if (ia != ib) out.push_back(crossing(a, b));
  }
  return out;
}

std::vector<PointF> clip_to_box(std::vector<PointF> poly, double left, double top, double right, double bottom) {
  auto at_x = [](PointF a, PointF b, double x) { return PointF{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)}; };
  auto at_y = [](PointF a, PointF b, double y) { return PointF{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y}; };
  poly = cut(poly, [&](PointF p) { return p.x >= left; }, [&](PointF a, PointF b) { return at_x(a, b, left); });
  poly = cut(poly, [&](PointF p) { return p.x <= right; }, [&](PointF a, PointF b) { return at_x(a, b, right); });
  poly = cut(poly, [&](PointF p) { return p.y >= top; }, [&](PointF a, PointF b) { return at_y(a, b, top); });
  poly = cut(poly, [&](PointF p) { return p.y <= bottom; }, [&](PointF a, PointF b) { return at_y(a, b, bottom); });
  return poly;
}

// The filled circle's rows on the screen.
void fill_rows(BITMAP* s, const CircleSteps& steps, std::int64_t x, std::int64_t y, std::int64_t r, int colour) {
  const std::int64_t first = std::max<std::int64_t>(0, y - r), last = std::min<std::int64_t>(s->h - 1, y + r);
  for (std::int64_t row = first; row <= last; ++row) {
    const std::int64_t w = steps.half_width(std::llabs(row - y));
    if (w >= 0) span_on_screen(s, x - w, x + w, row, colour);
  }
}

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

// The library's arc walk, exact for any radius. From its first end it goes
// counter-clockwise a pixel at a time to the one of the three neighbours
// ahead nearest the circle, turning at the axes, until it reaches the
// other end. Wherever it moves one pixel a step along one axis it keeps to
// the nearest row of each column (or column of each row), so the stretches
// that lie off the screen are jumped over.
class ArcWalk {
 public:
  ArcWalk(BITMAP* s, std::int64_t x, std::int64_t y, std::int64_t r, int colour)
      : s_(s), x_(x), y_(y), r_(std::llabs(r)), rr_(Wide{r} * r), colour_(colour) {}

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

  void plot(std::int64_t px, std::int64_t py) const { put_on_screen(s_, x_ + px, y_ + py, colour_); }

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
    if (x_ + px_ >= 0 && y_ + py_ >= 0 && x_ + px_ < s_->w && y_ + py_ < s_->h) return false;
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
    std::int64_t lo = 0, hi = r_;
    while (lo < hi) {
      const std::int64_t mid = lo + (hi - lo + 1) / 2;
      if (lead + mid + 2 <= nearest_row(r_, lead + mid))
        lo = mid;
      else
        hi = mid - 1;
    }
    return lo + 1;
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
    std::int64_t lo = from, hi = to + 1;
    while (lo < hi) {
      const std::int64_t mid = lo + (hi - lo) / 2;
      if (before(mid))
        lo = mid + 1;
      else
        hi = mid;
    }
    if (lo > to) return limit;
    const std::int64_t o = other(lo);
    return o >= 0 && o <= other_size - 1 ? lo : limit;
  }

  // Moves `steps` ahead when that passes over at least one point.
  bool leap(std::int64_t steps, bool along_x, int sign) {
    if (steps < 2) return false;
    const std::int64_t lead = lead_at(along_x, steps), other = sign * nearest_row(r_, std::llabs(lead));
    px_ = along_x ? lead : other;
    py_ = along_x ? other : lead;
    return true;
  }

  BITMAP* s_;
  std::int64_t x_, y_, r_;
  Wide rr_;
  int colour_;
  std::int64_t px_ = 0, py_ = 0, ex_ = 0, ey_ = 0;
  int q_ = 0, last_q_ = 0, dx_ = 0, dy_ = 0;
};

}  // namespace

void circle_outline(BITMAP* s, std::int64_t x, std::int64_t y, std::int64_t r, int colour) {
  if (library_skips(s, x, y, r) || screen_inside(s, x, y, r)) return;
  if (r >= 0 && library_takes(x, y, r, kLibraryRadius))
    circle(s, static_cast<int>(x), static_cast<int>(y), static_cast<int>(r), colour);
  else
    walked_circle_outline(s, x, y, r, colour);
}

void walked_circle_outline(BITMAP* s, std::int64_t x, std::int64_t y, std::int64_t r, int colour) {
  if (library_skips(s, x, y, r)) return;
  auto point = [&](std::int64_t dx, std::int64_t dy) { put_on_screen(s, x + dx, y + dy, colour); };
  if (r < 0)
    negative_radius_points(r, point);
  else
    circle_points(s, x, y, r, point);
}

bool filled_circle(BITMAP* s, std::int64_t x, std::int64_t y, std::int64_t r, int colour) {
  if (library_skips(s, x, y, r)) return false;
  if (r < 0) {
    walked_filled_circle(s, x, y, r, colour);
    return false;
  }
  const CircleSteps steps(r);
  // The farthest row of the screen is the narrowest: when it is spanned
  // whole, so is every other.
  const std::int64_t far_row = std::max(std::llabs(y), std::llabs(s->h - 1 - y));
  const bool covers = far_row <= r && steps.half_width(far_row) >= std::max(x, s->w - 1 - x);
  if (library_takes(x, y, r, kLibraryRadius))
    circlefill(s, static_cast<int>(x), static_cast<int>(y), static_cast<int>(r), colour);
  else
    fill_rows(s, steps, x, y, r, colour);
  return covers;
}

void walked_filled_circle(BITMAP* s, std::int64_t x, std::int64_t y, std::int64_t r, int colour) {
  if (library_skips(s, x, y, r)) return;
  if (r >= 0) {
    fill_rows(s, CircleSteps(r), x, y, r, colour);
    return;
  }
  // A negative radius: the row through the centre and the points above
  // and below, the part on the screen (see negative_radius_points).
  span_on_screen(s, x - r, x + r, y, colour);
  put_on_screen(s, x, y - r, colour);
  put_on_screen(s, x, y + r, colour);
}

void arc_outline(BITMAP* s, std::int64_t x, std::int64_t y, std::int32_t from, std::int32_t to, std::int64_t r,
                 int colour) {
  if (!circle_reaches_screen(s, x, y, std::llabs(r) + 1) || screen_inside(s, x, y, r)) return;
  if (library_takes(x, y, r, kLibraryArcRadius)) {
    arc(s, static_cast<int>(x), static_cast<int>(y), from, to, static_cast<int>(r), colour);
    return;
  }
  walked_arc(s, x, y, from, to, r, colour);
}

void walked_arc(BITMAP* s, std::int64_t x, std::int64_t y, std::int32_t from, std::int32_t to, std::int64_t r,
                int colour) {
  ArcWalk(s, x, y, r, colour).walk(r, from, to);
}

bool filled_triangle(BITMAP* s, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int64_t x3,
                     std::int64_t y3, int colour) {
  const std::int64_t left = std::min({x1, x2, x3}), right = std::max({x1, x2, x3});
  const std::int64_t top = std::min({y1, y2, y3}), bottom = std::max({y1, y2, y3});
  if (right < 0 || bottom < 0 || left >= s->w || top >= s->h) return false;
  // Covered: the corners just outside the screen lie strictly inside.
  const Wide turn = cross(x1, y1, x2, y2, x3, y3);
  bool covers = turn != 0;
  for (const auto& [cx, cy] : std::array<std::array<std::int64_t, 2>, 4>{
           {{-1, -1}, {s->w, -1}, {-1, s->h}, {s->w, s->h}}}) {
    const Wide a = cross(x1, y1, x2, y2, cx, cy), b = cross(x2, y2, x3, y3, cx, cy), c = cross(x3, y3, x1, y1, cx, cy);
    covers = covers && (turn > 0 ? a > 0 && b > 0 && c > 0 : a < 0 && b < 0 && c < 0);
  }
  if (filler_takes({{{x1, y1}, {x2, y2}, {x3, y3}}})) {
    triangle(s, static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2), static_cast<int>(y2),
             static_cast<int>(x3), static_cast<int>(y3), colour);
    return covers;
  }
  // Cut to the rectangle around the screen and fill what is left, a fan of
  // triangles the library takes.
  const std::int64_t box_left = -kTriangleMargin, box_top = -kTriangleMargin;
  const std::int64_t box_right = s->w - 1 + kTriangleMargin, box_bottom = s->h - 1 + kTriangleMargin;
  const std::vector<PointF> rest = clip_to_box(
      {{static_cast<double>(x1), static_cast<double>(y1)},
       {static_cast<double>(x2), static_cast<double>(y2)},
       {static_cast<double>(x3), static_cast<double>(y3)}},
      static_cast<double>(box_left), static_cast<double>(box_top), static_cast<double>(box_right),
      static_cast<double>(box_bottom));
  auto px = [&](std::size_t i) { return static_cast<int>(std::lround(rest[i].x)); };
  auto py = [&](std::size_t i) { return static_cast<int>(std::lround(rest[i].y)); };
  for (std::size_t i = 1; i + 1 < rest.size(); ++i) triangle(s, px(0), py(0), px(i), py(i), px(i + 1), py(i + 1), colour);
  return covers;
}

bool filled_rectangle(BITMAP* s, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, int colour) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (x2 < 0 || y2 < 0 || x1 >= s->w || y1 >= s->h) return false;
  const auto clamp_x = [&](std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, -1, s->w)); };
  const auto clamp_y = [&](std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, -1, s->h)); };
  rectfill(s, clamp_x(x1), clamp_y(y1), clamp_x(x2), clamp_y(y2), colour);
  return x1 <= 0 && y1 <= 0 && x2 >= s->w - 1 && y2 >= s->h - 1;
}

}  // namespace korva::drawing
