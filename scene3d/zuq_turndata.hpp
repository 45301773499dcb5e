#pragma once
// The 4x4 affine transform of the scene library, row major; the translation
// lies in m03, m13, m23 and the last row is 0 0 0 1. M·N applies N first.
// Operations named `__it` change the matrix given; the others return a new
// matrix.
namespace korva {

struct zuq_path;

struct zuq_turndata {
  double m00 = 1, m01 = 0, m02 = 0, m03 = 0;
  double m10 = 0, m11 = 1, m12 = 0, m13 = 0;
  double m20 = 0, m21 = 0, m22 = 1, m23 = 0;
  double m30 = 0, m31 = 0, m32 = 0, m33 = 1;

  double& at(int row, int column);
  double at(int row, int column) const;
};

zuq_turndata zuq_turndata_make();
zuq_turndata zuq_turndata_make__3p(const zuq_path& a, const zuq_path& b, const zuq_path& c);
zuq_turndata zuq_turndata_shiftTurndata__3f(double x, double y, double z);
zuq_turndata zuq_turndata_scaleTurndata__3f(double sx, double sy, double sz);
zuq_turndata zuq_turndata_scaleTurndata__1f(double s);
zuq_turndata zuq_turndata_rotateTurndata(double ax, double ay, double az);
zuq_turndata zuq_turndata_getExtraFuck__it(const zuq_turndata& m);
zuq_turndata& zuq_turndata_reset__it(zuq_turndata& m);
zuq_turndata zuq_turndata_multiply(const zuq_turndata& a, const zuq_turndata& b);
// A singular block inverts to its adjugate rather than failing.
zuq_turndata zuq_turndata_inverse__it(const zuq_turndata& m);
void zuq_turndata_transform__it(zuq_turndata& m, const zuq_turndata& n);          // m = n·m
void zuq_turndata_transform__it_del2nd(zuq_turndata& m, zuq_turndata n);          // m = n·m
void zuq_turndata_preTransform__it_del2nd(zuq_turndata& m, zuq_turndata n);       // m = m·n
void zuq_turndata_shift__it(zuq_turndata& m, double x, double y, double z);
void zuq_turndata_scale__it_1f(zuq_turndata& m, double s);
void zuq_turndata_scale__it_3f(zuq_turndata& m, double sx, double sy, double sz);
void zuq_turndata_rotate__it(zuq_turndata& m, double ax, double ay, double az);
void zuq_turndata_rotateSelf__it(zuq_turndata& m, double ax, double ay, double az);
void zuq_turndata_scaleSelf__it_1f(zuq_turndata& m, double s);
void zuq_turndata_scaleSelf__it_3f(zuq_turndata& m, double sx, double sy, double sz);

}  // namespace korva
