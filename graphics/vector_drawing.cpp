/*
 * Turns lines, four-sided outlines and cube shapes into single points handed to a plot callback.
 * line_shape sorts a line into upright, level or slanted and works out a slanted line's midpoint,
 * direction and length; steps_near then limits the walk to steps that can land in the window, and
 * draw_line plots them in pairs. Nothing is kept between calls. Coordinate sums wrap at 32 bits,
 * while window limits are held in 64 bits so that clipping does not overflow.
 */
#include "graphics/vector_drawing.hpp"

#include "graphics/vector_line.hpp"

#include <algorithm>
#include <cmath>

#include "core/state.hpp"
#include "stacks/arith.hpp"

namespace korva::vector_drawing {

namespace {

// All four edges belong to the window. kNoWindow has its right edge below its left, so no point
// passes.
bool inside(const Window& w, std::int64_t x, std::int64_t y) {
  return x >= w.left && x <= w.right && y >= w.bottom && y <= w.top;
}

// Distances from p to the nearest and the farthest point of the window.
std::pair<double, double> reach_of(const Window& w, Point p) {
  // The distance along an axis is 0 when p lies between the edges. With edges -361 and 662, p.x =
  // 700 gives 38 for the nearest and 1061 for the farthest.
  const double nx = std::max<double>({0.0, static_cast<double>(w.left - p.x), static_cast<double>(p.x - w.right)});
  const double ny = std::max<double>({0.0, static_cast<double>(w.bottom - p.y), static_cast<double>(p.y - w.top)});
  const double fx = std::max(std::abs(static_cast<double>(p.x - w.left)), std::abs(static_cast<double>(p.x - w.right)));
  const double fy = std::max(std::abs(static_cast<double>(p.y - w.bottom)), std::abs(static_cast<double>(p.y - w.top)));
  return {std::hypot(nx, ny), std::hypot(fx, fy)};
}

}  // namespace

// A line is drawn both ways from its midpoint, so opposite directions count as one: (-1, -1) gives
// -3/4 pi, which becomes about 1/4 pi, the same as (1, 1).
double half_turn_direction(double dy, double dx) {
  const double a = std::atan2(dy, dx);
  return a < 0 ? a + kRoundedPi : a;
}

// The sum wraps before it is halved: two x values of 2000000000 add up to -294967296 and give
// -147483648, far from both ends.
Point midpoint(Point a, Point b) { return {dos_div(wrap_add(a.x, b.x), 2), dos_div(wrap_add(a.y, b.y), 2)}; }

// The added step makes up for what truncation and halving lose, so the steps cover at least half
// the length: a length of 5 gives 3 steps.
std::int64_t half_steps(Point a, Point b) {
  return static_cast<std::int64_t>(std::hypot(static_cast<double>(b.x) - a.x, static_cast<double>(b.y) - a.y)) / 2 + 1;
}

// Equal points count as upright. The direction runs from the rounded midpoint to b, not from a to
// b: (0, 0) to (3, 1) has midpoint (1, 0), so the slope used is 1/2 and not 1/3.
LineShape line_shape(Point a, Point b) {
  if (a.x == b.x) return {LineShape::Kind::upright, a, b};
  if (a.y == b.y) return {LineShape::Kind::level, a, b};
  LineShape line{LineShape::Kind::slanted, a, b};
  line.middle = midpoint(a, b);
  line.direction = half_turn_direction(static_cast<double>(b.y) - line.middle.y, static_cast<double>(b.x) - line.middle.x);
  line.cos_d = std::cos(line.direction);
  line.sin_d = std::sin(line.direction);
  line.half = half_steps(a, b);
  return line;
}

// Step k lies about k pixels from the midpoint, so steps below the nearest or beyond the farthest
// distance miss the window; two spare steps allow for truncation. Distances 500.7 and 1500.2 on a
// long line give steps 498 to 1502. A first step above the last means that none can land.
std::pair<std::int64_t, std::int64_t> steps_near(const LineShape& line, const Window& window) {
  const auto [nearest, farthest] = reach_of(window, line.middle);
  return {std::max<std::int64_t>(1, static_cast<std::int64_t>(nearest) - 2),
          std::min<std::int64_t>(line.half, static_cast<std::int64_t>(farthest) + 2)};
}

// Both signs use the same truncated offset, so the halves mirror each other around g: k = 3 with
// cosine 0.8 and sine 0.6 gives (2, 1) ahead and (-2, -1) behind.
Point step_from(Point g, double cos_d, double sin_d, std::int64_t k, int sign) {
  const std::int32_t dx = to_int32(static_cast<double>(k) * cos_d);
  const std::int32_t dy = to_int32(static_cast<double>(k) * sin_d);
  return sign > 0 ? Point{wrap_add(g.x, dx), wrap_add(g.y, dy)} : Point{wrap_sub(g.x, dx), wrap_sub(g.y, dy)};
}

// Pixel row 0 is y = 350 and y falls down the screen, so 1024 x 768 gives x from -361 to 662 and y
// from -417 to 350.
Window screen_window(int width, int height) {
  return {-361, static_cast<std::int64_t>(width) - 1 - 361, 350 - (static_cast<std::int64_t>(height) - 1), 350};
}

// Upright and level lines both return 0; an angle is worked out for slanted lines alone.
std::int32_t draw_line(Point a, Point b, const Window& window, const Plot& plot) {
  auto put = [&](std::int64_t x, std::int64_t y) {
    if (inside(window, x, y)) plot(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
  };
  const LineShape line = line_shape(a, b);
  if (line.kind == LineShape::Kind::upright) {
    // Only the stretch inside the window is walked; the rest plots nothing.
    const std::int64_t from = std::max<std::int64_t>(std::min(a.y, b.y), window.bottom);
    const std::int64_t to = std::min<std::int64_t>(std::max(a.y, b.y), window.top);
    for (std::int64_t y = from; y <= to; ++y) put(a.x, y);
    return 0;
  }
  if (line.kind == LineShape::Kind::level) {
    const std::int64_t from = std::max<std::int64_t>(std::min(a.x, b.x), window.left);
    const std::int64_t to = std::min<std::int64_t>(std::max(a.x, b.x), window.right);
    for (std::int64_t x = from; x <= to; ++x) put(x, a.y);
    return 0;
  }
  // Plotted on its own because the steps start at 1; a step 0 would put it twice.
  put(line.middle.x, line.middle.y);
  // The steps that can land in the window are few even on a very long line.
  const auto [first, last] = steps_near(line, window);
  for (std::int64_t k = first; k <= last; ++k) {
    const Point ahead = step_of(line, k, 1), behind = step_of(line, k, -1);
    put(ahead.x, ahead.y);
    put(behind.x, behind.y);
  }
  return to_int32(line.direction * kTenthDegreesPerRadian);
}

// An insertion sort by angle around the mean, which makes successive corners neighbours so that
// the outline does not cross itself. For (0, 0), (10, 10), (10, 0), (0, 10) the result is (0, 10),
// (0, 0), (10, 0), (10, 10).
std::array<Point, 4> corners_in_order(const std::array<Point, 4>& corners) {
  std::int64_t sx = 0, sy = 0;
  for (const Point& p : corners) {
    sx += p.x;
    sy += p.y;
  }
  const std::int64_t mx = sx / 4, my = sy / 4;
  std::array<Point, 4> ordered{};
  std::array<double, 4> keys{};
  int count = 0;
  for (const Point& p : corners) {
    const double key = std::atan2(static_cast<double>(mx - p.x), static_cast<double>(my - p.y));
    int at = 0;
    while (at < count && keys[static_cast<std::size_t>(at)] > key) ++at;
    for (int i = count; i > at; --i) {
      ordered[static_cast<std::size_t>(i)] = ordered[static_cast<std::size_t>(i - 1)];
      keys[static_cast<std::size_t>(i)] = keys[static_cast<std::size_t>(i - 1)];
    }
    ordered[static_cast<std::size_t>(at)] = p;
    keys[static_cast<std::size_t>(at)] = key;
    ++count;
  }
  return ordered;
}

void open_rectangle(const std::array<Point, 4>& corners, const Window& window, const Plot& plot) {
  const std::array<Point, 4> s = corners_in_order(corners);
  // The remainder joins the last corner back to the first.
  for (std::size_t i = 0; i < 4; ++i) draw_line(s[i], s[(i + 1) % 4], window, plot);
}

// A larger k gives a smaller shape: the first corner lies (159, 160) from the centre for k = 2 and
// (53, 53) for k = 6.
std::array<Point, 4> cube_corners(std::int32_t x, std::int32_t y, std::int32_t k) {
  auto at = [&](std::int32_t dx, std::int32_t dy) { return Point{wrap_add(x, dos_div(dx, k)), wrap_add(y, dos_div(dy, k))}; };
  return {at(318, 320), at(317, -322), at(-321, -321), at(-323, 319)};
}

// Size 50 gives 2 and 6. The division truncates, so sizes 76 to 124 make the first divisor 0 and
// sizes 176 to 224 the second; callers must test for that before cube_corners.
std::array<std::int32_t, 2> cube_divisors(std::int32_t size) {
  return {wrap_sub(100, size) / 25, wrap_sub(200, size) / 25};
}

// Code 2 with random 37 gives 112 + 32 + 5 = 149; a code above 3 ignores its value and gives 186
// to 189 for a random number of 0 or more. The mask brings negative codes into 0 to 255.
int cube_shade(std::int32_t code, int random) {
  const std::int32_t shade = code > 3 ? 186 + random % 4 : wrap_add(112, wrap_add(wrap_mul(16, code), random % 16));
  return shade & 0xFF;
}

}  // namespace korva::vector_drawing
