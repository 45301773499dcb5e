#pragma once
// What the drawing words share: their operands, the screen they draw on,
// and coordinates kept within reach of the library's arithmetic.
//
// The library clips every primitive to the screen, but works in int (and
// in fixed point for triangles), and walks whole lines and circles:
// coordinates thousands of screens away would overflow inside it, and a
// line or circle that long would take minutes to walk. So far lines are
// walked over their steps that can reach the screen only, far circles are
// worked out for the screen's rows and columns only, triangles past the
// library's fixed point are cut to a rectangle around the screen, and
// points, spans and rectangles are clamped where that changes nothing on
// the screen. A shape that cannot touch the screen is skipped. What lands
// on the screen is what the library would draw wherever it draws truly;
// and no pixel is ever written off the screen, which the library does for
// some negative radii.
#include <array>
#include <cstdint>

#include "core/state.hpp"
#include "graphics/screen.hpp"
#include "stacks/main_stack.hpp"

namespace korva::drawing {

inline constexpr std::int64_t kFarCoordinate = 8191;

// Pops N number texts from the main stack; deepest first in the result.
template <std::size_t N>
std::array<std::int64_t, N> take_main() {
  std::array<std::int64_t, N> v{};
  for (std::size_t i = N; i-- > 0;) v[i] = pop_int();
  return v;
}
// The top N var-stack cells, deepest first; the depth is lowered by N.
template <std::size_t N>
std::array<std::int64_t, N> take_var() {
  std::array<std::int64_t, N> v{};
  for (std::size_t i = 0; i < N; ++i)
    v[i] = var_cells[static_cast<std::size_t>(var_depth - static_cast<std::int32_t>(N) + 1 +
                                              static_cast<std::int32_t>(i))];
  var_depth -= static_cast<std::int32_t>(N);
  return v;
}

// A coordinate or size within reach: clamped to +-kFarCoordinate.
int near(std::int64_t v);

// The library's putpixel as a line walker's callback.
void put_point(BITMAP* b, int x, int y, int colour);
// A point of any place: put when it lies on the screen.
void put_on_screen(BITMAP* screen, std::int64_t x, std::int64_t y, int colour);

// Walks the line from (x1, y1) to (x2, y2), 0-based, calling `point` for
// each of its points as the library's line walker does. `reach` is how far
// from its point a callback can draw: the points farther than that from
// the screen are left out.
using PointDrawer = void (*)(BITMAP*, int, int, int);
void walk_line(BITMAP* screen, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, int colour,
               PointDrawer point, std::int64_t reach = 0);

// The brushes a painted line puts at each of its points, of size s: a
// filled circle of radius s, a filled square from the point to s further
// on both axes, the right triangle (x, y), (x, y + s), (x + s, y), or the
// upper half of the circle of radius s.
enum class Brush { half_circle, disc, square, triangle };
// The line from (x1, y1) to (x2, y2), 0-based, painted with the brush:
// what the library draws putting the brush at every point of its walk.
void paint_line(BITMAP* screen, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int64_t size,
                Brush brush, int colour);
// The same for the filled brushes (a disc of radius >= 0, a square, a
// triangle) worked out row by row of the screen: the line paints each row
// from the leftmost to the rightmost pixel its brushes cover there.
// paint_line takes this way for lines whose brushes are many or large.
void paint_line_by_rows(BITMAP* screen, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                        std::int64_t size, Brush brush, int colour);
// The same for the half circles of radius r (the lower half for a
// negative r); paint_line takes this way for lines whose half circles
// crossing the screen are many.
void paint_half_circles_by_rows(BITMAP* screen, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                                std::int64_t r, int colour);

// The library's circle, circlefill and arc for any centre and radius
// (0-based). The filled circle says whether it covered the whole screen.
void circle_outline(BITMAP* screen, std::int64_t x, std::int64_t y, std::int64_t r, int colour);
bool filled_circle(BITMAP* screen, std::int64_t x, std::int64_t y, std::int64_t r, int colour);
// The same worked out without the library's walk, which they hand small
// circles to (what they draw is the same).
void walked_circle_outline(BITMAP* screen, std::int64_t x, std::int64_t y, std::int64_t r, int colour);
void walked_filled_circle(BITMAP* screen, std::int64_t x, std::int64_t y, std::int64_t r, int colour);
// Angles in the library's 16.16 fixed point, 256 to the full turn. The
// walked arc is the library's walk done without overflow and without
// visiting what lies off the screen; the outline hands it the arcs past the
// library's arithmetic.
void walked_arc(BITMAP* screen, std::int64_t x, std::int64_t y, std::int32_t from, std::int32_t to, std::int64_t r,
                int colour);
void arc_outline(BITMAP* screen, std::int64_t x, std::int64_t y, std::int32_t from, std::int32_t to, std::int64_t r,
                 int colour);
// The library's filled triangle for any corners (0-based); true when it
// covered the whole screen.
bool filled_triangle(BITMAP* screen, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                     std::int64_t x3, std::int64_t y3, int colour);
// rectfill for any corners; true when it covered the whole screen.
bool filled_rectangle(BITMAP* screen, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, int colour);

}  // namespace korva::drawing
