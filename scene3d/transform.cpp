/*
 * Builds, combines and inverts the affine matrices that place points in space. The builders start
 * from the identity and fill in only the cells they need. The functions that change a matrix build
 * such a step and multiply it in: on the left through transform_apply_after, so that it acts on
 * the result of the matrix so far, or on the right through transform_apply_before, so that it acts
 * in the matrix's own axes. Both write back only three rows, since the product takes the last row
 * as 0 0 0 1.
 */
#include "scene3d/transform.hpp"

#include "scene3d/scene_maths.hpp"
#include "scene3d/vec3.hpp"

namespace korva {

namespace {
using Cell = double Transform::*;
// Member pointers let loops reach the named cells by index without relying on how the fields lie
// in memory.
constexpr Cell kCells[4][4] = {
    {&Transform::m00, &Transform::m01, &Transform::m02, &Transform::m03},
    {&Transform::m10, &Transform::m11, &Transform::m12, &Transform::m13},
    {&Transform::m20, &Transform::m21, &Transform::m22, &Transform::m23},
    {&Transform::m30, &Transform::m31, &Transform::m32, &Transform::m33},
};

// The first three rows of `from` into `to`; the last row of `to` stays.
void take_top_rows(Transform& to, const Transform& from) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j) to.at(i, j) = from.at(i, j);
}
}  // namespace

// The mask wraps indices instead of failing: 4 reads as 0 and -1 as 3.
double& Transform::at(int row, int column) { return this->*kCells[row & 3][column & 3]; }
double Transform::at(int row, int column) const { return this->*kCells[row & 3][column & 3]; }

Transform transform_make() { return {}; }

// The axes become columns, so the matrix takes (1, 0, 0) to a, (0, 1, 0) to b and (0, 0, 1) to c.
Transform transform_from_axes(const Vec3& a, const Vec3& b, const Vec3& c) {
  Transform m;
  m.m00 = a.x, m.m10 = a.y, m.m20 = a.z;
  m.m01 = b.x, m.m11 = b.y, m.m21 = b.z;
  m.m02 = c.x, m.m12 = c.y, m.m22 = c.z;
  return m;
}

Transform transform_translation(double x, double y, double z) {
  Transform m;
  m.m03 = x, m.m13 = y, m.m23 = z;
  return m;
}

Transform transform_scaling(double sx, double sy, double sz) {
  Transform m;
  m.m00 = sx, m.m11 = sy, m.m22 = sz;
  return m;
}

Transform transform_uniform_scaling(double s) { return transform_scaling(s, s, s); }

// Turns about x, then y, then z; the order matters because turns do not commute. A quarter turn
// takes y to -z for ax, x to -z for ay and x to -y for az. A zero angle skips its step.
Transform transform_rotation(double ax, double ay, double az) {
  Transform result;
  if (ax != 0) {
    double s = maths_table_sine(ax), c = maths_table_cosine(ax);
    Transform f;
    f.m11 = c, f.m12 = s, f.m21 = -s, f.m22 = c;
    transform_apply_after(result, f);
  }
  if (ay != 0) {
    double s = maths_table_sine(ay), c = maths_table_cosine(ay);
    Transform f;
    f.m00 = c, f.m02 = s, f.m20 = -s, f.m22 = c;
    transform_apply_after(result, f);
  }
  if (az != 0) {
    double s = maths_table_sine(az), c = maths_table_cosine(az);
    Transform f;
    f.m00 = c, f.m01 = s, f.m10 = -s, f.m11 = c;
    transform_apply_after(result, f);
  }
  return result;
}

Transform transform_copy(const Transform& m) { return m; }

Transform& transform_reset(Transform& m) {
  m = Transform{};
  return m;
}

Transform transform_multiply(const Transform& a, const Transform& b) {
  Transform p;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 4; ++j) {
      double sum = 0;
      for (int k = 0; k < 3; ++k) sum += a.at(i, k) * b.at(k, j);
      // Stands for the fourth term, with the last cell of b taken as 1. A shift by 5 times a
      // scaling by 2 keeps the shift at 5; the other way round it becomes 10.
      if (j == 3) sum += a.at(i, 3);
      p.at(i, j) = sum;
    }
  }
  return p;
}

Transform transform_inverse(const Transform& m) {
  double c00 = m.m11 * m.m22 - m.m12 * m.m21;
  double c01 = m.m12 * m.m20 - m.m10 * m.m22;
  double c02 = m.m10 * m.m21 - m.m11 * m.m20;
  double det = m.m00 * c00 + m.m01 * c01 + m.m02 * c02;
  double q = det == 0 ? 1.0 : 1.0 / det;
  Transform inv;
  inv.m00 = c00 * q;
  inv.m01 = (m.m02 * m.m21 - m.m01 * m.m22) * q;
  inv.m02 = (m.m01 * m.m12 - m.m02 * m.m11) * q;
  inv.m10 = c01 * q;
  inv.m11 = (m.m00 * m.m22 - m.m02 * m.m20) * q;
  inv.m12 = (m.m02 * m.m10 - m.m00 * m.m12) * q;
  inv.m20 = c02 * q;
  inv.m21 = (m.m01 * m.m20 - m.m00 * m.m21) * q;
  inv.m22 = (m.m00 * m.m11 - m.m01 * m.m10) * q;
  // Needs the finished 3x3 block, as it sends the old shift back through it. Scaling by 2 with a
  // shift of 6 inverts to 0.5 and -3.
  for (int i = 0; i < 3; ++i) inv.at(i, 3) = -(inv.at(i, 0) * m.m03 + inv.at(i, 1) * m.m13 + inv.at(i, 2) * m.m23);
  return inv;
}

// The product is complete before m is written, so n may be m itself.
void transform_apply_after(Transform& m, const Transform& n) { take_top_rows(m, transform_multiply(n, m)); }
void transform_apply_after_consuming(Transform& m, Transform n) { transform_apply_after(m, n); }
void transform_apply_before(Transform& m, Transform n) { take_top_rows(m, transform_multiply(m, n)); }

void transform_shift(Transform& m, double x, double y, double z) {
  transform_apply_after(m, transform_translation(x, y, z));
}
void transform_scale(Transform& m, double s) { transform_apply_after(m, transform_uniform_scaling(s)); }
void transform_scale_xyz(Transform& m, double sx, double sy, double sz) {
  transform_apply_after(m, transform_scaling(sx, sy, sz));
}
void transform_rotate(Transform& m, double ax, double ay, double az) {
  transform_apply_after(m, transform_rotation(ax, ay, az));
}
void transform_rotate_in_place(Transform& m, double ax, double ay, double az) {
  transform_apply_before(m, transform_rotation(ax, ay, az));
}
// Leaves the translation alone, whereas transform_scale multiplies it as well: a shift of 3 scaled
// by 2 stays 3 here and becomes 6 there.
void transform_scale_in_place(Transform& m, double s) { transform_apply_before(m, transform_uniform_scaling(s)); }
void transform_scale_in_place_xyz(Transform& m, double sx, double sy, double sz) {
  transform_apply_before(m, transform_scaling(sx, sy, sz));
}

}  // namespace korva
