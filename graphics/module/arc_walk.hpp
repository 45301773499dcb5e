#pragma once
// The library's arc walk for any radius, without its int arithmetic.
//
// From its first end the walk goes counter-clockwise a pixel at a time to
// the one of the three neighbours ahead nearest the circle, turning at the
// axes, until it reaches the other end. Wherever it moves one pixel a step
// along one axis it keeps to the nearest row of each column (or column of
// each row), so long stretches of it have a closed form.
#include <cstdint>
#include <vector>

namespace korva::drawing {

// A stretch of an arc's walk, offsets from the centre (y grows downward):
// a single point (px, py), or `count` points from there moving one pixel a
// step along x (or along y) by `lead_step`, the other coordinate being the
// nearest row (column) of the circle at each, with the sign `other_sign`.
struct ArcStretch {
  enum class Kind { point, along_x, along_y };
  Kind kind;
  std::int64_t px, py;
  std::int64_t count;
  int lead_step;
  int other_sign;
};

// Every point of the walk of the arc of radius r from angle `from` to `to`
// (the library's 16.16 fixed point, 256 to the full turn), in the walk's
// order.
std::vector<ArcStretch> arc_stretches(std::int64_t r, std::int32_t from, std::int32_t to);

}  // namespace korva::drawing
