#pragma once
// The 4x4 affine transform of the scene library, row major; the translation
// lies in m03, m13, m23 and the last row is 0 0 0 1. M·N applies N first.
// Operations that take a `Transform&` change that matrix; the others return
// a new matrix.
namespace korva {

struct Vec3;

struct Transform {
  double m00 = 1, m01 = 0, m02 = 0, m03 = 0;
  double m10 = 0, m11 = 1, m12 = 0, m13 = 0;
  double m20 = 0, m21 = 0, m22 = 1, m23 = 0;
  double m30 = 0, m31 = 0, m32 = 0, m33 = 1;

  double& at(int row, int column);
  double at(int row, int column) const;
};

Transform transform_make();
Transform transform_from_axes(const Vec3& a, const Vec3& b, const Vec3& c);
Transform transform_translation(double x, double y, double z);
Transform transform_scaling(double sx, double sy, double sz);
Transform transform_uniform_scaling(double s);
Transform transform_rotation(double ax, double ay, double az);
Transform transform_copy(const Transform& m);
Transform& transform_reset(Transform& m);
Transform transform_multiply(const Transform& a, const Transform& b);
// A singular block inverts to its adjugate rather than failing.
Transform transform_inverse(const Transform& m);
void transform_apply_after(Transform& m, const Transform& n);     // m = n·m
void transform_apply_after_consuming(Transform& m, Transform n);  // m = n·m
void transform_apply_before(Transform& m, Transform n);           // m = m·n
void transform_shift(Transform& m, double x, double y, double z);
void transform_scale(Transform& m, double s);
void transform_scale_xyz(Transform& m, double sx, double sy, double sz);
void transform_rotate(Transform& m, double ax, double ay, double az);
void transform_rotate_in_place(Transform& m, double ax, double ay, double az);
void transform_scale_in_place(Transform& m, double s);
void transform_scale_in_place_xyz(Transform& m, double sx, double sy, double sz);

}  // namespace korva
