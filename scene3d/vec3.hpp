#pragma once
// The 3-D vector of the scene library, with its cylindrical form. Operations
// that produce a vector return a new value (its `r` and `theta` 0); those
// that take a `Vec3&` change the vector given.
namespace korva {

struct Transform;

struct Vec3 {
  double x = 0, y = 0, z = 0;
  double r = 0;      // distance from the z axis (vec_to_cylindrical)
  double theta = 0;  // angle of the cylindrical form (vec_to_cylindrical)
};

Vec3 vec_make();
Vec3 vec_make_xyz(double x, double y, double z);
Vec3 vec_copy(const Vec3& v);
Vec3 vec_add(const Vec3& a, const Vec3& b);
Vec3 vec_sub(const Vec3& a, const Vec3& b);
Vec3 vec_scale(double s, const Vec3& v);
Vec3& vec_reverse(Vec3& v);
double vec_length(const Vec3& v);
double vec_len(const Vec3& v);
// Scale to length 1; a zero vector stays as it is.
Vec3& vec_normalize(Vec3& v);
Vec3& vec_standardize(Vec3& v);
// Normalises both in place and answers the cosine of their angle.
double vec_angle(Vec3& a, Vec3& b);
Vec3 vec_cross(const Vec3& a, const Vec3& b);
Vec3 vec_plane_normal(const Vec3& a, const Vec3& b, const Vec3& c);
Vec3 vec_unit_cross(const Vec3& a, const Vec3& b);
Vec3 vec_unit_normal(const Vec3& a, const Vec3& b, const Vec3& c);
// v as a point through m, translation included.
Vec3 vec_transform(const Vec3& v, const Transform& m);
Vec3 vec_random(double s);
Vec3& vec_to_cylindrical(Vec3& v);
Vec3& vec_from_cylindrical(Vec3& v);

// Dot product, used across the library.
inline double scene_dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

}  // namespace korva
