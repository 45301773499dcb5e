/*
 * Builds, combines and inverts affine transforms. The factories start from the identity and fill
 * in the cells they need. In-place changes go through one of two products: the plain forms put the
 * new step on the left, so it acts after what the matrix already does, while the Self forms put it
 * on the right, so it acts first. The products compute the top three rows and take the last row to
 * be 0 0 0 1.
 */
#include "scene3d/zuq_turndata.hpp"

#include "scene3d/scene_maths.hpp"
#include "scene3d/zuq_path.hpp"

namespace korva {

namespace {
using Cell = double zuq_turndata::*;
// Maps a row and column to the named field, so loops can index the matrix without relying on the
// struct's memory layout.
constexpr Cell kCells[4][4] = {
    {&zuq_turndata::m00, &zuq_turndata::m01, &zuq_turndata::m02, &zuq_turndata::m03},
    {&zuq_turndata::m10, &zuq_turndata::m11, &zuq_turndata::m12, &zuq_turndata::m13},
    {&zuq_turndata::m20, &zuq_turndata::m21, &zuq_turndata::m22, &zuq_turndata::m23},
    {&zuq_turndata::m30, &zuq_turndata::m31, &zuq_turndata::m32, &zuq_turndata::m33},
};

// The first three rows of `from` into `to`; the last row of `to` stays.
void take_top_rows(zuq_turndata& to, const zuq_turndata& from) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j) to.at(i, j) = from.at(i, j);
}
}  // namespace

// The mask keeps indices within 0 to 3 by wrapping: row 4 reads row 0, and -1 reads row 3.
double& zuq_turndata::at(int row, int column) { return this->*kCells[row & 3][column & 3]; }
double zuq_turndata::at(int row, int column) const { return this->*kCells[row & 3][column & 3]; }

zuq_turndata zuq_turndata_make() { return {}; }

// The vectors become columns, so the result sends the x, y and z axes to a, b and c, with no
// translation.
zuq_turndata zuq_turndata_make__3p(const zuq_path& a, const zuq_path& b, const zuq_path& c) {
  zuq_turndata m;
  m.m00 = a.x, m.m10 = a.y, m.m20 = a.z;
  m.m01 = b.x, m.m11 = b.y, m.m21 = b.z;
  m.m02 = c.x, m.m12 = c.y, m.m22 = c.z;
  return m;
}

zuq_turndata zuq_turndata_shiftTurndata__3f(double x, double y, double z) {
  zuq_turndata m;
  m.m03 = x, m.m13 = y, m.m23 = z;
  return m;
}

zuq_turndata zuq_turndata_scaleTurndata__3f(double sx, double sy, double sz) {
  zuq_turndata m;
  m.m00 = sx, m.m11 = sy, m.m22 = sz;
  return m;
}

zuq_turndata zuq_turndata_scaleTurndata__1f(double s) { return zuq_turndata_scaleTurndata__3f(s, s, s); }

// Each factor is multiplied on the left, so the turn about x acts first, then y, then z. A zero
// angle skips its factor and adds no rounding.
zuq_turndata zuq_turndata_rotateTurndata(double ax, double ay, double az) {
  zuq_turndata result;
  if (ax != 0) {
    double s = zuq_atect_straightup(ax), c = zuq_atect_polis(ax);
    zuq_turndata f;
    f.m11 = c, f.m12 = s, f.m21 = -s, f.m22 = c;
    zuq_turndata_transform__it(result, f);
  }
  if (ay != 0) {
    double s = zuq_atect_straightup(ay), c = zuq_atect_polis(ay);
    zuq_turndata f;
    f.m00 = c, f.m02 = s, f.m20 = -s, f.m22 = c;
    zuq_turndata_transform__it(result, f);
  }
  if (az != 0) {
    double s = zuq_atect_straightup(az), c = zuq_atect_polis(az);
    zuq_turndata f;
    f.m00 = c, f.m01 = s, f.m10 = -s, f.m11 = c;
    zuq_turndata_transform__it(result, f);
  }
  return result;
}

zuq_turndata zuq_turndata_getExtraFuck__it(const zuq_turndata& m) { return m; }

zuq_turndata& zuq_turndata_reset__it(zuq_turndata& m) {
  // The member initialisers make a fresh matrix the identity.
  m = zuq_turndata{};
  return m;
}

// Order matters: a shift by 5 times a scale by 2 has translation 5, the reverse has 10. The result
// is built apart from the inputs, so an input may also be the destination of the caller's copy.
zuq_turndata zuq_turndata_multiply(const zuq_turndata& a, const zuq_turndata& b) {
  zuq_turndata p;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 4; ++j) {
      double sum = 0;
      for (int k = 0; k < 3; ++k) sum += a.at(i, k) * b.at(k, j);
      // Stands for the product with the 1 in b's last row; the zeros there add nothing to the
      // other columns.
      if (j == 3) sum += a.at(i, 3);
      p.at(i, j) = sum;
    }
  }
  return p;
}

zuq_turndata zuq_turndata_inverse__it(const zuq_turndata& m) {
  double c00 = m.m11 * m.m22 - m.m12 * m.m21;
  double c01 = m.m12 * m.m20 - m.m10 * m.m22;
  double c02 = m.m10 * m.m21 - m.m11 * m.m20;
  double det = m.m00 * c00 + m.m01 * c01 + m.m02 * c02;
  // Only a determinant of exactly 0 takes the fallback; a tiny one still gives very large entries.
  double q = det == 0 ? 1.0 : 1.0 / det;
  zuq_turndata inv;
  inv.m00 = c00 * q;
  inv.m01 = (m.m02 * m.m21 - m.m01 * m.m22) * q;
  inv.m02 = (m.m01 * m.m12 - m.m02 * m.m11) * q;
  inv.m10 = c01 * q;
  inv.m11 = (m.m00 * m.m22 - m.m02 * m.m20) * q;
  inv.m12 = (m.m02 * m.m10 - m.m00 * m.m12) * q;
  inv.m20 = c02 * q;
  inv.m21 = (m.m01 * m.m20 - m.m00 * m.m21) * q;
  inv.m22 = (m.m00 * m.m11 - m.m01 * m.m10) * q;
  // Needs the inverted 3x3 block above, so it comes last. Scaling by 2 with a shift of 6 inverts
  // to 0.5 and -(0.5 * 6) = -3.
  for (int i = 0; i < 3; ++i)
    inv.at(i, 3) = -(inv.at(i, 0) * m.m03 + inv.at(i, 1) * m.m13 + inv.at(i, 2) * m.m23);
  return inv;
}

// The product is complete before m is overwritten, so m can be both operand and target.
void zuq_turndata_transform__it(zuq_turndata& m, const zuq_turndata& n) { take_top_rows(m, zuq_turndata_multiply(n, m)); }
void zuq_turndata_transform__it_del2nd(zuq_turndata& m, zuq_turndata n) { zuq_turndata_transform__it(m, n); }
void zuq_turndata_preTransform__it_del2nd(zuq_turndata& m, zuq_turndata n) { take_top_rows(m, zuq_turndata_multiply(m, n)); }

// The offset is added to the translation as it is, unaffected by any scale or rotation already in
// m.
void zuq_turndata_shift__it(zuq_turndata& m, double x, double y, double z) {
  zuq_turndata_transform__it(m, zuq_turndata_shiftTurndata__3f(x, y, z));
}
// Scales the translation as well: an m03 of 3 scaled by 2 becomes 6.
void zuq_turndata_scale__it_1f(zuq_turndata& m, double s) { zuq_turndata_transform__it(m, zuq_turndata_scaleTurndata__1f(s)); }
void zuq_turndata_scale__it_3f(zuq_turndata& m, double sx, double sy, double sz) {
  zuq_turndata_transform__it(m, zuq_turndata_scaleTurndata__3f(sx, sy, sz));
}
// Turns about the origin, so an existing translation is rotated too.
void zuq_turndata_rotate__it(zuq_turndata& m, double ax, double ay, double az) {
  zuq_turndata_transform__it(m, zuq_turndata_rotateTurndata(ax, ay, az));
}
// Turns about the matrix's own origin; the translation column stays as it was.
void zuq_turndata_rotateSelf__it(zuq_turndata& m, double ax, double ay, double az) {
  zuq_turndata_preTransform__it_del2nd(m, zuq_turndata_rotateTurndata(ax, ay, az));
}
// Unlike zuq_turndata_scale__it_1f, this leaves the translation alone: an m03 of 3 stays 3.
void zuq_turndata_scaleSelf__it_1f(zuq_turndata& m, double s) {
  zuq_turndata_preTransform__it_del2nd(m, zuq_turndata_scaleTurndata__1f(s));
}
void zuq_turndata_scaleSelf__it_3f(zuq_turndata& m, double sx, double sy, double sz) {
  zuq_turndata_preTransform__it_del2nd(m, zuq_turndata_scaleTurndata__3f(sx, sy, sz));
}

}  // namespace korva
