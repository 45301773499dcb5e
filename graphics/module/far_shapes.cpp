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

}  // namespace

void put_on_screen(BITMAP* s, std::int64_t x, std::int64_t y, int colour) {
  if (x >= 0 && y >= 0 && x < s->w && y < s->h) putpixel(s, static_cast<int>(x), static_cast<int>(y), colour);
}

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
