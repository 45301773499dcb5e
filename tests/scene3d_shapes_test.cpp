// The shape factory: counts, positions and indices of the generated meshes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "scene3d/zuq_geometric_design.hpp"

namespace korva {
namespace {

struct Counts {
  std::int32_t vertices, triangles;
};

Counts counts(zuq_object& mesh) {
  zuq_object_rebuild__it(mesh);
  return {mesh.vertices.count, mesh.triangles.count};
}

// Every triangle's corners are vertices of the same mesh.
void expect_closed_indices(zuq_object& mesh) {
  for (std::int32_t i = 0; i < mesh.triangles.count; ++i) {
    zuq_Triangle* t = zuq_object_triangle__it(mesh, i);
    for (zuq_point* p : {t->p1, t->p2, t->p3}) {
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(p->owner, &mesh);
    }
  }
}

TEST(SceneShapes, BoxesHaveWholeHalfSizes) {
  auto box = zuq_geometric_design_BOX__3f(2, 3, 5);
  Counts c = counts(*box);
  EXPECT_EQ(c.vertices, 24);
  EXPECT_EQ(c.triangles, 12);
  zuq_path lo = zuq_object_min__it(*box), hi = zuq_object_max__it(*box);
  EXPECT_EQ(lo.x, -1);
  EXPECT_EQ(hi.y, 1);
  EXPECT_EQ(lo.z, -2);
  EXPECT_EQ(hi.z, 2);
  for (zuq_point* p : box->vertexTable)
    EXPECT_TRUE(std::abs(p->position.x) == 1 && std::abs(p->position.y) == 1 && std::abs(p->position.z) == 2);
  auto cube = zuq_geometric_design_BOX__1f(4);
  EXPECT_EQ(zuq_object_getDimension__it(*cube).x, 4);
  EXPECT_EQ(zuq_object_getDimension__it(*zuq_geometric_design_BOX__1p(zuq_path_make__3f(-6, 2, 2))).x, 6);
  // Each face is a square: its two triangles' normals agree.
  for (std::int32_t f = 0; f < 6; ++f) {
    const auto& n1 = *zuq_object_triangle__it(*box, 2 * f)->normal;
    const auto& n2 = *zuq_object_triangle__it(*box, 2 * f + 1)->normal;
    EXPECT_NEAR(scene_dot(n1, n2), 1, 1e-12) << f;
  }
}

TEST(SceneShapes, SurfacesOfRevolution) {
  auto cone = zuq_geometric_design_CONE(2, 1, 8);
  Counts c = counts(*cone);
  EXPECT_EQ(c.vertices, 36);  // 9 rings of 4
  EXPECT_EQ(c.triangles, 2 * 8 * 3 + 2 * 3);
  for (std::int32_t ring = 0; ring <= 8; ++ring) {
    const zuq_path& apex = zuq_object_point__it(*cone, ring * 4)->position;
    EXPECT_EQ(apex.y, 1);
    EXPECT_EQ(apex.x, 0);
  }
  EXPECT_EQ(zuq_object_point__it(*cone, 0)->u, 1);
  EXPECT_EQ(zuq_object_point__it(*cone, 35)->u, 0);
  expect_closed_indices(*cone);

  auto sphere = zuq_geometric_design_SPHERE(2, 6);
  EXPECT_EQ(counts(*sphere).vertices, 7 * 6);
  for (zuq_point* p : sphere->vertexTable) EXPECT_NEAR(zuq_path_len(p->position), 2, 1e-6);
  EXPECT_EQ(counts(*zuq_geometric_design_CYLINDER(2, 1, 4)).vertices, 5 * 6);

  // Nothing to turn, or no segments: an empty mesh instead of a division by zero.
  EXPECT_EQ(counts(*zuq_geometric_design_SPHERE(1, 0)).vertices, 0);
  const std::vector<zuq_path> dot{zuq_path_make__3f(1, 0, 0)};
  auto ring = zuq_geometric_design_ROTATIONOBJECT(1, dot, 4);
  EXPECT_EQ(counts(*ring).vertices, 5);
  EXPECT_EQ(zuq_object_point__it(*ring, 0)->v, 0);
  EXPECT_EQ(counts(*zuq_geometric_design_ROTATIONOBJECT(5, dot, 4)).vertices, 5);  // only the one point given
}

TEST(SceneShapes, TubesSpiralsAndKnots) {
  const std::vector<zuq_path> straight{zuq_path_make__3f(0, 0, 0), zuq_path_make__3f(1, 0, 0)};
  auto tube = zuq_geometric_design_TUBE(2, straight, 1, 4, 0);
  Counts c = counts(*tube);
  EXPECT_EQ(c.vertices, 8);
  EXPECT_EQ(c.triangles, 8);
  for (std::int32_t i = 0; i < 8; ++i) {
    const zuq_path& p = zuq_object_point__it(*tube, i)->position;
    EXPECT_EQ(p.x, i < 4 ? 0 : 1);
    EXPECT_NEAR(std::hypot(p.y, p.z), 1, 1e-9);
  }
  const zuq_path& first = zuq_object_point__it(*tube, 4)->position;
  EXPECT_NEAR(first.y, -1, 1e-12);
  EXPECT_NEAR(first.z, 0, 1e-12);
  expect_closed_indices(*tube);

  // A segment along z has no side vector: its ring collapses onto the path.
  const std::vector<zuq_path> up{zuq_path_make__3f(0, 0, 0), zuq_path_make__3f(0, 0, 1)};
  auto pinched = zuq_geometric_design_TUBE(2, up, 1, 3, 0);
  for (zuq_point* p : pinched->vertexTable) EXPECT_EQ(std::hypot(p->position.x, p->position.y), 0);

  // Closed: the last ring takes the first segment's direction.
  const std::vector<zuq_path> bend{zuq_path_make__3f(0, 0, 0), zuq_path_make__3f(1, 0, 0), zuq_path_make__3f(1, 1, 0)};
  auto open = zuq_geometric_design_TUBE(3, bend, 1, 4, 0);
  auto closed = zuq_geometric_design_TUBE(3, bend, 1, 4, 1);
  EXPECT_NEAR(zuq_object_point__it(*open, 8)->position.x, 2, 1e-9);
  EXPECT_NEAR(zuq_object_point__it(*closed, 8)->position.x, 1, 1e-9);

  // One point, no segments, or fewer points than claimed stay inside the path.
  auto lone = zuq_geometric_design_TUBE(1, straight, 1, 4, 1);
  EXPECT_EQ(counts(*lone).vertices, 4);
  EXPECT_EQ(zuq_object_point__it(*lone, 0)->u, 0);
  EXPECT_EQ(counts(*zuq_geometric_design_TUBE(2, straight, 1, 0, 0)).vertices, 0);
  EXPECT_EQ(counts(*zuq_geometric_design_TUBE(9, straight, 1, 4, 0)).vertices, 8);

  auto spiral = zuq_geometric_design_SPIRAL(2, 1, 0.2, 0.1, 3, 1, 10, 6);
  c = counts(*spiral);
  EXPECT_EQ(c.vertices, 11 * 6);
  EXPECT_EQ(c.triangles, 10 * 2 * 6);
  auto knot = zuq_geometric_design_TORUSKNOT(3, 2, 0.1, 1, 0.4, 0.4, 20, 5);
  EXPECT_EQ(counts(*knot).vertices, 21 * 5);
  expect_closed_indices(*knot);
}

TEST(SceneShapes, HeightFields) {
  const zuq_value_matrix values{{0, 1}, {2, 3}, {4, 5}};
  auto field = zuq_geometric_design_HEIGHTFIELD__1m(3, 2, values, 0.5, 0);
  Counts c = counts(*field);
  EXPECT_EQ(c.vertices, 6);
  EXPECT_EQ(c.triangles, 4);
  expect_closed_indices(*field);
  const zuq_path& last = zuq_object_point__it(*field, 5)->position;
  EXPECT_EQ(last.x, 1);
  EXPECT_EQ(last.y, 1);
  EXPECT_EQ(last.z, 2.5);

  auto both = zuq_geometric_design_HEIGHTFIELD__1m(3, 2, values, 1, 1);
  c = counts(*both);
  EXPECT_EQ(c.vertices, 12);
  EXPECT_EQ(c.triangles, 8);
  EXPECT_NEAR(zuq_object_point__it(*both, 6)->u, 1, 1e-12);  // (N - j) / N on the back
  // Front and back faces point opposite ways.
  EXPECT_NEAR(scene_dot(*zuq_object_triangle__it(*both, 0)->normal, *zuq_object_triangle__it(*both, 2)->normal), -1,
              1e-12);

  auto row = zuq_geometric_design_HEIGHTFIELD__1m(1, 3, zuq_value_matrix{{1, 2, 3}}, 1, 0);
  EXPECT_EQ(counts(*row).vertices, 3);
  EXPECT_EQ(zuq_object_point__it(*row, 0)->position.x, -1);  // no division by zero
  EXPECT_EQ(counts(*zuq_geometric_design_HEIGHTFIELD__1m(0, 3, {}, 1, 0)).vertices, 0);
  auto sparse = zuq_geometric_design_HEIGHTFIELD__1m(2, 2, zuq_value_matrix{{7}}, 1, 0);
  EXPECT_EQ(zuq_object_point__it(*sparse, 3)->position.z, 0);  // cells not given read 0

  auto f3 = zuq_geometric_design_FIELD3D(4, 2.0f);
  c = counts(*f3);
  EXPECT_EQ(c.vertices, 32);
  EXPECT_EQ(c.triangles, 36);
  EXPECT_NEAR(zuq_object_point__it(*f3, 0)->position.z, 2 * (0.25 * std::sin(10.0) - 0.2), 1e-12);

  EXPECT_EQ(zuq_geometric_design_HEIGHTFIELD__1v(nullptr, 1, 0), nullptr);
  zuq_visual texture{2, 2, {127, 254, 0, 127}};
  auto pic = zuq_geometric_design_HEIGHTFIELD__1v(&texture, 1, 0);
  EXPECT_EQ(counts(*pic).vertices, 4);
  EXPECT_NEAR(zuq_object_point__it(*pic, 1)->position.z, -1, 1e-12);  // pixel (0, 1) = 0
  EXPECT_NEAR(zuq_object_point__it(*pic, 2)->position.z, 1, 1e-12);   // pixel (1, 0) = 254
}

}  // namespace
}  // namespace korva
