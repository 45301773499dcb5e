// Tubes, spirals, torus knots and surfaces of revolution.
#include "scene3d/shapes.hpp"

#include <algorithm>
#include <cmath>

#include "scene3d/scene_maths.hpp"

namespace korva {

// Read by shape_revolution at each call, so a changed value alters later surfaces until
// shape_reset; tubes use kTwoPi instead.
double shape_pi = 3.1415926535;
double shape_radians_per_degree = 0.017453292519444445;

void shape_reset() {
  shape_pi = 3.1415926535;
  shape_radians_per_degree = 0.017453292519444445;
}

namespace {
constexpr double kTwoPi = 6.2831853;

// a / b, or 0 where b is 0 (a single point, row or column).
double ratio(double a, double b) { return b != 0 ? a / b : 0.0; }

void add_vertex(Mesh& mesh, const Vec3& at, double u, double v) {
  mesh_add_vertex_with_uv(mesh, at.x, at.y, at.z, u, v);
}

// Clamps in 64 bits before narrowing: a count of -3 becomes 0, and 10 with only 4 points becomes
// 4.
std::int32_t usable(std::int32_t count, std::size_t available) {
  return std::clamp<std::int64_t>(count, 0, static_cast<std::int64_t>(available));
}
}  // namespace

// Places a ring of s vertices at each path point and joins neighbouring rings. `closed` adds no
// triangles: it only turns the last ring like the first, so the path itself must end on its
// starting point.
MeshRef shape_tube(std::int32_t count, std::span<const Vec3> path, double radius, std::int32_t segments,
                   std::int32_t closed) {
  MeshRef mesh = mesh_make();
  count = usable(count, path.size());
  const std::int32_t s = segments;
  if (count == 0 || s <= 0) return mesh;
  std::vector<Vec3> section;
  for (std::int32_t k = 0; k < s; ++k) {
    double angle = kTwoPi * k / s;
    section.push_back(vec_make_xyz(radius * maths_table_cosine(angle), radius * maths_table_sine(angle), 0));
  }
  auto at = [&](std::int32_t j) { return path[static_cast<std::size_t>(j)]; };
  for (std::int32_t j = 0; j < count; ++j) {
    Vec3 d;
    // Each ring faces the next point. The last has none and takes the direction of the first
    // segment on a closed path, of the last segment on an open one.
    if (j + 1 < count) {
      d = vec_sub(at(j + 1), at(j));
    } else if (count > 1) {
      d = closed != 0 ? vec_sub(at(1), at(0)) : vec_sub(at(count - 1), at(count - 2));
    }
    vec_normalize(d);
    // a lies in the xy plane at right angles to d, and b completes a right-handed frame that turns
    // the section's z axis onto d.
    Vec3 a = vec_make_xyz(d.y, -d.x, 0);
    vec_normalize(a);
    Vec3 b = vec_cross(d, a);
    vec_normalize(b);
    Transform frame = transform_from_axes(a, b, d);
    // The shift must follow the turn; applied first, it would be turned too and carry the ring off
    // its path point.
    transform_apply_after_consuming(frame, transform_translation(at(j).x, at(j).y, at(j).z));
    for (std::int32_t k = 0; k < s; ++k)
      add_vertex(*mesh, vec_transform(section[static_cast<std::size_t>(k)], frame), ratio(j, count - 1),
                 static_cast<double>(k) / s);
  }
  for (std::int32_t c = 0; c + 1 < count; ++c) {
    for (std::int32_t k = 0; k + 1 < s; ++k) {
      mesh_add_triangle_by_index(*mesh, c * s + k, (c + 1) * s + k, c * s + k + 1);
      mesh_add_triangle_by_index(*mesh, c * s + k + 1, (c + 1) * s + k, (c + 1) * s + k + 1);
    }
    // Joins the last vertex of each ring to its first. With s = 4 and c = 0 the triangles are 3,
    // 7, 0 and 0, 7, 4.
    mesh_add_triangle_by_index(*mesh, (c + 1) * s - 1, (c + 2) * s - 1, c * s);
    mesh_add_triangle_by_index(*mesh, c * s, (c + 2) * s - 1, (c + 1) * s);
  }
  return mesh;
}

// The distance from the z axis swings around p1 by p2 in p5 waves, over p4 turns; p3 is the tube
// radius. z climbs from p0 / 2 to 3 * p0 / 2, so p0 = 2 gives 1 to 3.
MeshRef shape_spiral(double p0, double p1, double p2, double p3, double p4, double p5, std::int32_t n,
                     std::int32_t segments) {
  std::vector<Vec3> path;
  for (std::int32_t i = 0; i <= n; ++i) {
    double t = ratio(i, n);
    double rho = p1 + p2 * maths_table_sine(kTwoPi * p5 * t);
    path.push_back(vec_make_xyz(rho * maths_table_cosine(kTwoPi * p4 * t), rho * maths_table_sine(kTwoPi * p4 * t),
                                p0 * t + 0.5 * p0));
  }
  return shape_tube(static_cast<std::int32_t>(path.size()), path, p3, segments, 0);
}

// The path turns p1 times about the z axis while its distance swings around p3 by p4, and its
// height by p5, p0 times. Whole p0 and p1 bring it back to its start, as the closed tube needs.
MeshRef shape_torus_knot(double p0, double p1, double p2, double p3, double p4, double p5, std::int32_t n,
                         std::int32_t segments) {
  std::vector<Vec3> path;
  for (std::int32_t i = 0; i <= n; ++i) {
    double alpha = kTwoPi * ratio(i, n);
    double rho = p4 * maths_table_cosine(alpha * p0) + p3;
    path.push_back(vec_make_xyz(rho * maths_table_cosine(alpha * p1), rho * maths_table_sine(alpha * p1),
                                p5 * maths_table_sine(alpha * p0)));
  }
  return shape_tube(static_cast<std::int32_t>(path.size()), path, p2, segments, 1);
}

MeshRef shape_revolution(std::int32_t count, std::span<const Vec3> profile, std::int32_t segments) {
  MeshRef mesh = mesh_make();
  count = usable(count, profile.size());
  const std::int32_t s = segments;
  if (count == 0 || s <= 0) return mesh;
  const double step = 2 * shape_pi / s;
  // Runs to j = s inclusive: the last column stands where column 0 does but has u = 0 instead of
  // 1, so the texture meets itself at the seam.
  for (std::int32_t j = 0; j <= s; ++j) {
    double theta = j * step;
    double c = std::cos(theta), sn = std::sin(theta);
    for (std::int32_t k = 0; k < count; ++k) {
      const Vec3& p = profile[static_cast<std::size_t>(k)];
      add_vertex(*mesh, vec_make_xyz(p.x * c + p.z * sn, p.y, p.z * c - p.x * sn), static_cast<double>(s - j) / s,
                 ratio(k, count - 1));
    }
  }
  for (std::int32_t j = 0; j < s; ++j) {
    for (std::int32_t k = 0; k + 1 < count; ++k) {
      mesh_add_triangle_by_index(*mesh, j * count + k, (j + 1) * count + k, j * count + k + 1);
      mesh_add_triangle_by_index(*mesh, (j + 1) * count + k, (j + 1) * count + k + 1, j * count + k + 1);
    }
  }
  // Joins column s to column 0. With s = 4 and count = 3 they start at vertices 12 and 0, giving
  // 12, 0, 13 and 0, 1, 13.
  for (std::int32_t k = 0; k + 1 < count; ++k) {
    mesh_add_triangle_by_index(*mesh, s * count + k, k, s * count + k + 1);
    mesh_add_triangle_by_index(*mesh, k, k + 1, s * count + k + 1);
  }
  return mesh;
}

// n sets both the segments and the profile points. With n = 6 the angles after the top pole are
// 45, 0, -45 and -90 degrees; for n = 2 the loop is skipped, so nothing is divided by n - 2 = 0.
MeshRef shape_sphere(double radius, std::int32_t n) {
  std::vector<Vec3> profile{vec_make_xyz(0, radius, 0)};
  for (std::int32_t k = 1; k <= n - 2; ++k) {
    double a = (0.5 - static_cast<double>(k) / (n - 2)) * 3.14159265;
    profile.push_back(vec_make_xyz(radius * std::cos(a), radius * std::sin(a), 0));
  }
  profile.push_back(vec_make_xyz(0, -radius, 0));
  return shape_revolution(static_cast<std::int32_t>(profile.size()), profile, n);
}

// Both rims are listed twice, so the caps and the wall share no vertices.
MeshRef shape_cylinder(double height, double radius, std::int32_t segments) {
  const double h = height / 2;
  const std::vector<Vec3> profile{vec_make_xyz(0, h, 0),       vec_make_xyz(radius, h, 0),  vec_make_xyz(radius, h, 0),
                                  vec_make_xyz(radius, -h, 0), vec_make_xyz(radius, -h, 0), vec_make_xyz(0, -h, 0)};
  return shape_revolution(static_cast<std::int32_t>(profile.size()), profile, segments);
}

MeshRef shape_cone(double height, double radius, std::int32_t segments) {
  const double h = height / 2;
  const std::vector<Vec3> profile{vec_make_xyz(0, h, 0), vec_make_xyz(radius, -h, 0), vec_make_xyz(radius, -h, 0),
                                  vec_make_xyz(0, -h, 0)};
  return shape_revolution(static_cast<std::int32_t>(profile.size()), profile, segments);
}

}  // namespace korva
