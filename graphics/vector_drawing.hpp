#pragma once
// Centred vector drawing: coordinates whose origin lies at the screen pixel
// (361, 350), with y growing upward. A line is drawn point by point outward
// from its integer midpoint along its direction, and reports that direction
// in tenths of a degree (0 to 1799).
#include <array>
#include <cstdint>
#include <functional>

namespace korva::vector_drawing {

struct Point {
  std::int32_t x;
  std::int32_t y;
};

// Receives every point drawn, in centred coordinates.
using Plot = std::function<void(std::int32_t x, std::int32_t y)>;

// The centred point's screen pixel (0-based).
inline std::int64_t screen_x(std::int32_t x) { return 361 + static_cast<std::int64_t>(x); }
inline std::int64_t screen_y(std::int32_t y) { return 350 - static_cast<std::int64_t>(y); }

// The part of the plane a plot can show, in centred coordinates; points
// outside it may be left out of the drawing.
struct Window {
  std::int64_t left, right, bottom, top;
};
// The window without a screen: nothing is plotted.
inline constexpr Window kNoWindow{0, -1, 0, -1};
// The window of a screen of this size.
Window screen_window(int width, int height);

// Draws the line from a to b and gives its angle; only its points in the
// window are plotted.
std::int32_t draw_line(Point a, Point b, const Window& window, const Plot& plot);

// The four corners in drawing order: by decreasing direction from their
// mean point, a later corner before an earlier one of the same direction.
std::array<Point, 4> corners_in_order(const std::array<Point, 4>& corners);

// The four sides of the corners in drawing order.
void open_rectangle(const std::array<Point, 4>& corners, const Window& window, const Plot& plot);
// The shape filled by lines joining matching points of the sides e-f and
// g-h, spreading from their midpoints outward.
void solid_parallelogram(Point e, Point f, Point g, Point h, const Window& window, const Plot& plot);

// The corners of one of the cube's two shapes around (x, y) for the
// divisor k (not 0).
std::array<Point, 4> cube_corners(std::int32_t x, std::int32_t y, std::int32_t k);
// The divisors of the cube's two shapes for a size; a shape whose divisor
// is 0 is not drawn.
std::array<std::int32_t, 2> cube_divisors(std::int32_t size);
// The shade of one shape for a code and a fresh random number.
int cube_shade(std::int32_t code, int random);

}  // namespace korva::vector_drawing
