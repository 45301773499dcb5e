// The shape factory: counts, positions and indices of the generated meshes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "scene3d/shapes.hpp"

namespace korva {
namespace {

struct Counts {
  std::int32_t vertices, triangles;
};

Counts counts(Mesh& mesh) {
  mesh_rebuild(mesh);
  return {mesh.vertices.count, mesh.triangles.count};
}

// Every triangle's corners are vertices of the same mesh.
void expect_closed_indices(Mesh& mesh) {
  for (std::int32_t i = 0; i < mesh.triangles.count; ++i) {
    Triangle* t = mesh_triangle(mesh, i);
    for (Vertex* p : {t->p1, t->p2, t->p3}) {
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(p->owner, &mesh);
    }
  }
}

TEST(SceneShapes, BoxesHaveWholeHalfSizes) {
  auto box = shape_box(2, 3, 5);
  Counts c = counts(*box);
  EXPECT_EQ(c.vertices, 24);
  EXPECT_EQ(c.triangles, 12);
  Vec3 lo = mesh_min_corner(*box), hi = mesh_max_corner(*box);
  EXPECT_EQ(lo.x, -1);
  EXPECT_EQ(hi.y, 1);
  EXPECT_EQ(lo.z, -2);
  EXPECT_EQ(hi.z, 2);
  for (Vertex* p : box->vertexTable)
    EXPECT_TRUE(std::abs(p->position.x) == 1 && std::abs(p->position.y) == 1 && std::abs(p->position.z) == 2);
  auto cube = shape_cube(4);
  EXPECT_EQ(mesh_size(*cube).x, 4);
  EXPECT_EQ(mesh_size(*shape_box_of_size(vec_make_xyz(-6, 2, 2))).x, 6);
  // Each face is a square: its two triangles' normals agree.
  for (std::int32_t f = 0; f < 6; ++f) {
    const auto& n1 = *mesh_triangle(*box, 2 * f)->normal;
    const auto& n2 = *mesh_triangle(*box, 2 * f + 1)->normal;
    EXPECT_NEAR(scene_dot(n1, n2), 1, 1e-12) << f;
  }
}

TEST(SceneShapes, SurfacesOfRevolution) {
  auto cone = shape_cone(2, 1, 8);
  Counts c = counts(*cone);
  EXPECT_EQ(c.vertices, 36);  // 9 rings of 4
  EXPECT_EQ(c.triangles, 2 * 8 * 3 + 2 * 3);
  for (std::int32_t ring = 0; ring <= 8; ++ring) {
    const Vec3& apex = mesh_vertex(*cone, ring * 4)->position;
    EXPECT_EQ(apex.y, 1);
    EXPECT_EQ(apex.x, 0);
  }
  EXPECT_EQ(mesh_vertex(*cone, 0)->u, 1);
  EXPECT_EQ(mesh_vertex(*cone, 35)->u, 0);
  expect_closed_indices(*cone);

  auto sphere = shape_sphere(2, 6);
  EXPECT_EQ(counts(*sphere).vertices, 7 * 6);
  for (Vertex* p : sphere->vertexTable) EXPECT_NEAR(vec_len(p->position), 2, 1e-6);
  EXPECT_EQ(counts(*shape_cylinder(2, 1, 4)).vertices, 5 * 6);

  // Nothing to turn, or no segments: an empty mesh instead of a division by zero.
  EXPECT_EQ(counts(*shape_sphere(1, 0)).vertices, 0);
  const std::vector<Vec3> dot{vec_make_xyz(1, 0, 0)};
  auto ring = shape_revolution(1, dot, 4);
  EXPECT_EQ(counts(*ring).vertices, 5);
  EXPECT_EQ(mesh_vertex(*ring, 0)->v, 0);
  EXPECT_EQ(counts(*shape_revolution(5, dot, 4)).vertices, 5);  // only the one point given
}

TEST(SceneShapes, TubesSpiralsAndKnots) {
  const std::vector<Vec3> straight{vec_make_xyz(0, 0, 0), vec_make_xyz(1, 0, 0)};
  auto tube = shape_tube(2, straight, 1, 4, 0);
  Counts c = counts(*tube);
  EXPECT_EQ(c.vertices, 8);
  EXPECT_EQ(c.triangles, 8);
  for (std::int32_t i = 0; i < 8; ++i) {
    const Vec3& p = mesh_vertex(*tube, i)->position;
    EXPECT_EQ(p.x, i < 4 ? 0 : 1);
    EXPECT_NEAR(std::hypot(p.y, p.z), 1, 1e-9);
  }
  const Vec3& first = mesh_vertex(*tube, 4)->position;
  EXPECT_NEAR(first.y, -1, 1e-12);
  EXPECT_NEAR(first.z, 0, 1e-12);
  expect_closed_indices(*tube);

  // A segment along z has no side vector: its ring collapses onto the path.
  const std::vector<Vec3> up{vec_make_xyz(0, 0, 0), vec_make_xyz(0, 0, 1)};
  auto pinched = shape_tube(2, up, 1, 3, 0);
  for (Vertex* p : pinched->vertexTable) EXPECT_EQ(std::hypot(p->position.x, p->position.y), 0);

  // Closed: the last ring takes the first segment's direction.
  const std::vector<Vec3> bend{vec_make_xyz(0, 0, 0), vec_make_xyz(1, 0, 0), vec_make_xyz(1, 1, 0)};
  auto open = shape_tube(3, bend, 1, 4, 0);
  auto closed = shape_tube(3, bend, 1, 4, 1);
  EXPECT_NEAR(mesh_vertex(*open, 8)->position.x, 2, 1e-9);
  EXPECT_NEAR(mesh_vertex(*closed, 8)->position.x, 1, 1e-9);

  // One point, no segments, or fewer points than claimed stay inside the path.
  auto lone = shape_tube(1, straight, 1, 4, 1);
  EXPECT_EQ(counts(*lone).vertices, 4);
  EXPECT_EQ(mesh_vertex(*lone, 0)->u, 0);
  EXPECT_EQ(counts(*shape_tube(2, straight, 1, 0, 0)).vertices, 0);
  EXPECT_EQ(counts(*shape_tube(9, straight, 1, 4, 0)).vertices, 8);

  auto spiral = shape_spiral(2, 1, 0.2, 0.1, 3, 1, 10, 6);
  c = counts(*spiral);
  EXPECT_EQ(c.vertices, 11 * 6);
  EXPECT_EQ(c.triangles, 10 * 2 * 6);
  auto knot = shape_torus_knot(3, 2, 0.1, 1, 0.4, 0.4, 20, 5);
  EXPECT_EQ(counts(*knot).vertices, 21 * 5);
  expect_closed_indices(*knot);
}

TEST(SceneShapes, HeightFields) {
  const ValueGrid values{{0, 1}, {2, 3}, {4, 5}};
  auto field = shape_height_field(3, 2, values, 0.5, 0);
  Counts c = counts(*field);
  EXPECT_EQ(c.vertices, 6);
  EXPECT_EQ(c.triangles, 4);
  expect_closed_indices(*field);
  const Vec3& last = mesh_vertex(*field, 5)->position;
  EXPECT_EQ(last.x, 1);
  EXPECT_EQ(last.y, 1);
  EXPECT_EQ(last.z, 2.5);

  auto both = shape_height_field(3, 2, values, 1, 1);
  c = counts(*both);
  EXPECT_EQ(c.vertices, 12);
  EXPECT_EQ(c.triangles, 8);
  EXPECT_NEAR(mesh_vertex(*both, 6)->u, 1, 1e-12);  // (N - j) / N on the back
  // Front and back faces point opposite ways.
  EXPECT_NEAR(scene_dot(*mesh_triangle(*both, 0)->normal, *mesh_triangle(*both, 2)->normal), -1, 1e-12);

  auto row = shape_height_field(1, 3, ValueGrid{{1, 2, 3}}, 1, 0);
  EXPECT_EQ(counts(*row).vertices, 3);
  EXPECT_EQ(mesh_vertex(*row, 0)->position.x, -1);  // no division by zero
  EXPECT_EQ(counts(*shape_height_field(0, 3, {}, 1, 0)).vertices, 0);
  auto sparse = shape_height_field(2, 2, ValueGrid{{7}}, 1, 0);
  EXPECT_EQ(mesh_vertex(*sparse, 3)->position.z, 0);  // cells not given read 0

  auto f3 = shape_function_field(4, 2.0f);
  c = counts(*f3);
  EXPECT_EQ(c.vertices, 32);
  EXPECT_EQ(c.triangles, 36);
  EXPECT_NEAR(mesh_vertex(*f3, 0)->position.z, 2 * (0.25 * std::sin(10.0) - 0.2), 1e-12);

  EXPECT_EQ(shape_height_field_of_texture(nullptr, 1, 0), nullptr);
  Texture texture{2, 2, {127, 254, 0, 127}};
  auto pic = shape_height_field_of_texture(&texture, 1, 0);
  EXPECT_EQ(counts(*pic).vertices, 4);
  EXPECT_NEAR(mesh_vertex(*pic, 1)->position.z, -1, 1e-12);  // pixel (0, 1) = 0
  EXPECT_NEAR(mesh_vertex(*pic, 2)->position.z, 1, 1e-12);   // pixel (1, 0) = 254
}

}  // namespace
}  // namespace korva
