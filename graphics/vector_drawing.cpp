#include "graphics/vector_drawing.hpp"

#include <algorithm>
#include <cmath>

#include "core/state.hpp"
#include "stacks/arith.hpp"

namespace korva::vector_drawing {

namespace {

// A direction folded into [0, pi].
double half_turn_direction(double dy, double dx) {
  const double a = std::atan2(dy, dx);
  return a < 0 ? a + kRoundedPi : a;
}

Point midpoint(Point a, Point b) { return {dos_div(wrap_add(a.x, b.x), 2), dos_div(wrap_add(a.y, b.y), 2)}; }

double length(Point a, Point b) { return std::hypot(static_cast<double>(b.x) - a.x, static_cast<double>(b.y) - a.y); }

// Half the length of a side plus one: how many steps reach from its
// midpoint to its ends.
std::int64_t half_steps(Point a, Point b) { return static_cast<std::int64_t>(length(a, b)) / 2 + 1; }

// Step k from p along the direction.
Point step(Point p, std::int64_t k, double direction, int sign) {
  const std::int32_t dx = to_int32(static_cast<double>(k) * std::cos(direction));
  const std::int32_t dy = to_int32(static_cast<double>(k) * std::sin(direction));
  return sign > 0 ? Point{wrap_add(p.x, dx), wrap_add(p.y, dy)} : Point{wrap_sub(p.x, dx), wrap_sub(p.y, dy)};
}

bool inside(const Window& w, std::int64_t x, std::int64_t y) {
  return x >= w.left && x <= w.right && y >= w.bottom && y <= w.top;
}

// Distances from p to the nearest and the farthest point of the window.
std::pair<double, double> reach_of(const Window& w, Point p) {
  const double nx = std::max<double>({0.0, static_cast<double>(w.left - p.x), static_cast<double>(p.x - w.right)});
  const double ny = std::max<double>({0.0, static_cast<double>(w.bottom - p.y), static_cast<double>(p.y - w.top)});
  const double fx = std::max(std::abs(static_cast<double>(p.x - w.left)), std::abs(static_cast<double>(p.x - w.right)));
  const double fy = std::max(std::abs(static_cast<double>(p.y - w.bottom)), std::abs(static_cast<double>(p.y - w.top)));
  return {std::hypot(nx, ny), std::hypot(fx, fy)};
}

}  // namespace

Window screen_window(int width, int height) {
  return {-361, static_cast<std::int64_t>(width) - 1 - 361, 350 - (static_cast<std::int64_t>(height) - 1), 350};
}

std::int32_t draw_line(Point a, Point b, const Window& window, const Plot& plot) {
  auto put = [&](std::int64_t x, std::int64_t y) {
    if (inside(window, x, y)) plot(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
  };
  if (a.x == b.x) {
    // Only the stretch inside the window is walked; the rest plots nothing.
    const std::int64_t from = std::max<std::int64_t>(std::min(a.y, b.y), window.bottom);
    const std::int64_t to = std::min<std::int64_t>(std::max(a.y, b.y), window.top);
    for (std::int64_t y = from; y <= to; ++y) put(a.x, y);
    return 0;
  }
  if (a.y == b.y) {
    const std::int64_t from = std::max<std::int64_t>(std::min(a.x, b.x), window.left);
    const std::int64_t to = std::min<std::int64_t>(std::max(a.x, b.x), window.right);
    for (std::int64_t x = from; x <= to; ++x) put(x, a.y);
    return 0;
  }
  const Point g = midpoint(a, b);
  const double direction = half_turn_direction(static_cast<double>(b.y) - g.y, static_cast<double>(b.x) - g.x);
  put(g.x, g.y);
  // Step k lies within two of distance k from the midpoint, so the steps
  // that can land in the window are few even on a very long line.
  const auto [nearest, farthest] = reach_of(window, g);
  const std::int64_t first = std::max<std::int64_t>(1, static_cast<std::int64_t>(nearest) - 2);
  const std::int64_t last = std::min<std::int64_t>(half_steps(a, b), static_cast<std::int64_t>(farthest) + 2);
  for (std::int64_t k = first; k <= last; ++k) {
    const Point ahead = step(g, k, direction, 1), behind = step(g, k, direction, -1);
    put(ahead.x, ahead.y);
    put(behind.x, behind.y);
  }
  return to_int32(direction * kTenthDegreesPerRadian);
}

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
  for (std::size_t i = 0; i < 4; ++i) draw_line(s[i], s[(i + 1) % 4], window, plot);
}

void solid_parallelogram(Point e, Point f, Point g, Point h, const Window& window, const Plot& plot) {
  const Point m = midpoint(e, f), n = midpoint(g, h);
  const double u = half_turn_direction(static_cast<double>(f.y) - m.y, static_cast<double>(f.x) - m.x);
  const double w = half_turn_direction(static_cast<double>(g.y) - n.y, static_cast<double>(g.x) - n.x);
  const std::int64_t steps = std::min(half_steps(e, f), half_steps(g, h));
  draw_line(m, n, window, plot);
  for (std::int64_t k = 1; k <= steps; ++k) {
    draw_line(step(m, k, u, 1), step(n, k, w, 1), window, plot);
    draw_line(step(m, k, u, -1), step(n, k, w, -1), window, plot);
  }
}

std::array<Point, 4> cube_corners(std::int32_t x, std::int32_t y, std::int32_t k) {
  auto at = [&](std::int32_t dx, std::int32_t dy) { return Point{wrap_add(x, dos_div(dx, k)), wrap_add(y, dos_div(dy, k))}; };
  return {at(318, 320), at(317, -322), at(-321, -321), at(-323, 319)};
}

std::array<std::int32_t, 2> cube_divisors(std::int32_t size) {
  return {wrap_sub(100, size) / 25, wrap_sub(200, size) / 25};
}

int cube_shade(std::int32_t code, int random) {
  const std::int32_t shade = code > 3 ? 186 + random % 4 : wrap_add(112, wrap_add(wrap_mul(16, code), random % 16));
  return shade & 0xFF;
}

}  // namespace korva::vector_drawing
