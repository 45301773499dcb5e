// The drawing words on a real screen: each case runs a line in graphics
// mode and reads pixels back (0-based; the words count from 1).
#include <allegro.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>

#include "core/state.hpp"
#include "graphics/module/circle_steps.hpp"
#include "graphics/module/drawing.hpp"
#include "graphics/screen.hpp"
#include "tests/graphics_fixture.hpp"
#include "tests/row_names.hpp"

namespace {

using graphics_testing::GraphicsTest;

struct Pixel {
  int x, y, colour;
};

struct Case {
  const char* program;
  std::vector<Pixel> pixels;
  int colour = -1;  // when set: how many pixels hold it
  int count = 0;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.program; }

class Drawing : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    run("graph unshowmouse");
    ASSERT_TRUE(korva::screen_is_set());
  }
  // The pixels of an 8-bit memory bitmap, row by row.
  static std::vector<std::uint8_t> pixels_of(const BITMAP* b) {
    std::vector<std::uint8_t> all;
    all.reserve(static_cast<std::size_t>(b->w) * static_cast<std::size_t>(b->h));
    for (int y = 0; y < b->h; ++y) all.insert(all.end(), b->line[y], b->line[y] + b->w);
    return all;
  }
  // The whole screen, row by row, copied out at once rather than a pixel at
  // a time through the display.
  static std::vector<std::uint8_t> snapshot() {
    const korva::BitmapHandle copy(create_bitmap_ex(8, korva::screen_width(), korva::screen_height()));
    blit(korva::screen_bitmap(), copy.get(), 0, 0, 0, 0, copy->w, copy->h);
    return pixels_of(copy.get());
  }
};

class DrawingWords : public Drawing, public ::testing::WithParamInterface<Case> {};

TEST_P(DrawingWords, PutThesePixels) {
  const Case& c = GetParam();
  run(c.program);
  EXPECT_EQ(korva::main_depth, 0);
  EXPECT_EQ(korva::var_depth, 0);
  for (const Pixel& p : c.pixels) EXPECT_EQ(pixel(p.x, p.y), p.colour) << "at " << p.x << "," << p.y;
  if (c.colour >= 0) {
    EXPECT_EQ(count_colour(c.colour), c.count);
  }
}

INSTANTIATE_TEST_SUITE_P(Primitives, DrawingWords, ::testing::Values(
    Case{"1 1 15 putpixel", {{0, 0, 15}, {1, 0, 0}}, 15, 1},
    Case{"1 1 10 5 hline", {{0, 0, 5}, {9, 0, 5}, {10, 0, 0}, {0, 1, 0}}, 5, 10},
    Case{"1 1 10 6 vline", {{0, 0, 6}, {0, 9, 6}, {0, 10, 0}}, 6, 10},
    Case{"2 3 5 3 7 line", {{1, 2, 7}, {4, 2, 7}, {5, 2, 0}}, 7, 4},
    Case{"10 10 20 20 4 rect", {{9, 9, 4}, {19, 19, 4}, {14, 9, 4}, {14, 14, 0}}, 4, 40},
    Case{"10 10 20 20 4 rectfill", {{9, 9, 4}, {14, 14, 4}, {20, 20, 0}}, 4, 121},
    Case{"101 101 10 8 circle", {{100, 90, 8}, {110, 100, 8}, {100, 100, 0}}},
    Case{"101 101 10 8 circlefill", {{100, 90, 8}, {100, 100, 8}, {100, 111, 0}}},
    Case{"10 10 20 20 4 rect 15 15 6 bucket", {{14, 14, 6}, {10, 10, 6}, {9, 9, 4}, {25, 25, 0}}, 6, 81},
    Case{"50 50 60 50 3 broadline", {{49, 51, 3}, {59, 47, 3}, {49, 52, 0}, {62, 49, 0}}},
    // var stack, top last.
    Case{"^10 ^10 ^30 ^10 ^10 ^30 ^7 triangle", {{12, 12, 7}, {9, 9, 7}, {25, 25, 0}}},
    Case{"^100 ^100 ^0 ^8388608 ^20 ^9 arc", {{99, 79, 9}, {119, 99, 9}, {99, 119, 0}}}),
    named_by_input<&Case::program>);

INSTANTIATE_TEST_SUITE_P(DottedBorder, DrawingWords, ::testing::Values(
    Case{"1 1 4 4 3 9 dotted_rect", {{0, 0, 3}, {1, 0, 9}, {0, 1, 9}, {3, 3, 3}, {1, 1, 0}}, 3, 6},
    Case{"1 1 4 4 3 9 dotted_rect", {}, 9, 6}),
    named_by_input<&Case::program>);

INSTANTIATE_TEST_SUITE_P(PaintedLines, DrawingWords, ::testing::Values(
    // A one-point line shows the brush: mode 1 a filled circle, 2 a square
    // of side size + 1 from the point, 3 a right triangle, others the upper
    // half circle.
    Case{"100 100 100 100 10 1 5 paintline", {{99, 109, 5}, {99, 89, 5}, {99, 110, 0}}},
    Case{"100 100 100 100 10 2 5 paintline", {{99, 99, 5}, {109, 109, 5}, {98, 99, 0}, {110, 109, 0}}, 5, 121},
    Case{"100 100 100 100 10 3 5 paintline", {{99, 99, 5}, {99, 109, 5}, {109, 99, 5}, {108, 108, 0}}},
    Case{"100 100 100 100 10 0 5 paintline", {{99, 89, 5}, {109, 99, 5}, {99, 109, 0}}},
    Case{"100 100 100 100 10 5 5 paintline", {{99, 89, 5}, {99, 109, 0}}},
    Case{"100 100 100 100 10 -1 5 paintline", {{99, 89, 5}, {99, 109, 0}}},
    // Squares of size 7 along (10, 20) to (30, 40) in colour 99.
    Case{"^99 ^2 ^7 ^40 ^30 ^20 ^10 paintlinev", {{9, 19, 99}, {16, 26, 99}, {36, 46, 99}, {37, 47, 0}, {8, 19, 0}}},
    Case{"10 20 30 40 7 2 99 paintline", {{9, 19, 99}, {16, 26, 99}, {36, 46, 99}, {37, 47, 0}, {8, 19, 0}}}),
    named_by_input<&Case::program>);

INSTANTIATE_TEST_SUITE_P(Figures, DrawingWords, ::testing::Values(
    Case{"10 10 30 10 10 30 4 trigon", {{9, 9, 4}, {19, 9, 4}, {9, 19, 4}, {12, 12, 0}}},
    Case{"10 10 30 10 10 30 4 threesome", {{9, 9, 4}, {12, 12, 4}, {20, 20, 0}}},
    // On three points of one line the fill lands on the line: nothing more.
    Case{"10 10 20 10 30 10 4 threesome", {{15, 9, 4}}, 4, 21},
    // The square with both diagonals; nothing filled.
    Case{"10 10 30 10 30 30 10 30 4 envelope", {{19, 19, 4}, {9, 29, 4}, {29, 9, 4}, {19, 12, 0}}}),
    named_by_input<&Case::program>);

// Far beyond the screen: clipped, never written past the bitmap, and quick.
INSTANTIATE_TEST_SUITE_P(FarCoordinates, DrawingWords, ::testing::Values(
    Case{"1 1 2000000000 2000000000 5 line", {{0, 0, 5}, {500, 500, 5}, {767, 767, 5}, {768, 767, 0}}, 5, 768},
    Case{"-2147483648 5 2147483647 3 hline", {{0, 4, 3}, {1023, 4, 3}}, 3, 1024},
    Case{"1 -2147483648 2147483647 3 vline 2147483647 1 2 putpixel", {{0, 0, 3}, {0, 767, 3}}, 3, 768},
    Case{"5 5 2000000000 7 circlefill", {{0, 0, 7}, {1023, 767, 7}}, 7, 1024 * 768},
    Case{"2000000000 5 10 7 circle -2000000000 -5 2000000000 7 circle", {}, 7, 0},
    Case{"-2147483647 -2147483647 2147483647 2147483647 6 rectfill", {}, 6, 1024 * 768},
    Case{"^-2000000000 ^1 ^2000000000 ^1 ^1 ^2000000000 ^9 triangle", {{0, 0, 9}}},
    Case{"-2000000000 -7 2000000000 9 1 2 5 paintline", {{500, 0, 5}, {500, 1, 5}}},
    Case{"1 1 2000000000 2000000000 1 2 dotted_rect", {{0, 0, 1}, {1, 0, 2}, {0, 767, 2}, {1, 1, 0}}, 1, 895},
    Case{"1 1 2000000000 2000000000 3 3 dotted_rect", {}, 3, 1024 + 767},
    // Far centres stay where they are: the disc around x' = -8501 reaches
    // x = 499; the circle and the arc touch the screen there too.
    Case{"-8500 384 9000 30 circlefill", {{499, 383, 30}, {500, 383, 0}, {0, 0, 30}}, 30, 381916},
    Case{"-8500 384 9000 31 circle", {{499, 383, 31}, {500, 383, 0}, {0, 0, 0}}},
    Case{"^-8500 ^384 ^0 ^8388608 ^9000 ^32 arc", {{499, 383, 32}, {500, 383, 0}}},
    Case{"-100000 384 100500 33 circle", {{499, 383, 33}, {500, 383, 0}, {498, 383, 0}}},
    // The top row of a midpoint disc is flat for about the root of its radius.
    Case{"1 -99500 100000 34 circlefill", {{316, 499, 34}, {317, 499, 0}, {0, 500, 0}, {1023, 0, 34}}},
    // Triangles and triangle brushes past the library's filler: nothing of
    // this one lies right of x = 499.
    Case{"^-7800 ^1 ^500 ^700 ^500 ^1 ^40 triangle", {{499, 0, 40}, {499, 698, 40}, {500, 0, 0}, {1023, 0, 0},
                                                       {1023, 767, 0}, {0, 600, 40}, {0, 700, 0}}},
    Case{"100 100 101 101 8000 3 77 paintline", {{98, 99, 0}, {99, 99, 77}, {1023, 767, 77}}, 77, 925 * 669},
    // A brush that covers the screen at some point of its line.
    Case{"-9000 -9000 9000 9000 8191 1 5 paintline", {}, 5, 1024 * 768},
    Case{"-9000 -9000 9000 9000 8191 2 5 paintline", {}, 5, 1024 * 768},
    Case{"-90000 5 90000 5 100000 0 5 paintline", {{0, 0, 0}}}),
    named_by_input<&Case::program>);

// A negative radius the library lets through: it stops clipping, and its
// figure (the centre's row and column |r| out) would reach a pixel past the
// screen's edge. Only the part on the screen is drawn.
INSTANTIATE_TEST_SUITE_P(NegativeRadii, DrawingWords, ::testing::Values(
    Case{"684 597 -172 5 circle", {{683, 424, 5}, {511, 596, 5}, {855, 596, 5}}, 5, 3},
    Case{"684 597 -172 6 circlefill", {{683, 424, 6}, {511, 596, 6}, {855, 596, 6}, {510, 596, 0}}, 6, 346},
    Case{"684 597 684 597 -172 1 7 paintline", {{683, 424, 7}, {511, 596, 7}, {855, 596, 7}}, 7, 346},
    Case{"10 381 -10 5 circle", {{9, 370, 5}, {19, 380, 5}, {9, 390, 5}, {1023, 379, 0}}, 5, 3}),
    named_by_input<&Case::program>);

// A typed line beside the library's own primitives drawing the same shape
// whole (0-based) on a memory bitmap of the screen's size: the screen must
// show exactly their picture.
struct LibraryCase {
  std::string program;
  std::function<void(BITMAP*)> library;
};

void PrintTo(const LibraryCase& c, std::ostream* os) { *os << c.program; }

class AsTheLibraryDraws : public Drawing, public ::testing::WithParamInterface<LibraryCase> {};

TEST_P(AsTheLibraryDraws, ThePictureIsTheLibrarys) {
  const LibraryCase& c = GetParam();
  const korva::BitmapHandle picture(create_bitmap_ex(8, korva::screen_width(), korva::screen_height()));
  clear_bitmap(picture.get());
  c.library(picture.get());
  const auto library = pixels_of(picture.get());
  run("cls " + c.program);
  const auto drawn = snapshot();
  std::size_t differing = 0;
  for (std::size_t i = 0; i < drawn.size(); ++i) differing += drawn[i] != library[i];
  EXPECT_EQ(differing, 0u);
}

void plot(BITMAP* b, int x, int y, int c) { putpixel(b, x, y, c); }

// The whole line, walked by the library.
LibraryCase line_case(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, int c) {
  return {std::to_string(x1 + 1) + " " + std::to_string(y1 + 1) + " " + std::to_string(x2 + 1) + " " +
              std::to_string(y2 + 1) + " " + std::to_string(c) + " line",
          [=](BITMAP* b) {
            do_line(b, static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2), static_cast<int>(y2), c, plot);
          }};
}

// Lines from far off the screen across it to far off its other side, at
// random (a fixed seed) but for the first.
std::vector<LibraryCase> far_lines() {
  std::vector<LibraryCase> rows{line_case(-2061, 0, 2999, 499, 88)};
  std::mt19937 random(20240611);
  auto between = [&](std::int64_t low, std::int64_t high) {
    return low + static_cast<std::int64_t>(random() % static_cast<std::uint32_t>(high - low + 1));
  };
  while (rows.size() < 9) {
    // Through a point of the screen from an end more than 2048 pixels off
    // it, on to a point as far again or less on the other side.
    const std::int64_t px = between(0, 1023), py = between(0, 767);
    const std::int64_t ex = between(-30000, 30000), ey = between(-30000, 30000);
    if (ex >= -2048 && ex <= 1023 + 2048 && ey >= -2048 && ey <= 767 + 2048) continue;
    const std::int64_t part = between(1, 4);
    rows.push_back(line_case(ex, ey, px + (px - ex) * part / 4, py + (py - ey) * part / 4,
                             static_cast<int>(between(1, 255))));
  }
  return rows;
}

INSTANTIATE_TEST_SUITE_P(FarLines, AsTheLibraryDraws, ::testing::ValuesIn(far_lines()),
                         named_by_input<&LibraryCase::program>);

// The brushes of each mode, of size Size.
template <int Mode, int Size = 25>
void brush(BITMAP* b, int x, int y, int c) {
  if constexpr (Mode == 1) circlefill(b, x, y, Size, c);
  if constexpr (Mode == 2) rectfill(b, x, y, x + Size, y + Size, c);
  if constexpr (Mode == 3) triangle(b, x, y, x, y + Size, x + Size, y, c);
  if constexpr (Mode == 0) arc(b, x, y, 0, itofix(128), Size, c);
}

// Along a line from far above the screen to far below it; then brushes
// larger than the screen along lines of thousands of steps, which are
// worked out row by row, and brushes reaching the screen from millions of
// pixels away.
INSTANTIATE_TEST_SUITE_P(FarBrushes, AsTheLibraryDraws, ::testing::Values(
    LibraryCase{"512 -9000 530 9000 25 0 99 paintline", [](BITMAP* b) { do_line(b, 511, -9001, 529, 8999, 99, brush<0>); }},
    LibraryCase{"512 -9000 530 9000 25 1 99 paintline", [](BITMAP* b) { do_line(b, 511, -9001, 529, 8999, 99, brush<1>); }},
    LibraryCase{"512 -9000 530 9000 25 2 99 paintline", [](BITMAP* b) { do_line(b, 511, -9001, 529, 8999, 99, brush<2>); }},
    LibraryCase{"512 -9000 530 9000 25 3 99 paintline", [](BITMAP* b) { do_line(b, 511, -9001, 529, 8999, 99, brush<3>); }},
    LibraryCase{"-3000 384 3000 400 5000000 2 9 paintline",
                [](BITMAP* b) { do_line(b, -3001, 383, 2999, 399, 9, brush<2, 5000000>); }},
    LibraryCase{"-3000 384 3000 400 -5000 2 9 paintline",
                [](BITMAP* b) { do_line(b, -3001, 383, 2999, 399, 9, brush<2, -5000>); }},
    LibraryCase{"-3000 384 3000 400 4000 3 9 paintline",
                [](BITMAP* b) { do_line(b, -3001, 383, 2999, 399, 9, brush<3, 4000>); }},
    LibraryCase{"-3000 384 3000 400 -4000 3 9 paintline",
                [](BITMAP* b) { do_line(b, -3001, 383, 2999, 399, 9, brush<3, -4000>); }},
    LibraryCase{"-3000 -1000 3000 -900 1500 1 9 paintline",
                [](BITMAP* b) { do_line(b, -3001, -1001, 2999, -901, 9, brush<1, 1500>); }},
    LibraryCase{"-1000 -3000 -700 3000 1500 1 9 paintline",
                [](BITMAP* b) { do_line(b, -1001, -3001, -701, 2999, 9, brush<1, 1500>); }},
    LibraryCase{"-2000 384 3000 400 1500 0 9 paintline",
                [](BITMAP* b) { do_line(b, -2001, 383, 2999, 399, 9, brush<0, 1500>); }},
    LibraryCase{"-4999999 385 -4999999 385 6000000 1 9 paintline",
                [](BITMAP* b) { circlefill(b, -5000000, 384, 6000000, 9); }},
    LibraryCase{"-4999999 385 -4999999 385 6000000 2 9 paintline",
                [](BITMAP* b) { rectfill(b, -5000000, 384, 1000000, 6000384, 9); }}),
    named_by_input<&LibraryCase::program>);

// Arcs past the library's arithmetic: a negative radius turns the arc half
// a turn, and equal angles give the one point at the first end.
INSTANTIATE_TEST_SUITE_P(FarArcs, AsTheLibraryDraws, ::testing::Values(
    LibraryCase{"^513 ^-45955 ^0 ^8388608 ^-46340 ^5 arc", [](BITMAP* b) { arc(b, 512, -45956, 0, 8388608, -46340, 5); }},
    LibraryCase{"^513 ^-99615 ^0 ^8388608 ^-100000 ^5 arc",
                [](BITMAP* b) { arc(b, 512, -99616, 0, 8388608, -100000, 5); }},
    LibraryCase{"^-99999 ^384 ^0 ^0 ^100000 ^32 arc", [](BITMAP* b) { arc(b, -100000, 383, 0, 0, 100000, 32); }}),
    named_by_input<&LibraryCase::program>);

// A negative radius: the library's first test turns away these, whose
// square r + 1 around the centre, inside out, misses the screen.
INSTANTIATE_TEST_SUITE_P(NegativeRadii, AsTheLibraryDraws, ::testing::Values(
    LibraryCase{"512 384 -1025 44 circlefill", [](BITMAP* b) { circlefill(b, 511, 383, -1025, 44); }},
    LibraryCase{"-9000 384 -9500 33 circle", [](BITMAP* b) { circle(b, -9001, 383, -9500, 33); }}),
    named_by_input<&LibraryCase::program>);

// Triangles the library's filler takes whole, out to the most its fixed
// point holds: a side running 8191 pixels across, a flat one 4096, a
// corner at x = 8191.
INSTANTIATE_TEST_SUITE_P(FarTriangles, AsTheLibraryDraws, ::testing::Values(
    LibraryCase{"^-1100 ^384 ^1100 ^0 ^1100 ^768 ^40 triangle",
                [](BITMAP* b) { triangle(b, -1101, 383, 1099, -1, 1099, 767, 40); }},
    LibraryCase{"^-7090 ^384 ^1101 ^0 ^1101 ^768 ^41 triangle",
                [](BITMAP* b) { triangle(b, -7091, 383, 1100, -1, 1100, 767, 41); }},
    LibraryCase{"^-3595 ^1 ^501 ^1 ^501 ^701 ^42 triangle",
                [](BITMAP* b) { triangle(b, -3596, 0, 500, 0, 500, 700, 42); }},
    LibraryCase{"^253 ^701 ^7903 ^699 ^8192 ^737 ^43 triangle",
                [](BITMAP* b) { triangle(b, 252, 700, 7902, 698, 8191, 736, 43); }}),
    named_by_input<&LibraryCase::program>);

// The circles worked out without the library's walk match the library's
// own, pixel for pixel, at every size it can draw.
TEST_F(Drawing, WalkedCirclesAreTheLibrarysCircles) {
  // Drawn into a bitmap of the screen's size: the pictures need no display.
  const korva::BitmapHandle picture(create_bitmap_ex(8, korva::screen_width(), korva::screen_height()));
  BITMAP* s = picture.get();
  std::srand(27);
  for (int i = 0; i < 120; ++i) {
    int r = i < 20 ? i : std::rand() % 3000;
    int x = std::rand() % 3000 - 1000, y = std::rand() % 2400 - 800;
    if (i >= 60) {
      // Negative radii near the screen, where the library keeps to the
      // bitmap: it turns them away, or the four points of its figure (the
      // centre's row and column |r| out) lie on the bitmap.
      r = -1 - std::rand() % 600;
      x = std::rand() % 1300 - 140;
      y = std::rand() % 1000 - 120;
      const bool turned_away = x - r - 1 >= s->w || y - r - 1 >= s->h || x + r + 1 < 0 || y + r + 1 < 0;
      if (!turned_away && (x + r < 0 || x - r >= s->w || y + r < 0 || y - r >= s->h)) continue;
    }
    for (const bool filled : {false, true}) {
      clear_bitmap(s);
      if (filled)
        circlefill(s, x, y, r, 9);
      else
        circle(s, x, y, r, 9);
      const auto library = pixels_of(s);
      clear_bitmap(s);
      if (filled)
        korva::drawing::walked_filled_circle(s, x, y, r, 9);
      else
        korva::drawing::walked_circle_outline(s, x, y, r, 9);
      ASSERT_TRUE(pixels_of(s) == library) << (filled ? "circlefill " : "circle ") << x << " " << y << " " << r;
    }
  }
}

// The size of the brushes drawn by `sized_brush`.
int brush_size = 0;

template <korva::drawing::Brush Kind>
void sized_brush(BITMAP* b, int x, int y, int c) {
  using korva::drawing::Brush;
  if constexpr (Kind == Brush::disc) circlefill(b, x, y, brush_size, c);
  if constexpr (Kind == Brush::square) rectfill(b, x, y, x + brush_size, y + brush_size, c);
  if constexpr (Kind == Brush::triangle) triangle(b, x, y, x, y + brush_size, x + brush_size, y, c);
}

// Worked out row by row, the filled brushes of a line leave what the
// library leaves putting the brush at every point of the line's walk:
// random lines through, beside and off the screen, with brushes of every
// size the library fills truly.
TEST_F(Drawing, BrushesPaintedRowByRowAreTheLibrarys) {
  using korva::drawing::Brush;
  const korva::BitmapHandle picture(create_bitmap_ex(8, korva::screen_width(), korva::screen_height()));
  BITMAP* s = picture.get();
  std::mt19937 random(3905);
  auto between = [&](int low, int high) { return low + static_cast<int>(random() % static_cast<std::uint32_t>(high - low + 1)); };
  const struct {
    Brush kind;
    void (*library)(BITMAP*, int, int, int);
    int least, most;  // sizes
  } kinds[] = {{Brush::disc, sized_brush<Brush::disc>, 0, 2500},
               {Brush::square, sized_brush<Brush::square>, -3000, 3000},
               {Brush::triangle, sized_brush<Brush::triangle>, -4000, 4000}};
  for (int i = 0; i < 60; ++i) {
    const auto& kind = kinds[i % 3];
    brush_size = i < 6 ? i / 3 : between(kind.least, kind.most);
    const int x1 = between(-2500, 3500), y1 = between(-2500, 3300);
    const int x2 = x1 + between(-1500, 1500), y2 = y1 + between(-1500, 1500);
    clear_bitmap(s);
    do_line(s, x1, y1, x2, y2, 7, kind.library);
    const auto library = pixels_of(s);
    clear_bitmap(s);
    korva::drawing::paint_line_by_rows(s, x1, y1, x2, y2, brush_size, kind.kind, 7);
    ASSERT_TRUE(pixels_of(s) == library) << "brush " << static_cast<int>(kind.kind) << " size " << brush_size << " from "
                                         << x1 << "," << y1 << " to " << x2 << "," << y2;
  }
}

void far_disc(BITMAP* b, int x, int y, int c) { korva::drawing::filled_circle(b, x, y, brush_size, c); }

// Discs far larger than the screen, along lines passing at about their
// radius from it, so that the edge of what they paint crosses the screen:
// row by row, the union of the discs one by one.
TEST_F(Drawing, HugeDiscsAlongALineAreTheirUnion) {
  const korva::BitmapHandle picture(create_bitmap_ex(8, korva::screen_width(), korva::screen_height()));
  BITMAP* s = picture.get();
  std::mt19937 random(3906);
  std::uniform_real_distribution<double> unit(0, 1);
  int crossing = 0;
  for (int i = 0; i < 12; ++i) {
    const double r = std::exp(std::log(2000.0) + unit(random) * (std::log(2147483647.0) - std::log(2000.0)));
    const double angle = unit(random) * 2 * M_PI, off = r + 1400 * unit(random) - 700, half = 400 * unit(random);
    const double qx = 1024 * unit(random), qy = 768 * unit(random);
    const double fx = qx + off * std::cos(angle), fy = qy + off * std::sin(angle);
    const double ends[] = {fx - half * std::sin(angle), fy + half * std::cos(angle), fx + half * std::sin(angle),
                           fy - half * std::cos(angle)};
    if (std::any_of(std::begin(ends), std::end(ends), [](double v) { return std::fabs(v) > 2147483000.0; })) continue;
    brush_size = static_cast<int>(r);
    const int x1 = static_cast<int>(ends[0]), y1 = static_cast<int>(ends[1]);
    const int x2 = static_cast<int>(ends[2]), y2 = static_cast<int>(ends[3]);
    clear_bitmap(s);
    do_line(s, x1, y1, x2, y2, 7, far_disc);
    const auto one_by_one = pixels_of(s);
    const auto painted = std::count(one_by_one.begin(), one_by_one.end(), 7);
    crossing += painted > 0 && painted < static_cast<long>(one_by_one.size());
    clear_bitmap(s);
    korva::drawing::paint_line_by_rows(s, x1, y1, x2, y2, brush_size, korva::drawing::Brush::disc, 7);
    ASSERT_TRUE(pixels_of(s) == one_by_one) << "radius " << brush_size << " from " << x1 << "," << y1 << " to " << x2
                                            << "," << y2;
  }
  EXPECT_GE(crossing, 8);
}

// The disc rows lean on this: the library's filled circle covers every
// row up to its radius r, the row d from its centre within 2 pixels either
// way of sqrt(r^2 + 1/4 - (d - 1/2)^2).
TEST(DiscWidths, FollowTheCircle) {
  std::mt19937_64 random(3907);
  for (int i = 0; i < 400; ++i) {
    const std::int64_t r = i < 100 ? i : static_cast<std::int64_t>(random() % (std::uint64_t{1} << (10 + i % 22)));
    const korva::drawing::CircleSteps steps(r);
    for (int k = 0; k < 300; ++k) {
      const std::int64_t d = r < 300 ? std::min<std::int64_t>(k, r)
                             : k < 100 ? k
                             : k < 200 ? r - (k - 100)
                                       : static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(r + 1));
      const long double off = std::max<long double>(0, d - 0.5L);
      const long double circle = std::sqrt(static_cast<long double>(r) * r + 0.25L - off * off);
      const std::int64_t w = steps.half_width(d);
      ASSERT_GE(w, 0) << r << " " << d;
      ASSERT_LE(std::fabs(static_cast<long double>(w) - circle), 2.0L) << r << " " << d;
    }
  }
}

// The arc walked without the library is the library's, pixel for pixel:
// arcs of every radius the library's arithmetic holds, either sign, across
// the screen from centres near and far, between random angles and the
// quadrants' edges.
TEST_F(Drawing, WalkedArcsAreTheLibrarysArcs) {
  const korva::BitmapHandle picture(create_bitmap_ex(8, korva::screen_width(), korva::screen_height()));
  BITMAP* s = picture.get();
  std::mt19937 random(3908);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int i = 0; i < 300; ++i) {
    int r = i % 3 == 0 ? static_cast<int>(random() % 2000) : 1 + static_cast<int>(random() % 46340);
    if (i % 2 == 1) r = -r;
    const double angle = unit(random) * 2 * M_PI, off = std::abs(r) + 1600 * unit(random) - 800;
    const int x = static_cast<int>(512 + off * std::cos(angle)), y = static_cast<int>(384 + off * std::sin(angle));
    auto from = static_cast<fixed>(random() % (1u << 24)), to = static_cast<fixed>(random() % (1u << 24));
    if (i % 7 == 0) to = from;
    if (i % 5 == 0) {
      from = static_cast<fixed>(random() % 4) << 22;
      to = static_cast<fixed>(random() % 4) << 22;
    }
    if (i % 11 == 0) from = -static_cast<fixed>(random() % (1u << 30));
    clear_bitmap(s);
    arc(s, x, y, from, to, r, 9);
    const auto library = pixels_of(s);
    clear_bitmap(s);
    korva::drawing::walked_arc(s, x, y, from, to, r, 9);
    ASSERT_TRUE(pixels_of(s) == library) << "arc " << x << " " << y << " " << from << " " << to << " " << r;
  }
}

// Half circles along lines near their radius from the screen, so that some
// cross it and some hold it inside: only the brushes whose circle can cross
// the screen are drawn, and the picture is the library's.
TEST_F(Drawing, HalfCircleBrushesAreTheLibrarys) {
  const korva::BitmapHandle picture(create_bitmap_ex(8, korva::screen_width(), korva::screen_height()));
  BITMAP* s = picture.get();
  std::mt19937 random(3909);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int i = 0; i < 32; ++i) {
    brush_size = (i % 2 ? -1 : 1) * (1300 + static_cast<int>(random() % 3000));
    // Mostly where the half circle's side faces the screen: below it for a
    // positive size, above for a negative one.
    const double facing = (i % 4 < 3 ? 0.2 + 0.6 * unit(random) : 2 * unit(random)) * M_PI;
    const double angle = brush_size > 0 ? facing : -facing, off = std::abs(brush_size) + 1400 * unit(random) - 700;
    const double cx = 512 + off * std::cos(angle), cy = 384 + off * std::sin(angle), along = unit(random) * 2 * M_PI;
    const int x1 = static_cast<int>(cx), y1 = static_cast<int>(cy);
    // Some lines long enough that their half circles are gathered in a mask.
    const double length = i % 3 == 2 ? 700 : 40;
    const int x2 = static_cast<int>(cx + length * std::cos(along)), y2 = static_cast<int>(cy + length * std::sin(along));
    clear_bitmap(s);
    do_line(s, x1, y1, x2, y2, 7, [](BITMAP* b, int x, int y, int c) { arc(b, x, y, 0, itofix(128), brush_size, c); });
    const auto library = pixels_of(s);
    clear_bitmap(s);
    korva::drawing::paint_line(s, x1, y1, x2, y2, brush_size, korva::drawing::Brush::half_circle, 7);
    ASSERT_TRUE(pixels_of(s) == library) << "size " << brush_size << " from " << x1 << "," << y1 << " to " << x2 << ","
                                         << y2;
  }
}

void far_half_circle(BITMAP* b, int x, int y, int c) {
  korva::drawing::arc_outline(b, x, y, 0, itofix(128), brush_size, c);
}

// Half circles up to the largest radius, either way up, along lines that
// pass at about their radius from the screen, some along the circles and
// some across them, so that what they paint crosses the screen: row by
// row, the union of the half circles drawn one by one.
TEST_F(Drawing, HugeHalfCirclesAlongALineAreTheirUnion) {
  const korva::BitmapHandle picture(create_bitmap_ex(8, korva::screen_width(), korva::screen_height()));
  BITMAP* s = picture.get();
  std::mt19937 random(3910);
  std::uniform_real_distribution<double> unit(0, 1);
  int crossing = 0, cases = 0;
  for (int i = 0; cases < 40; ++i) {
    const double r = std::exp(std::log(2000.0) + unit(random) * (std::log(2147483647.0) - std::log(2000.0)));
    const int sign = i % 2 ? -1 : 1;
    // The side of the screen the half circle's side faces: below it for an
    // upper half, above for a lower one.
    const double facing = (0.1 + 0.8 * unit(random)) * M_PI * sign;
    const double off = r + 1400 * unit(random) - 700, half = 600 * unit(random);
    const double qx = 1024 * unit(random), qy = 768 * unit(random);
    const double fx = qx + off * std::cos(facing), fy = qy + off * std::sin(facing);
    const double along = i % 3 == 0 ? unit(random) * 2 * M_PI : facing + M_PI / 2;
    const double ends[] = {fx - half * std::cos(along), fy - half * std::sin(along), fx + half * std::cos(along),
                           fy + half * std::sin(along)};
    if (std::any_of(std::begin(ends), std::end(ends), [](double v) { return std::fabs(v) > 2147483000.0; })) continue;
    ++cases;
    brush_size = sign * static_cast<int>(r);
    const int x1 = static_cast<int>(ends[0]), y1 = static_cast<int>(ends[1]);
    const int x2 = static_cast<int>(ends[2]), y2 = static_cast<int>(ends[3]);
    clear_bitmap(s);
    do_line(s, x1, y1, x2, y2, 7, far_half_circle);
    const auto one_by_one = pixels_of(s);
    const auto painted = std::count(one_by_one.begin(), one_by_one.end(), 7);
    crossing += painted > 0;
    clear_bitmap(s);
    korva::drawing::paint_half_circles_by_rows(s, x1, y1, x2, y2, brush_size, 7);
    ASSERT_TRUE(pixels_of(s) == one_by_one) << "radius " << brush_size << " from " << x1 << "," << y1 << " to " << x2
                                            << "," << y2;
  }
  EXPECT_GE(crossing, 30);
}

// A far arc keeps to its half of the circle.
TEST_F(Drawing, AFarArcKeepsToItsAngles) {
  for (const bool upper : {true, false}) {
    run(upper ? "cls ^-8500 ^384 ^0 ^8388608 ^9000 ^32 arc" : "cls ^-8500 ^384 ^8388608 ^0 ^9000 ^32 arc");
    int above = 0, below = 0;
    for (int y = 0; y < 768; ++y)
      for (int x = 0; x < 1024; ++x)
        if (pixel(x, y) == 32 && y != 383) ++(y < 383 ? above : below);
    EXPECT_GT(upper ? above : below, 300) << upper;
    EXPECT_EQ(upper ? below : above, 0) << upper;
  }
}

// Cut to the screen, a far triangle fills what lies between its sides.
TEST_F(Drawing, AFarTriangleFillsItsOwnSide) {
  run("^-7800 ^1 ^500 ^700 ^500 ^1 ^40 triangle");
  int right = 0;
  for (int y = 0; y < 768; ++y)
    for (int x = 500; x < 1024; ++x) right += pixel(x, y) == 40;
  EXPECT_EQ(right, 0);
  // Its part on the screen: below y = 0, above the side from (-7801, 0) to
  // (499, 699), left of x = 499.
  const double slope = 699.0 / 8300.0;
  const double area = 500 * (699 - 500 * slope / 2);
  EXPECT_NEAR(count_colour(40), area, area * 0.01);
}

// The library's triangle filler holds x in fixed point, 18 bits of fraction
// in an int: a corner's x and the run of a sloped side from its upper
// corner to its lower must lie in -8192..8191, a flat side's run (shifted
// once more) within 4096 either way. Up to there its fill is true, and the
// word hands it the triangle whole (the FarTriangles rows show the same
// picture); past there its fill goes wrong, and the word cuts the triangle
// itself.
TEST_F(Drawing, TheTriangleFillerIsTrustedUpToItsFixedPoint) {
  struct Corners {
    std::int64_t x1, y1, x2, y2, x3, y3;
  };
  // Pixels more than 1.5 px outside the triangle that are set, or inside
  // that are not.
  const auto strays = [](const std::vector<std::uint8_t>& pixels, const Corners& t) {
    const auto side = [](double ax, double ay, double bx, double by, double px, double py) {
      return ((bx - ax) * (py - ay) - (by - ay) * (px - ax)) / std::hypot(bx - ax, by - ay);
    };
    const double turn = side(t.x1, t.y1, t.x2, t.y2, t.x3, t.y3) > 0 ? 1 : -1;
    int n = 0;
    for (int y = 0; y < korva::screen_height(); ++y)
      for (int x = 0; x < korva::screen_width(); ++x) {
        const double inside = turn * std::min({side(t.x1, t.y1, t.x2, t.y2, x, y), side(t.x2, t.y2, t.x3, t.y3, x, y),
                                               side(t.x3, t.y3, t.x1, t.y1, x, y)});
        const bool set = pixels[static_cast<std::size_t>(y * korva::screen_width() + x)] != 0;
        n += (set && inside < -1.5) || (!set && inside > 1.5);
      }
    return n;
  };
  const korva::BitmapHandle picture(create_bitmap_ex(8, korva::screen_width(), korva::screen_height()));
  const auto by_library = [&](const Corners& t) {
    clear_bitmap(picture.get());
    triangle(picture.get(), static_cast<int>(t.x1), static_cast<int>(t.y1), static_cast<int>(t.x2),
             static_cast<int>(t.y2), static_cast<int>(t.x3), static_cast<int>(t.y3), 9);
    return pixels_of(picture.get());
  };
  const auto by_word = [&](const Corners& t) {
    std::string line = "cls";
    for (const std::int64_t v : {t.x1, t.y1, t.x2, t.y2, t.x3, t.y3}) line += " ^" + std::to_string(v + 1);
    run(line + " ^9 triangle");
    return snapshot();
  };
  const struct {
    const char* bound;
    Corners last_held, past;
  } bounds[] = {
      {"a sloped side running 8191, then 8192", {-7091, 383, 1100, -1, 1100, 767}, {-7092, 383, 1100, -1, 1100, 767}},
      {"a flat side running 4096, then 4097", {-3596, 0, 500, 0, 500, 700}, {-3597, 0, 500, 0, 500, 700}},
      // Just past 8191 an overflowed corner may still come out right.
      {"a corner at x 8191, then 8204", {252, 700, 7902, 698, 8191, 736}, {252, 700, 7902, 698, 8204, 736}},
  };
  for (const auto& b : bounds) {
    EXPECT_EQ(strays(by_library(b.last_held), b.last_held), 0) << b.bound;
    EXPECT_GT(strays(by_library(b.past), b.past), 100) << b.bound;
    EXPECT_EQ(strays(by_word(b.past), b.past), 0) << b.bound;
  }
}

TEST_F(Drawing, PyramidartIsEnvelopeWithFills) {
  run("11 11 61 11 31 51 31 21 4 envelope");
  const int lines = count_colour(4);
  run("cls 11 11 61 11 31 51 31 21 4 pyramidart");
  EXPECT_GT(count_colour(4), lines + 100);
}

TEST_F(Drawing, FoursomeDrawsTheSameFigureInAnyOrder) {
  run("10 10 60 15 20 50 70 60 4 foursome");
  const auto sorted = snapshot();
  EXPECT_GT(count_colour(4), 500);
  for (const char* order : {"70 60 20 50 60 15 10 10 4 foursome", "20 50 10 10 70 60 60 15 4 foursome"}) {
    run(std::string("cls ") + order);
    EXPECT_EQ(snapshot(), sorted) << order;
  }
}

TEST_F(Drawing, WordsLackingAnOperandLeaveTheirStackAndTheScreen) {
  const std::pair<const char*, int> words[] = {
      {"putpixel", 3}, {"line", 5},      {"hline", 4},     {"vline", 4},     {"rect", 5},     {"rectfill", 5},
      {"circle", 4},   {"circlefill", 4}, {"bucket", 3},   {"dotted_rect", 6}, {"broadline", 5}, {"paintline", 7},
      {"trigon", 7},   {"threesome", 7},  {"envelope", 9}, {"pyramidart", 9}, {"foursome", 9}};
  for (const auto& [word, n] : words) {
    std::string line;
    for (int i = 1; i < n; ++i) line += std::to_string(i * 7) + " ";
    run(line + word);
    EXPECT_EQ(korva::main_depth, n - 1) << word;
    EXPECT_EQ(count_colour(0), 1024 * 768) << word;
    pop_all();
  }
  for (const auto& [word, n] : std::initializer_list<std::pair<const char*, int>>{
           {"triangle", 7}, {"arc", 6}, {"paintlinev", 7}}) {
    std::string line;
    for (int i = 1; i < n; ++i) line += "^" + std::to_string(i * 7) + " ";
    run(line + word);
    EXPECT_EQ(korva::var_depth, n - 1) << word;
    EXPECT_EQ(count_colour(0), 1024 * 768) << word;
    korva::var_depth = 0;
  }
}

TEST_F(Drawing, WithoutAScreenTheWordsTakeTheirOperandsAndDrawNothing) {
  run("txt 1 1 15 putpixel 1 1 9 9 3 line ^1 ^1 ^5 ^1 ^1 ^5 ^2 triangle 1 1 5 5 3 2 4 paintline");
  EXPECT_EQ(korva::main_depth, 0);
  EXPECT_EQ(korva::var_depth, 0);
  EXPECT_FALSE(korva::screen_is_set());
}

}  // namespace
