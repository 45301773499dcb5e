#include "graphics/module/drawing.hpp"

#include <allegro.h>

#include <algorithm>
#include <cstdlib>

#include "graphics/module/line_steps.hpp"

namespace korva::drawing {

namespace {

// Lines whose ends lie this close to the screen go to the library whole:
// its walk of them is quick.
constexpr std::int64_t kLibraryMargin = 2048;

}  // namespace

void put_point(BITMAP* b, int x, int y, int colour) { putpixel(b, x, y, colour); }

int near(std::int64_t v) { return static_cast<int>(std::clamp(v, -kFarCoordinate, kFarCoordinate)); }

void walk_line(BITMAP* screen, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, int colour,
               PointDrawer point, std::int64_t reach) {
  reach = std::llabs(reach);
  const Box close_by{-reach - kLibraryMargin, -reach - kLibraryMargin, screen->w - 1 + reach + kLibraryMargin,
                     screen->h - 1 + reach + kLibraryMargin};
  if (close_by.holds(x1, y1) && close_by.holds(x2, y2)) {
    do_line(screen, static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2), static_cast<int>(y2), colour,
            point);
    return;
  }
  // Only the steps that can reach the screen, as the library's walk of the
  // whole line takes them.
  const Box reaching{-reach, -reach, screen->w - 1 + reach, screen->h - 1 + reach};
  LineSteps(x1, y1, x2, y2).walk_within(reaching, [&](std::int64_t x, std::int64_t y) {
    point(screen, static_cast<int>(x), static_cast<int>(y), colour);
  });
}

}  // namespace korva::drawing
