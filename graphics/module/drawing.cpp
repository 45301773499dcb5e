#include "graphics/module/drawing.hpp"

#include <allegro.h>

#include <algorithm>
#include <cmath>

namespace korva::drawing {

namespace {

// Lines whose ends lie this close to the screen are walked exactly as given.
constexpr std::int64_t kExactMargin = 2048;
// The farthest a brush is looked for from the screen: beyond it the walk
// would outgrow the library's int arithmetic, and take seconds.
constexpr std::int64_t kFarthestReach = std::int64_t{1} << 22;

struct Box {
  std::int64_t left, top, right, bottom;
  bool holds(std::int64_t x, std::int64_t y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// Cuts the segment to the box (Liang-Barsky); false when none of it is in.
bool clip(const Box& box, std::int64_t& x1, std::int64_t& y1, std::int64_t& x2, std::int64_t& y2) {
  const double dx = static_cast<double>(x2 - x1), dy = static_cast<double>(y2 - y1);
  double t0 = 0, t1 = 1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {static_cast<double>(x1 - box.left), static_cast<double>(box.right - x1),
                       static_cast<double>(y1 - box.top), static_cast<double>(box.bottom - y1)};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  const std::int64_t sx = x1, sy = y1;
  x1 = std::llround(static_cast<double>(sx) + t0 * dx);
  y1 = std::llround(static_cast<double>(sy) + t0 * dy);
  x2 = std::llround(static_cast<double>(sx) + t1 * dx);
  y2 = std::llround(static_cast<double>(sy) + t1 * dy);
  return true;
}

}  // namespace

void put_point(BITMAP* b, int x, int y, int colour) { putpixel(b, x, y, colour); }

int near(std::int64_t v) { return static_cast<int>(std::clamp(v, -kFarCoordinate, kFarCoordinate)); }

void walk_line(BITMAP* screen, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, int colour,
               PointDrawer point, std::int64_t reach) {
  reach = std::clamp<std::int64_t>(reach < 0 ? -reach : reach, 0, kFarthestReach);
  const Box exact{-reach - kExactMargin, -reach - kExactMargin, screen->w - 1 + reach + kExactMargin,
                  screen->h - 1 + reach + kExactMargin};
  if (!exact.holds(x1, y1) || !exact.holds(x2, y2)) {
    const Box reaching{-reach, -reach, screen->w - 1 + reach, screen->h - 1 + reach};
    if (!clip(reaching, x1, y1, x2, y2)) return;
  }
  do_line(screen, static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2), static_cast<int>(y2), colour,
          point);
}

bool circle_reaches_screen(BITMAP* screen, std::int64_t x, std::int64_t y, std::int64_t r) {
  if (r < 0) r = -r;
  return x + r >= 0 && x - r < screen->w && y + r >= 0 && y - r < screen->h;
}

}  // namespace korva::drawing
