// Tubes, spirals, torus knots and surfaces of revolution.
#include "scene3d/zuq_geometric_design.hpp"

#include <algorithm>
#include <cmath>

#include "scene3d/scene_maths.hpp"

namespace korva {

// ROTATIONOBJECT reads this at each call, so a new value shapes the surfaces built after it,
// including spheres, cylinders and cones.
double zuq_geometric_design_pi = 3.1415926535;
double zuq_geometric_design_degreesToRadians = 0.017453292519444445;

// Affects later calls only; meshes already built keep their vertices.
void zuq_geometric_design_initvars() {
  zuq_geometric_design_pi = 3.1415926535;
  zuq_geometric_design_degreesToRadians = 0.017453292519444445;
}

namespace {
// Separate from the writable pi, so tubes, spirals and knots do not change with it.
constexpr double kTwoPi = 6.2831853;

// a / b, or 0 where b is 0 (a single point, row or column).
double ratio(double a, double b) { return b != 0 ? a / b : 0.0; }

void add_vertex(zuq_object& mesh, const zuq_path& at, double u, double v) {
  zuq_object_addPoint__it_5f(mesh, at.x, at.y, at.z, u, v);
}

// The caller's count may exceed the span or be negative; the clamp keeps every later index inside
// it. A count of 8 over 5 points becomes 5.
std::int32_t usable(std::int32_t count, std::size_t available) {
  return std::clamp<std::int64_t>(count, 0, static_cast<std::int64_t>(available));
}
}  // namespace

// Ring j holds vertices j * s to j * s + s - 1, and the triangles below rely on that numbering and
// on a mesh that starts empty. One path point gives a ring without triangles.
zuq_object_ref zuq_geometric_design_TUBE(std::int32_t count, std::span<const zuq_path> path, double radius,
                                         std::int32_t segments, std::int32_t closed) {
  zuq_object_ref mesh = zuq_object_make();
  count = usable(count, path.size());
  const std::int32_t s = segments;
  if (count == 0 || s <= 0) return mesh;
  // The outline is computed once and placed again at each path point through that point's frame.
  std::vector<zuq_path> section;
  for (std::int32_t k = 0; k < s; ++k) {
    double angle = kTwoPi * k / s;
    section.push_back(zuq_path_make__3f(radius * zuq_atect_polis(angle), radius * zuq_atect_straightup(angle), 0));
  }
  auto at = [&](std::int32_t j) { return path[static_cast<std::size_t>(j)]; };
  for (std::int32_t j = 0; j < count; ++j) {
    zuq_path d;
    // The direction looks ahead to the next point. At the end of a closed path it repeats that of
    // the first segment, so that the last ring lines up with ring 0; an open path reuses its last
    // segment.
    if (j + 1 < count) {
      d = zuq_path_sub(at(j + 1), at(j));
    } else if (count > 1) {
      d = closed != 0 ? zuq_path_sub(at(1), at(0)) : zuq_path_sub(at(count - 1), at(count - 2));
    }
    zuq_path_erect__it(d);
    zuq_path a = zuq_path_make__3f(d.y, -d.x, 0);
    zuq_path_erect__it(a);
    zuq_path b = zuq_path_vectorProduct__2p(d, a);
    zuq_path_erect__it(b);
    zuq_turndata frame = zuq_turndata_make__3p(a, b, d);
    zuq_turndata_transform__it_del2nd(frame, zuq_turndata_shiftTurndata__3f(at(j).x, at(j).y, at(j).z));
    // u follows the path from 0 to 1, while v goes round the ring and stops short of 1: with s = 4
    // it is 0, 0.25, 0.5 and 0.75.
    for (std::int32_t k = 0; k < s; ++k)
      add_vertex(*mesh, zuq_path_transform__it(section[static_cast<std::size_t>(k)], frame), ratio(j, count - 1),
                 static_cast<double>(k) / s);
  }
  for (std::int32_t c = 0; c + 1 < count; ++c) {
    for (std::int32_t k = 0; k + 1 < s; ++k) {
      zuq_object_addTriangle__it_3i(*mesh, c * s + k, (c + 1) * s + k, c * s + k + 1);
      zuq_object_addTriangle__it_3i(*mesh, c * s + k + 1, (c + 1) * s + k, (c + 1) * s + k + 1);
    }
    // The strip between the last and first vertex of the rings, which the loop above leaves open.
    // With s = 6 and c = 1 it is 11, 17, 6 and 6, 17, 12.
    zuq_object_addTriangle__it_3i(*mesh, (c + 1) * s - 1, (c + 2) * s - 1, c * s);
    zuq_object_addTriangle__it_3i(*mesh, c * s, (c + 2) * s - 1, (c + 1) * s);
  }
  return mesh;
}

// Makes n + 1 path points, both ends included, and sweeps an open tube of radius p3 along them.
// The third coordinate runs from 0.5 * p0 to 1.5 * p0: 2 to 6 for p0 = 4. A negative n leaves the
// path empty and so gives an empty mesh.
zuq_object_ref zuq_geometric_design_SPIRAL(double p0, double p1, double p2, double p3, double p4, double p5,
                                           std::int32_t n, std::int32_t segments) {
  std::vector<zuq_path> path;
  for (std::int32_t i = 0; i <= n; ++i) {
    double t = ratio(i, n);
    double rho = p1 + p2 * zuq_atect_straightup(kTwoPi * p5 * t);
    path.push_back(zuq_path_make__3f(rho * zuq_atect_polis(kTwoPi * p4 * t), rho * zuq_atect_straightup(kTwoPi * p4 * t),
                                     p0 * t + 0.5 * p0));
  }
  return zuq_geometric_design_TUBE(static_cast<std::int32_t>(path.size()), path, p3, segments, 0);
}

// Passes closed = 1, which only sets the direction of the last ring; the path has to return to its
// start by itself, and whole numbers for p0 and p1 make it do so. p2 is the tube radius.
zuq_object_ref zuq_geometric_design_TORUSKNOT(double p0, double p1, double p2, double p3, double p4, double p5,
                                              std::int32_t n, std::int32_t segments) {
  std::vector<zuq_path> path;
  for (std::int32_t i = 0; i <= n; ++i) {
    double alpha = kTwoPi * ratio(i, n);
    double rho = p4 * zuq_atect_polis(alpha * p0) + p3;
    path.push_back(zuq_path_make__3f(rho * zuq_atect_polis(alpha * p1), rho * zuq_atect_straightup(alpha * p1),
                                     p5 * zuq_atect_straightup(alpha * p0)));
  }
  return zuq_geometric_design_TUBE(static_cast<std::int32_t>(path.size()), path, p2, segments, 1);
}

// Turns the profile about the y axis in s steps, with one column of count vertices per step. A
// profile point (r, y, 0) reaches (0, y, -r) after a quarter turn.
zuq_object_ref zuq_geometric_design_ROTATIONOBJECT(std::int32_t count, std::span<const zuq_path> profile,
                                                   std::int32_t segments) {
  zuq_object_ref mesh = zuq_object_make();
  count = usable(count, profile.size());
  const std::int32_t s = segments;
  if (count == 0 || s <= 0) return mesh;
  const double step = 2 * zuq_geometric_design_pi / s;
  // One column more than there are segments: the first and last coincide in space but have u = 1
  // and u = 0, so the texture can close.
  for (std::int32_t j = 0; j <= s; ++j) {
    double theta = j * step;
    double c = std::cos(theta), sn = std::sin(theta);
    for (std::int32_t k = 0; k < count; ++k) {
      const zuq_path& p = profile[static_cast<std::size_t>(k)];
      add_vertex(*mesh, zuq_path_make__3f(p.x * c + p.z * sn, p.y, p.z * c - p.x * sn), static_cast<double>(s - j) / s,
                 ratio(k, count - 1));
    }
  }
  // Column j starts at j * count. With count = 4, j = 1 and k = 2 the triangles are 6, 10, 7 and
  // 10, 11, 7.
  for (std::int32_t j = 0; j < s; ++j) {
    for (std::int32_t k = 0; k + 1 < count; ++k) {
      zuq_object_addTriangle__it_3i(*mesh, j * count + k, (j + 1) * count + k, j * count + k + 1);
      zuq_object_addTriangle__it_3i(*mesh, (j + 1) * count + k, (j + 1) * count + k + 1, j * count + k + 1);
    }
  }
  // Links the last column to the first. They meet after a full turn; if pi has been changed, this
  // strip spans what lies between them.
  for (std::int32_t k = 0; k + 1 < count; ++k) {
    zuq_object_addTriangle__it_3i(*mesh, s * count + k, k, s * count + k + 1);
    zuq_object_addTriangle__it_3i(*mesh, k, k + 1, s * count + k + 1);
  }
  return mesh;
}

// n serves as segment count and profile size alike. With n = 5 the loop gives 30, -30 and -90
// degrees after the top pole; with n of 2 or less only the poles remain.
zuq_object_ref zuq_geometric_design_SPHERE(double radius, std::int32_t n) {
  std::vector<zuq_path> profile{zuq_path_make__3f(0, radius, 0)};
  for (std::int32_t k = 1; k <= n - 2; ++k) {
    double a = (0.5 - static_cast<double>(k) / (n - 2)) * 3.14159265;
    profile.push_back(zuq_path_make__3f(radius * std::cos(a), radius * std::sin(a), 0));
  }
  profile.push_back(zuq_path_make__3f(0, -radius, 0));
  return zuq_geometric_design_ROTATIONOBJECT(static_cast<std::int32_t>(profile.size()), profile, n);
}

// The profile runs from the top centre over both rims to the bottom centre. Doubling the rim
// points gives cap and wall their own vertices, with v going 0, 0.2, 0.4 and so on to 1.
zuq_object_ref zuq_geometric_design_CYLINDER(double height, double radius, std::int32_t segments) {
  const double h = height / 2;
  const std::vector<zuq_path> profile{zuq_path_make__3f(0, h, 0),      zuq_path_make__3f(radius, h, 0),
                                      zuq_path_make__3f(radius, h, 0), zuq_path_make__3f(radius, -h, 0),
                                      zuq_path_make__3f(radius, -h, 0), zuq_path_make__3f(0, -h, 0)};
  return zuq_geometric_design_ROTATIONOBJECT(static_cast<std::int32_t>(profile.size()), profile, segments);
}

// Only the base rim is doubled, to part the slope from the base; the tip is a single profile
// point, repeated once per column.
zuq_object_ref zuq_geometric_design_CONE(double height, double radius, std::int32_t segments) {
  const double h = height / 2;
  const std::vector<zuq_path> profile{zuq_path_make__3f(0, h, 0), zuq_path_make__3f(radius, -h, 0),
                                      zuq_path_make__3f(radius, -h, 0), zuq_path_make__3f(0, -h, 0)};
  return zuq_geometric_design_ROTATIONOBJECT(static_cast<std::int32_t>(profile.size()), profile, segments);
}

}  // namespace korva
