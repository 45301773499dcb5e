// The drawing words on a real screen: each case runs a line in graphics
// mode and reads pixels back (0-based; the words count from 1).
#include <allegro.h>

#include <algorithm>
#include <cstdlib>

#include "core/state.hpp"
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

// The circles worked out without the library's walk match the library's
// own, pixel for pixel, at every size it can draw.
TEST_F(Drawing, WalkedCirclesAreTheLibrarysCircles) {
  // Drawn into a bitmap of the screen's size: 240 pictures need no display.
  const korva::BitmapHandle picture(create_bitmap_ex(8, korva::screen_width(), korva::screen_height()));
  BITMAP* s = picture.get();
  std::srand(27);
  for (int i = 0; i < 60; ++i) {
    const int r = i < 20 ? i : std::rand() % 3000;
    const int x = std::rand() % 3000 - 1000, y = std::rand() % 2400 - 800;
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
