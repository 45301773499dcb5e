// The geometry of the centred vector drawing: which points a line, an
// outline and a filled shape put, and the angles a line reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "graphics/vector_drawing.hpp"
#include "graphics/vector_line.hpp"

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

// The pixels of the screen a shape puts, a bit each: the shapes compared
// here put up to the whole screen, many times over.
class ScreenPixels {
 public:
  ScreenPixels() : bits_(static_cast<std::size_t>(width() * height())) {}
  void put(int x, int y) {
    ASSERT_TRUE(x >= kScreen.left && x <= kScreen.right && y >= kScreen.bottom && y <= kScreen.top) << x << "," << y;
    bits_[static_cast<std::size_t>((y - kScreen.bottom) * width() + (x - kScreen.left))] = true;
  }
  Plot plot() {
    return [this](int x, int y) { put(x, y); };
  }
  bool empty() const { return std::find(bits_.begin(), bits_.end(), true) == bits_.end(); }
  // How the two differ: nothing when they are the same.
  std::string unlike(const ScreenPixels& other) const {
    std::int64_t count = 0, first = -1;
    for (std::size_t i = 0; i < bits_.size(); ++i)
      if (bits_[i] != other.bits_[i] && count++ == 0) first = static_cast<std::int64_t>(i);
    if (count == 0) return "";
    return std::to_string(count) + " pixels differ, the first at " + std::to_string(kScreen.left + first % width()) +
           "," + std::to_string(kScreen.bottom + first / width()) + (bits_[first] ? ", put only here" : ", put only there");
  }

 private:
  static std::int64_t width() { return kScreen.right - kScreen.left + 1; }
  static std::int64_t height() { return kScreen.top - kScreen.bottom + 1; }
  std::vector<bool> bits_;
};

// Every line of a filled shape drawn, one after another.
ScreenPixels every_line(Point e, Point f, Point g, Point h) {
  ScreenPixels pixels;
  const Plot plot = pixels.plot();
  const Point m = midpoint(e, f), n = midpoint(g, h);
  const double u = half_turn_direction(static_cast<double>(f.y) - m.y, static_cast<double>(f.x) - m.x);
  const double w = half_turn_direction(static_cast<double>(g.y) - n.y, static_cast<double>(g.x) - n.x);
  draw_line(m, n, kScreen, plot);
  for (std::int64_t k = 1; k <= std::min(half_steps(e, f), half_steps(g, h)); ++k)
    for (const int sign : {1, -1})
      draw_line(step_from(m, std::cos(u), std::sin(u), k, sign), step_from(n, std::cos(w), std::sin(w), k, sign), kScreen,
                plot);
  return pixels;
}

// The shape filled in one go.
ScreenPixels filled_at_once(const std::array<Point, 4>& s) {
  ScreenPixels pixels;
  solid_parallelogram(s[0], s[1], s[2], s[3], kScreen, pixels.plot());
  return pixels;
}

// A filled shape puts on the screen just what its lines put, drawn one by
// one: random shapes of each kind that lets it put many lines at once
// (true parallelograms, whose lines are copies of one another; slivers
// along an axis; wide flat shapes whose lines cross the screen; long thin
// ones, most of whose lines put nothing new), shapes near the screen, and
// shapes near the ends of the int range whose sums wrap.
TEST(VectorShapes, SolidParallelogramPutsWhatItsLinesPut) {
  std::mt19937_64 random(4501);
  const auto between = [&](std::int64_t lo, std::int64_t hi) {
    return lo + static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(hi - lo + 1));
  };
  const auto wrapped = [](std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); };
  const std::function<std::array<Point, 4>()> kinds[] = {
      [&] {  // a parallelogram, its sides often level or upright
        const std::int64_t ex = between(-800, 800), ey = between(-800, 800);
        const std::int64_t vx = between(-800, 800), wy = between(-800, 800);
        const std::int64_t vy = between(0, 2) ? between(-800, 800) : 0, wx = between(0, 2) ? between(-800, 800) : 0;
        return std::array<Point, 4>{{{int(ex), int(ey)}, {int(ex + vx), int(ey + vy)}, {int(ex + vx + wx), int(ey + vy + wy)},
                                     {int(ex + wx), int(ey + wy)}}};
      },
      [&] {  // an upright sliver
        const std::int64_t x = between(-400, 600);
        std::array<Point, 4> c{};
        for (Point& p : c) p = {int(x + between(-3, 3)), int(between(-1200, 1200))};
        return c;
      },
      [&] {  // a level sliver
        const std::int64_t y = between(-400, 350);
        std::array<Point, 4> c{};
        for (Point& p : c) p = {int(between(-1200, 1200)), int(y + between(-3, 3))};
        return c;
      },
      [&] {  // wide and flat
        std::array<Point, 4> c{};
        for (Point& p : c) p = {int(between(-1800, 1800)), int(between(-500, 450))};
        return c;
      },
      [&] {  // anywhere near the screen
        std::array<Point, 4> c{};
        for (Point& p : c) p = {int(between(-800, 800)), int(between(-800, 800))};
        return c;
      },
      [&] {  // long and flat across the screen: many of its lines put nothing new
        const std::int64_t y = between(-420, 360);
        std::array<Point, 4> c{};
        for (Point& p : c) p = {int(between(-5000, 5000)), int(y + between(-4, 4))};
        return c;
      },
      [&] {  // long and upright across the screen
        const std::int64_t x = between(-370, 670);
        std::array<Point, 4> c{};
        for (Point& p : c) p = {int(x + between(-4, 4)), int(between(-5000, 5000))};
        return c;
      },
      [&] {  // near the ends of the range: the midpoints' sums wrap
        const std::int64_t size = between(1, 300);
        const auto place = [&] {
          return between(0, 1) ? INT32_MAX - size - between(0, 300) : INT32_MIN + size + between(0, 300);
        };
        const std::int64_t cx = place(), cy = between(0, 2) ? place() : between(-300, 300);
        std::array<Point, 4> c{};
        for (Point& p : c) p = {wrapped(cx + between(-size, size)), wrapped(cy + between(-size, size))};
        return c;
      }};
  int drawn = 0;
  for (int i = 0; i < 40; ++i) {
    const std::array<Point, 4> s = corners_in_order(kinds[i % std::size(kinds)]());
    if (std::min(half_steps(s[0], s[1]), half_steps(s[2], s[3])) > 6000) continue;
    const ScreenPixels put = filled_at_once(s);
    ASSERT_EQ(put.unlike(every_line(s[0], s[1], s[2], s[3])), "") << "kind " << i % std::size(kinds) << ": " << s[0].x << "," << s[0].y << " " << s[1].x
                                << "," << s[1].y << " " << s[2].x << "," << s[2].y << " " << s[3].x << "," << s[3].y;
    drawn += !put.empty();
  }
  EXPECT_GE(drawn, 25);
}

// Shapes far wider than the screen whose lines it takes together: lines
// level across it, copies of one slanted line, long flat lines most of
// which put nothing new, and flat lines across it each on one row.
TEST(VectorShapes, WideShapesPutWhatTheirLinesPut) {
  const std::pair<const char*, std::array<Point, 4>> shapes[] = {
      {"level lines", {{{-7000, -300}, {-7000, 300}, {7000, 300}, {7000, -300}}}},
      {"copies of a line", {{{-5000, -200}, {-4000, 400}, {6000, 400}, {5000, -200}}}},
      {"nothing new", {{{-10000, 2}, {-1, 0}, {10000, 3}, {470, -2}}}},
      {"flat on a row", {{{-12000, 1}, {-1, 0}, {12000, 2}, {470, -1}}}},
  };
  for (const auto& [name, corners] : shapes) {
    const auto s = corners_in_order(corners);
    const ScreenPixels put = filled_at_once(s);
    EXPECT_EQ(put.unlike(every_line(s[0], s[1], s[2], s[3])), "") << name;
    EXPECT_FALSE(put.empty()) << name;
  }
}

// A shape reaching far past the screen puts each pixel there once, the
// lower part of the screen for the one with corners at 10^5.
TEST(VectorShapes, AFarShapePutsItsPartOfTheScreenOnce) {
  const auto s = corners_in_order({{{-100000, 0}, {100000, 1}, {0, -100000}, {1, 100000}}});
  std::int64_t puts = 0;
  Points filled;
  solid_parallelogram(s[0], s[1], s[2], s[3], kScreen, [&](int x, int y) {
    ++puts;
    filled.insert({x, y});
  });
  EXPECT_EQ(filled.size(), 394455u);
  EXPECT_EQ(puts, 394455);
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
