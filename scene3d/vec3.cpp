/*
 * Does the vector arithmetic behind the shapes and transforms. Sums, products and normals are
 * computed from x, y and z alone and come back as new values, while the functions that reverse or
 * normalise write into their argument and return a reference to it, so calls can be chained.
 */
#include "scene3d/vec3.hpp"

#include <cmath>
#include <cstdlib>

#include "scene3d/scene_maths.hpp"
#include "scene3d/transform.hpp"

namespace korva {

Vec3 vec_make() { return {}; }
Vec3 vec_make_xyz(double x, double y, double z) { return {x, y, z, 0, 0}; }
// Unlike plain assignment, this drops the cylindrical fields.
Vec3 vec_copy(const Vec3& v) { return {v.x, v.y, v.z, 0, 0}; }
Vec3 vec_add(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, 0, 0}; }
Vec3 vec_sub(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, 0, 0}; }
Vec3 vec_scale(double s, const Vec3& v) { return {s * v.x, s * v.y, s * v.z, 0, 0}; }

Vec3& vec_reverse(Vec3& v) {
  v.x = -v.x;
  v.y = -v.y;
  v.z = -v.z;
  return v;
}

double vec_length(const Vec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
double vec_len(const Vec3& v) { return vec_length(v); }

Vec3& vec_normalize(Vec3& v) {
  double len = vec_length(v);
  if (len == 0) return v;
  v.x /= len;
  v.y /= len;
  v.z /= len;
  return v;
}

Vec3& vec_standardize(Vec3& v) { return vec_normalize(v); }

// A zero vector stays zero and yields 0, the same answer as for a right angle.
double vec_angle(Vec3& a, Vec3& b) {
  vec_normalize(a);
  vec_normalize(b);
  return scene_dot(a, b);
}

Vec3 vec_cross(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0, 0};
}

// The length is twice the area of the triangle a, b, c, and zero when the points lie on one line.
Vec3 vec_plane_normal(const Vec3& a, const Vec3& b, const Vec3& c) { return vec_cross(vec_sub(b, a), vec_sub(c, a)); }

Vec3 vec_unit_cross(const Vec3& a, const Vec3& b) {
  Vec3 n = vec_cross(a, b);
  return vec_normalize(n);
}

Vec3 vec_unit_normal(const Vec3& a, const Vec3& b, const Vec3& c) {
  Vec3 n = vec_plane_normal(a, b, c);
  return vec_normalize(n);
}

Vec3 vec_transform(const Vec3& v, const Transform& m) {
  return {m.m00 * v.x + m.m01 * v.y + m.m02 * v.z + m.m03, m.m10 * v.x + m.m11 * v.y + m.m12 * v.z + m.m13,
          m.m20 * v.x + m.m21 * v.y + m.m22 * v.z + m.m23, 0, 0};
}

// Each coordinate lies from -s up to s. The draws go z, y, x; another order would give different
// vectors for the same seed.
Vec3 vec_random(double s) {
  Vec3 v;
  v.z = s * (2.0 * drand48() - 1.0);
  v.y = s * (2.0 * drand48() - 1.0);
  v.x = s * (2.0 * drand48() - 1.0);
  return v;
}

Vec3& vec_to_cylindrical(Vec3& v) {
  v.r = std::sqrt(v.x * v.x + v.y * v.y);
  v.theta = std::atan2(v.x, v.y);
  return v;
}

Vec3& vec_from_cylindrical(Vec3& v) {
  v.x = v.r * maths_table_cosine(v.theta);
  v.y = v.r * maths_table_sine(v.theta);
  return v;
}

}  // namespace korva
