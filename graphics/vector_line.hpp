#pragma once
// How a centred vector line is drawn, shared by the line itself and the
// filled shapes made of such lines. A line between two points on one
// column or one row is that stretch; any other is drawn from its integer
// midpoint g outward along its direction, its points at step k being
// g + (trunc(k cos), trunc(k sin)) and g - (the same), each coordinate
// wrapped, for k from 1 to its half length.
#include <cstdint>
#include <utility>

#include "graphics/vector_drawing.hpp"

namespace korva::vector_drawing {

struct LineShape {
  enum class Kind { upright, level, slanted };
  Kind kind;
  Point a, b;
  // A slanted line's midpoint, direction (in [0, pi]) and its cosine and
  // sine, and how many steps it takes each way.
  Point middle{};
  double direction = 0, cos_d = 0, sin_d = 0;
  std::int64_t half = 0;
};

LineShape line_shape(Point a, Point b);

// The steps of a slanted line that can land in the window: step k lies
// within two of distance k from the midpoint. Empty when first > last.
std::pair<std::int64_t, std::int64_t> steps_near(const LineShape& line, const Window& window);

// Step k from g along the direction of that cosine and sine, ahead (sign
// 1) or behind (sign -1): the sides of a filled shape step so too.
Point step_from(Point g, double cos_d, double sin_d, std::int64_t k, int sign);
// Step k of a slanted line.
inline Point step_of(const LineShape& line, std::int64_t k, int sign) {
  return step_from(line.middle, line.cos_d, line.sin_d, k, sign);
}

// The direction of a side from its midpoint to its end, folded into [0, pi].
double half_turn_direction(double dy, double dx);
// The midpoint of two points, its sums wrapped and halved toward zero.
Point midpoint(Point a, Point b);
// Half the length of a side plus one: how many steps reach from its
// midpoint to its ends.
std::int64_t half_steps(Point a, Point b);

}  // namespace korva::vector_drawing
