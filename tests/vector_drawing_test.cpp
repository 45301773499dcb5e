// The geometry of the centred vector drawing: which points a line, an
// outline and a filled shape put, and the angles a line reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "graphics/vector_drawing.hpp"

namespace {

using namespace korva::vector_drawing;
using Points = std::set<std::pair<int, int>>;

const Window kScreen = screen_window(1024, 768);
const Window kEverywhere = {-100000, 100000, -100000, 100000};

struct Drawn {
  Points points;
  std::int32_t angle;
};

Drawn line(Point a, Point b, const Window& w = kScreen) {
  Drawn d;
  d.angle = draw_line(a, b, w, [&](int x, int y) { d.points.insert({x, y}); });
  return d;
}

TEST(VectorLine, StraightLinesPutEveryPointAndReportZero) {
  Points horizontal;
  for (int x = 0; x <= 10; ++x) horizontal.insert({x, 0});
  EXPECT_EQ(line({0, 0}, {10, 0}).points, horizontal);
  EXPECT_EQ(line({10, 0}, {0, 0}).angle, 0);
  EXPECT_EQ(line({3, 5}, {3, -2}).points, (Points{{3, -2}, {3, -1}, {3, 0}, {3, 1}, {3, 2}, {3, 3}, {3, 4}, {3, 5}}));
  EXPECT_EQ(line({3, 5}, {3, -2}).angle, 0);
  EXPECT_EQ(line({7, 7}, {7, 7}).points, (Points{{7, 7}}));
}

TEST(VectorLine, SlantedLinesReportTheirDirection) {
  const std::pair<std::array<Point, 2>, std::int32_t> cases[] = {
      {{{{-10, -10}, {10, 10}}}, 449}, {{{{10, 10}, {-10, -10}}}, 450}, {{{{10, -10}, {-10, 10}}}, 1349},
      {{{{0, 0}, {10, 1}}}, 113},      {{{{0, 0}, {1, -10}}}, 1013}};
  for (const auto& [ends, angle] : cases) EXPECT_EQ(line(ends[0], ends[1]).angle, angle) << ends[0].x << "," << ends[0].y;
}

TEST(VectorLine, SlantedLineSpreadsFromItsMidpoint) {
  // Midpoint (2, 1); half length trunc(sqrt(20)) / 2 + 1 = 3 steps each way,
  // each step's offsets truncated.
  EXPECT_EQ(line({0, 0}, {4, 2}).points, (Points{{2, 1}, {3, 1}, {1, 1}, {4, 2}, {0, 0}}));
  Points diagonal;
  for (int d = -10; d <= 10; ++d) diagonal.insert({d, d});
  EXPECT_EQ(line({-10, -10}, {10, 10}).points, diagonal);
  // The midpoint is truncated toward zero, and short steps fall short of
  // the far end.
  EXPECT_EQ(line({0, 0}, {-3, -1}).points, (Points{{-1, 0}, {0, 0}, {-2, 0}}));
}

TEST(VectorLine, OnlyTheWindowIsWalkedAndNothingInItIsLost) {
  const std::pair<Point, Point> long_lines[] = {
      {{-2000000000, -5}, {2000000000, 7}}, {{-90000, -40000}, {90000, 40010}}, {{5, -2000000000}, {5, 2000000000}},
      {{-3000, 1}, {3000, 1}}};
  for (const auto& [a, b] : long_lines) {
    Points seen;
    draw_line(a, b, kEverywhere, [&](int x, int y) {
      if (x >= kScreen.left && x <= kScreen.right && y >= kScreen.bottom && y <= kScreen.top) seen.insert({x, y});
    });
    EXPECT_EQ(line(a, b).points, seen) << a.x << "," << a.y;
    EXPECT_FALSE(seen.empty());
  }
}

TEST(VectorCorners, OrderedByDirectionFromTheirMean) {
  const std::array<Point, 4> square = {{{10, 10}, {-10, -10}, {10, -10}, {-10, 10}}};
  std::array<Point, 4> shuffled = square;
  Points first;
  open_rectangle(square, kScreen, [&](int x, int y) { first.insert({x, y}); });
  std::sort(shuffled.begin(), shuffled.end(), [](Point a, Point b) { return std::pair{a.x, a.y} < std::pair{b.x, b.y}; });
  do {
    Points again;
    open_rectangle(shuffled, kScreen, [&](int x, int y) { again.insert({x, y}); });
    EXPECT_EQ(again, first);
  } while (std::next_permutation(shuffled.begin(), shuffled.end(),
                                 [](Point a, Point b) { return std::pair{a.x, a.y} < std::pair{b.x, b.y}; }));
  const auto s = corners_in_order(square);
  // atan2(mean - x, mean - y): (-10, 10) has the largest key, (10, 10) the smallest.
  EXPECT_EQ(std::pair(s[0].x, s[0].y), std::pair(-10, 10));
  EXPECT_EQ(std::pair(s[1].x, s[1].y), std::pair(-10, -10));
  EXPECT_EQ(std::pair(s[3].x, s[3].y), std::pair(10, 10));
  // Equal directions: the later corner comes first.
  const auto tie = corners_in_order({{{0, 4}, {0, 8}, {0, -4}, {0, -8}}});
  EXPECT_EQ(tie[0].y, 8);
  EXPECT_EQ(tie[1].y, 4);
  EXPECT_EQ(tie[2].y, -8);
  EXPECT_EQ(tie[3].y, -4);
}

TEST(VectorShapes, SolidParallelogramFillsBetweenItsSides) {
  // Corners in drawing order: the sides e-f and g-h run the same way, and
  // the lines between them spread one step beyond each end.
  Points filled, expected;
  solid_parallelogram({-5, 10}, {-5, 0}, {5, 0}, {5, 10}, kScreen, [&](int x, int y) { filled.insert({x, y}); });
  for (int x = -5; x <= 5; ++x)
    for (int y = -1; y <= 11; ++y) expected.insert({x, y});
  EXPECT_EQ(filled, expected);
}

TEST(VectorShapes, CubeDivisorsAndShades) {
  EXPECT_EQ(cube_divisors(33), (std::array<std::int32_t, 2>{2, 6}));
  EXPECT_EQ(cube_divisors(100)[0], 0);
  EXPECT_EQ(cube_divisors(224)[1], 0);
  for (int r : {0, 7, 15, 16, 12345}) {
    EXPECT_EQ(cube_shade(2, r), 144 + r % 16);
    EXPECT_EQ(cube_shade(9, r), 186 + r % 4);
  }
  const auto c = cube_corners(10, 20, 2);
  EXPECT_EQ(std::pair(c[0].x, c[0].y), std::pair(10 + 159, 20 + 160));
  EXPECT_EQ(std::pair(c[2].x, c[2].y), std::pair(10 - 160, 20 - 160));
}

}  // namespace
