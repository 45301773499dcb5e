// The drawing words: points, lines, rectangles, circles, arcs, triangles
// and fills on the screen. Coordinates are 1-based (1 1 is the top-left
// pixel), colours are palette indices. Operands come from the main stack,
// deepest first; `triangle`, `arc` and `paintlinev` take var-stack cells.
// A word lacking operands does nothing; without a screen it takes its
// operands and draws nothing. Each keeps the mouse pointer off the area it
// draws in.
#include <allegro.h>

#include <cstdlib>

#include "core/word_routines.hpp"
#include "graphics/module/drawing.hpp"

namespace korva {

using drawing::near;
using drawing::put_point;
using drawing::take_main;
using drawing::take_var;

namespace {

// The area around 1-based points, widened by `margin`.
ScreenArea area_of(std::initializer_list<std::array<std::int64_t, 2>> points, std::int64_t margin = 0) {
  const ScreenArea a = ScreenArea::around(points, margin);
  return {a.left - 1, a.top - 1, a.right - 1, a.bottom - 1};
}

void put_broad_point(BITMAP* b, int x, int y, int colour) { circlefill(b, x, y, 2, colour); }

// The mode and size of the last painted line.
std::int32_t paint_mode = 0;
std::int32_t paint_size = 0;

// ( x1 y1 x2 y2 size mode colour ), 1-based: mode 1 paints discs, 2
// squares, 3 triangles, any other half circles.
void paint_line(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int64_t size,
                std::int64_t mode, std::int64_t colour) {
  paint_size = static_cast<std::int32_t>(size);
  paint_mode = static_cast<std::int32_t>(mode);
  BITMAP* s = screen_bitmap();
  if (!s) return;
  // A brush reaches its size from its point.
  const PointerOffScreen off(area_of({{x1, y1}, {x2, y2}}, std::llabs(size)));
  constexpr drawing::Brush brushes[] = {drawing::Brush::half_circle, drawing::Brush::disc, drawing::Brush::square,
                                        drawing::Brush::triangle};
  const drawing::Brush brush = paint_mode >= 1 && paint_mode <= 3 ? brushes[paint_mode] : brushes[0];
  drawing::paint_line(s, x1 - 1, y1 - 1, x2 - 1, y2 - 1, paint_size, brush, static_cast<int>(colour));
}

// Takes N operands and runs `draw` on the screen when there is one, the
// pointer kept off the area `reach` gives for the operands.
template <std::size_t N, typename Reach, typename Draw>
void main_word(Reach reach, Draw draw) {
  if (!main_has(static_cast<std::int32_t>(N))) return;
  const auto v = take_main<N>();
  if (BITMAP* s = screen_bitmap()) {
    const PointerOffScreen off(reach(v));
    draw(s, v);
  }
}

template <std::size_t N, typename Reach, typename Draw>
void var_word(Reach reach, Draw draw) {
  if (!var_has(static_cast<std::int32_t>(N))) return;
  const auto v = take_var<N>();
  if (BITMAP* s = screen_bitmap()) {
    const PointerOffScreen off(reach(v));
    draw(s, v);
  }
}

// The areas of the words' operands: a point, the rectangle of two corners
// (widened by `margin`), a circle around its centre.
constexpr auto point = [](const auto& v) { return area_of({{v[0], v[1]}}); };
constexpr auto corners = [](std::int64_t margin) {
  return [margin](const auto& v) { return area_of({{v[0], v[1]}, {v[2], v[3]}}, margin); };
};
constexpr auto disc = [](const auto& v) { return area_of({{v[0], v[1]}}, std::llabs(v[2])); };

int colour_of(std::int64_t c) { return static_cast<int>(c); }

}  // namespace

void word_putpixel() {
  main_word<3>(point, [](BITMAP* s, auto v) { putpixel(s, near(v[0] - 1), near(v[1] - 1), colour_of(v[2])); });
}

void word_line() {
  main_word<5>(corners(0), [](BITMAP* s, auto v) {
    drawing::walk_line(s, v[0] - 1, v[1] - 1, v[2] - 1, v[3] - 1, colour_of(v[4]), put_point);
  });
}

void word_broadline() {
  main_word<5>(corners(2), [](BITMAP* s, auto v) {
    drawing::walk_line(s, v[0] - 1, v[1] - 1, v[2] - 1, v[3] - 1, colour_of(v[4]), put_broad_point, 2);
  });
}

void word_hline() {
  main_word<4>([](auto v) { return area_of({{v[0], v[1]}, {v[2], v[1]}}); },
               [](BITMAP* s, auto v) { hline(s, near(v[0] - 1), near(v[1] - 1), near(v[2] - 1), colour_of(v[3])); });
}

void word_vline() {
  main_word<4>([](auto v) { return area_of({{v[0], v[1]}, {v[0], v[2]}}); },
               [](BITMAP* s, auto v) { vline(s, near(v[0] - 1), near(v[1] - 1), near(v[2] - 1), colour_of(v[3])); });
}

void word_rect() {
  main_word<5>(corners(0), [](BITMAP* s, auto v) {
    rect(s, near(v[0] - 1), near(v[1] - 1), near(v[2] - 1), near(v[3] - 1), colour_of(v[4]));
  });
}

void word_rectfill() {
  main_word<5>(corners(0), [](BITMAP* s, auto v) {
    rectfill(s, near(v[0] - 1), near(v[1] - 1), near(v[2] - 1), near(v[3] - 1), colour_of(v[4]));
  });
}

void word_circle() {
  main_word<4>(disc, [](BITMAP* s, auto v) { drawing::circle_outline(s, v[0] - 1, v[1] - 1, v[2], colour_of(v[3])); });
}

void word_circlefill() {
  main_word<4>(disc, [](BITMAP* s, auto v) { drawing::filled_circle(s, v[0] - 1, v[1] - 1, v[2], colour_of(v[3])); });
}

void word_bucket() {
  // A fill can spread over the whole screen.
  main_word<3>([](auto) { return kWholeScreen; },
               [](BITMAP* s, auto v) { floodfill(s, near(v[0] - 1), near(v[1] - 1), colour_of(v[2])); });
}

void word_paintline() {
  if (!main_has(7)) return;
  const auto v = take_main<7>();
  paint_line(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
}

// var stack ( colour mode size y2 x2 y1 x1 ): x1 is the top cell.
void word_paintlinev() {
  if (!var_has(7)) return;
  const auto v = take_var<7>();
  paint_line(v[6], v[5], v[4], v[3], v[2], v[1], v[0]);
}

// var stack ( x1 y1 x2 y2 x3 y3 colour ): a filled triangle.
void word_triangle() {
  const auto area = [](auto v) { return area_of({{v[0], v[1]}, {v[2], v[3]}, {v[4], v[5]}}); };
  var_word<7>(area, [](BITMAP* s, auto v) {
    drawing::filled_triangle(s, v[0] - 1, v[1] - 1, v[2] - 1, v[3] - 1, v[4] - 1, v[5] - 1, colour_of(v[6]));
  });
}

// var stack ( x y angle1 angle2 radius colour ); angles in the library's
// 16.16 fixed point, 256 to the full turn.
void word_arc() {
  const auto area = [](auto v) { return area_of({{v[0], v[1]}}, std::llabs(v[4])); };
  var_word<6>(area, [](BITMAP* s, auto v) {
    drawing::arc_outline(s, v[0] - 1, v[1] - 1, static_cast<fixed>(v[2]), static_cast<fixed>(v[3]), v[4],
                         colour_of(v[5]));
  });
}

}  // namespace korva
