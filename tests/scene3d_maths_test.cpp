// Scene maths: fast sine and cosine, clamps, random bits, buffers, vectors
// and 4x4 transforms.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "scene3d/scene_maths.hpp"
#include "scene3d/transform.hpp"
#include "scene3d/vec3.hpp"

namespace korva {
namespace {

// Checks the maths library against numbers that can be worked out by hand, from single values up
// to whole transforms. Scalars, vectors and matrices are compared exactly where the arithmetic is
// exact, and through a tolerance where rounding or the sine table's step comes in. The table flag
// and the position in the random bits are state of the library rather than of a test, so the tests
// that rely on them call maths_reset first. The buffer tests also pass counts larger than the
// buffers, and the matrix tests tell apart the two orders in which transforms can be combined.
constexpr double kPi = 3.14159265358979;

void expect_near(const Vec3& v, double x, double y, double z, double tolerance = 1e-9) {
  EXPECT_NEAR(v.x, x, tolerance);
  EXPECT_NEAR(v.y, y, tolerance);
  EXPECT_NEAR(v.z, z, tolerance);
}

TEST(SceneMaths, FastSineAndCosineComeFromTheTable) {
  maths_reset();
  EXPECT_EQ(maths_table_sine(kPi / 2), 1.0);  // entry 1024
  EXPECT_EQ(maths_table_cosine(kPi), -1.0);   // entry 2048
  EXPECT_EQ(maths_table_sine(0), 0.0);        // entry 0 in double precision
  EXPECT_EQ(maths_tables_built, 1);
  // The step is 2 pi / 4096: no interpolation between entries.
  EXPECT_NEAR(maths_table_sine(1.0), std::sin(1.0), 2 * kPi / 4096);
  // The ease runs from 10 to 20 on half a cosine wave. One table step, about 0.0015 radians,
  // shifts the midpoint by up to 5 * 0.0015 = 0.0077, hence the tolerance of 0.01. At the far end
  // the cosine is flat, so the same step costs only about 6e-6.
  EXPECT_NEAR(maths_cosine_ease(10, 20, 0), 10, 1e-9);
  EXPECT_NEAR(maths_cosine_ease(10, 20, 1), 20, 1e-5);
  EXPECT_NEAR(maths_cosine_ease(10, 20, 0.5), 15, 0.01);
}

TEST(SceneMaths, ClampsAndConversions) {
  EXPECT_EQ(maths_clamp_int(-5, 0, 10), 0);
  EXPECT_EQ(maths_clamp_int(50, 0, 10), 10);
  // NaN compares false with everything, so a clamp must choose a result for it: here the lower
  // bound.
  EXPECT_EQ(maths_clamp(NAN, 1.5, 3), 1.5);
  EXPECT_EQ(maths_clamp(2, 1.5, 3), 2);
  // The range is half open: the lower bound 1 belongs to it, the upper bound 3 does not.
  EXPECT_EQ(maths_in_range(3, 1, 3), 0);
  EXPECT_EQ(maths_in_range(1, 1, 3), 1);
  EXPECT_EQ(maths_max(-1, -2), -1);
  EXPECT_EQ(maths_hypotenuse_int(3, 4), 5);
  // 40000 squared twice is 3200000000, above the 32-bit maximum of 2147483647.
  EXPECT_EQ(maths_hypotenuse_int(40000, 40000), INT32_MIN);  // the sum wraps negative
  EXPECT_DOUBLE_EQ(maths_hypotenuse(3, 4), 5);
  EXPECT_NEAR(maths_radians_to_degrees(maths_degrees_to_radians(90)), 90, 1e-9);
}

TEST(SceneMaths, RandomBitWordsHold24BitsInACycleOf32) {
  // A fixed seed keeps the random words the same from run to run.
  srand48(7);
  maths_reset();
  EXPECT_EQ(maths_quick_random(0), 0);
  EXPECT_EQ(maths_quick_random(-3), 0);
  EXPECT_EQ(maths_quick_random_position, 0);  // not advanced
  std::vector<int> bits;
  // The first loop records one full cycle, which brings the position back to its start, so the
  // second loop must read the same 32 bits again.
  for (int i = 0; i < 32; ++i) bits.push_back(maths_quick_random_bit());
  for (int i = 0; i < 32; ++i) EXPECT_EQ(maths_quick_random_bit(), bits[static_cast<std::size_t>(i)]);
  // A request for n yields bit n - 1 in place or 0, not an n-bit number. Bits 24 to 31 are clear
  // in the stored words, so 25 to 32 give 0.
  for (int n = 25; n <= 32; ++n) EXPECT_EQ(maths_quick_random(n), 0) << n;
  for (int i = 0; i < 64; ++i) {
    std::int32_t v = maths_quick_random(24);
    EXPECT_TRUE(v == 0 || v == (1 << 23));
  }
}

TEST(SceneMaths, BufferWordsStayInsideTheirBuffer) {
  std::vector<std::int32_t> buffer(10, -1);
  maths_fill_buffer(7, buffer, 4);
  EXPECT_EQ(buffer, (std::vector<std::int32_t>{4, 4, 4, 4, 4, 4, 4, -1, -1, -1}));
  maths_fill_buffer(0, buffer, 9);  // nothing, not even word 0
  EXPECT_EQ(buffer[0], 4);
  maths_fill_buffer(1000, buffer, 2);  // cut to the buffer
  EXPECT_EQ(buffer, std::vector<std::int32_t>(10, 2));
  std::vector<std::int32_t> values{-5, 3, 99, 7};
  maths_clamp_buffer(4, values, 0, 10);
  EXPECT_EQ(values, (std::vector<std::int32_t>{0, 3, 10, 7}));
  std::vector<std::int32_t> target(4, 0);
  // Of the two sizes 3 and 2 the smaller decides: words 0 and 1 are copied and the rest of the
  // target keeps its zeros.
  maths_copy_buffer(3, 2, values, target);
  EXPECT_EQ(target, (std::vector<std::int32_t>{0, 3, 0, 0}));
  maths_copy_buffer(-1, 4, values, target);
  maths_copy_buffer(100, 100, values, target);
  EXPECT_EQ(target, values);
}

TEST(SceneVector, ProductsNormalsAndCylindricalForm) {
  Vec3 a = vec_make_xyz(3, 0, 4);
  Vec3 b = vec_make_xyz(0, 2, 0);
  EXPECT_EQ(vec_len(a), 5);
  expect_near(vec_cross(vec_make_xyz(1, 0, 0), vec_make_xyz(0, 1, 0)), 0, 0, 1);
  expect_near(vec_unit_normal(vec_make_xyz(0, 0, 0), vec_make_xyz(2, 0, 0), vec_make_xyz(0, 2, 0)), 0, 0, 1);
  Vec3 zero;
  expect_near(vec_normalize(zero), 0, 0, 0);  // a zero vector stays
  // The result is the cosine of the angle, not the angle: these vectors are perpendicular and give
  // 0, not pi / 2.
  EXPECT_NEAR(vec_angle(a, b), 0, 1e-12);
  EXPECT_NEAR(vec_len(a), 1, 1e-12);  // both changed to unit length
  EXPECT_NEAR(vec_len(b), 1, 1e-12);
  Vec3 s = vec_scale(2, vec_make_xyz(1, 2, 3));
  expect_near(vec_reverse(s), -2, -4, -6);

  Vec3 up = vec_make_xyz(0, 1, 0);
  // theta is measured from +y towards +x, so (0, 1, 0) has angle 0 and (1, 0, 7) has pi / 2.
  vec_to_cylindrical(up);
  EXPECT_EQ(up.r, 1);
  EXPECT_EQ(up.theta, 0);
  Vec3 side = vec_make_xyz(1, 0, 7);
  vec_to_cylindrical(side);
  EXPECT_NEAR(side.theta, kPi / 2, 1e-12);
  vec_from_cylindrical(side);  // the two forms exchange x and y
  expect_near(side, 0, 1, 7, 2e-3);
  EXPECT_EQ(vec_add(a, b).r, 0);
}

TEST(SceneMatrix, RotationOrderAndProducts) {
  Transform none = transform_rotation(0, 0, 0);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_EQ(none.at(i, j), i == j ? 1 : 0);
  // A positive turn about z takes +x to -y, clockwise when seen from +z.
  expect_near(vec_transform(vec_make_xyz(1, 0, 0), transform_rotation(0, 0, kPi / 2)), 0, -1, 0, 1e-6);

  const Vec3 t = vec_make_xyz(1, 2, 3);
  const Vec3 ones = vec_make_xyz(1, 1, 1);
  Transform after = transform_uniform_scaling(2);
  // Scales first, then moves: 1 * 2 + 1 = 3 in x.
  transform_apply_after_consuming(after, transform_translation(t.x, t.y, t.z));
  expect_near(vec_transform(ones, after), 3, 4, 5);
  Transform before = transform_uniform_scaling(2);
  // Moves first, then scales, so the shift is doubled too: (1 + 1) * 2 = 4 in x.
  transform_apply_before(before, transform_translation(t.x, t.y, t.z));
  expect_near(vec_transform(ones, before), 4, 6, 8);

  Transform m = transform_make();
  transform_rotate(m, 0.3, -0.7, 1.1);
  transform_scale_xyz(m, 2, 3, 4);
  transform_shift(m, 5, -6, 7);
  Vec3 p = vec_make_xyz(0.5, -1.5, 2.5);
  // Unequal scales and three angles make this a general matrix, so a plain transpose would not
  // pass as its inverse.
  expect_near(vec_transform(vec_transform(p, m), transform_inverse(m)), p.x, p.y, p.z, 1e-9);
  Transform product = transform_multiply(transform_inverse(m), m);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(product.at(i, j), i == j ? 1 : 0, 1e-9);

  // A singular block gives its adjugate instead of dividing by zero.
  Transform flat = transform_scaling(2, 3, 0);
  Transform adj = transform_inverse(flat);
  // The cofactors of diag(2, 3, 0) are 3 * 0 = 0, 2 * 0 = 0 and 2 * 3 = 6.
  EXPECT_EQ(adj.m00, 0);
  EXPECT_EQ(adj.m22, 6);
  EXPECT_FALSE(std::isnan(adj.m11));
}

}  // namespace
}  // namespace korva
