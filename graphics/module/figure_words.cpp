// The figure words: a dotted border, and triangles and four-point figures
// drawn line by line through the line walker and filled at their centres.
// Each keeps the mouse pointer off the area it draws in.
#include <allegro.h>

#include <algorithm>
#include <cstdlib>

#include "core/word_routines.hpp"
#include "graphics/module/drawing.hpp"

namespace korva {

using drawing::near;
using drawing::put_point;
using drawing::take_main;

namespace {

struct Point {
  std::int64_t x, y;  // 0-based
};


void segment(BITMAP* s, Point a, Point b, int colour) { drawing::walk_line(s, a.x, a.y, b.x, b.y, colour, put_point); }

void fill_at(BITMAP* s, std::int64_t x, std::int64_t y, int colour) { floodfill(s, near(x), near(y), colour); }

// Three lines, then (when asked) a fill at the centre, with integer division.
void three_lines(BITMAP* s, Point a, Point b, Point c, int colour, bool fill) {
  segment(s, a, b, colour);
  segment(s, b, c, colour);
  segment(s, c, a, colour);
  if (fill) fill_at(s, (a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3, colour);
}

// The six lines between four points, in the order P1-P2, P1-P3, P1-P4,
// P2-P3, P2-P4, P3-P4.
void six_lines(BITMAP* s, const Point (&p)[4], int colour) {
  for (int i = 0; i < 4; ++i)
    for (int j = i + 1; j < 4; ++j) segment(s, p[i], p[j], colour);
}

// Where a figure draws: along its lines, or, filled, anywhere on the screen.
enum class Reach { lines, fills };

// Takes N operands: the points (1-based, shifted to 0-based) and the colour.
template <std::size_t Points, typename Draw>
void figure_word(Reach reach, Draw draw) {
  constexpr std::size_t n = Points * 2 + 1;
  if (!main_has(static_cast<std::int32_t>(n))) return;
  const auto v = take_main<n>();
  BITMAP* s = screen_bitmap();
  if (!s) return;
  Point p[Points];
  for (std::size_t i = 0; i < Points; ++i) p[i] = {v[2 * i] - 1, v[2 * i + 1] - 1};
  ScreenArea area = ScreenArea::around({});
  for (const Point& q : p) area = area.with(q.x, q.y);
  const PointerOffScreen off(reach == Reach::fills ? kWholeScreen : area);
  draw(s, p, static_cast<int>(v[n - 1]));
}

// The sort key of the four-point figure: points higher up come first.
int compare_by_height(const void* a, const void* b) {
  const auto key = [](const void* p) {
    const Point* q = static_cast<const Point*>(p);
    return 10 * q->y + 8 * q->x;
  };
  const std::int64_t d = key(a) - key(b);
  return d < 0 ? -1 : d > 0 ? 1 : 0;
}

}  // namespace

// ( x1 y1 x2 y2 c1 c2 ): every border pixel once, the colours alternating
// from c1 at the first corner.
void word_dotted_rect() {
  if (!main_has(6)) return;
  const auto v = take_main<6>();
  BITMAP* s = screen_bitmap();
  if (!s) return;
  const std::int64_t x1 = v[0] - 1, y1 = v[1] - 1, x2 = v[2] - 1, y2 = v[3] - 1;
  const PointerOffScreen off(ScreenArea::around({{x1, y1}, {x2, y2}}));
  const auto dot = [&](std::int64_t x, std::int64_t y) {
    putpixel(s, static_cast<int>(x), static_cast<int>(y), static_cast<int>((x + y - x1 - y1) % 2 == 0 ? v[4] : v[5]));
  };
  // Only the part of each side on the screen is walked.
  const std::int64_t from_x = std::max<std::int64_t>(x1, 0), to_x = std::min<std::int64_t>(x2, s->w - 1);
  const std::int64_t from_y = std::max<std::int64_t>(y1 + 1, 0), to_y = std::min<std::int64_t>(y2 - 1, s->h - 1);
  for (const std::int64_t y : {y1, y2})
    if (y >= 0 && y < s->h)
      for (std::int64_t x = from_x; x <= to_x; ++x) dot(x, y);
  for (const std::int64_t x : {x1, x2})
    if (x >= 0 && x < s->w)
      for (std::int64_t y = from_y; y <= to_y; ++y) dot(x, y);
}

void word_trigon() {
  figure_word<3>(Reach::lines,
                 [](BITMAP* s, const Point(&p)[3], int c) { three_lines(s, p[0], p[1], p[2], c, false); });
}

void word_threesome() {
  figure_word<3>(Reach::fills,
                 [](BITMAP* s, const Point(&p)[3], int c) { three_lines(s, p[0], p[1], p[2], c, true); });
}

void word_envelope() {
  figure_word<4>(Reach::lines, [](BITMAP* s, const Point(&p)[4], int c) { six_lines(s, p, c); });
}

void word_pyramidart() {
  figure_word<4>(Reach::fills, [](BITMAP* s, const Point(&p)[4], int c) {
    six_lines(s, p, c);
    const std::int64_t mx = (p[0].x + p[1].x + p[2].x + p[3].x) / 4, my = (p[0].y + p[1].y + p[2].y + p[3].y) / 4;
    fill_at(s, mx + 1, my + 1, c);
    fill_at(s, mx + 1, my - 1, c);
    fill_at(s, mx - 1, my + 1, c);
    fill_at(s, mx - 1, my - 1, c);
  });
}

// Two outlined and filled triangles over the four points sorted by height.
void word_foursome() {
  figure_word<4>(Reach::fills, [](BITMAP* s, const Point(&p)[4], int c) {
    Point sorted[4] = {p[0], p[1], p[2], p[3]};
    std::qsort(sorted, 4, sizeof(Point), compare_by_height);
    three_lines(s, sorted[0], sorted[1], sorted[2], c, true);
    three_lines(s, sorted[1], sorted[2], sorted[3], c, true);
  });
}

}  // namespace korva
