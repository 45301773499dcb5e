// The centred vector drawing words: a line that reports its angle, a
// four-sided outline, a filled four-sided shape and the "cube" of two filled
// shapes in random shades. Their points go on the screen; without one only
// the angle is worked out. Each keeps the mouse pointer off the area it
// draws in.
#include <allegro.h>

#include <array>
#include <cstdlib>

#include "core/word_routines.hpp"
#include "graphics/screen.hpp"
#include "graphics/vector_drawing.hpp"
#include "stacks/main_stack.hpp"

namespace korva {

namespace {

using namespace vector_drawing;

// Corners this far out may have their sums wrap: the drawing can land
// anywhere.
constexpr std::int64_t kFarCorner = std::int64_t{1} << 29;
// More than a shape's points stray past its corners: a line's steps
// overshoot its ends by up to two pixels, and a filled shape's lines run
// between such steps.
constexpr std::int64_t kStray = 8;

// The screen area the shape of these corners can touch.
ScreenArea area_of(std::initializer_list<Point> corners) {
  ScreenArea area = ScreenArea::around({});
  for (const Point& c : corners) {
    if (std::llabs(c.x) >= kFarCorner || std::llabs(c.y) >= kFarCorner) return kWholeScreen;
    area = area.with(screen_x(c.x), screen_y(c.y));
  }
  return area.widened(kStray);
}

// Puts the points on the screen in the colour's low 8 bits.
struct ScreenPlot {
  explicit ScreenPlot(std::int32_t c) : screen(screen_bitmap()), colour(c & 0xFF) {
    window = screen ? screen_window(screen->w, screen->h) : kNoWindow;
  }
  Plot plot() const {
    return [this](std::int32_t x, std::int32_t y) {
      putpixel(screen, static_cast<int>(screen_x(x)), static_cast<int>(screen_y(y)), colour);
    };
  }
  BITMAP* screen;
  int colour;
  Window window;
};

// Pops the four corners under the colour: x1 y1 x2 y2 x3 y3 x4 y4.
std::array<Point, 4> pop_corners() {
  std::array<Point, 4> corners;
  for (int i = 3; i >= 0; --i) {
    corners[static_cast<std::size_t>(i)].y = pop_int();
    corners[static_cast<std::size_t>(i)].x = pop_int();
  }
  return corners;
}

}  // namespace

// ( x1 y1 x2 y2 c -- angle )
void word_qvp_minus_make_minus_line() {
  if (!main_has(5)) return;
  const ScreenPlot on(pop_int());
  Point b, a;
  b.y = pop_int();
  b.x = pop_int();
  a.y = pop_int();
  a.x = pop_int();
  const PointerOffScreen off(area_of({a, b}));
  push_int(draw_line(a, b, on.window, on.plot()));
}

// ( x1 y1 x2 y2 x3 y3 x4 y4 c -- )
void word_qvp_minus_open_minus_rectangle() {
  if (!main_has(9)) return;
  const ScreenPlot on(pop_int());
  const std::array<Point, 4> c = pop_corners();
  const PointerOffScreen off(area_of({c[0], c[1], c[2], c[3]}));
  open_rectangle(c, on.window, on.plot());
}

// ( x1 y1 x2 y2 x3 y3 x4 y4 c -- )
void word_qvp_minus_solid_minus_parallelogram() {
  if (!main_has(9)) return;
  const ScreenPlot on(pop_int());
  const std::array<Point, 4> s = corners_in_order(pop_corners());
  const PointerOffScreen off(area_of({s[0], s[1], s[2], s[3]}));
  solid_parallelogram(s[0], s[1], s[2], s[3], on.window, on.plot());
}

// ( x y size code -- ): a shape whose divisor comes out 0 is left out.
void word_qvp_minus_cube() {
  if (!main_has(4)) return;
  const std::int32_t code = pop_int();
  const std::int32_t size = pop_int();
  const std::int32_t y = pop_int();
  const std::int32_t x = pop_int();
  for (const std::int32_t k : cube_divisors(size)) {
    if (k == 0) continue;
    const ScreenPlot on(cube_shade(code, std::rand()));
    const std::array<Point, 4> c = cube_corners(x, y, k);
    const PointerOffScreen off(area_of({c[0], c[1], c[2], c[3]}));
    solid_parallelogram(c[0], c[1], c[2], c[3], on.window, on.plot());
  }
}

}  // namespace korva
