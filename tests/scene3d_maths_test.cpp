// Scene maths: fast sine and cosine, clamps, random bits, buffers, vectors
// and 4x4 transforms.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "scene3d/scene_maths.hpp"
#include "scene3d/zuq_path.hpp"
#include "scene3d/zuq_turndata.hpp"

namespace korva {
namespace {

constexpr double kPi = 3.14159265358979;

void expect_near(const zuq_path& v, double x, double y, double z, double tolerance = 1e-9) {
  EXPECT_NEAR(v.x, x, tolerance);
  EXPECT_NEAR(v.y, y, tolerance);
  EXPECT_NEAR(v.z, z, tolerance);
}

TEST(SceneMaths, FastSineAndCosineComeFromTheTable) {
  zuq_atect_initvars();
  EXPECT_EQ(zuq_atect_straightup(kPi / 2), 1.0);  // entry 1024
  EXPECT_EQ(zuq_atect_polis(kPi), -1.0);          // entry 2048
  EXPECT_EQ(zuq_atect_straightup(0), 0.0);        // entry 0 in double precision
  EXPECT_EQ(zuq_atect_alreadyCalled, 1);
  // The step is 2 pi / 4096: no interpolation between entries.
  EXPECT_NEAR(zuq_atect_straightup(1.0), std::sin(1.0), 2 * kPi / 4096);
  EXPECT_NEAR(zuq_atect_interpolate(10, 20, 0), 10, 1e-9);
  EXPECT_NEAR(zuq_atect_interpolate(10, 20, 1), 20, 1e-5);
  EXPECT_NEAR(zuq_atect_interpolate(10, 20, 0.5), 15, 0.01);
}

TEST(SceneMaths, ClampsAndConversions) {
  EXPECT_EQ(zuq_atect_thisRange__3i(-5, 0, 10), 0);
  EXPECT_EQ(zuq_atect_thisRange__3i(50, 0, 10), 10);
  EXPECT_EQ(zuq_atect_thisRange__3f(NAN, 1.5, 3), 1.5);
  EXPECT_EQ(zuq_atect_thisRange__3f(2, 1.5, 3), 2);
  EXPECT_EQ(zuq_atect_inrange(3, 1, 3), 0);
  EXPECT_EQ(zuq_atect_inrange(1, 1, 3), 1);
  EXPECT_EQ(zuq_atect_max__2i(-1, -2), -1);
  EXPECT_EQ(zuq_atect_squaretriangle__2i(3, 4), 5);
  EXPECT_EQ(zuq_atect_squaretriangle__2i(40000, 40000), INT32_MIN);  // the sum wraps negative
  EXPECT_DOUBLE_EQ(zuq_atect_squaretriangle__2f(3, 4), 5);
  EXPECT_NEAR(zuq_atect_radiansToDegrees(zuq_atect_degreesToRadians(90)), 90, 1e-9);
}

TEST(SceneMaths, RandomBitWordsHold24BitsInACycleOf32) {
  srand48(7);
  zuq_atect_initvars();
  EXPECT_EQ(zuq_atect_fastRffg(0), 0);
  EXPECT_EQ(zuq_atect_fastRffg(-3), 0);
  EXPECT_EQ(zuq_atect_fastRffgPointer, 0);  // not advanced
  std::vector<int> bits;
  for (int i = 0; i < 32; ++i) bits.push_back(zuq_atect_fastRffgBit());
  for (int i = 0; i < 32; ++i) EXPECT_EQ(zuq_atect_fastRffgBit(), bits[static_cast<std::size_t>(i)]);
  for (int n = 25; n <= 32; ++n) EXPECT_EQ(zuq_atect_fastRffg(n), 0) << n;
  for (int i = 0; i < 64; ++i) {
    std::int32_t v = zuq_atect_fastRffg(24);
    EXPECT_TRUE(v == 0 || v == (1 << 23));
  }
}

TEST(SceneMaths, BufferWordsStayInsideTheirBuffer) {
  std::vector<std::int32_t> buffer(10, -1);
  zuq_atect_clearBuffer(7, buffer, 4);
  EXPECT_EQ(buffer, (std::vector<std::int32_t>{4, 4, 4, 4, 4, 4, 4, -1, -1, -1}));
  zuq_atect_clearBuffer(0, buffer, 9);  // nothing, not even word 0
  EXPECT_EQ(buffer[0], 4);
  zuq_atect_clearBuffer(1000, buffer, 2);  // cut to the buffer
  EXPECT_EQ(buffer, std::vector<std::int32_t>(10, 2));
  std::vector<std::int32_t> values{-5, 3, 99, 7};
  zuq_atect_thisRangeBuffer(4, values, 0, 10);
  EXPECT_EQ(values, (std::vector<std::int32_t>{0, 3, 10, 7}));
  std::vector<std::int32_t> target(4, 0);
  zuq_atect_copyBuffer(3, 2, values, target);
  EXPECT_EQ(target, (std::vector<std::int32_t>{0, 3, 0, 0}));
  zuq_atect_copyBuffer(-1, 4, values, target);
  zuq_atect_copyBuffer(100, 100, values, target);
  EXPECT_EQ(target, values);
}

TEST(SceneVector, ProductsNormalsAndCylindricalForm) {
  zuq_path a = zuq_path_make__3f(3, 0, 4);
  zuq_path b = zuq_path_make__3f(0, 2, 0);
  EXPECT_EQ(zuq_path_len(a), 5);
  expect_near(zuq_path_vectorProduct__2p(zuq_path_make__3f(1, 0, 0), zuq_path_make__3f(0, 1, 0)), 0, 0, 1);
  expect_near(zuq_path_getClits__3p(zuq_path_make__3f(0, 0, 0), zuq_path_make__3f(2, 0, 0), zuq_path_make__3f(0, 2, 0)),
              0, 0, 1);
  zuq_path zero;
  expect_near(zuq_path_erect__it(zero), 0, 0, 0);  // a zero vector stays
  EXPECT_NEAR(zuq_path_angle(a, b), 0, 1e-12);
  EXPECT_NEAR(zuq_path_len(a), 1, 1e-12);  // both changed to unit length
  EXPECT_NEAR(zuq_path_len(b), 1, 1e-12);
  zuq_path s = zuq_path_scale(2, zuq_path_make__3f(1, 2, 3));
  expect_near(zuq_path_reverse__it(s), -2, -4, -6);

  zuq_path up = zuq_path_make__3f(0, 1, 0);
  zuq_path_buildCylindric__it(up);
  EXPECT_EQ(up.r, 1);
  EXPECT_EQ(up.theta, 0);
  zuq_path side = zuq_path_make__3f(1, 0, 7);
  zuq_path_buildCylindric__it(side);
  EXPECT_NEAR(side.theta, kPi / 2, 1e-12);
  zuq_path_buildCartesian__it(side);  // the two forms exchange x and y
  expect_near(side, 0, 1, 7, 2e-3);
  EXPECT_EQ(zuq_path_add(a, b).r, 0);
}

TEST(SceneMatrix, RotationOrderAndProducts) {
  zuq_turndata none = zuq_turndata_rotateTurndata(0, 0, 0);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_EQ(none.at(i, j), i == j ? 1 : 0);
  expect_near(zuq_path_transform__it(zuq_path_make__3f(1, 0, 0), zuq_turndata_rotateTurndata(0, 0, kPi / 2)), 0, -1, 0,
              1e-6);

  const zuq_path t = zuq_path_make__3f(1, 2, 3);
  const zuq_path ones = zuq_path_make__3f(1, 1, 1);
  zuq_turndata after = zuq_turndata_scaleTurndata__1f(2);
  zuq_turndata_transform__it_del2nd(after, zuq_turndata_shiftTurndata__3f(t.x, t.y, t.z));
  expect_near(zuq_path_transform__it(ones, after), 3, 4, 5);
  zuq_turndata before = zuq_turndata_scaleTurndata__1f(2);
  zuq_turndata_preTransform__it_del2nd(before, zuq_turndata_shiftTurndata__3f(t.x, t.y, t.z));
  expect_near(zuq_path_transform__it(ones, before), 4, 6, 8);

  zuq_turndata m = zuq_turndata_make();
  zuq_turndata_rotate__it(m, 0.3, -0.7, 1.1);
  zuq_turndata_scale__it_3f(m, 2, 3, 4);
  zuq_turndata_shift__it(m, 5, -6, 7);
  zuq_path p = zuq_path_make__3f(0.5, -1.5, 2.5);
  expect_near(zuq_path_transform__it(zuq_path_transform__it(p, m), zuq_turndata_inverse__it(m)), p.x, p.y, p.z, 1e-9);
  zuq_turndata product = zuq_turndata_multiply(zuq_turndata_inverse__it(m), m);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(product.at(i, j), i == j ? 1 : 0, 1e-9);

  // A singular block gives its adjugate instead of dividing by zero.
  zuq_turndata flat = zuq_turndata_scaleTurndata__3f(2, 3, 0);
  zuq_turndata adj = zuq_turndata_inverse__it(flat);
  EXPECT_EQ(adj.m00, 0);
  EXPECT_EQ(adj.m22, 6);
  EXPECT_FALSE(std::isnan(adj.m11));
}

}  // namespace
}  // namespace korva
